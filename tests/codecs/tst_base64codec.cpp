// Base64 (RFC 2045 section 6.8) and the RFC 2047 "B" encoding: output format,
// lenient decoding, size bounds, and the group loops against the byte loops.

#include <tarsin/codecs.h>

#include "codecs/base64codec_p.h"

#include <QtTest/QTest>

#include <memory>
#include <random>

using namespace Tarsin;

namespace {

QByteArray repeated(char c, int n)
{
    return QByteArray(n, c);
}

// Every 76-character line of base64 text but the last is complete.
bool hasMimeLines(const QByteArray &text, const QByteArray &lineEnd)
{
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (lineEnd == "\r\n") {
            if (!line.endsWith('\r'))
                return false;
            line.chop(1);
        }
        if (line.size() > 76 || (i + 2 < lines.size() && line.size() != 76))
            return false;
    }
    return lines.constLast().isEmpty(); // the text ends with a line end
}

QByteArray randomBytes(std::mt19937 &random, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random());
    return bytes;
}

} // namespace

class tst_Base64Codec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void oneDecodeCallAtPadding_data();
    void oneDecodeCallAtPadding();
    void bounds();
    void streamingPieces();
    void overflowIntoFinish();
    void fastPathMatchesByteLoop_data();
    void fastPathMatchesByteLoop();
    void fastPathEveryByte();
};

void tst_Base64Codec::encode_data()
{
    QTest::addColumn<QByteArray>("codecName");
    QTest::addColumn<int>("newline");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    const int lf = Codec::NewlineLF;
    const int crlf = Codec::NewlineCRLF;
    // RFC 4648 section 10 test vectors, with the final line end of MIME
    QTest::newRow("empty") << QByteArray("base64") << lf << QByteArray() << QByteArray("\n");
    QTest::newRow("f") << QByteArray("base64") << lf << QByteArray("f") << QByteArray("Zg==\n");
    QTest::newRow("fo") << QByteArray("base64") << lf << QByteArray("fo") << QByteArray("Zm8=\n");
    QTest::newRow("foo") << QByteArray("base64") << lf << QByteArray("foo") << QByteArray("Zm9v\n");
    QTest::newRow("foobar") << QByteArray("base64") << lf << QByteArray("foobar")
                            << QByteArray("Zm9vYmFy\n");
    QTest::newRow("empty, CRLF") << QByteArray("base64") << crlf << QByteArray() << QByteArray("\r\n");
    QTest::newRow("a, CRLF") << QByteArray("base64") << crlf << QByteArray("a") << QByteArray("YQ==\r\n");
    QTest::newRow("all bits") << QByteArray("base64") << lf << QByteArray("\xff\xfe\x00", 3)
                              << QByteArray("//4A\n");

    // 57 bytes fill one 76-character line; one more starts a second line.
    const QByteArray line57 = repeated('\0', 57);
    QTest::newRow("57 bytes") << QByteArray("base64") << lf << line57 << repeated('A', 76) + '\n';
    QTest::newRow("58 bytes") << QByteArray("base64") << lf << line57 + 'a'
                              << repeated('A', 76) + "\nYQ==\n";
    QTest::newRow("58 bytes, CRLF") << QByteArray("base64") << crlf << line57 + 'a'
                                    << repeated('A', 76) + "\r\nYQ==\r\n";

    // "b": one line, no line end, whatever the newline type
    QTest::newRow("b, empty") << QByteArray("b") << lf << QByteArray() << QByteArray();
    QTest::newRow("b, a") << QByteArray("b") << crlf << QByteArray("a") << QByteArray("YQ==");
    QTest::newRow("b, 100 bytes") << QByteArray("b") << lf << repeated('\0', 99) + '\xff'
                                  << repeated('A', 132) + "/w==";
}

void tst_Base64Codec::encode()
{
    QFETCH(QByteArray, codecName);
    QFETCH(int, newline);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    const std::unique_ptr<Codec> codec(codecName == "b" ? new Rfc2047BEncodingCodec
                                                        : new Base64Codec);
    QCOMPARE(codec->encode(input, Codec::NewlineType(newline)), expected);
}

