// Quoted-printable (RFC 2045 section 6.7): encoder rules and line limits,
// the tolerant decoder with its handling of broken escapes, and the fast
// loops checked against the byte-at-a-time loops over random input and
// every split.

#include "codecs/quotedprintablecodec_p.h"

#include "forcedkernels.h"
#include "streamcompare.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <memory>
#include <random>

using namespace Tarsin;

namespace {

constexpr char canary = '\xa5';

// Drives a streaming object by the cursor contract: pieces of `piece` bytes,
// a destination of `room` bytes (with canary bytes behind it), calling again
// while a call stops early, then finish() until it returns true.
template<typename Step, typename Finish>
QByteArray drive(const QByteArray &input, int piece, int room, Step step, Finish finish)
{
    QByteArray out;
    QByteArray buffer(room + 8, canary);
    int calls = 0;
    qsizetype pos = 0;
    const auto checkCanary = [&] {
        if (buffer.mid(room) != QByteArray(8, canary))
            qFatal("write past the destination end");
    };
    do {
        const char *s = input.constData() + pos;
        const char *const se = s + qMin<qsizetype>(piece, input.size() - pos);
        for (;;) {
            char *d = buffer.data();
            const bool done = step(s, se, d, buffer.constData() + room);
            checkCanary();
            out.append(buffer.constData(), d - buffer.constData());
            if (done)
                break;
            if (++calls > 100000)
                return QByteArray("<no progress>");
        }
        pos = s - input.constData();
    } while (pos < input.size());
    for (;;) {
        char *d = buffer.data();
        const bool done = finish(d, buffer.constData() + room);
        checkCanary();
        out.append(buffer.constData(), d - buffer.constData());
        if (done)
            break;
        if (++calls > 100000)
            return QByteArray("<no progress>");
    }
    return out;
}

QByteArray encodeStreaming(const QByteArray &input, Codec::NewlineType nl, int piece, int room,
                           bool fast,
                           QuotedPrintableEncoder::Mode mode = QuotedPrintableEncoder::Text)
{
    QuotedPrintableEncoder enc(nl, mode);
    enc.setKernel(fast ? bestQuotedPrintableKernel() : Kernel::ByteLoop);
    return drive(
        input, piece, room,
        [&](const char *&s, const char *se, char *&d, const char *de) { return enc.encode(s, se, d, de); },
        [&](char *&d, const char *de) { return enc.finish(d, de); });
}

QByteArray decodeStreaming(const QByteArray &input, int piece, int room, bool fast)
{
    QuotedPrintableDecoder dec(Codec::NewlineLF, '=', false);
    dec.setKernel(fast ? bestQuotedPrintableKernel() : Kernel::ByteLoop);
    return drive(
        input, piece, room,
        [&](const char *&s, const char *se, char *&d, const char *de) { return dec.decode(s, se, d, de); },
        [&](char *&d, const char *de) { return dec.finish(d, de); });
}

// Random text over a small alphabet that reaches every rule: whitespace,
// line ends, the escape character, line-start characters, 8-bit bytes.
QByteArray randomText(QRandomGenerator &rng, const QByteArray &alphabet, int maxLength)
{
    QByteArray s;
    const int n = int(rng.bounded(maxLength + 1));
    for (int i = 0; i < n; ++i)
        s += alphabet.at(int(rng.bounded(int(alphabet.size()))));
    return s;
}

// Long runs of plain text, so that lines reach the soft line break.
QByteArray randomLines(QRandomGenerator &rng)
{
    static const QByteArray specials("= \t\r\n-.F\xe9\xff\x01");
    QByteArray s;
    const int n = int(rng.bounded(400));
    for (int i = 0; i < n; ++i) {
        const quint32 r = rng.bounded(100);
        if (r < 80)
            s += char('a' + rng.bounded(26));
        else
            s += specials.at(int(rng.bounded(int(specials.size()))));
    }
    return s;
}

// Mail text as a quoted-printable encoder meets it: words, blanks, runs of
// 8-bit bytes (UTF-8), now and then "=", a TAB, a control byte, a lone CR,
// a "-", "." or "F" at a line start, blanks before a line end, and lines
// from empty to far longer than 76 characters, ended by LF or CR LF.
QByteArray mailText(std::mt19937 &random, qsizetype size)
{
    static const char *const specials[] = {"=", "\t", "\x01", "\r", "\x7f", " \n", "\t\r\n",
                                           "\n-", "\n.", "\nFrom ", "\nF", "  "};
    QByteArray text;
    qsizetype lineLength = 0;
    const qsizetype lineLimit = 20 + qsizetype(random() % 180);
    while (text.size() < size) {
        const quint32 r = random() % 100;
        if (r < 60) {
            text += char('a' + random() % 26);
        } else if (r < 75) {
            text += ' ';
        } else if (r < 90) {
            for (quint32 n = 1 + random() % 6; n > 0; --n)
                text += char(0x80 + random() % 128);
        } else if (r < 97 && lineLength > lineLimit) {
            text += random() % 2 ? "\r\n" : "\n";
            lineLength = 0;
            continue;
        } else if (r >= 97) {
            text += specials[random() % std::size(specials)];
        }
        ++lineLength;
    }
    text.truncate(size);
    return text;
}

// The encoded forms of mail text as a decoder meets them: LF or CR LF
// lines, lower-case digits, and damage (broken escapes, lone CRs, "_").
QByteArray encodedMailText(std::mt19937 &random, qsizetype size, char escape)
{
    QByteArray text = QuotedPrintableCodec().encode(mailText(random, size), random() % 2
                                                        ? Codec::NewlineCRLF
                                                        : Codec::NewlineLF);
    if (escape != '=')
        text.replace('=', escape);
    static const char damage[] = "=%_\r\nGa0 \xe9";
    for (int n = int(random() % 8); n > 0 && !text.isEmpty(); --n)
        text[random() % text.size()] = damage[random() % (sizeof damage - 1)];
    if (random() % 2)
        text = text.toLower();
    return text;
}

} // namespace

