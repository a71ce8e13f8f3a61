// tarsin encode x-uuencode: the begin line from --mode and --name (or the
// file's name, "-" for standard input), a file larger than the tool's
// buffers decoded back by tarsin decode x-uuencode, CR LF. Bad use of the
// options is in tst_cli_codecs.

#include "../randombytes.h"
#include "clitool.h"

#include <tarsin/codecs.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>


// Checks tarsin encode x-uuencode against fixed text and against the library. beginLine feeds
// "Cat" on standard input and compares the whole output for several sets of options; roundTrip
// encodes a file, compares the result with Tarsin::uuencode and decodes it again from standard
// input.
class tst_CliUuencode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void beginLine_data();
    void beginLine();
    void roundTrip();
};

void tst_CliUuencode::beginLine_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");
    // "#" is 32 + 3, the number of bytes in the line. The bytes of "Cat", 43 61 74 in hexadecimal,
    // make the 6-bit numbers 16, 54, 5 and 52, and adding 32 to each gives "0V%T". The lone "`" is
    // the line of length zero that ends the data.
    QTest::newRow("defaults") << QStringList{} << QByteArray("begin 644 -\n#0V%T\n`\nend\n");
    QTest::newRow("mode and name")
        << QStringList{QStringLiteral("--mode"), QStringLiteral("755"), QStringLiteral("--name"),
                       QStringLiteral("cat.txt")}
        << QByteArray("begin 755 cat.txt\n#0V%T\n`\nend\n");
    QTest::newRow("mode with a leading zero") << QStringList{QStringLiteral("--mode"), QStringLiteral("0600")}
                                              << QByteArray("begin 600 -\n#0V%T\n`\nend\n");
    QTest::newRow("CR LF") << QStringList{QStringLiteral("--crlf")}
                           << QByteArray("begin 644 -\r\n#0V%T\r\n`\r\nend\r\n");
}

void tst_CliUuencode::beginLine()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    const ToolRun run = runTool(QStringList{QStringLiteral("encode"), QStringLiteral("x-uuencode")} + options,
                                "Cat");
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
}

void tst_CliUuencode::roundTrip()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // 300000 bytes make 6666 full lines of 45 and a last one of 30, so a short final line is
    // covered as well.
    const QByteArray data = TarsinTest::randomBytes(300000);
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(data), data.size());
    file.close();

    const ToolRun encoded = runTool({QStringLiteral("encode"), QStringLiteral("x-uuencode"), path});
    QCOMPARE(encoded.exitCode, 0);
    // The begin line takes the last part of the path, without the directory.
    QCOMPARE(encoded.out, Tarsin::uuencode(data, "photo.jpg")); // streamed, as the one-shot call
    const ToolRun decoded = runTool({QStringLiteral("decode"), QStringLiteral("x-uuencode")}, encoded.out);
    QCOMPARE(decoded.exitCode, 0);
    QCOMPARE(decoded.out, data);
}

QTEST_GUILESS_MAIN(tst_CliUuencode)
#include "tst_cli_uuencode.moc"
