// tarsin message index: one JSON line per message of an mbox (standard
// input included), a Maildir and several paths in order; the same lines on
// any number of threads; errors, warnings and usage mistakes with their
// exit statuses.

#include "clitool.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

// cleanPath() folds the ".." steps as text, so the tool is given the short path. mbox() compares
// the same string with the source field, which must repeat the argument as it was given.
const QString fixture = QDir::cleanPath(QStringLiteral(TARSIN_TEST_DATA "/../../mailbox/data/index.mbox"));

// Parses the tool's output into one object per non-empty line. A single line that is not valid
// JSON empties the whole result, so the size check in the calling test fails instead of counting
// the good lines. Check the size before indexing into the result.
QList<QJsonObject> lines(const QByteArray &out)
{
    QList<QJsonObject> objects;
    for (const QByteArray &line : out.split('\n')) {
        // Output that ends in a line end splits into one piece more than it has lines: "a\nb\n"
        // gives "a", "b" and an empty piece.
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        if (error.error != QJsonParseError::NoError)
            return {};
        objects.append(document.object());
    }
    return objects;
}

// Returns void because QVERIFY leaves the function with a plain return. A failed open is recorded
// as a test failure here, not returned to the caller.
void writeFile(const QString &path, const QByteArray &contents)
{
    // QFile::open() does not create directories, and the Maildir test writes straight to paths
    // such as md/cur/1:2,RS.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The data reaches the disk at the latest when file goes out of scope and closes, which is
    // before the caller starts the tool.
    file.write(contents);
}

} // namespace

// Qt Test runs the private slots as test functions, and errors_data() supplies the rows for
// errors(). The Q_OBJECT class sits in a .cpp file, so the generated .moc has to be included at
// the end.
class CliIndexTest : public QObject
{
    Q_OBJECT

private slots:
    void mbox();
    void sameOnAnyThreads();
    void standardInputAndFormats();
    void maildirAndSeveralPaths();
    void errors_data();
    void errors();
};

void CliIndexTest::mbox()
{
    const ToolRun run = runTool({QStringLiteral("message"), QStringLiteral("index"), fixture});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QList<QJsonObject> objects = lines(run.out);
    // Guards objects[0] and objects[1] below; an output with broken JSON stops here too, with size
    // 0.
    QCOMPARE(objects.size(), 2);
    const QJsonObject &first = objects[0];
    QCOMPARE(first.value(QStringLiteral("source")).toString(), fixture);
    QCOMPARE(first.value(QStringLiteral("offset")).toInt(), 0);
    QCOMPARE(first.value(QStringLiteral("subject")).toString(), QStringLiteral("Grüße aus Köln"));
    QCOMPARE(first.value(QStringLiteral("messageId")).toString(), QStringLiteral("first@example.org"));
    QCOMPARE(first.value(QStringLiteral("date")).toString(), QStringLiteral("2027-01-04T10:00:00+01:00"));
    const QJsonArray parts = first.value(QStringLiteral("parts")).toArray();
    QCOMPARE(parts.size(), 3);
    QCOMPARE(parts[1].toObject().value(QStringLiteral("declaredCharset")).toString(), QStringLiteral("iso-8859-1"));
    QCOMPARE(parts[2].toObject().value(QStringLiteral("fileName")).toString(), QStringLiteral("Bericht März.pdf"));
    // The second message starts where the first ends.
    QCOMPARE(objects[1].value(QStringLiteral("offset")).toInt(), first.value(QStringLiteral("size")).toInt());
    // This date text cannot be parsed, and dateRaw is expected to hand it on word for word.
    QCOMPARE(objects[1].value(QStringLiteral("dateRaw")).toString(), QStringLiteral("the day before yesterday"));
    QFile file(fixture);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // With the first offset at 0 and the second equal to the first size, this closes the chain:
    // the two spans cover the file to its last byte with no gap or overlap.
    QCOMPARE(objects[1].value(QStringLiteral("offset")).toInt() + objects[1].value(QStringLiteral("size")).toInt(),
             int(file.size()));
}

