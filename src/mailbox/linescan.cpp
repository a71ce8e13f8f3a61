// Finding line starts with "F" or ">": with SSE2 the bytes at p - 1 and p
// are compared with '\n' and with 'F' and '>' sixteen positions at once, so
// base64 bodies (where few lines begin with either) pass at memory speed;
// else memchr finds each line end and the byte behind it is looked at.

#include "mailbox/linescan_p.h"

#include <cstring>

#ifdef __SSE2__
#  include <emmintrin.h>
#endif

namespace Tarsin {

namespace {

inline bool isMark(char c)
{
    return c == 'F' || c == '>';
}

} // namespace

const char *findMarkedLineStartBytewise(const char *from, const char *end)
{
    for (const char *q = from; q < end; ++q) {
        if (q[-1] == '\n' && isMark(*q))
            return q;
    }
    return end;
}

const char *findMarkedLineStart(const char *from, const char *end)
{
    const char *q = from;
#ifdef __SSE2__
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i f = _mm_set1_epi8('F');
    const __m128i quote = _mm_set1_epi8('>');
    while (end - q >= 16) {
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q - 1));
        const __m128i at = _mm_loadu_si128(reinterpret_cast<const __m128i *>(q));
        const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(at, f), _mm_cmpeq_epi8(at, quote));
        const int hits = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(before, newline), marks));
        if (hits)
            return q + __builtin_ctz(unsigned(hits));
        q += 16;
    }
    return findMarkedLineStartBytewise(q, end);
#else
    // The line end before q, then each one memchr finds.
    const char *newline = q - 1;
    for (;;) {
        if (*newline == '\n' && newline + 1 < end && isMark(newline[1]))
            return newline + 1;
        const void *next = newline + 1 < end ? std::memchr(newline + 1, '\n', size_t(end - newline - 1)) : nullptr;
        if (!next)
            return end;
        newline = static_cast<const char *>(next);
    }
#endif
}

} // namespace Tarsin
