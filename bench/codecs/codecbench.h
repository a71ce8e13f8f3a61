// The measurements that the codec benchmarks make alike for each codec and
// direction: a one-shot form (QByteArray in, QByteArray out) and the pointer
// form writing into a buffer that is kept, as the C peers are measured.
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

namespace TarsinBench {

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

} // namespace TarsinBench

#endif // TARSIN_BENCH_CODECBENCH_H
