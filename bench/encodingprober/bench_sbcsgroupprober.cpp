// Throughput of dxSBCSGroupProber on 1 MiB of Russian (six code pages),
// Bulgarian, Greek and Hebrew (logical and visual) text, and of
// dxLatin1Prober on 1 MiB of Western European text, with ICU's charset
// detector (ucsdet) on the same bytes in the same run. The text is the
// held-out samples of tests/encodingprober/data, repeated to 1 MiB, and is
// fed in 64 KiB chunks to a freshly reset prober per iteration.
//
// Each prober benchmark also counts the calls of operator new while data is
// fed ("news"): the probers allocate nothing per byte or per chunk; the
// filter buffers come from malloc, one per chunk.
//
// Run: build/bench/bench/encodingprober/bench_sbcsgroupprober
//      [--benchmark_filter=Greek]
// After the runs a table gives each text's throughput and the ratio of the
// prober's to ICU's.

#include "encodingprober/latin1prober_p.h"
#include "encodingprober/sbcsgroupprober_p.h"

#include <benchmark/benchmark.h>
#include <unicode/ucsdet.h>

#include <QFile>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

using namespace velencodingprober;

namespace {

std::atomic<long> newCalls{0};

constexpr qsizetype textSize = 1 << 20;
constexpr qsizetype chunkSize = 64 << 10;

QByteArray oneMebibyte(const char *fixture)
{
    QFile file(QStringLiteral(TARSIN_TEST_DATA "/") + QLatin1String(fixture));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", fixture);
        std::exit(2);
    }
    const QByteArray sample = file.readAll();
    QByteArray text;
    text.reserve(textSize + sample.size());
    while (text.size() < textSize)
        text += sample;
    text.truncate(textSize);
    return text;
}

void feed(dxCharSetProber &prober, const QByteArray &text)
{
    for (qsizetype at = 0; at < text.size(); at += chunkSize)
        prober.handleData(text.constData() + at, unsigned(qMin(chunkSize, text.size() - at)));
}

template <class Prober>
void BM_Tarsin(benchmark::State &state, const QByteArray &text)
{
    Prober prober;
    feed(prober, text);
    const std::string name = prober.charSetName(); // what it detected
    long news = 0;
    for (auto _ : state) {
        prober.reset();
        const long before = newCalls.load(std::memory_order_relaxed);
        feed(prober, text);
        news += newCalls.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(prober.confidence());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetLabel(name);
    state.counters["news"] = benchmark::Counter(double(news), benchmark::Counter::kAvgIterations);
}

void BM_ICU(benchmark::State &state, const QByteArray &text)
{
    UErrorCode status = U_ZERO_ERROR;
    UCharsetDetector *detector = ucsdet_open(&status);
    std::string name;
    for (auto _ : state) {
        status = U_ZERO_ERROR;
        ucsdet_setText(detector, text.constData(), int32_t(text.size()), &status);
        const UCharsetMatch *match = ucsdet_detect(detector, &status);
        benchmark::DoNotOptimize(match);
        if (match && name.empty())
            name = ucsdet_getName(match, &status);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.SetLabel(name);
    ucsdet_close(detector);
}

// Console output as usual, plus the bytes per second of each run, for the
// table of ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end())
                speeds[run.benchmark_name()] = rate->second.value;
        }
    }
    std::map<std::string, double> speeds;
};

struct Sample {
    const char *label;
    const char *fixture;
    bool latin1; // dxLatin1Prober instead of the single-byte group
};

const Sample samples[] = {
    {"Russian windows-1251", "sbcs-ru.windows-1251.txt", false},
    {"Russian KOI8-R", "sbcs-ru.koi8-r.txt", false},
    {"Russian ISO-8859-5", "sbcs-ru.iso-8859-5.txt", false},
    {"Russian x-mac-cyrillic", "sbcs-ru.x-mac-cyrillic.txt", false},
    {"Russian IBM866", "sbcs-ru.ibm866.txt", false},
    {"Russian IBM855", "sbcs-ru.ibm855.txt", false},
    {"Bulgarian windows-1251", "sbcs-bg.windows-1251.txt", false},
    {"Greek ISO-8859-7", "sbcs-el.iso-8859-7.txt", false},
    {"Hebrew windows-1255", "sbcs-he.windows-1255.txt", false},
    {"Hebrew visual ISO-8859-8", "sbcs-he.visual.iso-8859-8.txt", false},
    {"Western windows-1252", "sbcs-western.windows-1252.txt", true},
};

const char *proberLabel(const Sample &sample)
{
    return sample.latin1 ? "/dxLatin1Prober" : "/dxSBCSGroupProber";
}

} // namespace

// Every allocation with new is counted; the probers must make none while
// data is fed.
void *operator new(std::size_t size)
{
    newCalls.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

int main(int argc, char **argv)
{
    std::vector<QByteArray> texts;
    texts.reserve(std::size(samples));
    for (const Sample &sample : samples) {
        texts.push_back(oneMebibyte(sample.fixture));
        const QByteArray &text = texts.back();
        const std::string label = sample.label;
        if (sample.latin1)
            benchmark::RegisterBenchmark((label + proberLabel(sample)).c_str(),
                                         BM_Tarsin<dxLatin1Prober>, text);
        else
            benchmark::RegisterBenchmark((label + proberLabel(sample)).c_str(),
                                         BM_Tarsin<dxSBCSGroupProber>, text);
        benchmark::RegisterBenchmark((label + "/ICU ucsdet").c_str(), BM_ICU, text);
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n%-28s %14s %14s %8s\n", "1 MiB of", "prober MB/s", "ICU MB/s", "ratio");
    for (const Sample &sample : samples) {
        const std::string label = sample.label;
        const auto ours = reporter.speeds.find(label + proberLabel(sample));
        const auto icu = reporter.speeds.find(label + "/ICU ucsdet");
        if (ours == reporter.speeds.end() || icu == reporter.speeds.end())
            continue;
        std::printf("%-28s %14.1f %14.1f %8.1f\n", sample.label, ours->second / 1e6,
                    icu->second / 1e6, ours->second / icu->second);
    }
    return 0;
}
