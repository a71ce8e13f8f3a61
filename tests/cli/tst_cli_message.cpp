// tarsin message: tree, headers, text and extract, their exit statuses, what
// goes to standard output and to standard error, and the safety rules of
// extraction. The header decode edit for raw 8-bit text is checked here too.
#include "clitool.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

namespace {

// The build passes the path in as a string literal. tree(), treeJson(), headers() and extract()
// all expect values taken from this one message, so a change to it has to be carried into each of
// them.
QString sample()
{
    return QStringLiteral(TARSIN_SAMPLE_MESSAGE);
}

// Splits at single spaces and drops empty pieces, so an argument that is empty or holds a space
// cannot be written this way.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A message with one attachment per name.
QByteArray withAttachments(const QList<QByteArray> &names)
{
    QByteArray m = "Subject: files\nContent-Type: multipart/mixed; boundary=z\n\n";
    int i = 0;
    for (const QByteArray &name : names) {
        // The name goes into the quoted string as it is, so callers double each backslash
        // themselves. The number in the body tells the attachments apart: the first holds "body
        // 0", the second "body 1".
        m += "--z\nContent-Type: application/octet-stream\nContent-Disposition: attachment; filename=\""
            + name + "\"\n\nbody " + QByteArray::number(i++) + "\n";
    }
    // Without the closing delimiter the message would count as damaged, as the
    // missing-closing-boundary case in tree() shows.
    m += "--z--\n";
    return m;
}

// Hidden brings in names with a leading dot, and System brings in links whose target is missing,
// so a stray file of either kind shows up in the comparison. sort() then orders by character code,
// upper case before "_" before lower case, and the expected lists have to follow that order.
QStringList filesIn(const QString &dir)
{
    QStringList files = QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System);
    files.sort();
    return files;
}

} // namespace

// Each test starts the tool through runTool() and judges it by exit status, standard output and
// standard error alone. A slot ending in _data fills the table for the slot of the same name
// without that ending.
class tst_CliMessage : public QObject
{
    Q_OBJECT

private slots:
    void tree();
    void treeJson();
    void headers();
    void text_data();
    void text();
    void usageAndFailures_data();
    void usageAndFailures();
    void extract();
    void extractNames_data();
    void extractNames();
    void extractNoOverwrite();
    void headerDecodeRawBytes_data();
    void headerDecodeRawBytes();
};