// The run with one job is the reference. The other runs must match it byte for byte, so neither
// the order of the lines nor their content may depend on which thread finishes first.
void CliIndexTest::sameOnAnyThreads()
{
    // A few hundred messages, so that the threads meet.
    QByteArray archive;
    for (int i = 0; i < 400; ++i) {
        // The body length varies from message to message: 0 bytes for i = 0, 37 for i = 1, 2997
        // for i = 81, then 34 for i = 82. Bodies hold nothing but "z", so none can be taken for a
        // From line, and the empty line at the end sets off the next message.
        archive += "From x Mon Jan  4 10:00:00 2027\nMessage-ID: <" + QByteArray::number(i)
                   + "@x>\nSubject: " + QByteArray::number(i) + "\n\n" + QByteArray(i * 37 % 3000, 'z') + "\n\n";
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("many.mbox"));
    writeFile(path, archive);
    const ToolRun one = runTool({QStringLiteral("message"), QStringLiteral("index"), QStringLiteral("--jobs"),
                                 QStringLiteral("1"), path});
    QCOMPARE(one.exitCode, 0);
    // Makes sure the reference itself is complete; equal outputs alone would also pass if every
    // run lost the same messages.
    QCOMPARE(one.out.count('\n'), 400);
    for (const char *jobs : {"2", "7"}) {
        const ToolRun many = runTool({QStringLiteral("message"), QStringLiteral("index"), QStringLiteral("-j"),
                                      QLatin1String(jobs), path});
        QCOMPARE(many.exitCode, 0);
        QCOMPARE(many.out, one.out);
    }
    // Without the option the number of threads is left to the tool, and the output must still be
    // the same.
    const ToolRun automatic = runTool({QStringLiteral("message"), QStringLiteral("index"), path});
    QCOMPARE(automatic.out, one.out);
}

void CliIndexTest::standardInputAndFormats()
{
    // Two messages, not three: the quoted ">>From x" follows an empty line but must stay part of
    // the first body.
    const QByteArray archive = "From a\nSubject: one\n\n>>From x\n\nFrom b\nSubject: two\n\n";
    const ToolRun run = runTool({QStringLiteral("message"), QStringLiteral("index"), QStringLiteral("-")}, archive);
    QCOMPARE(run.exitCode, 0);
    const QList<QJsonObject> objects = lines(run.out);
    QCOMPARE(objects.size(), 2);
    QCOMPARE(objects[0].value(QStringLiteral("source")).toString(), QStringLiteral("-"));
    QCOMPARE(objects[1].value(QStringLiteral("subject")).toString(), QStringLiteral("two"));

    // Without a From line at the start: one message as a file, two as an mbox.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("message"));
    writeFile(path, "Subject: a\n\nbody\n\nFrom b\nSubject: b\n\n");
    const ToolRun file = runTool({QStringLiteral("message"), QStringLiteral("index"), path});
    QCOMPARE(lines(file.out).size(), 1);
    // The same bytes as before, with the format now forced, so the "From b" line after an empty
    // line starts a second message.
    const ToolRun mbox = runTool({QStringLiteral("message"), QStringLiteral("index"), QStringLiteral("--format"),
                                  QStringLiteral("mbox"), path});
    const QList<QJsonObject> repaired = lines(mbox.out);
    QCOMPARE(repaired.size(), 2);
    // at(0) on an empty array gives an undefined value that turns into an empty string, so a
    // missing problem fails the comparison and does not crash.
    QCOMPARE(repaired[0].value(QStringLiteral("problems")).toArray().at(0).toObject().value(QStringLiteral("kind")).toString(),
             QStringLiteral("missing-from-line"));
}

