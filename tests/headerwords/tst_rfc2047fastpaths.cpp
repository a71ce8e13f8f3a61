// The decoder's fast paths (memchr scanning, whitespace as input ranges,
// direct UTF-8 and Latin-1 appends) against its plain byte-by-byte scanner,
// which converts every word through QStringDecoder: text, used charset and
// diagnostics must be identical. The fast side goes through the public
// decodeRFC2047String(), so that values without words meet its one-pass
// kernel where the processor has it.

#include "codecs/kernelchoice_p.h"
#include "headerwords/plainvaluetext_p.h"
#include "headerwords/rfc2047decoder_p.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

using Tarsin::Rfc2047DecodePath;

namespace {

// Counts and swallows the registry's warnings for unknown encodings, which
// the generated input provokes by the thousand.
int unknownCodecWarnings = 0;
// Set by initTestCase() to the handler that was active before, and put back by cleanupTestCase().
QtMessageHandler previousHandler = nullptr;

// Takes only warnings that begin with "Unknown codec". Other messages go on to the previous
// handler, so the input that COMPARE_PATHS prints before a failure still shows up.
void countingHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Unknown codec"))) {
        ++unknownCodecWarnings;
        return;
    }
    previousHandler(type, context, message);
}

struct Result {
    QString text;
    QByteArray usedCharset;
    int warnings;
};

Result decodeWith(Rfc2047DecodePath path, const QByteArray &input, const QByteArray &defaultCharset,
                  Tarsin::CharsetOption option)
{
    unknownCodecWarnings = 0;
    Result r;
    // The public function runs the fast path unless the byte loop is forced.
    if (path == Rfc2047DecodePath::Fast && Tarsin::bestKernel() != Tarsin::Kernel::ByteLoop)
        r.text = Tarsin::decodeRFC2047String(input, &r.usedCharset, defaultCharset, option);
    else
        r.text = Tarsin::decodeRFC2047StringWithPath(path, input, &r.usedCharset, defaultCharset, option);
    r.warnings = unknownCodecWarnings;
    return r;
}

// Both paths, both charset options; QCOMPARE reports the first difference.
#define COMPARE_PATHS(input)                                                                      \
    do {                                                                                          \
        const QByteArray in_ = (input);                                                           \
        for (const auto &[def_, opt_] :                                                           \
             {std::pair(QByteArray("UTF-8"), Tarsin::WordCharsetFirst),                            \
              std::pair(QByteArray("ISO-8859-1"), Tarsin::DefaultCharsetOnly)}) {                 \
            const Result fast_ = decodeWith(Rfc2047DecodePath::Fast, in_, def_, opt_);            \
            const Result plain_ = decodeWith(Rfc2047DecodePath::Plain, in_, def_, opt_);          \
            if (fast_.text != plain_.text || fast_.usedCharset != plain_.usedCharset              \
                || fast_.warnings != plain_.warnings)                                             \
                qWarning() << "input" << in_.toPercentEncoding(" =?");                            \
            QCOMPARE(fast_.text, plain_.text);                                                    \
            QCOMPARE(fast_.usedCharset, plain_.usedCharset);                                      \
            QCOMPARE(fast_.warnings, plain_.warnings);                                            \
        }                                                                                         \
    } while (false)

// Byte sequences at the edges of well-formed UTF-8 (RFC 3629 section 4).
const QList<QByteArray> &utf8Edges()
{
    // Well-formed and malformed neighbours stand side by side: e0 9f bf is overlong while e0 a0 80
    // is U+0800, ed a0 80 is a surrogate, and f4 90 80 80 lies just past U+10FFFF. The entries c3,
    // e2 82 and f0 9f 98 are cut short, so what a caller appends decides how they end.
    static const QList<QByteArray> edges = {
        "a", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xef\xbb\xbf",
        "\xc0\x80", "\xc1\xbf", "\xc2\x80", "\xdf\xbf", "\xe0\x9f\xbf", "\xe0\xa0\x80",
        "\xed\x9f\xbf", "\xed\xa0\x80", "\xee\x80\x80", "\xef\xbf\xbd", "\xef\xbf\xbe",
        "\xf0\x8f\xbf\xbf", "\xf0\x90\x80\x80", "\xf4\x8f\xbf\xbf", "\xf4\x90\x80\x80",
        "\xf5\x80\x80\x80", "\xff", "\x80", "\xc3", "\xe2\x82", "\xf0\x9f\x98", "0123456789",
    };
    return edges;
}

} // namespace

