// yEnc 1.3 ("x-yencode"): hand-checked posts in both directions, the
// keyword lines and the size and CRC-32 checks, damaged and unusual posts,
// the line rules of the encoder on random data, the decoder's fast runs
// against its byte loop, and the size bounds. Streaming at every split is
// also covered for all registry codecs by tst_streaming; the CRC-32 by
// tst_crc32.
//
// CRC-32 values were computed with Python's zlib.crc32.

#include <tarsin/codecs.h>

#include "codecs/crc32_p.h"
#include "codecs/yenccodec_p.h"

#include "streamcompare.h"

#include <QtTest/QTest>

#include <limits>
#include <memory>
#include <random>

using namespace Tarsin;

namespace {

// Takes int values so that bytes above 0x7F need no casts in the lists, and so that zero bytes do
// not cut the array short.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out += char(v);
    return out;
}

// Leaves the size and part fields at their defaults; yencEncode() then puts the size of the data
// in the header itself.
YencInfo named(const QByteArray &name, int lineLength = 128)
{
    YencInfo fields;
    fields.name = name;
    fields.lineLength = lineLength;
    return fields;
}

// Decodes post with a decoder on the given path, fed in pieces of `piece`
// bytes into windows of `room` bytes.
QByteArray decodeInPieces(const QByteArray &post, YencDecoderPrivate::Path path, int piece,
                          int room, YencInfo *info = nullptr, YencKernel kernel = bestYencKernel())
{
    // The decoder is built for each call, so no state of an earlier post can reach the next one.
    YencDecoderPrivate decoder(path, kernel);
    QByteArray out;
    QByteArray window(room, Qt::Uninitialized);
    qsizetype pos = 0;
    // The body runs once even for an empty post, so decode() also meets an empty range.
    do {
        const char *s = post.constData() + pos;
        const char *const send = post.constData() + qMin(post.size(), pos + piece);
        // The end of the piece stays fixed while decode() moves s towards it. Each round empties
        // the window into out; a true result means that the piece is used up, which the step of
        // pos below relies on.
        for (;;) {
            char *d = window.data();
            const bool done = decoder.decode(s, send, d, d + room);
            out.append(window.constData(), d - window.constData());
            if (done)
                break;
        }
        pos += piece;
    } while (pos < post.size());
    // Bytes may still be held back at the end of the input, for example the start of a possible
    // keyword, so finish() gets a window too and is called until it has delivered them.
    for (;;) {
        char *d = window.data();
        const bool done = decoder.finish(d, d + room);
        out.append(window.constData(), d - window.constData());
        if (done)
            break;
    }
    // Read after finish(), since a trailer without a line end can only be complete once the input
    // is known to be over.
    if (info)
        *info = decoder.info();
    return out;
}

using StreamCompare::randomBytes;

} // namespace

// Tests with a _data slot run once for each of its rows, the others loop over random data with
// fixed seeds, so a failure can be repeated. The kernel tests share kernelRows() and
// fetchKernel(), which are plain functions and therefore not run as tests.
class tst_YencCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodeKnownPosts_data();
    void encodeKnownPosts();
    void decodeKnownPosts_data();
    void decodeKnownPosts();
    void checks_data();
    void checks();
    void multiPartRoundTrip();
    void encoderLineRules_data();
    void encoderLineRules();
    void survivesNewsTransport();
    void fastPathMatchesByteLoop_data();
    void fastPathMatchesByteLoop();
    void encoderKernelsMatchByteLoop_data();
    void encoderKernelsMatchByteLoop();
    void registryCodec();
    void sizeBounds();
};

