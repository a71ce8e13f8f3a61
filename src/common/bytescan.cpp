// The needle and high-byte scan: sixteen bytes at a time with SSE2, else
// eight at a time, where bytes equal to the needle show up as zero bytes of
// word XOR needle-in-every-byte and are found with the usual has-zero-byte
// test. The last bytes are read with one load that overlaps bytes already
// seen.

#include "common/bytescan_p.h"
#include "common/swar_p.h"

#include <cstring>

#ifdef __SSE2__
#  include <emmintrin.h>
#endif

namespace Tarsin {

ByteScan scanForByte(const char *const begin, const char *const end, const char needle)
{
    const ByteScan foundIt = {true, true};
    const char *p = begin;
    quint64 high = 0;
#ifdef __SSE2__
    const __m128i needle16 = _mm_set1_epi8(needle);
    int high16 = 0;
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(v, needle16)))
            return foundIt;
        high16 |= _mm_movemask_epi8(v);
        p += 16;
    }
    if (high16)
        high = highBits;
#endif
    auto testWord = [&](const char *at) {
        quint64 word;
        memcpy(&word, at, 8);
        high |= word;
        return hasByte(word, uchar(needle)) != 0;
    };
    while (end - p >= 8) {
        if (testWord(p))
            return foundIt;
        p += 8;
    }
    if (p != end) {
        if (end - begin >= 8) {
            if (testWord(end - 8))
                return foundIt;
        } else {
            for (; p != end; ++p) {
                high |= uchar(*p);
                if (*p == needle)
                    return foundIt;
            }
        }
    }
    ByteScan scan;
    scan.highBytes = (high & highBits) != 0;
    return scan;
}

} // namespace Tarsin
