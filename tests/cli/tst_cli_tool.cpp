// The habits the tool shares across commands: exit statuses (0 success, 1 a
// "no" answer or a failure on the data, 2 wrong use), write errors that are
// reported and not lost, --output FILE written only on success, "tarsin help
// COMMAND" and --version.

#include "clitool.h"
#include "../randombytes.h"

#include <tarsin/version.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

namespace {

using Run = ToolRun;

QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(u' ', Qt::SkipEmptyParts);
}

// Gives "(missing)" for a file that cannot be opened, so that a comparison with the expected
// contents fails and shows why; an empty result could pass for an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

// The tests start the tool through runTool and judge it from outside, by exit status, standard
// output and standard error. Five of them pair a _data function, which lists command lines, with a
// function that Qt Test calls once for each row. Where two ways of calling the tool must agree,
// the expected text comes from another run, so those rows hold none. The shared input is made in
// initTestCase and only read afterwards.
class tst_CliTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void writeError_data();
    void writeError();
    void output_data();
    void output();
    void outputKeptOnFailure_data();
    void outputKeptOnFailure();
    void outputToDevice();
    void outputToPipeAfterFailure();
    void outputDash();
    void libraryMessages();
    void exitStatus_data();
    void exitStatus();
    void helpCommand_data();
    void helpCommand();
    void version();

private:
    QTemporaryDir dir;
    QString textFile;
    // 16 × 64 × 1024 = 1,048,576 bytes. Qt Test runs initTestCase before the _data functions, so
    // their rows can already copy it.
    QByteArray bigInput;
};

void tst_CliTool::initTestCase()
{
    QVERIFY(dir.isValid());
    textFile = dir.filePath(QStringLiteral("text.txt"));
    QFile file(textFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("caf\xc3\xa9 au lait\n");
    file.close();
    // Larger than stdio's buffer, so that writes fail while the command runs.
    bigInput = QByteArray("0123456789abcdef").repeated(64 * 1024);
}

void tst_CliTool::writeError_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("encode, small") << words("encode base64") << QByteArray("abc");
    QTest::newRow("encode, large") << words("encode base64") << bigInput;
    QTest::newRow("decode") << words("decode quoted-printable") << bigInput;
    QTest::newRow("base45-decode") << words("base45-decode") << QByteArray("%69 VD92EX0");
    QTest::newRow("codecs") << words("codecs") << QByteArray();
    QTest::newRow("header encode") << words("header encode x") << QByteArray();
    QTest::newRow("header decode") << words("header decode") << QByteArray("=?UTF-8?Q?x?=\n");
    QTest::newRow("entities") << words("entities resolve &amp;") << QByteArray();
    QTest::newRow("charsets") << words("charsets") << QByteArray();
    QTest::newRow("address") << words("address validate joe@example.com") << QByteArray();
    QTest::newRow("detect") << words("detect") << QByteArray("text\n");
    QTest::newRow("detect --decode") << words("detect --decode") << bigInput;
    QTest::newRow("--help") << words("--help") << QByteArray();
    QTest::newRow("command --help") << words("encode --help") << QByteArray();
    QTest::newRow("--version") << words("--version") << QByteArray();
}

// As coreutils: one message, exit status 1, whether the write fails at once
// or when the buffered output is flushed at exit.
void tst_CliTool::writeError()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full");
    // /dev/full takes the place of standard output here, so the message names no file;
    // outputToDevice expects the name when -o gives the same device.
    const Run run = runTool(args, input, QProcessEnvironment(), QStringLiteral("/dev/full"));
    QCOMPARE(run.exitCode, 1);
    // Comparing the whole of standard error also rules out a second message, such as one from a
    // failed write and another from the flush at exit.
    QCOMPARE(run.err, QByteArray("tarsin: write error: No space left on device\n"));
}

