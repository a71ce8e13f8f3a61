// The vector kernels of the yEnc decoder and encoder: AVX2 (yenc_avx2.cpp)
// and AVX-512 with VBMI2 or BW alone (yenc_avx512.cpp), chosen once at run time from
// what the processor has, beside the portable runs of yencdecoder.cpp and
// the byte loops, which define the output. Not installed.
//
// A kernel does a prefix of the work of the byte loop and leaves the cursors
// (and the encoder's column) where the byte loop would be after the same
// input: it starts only where the byte loop is in the middle of a line with
// nothing pending, takes whole blocks, and stops in front of anything whose
// meaning depends on the byte loop's state. It may do nothing. It writes
// nothing outside [d, new d) beyond what the room it asks for allows.
#ifndef TARSIN_YENCKERNELS_P_H
#define TARSIN_YENCKERNELS_P_H

#include "codecs/cpufeatures_p.h"

#include <QtCore/qglobal.h>

#include <array>

namespace Tarsin {

enum class YencKernel : quint8 {
    Portable,    // SSE2 (on x86-64) or eight bytes in a 64-bit word; encoding bytewise
    Avx2,        // x86 AVX2: 32 bytes a block, compress and expand by table
    Avx512Bw,    // x86 AVX-512 BW without VBMI2: 64 bytes a block decoded, packed by
                 // table; encoding as AVX2
    Avx512Vbmi2, // x86 AVX-512 with VBMI2: 64 bytes a block decoded, 32 encoded
};

// Whether this build and this processor can run kernel.
bool yencKernelAvailable(YencKernel kernel);
// The fastest kernel available, chosen on the first call.
YencKernel bestYencKernel();
// Its name, for tests and benchmarks.
const char *yencKernelName(YencKernel kernel);
// The kernel that new encoders and decoders use: bestYencKernel(), or the
// one a test or benchmark set with setYencKernelOverride() (not thread-safe;
// an unavailable kernel falls back to Portable).
YencKernel yencKernelInUse();
void setYencKernelOverride(YencKernel kernel);
void clearYencKernelOverride();

#ifdef TARSIN_X86_KERNELS
namespace YencKernels {

// PSHUFB writes 0 for an index with the high bit set.
constexpr char zeroIndex = char(0x80);

// For each 8-bit mask of bytes to keep: their indexes, packed to the front;
// the packing of the decoders that lack a compress instruction.
constexpr std::array<std::array<char, 8>, 256> makeCompressTable()
{
    std::array<std::array<char, 8>, 256> table{};
    for (int mask = 0; mask < 256; ++mask) {
        int n = 0;
        for (int i = 0; i < 8; ++i) {
            if (mask & (1 << i))
                table[mask][n++] = char(i);
        }
        while (n < 8)
            table[mask][n++] = zeroIndex;
    }
    return table;
}

alignas(64) inline constexpr std::array<std::array<char, 8>, 256> compressTable = makeCompressTable();

// Decodes data in the middle of a line, outside an escape: drops CR and LF
// and decodes escape pairs, as the byte loop does, block by block while the
// source holds a block and one byte more and the destination a block. Stops
// in front of "=" before a line end or another "=", an LF before "=", ".",
// CR or LF (a line start the byte loop reads with its own rules), and an "="
// whose escaped byte is in the next block.
void decodeAvx2(const char *&s, const char *send, char *&d, const char *dend);
void decodeAvx512Vbmi2(const char *&s, const char *send, char *&d, const char *dend);
void decodeAvx512Bw(const char *&s, const char *send, char *&d, const char *dend);

// Encodes bytes that fall in the middle of a line: column (of the output
// line, kept up to date) at least 1, and the line not ending within the
// block, so that no rule of the line's start or end applies; escapes NUL,
// LF, CR and "=". Never takes the last byte of the input, which may end the
// data. Needs room for twice a block.
void encodeAvx2(const uchar *&s, const uchar *send, char *&d, const char *dend, int &column,
                int lineLength);
void encodeAvx512Vbmi2(const uchar *&s, const uchar *send, char *&d, const char *dend,
                       int &column, int lineLength);

} // namespace YencKernels
#endif

} // namespace Tarsin

#endif // TARSIN_YENCKERNELS_P_H
