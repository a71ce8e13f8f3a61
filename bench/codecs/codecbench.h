// What the codec benchmarks share: the input sizes every case is measured at
// (1 KiB, in the first-level cache; 1 MiB, in the second- or third-level
// cache; 64 MiB, from memory), the measurements made alike for every codec
// and direction, and the tables that put each case's implementations side by
// side, as MB/s of input and as ratios, at each size.
//
// At 1 KiB each iteration takes the next of 1024 different inputs of that
// size (1 MiB in all, in the second- or third-level cache). Fed the same
// 1 KiB over and over, or a few dozen of them, a processor's branch
// predictor learns the input by heart, which a mail client, meeting each
// message part once, never sees: branchy code then looks two or three times
// faster than it is.
//
// Benchmarks are named "BM_<case>_<implementation>/<input size>", e.g.
// "BM_EncodeB_Tarsin/1048576"; the size is the benchmark's argument.

#ifndef TARSIN_BENCH_CODECBENCH_H
#define TARSIN_BENCH_CODECBENCH_H

#include "../../tests/randombytes.h"
#include "../benchreport.h"

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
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

using TarsinTest::randomBytes;

// 1 MiB of them, made once.
inline const QByteArray &randomMiB()
{
    static const QByteArray data = randomBytes(1024 * 1024);
    return data;
}

// The inputs of one size that the iterations take in turn.
using Pool = std::vector<QByteArray>;

// How many inputs a pool of that size holds.
inline int poolCount(qsizetype size)
{
    return size <= 4096 ? 1024 : 1;
}

// The pool of inputs of each size, made once on first use by make(size).
class SizedInputs
{
public:
    using Maker = std::function<Pool(qsizetype)>;
    explicit SizedInputs(Maker make) : make(std::move(make)) {}

    const Pool &operator()(qsizetype size)
    {
        auto found = pools.find(size);
        if (found == pools.end())
            found = pools.emplace(size, make(size)).first;
        return found->second;
    }

private:
    Maker make;
    std::map<qsizetype, Pool> pools;
};

// Pools cut from one input of all their bytes, made by make(total size).
inline SizedInputs::Maker slicesOf(std::function<QByteArray(qsizetype)> make)
{
    return [make](qsizetype size) {
        const int count = poolCount(size);
        const QByteArray all = make(size * count);
        Pool pool;
        for (int i = 0; i < count; ++i)
            pool.push_back(all.mid(i * size, size));
        return pool;
    };
}

// Pools made of another's inputs, each converted (encoded, for instance).
inline SizedInputs::Maker converted(SizedInputs *from, std::function<QByteArray(const QByteArray &)> convert)
{
    return [from, convert](qsizetype size) {
        Pool pool;
        for (const QByteArray &in : (*from)(size))
            pool.push_back(convert(in));
        return pool;
    };
}

// Takes the inputs of a pool in turn.
class Turns
{
public:
    explicit Turns(const Pool &pool) : pool(pool) {}
    const QByteArray &next()
    {
        const QByteArray &in = pool[at];
        at = at + 1 == pool.size() ? 0 : at + 1;
        return in;
    }
    qsizetype largest() const
    {
        qsizetype n = 0;
        for (const QByteArray &in : pool)
            n = std::max(n, in.size());
        return n;
    }

private:
    const Pool &pool;
    size_t at = 0;
};

// A benchmark body for one case: runs the iterations over the pool.
using Body = std::function<void(benchmark::State &, const Pool &)>;

// Registers "BM_<caseName>_<impl>" at every size of codecSizes(); input(size)
// gives the pool it reads. The bytes processed are the inputs' (their mean
// size a turn).
inline void registerCase(const std::string &caseName, const std::string &impl,
                         std::function<const Pool &(qsizetype)> input, Body body)
{
    const std::string name = "BM_" + caseName + "_" + impl;
    benchmark::internal::Benchmark *b = benchmark::RegisterBenchmark(
        name.c_str(), [input, body](benchmark::State &state) {
            const Pool &pool = input(qsizetype(state.range(0)));
            body(state, pool);
            double bytes = 0;
            for (const QByteArray &in : pool)
                bytes += double(in.size());
            state.SetBytesProcessed(qint64(double(state.iterations()) * bytes / double(pool.size())));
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
    return [convert](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        for (auto _ : state) {
            QByteArray out = convert(turns.next());
            benchmark::DoNotOptimize(out.data());
        }
    };
}

// step(s, se, d, de) runs a whole conversion through the cursors.
using CursorStep = void (*)(const char *&, const char *, char *&, const char *);

inline Body intoKeptBuffer(qsizetype (*maxOutput)(qsizetype), CursorStep step)
{
    return [maxOutput, step](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        QByteArray out(maxOutput(turns.largest()), Qt::Uninitialized);
        for (auto _ : state) {
            const QByteArray &in = turns.next();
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
    return [maxOutput, step](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        for (auto _ : state) {
            const QByteArray &in = turns.next();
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
    return [](benchmark::State &state, const Pool &pool) {
        Turns turns(pool);
        std::vector<char> out(size_t(turns.largest()));
        for (auto _ : state) {
            const QByteArray &in = turns.next();
            std::memcpy(out.data(), in.constData(), size_t(in.size()));
            benchmark::DoNotOptimize(out.data());
            benchmark::ClobberMemory();
        }
    };
}

// Benchmarks of one input made once, for programs that measure a single
// size. A Direction is a struct with
//   static const QByteArray &input();   the bytes read, built once
//   static qsizetype maxOutput(qsizetype n);
//                                       room the pointer form needs for n bytes
//   static void intoBuffer(const char *&s, const char *se, char *&d, const char *de);
//                                       the pointer form over all of [s, se)
// and each runs the matching body above over it.
template<class Direction, QByteArray (*convert)(const QByteArray &)>
void BM_OneShot(benchmark::State &state)
{
    oneShot(convert)(state, Pool{Direction::input()});
    state.SetBytesProcessed(state.iterations() * Direction::input().size());
}

template<class Direction>
void BM_IntoBuffer(benchmark::State &state)
{
    intoKeptBuffer(&Direction::maxOutput, &Direction::intoBuffer)(state, Pool{Direction::input()});
    state.SetBytesProcessed(state.iterations() * Direction::input().size());
}

// A memcpy of Direction::input(): the bandwidth reference.
template<class Direction>
void BM_Memcpy(benchmark::State &state)
{
    memcpyReference()(state, Pool{Direction::input()});
    state.SetBytesProcessed(state.iterations() * Direction::input().size());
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
