// yEnc throughput beside base64's, on the same 1 MiB of random bytes in the
// same run: Tarsin's yEnc one-shot forms (which also check size and CRC-32),
// the registry codec's pointer form into a kept buffer, the same with each
// kernel the processor has (TarsinPortable, TarsinAvx2, TarsinAvx512Bw,
// TarsinAvx512 with VBMI2),
// GMime 3's yEnc step functions, Tarsin's base64 and a memcpy of the same
// size as the bandwidth reference. CRC-32 alone: Tarsin's with each of its
// kernels beside zlib's crc32().
//
// The yEnc posts have 128-character lines with LF. GMime's decoder is given
// the data lines only (its step function expects the caller to have read
// the keyword lines); Tarsin's reads the whole post. Both compute CRC-32s
// as they go. Figures are MB/s of input; the tables at the end give
// Tarsin's yEnc relative to each of the others. On a shared machine run it
// with --benchmark_repetitions=5: the tables then use the medians.

#include <tarsin/codecs.h>

#include "codecs/crc32_p.h"
#include "codecs/yenckernels_p.h"

#include "../benchreport.h"
#include "codecbench.h"

#include <benchmark/benchmark.h>
#include <gmime/gmime.h>
#include <zlib.h>

#include <QtCore/QByteArray>

#include <cstring>
#include <random>
#include <vector>