// Encoding adds 42 modulo 256; a critical result is written as "=" and the result plus 64. So 0xD6
// becomes 0 and then "=@", and 0x13 becomes "=" and then "=}". With four columns, nine bytes fill
// three lines of three here, because each line holds one pair.
void tst_YencCodec::encodeKnownPosts_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<QByteArray>("post");

    // 0x43, 0x61 and 0x74 plus 42 are 0x6D ("m"), 0x8B and 0x9E.
    QTest::newRow("three letters")
        << QByteArray("Cat") << 128
        << QByteArray("=ybegin line=128 size=3 name=cat.txt\n"
                      "m\x8b\x9e\n"
                      "=yend size=3 crc32=a6130548\n");
    // NUL, LF, CR and "=" escaped; TAB, space and "." in the middle of a line not
    QTest::newRow("critical bytes")
        << bytes({0xD6, 0xE0, 0xE3, 0x13, 0xDF, 0xF6, 0x04, 0x41}) << 128
        << QByteArray("=ybegin line=128 size=8 name=cat.txt\n"
                      "=@=J=M=}\t .k\n"
                      "=yend size=8 crc32=bba99034\n");
    // TAB and space at a line's start and end, "." at its start
    QTest::newRow("line starts and ends")
        << bytes({0xDF, 0x41, 0x41, 0xF6, 0x04, 0x41, 0x41, 0x41, 0xF6}) << 4
        << QByteArray("=ybegin line=4 size=9 name=cat.txt\n"
                      "=Ikk\n=`.k\nkk=`\n"
                      "=yend size=9 crc32=f3fb8bfe\n");
    // An escape pair that starts in the last column makes the line one longer.
    QTest::newRow("space in the last column")
        << bytes({0x41, 0x41, 0x41, 0xF6, 0x41}) << 4
        << QByteArray("=ybegin line=4 size=5 name=cat.txt\n"
                      "kkk=`\nk\n"
                      "=yend size=5 crc32=b27c6976\n");
    // 0x04 + 42 is ".", which at a line start must be escaped: 0x2E + 0x40 is "n".
    QTest::newRow("dot alone") << bytes({0x04}) << 128
                               << QByteArray("=ybegin line=128 size=1 name=cat.txt\n=n\n"
                                             "=yend size=1 crc32=d56f2b94\n");
    // Without data there is no data line either: the trailer follows the header directly, and the
    // CRC-32 of nothing is 0.
    QTest::newRow("empty") << QByteArray() << 128
                           << QByteArray("=ybegin line=128 size=0 name=cat.txt\n"
                                         "=yend size=0 crc32=00000000\n");
}

void tst_YencCodec::encodeKnownPosts()
{
    QFETCH(QByteArray, data);
    QFETCH(int, lineLength);
    QFETCH(QByteArray, post);

    QCOMPARE(yencEncode(data, named("cat.txt", lineLength)), post);
    // LF and CR among the data are escaped, so each LF in the post is a line end and can be
    // replaced blindly.
    QByteArray crlf = post;
    crlf.replace("\n", "\r\n");
    QCOMPARE(yencEncode(data, named("cat.txt", lineLength), Codec::NewlineCRLF), crlf);

    YencInfo info;
    QCOMPARE(yencDecode(post, &info), data);
    QCOMPARE(yencDecode(crlf), data);
    QCOMPARE(info.name, QByteArray("cat.txt"));
    QCOMPARE(info.lineLength, lineLength);
    // The header's size was not given in the fields, so this also shows that yencEncode() filled
    // it in.
    QCOMPARE(info.size, data.size());
    QVERIFY(info.sizeMatches());
    QVERIFY(info.crcMatches());
}