void CliIndexTest::maildirAndSeveralPaths()
{
    QTemporaryDir dir;
    // "2" is written before "1", so the order expected below cannot come from the order of
    // creation. The letters after ":2," are the Maildir flags.
    writeFile(dir.filePath(QStringLiteral("md/cur/2:2,S")), "Subject: cur 2\n\n");
    writeFile(dir.filePath(QStringLiteral("md/cur/1:2,RS")), "Subject: cur 1\n\n");
    writeFile(dir.filePath(QStringLiteral("md/new/0")), "Subject: new\n\n");
    writeFile(dir.filePath(QStringLiteral("one.eml")), "Subject: eml\n\n");
    const ToolRun run = runTool({QStringLiteral("message"), QStringLiteral("index"),
                                 dir.filePath(QStringLiteral("md")), dir.filePath(QStringLiteral("one.eml"))});
    QCOMPARE(run.exitCode, 0);
    QStringList subjects;
    QStringList flags;
    for (const QJsonObject &o : lines(run.out)) {
        subjects.append(o.value(QStringLiteral("subject")).toString());
        flags.append(o.value(QStringLiteral("flags")).toString());
    }
    // The expected order is cur by name, then new, then the next path on the command line. The
    // extra parentheses keep the commas of the braced list from splitting the macro's arguments.
    QCOMPARE(subjects, (QStringList{QStringLiteral("cur 1"), QStringLiteral("cur 2"), QStringLiteral("new"),
                                    QStringLiteral("eml")}));
    // The file in new and the single message have no ":2," suffix, so their flags read as empty
    // strings.
    QCOMPARE(flags, (QStringList{QStringLiteral("RS"), QStringLiteral("S"), QString(), QString()}));
}

// Status 2 stands for a usage mistake with nothing indexed, 1 for a path that could not be read,
// and 0 for a run that at most warned. Column names and types must match the QFETCH calls in
// errors().
void CliIndexTest::errors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QByteArray>("error");

    const QString index = QStringLiteral("index");
    const QString message = QStringLiteral("message");
    QTest::newRow("no path") << QStringList{message, index} << QByteArray() << 2 << 0
                             << QByteArray("tarsin: no PATH given");
    QTest::newRow("bad --jobs") << QStringList{message, index, QStringLiteral("--jobs"), QStringLiteral("0"), fixture}
                                << QByteArray() << 2 << 0 << QByteArray("tarsin: --jobs takes a number");
    QTest::newRow("bad --format") << QStringList{message, index, QStringLiteral("--format=mbx"), fixture}
                                  << QByteArray() << 2 << 0 << QByteArray("tarsin: unknown format 'mbx'");
    // A missing archive fails, the others are still indexed.
    QTest::newRow("missing path") << QStringList{message, index, QStringLiteral("/nonexistent/mbox"), fixture}
                                  << QByteArray() << 1 << 2 << QByteArray("tarsin: cannot read /nonexistent/mbox");
    // The two line ends before "From a" are the 2 bytes in the warning; the message after them
    // still gives its one line.
    QTest::newRow("empty lines skipped, a warning")
        << QStringList{message, index, QStringLiteral("-")} << QByteArray("\n\nFrom a\nX: 1\n") << 0 << 1
        << QByteArray("tarsin: standard input: warning: skipped 2 bytes of empty lines");
}

void CliIndexTest::errors()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(int, lines);
    QFETCH(QByteArray, error);
    const ToolRun run = runTool(arguments, input);
    QCOMPARE(run.exitCode, exitCode);
    // The local lines hides the helper of that name in this function, so the line ends are counted
    // directly.
    QCOMPARE(run.out.count('\n'), lines);
    // Compares the start only, since the message may go on; the whole of standard error is printed
    // on failure.
    QVERIFY2(run.err.startsWith(error), run.err.constData());
}

QTEST_GUILESS_MAIN(CliIndexTest)
#include "tst_cli_index.moc"
