// The group loops of the x86 base64 kernels, written once over a block type
// and included by base64_ssse3.cpp, base64_avx2.cpp and base64_avx512.cpp
// only. Each of those
// defines TARSIN_BASE64_TARGET, the target attribute of its instruction set,
// before it includes this file. Everything here has internal linkage, so each
// file compiles its own copy for its instruction set and no function built
// for one can be picked up by code built for another.
//
// A block type B gives:
//   chars, bytes      characters and bytes of a block (16/12, 32/24 or 64/48)
//   encodeReads       bytes encode() reads for its `bytes` (a little more)
//   encode(s, d)      bytes at s into characters at d
//   load(s)           chars characters into a register
//   nonAlphabet(c)    bit i set when character i is not in the alphabet
//   padding(c)        bit i set when character i is "="
//   decode(c)         the bytes of an all-alphabet block, in the low bytes
//   store(v, d)       the `bytes` bytes of decode() exactly
//   storeWide(v, d)   those and garbage up to `chars` bytes (only where a
//                     later store of the same call covers the garbage)
//   storePrefix(v, d, n)  the first n bytes, n < bytes
#ifndef TARSIN_BASE64_X86_P_H
#define TARSIN_BASE64_X86_P_H

#ifndef TARSIN_BASE64_TARGET
#  error "define TARSIN_BASE64_TARGET before including base64_x86_p.h"
#endif

#include "codecs/base64kernels_p.h"

#include <immintrin.h>

#include <cstddef>
#include <cstring>

// Everything is forced inline into the loops, which are compiled for the
// same target, so the constants stay in registers.
#define TARSIN_BASE64_INLINE TARSIN_BASE64_TARGET inline __attribute__((always_inline))

namespace Tarsin {
namespace Base64Kernels {
namespace {

using Base64Tables::alphabet;

// A 16-byte table of base64kernels_p.h in a register.
TARSIN_BASE64_INLINE __m128i table16(const qint8 (&table)[16])
{
    return _mm_load_si128(reinterpret_cast<const __m128i *>(table));
}

// One group the plain way: three bytes at s, four characters at d.
TARSIN_BASE64_INLINE void encodeGroup(const uchar *s, char *d)
{
    d[0] = alphabet[s[0] >> 2];
    d[1] = alphabet[(s[0] << 4 & 0x30) | s[1] >> 4];
    d[2] = alphabet[(s[1] << 2 & 0x3C) | s[2] >> 6];
    d[3] = alphabet[s[2] & 0x3F];
}

// Copies n (below 32) bytes without a call.
TARSIN_BASE64_INLINE void copySmall(uchar *d, const uchar *s, unsigned n)
{
    if (n >= 16) {
        std::memcpy(d, s, 16);
        std::memcpy(d + n - 8, s + n - 8, 8); // n is at most 21 here
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else {
        for (unsigned i = 0; i < n; ++i)
            d[i] = s[i];
    }
}

// Sixteen characters a block, in 128-bit registers.
//
// Encoding: the three bytes of each group are spread over a 32-bit lane so
// that two 16-bit multiplications move its four 6-bit values into the
// lane's four bytes; a 16-entry shuffle table then adds the offset from each
// value to its character in the alphabet.
//
// Decoding checks the characters by nibbles: each high nibble has a class
// bit (hiClass), and for each low nibble loNotIn holds the classes in which
// it is not an alphabet character. High nibble 2 is "+" and "/" (low B and
// F), 3 the digits (0-9), 4 and 6 letters from low 1, 5 and 7 letters up to
// low A; every other high nibble, those of bytes with the high bit set
// included, is bit 0x10, which every low nibble excludes. A second shuffle
// by high nibble gives the offset from character to value.
struct Block16 {
    using Reg = __m128i;
    static constexpr int chars = 16;
    static constexpr int bytes = 12;
    static constexpr int encodeReads = 16;

    static TARSIN_BASE64_INLINE __m128i encodeRegister(__m128i in)
    {
        const __m128i spread = table16(Base64Tables::encodeSpread);
        const __m128i offsets = table16(Base64Tables::encodeOffsets);
        in = _mm_shuffle_epi8(in, spread);
        // Values 0 (bits 15-10 of the low word) and 2 (bits 11-6 of the high
        // word) down to bytes 0 and 2; values 1 and 3 up to bytes 1 and 3.
        const __m128i ac = _mm_mulhi_epu16(_mm_and_si128(in, _mm_set1_epi32(0x0fc0fc00)),
                                           _mm_set1_epi32(0x04000040));
        const __m128i bd = _mm_mullo_epi16(_mm_and_si128(in, _mm_set1_epi32(0x003f03f0)),
                                           _mm_set1_epi32(0x01000010));
        const __m128i values = _mm_or_si128(ac, bd);
        // Offset index: 0 for "a"-"z", 1-10 digits, 11 "+", 12 "/", 13 "A"-"Z".
        __m128i index = _mm_subs_epu8(values, _mm_set1_epi8(51));
        const __m128i upper = _mm_cmpgt_epi8(_mm_set1_epi8(26), values);
        index = _mm_or_si128(index, _mm_and_si128(upper, _mm_set1_epi8(13)));
        return _mm_add_epi8(_mm_shuffle_epi8(offsets, index), values);
    }

    static TARSIN_BASE64_INLINE void encode(const uchar *s, char *d)
    {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d), encodeRegister(in));
    }