// The rows compare the bytes and the name only; whether sizes and CRCs agree is left to checks().
// Posts with no usable begin line give no bytes and an empty name.
void tst_YencCodec::decodeKnownPosts_data()
{
    QTest::addColumn<QByteArray>("post");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("name");

    const QByteArray cat = "m\x8b\x9e";
    const QByteArray end = "=yend size=3 crc32=a6130548\n";
    QTest::newRow("article text before the post")
        << "Hello,\nhere it is:\n\n=ybegin line=128 size=3 name=cat.txt\n" + cat + "\n" + end
        << QByteArray("Cat") << QByteArray("cat.txt");
    // The name runs to the end of its line, so the blank inside it stays, while the blanks after
    // it are cut.
    QTest::newRow("fields in another order, name with blanks")
        << "=ybegin size=3 line=64 name=my cat.txt  \r\n" + cat + "\r\n" + end
        << QByteArray("Cat") << QByteArray("my cat.txt");
    // line= does not steer the decoder: line ends are dropped wherever they come. The row with
    // line=2 and three characters shows the same for lines that are too long.
    QTest::newRow("data split over lines of any length")
        << "=ybegin line=128 size=3 name=x\nm\n\x8b\x9e\n" + end << QByteArray("Cat")
        << QByteArray("x");
    // The end of the input completes the keyword, so "=yend" must not come out as data.
    QTest::newRow("trailer keyword alone at the end")
        << "=ybegin line=128 size=3 name=x\n" + cat + "\n=yend" << QByteArray("Cat")
        << QByteArray("x");
    QTest::newRow("last line without line end, trailer too")
        << "=ybegin line=128 size=3 name=x\n" + cat + "\n=yend size=3" << QByteArray("Cat")
        << QByteArray("x");
    QTest::newRow("text after the trailer skipped")
        << "=ybegin line=128 size=3 name=x\n" + cat + "\n" + end + "-- \nsignature\n"
        << QByteArray("Cat") << QByteArray("x");
    // "=y" opens a keyword line only if a whole keyword follows. Here it is an escape pair, 0x79 -
    // 64 - 42 = 0x0F, and "x" is 0x78 - 42 = 0x4E.
    QTest::newRow("escaped letter y at a line start is data")
        << QByteArray("=ybegin line=128 size=2 name=x\n=yx\n") << bytes({0x0F, 0x4E})
        << QByteArray("x");
    // The decoder learns only at the "x", or at the line end after "=ypar", that this is no
    // keyword. By then it has passed several characters, and all of them must still come out as
    // data: five bytes from the first line, four from the second.
    QTest::newRow("almost a keyword is data")
        << QByteArray("=ybegin line=128 size=5 name=x\n=yendx\n=ypar\n")
        << bytes({0x0F, 0x3B, 0x44, 0x3A, 0x4E, 0x0F, 0x46, 0x37, 0x48}) << QByteArray("x");
    // The line end does not count as the escaped character, and the escape does not reach into the
    // next line: 0x8B there decodes to a plain "a".
    QTest::newRow("= before a line end dropped")
        << QByteArray("=ybegin line=128 size=2 name=x\nm=\n\x8b\n") << QByteArray("Ca")
        << QByteArray("x");
    QTest::newRow("= at the end of the input dropped")
        << QByteArray("=ybegin line=128 size=1 name=x\nm=") << QByteArray("C") << QByteArray("x");
    // One blank before "=ybegin" is enough to make it ordinary text, so the whole post is passed
    // over.
    QTest::newRow("begin not at a line start")
        << " =ybegin line=128 size=3 name=x\n" + cat + "\n" + end << QByteArray() << QByteArray();
    QTest::newRow("longer keyword is no begin")
        << "=ybeginning line=128 size=3 name=x\n" + cat + "\n" + end << QByteArray()
        << QByteArray();
    // Decoding stops for good at the first trailer; the name must stay that of the first post as
    // well.
    QTest::newRow("a second post is not decoded")
        << "=ybegin line=128 size=3 name=a\n" + cat + "\n" + end
               + "=ybegin line=128 size=3 name=b\n" + cat + "\n" + end
        << QByteArray("Cat") << QByteArray("a");
    // As read off a news server: NNTP doubles a "." at the start of a line
    // (RFC 3977 section 3.1.1); ".." there is one ".", elsewhere two. "."
    // decodes to 0x04.
    QTest::newRow("dot-stuffed line start")
        << QByteArray("=ybegin line=128 size=3 name=x\n..\x8b\x9e\n") << bytes({0x04, 'a', 't'})
        << QByteArray("x");
    // Only the first of the three dots is removed, so two bytes 0x04 remain after the "C".
    QTest::newRow("dot-stuffed, CR LF")
        << QByteArray("=ybegin line=128 size=4 name=x\r\nm\r\n...\r\n") << bytes({'C', 0x04, 0x04})
        << QByteArray("x");
    // A dot is dropped only if another dot follows. Dropping each leading dot would lose a byte in
    // posts that were not dot-stuffed.
    QTest::newRow("single dot at a line start is data")
        << QByteArray("=ybegin line=128 size=3 name=x\n.\x8b\x9e\n") << bytes({0x04, 'a', 't'})
        << QByteArray("x");
    QTest::newRow("two dots inside a line are two")
        << QByteArray("=ybegin line=128 size=3 name=x\nm..\n") << bytes({'C', 0x04, 0x04})
        << QByteArray("x");
    // Here the line end comes right after the two dots, so the line must give one byte, neither
    // none nor two.
    QTest::newRow("dot-stuffed line that is one dot")
        << QByteArray("=ybegin line=128 size=2 name=x\nm\n..\nm\n") << bytes({'C', 0x04, 'C'})
        << QByteArray("x");
    QTest::newRow("lines longer than line=")
        << "=ybegin line=2 size=3 name=x\n" + cat + "\n" + end << QByteArray("Cat")
        << QByteArray("x");
    // The fields after the keyword are kept up to 1024 characters. "line=128 size=3 name=" takes
    // 21 of them, which leaves 1003 for the name; the rest of the line is skipped and the data
    // after it decodes as usual.
    QTest::newRow("name cut at the line bound")
        << "=ybegin line=128 size=3 name=" + QByteArray(3000, 'n') + "\n" + cat + "\n" + end
        << QByteArray("Cat") << QByteArray(1024 - int(qstrlen("line=128 size=3 name=")), 'n');
}

void tst_YencCodec::decodeKnownPosts()
{
    QFETCH(QByteArray, post);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, name);

    YencInfo info;
    QCOMPARE(yencDecode(post, &info), data);
    QCOMPARE(info.name, name);
    QCOMPARE(info.decodedSize, data.size());
    // The CRC is taken from the expected bytes, so it must agree even for posts whose trailer has
    // none, and for those where nothing was decoded.
    QCOMPARE(info.decodedCrc32, crc32Update(0, data.constData(), data.size()));
    // Pieces this small cut keywords, escape pairs, doubled dots and CR LF in two, and the room is
    // just as small as the piece.
    for (int piece : {1, 2, 3, 5, 8, 13})
        QCOMPARE(decodeInPieces(post, YencDecoderPrivate::Path::Fast, piece, piece), data);
}

