// The header-field escape encodings: RFC 2047 "Q" (codec "q") and the RFC
// 2231 percent encoding (codec "x-mesk-rfc2231"), both directions, and the
// encoder's pending hex digits across calls.

#include "codecs/quotedprintablecodec_p.h"
#include "codecs/rfc2047qcodec_p.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <memory>

using namespace Tarsin;

namespace {

// Any name other than "q" selects the RFC 2231 codec, so the codec column of a data row has to be
// spelled exactly. Both objects are function-local statics: built on the first call and kept until
// the program ends, which keeps the returned reference valid.
const Codec &codecNamed(const QByteArray &name)
{
    static const Rfc2047QEncodingCodec q(rfc2047QRules);
    static const Rfc2047QEncodingCodec rfc2231(rfc2231Rules);
    return name == "q" ? static_cast<const Codec &>(q) : rfc2231;
}

// Encodes one byte at a time into one byte of room, calling again while a
// call stops early, then finish() until it returns true.
QByteArray encodeByteByByte(const Codec &codec, const QByteArray &input)
{
    std::unique_ptr<Encoder> enc(codec.makeEncoder(Codec::NewlineLF));
    QByteArray out;
    // Only c[0] is offered to the encoder; c[1] is a guard whose value is checked once at the end,
    // since nothing here resets it in between.
    char c[2] = {0, '\xa5'};
    for (qsizetype i = 0; i < input.size(); ++i) {
        // s is set outside the inner loop, so it keeps its position when a call stops early and
        // the next call goes on from there.
        const char *s = input.constData() + i;
        for (int calls = 0;; ++calls) {
            char *d = c;
            const bool done = enc->encode(s, input.constData() + i + 1, d, c + 1);
            out.append(c, d - c);
            if (done)
                break;
            // An escaped byte needs three output bytes and so only a few calls; the tenth early
            // stop ends the loop. The text returned matches no expected value, so the caller's
            // comparison fails instead of the test hanging.
            if (calls > 8)
                return "<no progress>";
        }
    }
    // encode() can return true while hex digits are still owed, as pendingDigits() shows. With one
    // byte of room per call, finish() may therefore need more than one call to write them.
    for (int calls = 0;; ++calls) {
        char *d = c;
        const bool done = enc->finish(d, c + 1);
        out.append(c, d - c);
        if (done)
            break;
        if (calls > 8)
            return "<no progress>";
    }
    // QVERIFY returns without a value and so cannot be used in a function that returns a
    // QByteArray; qFatal() ends the whole test program instead.
    if (c[1] != '\xa5')
        qFatal("write past the destination end");
    return out;
}

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows for the slot
// of the same name without the suffix.
class tst_Rfc2047QCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names();
    void encode_data();
    void encode();
    void decode_data();
    void decode();
    void pendingDigits();
    void encodeAfterFinish();
    void roundTrip();
};

void tst_Rfc2047QCodec::names()
{
    // One class serves both encodings: the name, like the escape character and the safe bytes,
    // follows from the rules object given to the constructor.
    QCOMPARE(Rfc2047QEncodingCodec(rfc2047QRules).name(), "q");
    QCOMPARE(Rfc2047QEncodingCodec(rfc2231Rules).name(), "x-mesk-rfc2231");
}

