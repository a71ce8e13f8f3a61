// ChunkEncoder and ChunkDecoder, for every codec of the registry: chunks of
// any size give byte for byte the one-shot result, input after the end of a
// decoder's data is ignored as the one-shot decoding ignores it, and the
// objects without a streamer or after finish() return nothing.

#include "../messagelog.h"

#include <tarsin/codecs.h>

#include <QtTest/QTest>

#include <random>

using namespace Tarsin;

namespace {

const char *const codecNames[] = {"b", "base64", "q", "quoted-printable", "x-mesk-rfc2231",
                                  "x-uuencode", "x-yencode"};

template<typename Chunker>
QByteArray inChunks(Chunker &chunker, const QByteArray &input, qsizetype size)
{
    QByteArray out;
    for (qsizetype at = 0; at < input.size(); at += size)
        out += chunker.feed(QByteArrayView(input).sliced(at, qMin(size, input.size() - at)));
    out += chunker.finish();
    return out;
}

// Random bytes, and text made of the bytes the formats treat specially.
QByteArray sampleInput(std::mt19937 &random, qsizetype size)
{
    static const char special[] = "=?_ \t\r\n.abcXYZ019+/-`!~begin end\xe9";
    QByteArray input(size, Qt::Uninitialized);
    for (char &c : input)
        c = random() % 2 ? char(random()) : special[random() % (sizeof special - 1)];
    return input;
}

} // namespace

class tst_ChunkCodecs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chunksGiveOneShotResult_data();
    void chunksGiveOneShotResult();
    void decoderEndsWithItsData_data();
    void decoderEndsWithItsData();
    void plainDecoderNeverAtEnd();
    void yencThroughChunks();
    void withoutStreamer();
    void nothingAfterFinish();
    void resultsKeepNoSpareRoom_data();
    void resultsKeepNoSpareRoom();
    void oneWarningPerDecoder();
};

void tst_ChunkCodecs::chunksGiveOneShotResult_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("crlf");
    for (const char *name : codecNames) {
        QTest::addRow("%s", name) << QByteArray(name) << false;
        QTest::addRow("%s, CR LF", name) << QByteArray(name) << true;
    }
}

void tst_ChunkCodecs::chunksGiveOneShotResult()
{
    QFETCH(QByteArray, codec);
    QFETCH(bool, crlf);
    const Codec *c = Codec::codecForName(codec);
    QVERIFY(c);
    const Codec::NewlineType newline = crlf ? Codec::NewlineCRLF : Codec::NewlineLF;
    std::mt19937 random(2047);
    const QByteArray input = sampleInput(random, 5000);

    // Encoding, where the codec can.
    QByteArray encoded = input;
    encoded = c->encode(input, newline);
    for (qsizetype size : {1, 2, 3, 7, 76, 1000, 5000, 100000}) {
        ChunkEncoder encoder(c, newline);
        QVERIFY(encoder.isValid());
        QCOMPARE(inChunks(encoder, input, size), encoded);
    }
    // Decoding of the codec's own output and of noise. Decoders write LF only.
    for (const QByteArray &source : {encoded, input}) {
        const QByteArray decoded = c->decode(source, Codec::NewlineLF);
        for (qsizetype size : {1, 2, 3, 7, 76, 1000, 100000}) {
            ChunkDecoder decoder(c, Codec::NewlineLF);
            QCOMPARE(inChunks(decoder, source, size), decoded);
        }
    }
}

