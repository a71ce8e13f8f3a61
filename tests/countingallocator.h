// A counting allocator for tests that bound the memory a call takes: a test
// program that compiles countingallocator.cpp has malloc, calloc, realloc,
// free and their aligned forms replaced (for the whole process, Qt and the
// library included) by forms that count the bytes live and the peak.
// Not available under a sanitizer, which has its own allocator.
#ifndef TARSIN_TESTS_COUNTINGALLOCATOR_H
#define TARSIN_TESTS_COUNTINGALLOCATOR_H

#include <cstddef>

namespace CountingAllocator {

// False under AddressSanitizer, ThreadSanitizer or MemorySanitizer: the
// figures are then all 0.
bool isActive();
// Bytes allocated and not yet freed, as malloc_usable_size() gives them.
std::size_t liveBytes();
// The highest liveBytes() since the last resetPeak().
std::size_t peakBytes();
// Sets the peak to the bytes live now.
void resetPeak();
// Blocks allocated so far (a realloc() counts as one).
std::size_t allocations();
// Whether allocations are counted: on from the start. A benchmark that runs
// on many threads turns it off but for its memory measurements, so that its
// threads do not share the counters' cache line for every malloc().
void setCounting(bool on);

// The extra bytes a call needed: the peak during it less the bytes live
// before it, and what it left live (its result), so that peak() - kept()
// is the memory it used beyond its result.
class Scope
{
public:
    Scope();
    std::size_t peak() const; // peak above the start
    std::size_t kept() const; // live now above the start
    std::size_t allocations() const; // blocks allocated since the start
private:
    std::size_t mStart;
    std::size_t mStartAllocations;
};

} // namespace CountingAllocator

#endif
