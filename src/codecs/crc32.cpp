// CRC-32 (ISO-HDLC) in two ways that give the same values:
//
// - slicing-by-8, eight bytes a step: table k gives the CRC contribution of
//   a byte followed by k zero bytes, so the CRCs of eight bytes are looked
//   up independently and XORed together; portable, and the reference;
// - folding with carry-less multiplication (PCLMULQDQ, x86 processors since
//   2010, chosen at run time), 64 bytes a step, for long inputs.
//
// Both work on the CRC register without the initial and final inversion;
// crc32Update() adds those. The tables and the folding constants are derived
// from the polynomial when the library is compiled.
//
// Folding, in the bit order of this CRC (the first bit of the message is the
// lowest bit of its first byte): a 16-byte block loaded little-endian is a
// polynomial A = L x^64 + H of degree below 128, its low quadword L holding
// the higher terms. Moving A by D bits towards the end of the message means
// replacing it by something congruent to A x^D modulo the polynomial P:
// L (x^(64+D) mod P) + H (x^D mod P), two 64 × 32-bit carry-less products
// of degree below 96, which are then XORed onto the block D bits later. A
// product of two values in this bit order comes out multiplied by x, so the
// constants are x^(64+D-1) mod P and x^(D-1) mod P. Four blocks are folded
// 512 bits ahead at a time, then into one another 128 bits ahead, and the
// last block and the tail go through the tables.

#include "codecs/crc32_p.h"

#include <tarsin/codecs.h>

#include <QtCore/QtEndian>

#if defined(__GNUC__) && defined(__x86_64__)
#  define TARSIN_CRC32_CLMUL 1
#  include <immintrin.h>
#endif

namespace Tarsin {

namespace {

constexpr quint32 reflectedPolynomial = 0xEDB88320;

struct Crc32Tables {
    quint32 table[8][256];
};

constexpr Crc32Tables makeTables()
{
    Crc32Tables t{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1) ? (c >> 1) ^ reflectedPolynomial : c >> 1;
        t.table[0][i] = c;
    }
    for (int k = 1; k < 8; ++k) {
        for (int i = 0; i < 256; ++i) {
            const quint32 previous = t.table[k - 1][i];
            t.table[k][i] = (previous >> 8) ^ t.table[0][previous & 0xFF];
        }
    }
    return t;
}

constexpr Crc32Tables tables = makeTables();

} // namespace

quint32 crc32RegisterTables(quint32 c, const char *data, qsizetype size)
{
    const auto &t = tables.table;
    const uchar *p = reinterpret_cast<const uchar *>(data);
    while (size >= 8) {
        const quint32 low = qFromLittleEndian<quint32>(p) ^ c;
        const quint32 high = qFromLittleEndian<quint32>(p + 4);
        c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF]
            ^ t[4][low >> 24] ^ t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF]
            ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
        p += 8;
        size -= 8;
    }
    while (size-- > 0)
        c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
    return c;
}

#ifdef TARSIN_CRC32_CLMUL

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

constexpr FoldConstants fold512 = foldConstants(512);
constexpr FoldConstants fold128 = foldConstants(128);

__attribute__((target("pclmul"))) inline __m128i fold(__m128i block, __m128i constants)
{
    return _mm_xor_si128(_mm_clmulepi64_si128(block, constants, 0x00),
                         _mm_clmulepi64_si128(block, constants, 0x11));
}

inline __m128i load(const char *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

} // namespace

__attribute__((target("pclmul"))) quint32 crc32RegisterClmul(quint32 c, const char *data,
                                                             qsizetype size)
{
    if (size < 64)
        return crc32RegisterTables(c, data, size);
    const __m128i k512 = _mm_set_epi64x(qint64(fold512.high), qint64(fold512.low));
    const __m128i k128 = _mm_set_epi64x(qint64(fold128.high), qint64(fold128.low));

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
    while (size >= 16) {
        x = _mm_xor_si128(fold(x, k128), load(data));
        data += 16;
        size -= 16;
    }
    // What is left is congruent to the message: its CRC with an empty register.
    char last[16];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(last), x);
    return crc32RegisterTables(crc32RegisterTables(0, last, 16), data, size);
}

bool crc32HasClmul()
{
    static const bool supported = __builtin_cpu_supports("pclmul");
    return supported;
}

#else

quint32 crc32RegisterClmul(quint32 c, const char *data, qsizetype size)
{
    return crc32RegisterTables(c, data, size);
}

bool crc32HasClmul()
{
    return false;
}

#endif

namespace {

// a × b modulo the polynomial, both in the reflected bit order (bit 31 the
// coefficient of x^0).
constexpr quint32 multiplyModP(quint32 a, quint32 b)
{
    quint32 product = 0;
    for (quint32 m = quint32(1) << 31; m != 0; m >>= 1) {
        if (a & m)
            product ^= b;
        b = (b & 1) ? (b >> 1) ^ reflectedPolynomial : b >> 1;
    }
    return product;
}

// x^(2^k) modulo the polynomial for k = 0 to 31. The multiplicative order of
// x divides 2^32 - 1, so x^(2^32) is x again and the table repeats.
struct PowerTable {
    quint32 power[32];
};

constexpr PowerTable makePowerTable()
{
    PowerTable t{};
    t.power[0] = quint32(1) << 30; // x^1
    for (int k = 1; k < 32; ++k)
        t.power[k] = multiplyModP(t.power[k - 1], t.power[k - 1]);
    return t;
}

constexpr PowerTable powers = makePowerTable();

} // namespace

quint32 crc32Combine(quint32 crcA, quint32 crcB, qint64 sizeB)
{
    if (sizeB <= 0)
        return crcA ^ crcB; // B is empty: crcB is 0
    // x^(8 sizeB): the bits of sizeB pick powers x^(2^(k+3)).
    quint32 shift = quint32(1) << 31; // x^0
    int k = 3;
    for (quint64 n = quint64(sizeB); n != 0; n >>= 1, ++k) {
        if (n & 1)
            shift = multiplyModP(powers.power[k & 31], shift);
    }
    return multiplyModP(shift, crcA) ^ crcB;
}

quint32 crc32Update(quint32 crc, const char *data, qsizetype size)
{
    // Below a few blocks the tables are as fast.
    if (size >= 256 && crc32HasClmul())
        return ~crc32RegisterClmul(~crc, data, size);
    return ~crc32RegisterTables(~crc, data, size);
}

quint32 crc32(QByteArrayView data, quint32 crc)
{
    return crc32Update(crc, data.data(), data.size());
}

} // namespace Tarsin
