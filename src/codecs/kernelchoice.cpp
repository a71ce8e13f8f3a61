// The process-wide choice of kernels for the codecs' fast paths.

#include "codecs/kernelchoice_p.h"

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

namespace Tarsin {

// Tells which kernels can run here and settles one for the process: bestKernel() matches the
// environment's text against kernelName(), then keeps the highest kernel within that cap that
// kernelAvailable() accepts.
bool kernelAvailable(Kernel kernel)
{
    switch (kernel) {
    case Kernel::ByteLoop:
    case Kernel::Portable:
        return true;
#ifdef TARSIN_X86_KERNELS
    case Kernel::Ssse3:
        return cpuHasSsse3();
    case Kernel::Avx2:
        return cpuHasAvx2();
    case Kernel::Avx512:
        return cpuHasAvx512Vbmi2();
#else
    case Kernel::Ssse3:
    case Kernel::Avx2:
    case Kernel::Avx512:
        return false;
#endif
    }
    return false;
}

const char *kernelName(Kernel kernel)
{
    switch (kernel) {
    case Kernel::ByteLoop:
        return "byteloop";
    case Kernel::Portable:
        return "portable";
    case Kernel::Ssse3:
        return "ssse3";
    case Kernel::Avx2:
        return "avx2";
    case Kernel::Avx512:
        return "avx512";
    }
    return "";
}

Kernel bestKernel()
{
    // The static's initialiser runs once, even when several threads make the first call together.
    static const Kernel best = [] {
        // An unset, blank or unrecognised variable leaves this cap, which excludes nothing.
        Kernel cap = Kernel::Avx512;
        const QByteArray forced = qgetenv("TARSIN_KERNEL").trimmed().toLower();
        if (!forced.isEmpty()) {
            for (Kernel kernel : allKernels)
                if (forced == kernelName(kernel))
                    cap = kernel;
        }
        Kernel chosen = Kernel::ByteLoop;
        // allKernels ascends, so the last match wins: capped at Avx2 with only SSSE3 present,
        // chosen ends as Ssse3.
        for (Kernel kernel : allKernels)
            if (kernel <= cap && kernelAvailable(kernel))
                chosen = kernel;
        return chosen;
    }();
    return best;
}

} // namespace Tarsin