class tst_QuotedPrintableCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encode_data();
    void encode();
    void encodedLinesFollowRfc2045();
    void encodeBoundHolds();
    void decode_data();
    void decode();
    void encoderFinishIsFinal();
    void decoderFinishWithoutRoom();
    void crlfDecoderWarns();
    void encoderFastPathMatchesPlain();
    void decoderFastPathMatchesPlain_data();
    void decoderFastPathMatchesPlain();
    void fastLoopsAsByteLoop_data();
    void fastLoopsAsByteLoop();
    void roundTrip();
    void encodeBinary_data();
    void encodeBinary();
    void binaryRoundTrip();
};

void tst_QuotedPrintableCodec::encode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray x73(73, 'x'), x74(74, 'x'), x75(75, 'x'), x76(76, 'x');

    QTest::newRow("empty") << QByteArray() << false << QByteArray();
    // line ends
    QTest::newRow("LF kept") << QByteArray("a\nb") << false << QByteArray("a\nb");
    QTest::newRow("LF as CR LF") << QByteArray("a\nb") << true << QByteArray("a\r\nb");
    QTest::newRow("CR LF as LF") << QByteArray("a\r\nb") << false << QByteArray("a\nb");
    QTest::newRow("lone CR") << QByteArray("a\rb") << false << QByteArray("a=0Db");
    QTest::newRow("CR at the end") << QByteArray("a\r") << false << QByteArray("a=0D");
    QTest::newRow("CR before CR LF") << QByteArray("a\r\r\nb") << false << QByteArray("a=0D\nb");
    // rules 1 and 2
    QTest::newRow("equals sign") << QByteArray("x=y") << false << QByteArray("x=3Dy");
    QTest::newRow("8-bit bytes") << QByteArray("\xe9t\xe9") << false << QByteArray("=E9t=E9");
    QTest::newRow("single 8-bit byte") << QByteArray("\xe9") << false << QByteArray("=E9");
    QTest::newRow("control byte") << QByteArray("a\x01" "b") << false << QByteArray("a=01b");
    QTest::newRow("TAB inside") << QByteArray("a\tb") << false << QByteArray("a\tb");
    // rule 3: whitespace at a line end
    QTest::newRow("space before LF") << QByteArray("a \nb") << false << QByteArray("a=20\nb");
    QTest::newRow("space before CR LF") << QByteArray("a \r\nb") << false << QByteArray("a=20\nb");
    QTest::newRow("blanks at the end") << QByteArray("trail \t") << false << QByteArray("trail =09");
    // line-start characters
    QTest::newRow("From") << QByteArray("From x\n") << false << QByteArray("=46rom x\n");
    QTest::newRow("dot line") << QByteArray(".\n") << false << QByteArray("=2E\n");
    QTest::newRow("dash line") << QByteArray("-\n") << false << QByteArray("=2D\n");
    QTest::newRow("F inside") << QByteArray("xF") << false << QByteArray("xF");
    QTest::newRow("FFF") << QByteArray("FFF") << false << QByteArray("=46FF");
    QTest::newRow("dot after LF") << QByteArray("a\n.b") << false << QByteArray("a\n=2Eb");
    // rule 5: at most 76 characters a line
    QTest::newRow("75 x") << x75 << false << x75;
    QTest::newRow("76 x LF") << x76 + '\n' << false << x76 + '\n';
    QTest::newRow("77 x LF") << QByteArray(77, 'x') + '\n' << false << x75 + "=\nxx\n";
    QTest::newRow("76 x") << x76 << false << x75 + "=\nx";
    QTest::newRow("76 x CRLF") << x76 << true << x75 + "=\r\nx";
    QTest::newRow("80 x") << QByteArray(80, 'x') << false << x75 + "=\n" + QByteArray(5, 'x');
    QTest::newRow("74 x 0xFF") << x74 + '\xff' << false << x74 + "=\n=FF";
    QTest::newRow("73 x 0xFF LF") << x73 + "\xff\n" << false << x73 + "=FF\n";
    QTest::newRow("75 x F") << x75 + 'F' << false << x75 + "=\n=46";
    QTest::newRow("75 x dash y") << x75 + "-y" << false << x75 + "=\n=2Dy";
    QTest::newRow("escapes only") << QByteArray(30, '\xe9') << false
                                  << QByteArray("=E9").repeated(25) + "=\n" + QByteArray("=E9").repeated(5);
}

