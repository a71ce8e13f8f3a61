// Quoted-printable throughput: 1 MiB of realistic mail text (ASCII prose
// with about 10% of its bytes in UTF-8 sequences, LF lines of up to 72
// characters) encoded, and its encoded form decoded, by Tarsin and, on the
// same bytes in the same run, by GMime 3's step functions. Tarsin is also
// measured streaming in 4 KiB pieces, and with its byte loop alone (fast
// loops off) to show what the fast loops give.
// Figures are MB/s of input; the table at the end gives Tarsin's one-shot
// form relative to each of the others.

#include <tarsin/codecs.h>

#include "codecs/quotedprintablecodec_p.h"

#include <benchmark/benchmark.h>
#include <gmime/gmime.h>

#include <QtCore/QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr qsizetype inputSize = 1024 * 1024;

const QByteArray &textInput()
{
    static const QByteArray data = [] {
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
            const bool wide = random() % 100 < 16;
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
    }();
    return data;
}

const QByteArray &encodedInput()
{
    static const QByteArray data = Tarsin::quotedPrintableEncode(textInput(), false);
    return data;
}

// Streaming as the tarsin tool does it: 4 KiB of input at a time into a
// 4 KiB output buffer, calling again while the buffer fills.
template<typename Step, typename Finish>
qsizetype streamIn4KiB(const QByteArray &in, Step step, Finish finish)
{
    constexpr qsizetype chunk = 4096;
    char out[chunk];
    qsizetype written = 0;
    for (qsizetype pos = 0; pos < in.size(); pos += chunk) {
        const char *s = in.constData() + pos;
        const char *const se = s + std::min(chunk, in.size() - pos);
        for (;;) {
            char *d = out;
            const bool done = step(s, se, d, out + chunk);
            written += d - out;
            benchmark::DoNotOptimize(out[0]);
            if (done)
                break;
        }
    }
    for (;;) {
        char *d = out;
        const bool done = finish(d, out + chunk);
        written += d - out;
        if (done)
            break;
    }
    return written;
}

// Encoding

