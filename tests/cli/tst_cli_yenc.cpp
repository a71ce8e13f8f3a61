// tarsin encode x-yencode and tarsin decode x-yencode: posts of files larger
// than the tool's buffers, standard input, CR LF, and the status and message
// for a post that is missing, truncated or damaged; a file split into parts
// (--part-size, --output-dir) and joined again from posts in any order
// (decode POST... -o FILE), with parts missing or damaged. Bad use of the
// options is in tst_cli_codecs.

#include "clitool.h"

#include <tarsin/codecs.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>

#include <random>

namespace {

using Result = ToolRun;

} // namespace

// Encodes and decodes yEnc posts with the tool, with the library's yencEncode and yencEncodeParts
// as the reference for what it writes. One block of 200000 bytes, made in initTestCase, is used as
// a single post, as parts that are joined again, and with a byte changed. Files go into one
// temporary directory, so a test that reuses a name overwrites the earlier file. damagedPosts and
// joinIncomplete check that status 1 does not keep usable data from being written.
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
    void splitAndJoin();
    void splitIntoDirectory();
    void joinIncomplete();

private:
    // Returns the full path, or a null string if the file cannot be opened or not all bytes are
    // written. An existing file of that name is replaced. The file is closed on return, before the
    // tool is started on it.
    QString writeFile(const QString &name, const QByteArray &contents);

    QTemporaryDir dir;
    QString dataFile;
    QByteArray data;
    QByteArray post; // data as the library encodes it, named "holiday.jpg"
};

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
    // 200000 / 65536 is a little over 3, so the data cross several buffer ends. std::mt19937 gives
    // the same sequence everywhere for a fixed seed, so a failure can be repeated.
    data.resize(200000);
    for (char &c : data)
        c = char(random());
    dataFile = writeFile(QStringLiteral("data.bin"), data);
    QVERIFY(!dataFile.isEmpty());
    Tarsin::YencInfo fields;
    // Not the name of the file, data.bin, so that a post named by --name can be told from one
    // named after its file.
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
    QCOMPARE(encoded.err, QByteArray());
    QCOMPARE(encoded.exitCode, 0);
    QByteArray expected = post;
    // yEnc escapes LF and CR within the data, so a "\n" in the post is the end of a line and
    // replacing it leaves the data alone.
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
    QCOMPARE(encoded.out, post);
    // The name in capitals checks that the letter case of a codec name does not matter.
    const Result decoded = runTool({QStringLiteral("decode"), QStringLiteral("X-YENCODE")}, post);
    QCOMPARE(decoded.exitCode, 0);
    QCOMPARE(decoded.out, data);
}

void tst_CliYenc::damagedPosts_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("output");

    // yEnc adds 42 (2a in hexadecimal) to each byte: 43 61 74, "Cat", becomes 6d 8b 9e, and 6d is
    // "m". The =yend line is left off, for the rows to add in their own way.
    const QByteArray good = "=ybegin line=128 size=3 name=cat.txt\nm\x8b\x9e\n";
    // The size is right and the CRC wrong; the next row has it the other way round, so each check
    // is seen by itself.
    QTest::newRow("CRC differs")
        << good + "=yend size=3 crc32=00000001\n"
        << QByteArray("tarsin: standard input: CRC-32 mismatch: the post gives 00000001, the data "
                      "has a6130548\n")
        << QByteArray("Cat");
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
    // The rows end with status 1 although three of them give output. With -o, a truncated post
    // leaves no file instead, as outputKeptOnFailure in tst_cli_tool expects.
    QCOMPARE(result.exitCode, 1);
    QCOMPARE(result.err, message);
    QCOMPARE(result.out, output); // what could be decoded is written all the same
}

void tst_CliYenc::damagedLargePost()
{
    // One data byte changed in a post larger than the tool's buffers.
    QByteArray damaged = post;
    // Flips the lowest bit of the middle byte, far from the header and the =yend line. damaged is
    // a copy, so post stays as it was for the other tests.
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 1);
    const Result large = runTool({QStringLiteral("decode"), QStringLiteral("x-yencode"),
                                  writeFile(QStringLiteral("damaged.yenc"), damaged)});
    QCOMPARE(large.exitCode, 1);
    QVERIFY2(large.err.contains("damaged.yenc: CRC-32 mismatch"), large.err.constData());
}