// A new row must succeed and print something without -o, as output() checks both before it
// compares. Its name must be unique and free of "/", since it becomes part of the output file's
// name.
void tst_CliTool::output_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("encode") << words("encode base64") << bigInput;
    QTest::newRow("decode") << words("decode q") << QByteArray("caf=C3=A9");
    QTest::newRow("base45-decode") << words("base45-decode") << QByteArray("%69 VD92EX0");
    QTest::newRow("header decode") << words("header decode") << QByteArray("=?UTF-8?Q?caf=C3=A9?=\n");
    QTest::newRow("header encode") << words("header encode café") << QByteArray();
    QTest::newRow("detect --decode") << words("detect --decode") << QByteArray("caf\xc3\xa9");
    // Every command that writes a result takes -o.
    QTest::newRow("detect") << words("detect") << QByteArray("caf\xc3\xa9");
    QTest::newRow("codecs") << words("codecs") << QByteArray();
    QTest::newRow("charsets") << words("charsets") << QByteArray();
    QTest::newRow("entities") << words("entities resolve &amp;") << QByteArray();
    QTest::newRow("address validate") << words("address validate a@b.c") << QByteArray();
    QTest::newRow("address extract") << words("address extract a@b.c") << QByteArray();
    QTest::newRow("address compare") << words("address compare a@b.c a@b.c") << QByteArray();
    QTest::newRow("params decode") << words("params decode text/plain") << QByteArray();
    QTest::newRow("params encode") << words("params encode text/plain") << QByteArray();
}

// What the library logs reaches standard error as the tool's own lines do,
// each starting with "tarsin: ".
void tst_CliTool::libraryMessages()
{
    // "z" is neither of the encodings RFC 2047 defines, B and Q, so the word passes through
    // undecoded. That earns a message but is no failure, hence status 0.
    const Run run = runTool({QStringLiteral("header"), QStringLiteral("decode"),
                             QStringLiteral("=?utf-8?z?abc?=")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("=?utf-8?z?abc?=\n"));
    QVERIFY(!run.err.isEmpty());
    // trimmed() drops the final newline; without it, split() would yield an empty last element,
    // which lacks the prefix and would fail the check.
    for (const QByteArray &line : run.err.trimmed().split('\n'))
        QVERIFY2(line.startsWith("tarsin: "), line.constData());
}

// "-o -" is standard output, as "-" is standard input: no file named "-".
void tst_CliTool::outputDash()
{
    const QString cwdDash = QDir::current().filePath(QStringLiteral("-"));
    QVERIFY(!QFile::exists(cwdDash));
    for (const char *option : {"-o", "--output"}) {
        const Run run = runTool({QStringLiteral("encode"), QStringLiteral("base64"),
                                 QLatin1String(option), QStringLiteral("-")}, "abc");
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, QByteArray("YWJj\n"));
        QVERIFY(!QFile::exists(cwdDash));
    }
}

// -o FILE and --output FILE hold what standard output would, and nothing
// goes to standard output.
void tst_CliTool::output()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    const Run plain = runTool(args, input);
    QCOMPARE(plain.exitCode, 0);
    // An empty result would also match a file into which nothing was written.
    QVERIFY(!plain.out.isEmpty());
    for (const char *option : {"-o", "--output"}) {
        // The option is part of the name, giving "encode-o" and "encode--output", so the second
        // run cannot pass on the file left by the first.
        const QString path = dir.filePath(QLatin1String(QTest::currentDataTag()) + QLatin1String(option));
        const Run run = runTool(args + QStringList{QLatin1String(option), path}, input);
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        QCOMPARE(run.out, QByteArray());
        QCOMPARE(readFile(path), plain.out);
    }
}

