// Growth of time with size, for the tests that hold a function to linear
// time on hostile input: the calling thread's CPU time of a call, best of a
// few runs (other programs on the machine cost wall-clock time, not this
// thread's CPU time; the best run drops the rest of the noise). Tests
// compare sizes k and 8k with a generous bound, never a time.
#ifndef TARSIN_TESTS_CPUTIME_H
#define TARSIN_TESTS_CPUTIME_H

#include <ctime>
#include <algorithm>

namespace CpuTime {

inline double threadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The least CPU time of `runs` calls of f.
template<typename F>
double best(F f, int runs = 3)
{
    double least = 1e300;
    for (int i = 0; i < runs; ++i) {
        const double start = threadSeconds();
        f();
        least = std::min(least, threadSeconds() - start);
    }
    return least;
}

// Time at 8 times the size over time at the size: about 8 when linear, 64
// when quadratic.
template<typename Make, typename F>
double growthOver8x(Make make, F f, long long size)
{
    const auto small = make(size);
    const auto large = make(8 * size);
    return best([&] { f(large); }) / std::max(best([&] { f(small); }), 1e-6);
}

} // namespace CpuTime

#endif
