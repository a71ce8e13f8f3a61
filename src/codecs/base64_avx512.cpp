// The AVX-512 base64 kernel, for x86 processors with AVX-512 VBMI (Intel
// since Ice Lake, AMD since Zen 4): 48 bytes into 64 characters and back in
// one 512-bit register, after the published method of Muła and Lemire
// ("Base64 encoding and decoding at almost the speed of a memory copy",
// 2019), with byte permutes as the lookups.
//
// Encoding: a byte permute (vpermb) spreads each group's three bytes over a
// 32-bit lane as the SSSE3 kernel does; one multishift (vpmultishiftqb) then
// takes each 6-bit value into a byte of its own, and a second byte permute
// looks the values up in the alphabet, which is one register. MIME lines are
// written straight from the register: where a line ends inside it, the
// characters after the line end are stored again, moved on by the length of
// the line end, under a mask.
//
// Decoding: a two-register byte permute (vpermi2b) looks all 128 7-bit bytes
// up at once, giving each character's value, or a set high bit for a byte
// outside the alphabet; two multiply-adds join the values of each group into
// its 24 bits, as in the SSSE3 kernel, and a byte permute packs the 48 bytes.
// The group loops of base64_x86_p.h do the rest (line ends, damage, padding).

#include "codecs/base64kernels_p.h"

#ifdef TARSIN_X86_KERNELS

#include <algorithm>
#include <cstdint>

#define TARSIN_BASE64_TARGET \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,avx2")))
#define TARSIN_BASE64_WITH_AVX2 1
// GCC 12 takes the undefined registers of the masked forms inside the
// AVX-512 intrinsics for uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "codecs/base64_x86_p.h"

namespace Tarsin {
namespace Base64Kernels {

namespace {

// vpermb controls: the bytes of group g (3g, 3g + 1, 3g + 2) to lane g as
// 3g + 1, 3g, 3g + 2, 3g + 1 (so the low 16 bits hold the first two bytes,
// big-endian, and the high 16 bits the last two); and the three bytes of each
// decoded lane, high byte first, packed into the low 48 bytes.
struct PermuteTables {
    alignas(64) uchar encodeSpread[64];
    alignas(64) uchar decodePack[64];

    constexpr PermuteTables() : encodeSpread(), decodePack()
    {
        for (int g = 0; g < 16; ++g) {
            encodeSpread[4 * g] = uchar(3 * g + 1);
            encodeSpread[4 * g + 1] = uchar(3 * g);
            encodeSpread[4 * g + 2] = uchar(3 * g + 2);
            encodeSpread[4 * g + 3] = uchar(3 * g + 1);
        }
        for (int j = 0; j < 48; ++j)
            decodePack[j] = uchar(j / 3 * 4 + 2 - j % 3);
    }
};
inline constexpr PermuteTables permuteTables;

// Where each of the four 6-bit values of a lane starts: bits 10 and 4 of the
// low half, 22 and 16 of the high half, in both lanes of each 64-bit word.
constexpr quint64 encodeShifts = 0x3036242a1016040aull;

TARSIN_BASE64_INLINE __m512i load64(const void *p)
{
    return _mm512_load_si512(p);
}

constexpr quint64 lowBytes(unsigned n)
{
    return n >= 64 ? ~quint64(0) : (quint64(1) << n) - 1;
}

// How far ahead of the loads the input is asked for: from memory the
// hardware prefetcher alone leaves the loops waiting.
constexpr int prefetchDistance = 4096;

struct Block64 {
    using Reg = __m512i;
    static constexpr int chars = 64;
    static constexpr int bytes = 48;
    static constexpr int encodeReads = 64;

    static TARSIN_BASE64_INLINE __m512i encodeRegister(__m512i in)
    {
        const __m512i spread = _mm512_permutexvar_epi8(load64(permuteTables.encodeSpread), in);
        const __m512i values = _mm512_multishift_epi64_epi8(
            _mm512_set1_epi64(qint64(encodeShifts)), spread);
        return _mm512_permutexvar_epi8(values, load64(Base64Tables::alphabet));
    }