void tst_Base64Codec::decode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // RFC 4648 section 10
    QTest::newRow("Zm9vYg==") << QByteArray("Zm9vYg==") << QByteArray("foob");
    QTest::newRow("Zm9vYmE=") << QByteArray("Zm9vYmE=") << QByteArray("fooba");
    QTest::newRow("Zm9vYmFy") << QByteArray("Zm9vYmFy") << QByteArray("foobar");
    QTest::newRow("all bits") << QByteArray("//4A") << QByteArray("\xff\xfe\x00", 3);

    // RFC 2045 section 6.8: characters outside the alphabet are ignored
    QTest::newRow("blank inside") << QByteArray("YW Jj") << QByteArray("abc");
    QTest::newRow("line break") << QByteArray("YW\nJj") << QByteArray("abc");
    QTest::newRow("CR LF and tab") << QByteArray("Y\r\nW\tJj") << QByteArray("abc");
    QTest::newRow("high-bit byte") << QByteArray("YW\xe9Jj") << QByteArray("abc");
    QTest::newRow("punctuation") << QByteArray("Y.W-J*j") << QByteArray("abc");

    // incomplete groups keep their whole bytes
    QTest::newRow("YQ") << QByteArray("YQ") << QByteArray("a");
    QTest::newRow("YQ=") << QByteArray("YQ=") << QByteArray("a");
    QTest::newRow("YQ==") << QByteArray("YQ==") << QByteArray("a");
    QTest::newRow("YWI") << QByteArray("YWI") << QByteArray("ab");
    QTest::newRow("Y") << QByteArray("Y") << QByteArray();

    // padding ends the data
    QTest::newRow("data after padding") << QByteArray("YQ==YWJj") << QByteArray("a");
    QTest::newRow("padding first") << QByteArray("=YWJj") << QByteArray();
    QTest::newRow("padding, line end, data") << QByteArray("YQ=\nYQ==") << QByteArray("a");
    QTest::newRow("padding after a group") << QByteArray("YWJj=YWJj") << QByteArray("abc");
    QTest::newRow("many =") << QByteArray("YWI====") << QByteArray("ab");
    QTest::newRow("only junk") << QByteArray("\r\n \t!") << QByteArray();
}

void tst_Base64Codec::decode()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    const Base64Codec base64;
    const Rfc2047BEncodingCodec b;
    QCOMPARE(base64.decode(input), expected);
    QCOMPARE(b.decode(input), expected);
}

void tst_Base64Codec::oneDecodeCallAtPadding_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("consumed");
    QTest::addColumn<bool>("result");

    // "xx=" goes on to a second "=", which ends the call: false when input
    // is left, and the rest is not looked at.
    QTest::newRow("xx== at the end") << QByteArray("YQ==") << QByteArray("a") << 4 << true;
    QTest::newRow("xx== and more") << QByteArray("YQ==YWJj") << QByteArray("a") << 4 << false;
    // After "xx=" an alphabet character ends the data with success; it is
    // consumed but not decoded.
    QTest::newRow("xx= and more") << QByteArray("YQ=YWJj") << QByteArray("a") << 4 << true;
    // "x=" (and "=" after a whole group) ends the call at once.
    QTest::newRow("x= at the end") << QByteArray("Y=") << QByteArray() << 2 << true;
    QTest::newRow("x= and more") << QByteArray("Y=YWJj") << QByteArray() << 2 << false;
    QTest::newRow("x==") << QByteArray("Y==") << QByteArray() << 2 << false;
    QTest::newRow("xxxx= and more") << QByteArray("YWJj=YQ") << QByteArray("abc") << 5 << false;
}

void tst_Base64Codec::oneDecodeCallAtPadding()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(int, consumed);
    QFETCH(bool, result);

    const Base64Codec base64;
    const Rfc2047BEncodingCodec b;
    for (const Codec *codec : {static_cast<const Codec *>(&base64), static_cast<const Codec *>(&b)}) {
        const std::unique_ptr<Decoder> decoder(codec->makeDecoder());
        char buffer[16];
        char *d = buffer;
        const char *s = input.constData();
        const char *const send = s + input.size();
        QCOMPARE(decoder->decode(s, send, d, buffer + sizeof buffer), result);
        QCOMPARE(int(s - input.constData()), consumed);
        QCOMPARE(QByteArray(buffer, d - buffer), output);

        // What follows the padding is never decoded.
        decoder->decode(s, send, d, buffer + sizeof buffer);
        QVERIFY(decoder->finish(d, buffer + sizeof buffer));
        QCOMPARE(QByteArray(buffer, d - buffer), output);
    }
}