// Each row sets the five answers separately, because they are independent: a post can have a
// trailer with the right size and a wrong CRC, or the other way round.
void tst_YencCodec::checks_data()
{
    QTest::addColumn<QByteArray>("post");
    QTest::addColumn<bool>("foundBegin");
    QTest::addColumn<bool>("foundEnd");
    QTest::addColumn<bool>("sizeMatches");
    QTest::addColumn<bool>("hasCrc");
    QTest::addColumn<bool>("crcMatches");

    const QByteArray begin = "=ybegin line=128 size=3 name=cat.txt\nm\x8b\x9e\n";
    QTest::newRow("good") << begin + "=yend size=3 crc32=a6130548\n" << true << true << true
                          << true << true;
    // The hexadecimal digits are read in either case.
    QTest::newRow("CRC in capitals") << begin + "=yend size=3 crc32=A6130548\n" << true << true
                                     << true << true << true;
    // crcMatches() is false without a CRC, too. Only hasCrc() tells a missing CRC from a wrong
    // one.
    QTest::newRow("no CRC") << begin + "=yend size=3\n" << true << true << true << false << false;
    QTest::newRow("CRC differs") << begin + "=yend size=3 crc32=a6130549\n" << true << true << true
                                 << true << false;
    QTest::newRow("trailer size differs") << begin + "=yend size=4 crc32=a6130548\n" << true
                                          << true << false << true << true;
    // The size in the trailer is right, but the header's 9 is not: both must agree with the three
    // decoded bytes.
    QTest::newRow("header size differs")
        << QByteArray("=ybegin line=128 size=9 name=cat.txt\nm\x8b\x9e\n=yend size=3 crc32=a6130548\n")
        << true << true << false << true << true;
    // All three bytes arrived and the header agrees, yet sizeMatches() is false, as there is no
    // trailer to confirm the end.
    QTest::newRow("truncated") << begin << true << false << false << false << false;
    QTest::newRow("byte lost")
        << QByteArray("=ybegin line=128 size=3 name=cat.txt\nm\x8b\n=yend size=3 crc32=a6130548\n")
        << true << true << false << true << false;
    QTest::newRow("no post") << QByteArray("just text\n") << false << false << false << false
                             << false;
    // The second header ends the first post without a trailer, so the answers are those of a
    // truncated post.
    QTest::newRow("new post instead of the trailer")
        << begin + "=ybegin line=128 size=3 name=next\n" << true << false << false << false
        << false;
    // Part 1 of "Cat" in two parts: the part's CRC applies, the file's does not.
    QTest::newRow("part")
        << QByteArray("=ybegin part=1 total=2 line=128 size=3 name=cat.txt\n=ypart begin=1 end=2\n"
                      "m\x8b\n=yend size=2 part=1 pcrc32=a0385ff7 crc32=a6130548\n")
        << true << true << true << true << true;
    QTest::newRow("part, CRC of the part differs")
        << QByteArray("=ybegin part=1 total=2 line=128 size=3 name=cat.txt\n=ypart begin=1 end=2\n"
                      "m\x8b\n=yend size=2 part=1 pcrc32=a0385ff8 crc32=a6130548\n")
        << true << true << true << true << false;
    // Positions in a part count from 1 and include both ends, so 1 to 3 promises three bytes where
    // two came. The size= of the trailer alone would have agreed.
    QTest::newRow("part, range differs")
        << QByteArray("=ybegin part=1 total=2 line=128 size=3 name=cat.txt\n=ypart begin=1 end=3\n"
                      "m\x8b\n=yend size=2 part=1 pcrc32=a0385ff7\n")
        << true << true << false << true << true;
    // Bytes 1 to 3 of a file of 3 are the whole file, so the file's CRC applies beside the part's.
    // The part's is right and the file's is not, and one mismatch is enough.
    QTest::newRow("part holding the whole file, file CRC differs")
        << QByteArray("=ybegin part=1 total=1 line=128 size=3 name=cat.txt\n=ypart begin=1 end=3\n"
                      "m\x8b\x9e\n=yend size=3 part=1 pcrc32=a6130548 crc32=00000000\n")
        << true << true << true << true << false;
}

void tst_YencCodec::checks()
{
    QFETCH(QByteArray, post);
    QFETCH(bool, foundBegin);
    QFETCH(bool, foundEnd);
    QFETCH(bool, sizeMatches);
    QFETCH(bool, hasCrc);
    QFETCH(bool, crcMatches);

    YencInfo info;
    yencDecode(post, &info);
    QCOMPARE(info.foundBegin, foundBegin);
    QCOMPARE(info.foundEnd, foundEnd);
    QCOMPARE(info.sizeMatches(), sizeMatches);
    QCOMPARE(info.hasCrc(), hasCrc);
    QCOMPARE(info.crcMatches(), crcMatches);
}

