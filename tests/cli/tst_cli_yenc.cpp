// tarsin encode x-yencode and tarsin decode x-yencode: posts of files larger
// than the tool's buffers, standard input, CR LF, and the status and message
// for a post that is missing, truncated or damaged. Bad use of the options
// is in tst_cli_codecs.

#include "clitool.h"

#include <tarsin/codecs.h>

#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <random>

namespace {

using Result = ToolRun;

} // namespace

// Checks the command-line tool against the library: what the tool writes must equal the post that
// one library call makes from the same bytes, and decoding must give those bytes back. Qt Test
// calls initTestCase first, which fills the shared dataFile, data and post; the tests after it
// only read them, so they do not depend on each other's order. The damage tests instead feed small
// handmade posts, or an altered copy of post, and look at exit code, error text and output.
class tst_CliYenc : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void encodeFile_data();
    void encodeFile();
    void encodeStandardInput();
    void damagedPosts_data();
    void damagedPosts();
    void damagedLargePost();

private:
    QString writeFile(const QString &name, const QByteArray &contents);

    QTemporaryDir dir;
    QString dataFile;
    QByteArray data;
    QByteArray post; // data as the library encodes it, named "holiday.jpg"
};

// Returns the full path, or an empty string if the file cannot be opened or takes fewer bytes than
// given. The QFile is closed when the function returns, so the contents are flushed before the
// tool opens the path. An existing file of that name is replaced, as happens to post.yenc in the
// second row of encodeFile.
QString tst_CliYenc::writeFile(const QString &name, const QByteArray &contents)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return path;
}

void tst_CliYenc::initTestCase()
{
    QVERIFY(dir.isValid());
    // Several of the tool's 64 KiB buffers.
    std::mt19937 random(1301);
    // Three full buffers of 65536 bytes and a rest of 3392. The headers expected in encodeFile
    // spell this size out, so change them together.
    data.resize(200000);
    for (char &c : data)
        c = char(random());
    dataFile = writeFile(QStringLiteral("data.bin"), data);
    QVERIFY(!dataFile.isEmpty());
    Tarsin::YencInfo fields;
    // Must equal the --name argument in the encoding tests, since the name is part of the header
    // line they compare.
    fields.name = "holiday.jpg";
    post = Tarsin::yencEncode(data, fields);
}

void tst_CliYenc::encodeFile_data()
{
    QTest::addColumn<bool>("crlf");
    QTest::newRow("LF") << false;
    QTest::newRow("CR LF") << true;
}

void tst_CliYenc::encodeFile()
{
    QFETCH(bool, crlf);
    QStringList arguments{QStringLiteral("encode"), QStringLiteral("x-yencode"),
                          QStringLiteral("--name"), QStringLiteral("holiday.jpg"), dataFile};
    if (crlf)
        arguments << QStringLiteral("--crlf");
    const Result encoded = runTool(arguments);
    // The error text is compared before the exit code, so that a failing run shows the tool's own
    // message.
    QCOMPARE(encoded.err, QByteArray());
    QCOMPARE(encoded.exitCode, 0);
    QByteArray expected = post;
    // Works on the finished post because yEnc escapes LF and CR in the data: byte 224 would become
    // 224 + 42 - 256 = 10, and is written as "=J". Each "\n" left is therefore a line end.
    if (crlf)
        expected.replace("\n", "\r\n");
    QCOMPARE(encoded.out, expected); // streamed, byte for byte the one-shot post
    QVERIFY(encoded.out.startsWith("=ybegin line=128 size=200000 name=holiday.jpg"));

    const QString postFile = writeFile(QStringLiteral("post.yenc"), encoded.out);
    const Result decoded = runTool({QStringLiteral("decode"), QStringLiteral("x-yencode"), postFile});
    QCOMPARE(decoded.err, QByteArray());
    QCOMPARE(decoded.exitCode, 0);
    QCOMPARE(decoded.out, data);

    // Without --name the post is named after the file.
    const Result named = runTool({QStringLiteral("encode"), QStringLiteral("x-yencode"), dataFile});
    QVERIFY(named.out.startsWith("=ybegin line=128 size=200000 name=data.bin\n"));
}

void tst_CliYenc::encodeStandardInput()
{
    const Result encoded = runTool({QStringLiteral("encode"), QStringLiteral("x-yencode"),
                                    QStringLiteral("--name"), QStringLiteral("holiday.jpg")},
                                   data);
    QCOMPARE(encoded.exitCode, 0);
    // The header gives the total size ahead of the data, so this also checks the size written when
    // there is no file to measure.
    QCOMPARE(encoded.out, post);
    const Result decoded = runTool({QStringLiteral("decode"), QStringLiteral("X-YENCODE")}, post);
    QCOMPARE(decoded.exitCode, 0);
    QCOMPARE(decoded.out, data);
}

void tst_CliYenc::damagedPosts_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("output");

    // "Cat" with 42 added to each byte: 67 gives 109 ("m"), 97 gives 0x8b, 116 gives 0x9e. There
    // is no =yend line, so each row adds its own or, for the truncated post, none.
    const QByteArray good = "=ybegin line=128 size=3 name=cat.txt\nm\x8b\x9e\n";
    QTest::newRow("CRC differs")
        << good + "=yend size=3 crc32=00000001\n"
        << QByteArray("tarsin: standard input: CRC-32 mismatch: the post gives 00000001, the data "
                      "has a6130548\n")
        << QByteArray("Cat");
    // The CRC is the right one for "Cat", so the size is the only thing wrong in this row.
    QTest::newRow("size differs")
        << good + "=yend size=4 crc32=a6130548\n"
        << QByteArray("tarsin: standard input: size mismatch: the post gives 4 bytes, 3 were "
                      "decoded\n")
        << QByteArray("Cat");
    QTest::newRow("truncated")
        << good
        << QByteArray("tarsin: standard input: the yEnc post is truncated: no =yend line after 3 "
                      "bytes\n")
        << QByteArray("Cat");
    QTest::newRow("no post") << QByteArray("Hello\n")
                             << QByteArray("tarsin: standard input: no yEnc post (no =ybegin line)\n")
                             << QByteArray();
}

void tst_CliYenc::damagedPosts()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, output);
    const Result result = runTool({QStringLiteral("decode"), QStringLiteral("x-yencode")}, input);
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, message);
    QCOMPARE(result.out, output); // what could be decoded is written all the same
}

void tst_CliYenc::damagedLargePost()
{
    // One data byte changed in a post larger than the tool's buffers.
    QByteArray damaged = post;
    // Flipping the lowest bit always gives a different byte. Hitting an escaping "=" or a line end
    // would change the decoded length too, and the test expects a CRC mismatch; the fixed seed
    // keeps the byte hit here the same in every run, but another seed or size moves it.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 1);
    const Result large = runTool({QStringLiteral("decode"), QStringLiteral("x-yencode"),
                                  writeFile(QStringLiteral("damaged.yenc"), damaged)});
    QCOMPARE(large.exitCode, 1);
    QVERIFY2(large.err.contains("damaged.yenc: CRC-32 mismatch"), large.err.constData());
}

QTEST_GUILESS_MAIN(tst_CliYenc)
#include "tst_cli_yenc.moc"
