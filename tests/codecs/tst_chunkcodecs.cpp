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
                                  "x-uuencode"};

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
    void decoderEndsWithItsData();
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
    if (ChunkEncoder probe(c, newline); probe.isValid()) {
        encoded = c->encode(input, newline);
        for (qsizetype size : {1, 2, 3, 7, 76, 1000, 5000, 100000}) {
            ChunkEncoder encoder(c, newline);
            QCOMPARE(inChunks(encoder, input, size), encoded);
        }
    } else {
        // x-uuencode: decode a body made by hand, and the noise as it is.
        encoded = "begin 644 x\n#0V%T\n`\nend\n" + input;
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

// Base64 padding and uuencode's "end" line end the data; what follows them,
// in the same chunk and in later ones, is not decoded, as in one shot. The
// base64 decoder stops at the end (atEnd()); the uudecoder reads on and
// skips.
void tst_ChunkCodecs::decoderEndsWithItsData()
{
    struct Case {
        const char *codec;
        QByteArray first;
        QByteArray later;
        bool stops;
    };
    const Case cases[] = {
        {"base64", "YWJj\nZA==\nZWZn", "aGlq", true},
        {"x-uuencode", "begin 644 x\n#0V%T\n`\nend\n#0V%T\n", "begin 644 y\n#0V%T\n`\nend\n", false},
    };
    for (const Case &test : cases) {
        const Codec *c = Codec::codecForName(test.codec);
        ChunkDecoder decoder(c);
        QByteArray out = decoder.feed(test.first);
        QCOMPARE(decoder.atEnd(), test.stops);
        out += decoder.feed(test.later);
        out += decoder.finish();
        QCOMPARE(out, c->decode(test.first + test.later));
    }
    ChunkDecoder plain(Codec::codecForName("q"));
    plain.feed("a=3D");
    QVERIFY(!plain.atEnd());
}

void tst_ChunkCodecs::withoutStreamer()
{
    ChunkEncoder none(nullptr);
    QVERIFY(!none.isValid());
    QCOMPARE(none.feed("abc"), QByteArray());
    QCOMPARE(none.finish(), QByteArray());
    ChunkEncoder decodeOnly(Codec::codecForName("x-uuencode"));
    QVERIFY(!decodeOnly.isValid());
    QCOMPARE(decodeOnly.feed("abc"), QByteArray());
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