void tst_QuotedPrintableCodec::encode()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, crlf);
    QFETCH(QByteArray, expected);

    const QuotedPrintableCodec codec;
    const auto nl = crlf ? Codec::NewlineCRLF : Codec::NewlineLF;
    QCOMPARE(codec.encode(input, nl), expected);
    // One byte at a time into one byte of room: every step meets a full
    // destination and completes through the overflow buffer.
    QCOMPARE(encodeStreaming(input, nl, 1, 1, true), expected);
    QCOMPARE(encodeStreaming(input, nl, 1, 1, false), expected);
}

void tst_QuotedPrintableCodec::encodedLinesFollowRfc2045()
{
    // No line over 76 characters, no whitespace before a line end, no line
    // that starts with "-", "." or "F", and only "=" escapes of upper-case
    // hex digits.
    QRandomGenerator rng(2045);
    const QuotedPrintableCodec codec;
    for (int round = 0; round < 300; ++round) {
        const QByteArray input = randomLines(rng);
        const QByteArray out = codec.encode(input, Codec::NewlineLF);
        const QList<QByteArray> lines = out.split('\n');
        for (const QByteArray &line : lines) {
            QVERIFY2(line.size() <= 76, line.constData());
            if (!line.isEmpty()) {
                QVERIFY2(line.back() != ' ' && line.back() != '\t', line.constData());
                QVERIFY2(!QByteArray("-.F").contains(line.front()), line.constData());
            }
            for (qsizetype i = 0; i < line.size(); ++i) {
                const uchar c = uchar(line.at(i));
                QVERIFY(c == '\t' || (c >= 32 && c <= 126));
                if (c == '=' && i + 1 < line.size()) {
                    QVERIFY2(i + 2 < line.size(), line.constData());
                    QVERIFY(QByteArray("0123456789ABCDEF").contains(line.at(i + 1)));
                    QVERIFY(QByteArray("0123456789ABCDEF").contains(line.at(i + 2)));
                }
            }
        }
    }
}