void tst_YencCodec::multiPartRoundTrip()
{
    std::mt19937 random(1301);
    const QByteArray file = randomBytes(random, 5000);
    const quint32 fileCrc = crc32Update(0, file.constData(), file.size());
    const qsizetype partSize = 2000;
    QByteArray joined;
    for (int part = 1; part <= 3; ++part) {
        // mid() stops at the end of the file, so the parts hold 2000, 2000 and 1000 bytes.
        const QByteArray data = file.mid((part - 1) * partSize, partSize);
        YencInfo fields = named("data.bin");
        // In a multi-part post the header's size is that of the whole file. The size check must
        // therefore compare a part with its range, not with this number.
        fields.size = file.size();
        fields.part = part;
        fields.total = 3;
        // Part 2, for example, covers 2001 to 4000. The end is taken from the data's real size,
        // which gives 5000 for the shorter part 3.
        fields.partBegin = (part - 1) * partSize + 1;
        fields.partEnd = fields.partBegin + data.size() - 1;
        // The caller has to supply the file's CRC, since an encoder sees only its own part. The
        // part's CRC is left unset here and must still be there when the post is read back.
        fields.crc32 = fileCrc;
        const QByteArray post = yencEncode(data, fields, Codec::NewlineCRLF);
        QVERIFY(post.startsWith("=ybegin part=" + QByteArray::number(part)
                                + " total=3 line=128 size=5000 name=data.bin\r\n=ypart begin="
                                + QByteArray::number(fields.partBegin)
                                + " end=" + QByteArray::number(fields.partEnd) + "\r\n"));

        YencInfo info;
        joined += yencDecode(post, &info);
        QCOMPARE(info.part, part);
        QCOMPARE(info.total, 3);
        // This number comes from the trailer, while info.part is the header's.
        QCOMPARE(info.endPart, part);
        QCOMPARE(info.partBegin, fields.partBegin);
        QCOMPARE(info.partEnd, fields.partEnd);
        QCOMPARE(info.crc32, std::optional<quint32>(fileCrc));
        QVERIFY(info.partCrc32.has_value());
        QVERIFY(info.sizeMatches());
        QVERIFY(info.crcMatches());
    }
    QCOMPARE(joined, file);
}

void tst_YencCodec::encoderLineRules_data()
{
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<int>("newline");
    // With one column each character is both the start and the end of its line, so both blank
    // rules meet on it. The line end type travels as an int, which a test column can hold without
    // registering an enum.
    for (int lineLength : {1, 2, 3, 5, 128, 997}) {
        QTest::addRow("line=%d, LF", lineLength) << lineLength << int(Codec::NewlineLF);
        QTest::addRow("line=%d, CRLF", lineLength) << lineLength << int(Codec::NewlineCRLF);
    }
}

void tst_YencCodec::encoderLineRules()
{
    QFETCH(int, lineLength);
    QFETCH(int, newline);
    const auto nl = Codec::NewlineType(newline);
    const QByteArray lineEnd = nl == Codec::NewlineCRLF ? "\r\n" : "\n";

    std::mt19937 random(997 + lineLength);
    for (int round = 0; round < 40; ++round) {
        // Random bytes, and runs of the bytes that become blanks and dots.
        QByteArray data = randomBytes(random, int(random() % 3000));
        for (char &c : data) {
            // About a quarter of the bytes become critical ones, so that escapes meet line starts
            // and last columns often, even in long lines.
            if (random() % 4 == 0)
                c = char(bytes({0xDF, 0xF6, 0x04, 0xD6, 0xE0, 0xE3, 0x13})[random() % 7]);
        }
        const QByteArray post = yencEncode(data, named("r.bin", lineLength), nl);
        QVERIFY(post.size() <= YencEncoder::maxEncodedSizeFor(data.size(), named("r.bin", lineLength), nl));
        // Splitting at LF is sound only because the encoder escapes LF in the data. A raw one
        // would show up below as a line of the wrong length.
        QList<QByteArray> lines = post.split('\n');
        QCOMPARE(lines.takeLast(), QByteArray()); // the post ends with a line end
        const QByteArray trailer = lines.takeLast();
        QVERIFY(trailer.startsWith("=yend size=" + QByteArray::number(data.size()) + " crc32="));
        lines.removeFirst(); // =ybegin
        // Only data lines are left now. For CRLF the CR is taken off first, so that any CR still
        // found is one the encoder should have escaped.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray line = lines.at(i);
            if (nl == Codec::NewlineCRLF) {
                QVERIFY(line.endsWith('\r'));
                line.chop(1);
            }
            QVERIFY2(!line.contains('\r') && !line.contains('\0'), line.toPercentEncoding().constData());
            QVERIFY(!line.isEmpty());
            // Full lines, or one longer where an escape pair starts in the last column.
            const bool lastLine = i == lines.size() - 1;
            // A pair shows as "=" in the last place but one. With four columns, "kkk=`" has five
            // characters and is allowed: the pair began in column four and must not be torn apart.
            const bool endsInPair = line.size() >= 2 && line.at(line.size() - 2) == '='
                && (line.size() < 3 || line.at(line.size() - 3) != '=');
            // The last line may have any length from one character up to the same limit, since the
            // data can run out anywhere.
            if (!lastLine)
                QVERIFY(line.size() == lineLength || (endsInPair && line.size() == lineLength + 1));
            else
                QVERIFY(line.size() <= lineLength + 1);
            // A leading dot would be doubled by NNTP and a blank at either end could be stripped.
            // An escaped character passes this check because its line then starts with "=".
            QVERIFY(line.front() != '\t' && line.front() != ' ' && line.front() != '.');
            QVERIFY(line.back() != '\t' && line.back() != ' ');
        }
        for (int piece : {1, 7, 128, 4096})
            QCOMPARE(decodeInPieces(post, YencDecoderPrivate::Path::Fast, piece, piece), data);
    }
}

