// The kernels a codec test forces one by one: those of the codec that this
// processor runs, the byte loop left out (it is what they are compared
// with). Says once which of the codec's kernels it could not run.

#ifndef TARSIN_TESTS_FORCEDKERNELS_H
#define TARSIN_TESTS_FORCEDKERNELS_H

#include "codecs/kernelchoice_p.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QList>

template<std::size_t N>
QList<Tarsin::Kernel> runnableKernels(const Tarsin::Kernel (&kernels)[N],
                                      bool (*available)(Tarsin::Kernel), const char *codec)
{
    QList<Tarsin::Kernel> runnable;
    QByteArray missing;
    for (Tarsin::Kernel kernel : kernels) {
        if (kernel == Tarsin::Kernel::ByteLoop)
            continue;
        if (available(kernel))
            runnable.append(kernel);
        else
            missing += QByteArray(missing.isEmpty() ? "" : ", ") + Tarsin::kernelName(kernel);
    }
    if (!missing.isEmpty())
        qInfo("%s: kernels this processor cannot run, not tested: %s", codec, missing.constData());
    return runnable;
}

#endif // TARSIN_TESTS_FORCEDKERNELS_H
