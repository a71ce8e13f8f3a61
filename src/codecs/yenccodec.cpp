// yEnc 1.3, the encoding of binary posts on Usenet. A post is
//
//   =ybegin part=1 total=2 line=128 size=123456 name=holiday.jpg
//   =ypart begin=1 end=61728
//   ...data lines...
//   =yend size=61728 part=1 pcrc32=a1b2c3d4 crc32=01234567
//
// where part=, total= and the "=ypart" line belong to posts of several
// parts, and every data byte b is written as (b + 42) mod 256. The critical
// results, NUL, LF, CR and "=", are escaped as "=" followed by the result
// plus 64 (mod 256); so are TAB and space at the start or end of a line,
// which transports strip, and "." at the start of a line, which NNTP
// doubles. Lines hold line= characters, one more when the last is an escape
// pair. size=, pcrc32= (of the part) and crc32= (of the whole file) let the
// reader check what it got.
//
// The units: yencpost.cpp (the keyword lines and the checks of YencInfo),
// yencdecoder.cpp, yencencoder.cpp and here the codec that the registry
// hands out.

#include "codecs/yenccodec_p.h"

#include <optional>

namespace Tarsin {

// Kernels

namespace {

std::optional<YencKernel> &kernelOverride()
{
    static std::optional<YencKernel> kernel;
    return kernel;
}

} // namespace

bool yencKernelAvailable(YencKernel kernel)
{
    switch (kernel) {
    case YencKernel::Portable:
        return true;
#ifdef TARSIN_X86_KERNELS
    case YencKernel::Avx2:
        return cpuHasAvx2() && __builtin_cpu_supports("bmi") && __builtin_cpu_supports("popcnt");
    case YencKernel::Avx512Bw:
        return cpuHasAvx512Bw() && yencKernelAvailable(YencKernel::Avx2);
    case YencKernel::Avx512Vbmi2:
        return cpuHasAvx512Vbmi2() && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt");
#else
    case YencKernel::Avx2:
    case YencKernel::Avx512Bw:
    case YencKernel::Avx512Vbmi2:
        return false;
#endif
    }
    return false;
}

YencKernel bestYencKernel()
{
    static const YencKernel best = [] {
        for (YencKernel kernel : {YencKernel::Avx512Vbmi2, YencKernel::Avx512Bw, YencKernel::Avx2})
            if (yencKernelAvailable(kernel))
                return kernel;
        return YencKernel::Portable;
    }();
    return best;
}

const char *yencKernelName(YencKernel kernel)
{
    switch (kernel) {
    case YencKernel::Portable:
        return "portable";
    case YencKernel::Avx2:
        return "AVX2";
    case YencKernel::Avx512Bw:
        return "AVX-512 BW";
    case YencKernel::Avx512Vbmi2:
        return "AVX-512 VBMI2";
    }
    return "?";
}

YencKernel yencKernelInUse()
{
    const std::optional<YencKernel> forced = kernelOverride();
    if (!forced)
        return bestYencKernel();
    return yencKernelAvailable(*forced) ? *forced : YencKernel::Portable;
}

void setYencKernelOverride(YencKernel kernel)
{
    kernelOverride() = kernel;
}

void clearYencKernelOverride()
{
    kernelOverride().reset();
}

// The codec

qsizetype YencCodec::maxEncodedSizeFor(qsizetype insize, NewlineType newline) const
{
    return YencEncoder::maxEncodedSizeFor(insize, YencFields(), newline);
}

qsizetype YencCodec::maxDecodedSizeFor(qsizetype insize, NewlineType) const
{
    // Every byte written takes at least one byte of input.
    return qMax<qsizetype>(insize, 0);
}

Encoder *YencCodec::makeEncoder(NewlineType newline) const
{
    return new YencEncoder(YencFields(), newline);
}

Decoder *YencCodec::makeDecoder(NewlineType newline) const
{
    return new YencDecoder(newline);
}

const char *YencCodec::name() const
{
    return "x-yencode";
}

} // namespace Tarsin