void tst_Rfc2047QCodec::encode_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // RFC 2047 section 4.2 and section 5 rule (3)
    QTest::newRow("q: space") << QByteArray("q") << QByteArray("a b") << QByteArray("a_b");
    QTest::newRow("q: equals") << QByteArray("q") << QByteArray("a=b") << QByteArray("a=3Db");
    QTest::newRow("q: question mark") << QByteArray("q") << QByteArray("a?b") << QByteArray("a=3Fb");
    QTest::newRow("q: underscore") << QByteArray("q") << QByteArray("a_b") << QByteArray("a=5Fb");
    // The dot is not among the characters that RFC 2047 section 5 rule (3) leaves bare in a
    // phrase, so it is escaped by its code, 0x2E.
    QTest::newRow("q: dot") << QByteArray("q") << QByteArray("A.b") << QByteArray("A=2Eb");
    QTest::newRow("q: star slash") << QByteArray("q") << QByteArray("*/") << QByteArray("*/");
    QTest::newRow("q: bang plus dash") << QByteArray("q") << QByteArray("!+-") << QByteArray("!+-");
    QTest::newRow("q: letters digits") << QByteArray("q") << QByteArray("azAZ09") << QByteArray("azAZ09");
    QTest::newRow("q: 8-bit") << QByteArray("q") << QByteArray("\xe9") << QByteArray("=E9");
    QTest::newRow("q: brace") << QByteArray("q") << QByteArray("{") << QByteArray("=7B");
    QTest::newRow("q: tilde") << QByteArray("q") << QByteArray("~") << QByteArray("=7E");
    QTest::newRow("q: TAB") << QByteArray("q") << QByteArray("\t") << QByteArray("=09");
    // A line feed is data here and becomes "=0A". That is why encode() can expect the same output
    // for both newline types.
    QTest::newRow("q: LF") << QByteArray("q") << QByteArray("a\nb") << QByteArray("a=0Ab");
    // The explicit length is needed: without it the array would end at the NUL and be empty,
    // repeating the row below.
    QTest::newRow("q: NUL") << QByteArray("q") << QByteArray("\0", 1) << QByteArray("=00");
    QTest::newRow("q: empty") << QByteArray("q") << QByteArray() << QByteArray();
    // RFC 2231 section 4: attribute-char excludes "*", "%", space and tspecials
    QTest::newRow("2231: space") << QByteArray("x-mesk-rfc2231") << QByteArray("a b") << QByteArray("a%20b");
    QTest::newRow("2231: star slash") << QByteArray("x-mesk-rfc2231") << QByteArray("*/") << QByteArray("%2A%2F");
    QTest::newRow("2231: percent") << QByteArray("x-mesk-rfc2231") << QByteArray("a%b") << QByteArray("a%25b");
    QTest::newRow("2231: equals") << QByteArray("x-mesk-rfc2231") << QByteArray("a=b") << QByteArray("a%3Db");
    // RFC 2231 would allow a bare "_", but this encoder escapes it; the decoder accepts both
    // forms.
    QTest::newRow("2231: underscore") << QByteArray("x-mesk-rfc2231") << QByteArray("my_file") << QByteArray("my%5Ffile");
    QTest::newRow("2231: bang plus dash") << QByteArray("x-mesk-rfc2231") << QByteArray("!+-") << QByteArray("!+-");
    QTest::newRow("2231: 8-bit") << QByteArray("x-mesk-rfc2231") << QByteArray("\xe9") << QByteArray("%E9");
}

void tst_Rfc2047QCodec::encode()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    const Codec &c = codecNamed(codec);
    QCOMPARE(c.encode(input, Codec::NewlineLF), expected);
    QCOMPARE(c.encode(input, Codec::NewlineCRLF), expected); // no line ends either way
    QCOMPARE(encodeByteByByte(c, input), expected);
}

void tst_Rfc2047QCodec::decode_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("q: underscore is a space") << QByteArray("q") << QByteArray("a_b") << QByteArray("a b");
    QTest::newRow("q: escape") << QByteArray("q") << QByteArray("=3D") << QByteArray("=");
    QTest::newRow("q: escaped underscore") << QByteArray("q") << QByteArray("=5F") << QByteArray("_");
    QTest::newRow("q: lower-case hex") << QByteArray("q") << QByteArray("=e9") << QByteArray("\xe9");
    QTest::newRow("q: percent is text") << QByteArray("q") << QByteArray("%41") << QByteArray("%41");
    // "Z" is no hex digit, so the "=" turns out to be plain text and the bytes after it are kept
    // as well.
    QTest::newRow("q: broken escape") << QByteArray("q") << QByteArray("a=Zb") << QByteArray("a=Zb");
    QTest::newRow("q: CR dropped") << QByteArray("q") << QByteArray("a\rb") << QByteArray("ab");
    // "_" has no meaning in RFC 2231: it stays, and only "%" escapes
    QTest::newRow("2231: underscore kept") << QByteArray("x-mesk-rfc2231") << QByteArray("a_b") << QByteArray("a_b");
    QTest::newRow("2231: file name") << QByteArray("x-mesk-rfc2231") << QByteArray("my_file%20v2.txt")
                                     << QByteArray("my_file v2.txt");
    QTest::newRow("2231: escape") << QByteArray("x-mesk-rfc2231") << QByteArray("%41") << QByteArray("A");
    QTest::newRow("2231: space") << QByteArray("x-mesk-rfc2231") << QByteArray("%20") << QByteArray(" ");
    // The second "%" breaks the first escape but starts one of its own: the first is written as
    // text, then "%41" gives "A".
    QTest::newRow("2231: double percent") << QByteArray("x-mesk-rfc2231") << QByteArray("%%41") << QByteArray("%A");
    QTest::newRow("2231: equals is text") << QByteArray("x-mesk-rfc2231") << QByteArray("=41") << QByteArray("=41");
    // Whether digits follow is known only once the input has ended, so this row depends on the
    // decoder being finished properly.
    QTest::newRow("2231: percent at the end") << QByteArray("x-mesk-rfc2231") << QByteArray("a%") << QByteArray("a%");
    QTest::newRow("2231: UTF-8") << QByteArray("x-mesk-rfc2231") << QByteArray("%C3%A9t%C3%A9")
                                 << QByteArray("\xc3\xa9t\xc3\xa9");
}