// What news servers and mail transports do to lines: NNTP doubles a
// leading "."; transports strip blanks at the ends of lines. The encoder's
// escapes keep the data through all of it.
void tst_YencCodec::survivesNewsTransport()
{
    std::mt19937 random(1311);
    // Bytes that become TAB, space and ".", often.
    const QByteArray risky = bytes({0xDF, 0xF6, 0x04});
    for (int round = 0; round < 60; ++round) {
        QByteArray data = randomBytes(random, int(random() % 2000));
        for (char &c : data) {
            // Half of the bytes are picked from the risky ones, and the short lines below put many
            // of them at a line's start or end.
            if (random() % 2)
                c = risky.at(random() % risky.size());
        }
        const int lineLength = int(random() % 40) + 1;
        const QByteArray post = yencEncode(data, named("n.bin", lineLength), Codec::NewlineCRLF);
        QByteArray carried;
        // The text after the last LF is empty and becomes an extra blank line behind the trailer,
        // where the decoder skips whatever follows.
        for (QByteArray line : post.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t'))
                line.chop(1);
            while (!line.isEmpty() && (line.front() == ' ' || line.front() == '\t'))
                line.remove(0, 1);
            // An encoded line starts with "=" instead of a dot, so this step should find nothing
            // to double.
            if (line.startsWith('.'))
                line.prepend('.');
            carried += line + "\r\n";
        }
        QCOMPARE(carried.size() >= post.size(), true); // nothing there to strip
        YencInfo info;
        QCOMPARE(yencDecode(carried, &info), data);
        QVERIFY(info.sizeMatches());
        QVERIFY(info.crcMatches());
    }
}

// One row for each kernel; those the processor (or build) cannot run are
// skipped and say so.
void kernelRows()
{
    QTest::addColumn<int>("kernel");
    // The row is named after its kernel, so that the test output shows which one failed or was
    // skipped. The list is fixed, and availability is checked only in the tests.
    for (YencKernel kernel : {YencKernel::Portable, YencKernel::Avx2, YencKernel::Avx512Bw,
                              YencKernel::Avx512Vbmi2})
        QTest::addRow("%s", yencKernelName(kernel)) << int(kernel);
}

// QFETCH reads the row of the running test, so it works from a helper as well. The column must
// keep the name and the int type that kernelRows() gives it.
YencKernel fetchKernel()
{
    QFETCH(int, kernel);
    return YencKernel(kernel);
}

void tst_YencCodec::fastPathMatchesByteLoop_data()
{
    kernelRows();
}

void tst_YencCodec::fastPathMatchesByteLoop()
{
    const YencKernel kernel = fetchKernel();
    // Checked before any decoder is built, since running instructions that the processor lacks
    // would end the whole test program.
    if (!yencKernelAvailable(kernel))
        QSKIP(qPrintable(QStringLiteral("this processor (or build) cannot run the %1 kernel")
                             .arg(QLatin1String(yencKernelName(kernel)))));
    // Posts with every kind of special byte in the data lines, damage
    // included; both paths must give the same bytes at every split.
    std::mt19937 random(4213);
    // The length is given because the list contains a NUL, which would otherwise end it after "y".
    const QByteArray specials("=\r\n\t .y\0..", 10);
    for (int round = 0; round < 200; ++round) {
        const QByteArray data = randomBytes(random, int(random() % 2000));
        QByteArray post = yencEncode(data, named("f.bin", int(random() % 200) + 1),
                                     round % 2 ? Codec::NewlineCRLF : Codec::NewlineLF);
        // From none to five insertions. Rounds without damage keep the post valid, which the last
        // check of the loop depends on.
        const int damage = int(random() % 6);
        for (int i = 0; i < damage; ++i) {
            // Taken anew from the current size, as each insertion makes the post longer.
            const qsizetype at = random() % post.size();
            if (random() % 2)
                post.insert(at, specials.at(random() % specials.size()));
            else
                post.insert(at, random() % 2 ? "\n=y" : "\n.."); // like a keyword, dot-stuffed
        }
        // The plain byte loop gets the whole post in one piece with more room than it can fill, so
        // no buffer edge influences the reference.
        const QByteArray reference = decodeInPieces(post, YencDecoderPrivate::Path::Plain,
                                                    int(post.size()), int(post.size()) + 1);
        // The sizes lie at and around 16 and 64 bytes, where a block read or write just fits or
        // just fails to fit and the fast path has to hand over to the byte loop.
        for (int piece : {1, 3, 16, 17, 64, 65, 100, 129, int(post.size())}) {
            for (int room : {1, 15, 16, 33, 63, 64, 65, 100, int(post.size()) + 1})
                QCOMPARE(decodeInPieces(post, YencDecoderPrivate::Path::Fast, piece, room, nullptr, kernel),
                         reference);
        }
        // Two paths that agree could still both be wrong, so an undamaged post is also compared
        // with its source.
        if (damage == 0)
            QCOMPARE(reference, data);
    }
}

