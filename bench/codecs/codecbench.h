// What the codec benchmarks share: the input sizes every case is measured at
// (1 KiB, in the first-level cache; 1 MiB, in the second- or third-level
// cache; 64 MiB, from memory), the measurements made alike for every codec
// and direction, and the tables that put each case's implementations side by
// side, as MB/s of input and as ratios, at each size.
//
// Benchmarks are named "BM_<case>_<implementation>/<input size>", e.g.
// "BM_EncodeB_Tarsin/1048576"; the size is the benchmark's argument.

#ifndef TARSIN_BENCH_CODECBENCH_H
#define TARSIN_BENCH_CODECBENCH_H

#include "../benchreport.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace TarsinBench {

inline const std::vector<qsizetype> &codecSizes()
{
    static const std::vector<qsizetype> sizes = {1024, 1024 * 1024, 64 * 1024 * 1024};
    return sizes;
}

inline std::string sizeLabel(qsizetype n)
{
    if (n >= 1024 * 1024)
        return std::to_string(n / (1024 * 1024)) + " MiB";
    if (n >= 1024)
        return std::to_string(n / 1024) + " KiB";
    return std::to_string(n) + " B";
}

// An input of each size, made once on first use by make(size).
class SizedInputs
{
public:
    explicit SizedInputs(std::function<QByteArray(qsizetype)> make) : make(std::move(make)) {}

    const QByteArray &operator()(qsizetype size)
    {
        auto found = inputs.find(size);
        if (found == inputs.end())
            found = inputs.emplace(size, make(size)).first;
        return found->second;
    }

private:
    std::function<QByteArray(qsizetype)> make;
    std::map<qsizetype, QByteArray> inputs;
};

// A benchmark body for one case: run(state, input) does the work of one
// iteration; the bytes processed are the input's.
using Body = std::function<void(benchmark::State &, const QByteArray &)>;

// Registers "BM_<caseName>_<impl>" at every size of codecSizes(); input(size)
// gives the bytes it reads.
inline void registerCase(const std::string &caseName, const std::string &impl,
                         std::function<const QByteArray &(qsizetype)> input, Body body)
{
    const std::string name = "BM_" + caseName + "_" + impl;
    benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(
        name.c_str(), [input, body](benchmark::State &state) {
            const QByteArray &in = input(qsizetype(state.range(0)));
            body(state, in);
            state.SetBytesProcessed(qint64(state.iterations()) * in.size());
        });
    for (qsizetype n : codecSizes())
        b->Arg(int64_t(n));
}

// The measurements every codec gets. The one-shot form and streaming into a
// freshly allocated buffer both pay for a new result (and, at 64 MiB, for
// its page faults); streaming into a buffer that is kept shows the speed of
// the conversion itself, as the C peers are measured.
inline Body oneShot(QByteArray (*convert)(const QByteArray &))
{
    return [convert](benchmark::State &state, const QByteArray &in) {
        for (auto _ : state) {
            QByteArray out = convert(in);
            benchmark::DoNotOptimize(out.data());
        }
    };
}

// step(s, se, d, de) runs a whole conversion through the cursors.
using CursorStep = void (*)(const char *&, const char *, char *&, const char *);

inline Body intoKeptBuffer(qsizetype (*maxOutput)(qsizetype), CursorStep step)
{
    return [maxOutput, step](benchmark::State &state, const QByteArray &in) {
        QByteArray out(maxOutput(in.size()), Qt::Uninitialized);
        for (auto _ : state) {
            const char *s = in.constData();
            char *d = out.data();
            step(s, s + in.size(), d, out.constData() + out.size());
            benchmark::DoNotOptimize(d);
            benchmark::ClobberMemory();
        }
    };
}

inline Body intoFreshBuffer(qsizetype (*maxOutput)(qsizetype), CursorStep step)
{
    return [maxOutput, step](benchmark::State &state, const QByteArray &in) {
        for (auto _ : state) {
            QByteArray out(maxOutput(in.size()), Qt::Uninitialized);
            const char *s = in.constData();
            char *d = out.data();
            step(s, s + in.size(), d, out.constData() + out.size());
            out.truncate(d - out.constData());
            benchmark::DoNotOptimize(out.data());
        }
    };
}

// The bandwidth reference: a copy of the input into a kept buffer.
inline Body memcpyReference()
{
    return [](benchmark::State &state, const QByteArray &in) {
        std::vector<char> out(size_t(in.size()));
        for (auto _ : state) {
            std::memcpy(out.data(), in.constData(), size_t(in.size()));
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    };
}

// A table for one case: the MB/s of each implementation at each size, then
// the ratios of `ours` to each of the others, then those of the pairs in
// `more` (first / second). Implementations are given as (name in the
// benchmark, label); rows whose runs are missing (filtered out) are left out.
inline void printSizeTable(const RatioReporter &reporter, const std::string &title,
                           const std::string &caseName, const std::string &ours,
                           const std::vector<std::pair<std::string, std::string>> &impls,
                           const std::vector<std::pair<std::string, std::string>> &more = {})
{
    const auto &rates = reporter.mbPerSecond();
    const auto rate = [&](const std::string &impl, qsizetype n) -> double {
        const auto found = rates.find("BM_" + caseName + "_" + impl + "/" + std::to_string(n));
        return found == rates.end() ? 0 : found->second;
    };
    const auto present = [&](const std::string &impl) {
        for (qsizetype n : codecSizes())
            if (rate(impl, n) > 0)
                return true;
        return false;
    };
    if (!present(ours))
        return;
    const auto labelOf = [&](const std::string &name) {
        for (const auto &impl : impls)
            if (impl.first == name)
                return impl.second;
        return name;
    };

    std::printf("\n%-52s", title.c_str());
    for (qsizetype n : codecSizes())
        std::printf(" %10s", sizeLabel(n).c_str());
    std::printf("\n");
    // MB/s without decimals, ratios with two and an "x"; "-" when missing.
    const auto cell = [](double v, bool ratio) {
        if (v <= 0)
            std::printf(" %10s", "-");
        else if (ratio)
            std::printf(" %9.2fx", v);
        else
            std::printf(" %10.0f", v);
    };
    for (const auto &[impl, label] : impls) {
        if (!present(impl))
            continue;
        std::printf("  %-50s", (label + ", MB/s").c_str());
        for (qsizetype n : codecSizes())
            cell(rate(impl, n), false);
        std::printf("\n");
    }
    std::vector<std::pair<std::string, std::string>> ratios;
    for (const auto &impl : impls)
        if (impl.first != ours)
            ratios.emplace_back(ours, impl.first);
    ratios.insert(ratios.end(), more.begin(), more.end());
    for (const auto &[first, second] : ratios) {
        if (!present(first) || !present(second))
            continue;
        std::printf("  %-50s", (labelOf(first) + " / " + labelOf(second)).c_str());
        for (qsizetype n : codecSizes()) {
            const double a = rate(first, n);
            const double b = rate(second, n);
            cell(a > 0 && b > 0 ? a / b : 0, true);
        }
        std::printf("\n");
    }
    std::fflush(stdout);
}

} // namespace TarsinBench

#endif // TARSIN_BENCH_CODECBENCH_H