void tst_QuotedPrintableCodec::encodeBoundHolds()
{
    // The worst cases for the size bound: every byte escaped, with soft
    // breaks, and every byte a line end.
    const QuotedPrintableCodec codec;
    const QByteArray inputs[] = {QByteArray(1000, '\xff'), QByteArray(1000, '\n'),
                                 QByteArray(24, '\xff'), QByteArray(26, '='), QByteArray(1, ' '),
                                 QByteArray(1, '\xe9')};
    for (const QByteArray &input : inputs) {
        for (const auto nl : {Codec::NewlineLF, Codec::NewlineCRLF}) {
            QByteArray out(codec.maxEncodedSizeFor(input.size(), nl), Qt::Uninitialized);
            const char *s = input.constData();
            char *d = out.data();
            QVERIFY(codec.encode(s, input.constData() + input.size(), d, out.constData() + out.size(), nl));
        }
    }
}

void tst_QuotedPrintableCodec::decode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("escape") << QByteArray("=41") << QByteArray("A");
    QTest::newRow("lower-case hex") << QByteArray("=e9") << QByteArray("\xe9");
    QTest::newRow("upper-case hex") << QByteArray("=E9") << QByteArray("\xe9");
    QTest::newRow("text and escape") << QByteArray("a=20b") << QByteArray("a b");
    QTest::newRow("underscore kept") << QByteArray("a_b") << QByteArray("a_b");
    QTest::newRow("8-bit and control bytes") << QByteArray("\x01\xff\x7f") << QByteArray("\x01\xff\x7f");
    // soft line breaks and line ends
    QTest::newRow("soft break LF") << QByteArray("ab=\ncd") << QByteArray("abcd");
    QTest::newRow("soft break CR LF") << QByteArray("ab=\r\ncd") << QByteArray("abcd");
    QTest::newRow("soft break only") << QByteArray("=\n") << QByteArray();
    QTest::newRow("escape CR text") << QByteArray("a=\rb") << QByteArray("ab");
    QTest::newRow("CR LF") << QByteArray("a\r\nb") << QByteArray("a\nb");
    QTest::newRow("lone CR") << QByteArray("a\rb") << QByteArray("ab");
    QTest::newRow("CR at the end") << QByteArray("a\r") << QByteArray("a");
    // broken escapes are written out as they stood
    QTest::newRow("bad second digit") << QByteArray("=4G") << QByteArray("=4G");
    QTest::newRow("escape at the end") << QByteArray("=") << QByteArray("=");
    QTest::newRow("one digit at the end") << QByteArray("a=4") << QByteArray("a=4");
    QTest::newRow("double escape") << QByteArray("==41") << QByteArray("=A");
    QTest::newRow("escape after escape at the end") << QByteArray("=41=") << QByteArray("A=");
    QTest::newRow("escape space") << QByteArray("= x") << QByteArray("= x");
    QTest::newRow("one digit LF") << QByteArray("=4\nx") << QByteArray("=4\nx");
    QTest::newRow("one digit CR LF") << QByteArray("=4\r\nx") << QByteArray("=4\nx");
    QTest::newRow("one digit CR text") << QByteArray("=4\rx") << QByteArray("=4x");
    QTest::newRow("one digit CR escape") << QByteArray("=4\r=41") << QByteArray("=4A");
    QTest::newRow("one digit CR at the end") << QByteArray("=4\r") << QByteArray("=4");
    QTest::newRow("one digit CR CR LF") << QByteArray("=4\r\r\nx") << QByteArray("=4\nx");
    // a NUL byte is data like any other
    QTest::newRow("escape NUL") << QByteArray("=\0x", 3) << QByteArray("=\0x", 3);
    QTest::newRow("one digit NUL") << QByteArray("=4\0", 3) << QByteArray("=4\0", 3);
}

void tst_QuotedPrintableCodec::decode()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    const QuotedPrintableCodec codec;
    QCOMPARE(codec.decode(input, Codec::NewlineLF), expected);
    QCOMPARE(decodeStreaming(input, 1, 1, true), expected);
    QCOMPARE(decodeStreaming(input, 1, 1, false), expected);
}