void tst_YencCodec::encoderKernelsMatchByteLoop_data()
{
    kernelRows();
}

// Encodes data with the kernel (or the byte loop, for Portable) in pieces
// of `piece` bytes into rooms of `room` bytes.
QByteArray encodeWith(YencKernel kernel, const QByteArray &data, const YencFields &fields,
                      Codec::NewlineType newline, int piece, int room)
{
    // The override is state outside the encoder and would affect later ones too. It is held only
    // around the constructor, so it acts on a kernel choice made there, and the calls below run
    // with that choice.
    setYencKernelOverride(kernel);
    YencEncoder encoder(fields, newline);
    clearYencKernelOverride();
    QByteArray out;
    // The encoder is told of room bytes only; the 8 behind them show whether a block write went
    // too far.
    QByteArray window(room + 8, '\xa5');
    qsizetype pos = 0;
    do {
        const char *s = data.constData() + pos;
        const char *const send = data.constData() + qMin(data.size(), pos + piece);
        for (;;) {
            char *d = window.data();
            const bool done = encoder.encode(s, send, d, d + room);
            out.append(window.constData(), d - window.constData());
            // Checked after each call, because a later call writes over the window again and the
            // damage might no longer be visible.
            if (window.mid(room) != QByteArray(8, '\xa5'))
                return "<written past the room>";
            if (done)
                break;
        }
        pos += piece;
    } while (pos < data.size());
    // The trailer does not fit a room of one byte, so finish() needs many calls and must remember
    // how far it got.
    for (;;) {
        char *d = window.data();
        const bool done = encoder.finish(d, d + room);
        out.append(window.constData(), d - window.constData());
        if (done)
            break;
    }
    return out;
}

void tst_YencCodec::encoderKernelsMatchByteLoop()
{
    const YencKernel kernel = fetchKernel();
    if (!yencKernelAvailable(kernel))
        QSKIP(qPrintable(QStringLiteral("this processor (or build) cannot run the %1 kernel")
                             .arg(QLatin1String(yencKernelName(kernel)))));
    std::mt19937 random(5150);
    // Bytes that become NUL, LF, CR, "=", TAB, space and ".".
    const QByteArray critical = bytes({0xD6, 0xE0, 0xE3, 0x13, 0xDF, 0xF6, 0x04});
    for (int round = 0; round < 150; ++round) {
        QByteArray data = randomBytes(random, int(random() % 1500));
        // Level 1 replaces one byte in 64, level 2 one in four, and level 3 takes a remainder by
        // 1, which is 0 each time, so there every byte is critical. Level 0 leaves the random data
        // as it is.
        const unsigned density = random() % 4; // none, few, many, most escaped
        for (char &c : data) {
            if (density > 0 && random() % (density == 1 ? 64 : density == 2 ? 4 : 1) == 0)
                c = critical.at(random() % critical.size());
        }
        // A third of the rounds use the usual 128 columns; the others draw from 1 to 300, so lines
        // both shorter and longer than one block occur.
        YencFields fields = named("k.bin", round % 3 == 0 ? 128 : int(random() % 300) + 1);
        // yencEncode() fills in the size itself, but an encoder built directly writes the header
        // from its fields. Without this line the two outputs compared below would differ in
        // "size=".
        fields.size = data.size();
        const auto newline = round % 2 ? Codec::NewlineCRLF : Codec::NewlineLF;
        // The byte loop sees all data in one piece; the + 1 keeps the piece above zero for empty
        // data. Very short lines can need more than this room, and encodeWith() then just calls
        // again.
        const QByteArray reference = encodeWith(YencKernel::Portable, data, fields, newline,
                                                int(data.size()) + 1, int(2 * data.size()) + 600);
        // The public function picks its kernel itself, so this ties the reference to what callers
        // get.
        QCOMPARE(reference, yencEncode(data, fields, newline));
        for (int piece : {1, 7, 33, 64, 500, int(data.size()) + 1}) {
            for (int room : {1, 4, 17, 64, 65, 200, int(2 * data.size()) + 600})
                QCOMPARE(encodeWith(kernel, data, fields, newline, piece, room), reference);
        }
    }
}