// Each part is a line of eight fields parted by tabs: path, type, declared charset, charset used,
// transfer encoding, size, file name and problems, with "-" where there is nothing to show.
void tst_CliMessage::tree()
{
    const ToolRun run = runTool({QStringLiteral("message"), QStringLiteral("tree"), sample()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The literal is broken after \x9c because the "b" that follows is a hex digit and would be
    // read as part of the escape.
    QCOMPARE(run.out, QByteArray("0\tmultipart/mixed\t-\t-\t7bit\t0\t-\t-\n"
                                 "1\ttext/plain\tiso-8859-1\tiso-8859-1\tquoted-printable\t98\t-\t-\n"
                                 "2\ttext/plain\tutf-8\tutf-8\tbase64\t59\t\xc3\x9c" "bersicht M\xc3\xa4rz 2027.txt\t-\n"));
    // Standard input, and a damaged message: problems in the last field,
    // the message-wide ones on standard error.
    const ToolRun damaged = runTool({QStringLiteral("message"), QStringLiteral("tree")},
                                    "Content-Type: multipart/mixed; boundary=b\n\n--b\n\nx\n");
    // Damage is reported but is not a failure, so the status stays 0.
    QCOMPARE(damaged.exitCode, 0);
    // The inner part has no header, so its declared charset is "-" while the charset used falls
    // back to us-ascii. Its size is 1, for the "x" without the line end after it.
    QCOMPARE(damaged.out, QByteArray("0\tmultipart/mixed\t-\t-\t7bit\t0\t-\tmissing-closing-boundary\n"
                                     "1\ttext/plain\t-\tus-ascii\t7bit\t1\t-\t-\n"));
    QVERIFY(damaged.err.startsWith("tarsin: standard input: warning: "));
}

void tst_CliMessage::treeJson()
{
    const ToolRun run = runTool({QStringLiteral("message"), QStringLiteral("tree"),
                                 QStringLiteral("--json"), sample()});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject root = QJsonDocument::fromJson(run.out).object();
    const QJsonArray parts = root.value(QStringLiteral("parts")).toArray();
    // Container and leaves are listed flat in one array, the container first, so index 1 is the
    // part with path "1".
    QCOMPARE(parts.size(), 3);
    const QJsonObject text = parts[1].toObject();
    QCOMPARE(text.value(QStringLiteral("path")).toString(), QStringLiteral("1"));
    QCOMPARE(text.value(QStringLiteral("charset")).toString(), QStringLiteral("iso-8859-1"));
    QCOMPARE(text.value(QStringLiteral("charsetReason")).toString(), QStringLiteral("declared"));
    QCOMPARE(text.value(QStringLiteral("size")).toInt(), 98);
    // isNull() is true for a JSON null but not for a missing key, so the key must be present even
    // for a part without a name.
    QVERIFY(text.value(QStringLiteral("fileName")).isNull());
    QCOMPARE(parts[2].toObject().value(QStringLiteral("fileName")).toString(),
             QStringLiteral("\u00dcbersicht M\u00e4rz 2027.txt"));
    QCOMPARE(root.value(QStringLiteral("problems")).toArray().size(), 0);
}

void tst_CliMessage::headers()
{
    const ToolRun run = runTool({QStringLiteral("message"), QStringLiteral("headers"), sample()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // The first three fields are compared and the rest of the output is left open. Their text has
    // to come out as UTF-8.
    const QList<QByteArray> lines = run.out.split('\n');
    QCOMPARE(lines[0], QByteArray("From: Ren\xc3\xa9" "e Dupr\xc3\xa9 <renee@example.org>"));
    QCOMPARE(lines[1], QByteArray("To: J\xc3\xbcrgen M\xc3\xbcller <juergen@example.net>"));
    QCOMPARE(lines[2], QByteArray("Subject: \xc3\x9c" "bersicht f\xc3\xbcr M\xc3\xa4rz"));
    const ToolRun json = runTool({QStringLiteral("message"), QStringLiteral("headers"),
                                  QStringLiteral("--json"), sample()});
    const QJsonArray fields =
        QJsonDocument::fromJson(json.out).object().value(QStringLiteral("fields")).toArray();
    const QJsonObject from = fields[0].toObject();
    QCOMPARE(from.value(QStringLiteral("name")).toString(), QStringLiteral("From"));
    // The JSON form splits an address field into mailboxes, so name and address are checked apart,
    // without the angle brackets of the plain output.
    const QJsonObject mailbox = from.value(QStringLiteral("mailboxes")).toArray()[0].toObject();
    QCOMPARE(mailbox.value(QStringLiteral("name")).toString(), QStringLiteral("Ren\u00e9e Dupr\u00e9"));
    QCOMPARE(mailbox.value(QStringLiteral("address")).toString(), QStringLiteral("renee@example.org"));
}

void tst_CliMessage::text_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");
    // Both forms of one text, so a row shows which part the options select. The first line of the
    // plain part ends in a space, which in format=flowed marks a line that continues on the next.
    const QByteArray alternative = "Content-Type: multipart/alternative; boundary=a\n\n"
                                   "--a\nContent-Type: text/plain; format=flowed\n\nflowed \nline\n"
                                   "--a\nContent-Type: text/html\n\n<p>html</p>\n--a--\n";
    // The line end before "--a" belongs to the boundary, so the part's own text is "flowed
    // \nline"; the output is still expected to finish with a line end.
    QTest::newRow("plain preferred") << QStringList() << alternative << QByteArray("flowed \nline\n");
    // The soft break goes and its space stays, so "flowed " and "line" become "flowed line".
    QTest::newRow("--unflow") << QStringList{QStringLiteral("--unflow")} << alternative
                              << QByteArray("flowed line\n");
    QTest::newRow("--html") << QStringList{QStringLiteral("--html")} << alternative
                            << QByteArray("<p>html</p>\n");
    // Byte F6 is "ö" in ISO 8859-1 and becomes the two bytes C3 B6. This text has its own final
    // line end, and no second one may be added.
    QTest::newRow("legacy charset to UTF-8")
        << QStringList() << QByteArray("Content-Type: text/plain; charset=iso-8859-1\n\nK\xf6ln\n")
        << QByteArray("K\xc3\xb6ln\n");
}

void tst_CliMessage::text()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);
    const ToolRun run = runTool(QStringList{QStringLiteral("message"), QStringLiteral("text")} + options, input);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, out);
}