namespace {

const QByteArray &rawInput()
{
    return TarsinBench::randomMiB();
}

Tarsin::YencInfo postFields()
{
    Tarsin::YencInfo fields;
    fields.name = "random.bin";
    fields.size = rawInput().size();
    return fields;
}

// The yEnc post of rawInput().
const QByteArray &yencPost()
{
    static const QByteArray post = Tarsin::yencEncode(rawInput(), postFields());
    return post;
}

// Its data lines, for GMime.
const QByteArray &yencDataLines()
{
    static const QByteArray lines = [] {
        const QByteArray &post = yencPost();
        const qsizetype start = post.indexOf('\n') + 1;
        const qsizetype end = post.lastIndexOf("=yend");
        return post.mid(start, end - start);
    }();
    return lines;
}

const QByteArray &base64Text()
{
    static const QByteArray text = Tarsin::base64Encode(rawInput());
    return text;
}

const Tarsin::Codec &yenc()
{
    static const Tarsin::Codec *const codec = Tarsin::Codec::codecForName("x-yencode");
    return *codec;
}

struct YencEncoding {
    static const QByteArray &input() { return rawInput(); }
    static QByteArray tarsin(const QByteArray &in) { return Tarsin::yencEncode(in, postFields()); }
    static qsizetype maxOutput(qsizetype n) { return yenc().maxEncodedSizeFor(n); }
    static void intoBuffer(const char *&s, const char *se, char *&d, const char *de)
    {
        yenc().encode(s, se, d, de);
    }
};

struct YencDecoding {
    static const QByteArray &input() { return yencPost(); }
    static QByteArray tarsin(const QByteArray &in)
    {
        Tarsin::YencInfo info;
        QByteArray out = Tarsin::yencDecode(in, &info);
        if (!info.crcMatches())
            std::abort();
        return out;
    }
    static qsizetype maxOutput(qsizetype n) { return yenc().maxDecodedSizeFor(n); }
    static void intoBuffer(const char *&s, const char *se, char *&d, const char *de)
    {
        yenc().decode(s, se, d, de);
    }
};

struct Base64Encoding {
    static const QByteArray &input() { return rawInput(); }
    static QByteArray tarsin(const QByteArray &in) { return Tarsin::base64Encode(in); }
};

struct Base64Decoding {
    static const QByteArray &input() { return base64Text(); }
    static QByteArray tarsin(const QByteArray &in) { return Tarsin::base64Decode(in); }
};

// The one-shot forms with a kernel forced (all kernels are byte-identical).
template<typename Conversion, Tarsin::YencKernel kernel>
void BM_Kernel(benchmark::State &state)
{
    if (!Tarsin::yencKernelAvailable(kernel)) {
        state.SkipWithError("kernel not available on this processor");
        return;
    }
    Tarsin::setYencKernelOverride(kernel);
    const QByteArray &in = Conversion::input();
    for (auto _ : state)
        benchmark::DoNotOptimize(Conversion::tarsin(in));
    Tarsin::clearYencKernelOverride();
    state.SetBytesProcessed(state.iterations() * in.size());
}

using TarsinBench::BM_IntoBuffer;
using TarsinBench::BM_Memcpy;
using TarsinBench::BM_OneShot;

// Encoding

BENCHMARK_TEMPLATE2(BM_OneShot, YencEncoding, &YencEncoding::tarsin)->Name("BM_Encode_Tarsin");
BENCHMARK_TEMPLATE(BM_IntoBuffer, YencEncoding)->Name("BM_Encode_TarsinIntoBuffer");
BENCHMARK_TEMPLATE2(BM_OneShot, Base64Encoding, &Base64Encoding::tarsin)
    ->Name("BM_Encode_TarsinBase64");

void BM_Encode_GMime(benchmark::State &state)
{
    const QByteArray &in = rawInput();
    std::vector<unsigned char> out(size_t(in.size()) * 2 + size_t(in.size()) / 64 + 16);
    for (auto _ : state) {
        int yencState = GMIME_YENCODE_STATE_INIT;
        guint32 pcrc = GMIME_YENCODE_CRC_INIT;
        guint32 crc = GMIME_YENCODE_CRC_INIT;
        const size_t n = g_mime_yencode_close(
            reinterpret_cast<const unsigned char *>(in.constData()), size_t(in.size()),
            out.data(), &yencState, &pcrc, &crc);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_GMime);

BENCHMARK_TEMPLATE(BM_Memcpy, YencEncoding)->Name("BM_Encode_Memcpy");
BENCHMARK_TEMPLATE(BM_Kernel, YencEncoding, Tarsin::YencKernel::Portable)->Name("BM_Encode_TarsinPortable");
BENCHMARK_TEMPLATE(BM_Kernel, YencEncoding, Tarsin::YencKernel::Avx2)->Name("BM_Encode_TarsinAvx2");
BENCHMARK_TEMPLATE(BM_Kernel, YencEncoding, Tarsin::YencKernel::Avx512Bw)->Name("BM_Encode_TarsinAvx512Bw");
BENCHMARK_TEMPLATE(BM_Kernel, YencEncoding, Tarsin::YencKernel::Avx512Vbmi2)->Name("BM_Encode_TarsinAvx512");

// Decoding

BENCHMARK_TEMPLATE2(BM_OneShot, YencDecoding, &YencDecoding::tarsin)->Name("BM_Decode_Tarsin");
BENCHMARK_TEMPLATE(BM_IntoBuffer, YencDecoding)->Name("BM_Decode_TarsinIntoBuffer");
BENCHMARK_TEMPLATE2(BM_OneShot, Base64Decoding, &Base64Decoding::tarsin)
    ->Name("BM_Decode_TarsinBase64");

void BM_Decode_GMime(benchmark::State &state)
{
    const QByteArray &in = yencDataLines();
    std::vector<unsigned char> out(size_t(in.size()));
    for (auto _ : state) {
        int yencState = GMIME_YDECODE_STATE_DECODE | GMIME_YDECODE_STATE_EOLN;
        guint32 pcrc = GMIME_YENCODE_CRC_INIT;
        guint32 crc = GMIME_YENCODE_CRC_INIT;
        const size_t n = g_mime_ydecode_step(
            reinterpret_cast<const unsigned char *>(in.constData()), size_t(in.size()),
            out.data(), &yencState, &pcrc, &crc);
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_GMime);

BENCHMARK_TEMPLATE(BM_Memcpy, YencDecoding)->Name("BM_Decode_Memcpy");
BENCHMARK_TEMPLATE(BM_Kernel, YencDecoding, Tarsin::YencKernel::Portable)->Name("BM_Decode_TarsinPortable");
BENCHMARK_TEMPLATE(BM_Kernel, YencDecoding, Tarsin::YencKernel::Avx2)->Name("BM_Decode_TarsinAvx2");
BENCHMARK_TEMPLATE(BM_Kernel, YencDecoding, Tarsin::YencKernel::Avx512Bw)->Name("BM_Decode_TarsinAvx512Bw");
BENCHMARK_TEMPLATE(BM_Kernel, YencDecoding, Tarsin::YencKernel::Avx512Vbmi2)->Name("BM_Decode_TarsinAvx512");

// CRC-32 alone

void BM_Crc32_Tarsin(benchmark::State &state)
{
    const QByteArray &in = rawInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(Tarsin::crc32(in));
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Crc32_Tarsin);

template<Tarsin::Crc32Kernel kernel>
void BM_Crc32_Kernel(benchmark::State &state)
{
    if (!Tarsin::crc32KernelAvailable(kernel)) {
        state.SkipWithError("kernel not available on this processor");
        return;
    }
    const QByteArray &in = rawInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(Tarsin::crc32Register(kernel, ~0u, in.constData(), in.size()));
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK_TEMPLATE(BM_Crc32_Kernel, Tarsin::Crc32Kernel::Tables)->Name("BM_Crc32_TarsinTables");
BENCHMARK_TEMPLATE(BM_Crc32_Kernel, Tarsin::Crc32Kernel::Pclmul)->Name("BM_Crc32_TarsinPclmul");
BENCHMARK_TEMPLATE(BM_Crc32_Kernel, Tarsin::Crc32Kernel::Vpclmul256)->Name("BM_Crc32_TarsinVpclmul256");
BENCHMARK_TEMPLATE(BM_Crc32_Kernel, Tarsin::Crc32Kernel::Vpclmul512)->Name("BM_Crc32_TarsinVpclmul512");

void BM_Crc32_Zlib(benchmark::State &state)
{
    const QByteArray &in = rawInput();
    for (auto _ : state)
        benchmark::DoNotOptimize(crc32_z(0, reinterpret_cast<const Bytef *>(in.constData()), size_t(in.size())));
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Crc32_Zlib);

} // namespace

int main(int argc, char **argv)
{
    g_mime_init();
    // Build the inputs before anything is timed, and make sure that every
    // contender reads the post right.
    {
        const QByteArray &in = yencDataLines();
        std::vector<unsigned char> out(size_t(in.size()));
        int yencState = GMIME_YDECODE_STATE_DECODE | GMIME_YDECODE_STATE_EOLN;
        guint32 pcrc = GMIME_YENCODE_CRC_INIT;
        guint32 crc = GMIME_YENCODE_CRC_INIT;
        const size_t n = g_mime_ydecode_step(reinterpret_cast<const unsigned char *>(in.constData()),
                                             size_t(in.size()), out.data(), &yencState, &pcrc, &crc);
        const QByteArray gmime(reinterpret_cast<const char *>(out.data()), qsizetype(n));
        const quint32 zlibCrc = quint32(crc32_z(0, reinterpret_cast<const Bytef *>(rawInput().constData()),
                                                size_t(rawInput().size())));
        if (gmime != rawInput() || YencDecoding::tarsin(yencPost()) != rawInput()
            || Tarsin::crc32(rawInput()) != zlibCrc
            || yenc().decode(yencPost()) != rawInput() || base64Text().isEmpty()) {
            std::fprintf(stderr, "a decoder does not give the input back\n");
            return 1;
        }
    }

    const int status = TarsinBench::runBenchmarks(argc, argv, [](const auto &reporter) {
        reporter.printTable("yEnc encode, MB/s of input",
                            reporter.againstAll("BM_Encode_", "BM_Encode_Tarsin", "Tarsin yEnc"));
        reporter.printTable("yEnc decode, MB/s of input",
                            reporter.againstAll("BM_Decode_", "BM_Decode_Tarsin", "Tarsin yEnc"));
        reporter.printTable("CRC-32, MB/s",
                            reporter.againstAll("BM_Crc32_", "BM_Crc32_Tarsin", "Tarsin CRC-32"));
    });
    g_mime_shutdown();
    return status;
}