void tst_Base64Codec::bounds()
{
    // The bound holds for every size and is exact except when the number of
    // groups is a positive multiple of 19: then it has one line end too many.
    const Base64Codec base64;
    const Rfc2047BEncodingCodec b;
    for (int newline : {int(Codec::NewlineLF), int(Codec::NewlineCRLF)}) {
        const auto nl = Codec::NewlineType(newline);
        const int lineEnd = newline == Codec::NewlineCRLF ? 2 : 1;
        for (int n = 0; n <= 400; ++n) {
            const QByteArray input(n, 'x');
            const qsizetype groups = (n + 2) / 3;
            const qsizetype slack = groups > 0 && groups % 19 == 0 ? lineEnd : 0;
            const QByteArray encoded = base64.encode(input, nl);
            QCOMPARE(base64.maxEncodedSizeFor(n, nl), encoded.size() + slack);
            QVERIFY(hasMimeLines(encoded, newline == Codec::NewlineCRLF ? "\r\n" : "\n"));
            QCOMPARE(b.maxEncodedSizeFor(n, nl), b.encode(input, nl).size());
            QVERIFY(base64.decode(encoded, nl).size() <= base64.maxDecodedSizeFor(encoded.size(), nl));
            QCOMPARE(base64.decode(encoded, nl), input);
        }
    }
    // Decoding bounds: three bytes per four characters, doubled for CRLF.
    QCOMPARE(base64.maxDecodedSizeFor(5, Codec::NewlineLF), 6);
    QCOMPARE(base64.maxDecodedSizeFor(5, Codec::NewlineCRLF), 12);
    QCOMPARE(b.maxDecodedSizeFor(5, Codec::NewlineCRLF), 6);
}

void tst_Base64Codec::streamingPieces()
{
    // Input in two calls gives the same as in one.
    Base64Decoder decoder;
    const QByteArray first("YW");
    const QByteArray second("Jj");
    char buffer[8];
    char *d = buffer;
    const char *s = first.constData();
    QVERIFY(decoder.decode(s, s + first.size(), d, buffer + sizeof buffer));
    s = second.constData();
    QVERIFY(decoder.decode(s, s + second.size(), d, buffer + sizeof buffer));
    QVERIFY(decoder.finish(d, buffer + sizeof buffer));
    QCOMPARE(QByteArray(buffer, d - buffer), QByteArray("abc"));

    Base64Encoder encoder;
    d = buffer;
    for (char c : QByteArray("abc")) {
        const char *p = &c;
        QVERIFY(encoder.encode(p, p + 1, d, buffer + sizeof buffer));
    }
    QVERIFY(encoder.finish(d, buffer + sizeof buffer));
    QCOMPARE(QByteArray(buffer, d - buffer), QByteArray("YWJj\n"));

    // After finish an encoder takes no more input.
    const char *more = "abc";
    const char *m = more;
    QVERIFY(encoder.encode(m, m + 3, d, buffer + sizeof buffer));
    QVERIFY(m == more);
}

void tst_Base64Codec::overflowIntoFinish()
{
    // "abc" into three bytes of room: the fourth character waits in the
    // overflow buffer and comes out in finish, before the line end.
    Base64Encoder encoder;
    const QByteArray input("abc");
    char buffer[8];
    const char *s = input.constData();
    char *d = buffer;
    QVERIFY(encoder.encode(s, s + input.size(), d, buffer + 3));
    QCOMPARE(QByteArray(buffer, d - buffer), QByteArray("YWJ"));
    QVERIFY(encoder.finish(d, buffer + sizeof buffer));
    QCOMPARE(QByteArray(buffer, d - buffer), QByteArray("YWJj\n"));

    // finish without room returns false until it has room.
    Base64Encoder second(Codec::NewlineCRLF);
    s = "a";
    d = buffer;
    QVERIFY(second.encode(s, s + 1, d, buffer + 1));
    QVERIFY(!second.finish(d, d));
    QVERIFY(!second.finish(d, buffer + 3));
    QVERIFY(second.finish(d, buffer + sizeof buffer));
    QCOMPARE(QByteArray(buffer, d - buffer), QByteArray("YQ==\r\n"));
}

void tst_Base64Codec::fastPathMatchesByteLoop_data()
{
    QTest::addColumn<int>("room");
    for (int room : {1, 2, 3, 4, 5, 6, 7, 77, 78, 79, 4096})
        QTest::addRow("room %d", room) << room;
}

