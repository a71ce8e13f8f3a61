// Encoding whole header values: Tarsin::encodeRFC2047Header, which folds
// the value into lines and makes encoded words of at most 75 characters,
// beside Tarsin::encodeRFC2047String, which wraps the same text into one
// encoded word and is the floor of any encoder of it (the conversion and
// the base64 alone).
//
// The texts: ordinary non-ASCII words among ASCII ones ("Grüße aus Köln")
// as a 1 KiB value and as 2 MiB of UTF-16, and Cyrillic in windows-1251. The
// table after the runs gives, for each text, the header encoder's throughput
// against the string encoder's (0.5x: it takes twice the time). On a shared
// machine pin and repeat, for example
//   taskset -c 3 bench_headerencoder --benchmark_repetitions=8 \
//       --benchmark_enable_random_interleaving=true --benchmark_min_time=0.2
// The 2 MiB figures depend on where glibc puts arrays of megabytes: mapped
// afresh for each call (the default until a freed one raises the threshold),
// the string encoder pays a page fault every 4 KiB of its two arrays; from
// the heap it pays none. For the heap case on both sides run with
//   GLIBC_TUNABLES=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824

#include <tarsin/codecs.h>

#include "../benchreport.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace {

struct Text {
    const char *unit; // UTF-8, repeated
    const char *charset;
};

const Text texts[] = {
    {"Sch\xC3\xB6ne Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln ", "UTF-8"},
    {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xB8\xD0\xB7 "
     "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD1\x8B ", "windows-1251"},
};

// The text of texts[index] repeated to about units UTF-16 units.
QString textOf(int index, qsizetype units)
{
    const QString unit = QString::fromUtf8(texts[index].unit);
    return unit.repeated(qMax<qsizetype>(1, units / unit.size()));
}

template<bool header>
void encode(benchmark::State &state)
{
    const int index = int(state.range(0));
    const QString text = textOf(index, state.range(1) / 2);
    const QByteArray charset = texts[index].charset;
    for (auto _ : state) {
        QByteArray out = header ? Tarsin::encodeRFC2047Header(text, "Subject", charset)
                                : Tarsin::encodeRFC2047String(text, charset);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(qint64(state.iterations()) * text.size() * 2);
}

void BM_Header(benchmark::State &state) { encode<true>(state); }
void BM_String(benchmark::State &state) { encode<false>(state); }

// texts[], bytes of UTF-16
void sizes(benchmark::internal::Benchmark *b)
{
    b->Args({0, 1 << 10})->Args({0, 2 << 20})->Args({1, 1 << 10})->Args({1, 2 << 20});
}

BENCHMARK(BM_Header)->Apply(sizes);
BENCHMARK(BM_String)->Apply(sizes);

} // namespace

int main(int argc, char **argv)
{
    return TarsinBench::runBenchmarks(argc, argv, [](const auto &reporter) {
        reporter.printTable(
            "Header / String, MB/s of UTF-16",
            {{"UTF-8 words, 1 KiB", "BM_Header/0/1024", "BM_String/0/1024"},
             {"UTF-8 words, 2 MiB", "BM_Header/0/2097152", "BM_String/0/2097152"},
             {"windows-1251 words, 1 KiB", "BM_Header/1/1024", "BM_String/1/1024"},
             {"windows-1251 words, 2 MiB", "BM_Header/1/2097152", "BM_String/1/2097152"}});
    });
}