// Base64 padding, uuencode's "end" line and yEnc's "=yend" end the data;
// what follows them, in the same chunk and in later ones, is not decoded,
// as in one shot, and atEnd() says so from the chunk that held the end.
void tst_ChunkCodecs::decoderEndsWithItsData_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("later");
    QTest::addColumn<bool>("ended");
    QTest::newRow("base64 padding") << QByteArray("base64") << QByteArray("YWJj\nZA==\nZWZn")
                                    << QByteArray("aGlq") << true;
    QTest::newRow("base64 without padding") << QByteArray("base64") << QByteArray("YWJj\nZA")
                                            << QByteArray("==") << false;
    QTest::newRow("uu end, more in the chunk")
        << QByteArray("x-uuencode") << QByteArray("begin 644 x\n#0V%T\n`\nend\n#0V%T\n")
        << QByteArray("begin 644 y\n#0V%T\n`\nend\n") << true;
    QTest::newRow("uu end at the chunk's end")
        << QByteArray("x-uuencode") << QByteArray("begin 644 x\n#0V%T\n`\nend")
        << QByteArray("\n#0V%T\n") << true;
    QTest::newRow("uu before its end") << QByteArray("x-uuencode")
                                       << QByteArray("begin 644 x\n#0V%T\n")
                                       << QByteArray("`\nend\n") << false;
    const QByteArray post = yencEncode("Cat", YencFields());
    QTest::newRow("yEnc =yend") << QByteArray("x-yencode") << post << post << true;
    QTest::newRow("yEnc =yend, more in the chunk")
        << QByteArray("x-yencode") << post + "trailing text\n" << post << true;
    QTest::newRow("yEnc before =yend") << QByteArray("x-yencode") << post.first(post.indexOf("=yend"))
                                       << post.sliced(post.indexOf("=yend")) << false;
    QTest::newRow("yEnc, a second =ybegin")
        << QByteArray("x-yencode") << post.first(post.indexOf("=yend")) + post << post << true;
}

void tst_ChunkCodecs::decoderEndsWithItsData()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, later);
    QFETCH(bool, ended);
    const Codec *c = Codec::codecForName(codec);
    ChunkDecoder decoder(c);
    QByteArray out = decoder.feed(first);
    QCOMPARE(decoder.atEnd(), ended);
    out += decoder.feed(later);
    QVERIFY(decoder.atEnd() || !ended);
    out += decoder.finish();
    QCOMPARE(out, c->decode(first + later));
}

void tst_ChunkCodecs::plainDecoderNeverAtEnd()
{
    ChunkDecoder plain(Codec::codecForName("q"));
    plain.feed("a=3D");
    QVERIFY(!plain.atEnd());
    QVERIFY(!plain.yencInfo());
}

// A yEnc ChunkEncoder told the size writes the post yencEncode() writes,
// size= in "=ybegin" included; a yEnc ChunkDecoder reports what the post
// said and what its data turned out to be.
void tst_ChunkCodecs::yencThroughChunks()
{
    std::mt19937 random(1993);
    const QByteArray data = sampleInput(random, 20000);
    YencFields fields;
    fields.name = "sample.bin";
    fields.size = data.size();
    const QByteArray post = yencEncode(data, fields);
    QVERIFY(post.startsWith("=ybegin line=128 size=20000 name=sample.bin\n"));
    for (qsizetype size : {1, 7, 1000, 20000}) {
        ChunkEncoder encoder(fields);
        QVERIFY(encoder.isValid());
        QCOMPARE(inChunks(encoder, data, size), post);
    }
    for (qsizetype size : {1, 7, 1000, 100000}) {
        ChunkDecoder decoder(Codec::codecForName("x-yencode"));
        QCOMPARE(inChunks(decoder, post, size), data);
        const std::optional<YencInfo> info = decoder.yencInfo();
        QVERIFY(info);
        QCOMPARE(info->name, QByteArray("sample.bin"));
        QCOMPARE(info->size, data.size());
        QCOMPARE(info->decodedSize, data.size());
        QVERIFY(info->sizeMatches());
        QVERIFY(info->crcMatches());
        QVERIFY(decoder.atEnd());
    }
    // A damaged post: one data byte changed.
    QByteArray damaged = post;
    damaged[damaged.indexOf('\n') + 5] = damaged[damaged.indexOf('\n') + 5] == 'a' ? 'b' : 'a';
    ChunkDecoder decoder(Codec::codecForName("x-yencode"));
    inChunks(decoder, damaged, 512);
    QVERIFY(decoder.yencInfo()->sizeMatches());
    QVERIFY(!decoder.yencInfo()->crcMatches());
}