namespace {

// Runs one call of member on a fresh buffer of `room` bytes and returns what
// was written, with the cursors' advance.
template<typename Streamer, typename Step>
QByteArray runAll(Streamer &streamer, Step step, const QByteArray &input, int room, int piece,
                  QList<qsizetype> *trace)
{
    QByteArray out;
    QByteArray buffer(room, '\0');
    for (qsizetype pos = 0; pos < input.size(); pos += piece) {
        const char *s = input.constData() + pos;
        const char *const send = input.constData() + qMin(input.size(), pos + piece);
        for (;;) {
            char *d = buffer.data();
            const char *const before = s;
            const bool done = (streamer.*step)(s, send, d, buffer.constData() + room);
            trace->append(s - before);
            trace->append(d - buffer.data());
            out.append(buffer.constData(), d - buffer.data());
            if (done || s == send)
                break;
        }
    }
    for (;;) {
        char *d = buffer.data();
        const bool done = streamer.finish(d, buffer.constData() + room);
        out.append(buffer.constData(), d - buffer.data());
        if (done)
            break;
    }
    return out;
}

} // namespace

void tst_Base64Codec::fastPathMatchesByteLoop()
{
    // The group loops write the same bytes and advance the cursors by the
    // same amounts as the byte loops that define the format, call by call.
    QFETCH(int, room);
    std::mt19937 random(4648);
    for (int round = 0; round < 40; ++round) {
        const QByteArray raw = randomBytes(random, int(random() % 700));
        const int piece = 1 + int(random() % 200);
        for (int newline : {int(Codec::NewlineLF), int(Codec::NewlineCRLF)}) {
            const auto nl = Codec::NewlineType(newline);
            QList<qsizetype> fastTrace, byteTrace;
            {
                Base64Encoder fast(nl), plain(nl);
                const QByteArray a = runAll(fast, &Base64Encoder::encode, raw, room, piece, &fastTrace);
                const QByteArray b = runAll(plain, &Base64Encoder::encodeByteByByte, raw, room,
                                            piece, &byteTrace);
                QCOMPARE(a, b);
                QCOMPARE(fastTrace, byteTrace);
                QCOMPARE(a, Base64Codec().encode(raw, nl));
            }
            {
                fastTrace.clear();
                byteTrace.clear();
                Rfc2047BEncodingEncoder fast(nl), plain(nl);
                const QByteArray a = runAll(fast, &Rfc2047BEncodingEncoder::encode, raw, room,
                                            piece, &fastTrace);
                const QByteArray b = runAll(plain, &Rfc2047BEncodingEncoder::encodeByteByByte, raw,
                                            room, piece, &byteTrace);
                QCOMPARE(a, b);
                QCOMPARE(fastTrace, byteTrace);
            }
        }
        // Decoding: valid text with some damage (blanks, padding, high bytes).
        QByteArray text = Base64Codec().encode(raw);
        for (int damage = int(random() % 4); damage > 0 && !text.isEmpty(); --damage)
            text[random() % text.size()] = " =\xc3!"[random() % 4];
        QList<qsizetype> fastTrace, byteTrace;
        Base64Decoder fast, plain;
        const QByteArray a = runAll(fast, &Base64Decoder::decode, text, room, piece, &fastTrace);
        const QByteArray b = runAll(plain, &Base64Decoder::decodeByteByByte, text, room, piece,
                                    &byteTrace);
        QCOMPARE(a, b);
        QCOMPARE(fastTrace, byteTrace);
    }
}

void tst_Base64Codec::fastPathEveryByte()
{
    // Each byte value at each position of two 16-character blocks: the group
    // loops take only alphabet characters and decode them as the byte loop does.
    const QByteArray valid = QByteArray("QUJD+/09Zz").repeated(4).left(32);
    for (int position = 0; position < valid.size(); ++position) {
        for (int byte = 0; byte < 256; ++byte) {
            QByteArray input = valid;
            input[position] = char(byte);
            char fastOut[32], plainOut[32];
            const char *s1 = input.constData(), *s2 = input.constData();
            char *d1 = fastOut, *d2 = plainOut;
            Base64Decoder fast, plain;
            const bool r1 = fast.decode(s1, s1 + input.size(), d1, fastOut + sizeof fastOut);
            const bool r2 = plain.decodeByteByByte(s2, s2 + input.size(), d2, plainOut + sizeof plainOut);
            QCOMPARE(r1, r2);
            QCOMPARE(s1 - input.constData(), s2 - input.constData());
            QCOMPARE(QByteArray(fastOut, d1 - fastOut), QByteArray(plainOut, d2 - plainOut));
        }
    }
}

QTEST_APPLESS_MAIN(tst_Base64Codec)
#include "tst_base64codec.moc"
