// CRC-32 (ISO-HDLC) by slicing-by-8, eight bytes a step: table k gives the
// CRC contribution of a byte followed by k zero bytes, so the CRCs of eight
// bytes are looked up independently and XORed together. Portable, and the
// reference for the folding kernels of crc32_clmul.cpp (carry-less
// multiplication on x86), which crc32Update() chooses at run time for long
// inputs. All of them work on the CRC register without the initial and final
// inversion; crc32Update() adds those. The tables are derived from the
// polynomial when the library is compiled.
//
// Combining: the CRC of A followed by B is A's register moved past |B| zero
// bytes, XOR B's CRC (zlib's crc32_combine()); moving is a multiplication by
// x^(8|B|) modulo the polynomial, from a table of x^(2^k).
#include "codecs/crc32_p.h"

#include <tarsin/codecs.h>

#include <QtCore/QtEndian>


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

bool crc32KernelAvailable(Crc32Kernel kernel)
{
    switch (kernel) {
    case Crc32Kernel::Tables:
        return true;
#ifdef TARSIN_X86_KERNELS
    case Crc32Kernel::Pclmul:
        return cpuHasPclmul();
    case Crc32Kernel::Vpclmul256:
        return cpuHasAvx2Vpclmul();
    case Crc32Kernel::Vpclmul512:
        return cpuHasAvx512Vpclmul();
#else
    case Crc32Kernel::Pclmul:
    case Crc32Kernel::Vpclmul256:
    case Crc32Kernel::Vpclmul512:
        return false;
#endif
    }
    return false;
}

Crc32Kernel bestCrc32Kernel()
{
    static const Crc32Kernel best = [] {
        for (Crc32Kernel kernel : {Crc32Kernel::Vpclmul512, Crc32Kernel::Vpclmul256, Crc32Kernel::Pclmul})
            if (crc32KernelAvailable(kernel))
                return kernel;
        return Crc32Kernel::Tables;
    }();
    return best;
}

quint32 crc32Register(Crc32Kernel kernel, quint32 c, const char *data, qsizetype size)
{
#ifdef TARSIN_X86_KERNELS
    if (kernel == Crc32Kernel::Vpclmul512 && crc32KernelAvailable(kernel))
        return Crc32Kernels::registerVpclmul512(c, data, size);
    if (kernel == Crc32Kernel::Vpclmul256 && crc32KernelAvailable(kernel))
        return Crc32Kernels::registerVpclmul256(c, data, size);
    if (kernel == Crc32Kernel::Pclmul && crc32KernelAvailable(kernel))
        return Crc32Kernels::registerPclmul(c, data, size);
#else
    Q_UNUSED(kernel);
#endif
    return crc32RegisterTables(c, data, size);
}

quint32 crc32Update(quint32 crc, const char *data, qsizetype size)
{
    // Below a few blocks the tables are as fast.
    if (size < 256)
        return ~crc32RegisterTables(~crc, data, size);
    return ~crc32Register(bestCrc32Kernel(), ~crc, data, size);
}

quint32 crc32(QByteArrayView data, quint32 crc)
{
    return crc32Update(crc, data.data(), data.size());
}

} // namespace Tarsin