void tst_YencCodec::registryCodec()
{
    // The lookup ignores case, while the codec reports its name in lower case.
    const Codec *codec = Codec::codecForName("X-yEncode");
    QVERIFY(codec);
    QCOMPARE(codec->name(), "x-yencode");

    // Without fields the encoder cannot know the size ahead: it is only in
    // the trailer, and the name is empty.
    const QByteArray post = codec->encode("Cat");
    QCOMPARE(post, QByteArray("=ybegin line=128 name=\nm\x8b\x9e\n=yend size=3 crc32=a6130548\n"));
    QCOMPARE(codec->decode(post), QByteArray("Cat"));
    YencInfo info;
    yencDecode(post, &info);
    // The header has no size to compare, so the trailer's alone decides; a missing header size
    // must not count as a mismatch.
    QVERIFY(info.sizeMatches());
    QVERIFY(info.crcMatches());

    // The decoder the codec makes reports what it read.
    std::unique_ptr<Decoder> decoder(codec->makeDecoder());
    // makeDecoder() returns the base type, which has no info(). The smart pointer keeps the
    // ownership; this pointer is only a second view of the same object.
    auto *yenc = dynamic_cast<YencDecoder *>(decoder.get());
    QVERIFY(yenc);
    const QByteArray withName = yencEncode("Cat", named("c.txt"));
    const char *s = withName.constData();
    char out[8];
    char *d = out;
    // Eight bytes are ample for three, so both calls must succeed at the first try. d runs on from
    // decode() into finish(), and its distance from out is the total size.
    QVERIFY(yenc->decode(s, s + withName.size(), d, out + sizeof out));
    QVERIFY(yenc->finish(d, out + sizeof out));
    QCOMPARE(QByteArray(out, d - out), QByteArray("Cat"));
    QCOMPARE(yenc->info().name, QByteArray("c.txt"));
    QVERIFY(yenc->info().crcMatches());

    // CR, LF and NUL in a name cannot break the keyword line.
    QCOMPARE(yencEncode("", named(QByteArray("a\nb\r\0c", 6))).left(36),
             QByteArray("=ybegin line=128 size=0 name=a_b__c\n"));
}

void tst_YencCodec::sizeBounds()
{
    const Codec *codec = Codec::codecForName("x-yencode");
    constexpr qsizetype max = std::numeric_limits<qsizetype>::max();
    for (auto nl : {Codec::NewlineLF, Codec::NewlineCRLF}) {
        // A negative size counts as no input instead of giving a negative or huge bound.
        QCOMPARE(codec->maxEncodedSizeFor(-1, nl), 0);
        QCOMPARE(codec->maxDecodedSizeFor(-1, nl), 0);
        QCOMPARE(codec->maxEncodedSizeFor(max, nl), max);
        // Escapes can double the data and line ends come on top, so half the maximum already
        // exceeds the type. The bound must stop at the maximum, as a wrapped sum would make
        // callers allocate too little.
        QCOMPARE(codec->maxEncodedSizeFor(max / 2, nl), max);
        QCOMPARE(codec->maxDecodedSizeFor(max, nl), max);
        // Every byte escaped, lines of one character: the worst case fits.
        const QByteArray worst(300, char(0xD6));
        // Each 0xD6 becomes "=@" on a line of its own: three characters with LF and four with
        // CRLF, so 900 or 1200 for the 300 bytes, plus the keyword lines.
        QVERIFY(yencEncode(worst, named("w", 1), nl).size()
                <= YencEncoder::maxEncodedSizeFor(worst.size(), named("w", 1), nl));
    }
    // The one-shot decoding gives back the room its result did not use:
    // the result is sized for the worst case (the input's size) at first.
    const QByteArray noise(1 << 20, 'x');
    // One MiB without a begin line decodes to nothing, so nearly all of the room reserved at first
    // has to be returned.
    const QByteArray none = yencDecode(noise);
    QVERIFY(none.isEmpty());
    QVERIFY(none.capacity() < 4096);
    const QByteArray escaped = yencEncode(QByteArray(100000, char(0xD6)), named("e"));
    const QByteArray data = yencDecode(escaped);
    QCOMPARE(data.size(), 100000);
    // The post has about 201600 characters, two for each byte plus line ends. Three quarters of
    // that is about 151000: a result of 100000 bytes fits below it, but a buffer still as large as
    // the post does not.
    QVERIFY(data.capacity() < escaped.size() * 3 / 4);
}

// This macro creates no application object, so the tests here must not use anything that needs an
// event loop.
QTEST_APPLESS_MAIN(tst_YencCodec)
#include "tst_yenccodec.moc"