void tst_QuotedPrintableCodec::encoderFinishIsFinal()
{
    // After finish() the encoder takes no more input. The space ended the
    // input, so it was encoded.
    QuotedPrintableEncoder enc(Codec::NewlineLF);
    const char input[] = "ab c";
    const char *s = input;
    char out[16];
    char *d = out;
    QVERIFY(enc.encode(s, input + 3, d, out + sizeof out));
    QVERIFY(enc.finish(d, out + sizeof out));
    QCOMPARE(QByteArray(out, int(d - out)), QByteArray("ab=20"));
    const char *const before = s;
    QVERIFY(enc.encode(s, input + 4, d, out + sizeof out));
    QCOMPARE(s - before, 0);
    QVERIFY(enc.finish(d, out + sizeof out));
    QCOMPARE(QByteArray(out, int(d - out)), QByteArray("ab=20"));
}

void tst_QuotedPrintableCodec::decoderFinishWithoutRoom()
{
    const QuotedPrintableCodec codec;
    std::unique_ptr<Decoder> dec(codec.makeDecoder(Codec::NewlineLF));
    const char input[] = "x=4";
    const char *s = input;
    char out[4] = {};
    char *d = out;
    QVERIFY(dec->decode(s, input + 3, d, out + 4));
    QCOMPARE(d - out, 1);
    // The escape and its digit are pending; no room, nothing written.
    char *full = out + 1;
    QVERIFY(!dec->finish(full, out + 1));
    QCOMPARE(full - out, 1);
    QVERIFY(!dec->finish(d, out + 2));
    QVERIFY(dec->finish(d, out + 4));
    QCOMPARE(QByteArray(out, int(d - out)), QByteArray("x=4"));
}

void tst_QuotedPrintableCodec::crlfDecoderWarns()
{
    const QuotedPrintableCodec codec;
    std::unique_ptr<Decoder> dec(codec.makeDecoder(Codec::NewlineCRLF));
    const QByteArray input("a=41\r\nb");
    char out[16];
    char *d = out;
    const char *s = input.constData();
    // Once per decoder, however many calls; the output keeps LF line ends.
    QTest::ignoreMessage(QtWarningMsg, "CRLF output for decoders isn't yet supported!");
    QVERIFY(dec->decode(s, s + 3, d, out + sizeof out));
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QVERIFY(dec->decode(s, input.constData() + input.size(), d, out + sizeof out));
    QVERIFY(dec->finish(d, out + sizeof out));
    QCOMPARE(QByteArray(out, int(d - out)), QByteArray("aA\nb"));
}

void tst_QuotedPrintableCodec::encoderFastPathMatchesPlain()
{
    // The plain byte loop, fed everything at once with ample room, is the
    // reference; the fast loop must give the same bytes for every split of
    // the input in two and for small pieces and rooms.
    QRandomGenerator rng(6);
    for (int round = 0; round < 60; ++round) {
        const QByteArray input = round % 2 ? randomLines(rng)
                                           : randomText(rng, "ab =\t\r\n-.F\xe9", 40);
        for (const auto nl : {Codec::NewlineLF, Codec::NewlineCRLF}) {
            const int big = int(input.size()) * 4 + 16;
            const QByteArray reference = encodeStreaming(input, nl, int(input.size()) + 1, big, false);
            QCOMPARE(QuotedPrintableCodec().encode(input, nl), reference);
            for (int split = 0; split <= input.size(); ++split) {
                QuotedPrintableEncoder enc(nl);
                const QByteArray parts[] = {input.left(split), input.mid(split)};
                QByteArray out;
                for (const QByteArray &part : parts) {
                    QByteArray buffer(big, canary);
                    const char *s = part.constData();
                    char *d = buffer.data();
                    QVERIFY(enc.encode(s, s + part.size(), d, buffer.constData() + big));
                    out.append(buffer.constData(), d - buffer.constData());
                }
                QByteArray buffer(big, canary);
                char *d = buffer.data();
                QVERIFY(enc.finish(d, buffer.constData() + big));
                out.append(buffer.constData(), d - buffer.constData());
                QCOMPARE(out, reference);
            }
            for (int piece = 1; piece <= 9; piece += 2)
                for (int room = 1; room <= 12; room += 3)
                    QCOMPARE(encodeStreaming(input, nl, piece, room, true), reference);
        }
    }
}

