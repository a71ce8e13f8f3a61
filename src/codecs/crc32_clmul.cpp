// CRC-32 (ISO-HDLC) by folding with carry-less multiplication on x86: the
// PCLMULQDQ kernel (128-bit blocks, x86 processors since 2010) and the
// VPCLMULQDQ kernels on 256-bit (AVX2) and 512-bit registers (AVX-512), two
// and four blocks a multiplication, chosen at run time by crc32.cpp, whose tables are the
// reference and take the tail of every input.
//
// Folding, in the bit order of this CRC (the first bit of the message is the
// lowest bit of its first byte): a 16-byte block loaded little-endian is a
// polynomial A = L x^64 + H of degree below 128, its low quadword L holding
// the higher terms. Moving A by D bits towards the end of the message means
// replacing it by something congruent to A x^D modulo the polynomial P:
// L (x^(64+D) mod P) + H (x^D mod P), two 64 × 32-bit carry-less products
// of degree below 96, which are then XORed onto the block D bits later. A
// product of two values in this bit order comes out multiplied by x, so the
// constants are x^(64+D-1) mod P and x^(D-1) mod P; they are derived from
// the polynomial when the library is compiled.
//
// PCLMULQDQ: four blocks are folded 512 bits ahead at a time, then into one
// another 128 bits ahead. VPCLMULQDQ on 512-bit registers: four registers of
// four blocks each are folded 2048 bits ahead, then into one another 512
// bits ahead, and the four blocks of the last one 384, 256 and 128 bits
// ahead onto its last; on 256-bit registers (AVX2 processors with
// VPCLMULQDQ but without AVX-512) the same with two blocks a register, 1024
// and 256 bits. The last block and the tail go through the tables.

#include "codecs/crc32_p.h"

#ifdef TARSIN_X86_KERNELS

#include <immintrin.h>

// GCC 12's AVX-512 intrinsics start from _mm512_undefined_*(), which its
// own -Wmaybe-uninitialized takes for a read of an uninitialised value.
#if defined(__GNUC__) && !defined(__clang__)
#  pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace Tarsin {

namespace {

// x^n mod P, bit k the coefficient of x^k.
constexpr quint32 xPowerModP(int n)
{
    constexpr quint64 polynomial = Q_UINT64_C(0x104C11DB7);
    quint64 r = 1;
    for (int i = 0; i < n; ++i) {
        r <<= 1;
        if (r & (Q_UINT64_C(1) << 32))
            r ^= polynomial;
    }
    return quint32(r);
}

// A polynomial of degree below 64 as an operand in the message's bit
// order: the coefficient of x^k in bit 63 - k.
constexpr quint64 operand(quint32 polynomial)
{
    quint64 r = 0;
    for (int k = 0; k < 32; ++k) {
        if (polynomial & (quint32(1) << k))
            r |= Q_UINT64_C(1) << (63 - k);
    }
    return r;
}

struct FoldConstants {
    quint64 low;  // multiplies the low quadword: x^(64+D-1) mod P
    quint64 high; // multiplies the high quadword: x^(D-1) mod P
};

constexpr FoldConstants foldConstants(int distance)
{
    return {operand(xPowerModP(64 + distance - 1)), operand(xPowerModP(distance - 1))};
}

constexpr FoldConstants fold2048 = foldConstants(2048);
constexpr FoldConstants fold1024 = foldConstants(1024);
constexpr FoldConstants fold512 = foldConstants(512);
constexpr FoldConstants fold384 = foldConstants(384);
constexpr FoldConstants fold256 = foldConstants(256);
constexpr FoldConstants fold128 = foldConstants(128);

__attribute__((target("sse2"))) inline __m128i constants128(FoldConstants k)
{
    return _mm_set_epi64x(qint64(k.high), qint64(k.low));
}

__attribute__((target("pclmul"))) inline __m128i fold(__m128i block, __m128i constants)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(block, constants, 0x00),
                         _mm_clmulepi64_si128(block, constants, 0x11));
}

inline __m128i load(const char *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

// The 16-byte block x congruent to what has been read, then the rest:
// whole blocks folded into x 128 bits ahead, the tail through the tables.
__attribute__((target("pclmul"))) inline quint32 finish(__m128i x, const char *data, qsizetype size)
{
    const __m128i k128 = constants128(fold128);
    while (size >= 16) {
        x = _mm_xor_si128(fold(x, k128), load(data));
        data += 16;
        size -= 16;
    }
    char last[16];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(last), x);
    return crc32RegisterTables(crc32RegisterTables(0, last, 16), data, size);
}

#define TARSIN_TARGET_VPCLMUL __attribute__((target("avx512f,vpclmulqdq,pclmul")))

TARSIN_TARGET_VPCLMUL inline __m512i constants512(FoldConstants k)
{
    return _mm512_broadcast_i32x4(constants128(k));
}

TARSIN_TARGET_VPCLMUL inline __m512i fold(__m512i block, __m512i constants)
{
    return _mm512_xor_si512(_mm512_clmulepi64_epi128(block, constants, 0x00),
                            _mm512_clmulepi64_epi128(block, constants, 0x11));
}

TARSIN_TARGET_VPCLMUL inline __m512i load512(const char *p)
{
    return _mm512_loadu_si512(p);
}

#define TARSIN_TARGET_VPCLMUL256 __attribute__((target("avx2,vpclmulqdq,pclmul")))