// Status 1 stands for input that cannot be read or used, 2 for a command line that is wrong. Where
// the command fails before it reads standard input, "abc" is only filler.
void tst_CliTool::outputKeptOnFailure_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    const QByteArray abc("abc");
    QTest::newRow("missing input") << words("encode base64 /nonexistent/input") << abc << 1;
    QTest::newRow("missing input, detect --decode") << words("detect --decode /nonexistent/input") << abc << 1;
    QTest::newRow("unknown codec") << words("decode base65") << abc << 2;
    QTest::newRow("unknown charset") << words("header encode --charset x-none abc") << abc << 2;
    QTest::newRow("two input files") << words("base45-decode a b") << abc << 2;
    // Failures found in the data
    QTest::newRow("yEnc input without a post") << words("decode x-yencode") << abc << 1;
    // The header and three bytes of data are there, but no =yend line follows. The failure is
    // known only at the end of the input, after data have been decoded, and FILE must still not
    // appear.
    QTest::newRow("yEnc post truncated")
        << words("decode x-yencode") << QByteArray("=ybegin line=128 size=3 name=a\nabc\n") << 1;
    QTest::newRow("detect --decode of binary data") << words("detect --decode")
                                                    << TarsinTest::randomBytes(4096) << 1;
    // In UTF-8, E9 opens a sequence of three bytes, but a space follows, so with --kind Unicode
    // the text cannot be decoded without loss.
    QTest::newRow("detect --decode, lossy") << words("detect --decode --kind Unicode")
                                            << QByteArray("caf\xe9 noir") << 1;
    // Zm9v alone is "foo"; the "!" is outside the Base64 alphabet, and --strict turns that into a
    // failure.
    QTest::newRow("decode --strict, damaged") << words("decode base64 --strict") << QByteArray("Zm9v!") << 1;
    // The first address is good and the second lacks its ">": one failure is enough to withhold
    // the whole file.
    QTest::newRow("address extract, one fails")
        << words("address extract a@b.c") + QStringList{QStringLiteral("Joe <j@x.org")} << abc << 1;
}

// A command that fails leaves FILE as it was: no half-written file, and an
// existing one untouched.
void tst_CliTool::outputKeptOnFailure()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    // A directory for each row, since the listing at the end must not show files of other rows or
    // tests.
    const QTemporaryDir outDir;
    QVERIFY(outDir.isValid());
    const QString fresh = outDir.filePath(QStringLiteral("fresh.out"));
    Run run = runTool(args + QStringList{QStringLiteral("-o"), fresh}, input);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY(run.err.startsWith("tarsin: "));
    QVERIFY(!QFile::exists(fresh));

    // The second run meets the same failure with FILE already there. If the tool removed the file,
    // readFile would give "(missing)" and the comparison would fail.
    const QString existing = outDir.filePath(QStringLiteral("existing.out"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old contents\n");
    file.close();
    run = runTool(args + QStringList{QStringLiteral("--output"), existing}, input);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(readFile(existing), QByteArray("old contents\n"));
    QCOMPARE(run.out, QByteArray());
    // No temporary file left beside it.
    QCOMPARE(QDir(outDir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("existing.out")});
}

// A device is written in place, never replaced; its write errors name it.
void tst_CliTool::outputToDevice()
{
    Run run = runTool({QStringLiteral("encode"), QStringLiteral("base64"), QStringLiteral("-o"),
                      QStringLiteral("/dev/null"), textFile});
    QCOMPARE(run.exitCode, 0);
    // Writing a temporary file and renaming it over the target would leave a regular file here,
    // given the rights to change /dev.
    QVERIFY(!QFileInfo(QStringLiteral("/dev/null")).isFile());
    if (!QFile::exists(QStringLiteral("/dev/full")))
        QSKIP("no /dev/full");
    run = runTool({QStringLiteral("encode"), QStringLiteral("base64"), QStringLiteral("-o"),
                  QStringLiteral("/dev/full"), textFile});
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, QByteArray("tarsin: write error: /dev/full: No space left on device\n"));
}

