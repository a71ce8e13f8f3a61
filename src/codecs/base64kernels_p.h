// The loops over whole base64 groups behind Base64Encoder,
// Rfc2047BEncodingEncoder and Base64Decoder: a portable one for every
// processor (in base64codec.cpp) and, on x86, SSSE3 and AVX2 ones
// (base64_ssse3.cpp, base64_avx2.cpp), chosen once at run time from what the
// processor has. Not installed.
//
// A kernel does a prefix of the work of the byte loops in base64codec.cpp
// and leaves the cursors where the byte loops would be after the same
// input: it starts where the byte loop is at a group boundary with nothing
// buffered, takes whole groups only, and stops short wherever the byte loop
// would do something it does not (padding, a group split by a skipped byte,
// a line break without room). It writes nothing outside [d, new d).
#ifndef TARSIN_BASE64KERNELS_P_H
#define TARSIN_BASE64KERNELS_P_H

#include "codecs/cpufeatures_p.h"

#include <QtCore/qglobal.h>

namespace Tarsin {

enum class Base64Kernel : quint8 {
    Portable, // plain C++, one or two groups at a time
    Ssse3,    // x86 with SSSE3: 16 characters a block
    Avx2,     // x86 with AVX2: 32 characters a block
};

// Whether this build and this processor can run kernel.
bool base64KernelAvailable(Base64Kernel kernel);
// The fastest kernel available, chosen on the first call.
Base64Kernel bestBase64Kernel();

// RFC 2045 section 6.8: at most 76 characters, that is 19 groups, a line.
constexpr quint32 base64GroupsPerLine = 19;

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

// Decodes whole groups of four alphabet characters from s into d and skips
// the bytes outside the alphabet between groups (line ends, blanks, bytes
// with the high bit set), as the byte loop does. Stops in front of "=", in
// front of a group that a skipped byte splits, and where fewer characters
// than a block are left or its bytes would not fit.
void decodeSsse3(const uchar *&s, const uchar *sEnd, uchar *&d, const uchar *dEnd);
void decodeAvx2(const uchar *&s, const uchar *sEnd, uchar *&d, const uchar *dEnd);

} // namespace Base64Kernels
#endif

} // namespace Tarsin

#endif // TARSIN_BASE64KERNELS_P_H
