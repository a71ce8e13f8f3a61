// The measurements that the codec benchmarks make alike for each codec and
// direction: a one-shot form (QByteArray in, QByteArray out), the pointer
// form writing into a buffer that is kept, as the C peers are measured, and
// a memcpy of the input as the bandwidth reference.
// Figures are bytes of input per second.
//
// A Direction is a struct with
//   static const QByteArray &input();   the bytes read, built once
//   static qsizetype maxOutput(qsizetype n);
//                                       room the pointer form needs for n bytes
//   static void intoBuffer(const char *&s, const char *se, char *&d, const char *de);
//                                       the pointer form over all of [s, se)

#ifndef TARSIN_BENCH_CODECBENCH_H
#define TARSIN_BENCH_CODECBENCH_H

#include <benchmark/benchmark.h>

#include <QtCore/QByteArray>

#include <cstring>
#include <random>
#include <vector>

namespace TarsinBench {

// 1 MiB of random bytes from a fixed seed, the same in every program.
inline const QByteArray &randomMiB()
{
    static const QByteArray data = [] {
        QByteArray bytes(1024 * 1024, Qt::Uninitialized);
        std::mt19937 random(20240601);
        for (char &c : bytes)
            c = char(random() & 0xFF);
        return bytes;
    }();
    return data;
}

// convert(Direction::input()) once per iteration.
template<class Direction, QByteArray (*convert)(const QByteArray &)>
void BM_OneShot(benchmark::State &state)
{
    const QByteArray &in = Direction::input();
    for (auto _ : state) {
        QByteArray out = convert(in);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

template<class Direction>
void BM_IntoBuffer(benchmark::State &state)
{
    const QByteArray &in = Direction::input();
    QByteArray out(Direction::maxOutput(in.size()), Qt::Uninitialized);
    for (auto _ : state) {
        const char *s = in.constData();
        char *d = out.data();
        Direction::intoBuffer(s, s + in.size(), d, out.constData() + out.size());
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

// A memcpy of Direction::input(): the bandwidth reference.
template<class Direction>
void BM_Memcpy(benchmark::State &state)
{
    const QByteArray &in = Direction::input();
    std::vector<char> out(size_t(in.size()));
    for (auto _ : state) {
        std::memcpy(out.data(), in.constData(), size_t(in.size()));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * in.size());
}

} // namespace TarsinBench

#endif // TARSIN_BENCH_CODECBENCH_H