// Status 2 marks a command line the tool cannot accept, 1 a correct command that fails on its
// input. In either case standard output must stay empty.
void tst_CliMessage::usageAndFailures_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("errStart");
    QTest::newRow("no action") << words("message") << QByteArray() << 2 << QByteArray("tarsin: ");
    QTest::newRow("unknown action") << words("message frobnicate") << QByteArray() << 2
                                    << QByteArray("tarsin: ");
    QTest::newRow("two files") << words("message tree a b") << QByteArray() << 2 << QByteArray("tarsin: ");
    // The empty start matches any text, so this row leaves the wording open and relies on the
    // check that standard error is not empty.
    QTest::newRow("unknown option") << words("message text --nope") << QByteArray() << 2
                                    << QByteArray("");
    QTest::newRow("missing file") << words("message tree /nonexistent/x.eml") << QByteArray() << 1
                                  << QByteArray("tarsin: cannot read /nonexistent/x.eml");
    // The whole message is one image, so there is no part that the text action could print.
    QTest::newRow("no text part") << words("message text")
                                  << QByteArray("Content-Type: image/png\n\nxx\n") << 1
                                  << QByteArray("tarsin: standard input: no text part");
    // A message without multipart has no part 7, so the number is well formed but leads nowhere: a
    // failure with status 1, not a usage mistake.
    QTest::newRow("no such part") << words("message extract --dir /tmp --part 7")
                                  << QByteArray("Subject: x\n\nbody\n") << 1
                                  << QByteArray("tarsin: standard input: no part 7");
}

void tst_CliMessage::usageAndFailures()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, errStart);
    const ToolRun run = runTool(args, input);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QByteArray());
    // Needed beside the next check, because every string starts with an empty one.
    QVERIFY(!run.err.isEmpty());
    QVERIFY2(run.err.startsWith(errStart), run.err.constData());
}

void tst_CliMessage::extract()
{
    QTemporaryDir dir;
    // Two levels are missing here, out and sub, so the tool has to create the whole path.
    const QString target = dir.filePath(QStringLiteral("out/sub")); // created when missing
    const ToolRun run = runTool({QStringLiteral("message"), QStringLiteral("extract"),
                                 QStringLiteral("--dir"), target, sample()});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QString written = target + QStringLiteral("/\u00dcbersicht M\u00e4rz 2027.txt");
    // Without --part only the attachment is written, not the text in part 1, and standard output
    // lists the path of each file written, one per line.
    QCOMPARE(run.out, written.toUtf8() + '\n');
    QFile file(written);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file holds the decoded bytes, not the base64 text. The three lines take 22, 20 and 17
    // bytes, together the 59 that tree() expects as the size of part 2.
    QCOMPARE(file.readAll(), QByteArray("\xc3\x9c" "bersicht M\xc3\xa4rz 2027\n- Stra\xc3\x9f" "e 1: 12 \xe2\x82\xac\n- Caf\xc3\xa9 2: 7 \xe2\x82\xac\n"));
    // One part by its path; a part without a name.
    const ToolRun one = runTool({QStringLiteral("message"), QStringLiteral("extract"),
                                 QStringLiteral("--dir"), dir.path(), QStringLiteral("--part"),
                                 QStringLiteral("1"), sample()});
    QCOMPARE(one.exitCode, 0);
    // A part without a file name is named after its path, and gets .bin even though this one is
    // text/plain.
    QCOMPARE(one.out, dir.filePath(QStringLiteral("part-1.bin")).toUtf8() + '\n');
    // A container is no leaf.
    const ToolRun container = runTool({QStringLiteral("message"), QStringLiteral("extract"),
                                       QStringLiteral("--dir"), dir.path(), QStringLiteral("--part"),
                                       QStringLiteral("0"), sample()});
    // Path 0 does exist, unlike part 7 in the failures table, but it is the multipart itself and
    // has no content to write.
    QCOMPARE(container.exitCode, 1);
    QVERIFY(container.err.startsWith("tarsin: part 0 is a multipart/mixed"));
}

