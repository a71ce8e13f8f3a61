// The AVX2 yEnc kernels (yenckernels_p.h).
//
// Decoding, 32 bytes a block, as the AVX-512 kernel does it (yenc_avx512.cpp)
// with byte masks from VPMOVMSKB; without a compress instruction the data
// bytes of each 8-byte group are packed by a PSHUFB whose indexes come from
// a table over the group's 8-bit mask.
//
// Encoding, 8 bytes a step: a table over the escape mask of the 8 bytes
// gives the PSHUFB that spreads them over up to 16 output bytes, leaving a
// zero where a "=" goes, and a second table the "=" to OR in.

#include "codecs/yenckernels_p.h"

#ifdef TARSIN_X86_KERNELS

#include <immintrin.h>

#include <array>

#define TARSIN_TARGET_AVX2 __attribute__((target("avx2,bmi,popcnt")))

namespace Tarsin {

namespace YencKernels {

namespace {

// For each 8-bit escape mask: the PSHUFB indexes that put each byte after
// its "=" slot (a zero), and the "=" bytes for those slots.
struct ExpandTables {
    std::array<std::array<char, 16>, 256> shuffle;
    std::array<std::array<char, 16>, 256> equals;
};

constexpr ExpandTables makeExpandTables()
{
    ExpandTables t{};
    for (int mask = 0; mask < 256; ++mask) {
        int n = 0;
        for (int i = 0; i < 8; ++i) {
            if (mask & (1 << i)) {
                t.shuffle[mask][n] = zeroIndex;
                t.equals[mask][n++] = '=';
            }
            t.shuffle[mask][n] = char(i);
            t.equals[mask][n++] = 0;
        }
        while (n < 16) {
            t.shuffle[mask][n] = zeroIndex;
            t.equals[mask][n++] = 0;
        }
    }
    return t;
}

alignas(64) constexpr ExpandTables expandTables = makeExpandTables();

TARSIN_TARGET_AVX2 inline quint32 byteMask(__m256i v, __m256i c)
{
    return quint32(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, c)));
}

// Stores the bytes of the 8-byte group of v (its 16-byte half, the group
// at offset 0 or 8 of it) that keep selects, and advances d past them.
TARSIN_TARGET_AVX2 inline void storeGroup(__m128i half, int group, quint32 keep, char *&d)
{
    __m128i index = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(compressTable[keep].data()));
    if (group)
        index = _mm_add_epi8(index, _mm_set1_epi8(8)); // 0x80 stays above 0x7F
    _mm_storel_epi64(reinterpret_cast<__m128i *>(d), _mm_shuffle_epi8(half, index));
    d += _mm_popcnt_u32(keep);
}

} // namespace

TARSIN_TARGET_AVX2 void decodeAvx2(const char *&s, const char *send, char *&d, const char *dend)
{
    const __m256i equals = _mm256_set1_epi8('=');
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i dot = _mm256_set1_epi8('.');
    const __m256i offset = _mm256_set1_epi8(42);
    const __m256i escapeOffset = _mm256_set1_epi8(64);
    while (send - s > 32 && dend - d >= 32) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s));
        const quint32 eq = byteMask(in, equals);
        const quint32 newline = byteMask(in, lf);
        const quint32 ret = byteMask(in, cr);
        __m256i out = _mm256_sub_epi8(in, offset);
        if ((eq | newline | ret) == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), out);
            s += 32;
            d += 32;
            continue;
        }
        quint32 length = 32;
        if ((eq | newline) != 0) {
            const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s + 1));
            const quint32 nextEq = byteMask(next, equals);
            const quint32 nextEnd = byteMask(next, lf) | byteMask(next, cr);
            const quint32 nextDot = byteMask(next, dot);
            const quint32 hard = (eq & (nextEnd | nextEq)) | (newline & (nextEq | nextDot | nextEnd));
            if (hard != 0)
                length = _tzcnt_u32(hard);
            if (length > 0 && (eq >> (length - 1)) & 1)
                --length;
            if (length == 0)
                return;
        }
        const quint32 take = length >= 32 ? ~quint32(0) : (quint32(1) << length) - 1;
        const quint32 keep = ~(eq | newline | ret) & take;
        // 0xFF in the bytes after an "=": 64 more to subtract.
        const quint32 escaped = (eq << 1) & take;
        const __m256i bits = _mm256_setr_epi64x(0x8040201008040201LL, 0x8040201008040201LL,
                                                0x8040201008040201LL, 0x8040201008040201LL);
        const __m256i spread = _mm256_shuffle_epi8(
            _mm256_set1_epi32(int(escaped)),
            _mm256_setr_epi64x(0x0000000000000000LL, 0x0101010101010101LL, 0x0202020202020202LL,
                               0x0303030303030303LL));
        const __m256i escapedBytes = _mm256_cmpeq_epi8(_mm256_and_si256(spread, bits), bits);
        out = _mm256_sub_epi8(out, _mm256_and_si256(escapedBytes, escapeOffset));
        const __m128i low = _mm256_castsi256_si128(out);
        const __m128i high = _mm256_extracti128_si256(out, 1);
        storeGroup(low, 0, keep & 0xFF, d);
        storeGroup(low, 1, (keep >> 8) & 0xFF, d);
        storeGroup(high, 0, (keep >> 16) & 0xFF, d);
        storeGroup(high, 1, keep >> 24, d);
        s += length;
        if (length < 32)
            return;
    }
}

TARSIN_TARGET_AVX2 void encodeAvx2(const uchar *&s, const uchar *send, char *&d, const char *dend,
                                   int &column, int lineLength)
{
    if (column < 1)
        return;
    const __m128i offset = _mm_set1_epi8(42);
    const __m128i escapeOffset = _mm_set1_epi8(64);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i equals = _mm_set1_epi8('=');
    while (send - s > 8 && dend - d >= 16) {
        const int room = lineLength - 1 - column;
        if (room <= 0)
            return;
        const __m128i c = _mm_add_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(s)), offset);
        const __m128i critical = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(c, zero), _mm_cmpeq_epi8(c, lf)),
                                              _mm_or_si128(_mm_cmpeq_epi8(c, cr), _mm_cmpeq_epi8(c, equals)));
        const quint32 esc = quint32(_mm_movemask_epi8(critical)) & 0xFF;
        const __m128i data = _mm_add_epi8(c, _mm_and_si128(critical, escapeOffset));
        const __m128i out = _mm_or_si128(
            _mm_shuffle_epi8(data, _mm_loadu_si128(reinterpret_cast<const __m128i *>(expandTables.shuffle[esc].data()))),
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(expandTables.equals[esc].data())));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d), out);
        const int outLength = 8 + int(_mm_popcnt_u32(esc));
        if (outLength <= room) {
            s += 8;
            d += outLength;
            column += outLength;
            continue;
        }
        // The line ends in this group: the bytes whose output fits stay.
        int taken = 0;
        int written = 0;
        while (taken < 8) {
            const int width = (esc >> taken) & 1 ? 2 : 1;
            if (written + width > room)
                break;
            written += width;
            ++taken;
        }
        s += taken;
        d += written;
        column += written;
        return;
    }
}

} // namespace YencKernels

} // namespace Tarsin

#endif // TARSIN_X86_KERNELS
