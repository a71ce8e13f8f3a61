// CRC-32 as yEnc, zlib, PNG and Ethernet use it (the ISO-HDLC CRC:
// polynomial 0x04C11DB7, reflected, initial value and final XOR 0xFFFFFFFF).
// Not installed.
#ifndef TARSIN_CRC32_P_H
#define TARSIN_CRC32_P_H

#include "codecs/cpufeatures_p.h"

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

// The ways crc32Update() works, on the register without its initial and
// final inversion, for the tests and benchmarks that hold them against each
// other: the tables (portable, the reference) and the folding kernels of
// crc32_clmul.cpp.
enum class Crc32Kernel : quint8 {
    Tables,     // slicing-by-8
    Pclmul,     // x86 PCLMULQDQ: 64 bytes a step
    Vpclmul256, // x86 AVX2 VPCLMULQDQ: 128 bytes a step
    Vpclmul512, // x86 AVX-512 VPCLMULQDQ: 256 bytes a step
};

// Whether this build and this processor can run kernel.
bool crc32KernelAvailable(Crc32Kernel kernel);
// The fastest kernel available, chosen on the first call.
Crc32Kernel bestCrc32Kernel();
// The register after data with kernel, or with the tables when kernel is
// not available.
quint32 crc32Register(Crc32Kernel kernel, quint32 c, const char *data, qsizetype size);
quint32 crc32RegisterTables(quint32 c, const char *data, qsizetype size);

#ifdef TARSIN_X86_KERNELS
namespace Crc32Kernels {
quint32 registerPclmul(quint32 c, const char *data, qsizetype size);
quint32 registerVpclmul256(quint32 c, const char *data, qsizetype size);
quint32 registerVpclmul512(quint32 c, const char *data, qsizetype size);
} // namespace Crc32Kernels
#endif

} // namespace Tarsin

#endif
