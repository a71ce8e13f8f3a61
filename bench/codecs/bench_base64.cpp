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
// the table at the end gives Tarsin's one-shot form relative to each peer.
// On a shared machine run it with --benchmark_repetitions=5: the table then
// uses the medians.

#include <tarsin/codecs.h>

#include <benchmark/benchmark.h>
#include <gmime/gmime.h>
#include <openssl/evp.h>

#include <QtCore/QByteArray>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr qsizetype inputSize = 1024 * 1024;

const QByteArray &rawInput()
{
    static const QByteArray data = [] {
        QByteArray bytes(inputSize, Qt::Uninitialized);
        std::mt19937 random(20240601);
        for (char &c : bytes)
            c = char(random() & 0xFF);
        return bytes;
    }();
    return data;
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

// Encoding

void BM_Encode_Tarsin(benchmark::State &state)
{
    const QByteArray &in = rawInput();
    for (auto _ : state) {
        QByteArray out = Tarsin::base64Encode(in);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_Tarsin);

// The pointer form into a buffer that is kept, as the C peers are measured.
void BM_Encode_TarsinIntoBuffer(benchmark::State &state)
{
    const QByteArray &in = rawInput();
    const Tarsin::Codec *codec = Tarsin::Codec::codecForName("base64");
    QByteArray out(codec->maxEncodedSizeFor(in.size()), Qt::Uninitialized);
    for (auto _ : state) {
        const char *s = in.constData();
        char *d = out.data();
        codec->encode(s, s + in.size(), d, out.constData() + out.size());
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_TarsinIntoBuffer);

void BM_Encode_QtToBase64(benchmark::State &state)
{
    const QByteArray &in = rawInput();
    for (auto _ : state) {
        QByteArray out = in.toBase64();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_QtToBase64);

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

void BM_Encode_Memcpy(benchmark::State &state)
{
    const QByteArray &in = rawInput();
    std::vector<char> out(size_t(in.size()));
    for (auto _ : state) {
        std::memcpy(out.data(), in.constData(), size_t(in.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_Memcpy);

// Decoding

void BM_Decode_Tarsin(benchmark::State &state)
{
    const QByteArray &in = encodedInput();
    for (auto _ : state) {
        QByteArray out = Tarsin::base64Decode(in);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_Tarsin);

void BM_Decode_TarsinIntoBuffer(benchmark::State &state)
{
    const QByteArray &in = encodedInput();
    const Tarsin::Codec *codec = Tarsin::Codec::codecForName("base64");
    QByteArray out(codec->maxDecodedSizeFor(in.size()), Qt::Uninitialized);
    for (auto _ : state) {
        const char *s = in.constData();
        char *d = out.data();
        codec->decode(s, s + in.size(), d, out.constData() + out.size());
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_TarsinIntoBuffer);

void BM_Decode_QtFromBase64(benchmark::State &state)
{
    const QByteArray &in = encodedInput();
    for (auto _ : state) {
        QByteArray out = QByteArray::fromBase64(in);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_QtFromBase64);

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

void BM_Decode_Memcpy(benchmark::State &state)
{
    const QByteArray &in = encodedInput();
    std::vector<char> out(size_t(in.size()));
    for (auto _ : state) {
        std::memcpy(out.data(), in.constData(), size_t(in.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_Memcpy);

// Console output as usual, plus a table of throughput and ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // Single runs, or with --benchmark_repetitions the median.
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end())
                mbPerSecond[run.run_name.str()] = it->second.value / 1e6;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const
    {
        for (const char *op : {"Encode", "Decode"}) {
            const std::string prefix = std::string("BM_") + op + "_";
            const auto ours = mbPerSecond.find(prefix + "Tarsin");
            if (ours == mbPerSecond.end())
                continue;
            std::printf("\n%s (MB/s of input)             MB/s   Tarsin one-shot / this\n", op);
            for (const auto &[name, rate] : mbPerSecond) {
                if (name.compare(0, prefix.size(), prefix) != 0)
                    continue;
                std::printf("  %-28s %8.0f   %6.2fx\n", name.c_str() + prefix.size(), rate,
                            ours->second / rate);
            }
        }
    }

private:
    std::map<std::string, double> mbPerSecond;
};

} // namespace

int main(int argc, char **argv)
{
    g_mime_init();
    // Build the inputs before anything is timed.
    encodedLines();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    g_mime_shutdown();
    return 0;
}
