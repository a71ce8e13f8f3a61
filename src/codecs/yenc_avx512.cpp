// The AVX-512 (BW, VL, VBMI2) yEnc kernels (yenckernels_p.h).
//
// Decoding, 64 bytes a block: the bytes that are not data ("=", CR, LF)
// come out of byte masks; the byte after each "=" (the mask shifted by one)
// gets 64 subtracted besides the 42 of every byte; VPCOMPRESSB packs the
// data bytes (without VBMI2: a PSHUFB per 8-byte group from a table over
// the group's mask, as the AVX2 kernel does). A second load one byte further gives each byte its successor,
// so that the cases the byte loop reads differently ("=" before CR, LF or
// "="; LF before "=", ".", CR or LF) are found in the same block, and the
// block is cut in front of the first.
//
// Encoding, 32 bytes a block: 42 is added, NUL, LF, CR and "=" get 64 more
// and a "=" in front. Where the escapes go in the 64 output bytes follows
// from the escape mask: PDEP spreads it to the even bits of a pattern whose
// odd bits are all set (a possible "=" slot, then the byte, for each input
// byte), PEXT of the odd bits at the slots taken gives the output positions
// of the bytes; VPEXPANDB puts them there and the rest is "=".

#include "codecs/yenckernels_p.h"

#include <QtCore/qendian.h>

#include <cstring>

#ifdef TARSIN_X86_KERNELS

#include <immintrin.h>

// GCC 12's AVX-512 intrinsics start from _mm512_undefined_*(), which its
// own -Wmaybe-uninitialized takes for a read of an uninitialised value.
#if defined(__GNUC__) && !defined(__clang__)
#  pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define TARSIN_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi2,bmi,bmi2,popcnt")))
#define TARSIN_TARGET_AVX512BW __attribute__((target("avx512f,avx512bw,avx512vl,bmi,popcnt")))