void tst_CliMessage::extractNames_data()
{
    QTest::addColumn<QList<QByteArray>>("names");
    // Listed in the sorted order of filesIn(), not in the order of the attachments.
    QTest::addColumn<QStringList>("files");
    // In a quoted string a doubled backslash is one (RFC 5322 quoted-pair).
    QTest::newRow("path components") << QList<QByteArray>{"../../etc/passwd", "C:\\\\Windows\\\\win.ini", "/abs/x.txt"}
                                     << QStringList{QStringLiteral("passwd"), QStringLiteral("win.ini"),
                                                    QStringLiteral("x.txt")};
    // Every leading dot turns into "_", so ".." gives "__" and "..." gives "___". No result is
    // hidden or means a parent directory.
    QTest::newRow("leading dots") << QList<QByteArray>{".bashrc", "..", "..."}
                                  << QStringList{QStringLiteral("__"), QStringLiteral("___"),
                                                 QStringLiteral("_bashrc")};
    // The tab and the byte 01 are each replaced by one "_". The literal is broken because "c" is a
    // hex digit.
    QTest::newRow("control characters") << QList<QByteArray>{"a\tb\x01" "c.txt"}
                                        << QStringList{QStringLiteral("a_b_c.txt")};
    // These are device names on Windows. The match ignores case and looks at the part before the
    // first dot, so com1.tar.gz counts as com1 and gets the "_" in front.
    QTest::newRow("reserved names") << QList<QByteArray>{"CON", "nul.txt", "com1.tar.gz"}
                                    << QStringList{QStringLiteral("_CON"), QStringLiteral("_com1.tar.gz"),
                                                   QStringLiteral("_nul.txt")};
    // Names are compared after directories are cut off and without regard to case. The second
    // a.txt becomes a-1.txt, dir/a.txt becomes a-2.txt, and A.TXT keeps its case but moves on to
    // A-3.TXT. The number goes before the extension.
    QTest::newRow("clashes") << QList<QByteArray>{"a.txt", "a.txt", "dir/a.txt", "A.TXT"}
                             << QStringList{QStringLiteral("A-3.TXT"), QStringLiteral("a-1.txt"),
                                            QStringLiteral("a-2.txt"), QStringLiteral("a.txt")};
    // An empty name is treated like a missing one; the attachment is the first child of the
    // multipart, hence part-1.
    QTest::newRow("empty name") << QList<QByteArray>{""} << QStringList{QStringLiteral("part-1.bin")};
    // 300 bytes of "é" (2 bytes each) are cut to 255 bytes without splitting one.
    QTest::newRow("long UTF-8 name") << QList<QByteArray>{QByteArray("\xc3\xa9").repeated(150)}
                                     << QStringList{QString(127, QChar(0xe9))};
}