void tst_QuotedPrintableCodec::decoderFastPathMatchesPlain_data()
{
    QTest::addColumn<char>("escape");
    QTest::addColumn<bool>("underscore");
    QTest::newRow("quoted-printable") << '=' << false;
    QTest::newRow("q") << '=' << true;
    QTest::newRow("x-mesk-rfc2231") << '%' << false;
}

void tst_QuotedPrintableCodec::decoderFastPathMatchesPlain()
{
    // As for the encoder: short inputs over a small alphabet of every
    // special byte, and long encoded text with damage, so that the
    // eight-byte runs start and stop at every offset.
    QFETCH(char, escape);
    QFETCH(bool, underscore);
    const QByteArray alphabet = QByteArray("A3d\r\nx_G \t\xe9\0", 12) + escape;

    QRandomGenerator rng(7);
    const QuotedPrintableCodec qp;
    for (int round = 0; round < 200; ++round) {
        QByteArray input;
        if (round % 2) {
            input = randomText(rng, alphabet, 48);
        } else {
            input = qp.encode(randomLines(rng), round % 4 ? Codec::NewlineLF : Codec::NewlineCRLF);
            if (escape == '%')
                input.replace('=', '%');
            for (int damage = int(rng.bounded(4)); damage > 0 && !input.isEmpty(); --damage)
                input[int(rng.bounded(int(input.size())))] = alphabet.at(int(rng.bounded(int(alphabet.size()))));
        }

        const auto run = [&](const QByteArray &in, int piece, int room, bool fast) {
            QuotedPrintableDecoder dec(Codec::NewlineLF, escape, underscore);
            dec.setKernel(fast ? bestQuotedPrintableKernel() : Kernel::ByteLoop);
            return drive(
                in, piece, room,
                [&](const char *&s, const char *se, char *&d, const char *de) { return dec.decode(s, se, d, de); },
                [&](char *&d, const char *de) { return dec.finish(d, de); });
        };
        const int whole = int(input.size()) + 8;
        const QByteArray reference = run(input, whole, whole, false);
        for (int split = 0; split <= input.size(); ++split) {
            QuotedPrintableDecoder dec(Codec::NewlineLF, escape, underscore);
            QByteArray out(whole, canary);
            char *d = out.data();
            const char *s = input.constData();
            QVERIFY(dec.decode(s, s + split, d, out.constData() + out.size()));
            QVERIFY(dec.decode(s, input.constData() + input.size(), d, out.constData() + out.size()));
            QVERIFY(dec.finish(d, out.constData() + out.size()));
            QCOMPARE(out.left(d - out.constData()), reference);
        }
        for (int piece = 1; piece <= 17; piece += 4)
            for (int room = 1; room <= 17; room += 4)
                QCOMPARE(run(input, piece, room, true), reference);
    }
}

void tst_QuotedPrintableCodec::fastLoopsAsByteLoop_data()
{
    QTest::addColumn<int>("kernel");
    QTest::addColumn<bool>("encoder");
    QTest::addColumn<int>("newline");
    QTest::addColumn<char>("escape");
    QTest::addColumn<bool>("underscore");
    QTest::addColumn<bool>("binary");
    // Every kernel this processor runs, forced.
    for (const Kernel kernel :
         runnableKernels(quotedPrintableKernels, quotedPrintableKernelAvailable, "quoted-printable")) {
        const char *const name = kernelName(kernel);
        const int k = int(kernel);
        for (const bool binary : {false, true}) {
            const char *const mode = binary ? "binary" : "text";
            QTest::addRow("%s, encoder, %s, LF", name, mode)
                << k << true << int(Codec::NewlineLF) << '=' << false << binary;
            QTest::addRow("%s, encoder, %s, CRLF", name, mode)
                << k << true << int(Codec::NewlineCRLF) << '=' << false << binary;
        }
        QTest::addRow("%s, decoder, quoted-printable", name) << k << false << 0 << '=' << false << false;
        QTest::addRow("%s, decoder, Q", name) << k << false << 0 << '=' << true << false;
        QTest::addRow("%s, decoder, RFC 2231", name) << k << false << 0 << '%' << false << false;
    }
}

