// The loops over whole base64 groups behind Base64Encoder,
// Rfc2047BEncodingEncoder and Base64Decoder: a portable one for every
// processor (in base64codec.cpp) and, on x86, SSSE3, AVX2 and AVX-512 VBMI
// ones (base64_ssse3.cpp, base64_avx2.cpp, base64_avx512.cpp), chosen once at
// run time from what the processor has (kernelchoice_p.h), and the tables
// they all share. Not installed.
//
// A kernel does a prefix of the work of the byte loops in base64codec.cpp
// and leaves the cursors where the byte loops would be after the same
// input: it starts where the byte loop is at a group boundary with nothing
// buffered, takes whole groups only, and stops short wherever the byte loop
// would do something it does not (padding, a group split by a skipped byte,
// a line break without room). It writes nothing outside [d, new d).
#ifndef TARSIN_BASE64KERNELS_P_H
#define TARSIN_BASE64KERNELS_P_H

#include "codecs/kernelchoice_p.h"

#include <QtCore/qglobal.h>

namespace Tarsin {

// The kernels base64 has: portable C++ one or two groups at a time, 16
// characters a block with SSSE3, 32 with AVX2, 64 with AVX-512 VBMI.
inline constexpr Kernel base64Kernels[] = {Kernel::ByteLoop, Kernel::Portable, Kernel::Ssse3,
                                           Kernel::Avx2, Kernel::Avx512};

// Whether base64 has kernel and this processor can run it.
bool base64KernelAvailable(Kernel kernel);
// The fastest kernel available (within TARSIN_KERNEL), chosen on the first call.
Kernel bestBase64Kernel();

// RFC 2045 section 6.8: at most 76 characters, that is 19 groups, a line.
constexpr quint32 base64GroupsPerLine = 19;

// The tables of every loop, portable and vector alike.
namespace Base64Tables {

// RFC 4648 section 4, indexed by 6-bit value; the 64 bytes are also the
// lookup register of the AVX-512 encoder (vpermb).
alignas(64) inline constexpr char alphabet[65] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each 7-bit byte in the alphabet; 64 for every other byte, "="
// included. Bytes with the high bit set are never looked up.
inline constexpr uchar noValue = 64;
struct DecodeMap {
    uchar value[128];
    // The same with 0x80 for the bytes outside the alphabet: the two
    // 64-byte lookup registers of the AVX-512 decoder (vpermi2b), where a
    // set high bit marks a byte that is not a character.
    alignas(64) uchar marked[128];

    constexpr DecodeMap() : value(), marked()
    {
        for (int c = 0; c < 128; ++c) {
            value[c] = noValue;
            marked[c] = 0x80;
        }
        for (int v = 0; v < 64; ++v) {
            value[uchar(alphabet[v])] = uchar(v);
            marked[uchar(alphabet[v])] = uchar(v);
        }
    }
};
inline constexpr DecodeMap decodeMap;

// The 16-byte shuffle tables of the SSSE3 and AVX2 kernels (the AVX2 ones
// hold the same 16 bytes in both lanes); base64_x86_p.h says what each does.
alignas(16) inline constexpr qint8 encodeSpread[16] = {1, 0, 2, 1, 4, 3, 5, 4,
                                                       7, 6, 8, 7, 10, 9, 11, 10};
alignas(16) inline constexpr qint8 encodeOffsets[16] = {71, -4, -4, -4, -4, -4, -4, -4,
                                                        -4, -4, -4, -19, -16, 65, 0, 0};
alignas(16) inline constexpr qint8 decodeLoNotIn[16] = {0x15, 0x11, 0x11, 0x11, 0x11, 0x11,
                                                        0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                                        0x1B, 0x1B, 0x1B, 0x1A};
alignas(16) inline constexpr qint8 decodeHiClass[16] = {0x10, 0x10, 0x01, 0x02, 0x04, 0x08,
                                                        0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                                        0x10, 0x10, 0x10, 0x10};
alignas(16) inline constexpr qint8 decodeToValue[16] = {0, 16, 19, 4, -65, -65, -71, -71,
                                                        0, 0, 0, 0, 0, 0, 0, 0};
// The three bytes of each 32-bit lane after the multiply-adds, high byte first.
alignas(16) inline constexpr qint8 decodePack[16] = {2, 1, 0, 6, 5, 4, 10, 9,
                                                     8, 14, 13, 12, -1, -1, -1, -1};

} // namespace Base64Tables

#ifdef TARSIN_X86_KERNELS
namespace Base64Kernels {

// Encodes whole 3-byte groups from s into d. groupsOnLine counts the
// complete groups on the current output line (0 to 19) and is kept up to
// date; a line break (CR LF when crlf, else LF) goes in front of a group
// that would be the 20th on its line. Null groupsOnLine means one line
// without breaks ("b"). Leaves the rest (fewer groups than a block, or not
// enough room) to the caller.
void encodeSsse3(const uchar *&s, const uchar *sEnd, char *&d, const char *dEnd,
                 quint32 *groupsOnLine, bool crlf);
void encodeAvx2(const uchar *&s, const uchar *sEnd, char *&d, const char *dEnd,
                quint32 *groupsOnLine, bool crlf);
void encodeAvx512(const uchar *&s, const uchar *sEnd, char *&d, const char *dEnd,
                  quint32 *groupsOnLine, bool crlf);

// Decodes whole groups of four alphabet characters from s into d and skips
// the bytes outside the alphabet between groups (line ends, blanks, bytes
// with the high bit set), as the byte loop does. Stops in front of "=", in
// front of a group that a skipped byte splits, and where fewer characters
// than a block are left or its bytes would not fit.
void decodeSsse3(const uchar *&s, const uchar *sEnd, uchar *&d, const uchar *dEnd);
void decodeAvx2(const uchar *&s, const uchar *sEnd, uchar *&d, const uchar *dEnd);
void decodeAvx512(const uchar *&s, const uchar *sEnd, uchar *&d, const uchar *dEnd);

} // namespace Base64Kernels
#endif

} // namespace Tarsin

#endif // TARSIN_BASE64KERNELS_P_H
