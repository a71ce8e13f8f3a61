// What the x86 processor the library runs on offers beyond the baseline of
// the build, for the codecs' kernels, which are chosen at run time. Not
// installed.
#ifndef TARSIN_CPUFEATURES_P_H
#define TARSIN_CPUFEATURES_P_H

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#  define TARSIN_X86_KERNELS 1

namespace Tarsin {

// SSSE3 (nearly all x86 processors since 2006; the x86-64 baseline does not
// promise it).
inline bool cpuHasSsse3()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3");
}

// AVX2 (Intel since 2013, AMD since 2015); false also where the operating
// system does not save the AVX registers.
inline bool cpuHasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// PCLMULQDQ, carry-less multiplication of 64-bit halves (since 2010).
inline bool cpuHasPclmul()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("pclmul");
}

// AVX-512 with byte and word instructions and 256/128-bit forms (BW, VL):
// Intel since Skylake-SP, AMD since Zen 4; false where the operating system
// does not save the AVX-512 registers.
inline bool cpuHasAvx512Bw()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")
        && __builtin_cpu_supports("avx512vl");
}

// AVX-512 BW and VL with the byte permutes of VBMI (vpermb, vpmultishiftqb)
// and the byte compress and expand of VBMI2, and BMI2 beside them: Intel since
// Ice Lake, AMD since Zen 4 (every processor with VBMI2 has the others).
inline bool cpuHasAvx512Vbmi2()
{
    __builtin_cpu_init();
    return cpuHasAvx512Bw() && __builtin_cpu_supports("avx512vbmi")
        && __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2");
}

// VPCLMULQDQ on 512-bit registers (AVX-512F): carry-less multiplication of
// four pairs at once; Intel since Ice Lake, AMD since Zen 4.
inline bool cpuHasAvx512Vpclmul()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("vpclmulqdq")
        && __builtin_cpu_supports("pclmul");
}

// VPCLMULQDQ on 256-bit registers (AVX2): Intel since Ice Lake (Alder Lake
// without AVX-512), AMD since Zen 3.
inline bool cpuHasAvx2Vpclmul()
{
    __builtin_cpu_init();
    return cpuHasAvx2() && __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("pclmul");
}

} // namespace Tarsin

#endif

#endif // TARSIN_CPUFEATURES_P_H
