// CRC-32 (ISO-HDLC), eight bytes a step with the slicing-by-8 method: table
// k gives the CRC contribution of a byte followed by k zero bytes, so the
// CRCs of eight bytes are looked up independently and XORed together. The
// tables are derived from the polynomial when the library is compiled.

#include "codecs/crc32_p.h"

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

quint32 crc32Update(quint32 crc, const char *data, qsizetype size)
{
    const auto &t = tables.table;
    const uchar *p = reinterpret_cast<const uchar *>(data);
    quint32 c = ~crc;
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
    return ~c;
}

} // namespace Tarsin