class tst_Rfc2047FastPaths : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { previousHandler = qInstallMessageHandler(countingHandler); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }
    void everyPositionOfTheFirstScan();
    void plainValueEdges();
    void utf8WordEdges();
    void latin1AllBytes();
    void smallAlphabetExhaustive();
    void generatedHeaders();
};

// The first pass over a value looks for "=" and high bytes in blocks; put
// each at every position of values of many lengths.
void tst_Rfc2047FastPaths::everyPositionOfTheFirstScan()
{
    for (int length = 1; length <= 48; ++length) {
        for (int at = 0; at < length; ++at) {
            for (const QByteArray &needle : {QByteArray("\xe9"), QByteArray("\xc3\xa9"),
                                             QByteArray("=?UTF-8?Q?b?="), QByteArray("=")}) {
                QByteArray input(length, 'a');
                // One 'a' is replaced by the whole needle, so the value grows with longer needles:
                // 48 bytes with the 13-byte word become 60.
                input.replace(at, 1, needle);
                COMPARE_PATHS(input);
            }
        }
    }
}

// Values without words: every edge sequence at every position of values
// around the 32-byte blocks and the 64-byte first look of the plain-value
// kernel, also cut by the end,
// and after a BOM; runs of multi-byte characters across block ends.
void tst_Rfc2047FastPaths::plainValueEdges()
{
    if (!Tarsin::plainValueKernelAvailable())
        qInfo("the plain-value kernel (AVX-512 BW) is not available: only the general path runs");
    for (const QByteArray &edge : utf8Edges()) {
        for (const int length : {1, 5, 31, 32, 33, 63, 64, 65, 100, 127, 128, 129}) {
            for (int at = 0; at <= length; ++at) {
                QByteArray input(length, 'a');
                input.insert(at, edge);
                COMPARE_PATHS(input);
                if (at == 0)
                    COMPARE_PATHS("\xef\xbb\xbf" + input);
            }
        }
    }
    for (const QByteArray &character : {QByteArray("\xc3\xa9"), QByteArray("\xe4\xbc\x9a"),
                                        QByteArray("\xf0\x9f\x98\x80")}) {
        for (int count = 1; count <= 70; ++count) {
            COMPARE_PATHS(character.repeated(count));
            COMPARE_PATHS("ab " + character.repeated(count) + " cd");
        }
    }
    COMPARE_PATHS(QByteArray(300, 'x') + "\xef\xbf\xbd");
    COMPARE_PATHS(QByteArray(300, 'x') + "=");
}

// Every edge sequence, alone and after a BOM or ASCII, as a UTF-8 B word.
void tst_Rfc2047FastPaths::utf8WordEdges()
{
    for (const QByteArray &edge : utf8Edges()) {
        // The prefix moves the edge sequence away from the start of the word, and the suffix shows
        // how each path resumes after it, for example when a lone c3 is followed by a complete c3
        // a9.
        for (const QByteArray &prefix : {QByteArray(), QByteArray("\xef\xbb\xbf"), QByteArray("abcdefgh")}) {
            for (const QByteArray &suffix : {QByteArray(), QByteArray("z"), QByteArray("\xc3\xa9")}) {
                const QByteArray bytes = prefix + edge + suffix;
                COMPARE_PATHS("=?UTF-8?B?" + bytes.toBase64() + "?=");
                COMPARE_PATHS("x =?utf-8?b?" + bytes.toBase64() + "?= y");
            }
        }
    }
}

void tst_Rfc2047FastPaths::latin1AllBytes()
{
    QByteArray all;
    // The counter is an int because a char could never reach 256 and the loop would not end.
    for (int c = 0; c < 256; ++c)
        all += char(c);
    for (const QByteArray &charset : {QByteArray("ISO-8859-1"), QByteArray("latin1"), QByteArray("l1")})
        COMPARE_PATHS("=?" + charset + "?B?" + all.toBase64() + "?=");
}

