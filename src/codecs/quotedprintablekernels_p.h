// The block loops behind the fast loops of QuotedPrintableEncoder and
// QuotedPrintableDecoder: the portable ones in quotedprintablecodec.cpp, and
// on x86 processors with SSSE3 the ones of quotedprintable_ssse3.cpp, which
// take 16 bytes a step without a branch for each escape. Chosen once at run
// time (kernelchoice_p.h). Not installed.
//
// A kernel does a prefix of the work of the portable fast loop that calls
// it, with the same decisions, and hands back where that loop has to take
// over; it writes nothing outside what it leaves behind as output.
#ifndef TARSIN_QUOTEDPRINTABLEKERNELS_P_H
#define TARSIN_QUOTEDPRINTABLEKERNELS_P_H

#include "codecs/kernelchoice_p.h"

#include <QtCore/QtGlobal>

namespace Tarsin {

// The kernels quoted-printable has: portable C++ eight bytes at a time where
// nothing happens, SSSE3 16 bytes a step and AVX-512 64 bytes a step.
inline constexpr Kernel quotedPrintableKernels[] = {Kernel::ByteLoop, Kernel::Portable,
                                                    Kernel::Ssse3, Kernel::Avx512};

// Whether quoted-printable has kernel and this processor can run it.
bool quotedPrintableKernelAvailable(Kernel kernel);
// The fastest kernel available (within TARSIN_KERNEL), chosen on the first call.
Kernel bestQuotedPrintableKernel();

#ifdef TARSIN_X86_KERNELS
namespace QuotedPrintableKernels {

// Encodes from s while at least 64 bytes are left before stop, as the
// encoder's direct loop does (it calls this with the same guarantees: room
// for six bytes of output for each byte up to stop, and three bytes readable
// beyond stop). lineLength is the length of the current output line; binary
// encodes CR and LF as data.
void encodeSsse3(const uchar *&s, const uchar *stop, char *&d, int &lineLength, bool crlf,
                 bool binary);
void encodeAvx512(const uchar *&s, const uchar *stop, char *&d, int &lineLength, bool crlf,
                  bool binary);

// Decodes plain text from s, as the decoder's direct loop does in its plain
// text state, while 18 bytes are readable at s and 32 bytes of room are left
// at d. Stops in front of the first 16 bytes that hold a broken escape (or
// the escape character and a CR without LF), which that loop takes.
void decodeSsse3(const uchar *&s, const uchar *se, uchar *&d, const uchar *de, uchar escape,
                 bool underscoreIsSpace);
// The same while 66 bytes are readable at s and 64 bytes of room are left;
// stops in front of the first broken escape.
void decodeAvx512(const uchar *&s, const uchar *se, uchar *&d, const uchar *de, uchar escape,
                  bool underscoreIsSpace);

} // namespace QuotedPrintableKernels
#endif

} // namespace Tarsin

#endif // TARSIN_QUOTEDPRINTABLEKERNELS_P_H
