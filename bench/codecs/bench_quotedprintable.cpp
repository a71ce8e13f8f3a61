// Quoted-printable throughput at 1 KiB, 1 MiB and 64 MiB of realistic mail
// text (ASCII prose with about 10% of its bytes in UTF-8 sequences, LF lines
// of up to 72 characters), encoded, and its encoded form decoded, by Tarsin
// and, on the same bytes in the same run, by GMime 3's step functions. A
// memcpy of the same input is the bandwidth reference. Pure ASCII prose and
// random bytes are measured the same way.
//
// Tarsin is measured streaming into a buffer that is kept (as GMime is; the
// first ratios use this one), with its one-shot form, streaming into a
// freshly allocated buffer, streaming in 4 KiB pieces as the tarsin tool
// does, with the SSSE3 kernel where a better one runs, with the portable
// fast loops alone (the x86 kernels left out), and with its byte loop alone
// (fast loops off) to show what the fast loops give.
// Decoding sizes name the text; the input is its encoded form. Figures are
// MB/s of input; on a shared machine run it with --benchmark_repetitions=5
// (the tables then use the medians).

#include <tarsin/codecs.h>

#include "codecs/quotedprintablecodec_p.h"

#include "../benchreport.h"
#include "codecbench.h"

#include <benchmark/benchmark.h>
#include <gmime/gmime.h>

#include <QtCore/QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace TarsinBench;

// Mail prose: ASCII words and, with withUtf8, about 10% of its bytes in
// UTF-8 words.
QByteArray prose(qsizetype inputSize, bool withUtf8)
{
    static const char *const ascii[] = {
        "the", "of", "and", "to", "in", "a", "is", "that", "for", "it", "as", "was",
        "with", "be", "by", "on", "not", "he", "this", "are", "or", "his", "from",
        "at", "which", "but", "have", "an", "had", "they", "you", "were", "message",
        "server", "attachment", "meeting", "Friday", "report", "please", "thanks",
        "regards", "tomorrow", "office", "question", "answer", "number", "people",
    };
    static const char *const utf8[] = {
        "caf\xc3\xa9", "na\xc3\xafve", "Stra\xc3\x9f" "e", "\xc3\xbc" "ber",
        "r\xc3\xa9sum\xc3\xa9", "Z\xc3\xbcrich", "\xc3\xa9t\xc3\xa9", "Gr\xc3\xbc\xc3\x9f" "e",
        "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82", "\xe2\x82\xac", "\xe2\x80\x94",
        "M\xc3\xbcnchen",
    };
    std::mt19937 random(1996);
    QByteArray text;
    text.reserve(inputSize + 128);
    qsizetype lineLength = 0;
    while (text.size() < inputSize) {
        const bool wide = withUtf8 && random() % 100 < 16;
        const char *word = wide ? utf8[random() % std::size(utf8)]
                                : ascii[random() % std::size(ascii)];
        const qsizetype len = qsizetype(std::strlen(word));
        if (lineLength + len + 1 > 72) {
            text += random() % 8 == 0 ? ".\n\n" : "\n";
            lineLength = 0;
        } else if (lineLength > 0) {
            text += random() % 12 == 0 ? ", " : " ";
            lineLength += 2;
        }
        text += word;
        lineLength += len;
    }
    text.truncate(inputSize);
    return text;
}

SizedInputs textInput(slicesOf([](qsizetype inputSize) { return prose(inputSize, true); }));
SizedInputs asciiInput(slicesOf([](qsizetype inputSize) { return prose(inputSize, false); }));
SizedInputs randomInput(slicesOf([](qsizetype inputSize) { return randomBytes(inputSize); }));

const auto encodeText = [](const QByteArray &in) { return Tarsin::quotedPrintableEncode(in, false); };
SizedInputs encodedInput(converted(&textInput, encodeText));
SizedInputs encodedAsciiInput(converted(&asciiInput, encodeText));
SizedInputs encodedRandomInput(converted(&randomInput, encodeText));

// The inputs of the three kinds of text measured: mixed prose (the main
// case), pure ASCII prose and random bytes.
enum Kind { Mixed, Ascii, Random };

const char *kindSuffix(Kind kind)
{
    return kind == Mixed ? "" : kind == Ascii ? "Ascii" : "Random";
}

const Tarsin::QuotedPrintableCodec &quotedPrintable()
{
    static const Tarsin::QuotedPrintableCodec codec;
    return codec;
}

