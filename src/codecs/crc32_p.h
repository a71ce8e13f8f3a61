// CRC-32 as yEnc, zlib, PNG and Ethernet use it (the ISO-HDLC CRC:
// polynomial 0x04C11DB7, reflected, initial value and final XOR 0xFFFFFFFF).
// Not installed.
#ifndef TARSIN_CRC32_P_H
#define TARSIN_CRC32_P_H

#include <QtCore/QtGlobal>

namespace Tarsin {

// The CRC-32 of crc's data followed by size bytes at data. Start with 0:
// crc32Update(0, "123456789", 9) is 0xCBF43926.
quint32 crc32Update(quint32 crc, const char *data, qsizetype size);

// The CRC-32 of A followed by B from the CRC-32 of each and B's size, as
// zlib's crc32_combine(): crcA's register is moved past sizeB zero bytes
// (a multiplication by x^(8 sizeB) modulo the polynomial), then crcB is
// added. O(log sizeB).
quint32 crc32Combine(quint32 crcA, quint32 crcB, qint64 sizeB);

// The two ways crc32Update() works, on the register without its initial
// and final inversion, for the tests that hold them against each other:
// tables (portable) and carry-less multiplication, which is there when
// crc32HasClmul() says so (else it uses the tables).
quint32 crc32RegisterTables(quint32 c, const char *data, qsizetype size);
quint32 crc32RegisterClmul(quint32 c, const char *data, qsizetype size);
bool crc32HasClmul();

} // namespace Tarsin

#endif