    static TARSIN_BASE64_INLINE void encode(const uchar *s, char *d)
    {
        _mm512_storeu_si512(d, encodeRegister(_mm512_loadu_si512(s)));
    }

    static TARSIN_BASE64_INLINE __m512i load(const uchar *s)
    {
        _mm_prefetch(reinterpret_cast<const char *>(s) + prefetchDistance, _MM_HINT_T0);
        return _mm512_loadu_si512(s);
    }

    static TARSIN_BASE64_INLINE __m512i values(__m512i c)
    {
        return _mm512_permutex2var_epi8(load64(Base64Tables::decodeMap.marked), c,
                                        load64(Base64Tables::decodeMap.marked + 64));
    }

    static TARSIN_BASE64_INLINE quint64 nonAlphabet(__m512i c)
    {
        // A byte with the high bit set looks up its low seven bits.
        return _mm512_movepi8_mask(_mm512_or_si512(values(c), c));
    }

    static TARSIN_BASE64_INLINE quint64 padding(__m512i c)
    {
        return _mm512_cmpeq_epi8_mask(c, _mm512_set1_epi8('='));
    }

    static TARSIN_BASE64_INLINE __m512i decode(__m512i c)
    {
        const __m512i pairs = _mm512_maddubs_epi16(values(c), _mm512_set1_epi32(0x01400140));
        const __m512i lanes = _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00011000));
        return _mm512_permutexvar_epi8(load64(permuteTables.decodePack), lanes);
    }

    static TARSIN_BASE64_INLINE void store(__m512i v, uchar *d)
    {
        _mm512_mask_storeu_epi8(d, lowBytes(48), v);
    }

    static TARSIN_BASE64_INLINE void storeWide(__m512i v, uchar *d)
    {
        _mm512_storeu_si512(d, v);
    }

    static TARSIN_BASE64_INLINE void storePrefix(__m512i v, uchar *d, unsigned n)
    {
        _mm512_mask_storeu_epi8(d, lowBytes(n), v);
    }
};

constexpr int lineChars = 4 * int(base64GroupsPerLine);

// Output far larger than the caches goes to memory anyway. There it is
// written with non-temporal stores, which spare the processor reading each
// destination line before it writes it (a third of the memory traffic): the
// loops work into a buffer in the first-level cache, a piece at a time, and
// each piece is streamed to the destination.
constexpr std::ptrdiff_t streamingThreshold = std::ptrdiff_t(8) << 20;
constexpr int bounceSize = 8192;

TARSIN_BASE64_INLINE void streamOut(char *d, const char *s, std::ptrdiff_t n)
{
    const std::ptrdiff_t head =
        std::min<std::ptrdiff_t>(n, std::ptrdiff_t(-reinterpret_cast<std::uintptr_t>(d) & 63));
    std::memcpy(d, s, size_t(head));
    d += head;
    s += head;
    n -= head;
    for (; n >= 64; n -= 64, d += 64, s += 64)
        _mm512_stream_si512(reinterpret_cast<__m512i *>(d), _mm512_loadu_si512(s));
    std::memcpy(d, s, size_t(n));
}

// The 64-character blocks; leaves fewer than 64 readable bytes, or too
// little room, to the caller.
TARSIN_BASE64_TARGET void encodeBlocks64(const uchar *&sRef, const uchar *const sEnd,
                                         char *&dRef, const char *const dEnd,
                                         quint32 *groupsOnLine, bool crlf)
{
    const uchar *s = sRef;
    char *d = dRef;

    if (!groupsOnLine) {
        while (sEnd - s >= 48 + 64 && dEnd - d >= 128) {
            Block64::encode(s, d);
            Block64::encode(s + 48, d + 64);
            s += 96;
            d += 128;
        }
        while (sEnd - s >= 64 && dEnd - d >= 64) {
            Block64::encode(s, d);
            s += 48;
            d += 64;
        }
    } else {
        const int lineEnd = crlf ? 2 : 1;
        int onLine = int(*groupsOnLine) * 4; // characters
        while (sEnd - s >= 64 && dEnd - d >= 64 + 2 * lineEnd) {
            if (onLine == lineChars) {
                // The byte loop breaks the line in front of the next group.
                if (crlf)
                    *d++ = '\r';
                *d++ = '\n';
                onLine = 0;
            }
            _mm_prefetch(reinterpret_cast<const char *>(s) + prefetchDistance, _MM_HINT_T0);
            const __m512i v = Block64::encodeRegister(_mm512_loadu_si512(s));
            s += 48;
            _mm512_storeu_si512(d, v);
            const int left = lineChars - onLine;
            if (left >= 64) {
                d += 64;
                onLine += 64;
                continue;
            }
            // The line ends after `left` characters: those after it again,
            // behind the line end.
            _mm512_mask_storeu_epi8(d + lineEnd, ~quint64(0) << left, v);
            if (crlf)
                d[left] = '\r';
            d[left + lineEnd - 1] = '\n';
            d += 64 + lineEnd;
            onLine = 64 - left;
        }
        *groupsOnLine = quint32(onLine / 4);
    }
    sRef = s;
    dRef = d;
}

} // namespace