void tst_CliMessage::extractNames()
{
    QFETCH(QList<QByteArray>, names);
    QFETCH(QStringList, files);
    QTemporaryDir parent;
    // The target is one level below the temporary directory, so that a file written beside it
    // would show up in the last check.
    const QString dir = parent.filePath(QStringLiteral("x"));
    const ToolRun run = runTool({QStringLiteral("message"), QStringLiteral("extract"),
                                 QStringLiteral("--dir"), dir},
                                withAttachments(names));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    // A full comparison of the directory: it fails for a missing file, a wrong name and an extra
    // file alike.
    QCOMPARE(filesIn(dir), files);
    // Nothing outside DIR.
    QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("x")});
}

void tst_CliMessage::extractNoOverwrite()
{
    QTemporaryDir dir;
    QFile existing(dir.filePath(QStringLiteral("report.pdf")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    // The link's target does not exist, so a test that follows links would find the name free, and
    // writing through it would create a file outside the directory.
    QVERIFY(QFile::link(QStringLiteral("/nonexistent-target"), dir.filePath(QStringLiteral("link.txt"))));
    const QByteArray message = withAttachments({"report.pdf", "link.txt", "new.txt"});
    const QStringList args{QStringLiteral("message"), QStringLiteral("extract"), QStringLiteral("--dir"),
                           dir.path()};
    const ToolRun run = runTool(args, message);
    // Two refused names make the run fail, yet the third attachment is still written and is the
    // one path listed on standard output.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, dir.filePath(QStringLiteral("new.txt")).toUtf8() + '\n');
    QVERIFY(run.err.contains("report.pdf exists; not overwritten (use --force)"));
    QVERIFY(run.err.contains("link.txt exists"));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("keep me"));
    // Has to be closed here, as the same object is opened again after the forced run and opening
    // an open QFile fails.
    existing.close();
    QVERIFY(!QFile::exists(QStringLiteral("/nonexistent-target")));

    // new.txt is there from the first run, so now all three names are taken and status 0 means
    // that each was replaced.
    const ToolRun forced = runTool(args + QStringList{QStringLiteral("--force")}, message);
    QCOMPARE(forced.exitCode, 0);
    // The object opens its file by name, so it reads whatever stands under report.pdf now, even if
    // the tool put a new file in its place.
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("body 0")); // the line end belongs to the boundary
    // The link itself is replaced, its target never written.
    QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("link.txt"))).isSymLink());
    QVERIFY(!QFile::exists(QStringLiteral("/nonexistent-target")));
}

// Each output line is the charset, a tab and the decoded text, with "-" when no charset had to be
// named.
void tst_CliMessage::headerDecodeRawBytes_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("out");
    // 0xB1 is "ą" in ISO 8859-2 and "±" in ISO 8859-1.
    QTest::newRow("raw bytes in the default charset")
        << QStringList{QStringLiteral("--default-charset"), QStringLiteral("ISO-8859-2")}
        << QByteArray("Zaj\xb1" "c\n") << QByteArray("ISO-8859-2\tZaj\xc4\x85" "c\n");
    // The bytes C4 85 are valid UTF-8 for "ą", so the default charset is not used although it is
    // given, and the first field stays "-".
    QTest::newRow("UTF-8 stays UTF-8")
        << QStringList{QStringLiteral("--default-charset"), QStringLiteral("ISO-8859-2")}
        << QByteArray("Zaj\xc4\x85" "c\n") << QByteArray("-\tZaj\xc4\x85" "c\n");
    // A failed word next to raw bytes names the charset they were read in.
    QTest::newRow("failed word")
        << QStringList{QStringLiteral("--default-charset"), QStringLiteral("ISO-8859-2")}
        << QByteArray("\xb1 =?utf-8?q?broken\n") << QByteArray("ISO-8859-2\t\xc4\x85 =?utf-8?q?broken\n");
}

// --show-charset is added to every row here, because the first field is what tells how the raw
// bytes were read.
void tst_CliMessage::headerDecodeRawBytes()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, out);
    const ToolRun run = runTool(QStringList{QStringLiteral("header"), QStringLiteral("decode"),
                                            QStringLiteral("--show-charset")} + options,
                                input);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, out);
}

QTEST_GUILESS_MAIN(tst_CliMessage)
#include "tst_cli_message.moc"