void tst_QuotedPrintableCodec::fastLoopsAsByteLoop()
{
    // The fast loops write the same bytes as the byte loop, at every cut of
    // the input, with every room size, and over long random runs of mail
    // text, and nothing beyond their new cursor. The decoder's do so call by
    // call, moving the cursors by the same amounts. The encoder's byte loop
    // ends a call with up to 15 bytes read ahead into its ring, which the
    // direct loop encodes at once instead, so there only the whole output is
    // the same (each call keeping the streaming contract).
    using namespace StreamCompare;
    QFETCH(int, kernel);
    QFETCH(bool, encoder);
    QFETCH(int, newline);
    QFETCH(char, escape);
    QFETCH(bool, underscore);
    QFETCH(bool, binary);
    std::mt19937 random(2045 + 2 * encoder + newline + escape + underscore + 7 * binary);
    const auto mode = binary ? QuotedPrintableEncoder::Binary : QuotedPrintableEncoder::Text;
    QVERIFY(quotedPrintableKernelAvailable(Kernel(kernel)));

    const auto compare = [&](const QByteArray &input, const Feeding &feeding) -> QByteArray {
        Run fast, plain;
        if (encoder) {
            const auto nl = Codec::NewlineType(newline);
            QuotedPrintableEncoder a(nl, mode), b(nl, mode);
            if (!a.setKernel(Kernel(kernel)))
                return "kernel not settable";
            b.setKernel(Kernel::ByteLoop);
            fast = feed(a, &QuotedPrintableEncoder::encode, input, feeding);
            plain = feed(b, &QuotedPrintableEncoder::encode, input, feeding);
        } else {
            QuotedPrintableDecoder a(Codec::NewlineLF, escape, underscore),
                b(Codec::NewlineLF, escape, underscore);
            if (!a.setKernel(Kernel(kernel)))
                return "kernel not settable";
            b.setKernel(Kernel::ByteLoop);
            fast = feed(a, &QuotedPrintableDecoder::decode, input, feeding);
            plain = feed(b, &QuotedPrintableDecoder::decode, input, feeding);
        }
        if (fast.wroteBeyondCursor)
            return describe("wrote beyond its cursor", feeding, input.size());
        if (encoder ? fast.out != plain.out : !(fast == plain))
            return describe("differs from the byte loop", feeding, input.size());
        return {};
    };
    // Binary data: mail text (its line ends are data now) or random bytes.
    int made = 0;
    const auto makeInput = [&](qsizetype size) {
        if (binary && made++ % 2)
            return randomBytes(random, size);
        return encoder ? mailText(random, size) : encodedMailText(random, size, escape);
    };

    const QByteArray input = makeInput(300);
    const int outSize = int(3 * input.size());
    for (const Feeding &feeding : everyCutAndRoom(input.size(), outSize, {1, 3, 7, 80, 250, 4096},
                                                  {0, 1, 150})) {
        const QByteArray failure = compare(input, feeding);
        QVERIFY2(failure.isEmpty(), failure.constData());
    }
    for (int round = 0; round < 60; ++round) {
        const QByteArray text = makeInput(qsizetype(random() % 6000));
        const Feeding feeding = randomFeeding(random, text.size(), round, round % 3 == 0 ? 300 : 8000);
        const QByteArray failure = compare(text, feeding);
        QVERIFY2(failure.isEmpty(), failure.constData());
    }
}

void tst_QuotedPrintableCodec::roundTrip()
{
    // Every byte value survives, except that CR LF is a line end and comes
    // back as LF; so the inputs hold no CR LF.
    QRandomGenerator rng(45);
    const QuotedPrintableCodec codec;
    for (int round = 0; round < 200; ++round) {
        QByteArray input(int(rng.bounded(300)), Qt::Uninitialized);
        for (char &c : input)
            c = char(rng.bounded(256));
        while (input.contains("\r\n"))
            input.replace("\r\n", "\n");
        for (const auto nl : {Codec::NewlineLF, Codec::NewlineCRLF})
            QCOMPARE(codec.decode(codec.encode(input, nl), Codec::NewlineLF), input);
    }
}

