// Base64 (RFC 2045 section 6.8) and the RFC 2047 "B" encoding: output format,
// lenient decoding, size bounds, and the group loops against the byte loops.

#include <tarsin/codecs.h>

#include "codecs/base64codec_p.h"

#include "forcedkernels.h"
#include "streamcompare.h"

#include <QtTest/QTest>

#include <memory>
#include <random>

using namespace Tarsin;
using namespace StreamCompare;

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
    void kernelsEncodeAsByteLoop_data();
    void kernelsEncodeAsByteLoop();
    void kernelsDecodeAsByteLoop_data();
    void kernelsDecodeAsByteLoop();
    void kernelsDecodeEveryByte_data();
    void kernelsDecodeEveryByte();
    void kernelsOnLargeBuffers_data();
    void kernelsOnLargeBuffers();
    void kernelChoice();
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

namespace {

// The kernels this processor runs (the portable one always).
QList<Kernel> availableKernels()
{
    return runnableKernels(base64Kernels, base64KernelAvailable, "base64");
}

// Base64 text as mail carries it, in the forms the decoder meets: MIME lines
// with LF or CR LF; lines of other lengths, some not a multiple of four
// (groups split by the line end); and damage: blanks, tabs, punctuation,
// NUL, lone CRs and bytes with the high bit set between groups, inside them
// and in place of characters, and now and then "=" inside the text.
QByteArray damagedText(std::mt19937 &random, const QByteArray &raw, int kind)
{
    if (kind < 2)
        return Base64Codec().encode(raw, kind ? Codec::NewlineCRLF : Codec::NewlineLF);
    const QByteArray text = raw.toBase64();
    static const char garbage[] = " \t!*\0\r\n\x80\xc3\xff~";
    QByteArray out;
    qsizetype lineLength = 4 * (1 + random() % 20) + (random() % 3 == 0 ? random() % 4 : 0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (i > 0 && i % lineLength == 0)
            out += random() % 2 ? "\r\n" : "\n";
        // Inserted, or in place of a character (keeping the line length).
        const quint32 r = random() % 1000;
        if (r < 8)
            out += garbage[random() % (sizeof garbage - 1)];
        else if (r == 15 && kind == 3)
            out += '=';
        out += r >= 8 && r < 15 ? garbage[random() % (sizeof garbage - 1)] : text.at(i);
    }
    return out;
}

} // namespace

void tst_Base64Codec::kernelsEncodeAsByteLoop_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<QByteArray>("codecName");
    QTest::addColumn<int>("newline");
    for (Kernel kernel : availableKernels()) {
        for (const char *codec : {"base64", "b"}) {
            for (int newline : {int(Codec::NewlineLF), int(Codec::NewlineCRLF)}) {
                if (qstrcmp(codec, "b") == 0 && newline == Codec::NewlineCRLF)
                    continue;
                QTest::addRow("%s, %s, %s", kernelName(kernel), codec, newline ? "CRLF" : "LF")
                    << int(kernel) << QByteArray(codec) << newline;
            }
        }
    }
}

namespace {

// Runs an encoder with the kernel forced and one running the byte loop
// alone on the same feeding; both must show the same calls and bytes.
bool encodeBoth(Kernel kernel, const QByteArray &codecName, Codec::NewlineType newline,
                const QByteArray &input, const Feeding &feeding, QByteArray *what)
{
    Run fast, plain;
    if (codecName == "b") {
        Rfc2047BEncodingEncoder a(newline), b(newline);
        if (!a.setKernel(kernel) || !b.setKernel(Kernel::ByteLoop))
            return *what = "kernel not settable", false;
        fast = feed(a, &Rfc2047BEncodingEncoder::encode, input, feeding);
        plain = feed(b, &Rfc2047BEncodingEncoder::encode, input, feeding);
    } else {
        Base64Encoder a(newline), b(newline);
        if (!a.setKernel(kernel) || !b.setKernel(Kernel::ByteLoop))
            return *what = "kernel not settable", false;
        fast = feed(a, &Base64Encoder::encode, input, feeding);
        plain = feed(b, &Base64Encoder::encode, input, feeding);
    }
    if (fast.wroteBeyondCursor)
        return *what = "wrote beyond its cursor", false;
    if (!(fast == plain))
        return *what = "differs from the byte loop", false;
    return true;
}

bool decodeBoth(Kernel kernel, const QByteArray &input, const Feeding &feeding,
                QByteArray *what)
{
    Base64Decoder a, b;
    if (!a.setKernel(kernel) || !b.setKernel(Kernel::ByteLoop))
        return *what = "kernel not settable", false;
    const Run fast = feed(a, &Base64Decoder::decode, input, feeding);
    const Run plain = feed(b, &Base64Decoder::decode, input, feeding);
    if (fast.wroteBeyondCursor)
        return *what = "wrote beyond its cursor", false;
    if (!(fast == plain))
        return *what = "differs from the byte loop", false;
    return true;
}

} // namespace