// Every sequence of up to five tokens.
void tst_Rfc2047FastPaths::smallAlphabetExhaustive()
{
    // Eight tokens give 8 + 64 + 512 + 4096 + 32768 = 37448 inputs, each decoded four times; a
    // ninth token would raise that to 66429. Five tokens are enough for two empty words with a
    // space between them.
    const QList<QByteArray> tokens = {"=", "?", "Q", " ", "a", "=?UTF-8?Q?", "?=", "\xe9"};
    QList<int> digits;
    for (int length = 1; length <= 5; ++length) {
        // The digits are indexes into tokens and count like an odometer in base 8, with the first
        // digit changing fastest.
        digits = QList<int>(length, 0);
        for (;;) {
            QByteArray input;
            for (const int d : std::as_const(digits))
                input += tokens.at(d);
            COMPARE_PATHS(input);
            int i = 0;
            // A digit that reaches tokens.size() goes back to 0 and carries into the next: {7, 0}
            // becomes {0, 1}. The test of i comes first so that a carry out of the last digit does
            // not index past the end.
            while (i < length && ++digits[i] == tokens.size())
                digits[i++] = 0;
            // The carry left the last digit, as after {7, 7}, so every sequence of this length has
            // been tried.
            if (i == length)
                break;
        }
    }
}

// Header values built from plain text, whitespace, stray bytes and words in
// many charsets and encodings, well-formed and damaged. Fixed seed.
void tst_Rfc2047FastPaths::generatedHeaders()
{
    // All choices are drawn from this one generator, so adding a draw or a list entry changes the
    // inputs that follow.
    QRandomGenerator random(20470);
    const QList<QByteArray> charsets = {
        "UTF-8", "utf-8", "ISO-8859-1", "iso-8859-1", "latin1", "windows-1252", "KOI8-R",
        "UTF-16BE", "x-unknown", "", "UTF-8*en", "Locale", "ISO-8859-15",
    };
    // "X" and the empty name match no codec and provoke the counted warnings.
    const QList<QByteArray> encodings = {"Q", "q", "B", "b", "X", "base64", "quoted-printable", ""};
    const QList<QByteArray> plain = {
        "Re:", "hello", "a=b", "=", "?", "?=", "=?", "=??", " ", "  ", "\t", "\r\n ", "\n",
        "\xe9", "\xc3\xa9", "\xef\xbf\xbd", "_", "x",
    };
    const QList<QByteArray> qPieces = {"a", "Z", "=E9", "=C3=A9", "_", "=", "=G", "=3", "?", " ",
                                       "=3D", "=3F", "\xe9"};

    // Returns a reference into the list, so the list has to outlive the result and must not be
    // empty.
    auto pick = [&random](const QList<QByteArray> &list) -> const QByteArray & {
        return list.at(int(random.bounded(quint32(list.size()))));
    };

    for (int round = 0; round < 3000; ++round) {
        QByteArray input;
        const int items = 1 + int(random.bounded(8u));
        for (int i = 0; i < items; ++i) {
            if (random.bounded(3u) == 0) {
                input += pick(plain);
                continue;
            }
            const QByteArray &encoding = pick(encodings);
            QByteArray text;
            // Only the base64 spellings get base64 text; the other encodings, unknown ones
            // included, get Q pieces.
            if (encoding.toLower() == "b" || encoding == "base64") {
                QByteArray bytes;
                const int n = int(random.bounded(4u));
                for (int k = 0; k < n; ++k)
                    bytes += pick(utf8Edges());
                text = bytes.toBase64();
                // When the byte count is a multiple of three there is no padding, and this cuts a
                // data character instead: "4oKs" becomes "4oK". Empty text stays empty.
                if (random.bounded(5u) == 0)
                    text.chop(1); // damaged padding
            } else {
                const int n = int(random.bounded(6u));
                for (int k = 0; k < n; ++k)
                    text += pick(qPieces);
            }
            // The expression holds a single draw. C++ leaves the order of the operands of + open,
            // so a second one here could make the input depend on the compiler.
            input += "=?" + pick(charsets) + '?' + encoding + '?' + text;
            // About one word in eight stays unclosed and runs on into whatever is appended next.
            if (random.bounded(8u) != 0)
                input += "?=";
            // Without a plain piece the next item touches this word, which gives adjacent words as
            // well as separated ones.
            if (random.bounded(2u) == 0)
                input += pick(plain);
        }
        COMPARE_PATHS(input);
    }
}

QTEST_GUILESS_MAIN(tst_Rfc2047FastPaths)
#include "tst_rfc2047fastpaths.moc"
