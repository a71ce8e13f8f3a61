// Plain header values (no "=", so no encoded word) to text with AVX-512 BW:
// 64 bytes a block where a masked load and a masked store take the last,
// shorter block without a byte loop, which matters for values of a few
// dozen bytes. A block compares every byte with "=" and tests its high bit;
// an all-ASCII block is widened to UTF-16 with VPMOVZXBW and stored whole;
// a block with a high byte has its ASCII front stored, then the UTF-8
// sequences from there are decoded one by one until ASCII comes again, and
// the next block starts behind them. UTF-8 never gives more UTF-16 units
// than it has bytes, so the output (sized for the input once, truncated at
// the end) always has room for a whole widened block.
//
// Anything that the caller's general path treats specially makes this one
// give up: an "=", a malformed sequence (QString::fromUtf8 would put
// U+FFFD), U+FFFD itself, noncharacters, a byte-order mark at the start.

#include "headerwords/plainvaluetext_p.h"
#include "codecs/kernelchoice_p.h"

#ifdef TARSIN_X86_KERNELS
#  include <immintrin.h>
#  if defined(__GNUC__) && !defined(__clang__)
#    pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#  endif
#  define TARSIN_TARGET_AVX512BW __attribute__((target("avx512f,avx512bw,avx512vl,bmi,bmi2")))
#endif

namespace Tarsin {

namespace {

// Decodes the UTF-8 sequence at *p (a byte above 127), stores its one or
// two UTF-16 units at *d and moves both behind it; false for a malformed
// sequence and for the code points the general path must see.
inline bool decodeSequence(const uchar *&p, const uchar *end, char16_t *&d)
{
    const uchar c = *p;
    if (c < 0xC2 || c > 0xF4)
        return false; // continuation byte, overlong two-byte form, beyond U+10FFFF
    if (c < 0xE0) {
        if (end - p < 2 || (p[1] & 0xC0) != 0x80)
            return false;
        *d++ = char16_t(((c & 0x1F) << 6) | (p[1] & 0x3F));
        p += 2;
        return true;
    }
    if (c < 0xF0) {
        if (end - p < 3 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80)
            return false;
        const char32_t u = (char32_t(c & 0x0F) << 12) | (char32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F);
        if (u < 0x800 || (u >= 0xD800 && u <= 0xDFFF))
            return false; // overlong, surrogate
        if (u >= 0xFDD0 && (u <= 0xFDEF || u >= 0xFFFD))
            return false; // U+FFFD and the noncharacters
        *d++ = char16_t(u);
        p += 3;
        return true;
    }
    if (end - p < 4 || (p[1] & 0xC0) != 0x80 || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80)
        return false;
    const char32_t u = (char32_t(c & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12)
        | (char32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F);
    if (u < 0x10000 || u > 0x10FFFF || (u & 0xFFFE) == 0xFFFE)
        return false; // overlong, beyond Unicode, noncharacter
    *d++ = char16_t(0xD800 + ((u - 0x10000) >> 10));
    *d++ = char16_t(0xDC00 + ((u - 0x10000) & 0x3FF));
    p += 4;
    return true;
}

#ifdef TARSIN_X86_KERNELS

// The lowest n bits set, n up to 64.
TARSIN_TARGET_AVX512BW inline __mmask64 lowBits(qsizetype n)
{
    return n >= 64 ? ~__mmask64(0) : _bzhi_u64(~quint64(0), unsigned(n));
}

TARSIN_TARGET_AVX512BW bool plainValueToTextAvx512(QByteArrayView src, QString *text)
{
    const uchar *p = reinterpret_cast<const uchar *>(src.data());
    const uchar *const end = p + src.size();
    const __m512i equals = _mm512_set1_epi8('=');
    if (p == end)
        return false; // the general path knows what the empty value gives

    // The first block before the allocation: most values with words have
    // their first "=" in it.
    {
        const __mmask64 valid = lowBits(end - p);
        const __m512i v = _mm512_maskz_loadu_epi8(valid, p);
        if (_mm512_mask_cmpeq_epi8_mask(valid, v, equals))
            return false;
    }
    if (end - p >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return false;

    QString out(src.size(), Qt::Uninitialized);
    char16_t *const outBegin = reinterpret_cast<char16_t *>(out.data());
    char16_t *d = outBegin;
    while (p != end) {
        const qsizetype left = end - p;
        const __mmask64 valid = lowBits(left);
        const __m512i v = _mm512_maskz_loadu_epi8(valid, p);
        if (_mm512_mask_cmpeq_epi8_mask(valid, v, equals))
            return false;
        const __mmask64 high = _mm512_movepi8_mask(v); // zero beyond valid
        // The ASCII front (all of the block without high bytes).
        const qsizetype ascii = high ? qsizetype(_tzcnt_u64(high)) : qMin<qsizetype>(left, 64);
        const __mmask64 store = lowBits(ascii);
        _mm512_mask_storeu_epi16(d, __mmask32(store), _mm512_cvtepu8_epi16(_mm512_castsi512_si256(v)));
        if (ascii > 32) {
            _mm512_mask_storeu_epi16(d + 32, __mmask32(store >> 32),
                                     _mm512_cvtepu8_epi16(_mm512_extracti64x4_epi64(v, 1)));
        }
        p += ascii;
        d += ascii;
        // The non-ASCII characters that follow, up to the next ASCII byte.
        while (p != end && *p >= 0x80) {
            if (!decodeSequence(p, end, d))
                return false;
        }
    }
    out.truncate(d - outBegin);
    *text = std::move(out);
    return true;
}

#endif

} // namespace

bool plainValueKernelAvailable()
{
#ifdef TARSIN_X86_KERNELS
    static const bool available =
        bestKernel() >= Kernel::Avx512 && kernelAvailable(Kernel::Avx512);
    return available;
#else
    return false;
#endif
}

bool plainValueToText(QByteArrayView src, QString *text)
{
#ifdef TARSIN_X86_KERNELS
    return plainValueToTextAvx512(src, text);
#else
    Q_UNUSED(src);
    Q_UNUSED(text);
    return false;
#endif
}

} // namespace Tarsin
