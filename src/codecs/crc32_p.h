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

} // namespace Tarsin

#endif
