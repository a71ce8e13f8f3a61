// Throughput of dxMBCSGroupProber on 1 MiB of Japanese, Chinese and Korean
// text in each multi-byte encoding, and of UnicodeGroupProber on 1 MiB of
// UTF-8, with ICU's charset detector (ucsdet) on the same bytes in the same
// run. The text is the first 1 MiB of the language's corpus
// (tools/langstats/corpus.py, lines that are at least half non-ASCII) when
// python3 and the LibreOffice corpus packages are installed, converted with
// iconv; otherwise the committed samples of tests/encodingprober/
// data, repeated to 1 MiB. It is fed in 64 KiB chunks to a freshly reset
// prober per iteration.
//
// Each prober benchmark also counts the calls of operator new while data is
// fed ("news"): the probers allocate nothing per byte or per chunk; the
// group's filter buffer comes from malloc, one per chunk.
//
// Run: build/bench/bench/encodingprober/bench_mbcsgroupprober
//      [--benchmark_filter=Korean] [--benchmark_repetitions=5]
// After the runs a table gives each text's throughput (the median when
// repeated) and the ratio of the prober's to ICU's.

#include "encodingprober/mbcsgroupprober_p.h"
#include "encodingprober/unicodegroupprober_p.h"

#include "../benchreport.h"

#include <benchmark/benchmark.h>
#include <unicode/ucsdet.h>

#include <QFile>
#include <QProcess>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace velencodingprober;

namespace {

std::atomic<long> newCalls{0};

constexpr qsizetype textSize = 1 << 20;
constexpr qsizetype chunkSize = 64 << 10;

QByteArray toOneMebibyte(const QByteArray &sample)
{
    QByteArray text;
    text.reserve(textSize + sample.size());
    while (text.size() < textSize)
        text += sample;
    text.truncate(textSize);
    return text;
}

QByteArray fromFixture(const char *fixture)
{
    QFile file(QStringLiteral(TARSIN_TEST_DATA "/") + QLatin1String(fixture));
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        std::fprintf(stderr, "cannot read %s\n", fixture);
        std::exit(2);
    }
    return toOneMebibyte(file.readAll());
}

// Empty when the corpus is not available. Characters that the encoding lacks
// are dropped by iconv -c (a converter's substitution bytes would not be
// text in the encoding).
QByteArray fromCorpus(const char *language, const char *codec)
{
    const QString command =
        QStringLiteral("python3 '" TARSIN_SOURCE_DIR "/tools/langstats/corpus.py' --dense 0.5 "
                       "--max-bytes %1 %2 | iconv -c -f UTF-8 -t %3")
            .arg(2 * textSize)
            .arg(QLatin1String(language), QLatin1String(codec));
    QProcess shell;
    shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    if (!shell.waitForFinished(120000) || shell.exitStatus() != QProcess::NormalExit)
        return {};
    const QByteArray text = shell.readAllStandardOutput();
    if (text.size() < 10000)
        return {};
    return toOneMebibyte(text);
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

struct Sample {
    const char *label;
    const char *language; // of the corpus
    const char *codec; // for iconv
    const char *fixture;
    bool unicode; // UnicodeGroupProber instead of the multi-byte group
};

const Sample samples[] = {
    {"Japanese Shift_JIS", "ja", "SHIFT_JIS", "mbcs-ja.shift_jis.txt", false},
    {"Japanese EUC-JP", "ja", "EUC-JP", "mbcs-ja.euc-jp.txt", false},
    {"Simplified Chinese GB18030", "zh-cn", "GB18030", "mbcs-zh-cn.gb18030.txt", false},
    {"Traditional Chinese Big5", "zh-tw", "BIG5", "mbcs-zh-tw.big5.txt", false},
    {"Korean EUC-KR", "ko", "EUC-KR", "mbcs-ko.euc-kr.txt", false},
    {"Japanese UTF-8", "ja", "UTF-8", "mbcs-ja.utf-8.txt", true},
};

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
        QByteArray text = fromCorpus(sample.language, sample.codec);
        std::printf("%s: %s\n", sample.label, text.isEmpty() ? "committed sample, repeated" : "corpus");
        texts.push_back(text.isEmpty() ? fromFixture(sample.fixture) : text);
        const std::string label = sample.label;
        if (sample.unicode)
            benchmark::RegisterBenchmark((label + "/UnicodeGroupProber").c_str(),
                                         BM_Tarsin<UnicodeGroupProber>, texts.back());
        else
            benchmark::RegisterBenchmark((label + "/dxMBCSGroupProber").c_str(),
                                         BM_Tarsin<dxMBCSGroupProber>, texts.back());
        benchmark::RegisterBenchmark((label + "/ICU ucsdet").c_str(), BM_ICU, texts.back());
    }
    return TarsinBench::runBenchmarks(argc, argv, [](const auto &reporter) {
        std::vector<TarsinBench::Ratio> rows;
        for (const Sample &sample : samples) {
            const std::string label = sample.label;
            const char *prober = sample.unicode ? "/UnicodeGroupProber" : "/dxMBCSGroupProber";
            rows.push_back({label, label + prober, label + "/ICU ucsdet"});
        }
        reporter.printTable("1 MiB of text: prober / ICU ucsdet", rows);
    });
}