void tst_QuotedPrintableCodec::encodeBinary_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<bool>("crlf");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray x75(75, 'x');
    QTest::newRow("empty") << QByteArray() << false << QByteArray();
    QTest::newRow("CR LF is data") << QByteArray("a\r\nb") << false << QByteArray("a=0D=0Ab");
    QTest::newRow("LF is data") << QByteArray("a\nb") << true << QByteArray("a=0Ab");
    QTest::newRow("lone CR") << QByteArray("a\rb") << false << QByteArray("a=0Db");
    QTest::newRow("line ends only") << QByteArray("\n\r\n\r") << false << QByteArray("=0A=0D=0A=0D");
    // A blank before CR or LF ends no line; at the end of the data it does.
    QTest::newRow("space before LF") << QByteArray("a \nb") << false << QByteArray("a =0Ab");
    QTest::newRow("blanks at the end") << QByteArray("trail \t") << false << QByteArray("trail =09");
    QTest::newRow("space at the end after LF") << QByteArray("a\n ") << false << QByteArray("a=0A=20");
    // "F" after a data LF does not begin an output line.
    QTest::newRow("From after LF") << QByteArray("a\nFrom") << false << QByteArray("a=0AFrom");
    QTest::newRow("From at the start") << QByteArray("From") << false << QByteArray("=46rom");
    // Only soft line breaks, in the newline type asked for.
    QTest::newRow("soft break LF") << x75 + "\n" << false << x75 + "=\n=0A";
    QTest::newRow("soft break CRLF") << x75 + "xy" << true << x75 + "=\r\nxy";
    QTest::newRow("LF bytes only") << QByteArray(30, '\n') << false
                                   << QByteArray("=0A").repeated(25) + "=\n" + QByteArray("=0A").repeated(5);
}

void tst_QuotedPrintableCodec::encodeBinary()
{
    QFETCH(QByteArray, input);
    QFETCH(bool, crlf);
    QFETCH(QByteArray, expected);

    QCOMPARE(quotedPrintableEncodeBinary(input, crlf), expected);
    QByteArray out("old");
    quotedPrintableEncodeBinary(input, out, crlf);
    QCOMPARE(out, expected);
    const auto nl = crlf ? Codec::NewlineCRLF : Codec::NewlineLF;
    QCOMPARE(quotedPrintableBinaryCodec()->encode(input, nl), expected);
    QCOMPARE(QByteArray(quotedPrintableBinaryCodec()->name()), QByteArray("quoted-printable"));
    for (const bool fast : {true, false})
        QCOMPARE(encodeStreaming(input, nl, 1, 1, fast, QuotedPrintableEncoder::Binary), expected);
    QVERIFY(quotedPrintableBinaryCodec()->encode(input, nl).size()
            <= quotedPrintableBinaryCodec()->maxEncodedSizeFor(input.size(), nl));
}

void tst_QuotedPrintableCodec::binaryRoundTrip()
{
    // Every byte comes back, CR and LF included, in every size and with
    // either newline type; the output is lines of at most 76 printable
    // characters, each but the last ending in a soft line break.
    std::mt19937 random(6745);
    for (int round = 0; round < 300; ++round) {
        const qsizetype size = round < 100 ? round : qsizetype(random() % 20000);
        QByteArray input = StreamCompare::randomBytes(random, size);
        if (round % 3 == 0) // line ends and blanks in runs
            for (char &c : input)
                c = "\r\n \tF.-="[uchar(c) % 8];
        for (const bool crlf : {false, true}) {
            const QByteArray encoded = quotedPrintableEncodeBinary(input, crlf);
            QCOMPARE(quotedPrintableDecode(encoded), input);
            const QList<QByteArray> lines = encoded.split('\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                QByteArray line = lines.at(i);
                if (crlf && i + 1 < lines.size()) {
                    QVERIFY(line.endsWith('\r'));
                    line.chop(1);
                }
                QVERIFY2(line.size() <= 76, line.constData());
                if (i + 1 < lines.size())
                    QVERIFY2(line.endsWith('='), line.constData());
                for (const char c : line)
                    QVERIFY(c == '\t' || (c >= 32 && c <= 126));
            }
        }
    }
}

QTEST_GUILESS_MAIN(tst_QuotedPrintableCodec)
#include "tst_quotedprintablecodec.moc"
