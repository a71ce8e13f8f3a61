// Base64 throughput: 1 MiB of random bytes encoded into MIME lines (76
// characters, LF) and those lines decoded again, by Tarsin and, on the same
// bytes in the same run, by the libraries a user would pick instead: Qt's
// QByteArray::toBase64/fromBase64, GMime 3's step functions and OpenSSL's
// EVP_EncodeBlock/EVP_DecodeBlock and streaming EVP_EncodeUpdate. A memcpy of
// the same size is the bandwidth reference.
//
// Qt's toBase64 and OpenSSL's EVP_EncodeBlock write no line breaks and
// EVP_EncodeUpdate writes 64-character lines; EVP_DecodeBlock does not skip
// line ends, so it is given one line at a time. Figures are MB/s of input;
// the tables at the end give Tarsin's one-shot form relative to each of the
// others. On a shared machine run it with --benchmark_repetitions=5: the
// tables then use the medians.

#include <tarsin/codecs.h>

#include "../benchreport.h"
#include "codecbench.h"

#include <benchmark/benchmark.h>
#include <gmime/gmime.h>
#include <openssl/evp.h>

#include <QtCore/QByteArray>

#include <cstring>
#include <random>
#include <vector>

namespace {

const QByteArray &rawInput()
{
    return TarsinBench::randomMiB();
}

// The MIME form of rawInput(), the input of every decoder.
const QByteArray &encodedInput()
{
    static const QByteArray data = Tarsin::base64Encode(rawInput());
    return data;
}

// Line starts and lengths of encodedInput() without their LF, for OpenSSL.
const std::vector<std::pair<qsizetype, int>> &encodedLines()
{
    static const std::vector<std::pair<qsizetype, int>> lines = [] {
        std::vector<std::pair<qsizetype, int>> result;
        const QByteArray &text = encodedInput();
        qsizetype start = 0;
        while (start < text.size()) {
            qsizetype end = text.indexOf('\n', start);
            if (end < 0)
                end = text.size();
            result.emplace_back(start, int(end - start));
            start = end + 1;
        }
        return result;
    }();
    return lines;
}

const Tarsin::Codec &base64()
{
    static const Tarsin::Codec *const codec = Tarsin::Codec::codecForName("base64");
    return *codec;
}

// Tarsin, Qt and the memcpy reference are measured alike in both
// directions (codecbench.h); a direction gives the input and the functions
// that read it.
struct Encoding {
    static const QByteArray &input() { return rawInput(); }
    static QByteArray tarsin(const QByteArray &in) { return Tarsin::base64Encode(in); }
    static qsizetype maxOutput(qsizetype n) { return base64().maxEncodedSizeFor(n); }
    static void intoBuffer(const char *&s, const char *se, char *&d, const char *de)
    {
        base64().encode(s, se, d, de);
    }
    static QByteArray qt(const QByteArray &in) { return in.toBase64(); }
};

struct Decoding {
    static const QByteArray &input() { return encodedInput(); }
    static QByteArray tarsin(const QByteArray &in) { return Tarsin::base64Decode(in); }
    static qsizetype maxOutput(qsizetype n) { return base64().maxDecodedSizeFor(n); }
    static void intoBuffer(const char *&s, const char *se, char *&d, const char *de)
    {
        base64().decode(s, se, d, de);
    }
    static QByteArray qt(const QByteArray &in) { return QByteArray::fromBase64(in); }
};

using TarsinBench::BM_IntoBuffer;
using TarsinBench::BM_Memcpy;
using TarsinBench::BM_OneShot;

// Encoding

BENCHMARK_TEMPLATE2(BM_OneShot, Encoding, &Encoding::tarsin)->Name("BM_Encode_Tarsin");
BENCHMARK_TEMPLATE(BM_IntoBuffer, Encoding)->Name("BM_Encode_TarsinIntoBuffer");
BENCHMARK_TEMPLATE2(BM_OneShot, Encoding, &Encoding::qt)->Name("BM_Encode_QtToBase64");

void BM_Encode_GMime(benchmark::State &state)
{
    const QByteArray &in = rawInput();
    std::vector<unsigned char> out(GMIME_BASE64_ENCODE_LEN(size_t(in.size())));
    for (auto _ : state) {
        int mimeState = 0;
        guint32 save = 0;
        const size_t n = g_mime_encoding_base64_encode_close(
            reinterpret_cast<const unsigned char *>(in.constData()), size_t(in.size()),
            out.data(), &mimeState, &save);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_GMime);

void BM_Encode_OpenSSLBlock(benchmark::State &state)
{
    const QByteArray &in = rawInput();
    std::vector<unsigned char> out(size_t(4 * ((in.size() + 2) / 3) + 1));
    for (auto _ : state) {
        const int n = EVP_EncodeBlock(out.data(),
                                      reinterpret_cast<const unsigned char *>(in.constData()),
                                      int(in.size()));
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_OpenSSLBlock);

void BM_Encode_OpenSSLUpdate(benchmark::State &state)
{
    const QByteArray &in = rawInput();
    // 64 characters and an LF for each 48 input bytes, plus the final line.
    std::vector<unsigned char> out(size_t(in.size() / 48 + 2) * 65 + 1);
    EVP_ENCODE_CTX *ctx = EVP_ENCODE_CTX_new();
    for (auto _ : state) {
        int n = 0;
        int tail = 0;
        EVP_EncodeInit(ctx);
        EVP_EncodeUpdate(ctx, out.data(), &n,
                         reinterpret_cast<const unsigned char *>(in.constData()), int(in.size()));
        EVP_EncodeFinal(ctx, out.data() + n, &tail);
        benchmark::DoNotOptimize(tail);
    }
    EVP_ENCODE_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_OpenSSLUpdate);

BENCHMARK_TEMPLATE(BM_Memcpy, Encoding)->Name("BM_Encode_Memcpy");

// Decoding

BENCHMARK_TEMPLATE2(BM_OneShot, Decoding, &Decoding::tarsin)->Name("BM_Decode_Tarsin");
BENCHMARK_TEMPLATE(BM_IntoBuffer, Decoding)->Name("BM_Decode_TarsinIntoBuffer");
BENCHMARK_TEMPLATE2(BM_OneShot, Decoding, &Decoding::qt)->Name("BM_Decode_QtFromBase64");

void BM_Decode_GMime(benchmark::State &state)
{
    const QByteArray &in = encodedInput();
    std::vector<unsigned char> out(size_t(in.size()));
    for (auto _ : state) {
        int mimeState = 0;
        guint32 save = 0;
        const size_t n = g_mime_encoding_base64_decode_step(
            reinterpret_cast<const unsigned char *>(in.constData()), size_t(in.size()),
            out.data(), &mimeState, &save);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_GMime);

void BM_Decode_OpenSSLBlockPerLine(benchmark::State &state)
{
    const QByteArray &in = encodedInput();
    const auto &lines = encodedLines();
    std::vector<unsigned char> out(size_t(in.size()));
    const auto *text = reinterpret_cast<const unsigned char *>(in.constData());
    for (auto _ : state) {
        unsigned char *d = out.data();
        for (const auto &[start, length] : lines)
            d += EVP_DecodeBlock(d, text + start, length);
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_OpenSSLBlockPerLine);

BENCHMARK_TEMPLATE(BM_Memcpy, Decoding)->Name("BM_Decode_Memcpy");

} // namespace

int main(int argc, char **argv)
{
    g_mime_init();
    // Build the inputs before anything is timed.
    encodedLines();

    const int status = TarsinBench::runBenchmarks(argc, argv, [](const auto &reporter) {
        reporter.printTable("Base64 encode, MB/s of input",
                            reporter.againstAll("BM_Encode_", "BM_Encode_Tarsin", "Tarsin"));
        reporter.printTable("Base64 decode, MB/s of input",
                            reporter.againstAll("BM_Decode_", "BM_Decode_Tarsin", "Tarsin"));
    });
    g_mime_shutdown();
    return status;
}