void tst_Base64Codec::kernelsEncodeAsByteLoop()
{
    // Each kernel writes the same bytes and moves the cursors by the same
    // amounts as the byte loop that defines the format, call by call: at
    // every cut of the input, with every room size, and over long random
    // runs; and it writes nothing beyond its new cursor.
    QFETCH(int, kernel);
    QFETCH(QByteArray, codecName);
    QFETCH(int, newline);
    const auto k = Kernel(kernel);
    const auto nl = Codec::NewlineType(newline);
    std::mt19937 random(4648);
    QByteArray what;

    // Four lines and a bit: whole lines, a line begun in one call and
    // finished in the next, and the tail.
    const QByteArray input = randomBytes(random, 240);
    const int outSize = int(Base64Codec().maxEncodedSizeFor(input.size(), nl));
    for (const Feeding &feeding : everyCutAndRoom(input.size(), outSize + 1, {1, 4, 5, 77, 80, 4096},
                                                  {0, 1, 57, 100})) {
        QVERIFY2(encodeBoth(k, codecName, nl, input, feeding, &what),
                 describe(what, feeding, input.size()));
    }
    for (int round = 0; round < 60; ++round) {
        const QByteArray raw = randomBytes(random, random() % 5000);
        const Feeding feeding = randomFeeding(random, raw.size(), round, round % 3 == 0 ? 200 : 3000);
        QVERIFY2(encodeBoth(k, codecName, nl, raw, feeding, &what),
                 describe(what, feeding, raw.size()));
    }
}

void tst_Base64Codec::kernelsDecodeAsByteLoop_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<int>("kind");
    const char *const kinds[] = {"MIME LF", "MIME CRLF", "odd lines and damage",
                                 "odd lines, damage and padding"};
    for (Kernel kernel : availableKernels())
        for (int kind = 0; kind < 4; ++kind)
            QTest::addRow("%s, %s", kernelName(kernel), kinds[kind]) << int(kernel) << kind;
}

void tst_Base64Codec::kernelsDecodeAsByteLoop()
{
    // As for encoding, on text with line ends, damage and padding.
    QFETCH(int, kernel);
    QFETCH(int, kind);
    const auto k = Kernel(kernel);
    std::mt19937 random(2045 + kind);
    QByteArray what;

    const QByteArray input = damagedText(random, randomBytes(random, 180), kind) + "==";
    for (const Feeding &feeding : everyCutAndRoom(input.size(), int(input.size()), {1, 3, 4, 25, 4096},
                                                  {0, 1, 77, 150})) {
        QVERIFY2(decodeBoth(k, input, feeding, &what), describe(what, feeding, input.size()));
    }
    for (int round = 0; round < 60; ++round) {
        const QByteArray text = damagedText(random, randomBytes(random, random() % 5000), kind);
        const Feeding feeding = randomFeeding(random, text.size(), round, round % 3 == 0 ? 150 : 3000);
        QVERIFY2(decodeBoth(k, text, feeding, &what), describe(what, feeding, text.size()));
    }
}

void tst_Base64Codec::kernelsDecodeEveryByte_data()
{
    QTest::addColumn<int>("kernel");
    for (Kernel kernel : availableKernels())
        QTest::addRow("%s", kernelName(kernel)) << int(kernel);
}