// A pipe named by -o cannot be put back: a failure known before the output
// leaves it empty, one known on the way leaves only what came before.
void tst_CliTool::outputToPipeAfterFailure()
{
    if (!QFile::exists(QStringLiteral("/dev/stdout")))
        QSKIP("no /dev/stdout");
    // /dev/stdout leads back to the child's own standard output, so run.out holds whatever went
    // through -o.
    Run run = runTool(words("detect --decode -o /dev/stdout"), TarsinTest::randomBytes(4096));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(run.err, QByteArray("tarsin: -: binary data, not text in an encoding: nothing decoded\n"));
    // Of several inputs, the results after the failing one stay out too.
    run = runTool(words("address extract a@b.c <x d@e.f -o /dev/stdout"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray("a@b.c: a@b.c\n"));
}

// The messages are beginnings, not whole lines: after "cannot read /: " comes a reason whose
// wording the test leaves open.
void tst_CliTool::exitStatus_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no command") << QStringList() << 2 << QByteArray("tarsin: no command given");
    QTest::newRow("unknown command") << words("frobnicate") << 2
                                     << QByteArray("tarsin: unknown command 'frobnicate'");
    QTest::newRow("unknown option") << words("codecs --bogus") << 2
                                    << QByteArray("tarsin: Unknown option 'bogus'");
    QTest::newRow("missing file") << words("decode base64 /nonexistent/file") << 1
                                  << QByteArray("tarsin: cannot read /nonexistent/file: ");
    QTest::newRow("missing file, detect") << words("detect /nonexistent/file") << 1
                                          << QByteArray("tarsin: cannot read /nonexistent/file: ");
    QTest::newRow("directory") << words("encode base64 /") << 1 << QByteArray("tarsin: cannot read /: ");
    QTest::newRow("a \"no\" answer") << words("address validate joe@") << 1 << QByteArray();
    QTest::newRow("help of unknown command") << words("help frobnicate") << 2
                                             << QByteArray("tarsin: unknown command 'frobnicate'");
}

void tst_CliTool::exitStatus()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, message);
    const Run run = runTool(args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith(message), run.err.constData());
    // Wrong use gets one line, not the whole help text after it.
    QVERIFY(run.err.count('\n') <= 1);
}

void tst_CliTool::helpCommand_data()
{
    QTest::addColumn<QStringList>("help");
    QTest::addColumn<QStringList>("same");
    QTest::newRow("tool") << words("help") << words("--help");
    QTest::newRow("command") << words("help encode") << words("encode --help");
    QTest::newRow("command with actions") << words("help address") << words("address --help");
    QTest::newRow("action") << words("help header decode") << words("header decode --help");
    QTest::newRow("nested action") << words("help address mailto encode")
                                   << words("address mailto encode --help");
}

void tst_CliTool::helpCommand()
{
    QFETCH(QStringList, help);
    QFETCH(QStringList, same);
    const Run run = runTool(help);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY(run.out.startsWith("Usage: tarsin"));
    QCOMPARE(run.out, runTool(same).out);
    // Only the row "tool" has a single word. The other rows name a command, and its help is not
    // asked for the table.
    if (help.size() == 1) {
        // The tool's help gives the table of exit statuses.
        QVERIFY(run.out.contains("Exit status:\n  0  success\n  1  "));
        QVERIFY(run.out.contains("\n  2  wrong usage"));
    }
}

void tst_CliTool::version()
{
    const Run run = runTool({QStringLiteral("--version")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("tarsin " TARSIN_VERSION_STRING "\n"));
    // The header follows the project's version, as Qt's QT_VERSION does.
    QCOMPARE(QByteArray(TARSIN_VERSION_STRING), QByteArray(TARSIN_PROJECT_VERSION));
    const QList<QByteArray> parts = QByteArray(TARSIN_VERSION_STRING).split('.');
    // QCOMPARE leaves the function on failure, so parts.at(2) is not reached with fewer than three
    // parts.
    QCOMPARE(parts.size(), 3);
    QCOMPARE(TARSIN_VERSION,
             TARSIN_VERSION_CHECK(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt()));
    // Each number takes one byte: 1.2.3 is 01 02 03.
    static_assert(TARSIN_VERSION_CHECK(1, 2, 3) == 0x010203);
    // The order has to hold at the limits of a byte too: 0.255.255 is 0x00FFFF, just below 1.0.0
    // at 0x010000. That lets callers compare versions as plain numbers.
    static_assert(TARSIN_VERSION_CHECK(0, 1, 0) < TARSIN_VERSION_CHECK(0, 1, 1)
                  && TARSIN_VERSION_CHECK(0, 255, 255) < TARSIN_VERSION_CHECK(1, 0, 0));
}

// The GUILESS form creates a QCoreApplication, so the tests need no display. The .moc file is
// included below because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_CliTool)
#include "tst_cli_tool.moc"