void tst_CliYenc::splitAndJoin()
{
    // 200000 bytes in parts of 65000: four posts on standard output.
    const Result split = runTool({QStringLiteral("encode"), QStringLiteral("x-yencode"),
                                  QStringLiteral("--part-size"), QStringLiteral("65000"), dataFile});
    QCOMPARE(split.err, QByteArray());
    QCOMPARE(split.exitCode, 0);
    Tarsin::YencFields fields;
    fields.name = "data.bin";
    // 3 × 65000 = 195000, which leaves 5000 bytes for the fourth post.
    QCOMPARE(split.out, Tarsin::yencEncodeParts(data, fields, 65000).join());
    // Positions count from 1 and the end is included: part 1 holds bytes 1 to 65000, part 2 starts
    // at 65001.
    QVERIFY(split.out.startsWith("=ybegin part=1 total=4 line=128 size=200000 name=data.bin\n"
                                 "=ypart begin=1 end=65000\n"));

    // Each post in a file of its own, given in another order; and all of
    // them in one input.
    QStringList posts;
    const QList<QByteArray> parts = Tarsin::yencEncodeParts(data, fields, 65000);
    // The indexes count from 0, so the posts are given as parts 3, 1, 4, 2, and the tool has to
    // place them by what they say of themselves, not by their order. The "Subject:" line and the
    // blank one put text before =ybegin that decoding must pass over.
    for (int i : {2, 0, 3, 1})
        posts << writeFile(QStringLiteral("part%1.yenc").arg(i), "Subject: data.bin\n\n" + parts[i]);
    const QString joined = dir.filePath(QStringLiteral("joined.bin"));
    Result join = runTool(QStringList{QStringLiteral("decode"), QStringLiteral("x-yencode"),
                                      QStringLiteral("-o"), joined} + posts);
    QCOMPARE(join.err, QByteArray());
    QCOMPARE(join.exitCode, 0);
    QFile file(joined);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), data);
    // Closed so that the open after the second join reads what is then under this name, not the
    // file behind the old handle.
    file.close();
    join = runTool({QStringLiteral("decode"), QStringLiteral("x-yencode"), QStringLiteral("-o"), joined,
                    writeFile(QStringLiteral("all.yenc"), split.out)});
    QCOMPARE(join.exitCode, 0);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), data);
}

void tst_CliYenc::splitIntoDirectory()
{
    const QString out = dir.filePath(QStringLiteral("parts"));
    QVERIFY(QDir().mkpath(out));
    const Result split = runTool({QStringLiteral("encode"), QStringLiteral("x-yencode"),
                                  QStringLiteral("--part-size"), QStringLiteral("50000"),
                                  QStringLiteral("--name"), QStringLiteral("holiday.jpg"),
                                  QStringLiteral("--output-dir"), out},
                                 data);
    QCOMPARE(split.err, QByteArray());
    QCOMPARE(split.exitCode, 0);
    QCOMPARE(split.out, QByteArray());
    // Sorted by name, and the numbers are padded to three digits, so names[i] belongs to parts[i]
    // below.
    const QStringList names = QDir(out).entryList(QDir::Files, QDir::Name);
    // 200000 / 50000 is exactly 4, so an empty fifth part would show here. The extra parentheses
    // keep the commas within the braces from splitting the macro's arguments.
    QCOMPARE(names, (QStringList{QStringLiteral("holiday.jpg.001.yenc"), QStringLiteral("holiday.jpg.002.yenc"),
                                 QStringLiteral("holiday.jpg.003.yenc"), QStringLiteral("holiday.jpg.004.yenc")}));
    Tarsin::YencFields fields;
    fields.name = "holiday.jpg";
    const QList<QByteArray> parts = Tarsin::yencEncodeParts(data, fields, 50000);
    for (int i = 0; i < 4; ++i) {
        QFile part(QDir(out).filePath(names[i]));
        QVERIFY(part.open(QIODevice::ReadOnly));
        QCOMPARE(part.readAll(), parts[i]);
    }
}

void tst_CliYenc::joinIncomplete()
{
    Tarsin::YencFields fields;
    fields.name = "data.bin";
    const QList<QByteArray> parts = Tarsin::yencEncodeParts(data, fields, 65000);
    // Index 2 is part 3. Part 2 is not passed to the tool at all.
    QByteArray damaged = parts[2];
    damaged[damaged.size() / 2] = char(damaged[damaged.size() / 2] ^ 1);
    const QString joined = dir.filePath(QStringLiteral("incomplete.bin"));
    const QString damagedFile = writeFile(QStringLiteral("damaged3.yenc"), damaged);
    // A join with gaps keeps its output file despite status 1, unlike the failures in
    // outputKeptOnFailure of tst_cli_tool.
    const Result join = runTool({QStringLiteral("decode"), QStringLiteral("x-yencode"), QStringLiteral("-o"),
                                 joined, writeFile(QStringLiteral("p1.yenc"), parts[0]), damagedFile,
                                 writeFile(QStringLiteral("p4.yenc"), parts[3])});
    QCOMPARE(join.exitCode, 1);
    // Part 2 would hold bytes 65001-130000 and the damaged part 3 holds 130001-195000. A damaged
    // part counts as missing, so the two gaps touch and are reported as one range.
    QCOMPARE(join.err, QByteArray("tarsin: " + damagedFile.toUtf8()
                                  + ": part 3 (bytes 130001-195000) is damaged: its size or CRC-32 does "
                                    "not match\n"
                                    "tarsin: " + joined.toUtf8()
                                  + ": incomplete: missing bytes 65001-195000\n"));
    // The good parts are in place all the same.
    QFile file(joined);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // The file has its full size in spite of the gap, so part 4 lies at its final place, from
    // offset 195000 on. The test asks nothing of the bytes within the gap.
    QCOMPARE(written.size(), data.size());
    QCOMPARE(written.first(65000), data.first(65000));
    QCOMPARE(written.sliced(195000), data.sliced(195000));
}

QTEST_GUILESS_MAIN(tst_CliYenc)
#include "tst_cli_yenc.moc"