TARSIN_BASE64_TARGET void encodeAvx512(const uchar *&s, const uchar *const sEnd, char *&d,
                                       const char *const dEnd, quint32 *groupsOnLine, bool crlf)
{
    if (sEnd - s >= streamingThreshold && dEnd - d >= streamingThreshold) {
        // 48 blocks a piece (with their line ends, fewer than 3200
        // characters): the piece is written out before its lines leave the
        // first-level cache.
        constexpr std::ptrdiff_t pieceBytes = 48 * 48 + 16;
        alignas(64) char bounce[bounceSize];
        while (sEnd - s >= pieceBytes && dEnd - d >= 2 * bounceSize) {
            char *b = bounce;
            encodeBlocks64(s, s + pieceBytes, b, bounce + bounceSize, groupsOnLine, crlf);
            streamOut(d, bounce, b - bounce);
            d += b - bounce;
        }
        _mm_sfence();
    }
    encodeBlocks64(s, sEnd, d, dEnd, groupsOnLine, crlf);
    // The last blocks, in smaller steps.
    encodeBlocks<Block32>(s, sEnd, d, dEnd, groupsOnLine, crlf);
}

TARSIN_BASE64_TARGET void decodeAvx512(const uchar *&s, const uchar *sEnd, uchar *&d,
                                       const uchar *dEnd)
{
    if (sEnd - s >= streamingThreshold && dEnd - d >= streamingThreshold) {
        // 8 KiB of characters a piece, at most 6 KiB of bytes.
        constexpr std::ptrdiff_t pieceChars = 8192;
        alignas(64) uchar bounce[bounceSize];
        while (sEnd - s >= pieceChars && dEnd - d >= 2 * bounceSize) {
            uchar *b = bounce;
            const uchar *const pieceEnd = s + pieceChars;
            decodeBlocks<Block64>(s, pieceEnd, b, bounce + bounceSize);
            streamOut(reinterpret_cast<char *>(d), reinterpret_cast<const char *>(bounce),
                      b - bounce);
            d += b - bounce;
            // Stopped by what it read ("=", a split group): the loops below
            // stop there too.
            if (pieceEnd - s >= Block64::chars)
                break;
        }
        _mm_sfence();
    }
    decodeBlocks<Block64>(s, sEnd, d, dEnd);
    // The last 16 to 63 characters.
    decodeBlocks<Block32>(s, sEnd, d, dEnd);
    decodeBlocks<Block16>(s, sEnd, d, dEnd);
}

} // namespace Base64Kernels
} // namespace Tarsin

#pragma GCC diagnostic pop

#endif // TARSIN_X86_KERNELS
