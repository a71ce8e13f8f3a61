// The AVX2 base64 kernel: the group loops of base64_x86_p.h over blocks of
// 32 characters, for x86 processors that have AVX2 (Intel since 2013, AMD
// since 2015). The same steps as the 16-character blocks, in the two 128-bit
// lanes of a 256-bit register: each lane encodes 12 bytes into 16 characters
// or decodes 16 characters into 12 bytes, and a final permutation joins the
// two lanes' 12 decoded bytes.

#include "codecs/base64kernels_p.h"

#ifdef TARSIN_X86_KERNELS

#define TARSIN_BASE64_TARGET __attribute__((target("avx2")))
#include "codecs/base64_x86_p.h"

namespace Tarsin {
namespace Base64Kernels {

namespace {

// A 256-bit register holding the same 16 bytes in both lanes.
TARSIN_BASE64_INLINE __m256i bothLanes(__m128i v)
{
    // _mm256_shuffle_epi8 looks up within each lane separately, so both lanes need their own copy
    // of a 16-byte table.
    return _mm256_broadcastsi128_si256(v);
}

// Each lane holds four whole groups, so nothing before the last permutation of decode() needs
// bytes from the other lane. The constants must stay equal to those of Block16, because the group
// loops use both block types on the same data.
struct Block32 {
    using Reg = __m256i;
    static constexpr int chars = 32;
    static constexpr int bytes = 24;
    // The second load of encode() starts at s + 12 and takes 16 bytes, so 4 bytes beyond the 24
    // encoded must be readable.
    static constexpr int encodeReads = 28;

    static TARSIN_BASE64_INLINE void encode(const uchar *s, char *d)
    {
        // Bytes 0-11 into the low lane, 12-23 into the high one.
        __m256i in = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(s))),
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + 12)), 1);
        const __m256i spread = bothLanes(
            _mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10));
        const __m256i offsets = bothLanes(_mm_setr_epi8(71, -4, -4, -4, -4, -4, -4, -4, -4, -4,
                                                        -4, -19, -16, 65, 0, 0));
        in = _mm256_shuffle_epi8(in, spread);
        // The high half of a product is a right shift: by 10 for the low word, by 6 for the high
        // word. For "Man" the words are 0x4D61 and 0x616E, which give 19 and 5 here and 22 and 46
        // from the left shifts below: "TWFu".
        const __m256i ac = _mm256_mulhi_epu16(_mm256_and_si256(in, _mm256_set1_epi32(0x0fc0fc00)),
                                              _mm256_set1_epi32(0x04000040));
        const __m256i bd = _mm256_mullo_epi16(_mm256_and_si256(in, _mm256_set1_epi32(0x003f03f0)),
                                              _mm256_set1_epi32(0x01000010));
        const __m256i values = _mm256_or_si256(ac, bd);
        // Saturation sends 0-51 to index 0, so the OR with 13 below gives exactly 13 for upper
        // case. Value 5 gets 65 and becomes "F", 46 keeps index 0 and gets 71, "u".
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
        const __m256i loNotIn = bothLanes(_mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                                        0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B,
                                                        0x1B, 0x1A));
        const __m256i hiClass = bothLanes(_mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04,
                                                        0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
                                                        0x10, 0x10));
        const __m256i nibble = _mm256_set1_epi8(0x0F);
        // The shift works on 32-bit units and pulls in bits of the neighbouring byte, which the
        // mask removes.
        const __m256i hi = _mm256_and_si256(_mm256_srli_epi32(c, 4), nibble);
        const __m256i lo = _mm256_and_si256(c, nibble);
        // For "/" (0x2F) this is 0x1A & 0x01 = 0, in the alphabet; for "," (0x2C) it is 0x1B &
        // 0x01, not zero.
        const __m256i bad = _mm256_and_si256(_mm256_shuffle_epi8(loNotIn, lo),
                                             _mm256_shuffle_epi8(hiClass, hi));
        return ~unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bad, _mm256_setzero_si256())));
    }

    static TARSIN_BASE64_INLINE unsigned padding(__m256i c)
    {
        return unsigned(_mm256_movemask_epi8(_mm256_cmpeq_epi8(c, _mm256_set1_epi8('='))));
    }

    // decodeBlocks() also passes blocks with other characters in them. Such a character spoils
    // only the three bytes of its own group, so the groups in front of it are still right for
    // storePrefix().
    static TARSIN_BASE64_INLINE __m256i decode(__m256i c)
    {
        const __m256i toValue = bothLanes(_mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0,
                                                        0, 0, 0, 0, 0));
        const __m256i hi = _mm256_and_si256(_mm256_srli_epi32(c, 4), _mm256_set1_epi8(0x0F));
        const __m256i slash = _mm256_cmpeq_epi8(c, _mm256_set1_epi8('/'));
        const __m256i values = _mm256_add_epi8(
            c, _mm256_shuffle_epi8(toValue, _mm256_add_epi8(hi, slash)));
        // Values 19, 22, 5, 46 become 19 * 64 + 22 = 1238 and 5 * 64 + 46 = 366, then 1238 * 4096
        // + 366 = 0x4D616E, "Man".
        const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
        const __m256i lanes = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        const __m256i packed = _mm256_shuffle_epi8(
            lanes, bothLanes(_mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1)));
        // The low lane's 12 bytes, then the high lane's.
        return _mm256_permutevar8x32_epi32(packed, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    }

    static TARSIN_BASE64_INLINE void store(__m256i v, uchar *d)
    {
        // 16 bytes and then 8, so nothing beyond d + 23 is touched.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm256_castsi256_si128(v));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(d + 16), _mm256_extracti128_si256(v, 1));
    }

    static TARSIN_BASE64_INLINE void storeWide(__m256i v, uchar *d)
    {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), v);
    }

    static TARSIN_BASE64_INLINE void storePrefix(__m256i v, uchar *d, unsigned n)
    {
        // The aligned store below faults on an address that is not a multiple of 32.
        alignas(32) uchar out[32];
        _mm256_store_si256(reinterpret_cast<__m256i *>(out), v);
        copySmall(d, out, n);
    }
};

} // namespace

TARSIN_BASE64_TARGET void encodeAvx2(const uchar *&s, const uchar *sEnd, char *&d,
                                     const char *dEnd, quint32 *groupsOnLine, bool crlf)
{
    // encodeBlocks() goes on to 16-character blocks by itself, so one call is enough here.
    encodeBlocks<Block32>(s, sEnd, d, dEnd, groupsOnLine, crlf);
}

TARSIN_BASE64_TARGET void decodeAvx2(const uchar *&s, const uchar *sEnd, uchar *&d,
                                     const uchar *dEnd)
{
    // If this stops at "=" or at a split group, the second call stops at the same place without
    // writing.
    decodeBlocks<Block32>(s, sEnd, d, dEnd);
    // The last 16 to 31 characters.
    decodeBlocks<Block16>(s, sEnd, d, dEnd);
}

} // namespace Base64Kernels
} // namespace Tarsin

#endif // TARSIN_X86_KERNELS