    static TARSIN_BASE64_INLINE __m128i load(const uchar *s)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
    }

    static TARSIN_BASE64_INLINE unsigned nonAlphabet(__m128i c)
    {
        const __m128i loNotIn = table16(Base64Tables::decodeLoNotIn);
        const __m128i hiClass = table16(Base64Tables::decodeHiClass);
        const __m128i nibble = _mm_set1_epi8(0x0F);
        const __m128i hi = _mm_and_si128(_mm_srli_epi32(c, 4), nibble);
        const __m128i lo = _mm_and_si128(c, nibble);
        const __m128i bad = _mm_and_si128(_mm_shuffle_epi8(loNotIn, lo),
                                          _mm_shuffle_epi8(hiClass, hi));
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bad, _mm_setzero_si128()))) ^ 0xFFFFu;
    }

    static TARSIN_BASE64_INLINE unsigned padding(__m128i c)
    {
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(c, _mm_set1_epi8('='))));
    }

    static TARSIN_BASE64_INLINE __m128i decode(__m128i c)
    {
        // Offset from character to value by high nibble, with "/" moved to
        // index 1: "/" +16, "+" +19, digits +4, "A"-"Z" -65, "a"-"z" -71.
        const __m128i toValue = table16(Base64Tables::decodeToValue);
        const __m128i hi = _mm_and_si128(_mm_srli_epi32(c, 4), _mm_set1_epi8(0x0F));
        const __m128i slash = _mm_cmpeq_epi8(c, _mm_set1_epi8('/'));
        const __m128i values = _mm_add_epi8(c, _mm_shuffle_epi8(toValue, _mm_add_epi8(hi, slash)));
        // Per 32-bit lane: v0 v1 v2 v3 -> (v0 << 6 | v1, v2 << 6 | v3) -> 24
        // bits, then the three bytes of each lane, high byte first.
        const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
        const __m128i lanes = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
        return _mm_shuffle_epi8(lanes, table16(Base64Tables::decodePack));
    }

    static TARSIN_BASE64_INLINE void store(__m128i v, uchar *d)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i *>(d), v);
        const quint32 last = quint32(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
        std::memcpy(d + 8, &last, 4);
    }

    static TARSIN_BASE64_INLINE void storeWide(__m128i v, uchar *d)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d), v);
    }

    static TARSIN_BASE64_INLINE void storePrefix(__m128i v, uchar *d, unsigned n)
    {
        alignas(16) uchar out[16];
        _mm_store_si128(reinterpret_cast<__m128i *>(out), v);
        copySmall(d, out, n);
    }
};

#ifdef TARSIN_BASE64_WITH_AVX2
// 32 characters a block, for the files built for AVX2 and above: the same
// steps as the 16-character blocks, in the two 128-bit lanes of a 256-bit
// register. Each lane encodes 12 bytes into 16 characters or decodes 16
// characters into 12 bytes, and a final permutation joins the two lanes' 12
// decoded bytes.