void tst_Base64Codec::kernelsDecodeEveryByte()
{
    // Each byte value at each position of two 32-character blocks: the
    // kernels take only alphabet characters as such, skip the others where
    // the byte loop does and stop at "=", and decode what they take as the
    // byte loop does.
    QFETCH(int, kernel);
    const QByteArray valid = QByteArray("QUJD+/09Zz").repeated(8).left(64);
    for (int position = 0; position < valid.size(); ++position) {
        for (int byte = 0; byte < 256; ++byte) {
            QByteArray input = valid;
            input[position] = char(byte);
            char fastOut[64], plainOut[64];
            const char *s1 = input.constData(), *s2 = input.constData();
            char *d1 = fastOut, *d2 = plainOut;
            Base64Decoder fast, plain;
            QVERIFY(fast.setKernel(Kernel(kernel)));
            QVERIFY(plain.setKernel(Kernel::ByteLoop));
            const bool r1 = fast.decode(s1, s1 + input.size(), d1, fastOut + sizeof fastOut);
            const bool r2 = plain.decode(s2, s2 + input.size(), d2, plainOut + sizeof plainOut);
            QCOMPARE(r1, r2);
            QCOMPARE(s1 - input.constData(), s2 - input.constData());
            QCOMPARE(QByteArray(fastOut, d1 - fastOut), QByteArray(plainOut, d2 - plainOut));
        }
    }
}

void tst_Base64Codec::kernelsOnLargeBuffers_data()
{
    QTest::addColumn<int>("kernel");
    for (Kernel kernel : availableKernels())
        QTest::addRow("%s", kernelName(kernel)) << int(kernel);
}

void tst_Base64Codec::kernelsOnLargeBuffers()
{
    // Buffers far larger than the caches, where a kernel may write through
    // other stores than for small ones, in one call and in pieces of 9 MiB:
    // the same bytes and cursors as the byte loop, for one line, MIME lines
    // and text that ends in padding followed by more (which decoding leaves).
    QFETCH(int, kernel);
    const auto k = Kernel(kernel);
    std::mt19937 random(1024);
    const qsizetype size = (12 << 20) + 17;
    const QByteArray input = randomBytes(random, size);
    const Feeding oneCall{{}, 24 << 20, 0, 0};
    const Feeding pieces{{9 << 20}, 24 << 20, 0, 0};
    QByteArray what;
    for (const Feeding &feeding : {oneCall, pieces}) {
        QVERIFY2(encodeBoth(k, "b", Codec::NewlineLF, input, feeding, &what), what.constData());
        QVERIFY2(encodeBoth(k, "base64", Codec::NewlineCRLF, input, feeding, &what), what.constData());
    }
    const QByteArray lines = Base64Codec().encode(input, Codec::NewlineLF);
    QByteArray padded = Rfc2047BEncodingCodec().encode(input.left(size - 2), Codec::NewlineLF);
    padded.insert(padded.size() / 2 + 1, "=");
    for (const Feeding &feeding : {oneCall, pieces}) {
        QVERIFY2(decodeBoth(k, lines, feeding, &what), what.constData());
        QVERIFY2(decodeBoth(k, padded, feeding, &what), what.constData());
    }
}

void tst_Base64Codec::kernelChoice()
{
    // The portable kernel runs everywhere; the default is the best one, and
    // a kernel the processor lacks cannot be forced.
    QVERIFY(base64KernelAvailable(Kernel::ByteLoop));
    QVERIFY(base64KernelAvailable(Kernel::Portable));
    QVERIFY(base64KernelAvailable(bestBase64Kernel()));
    if (qEnvironmentVariableIsEmpty("TARSIN_KERNEL")) {
        Kernel last = Kernel::ByteLoop;
        for (Kernel kernel : base64Kernels)
            if (base64KernelAvailable(kernel))
                last = kernel;
        QCOMPARE(bestBase64Kernel(), last);
    } else {
        QVERIFY(bestBase64Kernel() <= bestKernel());
    }
    for (Kernel kernel : allKernels) {
        Base64Decoder decoder;
        QCOMPARE(decoder.setKernel(kernel), base64KernelAvailable(kernel));
    }
}

QTEST_APPLESS_MAIN(tst_Base64Codec)
#include "tst_base64codec.moc"