void BM_Encode_Tarsin(benchmark::State &state)
{
    const QByteArray &in = textInput();
    for (auto _ : state) {
        QByteArray out = Tarsin::quotedPrintableEncode(in, false);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_Tarsin);

// The pointer form into a buffer that is kept, as GMime is measured.
void BM_Encode_TarsinIntoBuffer(benchmark::State &state)
{
    const QByteArray &in = textInput();
    const Tarsin::QuotedPrintableCodec codec;
    QByteArray out(codec.maxEncodedSizeFor(in.size(), Tarsin::Codec::NewlineLF), Qt::Uninitialized);
    for (auto _ : state) {
        const char *s = in.constData();
        char *d = out.data();
        codec.encode(s, s + in.size(), d, out.constData() + out.size(), Tarsin::Codec::NewlineLF);
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_TarsinIntoBuffer);

void BM_Encode_TarsinStreaming4KiB(benchmark::State &state)
{
    const QByteArray &in = textInput();
    for (auto _ : state) {
        Tarsin::QuotedPrintableEncoder enc(Tarsin::Codec::NewlineLF);
        const qsizetype n = streamIn4KiB(
            in, [&](const char *&s, const char *se, char *&d, const char *de) { return enc.encode(s, se, d, de); },
            [&](char *&d, const char *de) { return enc.finish(d, de); });
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_TarsinStreaming4KiB);

void BM_Encode_TarsinByteLoop(benchmark::State &state)
{
    const QByteArray &in = textInput();
    const Tarsin::QuotedPrintableCodec codec;
    QByteArray out(codec.maxEncodedSizeFor(in.size(), Tarsin::Codec::NewlineLF), Qt::Uninitialized);
    for (auto _ : state) {
        Tarsin::QuotedPrintableEncoder enc(Tarsin::Codec::NewlineLF);
        enc.setFastPathEnabled(false);
        const char *s = in.constData();
        char *d = out.data();
        enc.encode(s, s + in.size(), d, out.constData() + out.size());
        enc.finish(d, out.constData() + out.size());
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_TarsinByteLoop);

void BM_Encode_GMime(benchmark::State &state)
{
    // GMime's quoted-printable step functions through its GMimeEncoding
    // state, which sets them up; flush() is encode_close().
    const QByteArray &in = textInput();
    GMimeEncoding encoding;
    g_mime_encoding_init_encode(&encoding, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    std::vector<char> out(g_mime_encoding_outlen(&encoding, size_t(in.size())));
    for (auto _ : state) {
        g_mime_encoding_reset(&encoding);
        const size_t n = g_mime_encoding_flush(&encoding, in.constData(), size_t(in.size()), out.data());
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Encode_GMime);

// Decoding

void BM_Decode_Tarsin(benchmark::State &state)
{
    const QByteArray &in = encodedInput();
    for (auto _ : state) {
        QByteArray out = Tarsin::quotedPrintableDecode(in);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_Tarsin);

void BM_Decode_TarsinIntoBuffer(benchmark::State &state)
{
    const QByteArray &in = encodedInput();
    const Tarsin::QuotedPrintableCodec codec;
    QByteArray out(codec.maxDecodedSizeFor(in.size(), Tarsin::Codec::NewlineLF), Qt::Uninitialized);
    for (auto _ : state) {
        const char *s = in.constData();
        char *d = out.data();
        codec.decode(s, s + in.size(), d, out.constData() + out.size(), Tarsin::Codec::NewlineLF);
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_TarsinIntoBuffer);

void BM_Decode_TarsinStreaming4KiB(benchmark::State &state)
{
    const QByteArray &in = encodedInput();
    for (auto _ : state) {
        Tarsin::QuotedPrintableDecoder dec(Tarsin::Codec::NewlineLF);
        const qsizetype n = streamIn4KiB(
            in, [&](const char *&s, const char *se, char *&d, const char *de) { return dec.decode(s, se, d, de); },
            [&](char *&d, const char *de) { return dec.finish(d, de); });
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_TarsinStreaming4KiB);

void BM_Decode_TarsinByteLoop(benchmark::State &state)
{
    const QByteArray &in = encodedInput();
    QByteArray out(in.size() + 2, Qt::Uninitialized);
    for (auto _ : state) {
        Tarsin::QuotedPrintableDecoder dec(Tarsin::Codec::NewlineLF);
        dec.setFastPathEnabled(false);
        const char *s = in.constData();
        char *d = out.data();
        dec.decode(s, s + in.size(), d, out.constData() + out.size());
        dec.finish(d, out.constData() + out.size());
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_TarsinByteLoop);

void BM_Decode_GMime(benchmark::State &state)
{
    const QByteArray &in = encodedInput();
    GMimeEncoding encoding;
    g_mime_encoding_init_decode(&encoding, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    std::vector<char> out(g_mime_encoding_outlen(&encoding, size_t(in.size())));
    for (auto _ : state) {
        g_mime_encoding_reset(&encoding);
        const size_t n = g_mime_encoding_flush(&encoding, in.constData(), size_t(in.size()), out.data());
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}
BENCHMARK(BM_Decode_GMime);

// Console output as usual, plus a table of throughput and ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // With --benchmark_repetitions the medians are kept.
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median)
                continue;
            const std::string name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && medians.count(name))
                continue;
            const auto it = run.counters.find("bytes_per_second");
            if (it == run.counters.end())
                continue;
            mbPerSecond[name] = it->second.value / 1e6;
            if (median)
                medians.insert(name);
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
            std::printf("\nQuoted-printable %s (MB/s of input)   MB/s   Tarsin one-shot / this\n", op);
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
    std::set<std::string> medians;
};

} // namespace

int main(int argc, char **argv)
{
    g_mime_init();

    // Build the inputs before anything is timed, and check that GMime reads
    // Tarsin's encoding as the input.
    const QByteArray &text = textInput();
    const QByteArray &encoded = encodedInput();
    qsizetype high = 0;
    for (const char c : text)
        high += uchar(c) >= 0x80;
    GMimeEncoding encoding;
    g_mime_encoding_init_decode(&encoding, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    std::vector<char> gmimeOut(g_mime_encoding_outlen(&encoding, size_t(encoded.size())));
    const size_t n = g_mime_encoding_flush(&encoding, encoded.constData(), size_t(encoded.size()),
                                           gmimeOut.data());
    const bool agree = QByteArrayView(gmimeOut.data(), qsizetype(n)) == QByteArrayView(text);
    std::printf("input %lld bytes, %.1f%% of them 8-bit; encoded %lld bytes; "
                "GMime decodes it %s\n",
                static_cast<long long>(text.size()), 100.0 * double(high) / double(text.size()),
                static_cast<long long>(encoded.size()), agree ? "back to the input" : "DIFFERENTLY");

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
