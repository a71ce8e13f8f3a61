// Which loop the codecs with fast paths run: the byte-at-a-time loop that
// defines each format's output, the portable block loops, or an x86 kernel.
// One choice for every fast path of the library (base64, quoted-printable,
// the RFC 2047 header-word scanner), so that tests and benchmarks force the
// same thing everywhere in the same way. Not installed.
//
// The default is the best kernel the processor has. The environment variable
// TARSIN_KERNEL, read once, caps it for the whole process: "byteloop",
// "portable", "ssse3", "avx2" or "avx512" (a kernel the processor lacks
// falls back to the best one below it). Each streaming object with a fast
// path also takes setKernel(Kernel) for itself.
#ifndef TARSIN_KERNELCHOICE_P_H
#define TARSIN_KERNELCHOICE_P_H

#include "codecs/cpufeatures_p.h"

#include <QtCore/QtGlobal>

#include <cstddef>

namespace Tarsin {

// In order of preference: a later one is never slower where it runs.
enum class Kernel : quint8 {
    ByteLoop, // no fast path: every byte through the loop that defines the output
    Portable, // block loops in plain C++ (the only fast path off x86)
    Ssse3,    // x86 with SSSE3: 16 bytes a block
    Avx2,     // x86 with AVX2: 32 bytes a block
    Avx512,   // x86 with AVX-512 F, BW, VL, VBMI and VBMI2 (and BMI2): 64 bytes a block
};

inline constexpr Kernel allKernels[] = {Kernel::ByteLoop, Kernel::Portable, Kernel::Ssse3,
                                        Kernel::Avx2, Kernel::Avx512};

// Whether this build and this processor can run kernel.
bool kernelAvailable(Kernel kernel);
// The best available kernel, capped by TARSIN_KERNEL; fixed on the first call.
Kernel bestKernel();
// The kernel's name as TARSIN_KERNEL spells it.
const char *kernelName(Kernel kernel);

// The best of an algorithm's own kernels (in the order of the enum) that is
// available and not above bestKernel(). ByteLoop and Portable are always
// among them.
template<std::size_t N>
Kernel bestKernelOf(const Kernel (&kernels)[N])
{
    Kernel best = Kernel::ByteLoop;
    for (Kernel kernel : kernels)
        if (kernel <= bestKernel() && kernelAvailable(kernel) && kernel > best)
            best = kernel;
    return best;
}

} // namespace Tarsin

#endif // TARSIN_KERNELCHOICE_P_H