namespace Tarsin {

namespace YencKernels {

namespace {

constexpr quint64 all64 = ~quint64(0);

inline quint64 lowBits64(unsigned n)
{
    return n >= 64 ? all64 : (quint64(1) << n) - 1;
}

inline quint32 lowBits32(unsigned n)
{
    return n >= 32 ? ~quint32(0) : (quint32(1) << n) - 1;
}

} // namespace

// The cut of a 64-byte block that the byte loop can take whole, from the
// masks of "=" and LF and the bytes after them; 0 when it must go first.
TARSIN_TARGET_AVX512BW inline quint64 blockLength(__m512i next, quint64 eq, quint64 newline)
{
    quint64 length = 64;
    if ((eq | newline) == 0)
        return length;
    const quint64 nextEq = _mm512_cmpeq_epi8_mask(next, _mm512_set1_epi8('='));
    const quint64 nextEnd = _mm512_cmpeq_epi8_mask(next, _mm512_set1_epi8('\n'))
        | _mm512_cmpeq_epi8_mask(next, _mm512_set1_epi8('\r'));
    const quint64 nextDot = _mm512_cmpeq_epi8_mask(next, _mm512_set1_epi8('.'));
    const quint64 hard = (eq & (nextEnd | nextEq)) | (newline & (nextEq | nextDot | nextEnd));
    if (hard != 0)
        length = quint64(_tzcnt_u64(hard));
    // An "=" whose escaped byte lies beyond the cut waits for the byte loop.
    if (length > 0 && (eq >> (length - 1)) & 1)
        --length;
    return length;
}

// The 64-byte block at s as both decoders read it; they differ only in how
// they pack the kept bytes.
struct DecodedBlock {
    __m512i bytes;  // each byte less 42, and less 64 more behind an "="
    quint64 keep;   // the data bytes (not "=", CR or LF) in front of the cut
    quint64 length; // the cut, blockLength()
};

TARSIN_TARGET_AVX512BW inline DecodedBlock decodeBlock(const char *s)
{
    const __m512i in = _mm512_loadu_si512(s);
    const quint64 eq = _mm512_cmpeq_epi8_mask(in, _mm512_set1_epi8('='));
    const quint64 newline = _mm512_cmpeq_epi8_mask(in, _mm512_set1_epi8('\n'));
    const quint64 ret = _mm512_cmpeq_epi8_mask(in, _mm512_set1_epi8('\r'));
    const quint64 length = blockLength(_mm512_loadu_si512(s + 1), eq, newline);
    const quint64 take = lowBits64(unsigned(length));
    const quint64 escaped = (eq << 1) & take;
    __m512i bytes = _mm512_sub_epi8(in, _mm512_set1_epi8(42));
    bytes = _mm512_mask_sub_epi8(bytes, escaped, bytes, _mm512_set1_epi8(64));
    return {bytes, ~(eq | newline | ret) & take, length};
}

TARSIN_TARGET_AVX512 void decodeAvx512Vbmi2(const char *&s, const char *send, char *&d,
                                           const char *dend)
{
    while (send - s > 64 && dend - d >= 64) {
        const DecodedBlock block = decodeBlock(s);
        if (block.length == 0)
            return;
        _mm512_storeu_si512(d, _mm512_maskz_compress_epi8(block.keep, block.bytes));
        d += _mm_popcnt_u64(block.keep);
        s += block.length;
        if (block.length < 64)
            return;
    }
}

TARSIN_TARGET_AVX512BW void decodeAvx512Bw(const char *&s, const char *send, char *&d,
                                          const char *dend)
{
    // Adds 8 to the indexes of the second group of each 16-byte lane.
    const __m512i oddGroups = _mm512_set4_epi64(0x0808080808080808LL, 0, 0x0808080808080808LL, 0);
    while (send - s > 64 && dend - d >= 64) {
        const DecodedBlock block = decodeBlock(s);
        if (block.length == 0)
            return;
        const quint64 keep = block.keep;
        if (keep == all64) {
            _mm512_storeu_si512(d, block.bytes);
            d += 64;
        } else {
            __m512i index = _mm512_set_epi64(
                qint64(qFromUnaligned<quint64>(compressTable[(keep >> 56) & 0xFF].data())),
                qint64(qFromUnaligned<quint64>(compressTable[(keep >> 48) & 0xFF].data())),
                qint64(qFromUnaligned<quint64>(compressTable[(keep >> 40) & 0xFF].data())),
                qint64(qFromUnaligned<quint64>(compressTable[(keep >> 32) & 0xFF].data())),
                qint64(qFromUnaligned<quint64>(compressTable[(keep >> 24) & 0xFF].data())),
                qint64(qFromUnaligned<quint64>(compressTable[(keep >> 16) & 0xFF].data())),
                qint64(qFromUnaligned<quint64>(compressTable[(keep >> 8) & 0xFF].data())),
                qint64(qFromUnaligned<quint64>(compressTable[keep & 0xFF].data())));
            index = _mm512_add_epi8(index, oddGroups); // 0x80 stays above 0x7F
            alignas(64) quint64 packed[8];
            _mm512_store_si512(packed, _mm512_shuffle_epi8(block.bytes, index));
            for (int group = 0; group < 8; ++group) {
                std::memcpy(d, &packed[group], 8);
                d += _mm_popcnt_u32(quint32(keep >> (8 * group)) & 0xFF);
            }
        }
        s += block.length;
        if (block.length < 64)
            return;
    }
}

TARSIN_TARGET_AVX512 void encodeAvx512Vbmi2(const uchar *&s, const uchar *send, char *&d,
                                           const char *dend, int &column, int lineLength)
{
    if (column < 1)
        return;
    const __m256i offset = _mm256_set1_epi8(42);
    const __m256i escapeOffset = _mm256_set1_epi8(64);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i equals256 = _mm256_set1_epi8('=');
    const __m512i equals = _mm512_set1_epi8('=');
    // The byte loop ends the line once the column reaches lineLength; a
    // block must stay below lineLength - 1, where TAB and space would be
    // escaped.
    while (send - s > 32 && dend - d >= 64) {
        const int room = lineLength - 1 - column;
        if (room <= 0)
            return;
        const __m256i c = _mm256_add_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(s)), offset);
        const quint32 esc = _mm256_cmpeq_epi8_mask(c, zero) | _mm256_cmpeq_epi8_mask(c, lf)
            | _mm256_cmpeq_epi8_mask(c, cr) | _mm256_cmpeq_epi8_mask(c, equals256);
        const __m256i data = _mm256_mask_add_epi8(c, esc, c, escapeOffset);
        // Bit 2i: "=" before byte i; bit 2i + 1: byte i.
        const quint64 layout = _pdep_u64(esc, 0x5555555555555555ULL) | 0xAAAAAAAAAAAAAAAAULL;
        const quint64 bytes = _pext_u64(0xAAAAAAAAAAAAAAAAULL, layout);
        const int outLength = 32 + int(_mm_popcnt_u32(esc));
        const __m512i out = _mm512_mask_mov_epi8(
            equals, bytes, _mm512_maskz_expand_epi8(bytes, _mm512_inserti64x4(_mm512_setzero_si512(), data, 0)));
        _mm512_storeu_si512(d, out);
        if (outLength <= room) {
            s += 32;
            d += outLength;
            column += outLength;
            continue;
        }
        // The line ends in this block: the bytes whose output fits stay.
        const int taken = int(_mm_popcnt_u64(bytes & lowBits64(unsigned(room))));
        const int written = taken + int(_mm_popcnt_u32(esc & lowBits32(unsigned(taken))));
        s += taken;
        d += written;
        column += written;
        return;
    }
}

} // namespace YencKernels

} // namespace Tarsin

#endif // TARSIN_X86_KERNELS