// A 16-byte table of base64kernels_p.h in both lanes of a 256-bit register.
TARSIN_BASE64_INLINE __m256i bothLanes(const qint8 (&table)[16])
{
    return _mm256_broadcastsi128_si256(table16(table));
}

struct Block32 {
    using Reg = __m256i;
    static constexpr int chars = 32;
    static constexpr int bytes = 24;
    static constexpr int encodeReads = 28;

    static TARSIN_BASE64_INLINE void encode(const uchar *s, char *d)
    {
        // Bytes 0-11 into the low lane, 12-23 into the high one.
        __m256i in = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s))),
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 12)), 1);
        const __m256i spread = bothLanes(Base64Tables::encodeSpread);
        const __m256i offsets = bothLanes(Base64Tables::encodeOffsets);
        in = _mm256_shuffle_epi8(in, spread);
        const __m256i ac = _mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0fc0fc00)),
                                              _mm256_set1_epi32(0x04000040));
        const __m256i bd = _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003f03f0)),
                                              _mm256_set1_epi32(0x01000010));
        const __m256i values = _mm256_or_si256(ac, bd);
        __m256i index = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
        const __m256i upper = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), values);
        index = _mm256_or_si256(index, _mm256_and_si256(upper, _mm256_set1_epi8(13)));
        const __m256i out = _mm256_add_epi8(_mm256_shuffle_epi8(offsets, index), values);
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), out);
    }

    static TARSIN_BASE64_INLINE __m256i load(const uchar *s)
    {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(s));
    }

    static TARSIN_BASE64_INLINE unsigned nonAlphabet(__m256i c)
    {
        const __m256i loNotIn = bothLanes(Base64Tables::decodeLoNotIn);
        const __m256i hiClass = bothLanes(Base64Tables::decodeHiClass);
        const __m256i nibble = _mm256_set1_epi8(0x0F);
        const __m256i hi = _mm256_and_si256(_mm256_srli_epi32(c, 4), nibble);
        const __m256i lo = _mm256_and_si256(c, nibble);
        const __m256i bad = _mm256_and_si256(_mm256_shuffle_epi8(loNotIn, lo),
                                             _mm256_shuffle_epi8(hiClass, hi));
        return ~unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bad, _mm256_setzero_si256())));
    }

    static TARSIN_BASE64_INLINE unsigned padding(__m256i c)
    {
        return unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(c, _mm256_set1_epi8('='))));
    }

    static TARSIN_BASE64_INLINE __m256i decode(__m256i c)
    {
        const __m256i toValue = bothLanes(Base64Tables::decodeToValue);
        const __m256i hi = _mm256_and_si256(_mm256_srli_epi32(c, 4), _mm256_set1_epi8(0x0F));
        const __m256i slash = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/'));
        const __m256i values = _mm256_add_epi8(
            c, _mm256_shuffle_epi8(toValue, _mm256_add_epi8(hi, slash)));
        const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
        const __m256i lanes = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        const __m256i packed = _mm256_shuffle_epi8(
            lanes, bothLanes(Base64Tables::decodePack));
        // The low lane's 12 bytes, then the high lane's.
        return _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    }

    static TARSIN_BASE64_INLINE void store(__m256i v, uchar *d)
    {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm256_castsi256_si128(v));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(d + 16), _mm256_extracti128_si256(v, 1));
    }

    static TARSIN_BASE64_INLINE void storeWide(__m256i v, uchar *d)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), v);
    }

    static TARSIN_BASE64_INLINE void storePrefix(__m256i v, uchar *d, unsigned n)
    {
        alignas(32) uchar out[32];
        _mm256_store_si256(reinterpret_cast<__m256i *>(out), v);
        copySmall(d, out, n);
    }
};
#endif // TARSIN_BASE64_WITH_AVX2

// A whole line of 19 groups: 57 bytes at s, 76 characters at d. Reads 61
// bytes: the last 16 characters come from the 12 bytes at s + 45, which
// write again the 4 characters before them.
template<class B>
TARSIN_BASE64_INLINE void encodeLine(const uchar *s, char *d)
{
    for (int k = 0; k + B::bytes <= 48; k += B::bytes)
        B::encode(s + k, d + k / 3 * 4);
    Block16::encode(s + 45, d + 60);
}