void tst_ChunkCodecs::withoutStreamer()
{
    ChunkEncoder none(nullptr);
    QVERIFY(!none.isValid());
    QCOMPARE(none.feed("abc"), QByteArray());
    QCOMPARE(none.finish(), QByteArray());
    ChunkDecoder noDecoder(nullptr);
    QVERIFY(!noDecoder.isValid());
    QCOMPARE(noDecoder.feed("YWJj"), QByteArray());
    QCOMPARE(noDecoder.finish(), QByteArray());
}

void tst_ChunkCodecs::nothingAfterFinish()
{
    const Codec *base64 = Codec::codecForName("base64");
    ChunkEncoder encoder(base64);
    QByteArray out = encoder.feed("ab");
    out += encoder.finish();
    QCOMPARE(out, base64->encode("ab"));
    QCOMPARE(encoder.feed("cd"), QByteArray());
    QCOMPARE(encoder.finish(), QByteArray());
    ChunkDecoder decoder(base64);
    out = decoder.feed("YW");
    out += decoder.finish();
    QCOMPARE(out, base64->decode("YW"));
    QCOMPARE(decoder.feed("Jj"), QByteArray());
    QCOMPARE(decoder.finish(), QByteArray());
}

void tst_ChunkCodecs::resultsKeepNoSpareRoom_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<bool>("encode");
    QTest::addColumn<QByteArray>("chunk");
    const QByteArray text = QByteArray("plain text, mostly ASCII\n").repeated(40000);
    // Each result is made at the codec's bound for the chunk: four times
    // the chunk and more for quoted-printable, whose text needs a fraction.
    QTest::newRow("quoted-printable, encoding ASCII") << QByteArray("quoted-printable") << true << text;
    QTest::newRow("quoted-printable, decoding") << QByteArray("quoted-printable") << false << text;
    QTest::newRow("base64, encoding") << QByteArray("base64") << true << text;
    QTest::newRow("base64, decoding") << QByteArray("base64") << false << base64Encode(text);
    QTest::newRow("base64, decoding noise to nothing") << QByteArray("base64") << false
                                                       << QByteArray(1 << 20, '!');
    QTest::newRow("uuencode, nothing") << QByteArray("x-uuencode") << false << text;
}

void tst_ChunkCodecs::resultsKeepNoSpareRoom()
{
    QFETCH(QByteArray, codec);
    QFETCH(bool, encode);
    QFETCH(QByteArray, chunk);
    const Codec *c = Codec::codecForName(codec);
    QByteArray out;
    if (encode) {
        ChunkEncoder encoder(c);
        out = encoder.feed(chunk);
    } else {
        ChunkDecoder decoder(c);
        out = decoder.feed(chunk);
    }
    // A little room may stay; none the size of the chunk.
    QVERIFY2(out.capacity() <= out.size() + 64,
             qPrintable(QStringLiteral("%1 bytes kept for %2").arg(out.capacity()).arg(out.size())));
}

// The quoted-printable decoder does not write CR LF; it says so once.
void tst_ChunkCodecs::oneWarningPerDecoder()
{
    const QByteArray input = quotedPrintableEncode(QByteArray("line=\r\n").repeated(1000), true);
    MessageLog warnings(QtWarningMsg);
    ChunkDecoder decoder(Codec::codecForName("quoted-printable"), Codec::NewlineCRLF);
    inChunks(decoder, input, 16);
    QCOMPARE(warnings.messages().size(), 1);
}

QTEST_APPLESS_MAIN(tst_ChunkCodecs)
#include "tst_chunkcodecs.moc"