// Both directions are measured alike; a direction gives the input and the
// functions that read it.
template<Kind K>
struct Encoding {
    using Stream = Tarsin::QuotedPrintableEncoder;
    static std::string name() { return std::string("Encode") + kindSuffix(K); }
    static const Pool &input(qsizetype n)
    {
        return K == Mixed ? textInput(n) : K == Ascii ? asciiInput(n) : randomInput(n);
    }
    static QByteArray tarsin(const QByteArray &in) { return Tarsin::quotedPrintableEncode(in, false); }
    static qsizetype maxOutput(qsizetype n)
    {
        return quotedPrintable().maxEncodedSizeFor(n, Tarsin::Codec::NewlineLF);
    }
    static void intoBuffer(const char *&s, const char *se, char *&d, const char *de)
    {
        quotedPrintable().encode(s, se, d, de, Tarsin::Codec::NewlineLF);
    }
    static bool step(Stream &stream, const char *&s, const char *se, char *&d, const char *de)
    {
        return stream.encode(s, se, d, de);
    }
    static void initGMime(GMimeEncoding *encoding)
    {
        g_mime_encoding_init_encode(encoding, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    }
};

template<Kind K>
struct Decoding {
    using Stream = Tarsin::QuotedPrintableDecoder;
    static std::string name() { return std::string("Decode") + kindSuffix(K); }
    static const Pool &input(qsizetype n)
    {
        return K == Mixed ? encodedInput(n) : K == Ascii ? encodedAsciiInput(n)
                                                         : encodedRandomInput(n);
    }
    static QByteArray tarsin(const QByteArray &in) { return Tarsin::quotedPrintableDecode(in); }
    static qsizetype maxOutput(qsizetype n)
    {
        return quotedPrintable().maxDecodedSizeFor(n, Tarsin::Codec::NewlineLF);
    }
    static void intoBuffer(const char *&s, const char *se, char *&d, const char *de)
    {
        quotedPrintable().decode(s, se, d, de, Tarsin::Codec::NewlineLF);
    }
    static bool step(Stream &stream, const char *&s, const char *se, char *&d, const char *de)
    {
        return stream.decode(s, se, d, de);
    }
    static void initGMime(GMimeEncoding *encoding)
    {
        g_mime_encoding_init_decode(encoding, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    }
};

// Streaming as the tarsin tool does it: 4 KiB of input at a time into a
// 4 KiB output buffer, calling again while the buffer fills.
template<class Direction>
void streaming4KiB(benchmark::State &state, const Pool &pool)
{
    constexpr qsizetype chunk = 4096;
    char out[chunk];
    Turns turns(pool);
    for (auto _ : state) {
        const QByteArray &in = turns.next();
        typename Direction::Stream stream(Tarsin::Codec::NewlineLF);
        qsizetype written = 0;
        for (qsizetype pos = 0; pos < in.size(); pos += chunk) {
            const char *s = in.constData() + pos;
            const char *const se = s + std::min(chunk, in.size() - pos);
            for (;;) {
                char *d = out;
                const bool done = Direction::step(stream, s, se, d, out + chunk);
                written += d - out;
                benchmark::DoNotOptimize(out[0]);
                if (done)
                    break;
            }
        }
        for (;;) {
            char *d = out;
            const bool done = stream.finish(d, out + chunk);
            written += d - out;
            if (done)
                break;
        }
        benchmark::DoNotOptimize(written);
    }
}

// One streaming object over each whole input into a kept buffer, set up
// first by setUp: the byte loop alone (fast loops off), or the portable
// fast loops (the SSSE3 kernel left out).
template<class Direction>
void byteLoopOnly(typename Direction::Stream &stream)
{
    stream.setKernel(Tarsin::Kernel::ByteLoop);
}

template<class Direction>
void portableOnly(typename Direction::Stream &stream)
{
    stream.setKernel(Tarsin::Kernel::Portable);
}

template<class Direction>
void ssse3Only(typename Direction::Stream &stream)
{
    stream.setKernel(Tarsin::Kernel::Ssse3);
}

template<class Direction, void (*setUp)(typename Direction::Stream &)>
void configured(benchmark::State &state, const Pool &pool)
{
    Turns turns(pool);
    QByteArray out(Direction::maxOutput(turns.largest()), Qt::Uninitialized);
    for (auto _ : state) {
        const QByteArray &in = turns.next();
        typename Direction::Stream stream(Tarsin::Codec::NewlineLF);
        setUp(stream);
        const char *s = in.constData();
        char *d = out.data();
        Direction::step(stream, s, s + in.size(), d, out.constData() + out.size());
        stream.finish(d, out.constData() + out.size());
        benchmark::DoNotOptimize(d);
        benchmark::ClobberMemory();
    }
}

// GMime's quoted-printable step functions through its GMimeEncoding state,
// which sets them up; flush() is encode_close() or decode_step().
template<class Direction>
void gmime(benchmark::State &state, const Pool &pool)
{
    Turns turns(pool);
    GMimeEncoding encoding;
    Direction::initGMime(&encoding);
    std::vector<char> out(g_mime_encoding_outlen(&encoding, size_t(turns.largest())));
    for (auto _ : state) {
        const QByteArray &in = turns.next();
        g_mime_encoding_reset(&encoding);
        const size_t n = g_mime_encoding_flush(&encoding, in.constData(), size_t(in.size()), out.data());
        benchmark::DoNotOptimize(n);
        benchmark::ClobberMemory();
    }
}

using Impls = std::vector<std::pair<std::string, std::string>>;

template<class Direction>
Impls registerDirection()
{
    const std::string caseName = Direction::name();
    const auto input = [](qsizetype n) -> const Pool & { return Direction::input(n); };
    const Impls rows = {
        {"Tarsin", "Tarsin"},
        {"TarsinOneShot", "Tarsin one-shot"},
        {"TarsinFreshBuffer", "Tarsin into a new buffer"},
        {"TarsinStreaming4KiB", "Tarsin streaming 4 KiB pieces"},
        {"TarsinSSSE3", "Tarsin, SSSE3 kernel"},
        {"TarsinPortable", "Tarsin, portable loops"},
        {"TarsinByteLoop", "Tarsin, byte loop"},
        {"GMime", "GMime"},
        {"Memcpy", "memcpy"},
    };
    registerCase(caseName, "Tarsin", input, intoKeptBuffer(&Direction::maxOutput, &Direction::intoBuffer));
    registerCase(caseName, "TarsinOneShot", input, oneShot(&Direction::tarsin));
    registerCase(caseName, "TarsinFreshBuffer", input,
                 intoFreshBuffer(&Direction::maxOutput, &Direction::intoBuffer));
    registerCase(caseName, "TarsinStreaming4KiB", input, &streaming4KiB<Direction>);
    if (Tarsin::bestQuotedPrintableKernel() > Tarsin::Kernel::Ssse3)
        registerCase(caseName, "TarsinSSSE3", input, &configured<Direction, &ssse3Only<Direction>>);
    if (Tarsin::bestQuotedPrintableKernel() > Tarsin::Kernel::Portable)
        registerCase(caseName, "TarsinPortable", input,
                     &configured<Direction, &portableOnly<Direction>>);
    registerCase(caseName, "TarsinByteLoop", input, &configured<Direction, &byteLoopOnly<Direction>>);
    registerCase(caseName, "GMime", input, &gmime<Direction>);
    registerCase(caseName, "Memcpy", input, memcpyReference());
    return rows;
}

} // namespace

int main(int argc, char **argv)
{
    g_mime_init();

    // Check that GMime reads Tarsin's encoding as the input.
    const QByteArray &text = textInput(1024 * 1024).front();
    const QByteArray &encoded = encodedInput(1024 * 1024).front();
    qsizetype high = 0;
    for (const char c : text)
        high += uchar(c) >= 0x80;
    GMimeEncoding encoding;
    Decoding<Mixed>::initGMime(&encoding);
    std::vector<char> gmimeOut(g_mime_encoding_outlen(&encoding, size_t(encoded.size())));
    const size_t n = g_mime_encoding_flush(&encoding, encoded.constData(), size_t(encoded.size()),
                                           gmimeOut.data());
    const bool agree = QByteArrayView(gmimeOut.data(), qsizetype(n)) == QByteArrayView(text);
    std::printf("1 MiB of text, %.1f%% of it 8-bit, encodes to %lld bytes; "
                "GMime decodes it %s\n",
                100.0 * double(high) / double(text.size()),
                static_cast<long long>(encoded.size()), agree ? "back to the input" : "DIFFERENTLY");

    const Impls encodeRows = registerDirection<Encoding<Mixed>>();
    const Impls decodeRows = registerDirection<Decoding<Mixed>>();
    registerDirection<Encoding<Ascii>>();
    registerDirection<Decoding<Ascii>>();
    registerDirection<Encoding<Random>>();
    registerDirection<Decoding<Random>>();
    const Impls more = {{"TarsinOneShot", "GMime"}, {"TarsinOneShot", "TarsinFreshBuffer"}};
    const int status = runBenchmarks(argc, argv, [&](const RatioReporter &reporter) {
        printSizeTable(reporter, "Quoted-printable encode, LF lines", "Encode", "Tarsin",
                       encodeRows, more);
        printSizeTable(reporter, "Quoted-printable decode", "Decode", "Tarsin", decodeRows, more);
        printSizeTable(reporter, "Quoted-printable encode, pure ASCII prose", "EncodeAscii",
                       "Tarsin", encodeRows, more);
        printSizeTable(reporter, "Quoted-printable decode, pure ASCII prose", "DecodeAscii",
                       "Tarsin", decodeRows, more);
        printSizeTable(reporter, "Quoted-printable encode, random bytes", "EncodeRandom",
                       "Tarsin", encodeRows, more);
        printSizeTable(reporter, "Quoted-printable decode, random bytes", "DecodeRandom",
                       "Tarsin", decodeRows, more);
    });
    g_mime_shutdown();
    return status;
}