template<class B>
TARSIN_BASE64_TARGET void encodeBlocks(const uchar *&sRef, const uchar *const sEnd, char *&dRef,
                                       const char *const dEnd, quint32 *groupsOnLine, bool crlf)
{
    const uchar *s = sRef;
    char *d = dRef;

    if (!groupsOnLine) {
        // One line: blocks while they can be read and fit; the caller takes
        // the last groups.
        while (sEnd - s >= B::bytes + B::encodeReads && dEnd - d >= 2 * B::chars) {
            B::encode(s, d);
            B::encode(s + B::bytes, d + B::chars);
            s += 2 * B::bytes;
            d += 2 * B::chars;
        }
        while (sEnd - s >= B::encodeReads && dEnd - d >= B::chars) {
            B::encode(s, d);
            s += B::bytes;
            d += B::chars;
        }
        while (sEnd - s >= Block16::encodeReads && dEnd - d >= Block16::chars) {
            Block16::encode(s, d);
            s += Block16::bytes;
            d += Block16::chars;
        }
        sRef = s;
        dRef = d;
        return;
    }

    const std::ptrdiff_t lineEnd = crlf ? 2 : 1;
    quint32 onLine = *groupsOnLine;
    for (;;) {
        if (onLine == base64GroupsPerLine) {
            // The byte loop breaks the line in front of the next group; here
            // only when that group follows at once.
            if (sEnd - s < 3 || dEnd - d < lineEnd + 4)
                break;
            if (crlf)
                *d++ = '\r';
            *d++ = '\n';
            onLine = 0;
        }
        if (onLine == 0 && sEnd - s >= 61 && dEnd - d >= 76) {
            encodeLine<B>(s, d);
            s += 57;
            d += 76;
            onLine = base64GroupsPerLine;
            continue;
        }
        // Part of a line: as many groups as the line, the input and the room
        // allow. The line is finished group by group if need be; otherwise
        // the caller takes what blocks leave.
        const std::ptrdiff_t lineLeft = std::ptrdiff_t(base64GroupsPerLine - onLine);
        std::ptrdiff_t groups = lineLeft;
        if ((sEnd - s) / 3 < groups)
            groups = (sEnd - s) / 3;
        if ((dEnd - d) / 4 < groups)
            groups = (dEnd - d) / 4;
        std::ptrdiff_t done = 0;
        for (; groups - done >= B::bytes / 3 && sEnd - s >= B::encodeReads; done += B::bytes / 3) {
            B::encode(s, d);
            s += B::bytes;
            d += B::chars;
        }
        for (; groups - done >= 4 && sEnd - s >= Block16::encodeReads; done += 4) {
            Block16::encode(s, d);
            s += Block16::bytes;
            d += Block16::chars;
        }
        if (groups == lineLeft) {
            for (; done < groups; ++done) {
                encodeGroup(s, d);
                s += 3;
                d += 4;
            }
        }
        onLine += quint32(done);
        if (onLine != base64GroupsPerLine)
            break;
    }
    *groupsOnLine = onLine;
    sRef = s;
    dRef = d;
}

// Whether whole lines of `chars` characters can be decoded as such: a whole
// number of groups, blocks of B and at most one Block16 at the end.
template<class B>
constexpr bool isLineLength(std::ptrdiff_t chars)
{
    return chars >= 16 && chars <= 256 && chars % 4 == 0 && chars % B::chars <= 16;
}

