// Peak heap use of one call, for tests that hold memory to a multiple of the
// input. Include in exactly one source file of a test program of its own:
// it replaces malloc() and its relatives for the whole program (Qt's
// containers allocate with malloc(), operator new goes through it) and
// counts, on the thread that asks, the usable size of every block.
//
//   HeapCount::Scope scope;
//   const QByteArray out = f(input);
//   scope.peak()    // the most bytes held at once since the scope began
//   scope.allocations()  // how many blocks it took
//
// Under AddressSanitizer, which replaces malloc() itself, nothing is
// counted and available() is false.
#ifndef TARSIN_TESTS_HEAPCOUNT_H
#define TARSIN_TESTS_HEAPCOUNT_H

#include <cstddef>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARSIN_HEAPCOUNT_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TARSIN_HEAPCOUNT_OFF 1
#endif
#endif

namespace HeapCount {

struct Counter {
    bool active = false;
    long long current = 0;
    long long peak = 0;
    long long allocations = 0;
};

inline thread_local Counter counter;

inline void added(void *p)
{
    if (p && counter.active) {
        ++counter.allocations;
        counter.current += (long long)malloc_usable_size(p);
        if (counter.current > counter.peak)
            counter.peak = counter.current;
    }
}

inline void removed(void *p)
{
    if (p && counter.active)
        counter.current -= (long long)malloc_usable_size(p);
}

inline bool available()
{
#ifdef TARSIN_HEAPCOUNT_OFF
    return false;
#else
    return true;
#endif
}

// Counts from its construction; blocks freed that were allocated before
// count below zero, so the peak is above what was held at the start.
class Scope
{
public:
    Scope()
    {
        counter = Counter();
        counter.active = true;
    }
    ~Scope() { counter.active = false; }
    long long peak() const { return counter.peak; }
    long long current() const { return counter.current; }
    // Blocks allocated (and reallocated) since the scope began.
    long long allocations() const { return counter.allocations; }

private:
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

} // namespace HeapCount

#ifndef TARSIN_HEAPCOUNT_OFF
extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
void *__libc_memalign(size_t, size_t);

void *malloc(size_t size)
{
    void *p = __libc_malloc(size);
    HeapCount::added(p);
    return p;
}

void *calloc(size_t n, size_t size)
{
    void *p = __libc_calloc(n, size);
    HeapCount::added(p);
    return p;
}

void *realloc(void *old, size_t size)
{
    HeapCount::removed(old);
    void *p = __libc_realloc(old, size);
    HeapCount::added(p ? p : (size ? old : nullptr));
    return p;
}

void free(void *p)
{
    HeapCount::removed(p);
    __libc_free(p);
}

void *memalign(size_t alignment, size_t size)
{
    void *p = __libc_memalign(alignment, size);
    HeapCount::added(p);
    return p;
}

void *aligned_alloc(size_t alignment, size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void **out, size_t alignment, size_t size)
{
    void *p = memalign(alignment, size);
    if (!p)
        return 12; // ENOMEM
    *out = p;
    return 0;
}
}
#endif

#endif
