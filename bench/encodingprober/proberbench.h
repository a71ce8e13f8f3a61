// What the prober benchmarks share: feeding a prober 64 KiB chunks, the
// benchmark of a Tarsin prober (which also counts the calls of operator new
// while data is fed, reported as "news") and that of ICU's ucsdet on the same
// bytes. Include it in exactly one source file of a program: it replaces the
// global operator new and delete.
#ifndef TARSIN_BENCH_PROBERBENCH_H
#define TARSIN_BENCH_PROBERBENCH_H

#include "encodingprober/charsetprober_p.h"

#include <benchmark/benchmark.h>
#include <unicode/ucsdet.h>

#include <QtCore/QByteArray>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace TarsinBench {

using velencodingprober::dxCharSetProber;

inline std::atomic<long> newCalls{0};

constexpr qsizetype textSize = 1 << 20;
constexpr qsizetype chunkSize = 64 << 10;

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

} // namespace TarsinBench

// Every allocation with new is counted; the probers must make none while
// data is fed.
void *operator new(std::size_t size)
{
    TarsinBench::newCalls.fetch_add(1, std::memory_order_relaxed);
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

#endif