TARSIN_TARGET_VPCLMUL256 inline __m256i constants256(FoldConstants k)
{
    return _mm256_broadcastsi128_si256(constants128(k));
}

TARSIN_TARGET_VPCLMUL256 inline __m256i fold(__m256i block, __m256i constants)
{
    return _mm256_xor_si256(_mm256_clmulepi64_epi128(block, constants, 0x00),
                            _mm256_clmulepi64_epi128(block, constants, 0x11));
}

TARSIN_TARGET_VPCLMUL256 inline __m256i load256(const char *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

} // namespace

namespace Crc32Kernels {

__attribute__((target("pclmul"))) quint32 registerPclmul(quint32 c, const char *data, qsizetype size)
{
    if (size < 64)
        return crc32RegisterTables(c, data, size);
    const __m128i k512 = constants128(fold512);
    const __m128i k128 = constants128(fold128);

    // The register's bits come first in the message: XOR them into it.
    __m128i x0 = _mm_xor_si128(load(data), _mm_cvtsi32_si128(int(c)));
    __m128i x1 = load(data + 16);
    __m128i x2 = load(data + 32);
    __m128i x3 = load(data + 48);
    data += 64;
    size -= 64;
    while (size >= 64) {
        x0 = _mm_xor_si128(fold(x0, k512), load(data));
        x1 = _mm_xor_si128(fold(x1, k512), load(data + 16));
        x2 = _mm_xor_si128(fold(x2, k512), load(data + 32));
        x3 = _mm_xor_si128(fold(x3, k512), load(data + 48));
        data += 64;
        size -= 64;
    }
    __m128i x = _mm_xor_si128(fold(x0, k128), x1);
    x = _mm_xor_si128(fold(x, k128), x2);
    x = _mm_xor_si128(fold(x, k128), x3);
    return finish(x, data, size);
}

TARSIN_TARGET_VPCLMUL256 quint32 registerVpclmul256(quint32 c, const char *data, qsizetype size)
{
    if (size < 128)
        return registerPclmul(c, data, size);
    const __m256i k1024 = constants256(fold1024);
    const __m256i k256 = constants256(fold256);

    __m256i x0 = _mm256_xor_si256(load256(data), _mm256_zextsi128_si256(_mm_cvtsi32_si128(int(c))));
    __m256i x1 = load256(data + 32);
    __m256i x2 = load256(data + 64);
    __m256i x3 = load256(data + 96);
    data += 128;
    size -= 128;
    while (size >= 128) {
        x0 = _mm256_xor_si256(fold(x0, k1024), load256(data));
        x1 = _mm256_xor_si256(fold(x1, k1024), load256(data + 32));
        x2 = _mm256_xor_si256(fold(x2, k1024), load256(data + 64));
        x3 = _mm256_xor_si256(fold(x3, k1024), load256(data + 96));
        data += 128;
        size -= 128;
    }
    __m256i x = _mm256_xor_si256(fold(x0, k256), x1);
    x = _mm256_xor_si256(fold(x, k256), x2);
    x = _mm256_xor_si256(fold(x, k256), x3);
    while (size >= 32) {
        x = _mm256_xor_si256(fold(x, k256), load256(data));
        data += 32;
        size -= 32;
    }
    // The two blocks of x onto its last one.
    __m128i last = _mm256_extracti128_si256(x, 1);
    last = _mm_xor_si128(last, fold(_mm256_castsi256_si128(x), constants128(fold128)));
    return finish(last, data, size);
}

TARSIN_TARGET_VPCLMUL quint32 registerVpclmul512(quint32 c, const char *data, qsizetype size)
{
    if (size < 256)
        return registerPclmul(c, data, size);
    const __m512i k2048 = constants512(fold2048);
    const __m512i k512 = constants512(fold512);

    __m512i x0 = _mm512_xor_si512(load512(data), _mm512_zextsi128_si512(_mm_cvtsi32_si128(int(c))));
    __m512i x1 = load512(data + 64);
    __m512i x2 = load512(data + 128);
    __m512i x3 = load512(data + 192);
    data += 256;
    size -= 256;
    while (size >= 256) {
        x0 = _mm512_xor_si512(fold(x0, k2048), load512(data));
        x1 = _mm512_xor_si512(fold(x1, k2048), load512(data + 64));
        x2 = _mm512_xor_si512(fold(x2, k2048), load512(data + 128));
        x3 = _mm512_xor_si512(fold(x3, k2048), load512(data + 192));
        data += 256;
        size -= 256;
    }
    __m512i x = _mm512_xor_si512(fold(x0, k512), x1);
    x = _mm512_xor_si512(fold(x, k512), x2);
    x = _mm512_xor_si512(fold(x, k512), x3);
    while (size >= 64) {
        x = _mm512_xor_si512(fold(x, k512), load512(data));
        data += 64;
        size -= 64;
    }
    // The four blocks of x onto its last one.
    __m128i last = _mm512_extracti32x4_epi32(x, 3);
    last = _mm_xor_si128(last, fold(_mm512_extracti32x4_epi32(x, 0), constants128(fold384)));
    last = _mm_xor_si128(last, fold(_mm512_extracti32x4_epi32(x, 1), constants128(fold256)));
    last = _mm_xor_si128(last, fold(_mm512_extracti32x4_epi32(x, 2), constants128(fold128)));
    return finish(last, data, size);
}

} // namespace Crc32Kernels

} // namespace Tarsin

#endif // TARSIN_X86_KERNELS