void tst_Rfc2047QCodec::decode()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    const Codec &c = codecNamed(codec);
    QCOMPARE(c.decode(input, Codec::NewlineLF), expected);

    // The byte loop alone gives the same.
    std::unique_ptr<Decoder> dec(c.makeDecoder(Codec::NewlineLF));
    // The cast is unchecked and relies on makeDecoder() of these codecs returning a
    // QuotedPrintableDecoder. The kernel is chosen before the first decode() call, so the whole
    // input goes through the byte loop.
    QVERIFY(static_cast<QuotedPrintableDecoder *>(dec.get())->setKernel(Kernel::ByteLoop));
    // Input size plus 2 is the decoding bound for LF that tst_registry.cpp checks for these
    // codecs. The bytes may stay uninitialized because only those before d are compared.
    QByteArray out(input.size() + 2, Qt::Uninitialized);
    const char *s = input.constData();
    char *d = out.data();
    QVERIFY(dec->decode(s, s + input.size(), d, out.constData() + out.size()));
    QVERIFY(dec->finish(d, out.constData() + out.size()));
    QCOMPARE(out.left(d - out.constData()), expected);
}

void tst_Rfc2047QCodec::pendingDigits()
{
    // The destination fills right after the escape character: the digits
    // come first at the next call, or in finish().
    const Rfc2047QEncodingCodec codec(rfc2047QRules);
    const char input[] = "\xe9z";
    {
        std::unique_ptr<Encoder> enc(codec.makeEncoder(Codec::NewlineLF));
        char out[8];
        const char *s = input;
        char *d = out;
        QVERIFY(!enc->encode(s, input + 2, d, out + 1));
        // The source byte counts as consumed although only "=" was written; the encoder itself now
        // holds "E9", so the caller must not pass that byte again.
        QCOMPARE(s - input, 1);
        QVERIFY(enc->encode(s, input + 2, d, out + 8));
        QVERIFY(enc->finish(d, out + 8));
        QCOMPARE(QByteArray(out, int(d - out)), QByteArray("=E9z"));
    }
    {
        std::unique_ptr<Encoder> enc(codec.makeEncoder(Codec::NewlineLF));
        char out[8];
        const char *s = input;
        char *d = out;
        QVERIFY(enc->encode(s, input + 1, d, out + 2)); // source used up, "=" and "E" out
        // The copy serves as both cursor and end, which leaves no room at all, while d keeps the
        // real position for the next call.
        char *full = d;
        QVERIFY(!enc->finish(full, d)); // no room for the last digit
        QVERIFY(enc->finish(d, out + 8));
        QCOMPARE(QByteArray(out, int(d - out)), QByteArray("=E9"));
    }
}

void tst_Rfc2047QCodec::encodeAfterFinish()
{
    const Rfc2047QEncodingCodec codec(rfc2231Rules);
    std::unique_ptr<Encoder> enc(codec.makeEncoder(Codec::NewlineLF));
    char out[8];
    char *d = out;
    // Nothing is pending in a fresh encoder, so finish() succeeds without output. After that,
    // encode() must return true yet neither read nor write, as the two zero differences check.
    QVERIFY(enc->finish(d, out + 8));
    const char input[] = "abc";
    const char *s = input;
    QVERIFY(enc->encode(s, input + 3, d, out + 8));
    QCOMPARE(s - input, 0);
    QCOMPARE(d - out, 0);
}

void tst_Rfc2047QCodec::roundTrip()
{
    // Every byte value, and the output exactly three times the input when no
    // byte is safe.
    QRandomGenerator rng(2231);
    for (const QByteArray name : {QByteArray("q"), QByteArray("x-mesk-rfc2231")}) {
        const Codec &c = codecNamed(name);
        for (int round = 0; round < 100; ++round) {
            // Sizes run from 0 to 99, so empty input can occur too.
            QByteArray input(int(rng.bounded(100)), Qt::Uninitialized);
            for (char &ch : input)
                ch = char(rng.bounded(256));
            const QByteArray encoded = c.encode(input, Codec::NewlineLF);
            QVERIFY(!encoded.contains('\n'));
            // This also needs the encoder to escape CR and, for "q", the underscore: left bare,
            // the decoder would drop the one and turn the other into a space.
            QCOMPARE(c.decode(encoded, Codec::NewlineLF), input);
        }
        QByteArray unsafe;
        // 123 is "{", the first code after "z". From there to 255 neither codec has a safe byte,
        // so these 133 bytes must encode to 399.
        for (int b = 123; b < 256; ++b)
            unsafe += char(b);
        QCOMPARE(c.encode(unsafe, Codec::NewlineLF).size(), 3 * unsafe.size());
    }
}

QTEST_GUILESS_MAIN(tst_Rfc2047QCodec)
#include "tst_rfc2047qcodec.moc"
