// The counting allocator of countingallocator.h: glibc's allocator behind
// its internal names (__libc_malloc, ...), with every block's usable size
// added to or taken from an atomic count.

#include "countingallocator.h"

#if defined(__has_feature)
#  if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#    define TARSIN_TESTS_SANITIZED 1
#  endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#  define TARSIN_TESTS_SANITIZED 1
#endif

#include <atomic>
#include <cerrno>
#include <malloc.h>

namespace {

std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> blocks{0};
std::atomic<bool> counting{true};

} // namespace

namespace CountingAllocator {

#ifdef TARSIN_TESTS_SANITIZED
bool isActive() { return false; }
#else
bool isActive() { return true; }
#endif

std::size_t liveBytes() { return live.load(); }
std::size_t peakBytes() { return peak.load(); }
void resetPeak() { peak.store(live.load()); }
std::size_t allocations() { return blocks.load(); }
void setCounting(bool on) { counting.store(on); }

Scope::Scope() : mStart(liveBytes()), mStartAllocations(CountingAllocator::allocations()) { resetPeak(); }
std::size_t Scope::allocations() const { return CountingAllocator::allocations() - mStartAllocations; }
std::size_t Scope::peak() const { return peakBytes() > mStart ? peakBytes() - mStart : 0; }
std::size_t Scope::kept() const { return liveBytes() > mStart ? liveBytes() - mStart : 0; }

} // namespace CountingAllocator

#ifndef TARSIN_TESTS_SANITIZED

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *__libc_memalign(size_t, size_t);
}

namespace {

void *counted(void *p)
{
    if (p && counting.load(std::memory_order_relaxed)) {
        blocks.fetch_add(1, std::memory_order_relaxed);
        const std::size_t now = live.fetch_add(malloc_usable_size(p)) + malloc_usable_size(p);
        std::size_t seen = peak.load();
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
    }
    return p;
}

void uncount(void *p)
{
    if (p && counting.load(std::memory_order_relaxed))
        live.fetch_sub(malloc_usable_size(p));
}

} // namespace

extern "C" {

void *malloc(size_t size) { return counted(__libc_malloc(size)); }
void *calloc(size_t n, size_t size) { return counted(__libc_calloc(n, size)); }
void free(void *p)
{
    uncount(p);
    __libc_free(p);
}
void *realloc(void *p, size_t size)
{
    // A block that moves existed twice for a moment: the new one is counted
    // before the old one is taken off. One that grows or shrinks in place
    // is counted at its new size only.
    const std::size_t before = p ? malloc_usable_size(p) : 0;
    void *const q = __libc_realloc(p, size);
    if (!q)
        return q; // p is untouched
    const bool on = counting.load(std::memory_order_relaxed);
    if (q == p) {
        if (on)
            live.fetch_sub(before);
        return counted(q);
    }
    counted(q);
    if (on)
        live.fetch_sub(before);
    return q;
}
void *memalign(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }
void *aligned_alloc(size_t alignment, size_t size) { return counted(__libc_memalign(alignment, size)); }
int posix_memalign(void **out, size_t alignment, size_t size)
{
    void *const p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = counted(p);
    return 0;
}

} // extern "C"

#endif