// Decodes one line of `chars` alphabet characters followed by LF or CR LF
// at s, where there is room for its bytes and more. Returns the length of
// the line end, or 0 (having written nothing) when the line is anything else.
template<class B>
TARSIN_BASE64_INLINE std::ptrdiff_t decodeLine(const uchar *s, uchar *d, std::ptrdiff_t chars)
{
    const std::ptrdiff_t lineEnd = s[chars] == '\n' ? 1 : s[chars] == '\r' && s[chars + 1] == '\n' ? 2 : 0;
    if (!lineEnd)
        return 0;
    // Every character first, so that nothing is written for a line that
    // turns out to be different; the last block ends with the line.
    quint64 other = 0;
    std::ptrdiff_t k = 0;
    for (; k + B::chars <= chars; k += B::chars)
        other |= B::nonAlphabet(B::load(s + k));
    const bool tail = k != chars;
    if (tail)
        other |= Block16::nonAlphabet(Block16::load(s + chars - 16));
    if (other)
        return 0;
    for (k = 0; k + B::chars <= chars; k += B::chars, d += B::bytes) {
        const typename B::Reg v = B::decode(B::load(s + k));
        if (k + 2 * B::chars <= chars)
            B::storeWide(v, d); // the next block writes over its garbage
        else
            B::store(v, d);
    }
    // The last block repeats the groups before it, with the same bytes.
    if (tail)
        Block16::store(Block16::decode(Block16::load(s + chars - 16)),
                       d - k / 4 * 3 + (chars - 16) / 4 * 3);
    return lineEnd;
}

template<class B>
TARSIN_BASE64_TARGET void decodeBlocks(const uchar *&sRef, const uchar *const sEnd, uchar *&dRef,
                                       const uchar *const dEnd)
{
    const uchar *s = sRef;
    uchar *d = dRef;
    constexpr quint64 allChars = B::chars == 64 ? ~quint64(0) : (quint64(1) << B::chars) - 1;

    // Mail wraps base64 text in lines of one length (76 characters in
    // MIME, 64 in PEM). Once a run of alphabet characters from the start of
    // a line has ended in a line end, the following lines are tried as
    // whole lines of that length.
    const uchar *runStart = s;
    std::ptrdiff_t lineChars = 0;

    while (sEnd - s >= B::chars && dEnd - d >= B::bytes) {
        if (s == runStart && lineChars) {
            // The line's bytes must leave room: with the destination full the
            // byte loop would not skip the line end.
            const std::ptrdiff_t lineBytes = lineChars / 4 * 3;
            while (sEnd - s >= lineChars + 2 && dEnd - d > lineBytes) {
                const std::ptrdiff_t lineEnd = decodeLine<B>(s, d, lineChars);
                if (!lineEnd)
                    break;
                s += lineChars + lineEnd;
                d += lineBytes;
            }
            runStart = s;
            if (sEnd - s < B::chars || dEnd - d < B::bytes)
                break;
        }

        // Two blocks of alphabet characters at once, the usual case.
        if (sEnd - s >= 2 * B::chars && dEnd - d >= 2 * B::bytes) {
            const typename B::Reg c0 = B::load(s);
            const typename B::Reg c1 = B::load(s + B::chars);
            if ((B::nonAlphabet(c0) | B::nonAlphabet(c1)) == 0) {
                B::storeWide(B::decode(c0), d);
                B::store(B::decode(c1), d + B::bytes);
                s += 2 * B::chars;
                d += 2 * B::bytes;
                continue;
            }
        }

        const typename B::Reg c = B::load(s);
        const quint64 other = B::nonAlphabet(c);
        if (other == 0) {
            B::store(B::decode(c), d);
            s += B::chars;
            d += B::bytes;
            continue;
        }

        // The alphabet characters in front of the first other byte, in
        // whole groups.
        const unsigned run = unsigned(__builtin_ctzll(other));
        const unsigned groups = run / 4;
        if (groups) {
            B::storePrefix(B::decode(c), d, 3 * groups);
            d += 3 * groups;
        }
        if (run % 4 != 0) {
            // A group split by that byte, which the byte loop puts together.
            s += 4 * groups;
            break;
        }
        const std::ptrdiff_t runChars = s + run - runStart;
        if ((s[run] == '\n' || s[run] == '\r') && isLineLength<B>(runChars))
            lineChars = runChars;

        // Skip to the next alphabet character or "=" of the block; the byte
        // loop takes "=". (It skips too: the destination is not full, since
        // it had room for a whole block.)
        const quint64 pad = B::padding(c);
        const quint64 next = ((~other | pad) & allChars) >> run << run;
        s += next ? unsigned(__builtin_ctzll(next)) : unsigned(B::chars);
        runStart = s;
        if (pad & next & (0 - next))
            break;
    }
    sRef = s;
    dRef = d;
}

} // namespace
} // namespace Base64Kernels
} // namespace Tarsin

#endif // TARSIN_BASE64_X86_P_H
