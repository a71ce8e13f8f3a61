// Plain header values (no "=", so no encoded word) to text with AVX2 loads
// and AVX-512 BW widening: 32 bytes a block. A block compares every byte
// with "=" and tests its high bit; an all-ASCII block is widened to UTF-16
// with VPMOVZXBW and stored whole; a block with a high byte has its ASCII
// front kept, then the UTF-8 sequences from there are decoded one by one
// until ASCII comes again, and the next block starts behind them. UTF-8
// never gives more UTF-16 units than it has bytes, so the output (sized for
// the input once, truncated at the end) always has room for a whole widened
// block. The last, shorter block is the value's last 32 bytes again when
// they are ASCII, else a masked load and store, which matters for values of
// a few dozen bytes: no byte loop at the end. Before the output is
// allocated the first 64 bytes are looked at for an "=", where most values
// with words have their first.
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

// Decodes the text from *p (a byte above 127) up to the next ASCII byte that
// does not stand alone between non-ASCII characters: single blanks and
// punctuation between words of Cyrillic or Greek are copied here rather
// than by a block of their own. False where decodeSequence() fails or,
// with FindEquals, for an "=".
template<bool FindEquals>
inline bool decodeNonAscii(const uchar *&p, const uchar *end, char16_t *&d)
{
    for (;;) {
        if (!decodeSequence(p, end, d))
            return false;
        if (p == end)
            return true;
        if (*p < 0x80) {
            if (end - p < 2 || p[1] < 0x80)
                return true;
            if (FindEquals && *p == '=')
                return false;
            *d++ = *p++;
        }
    }
}

} // namespace

#ifdef TARSIN_X86_KERNELS

namespace {

// With FindEquals false, "=" is text like any other byte.
template<bool FindEquals>
TARSIN_TARGET_AVX512BW bool utf8ToText(QByteArrayView src, QString *text)
{
    const uchar *p = reinterpret_cast<const uchar *>(src.data());
    const uchar *const end = p + src.size();
    if (p == end)
        return false; // the general path knows what the empty value gives

    const __m256i equals32 = _mm256_set1_epi8('=');
    if constexpr (FindEquals) {
        // The first 64 bytes before the allocation: most values with words
        // have their first "=" there.
        const qsizetype size = src.size();
        if (size >= 32) {
            const __m256i front = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
            const __m256i next =
                _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p + qMin<qsizetype>(32, size - 32)));
            if (_mm256_movemask_epi8(_mm256_or_si256(_mm256_cmpeq_epi8(front, equals32),
                                                     _mm256_cmpeq_epi8(next, equals32)))) {
                return false;
            }
        } else {
            const __mmask32 valid = _bzhi_u32(~0u, unsigned(size));
            if (_mm256_mask_cmpeq_epi8_mask(valid, _mm256_maskz_loadu_epi8(valid, p), equals32))
                return false;
        }
    }
    if (end - p >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return false;

    QString out(src.size(), Qt::Uninitialized);
    // Not shared: the pointer may be written without a detach test.
    char16_t *const outBegin = const_cast<char16_t *>(reinterpret_cast<const char16_t *>(out.constData()));
    char16_t *d = outBegin;
    // Whole 32-byte blocks: plain loads, and a whole widened block stored
    // (d + 32 stays within the output, as d - outBegin <= p - begin).
    while (end - p >= 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        if (FindEquals && _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, equals32)))
            return false;
        const quint32 high = quint32(_mm256_movemask_epi8(v));
        _mm512_storeu_si512(d, _mm512_cvtepu8_epi16(v));
        if (!high) {
            p += 32;
            d += 32;
            continue;
        }
        const unsigned ascii = _tzcnt_u32(high);
        p += ascii;
        d += ascii;
        // The non-ASCII characters that follow, up to the next ASCII byte.
        if (p != end && *p >= 0x80 && !decodeNonAscii<FindEquals>(p, end, d))
            return false;
    }
    // The rest, shorter than a block: when the last 32 bytes of the value
    // are all ASCII, one plain load of them, and their widened form stored
    // over output that bytes already done (ASCII too, one unit each) gave.
    if (p != end && end - reinterpret_cast<const uchar *>(src.data()) >= 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(end - 32));
        if (FindEquals && _mm256_movemask_epi8(_mm256_cmpeq_epi8(v, equals32)))
            return false;
        if (!_mm256_movemask_epi8(v)) {
            _mm512_storeu_si512(d - (32 - (end - p)), _mm512_cvtepu8_epi16(v));
            d += end - p;
            p = end;
        }
    }
    // Else masked loads and stores.
    while (p != end) {
        const unsigned left = unsigned(end - p);
        const __mmask32 valid = _bzhi_u32(~0u, left);
        const __m256i v = _mm256_maskz_loadu_epi8(valid, p);
        if (FindEquals && _mm256_mask_cmpeq_epi8_mask(valid, v, equals32))
            return false;
        const quint32 high = quint32(_mm256_movemask_epi8(v)); // zero beyond valid
        const unsigned ascii = high ? _tzcnt_u32(high) : left;
        _mm512_mask_storeu_epi16(d, _bzhi_u32(~0u, ascii), _mm512_cvtepu8_epi16(v));
        p += ascii;
        d += ascii;
        if (p != end && *p >= 0x80 && !decodeNonAscii<FindEquals>(p, end, d))
            return false;
    }
    out.truncate(d - outBegin);
    *text = std::move(out);
    return true;
}

} // namespace

TARSIN_TARGET_AVX512BW bool plainValueToText(QByteArrayView src, QString *text)
{
    return utf8ToText<true>(src, text);
}

TARSIN_TARGET_AVX512BW bool cleanUtf8ToText(QByteArrayView src, QString *text)
{
    return utf8ToText<false>(src, text);
}

#else

bool plainValueToText(QByteArrayView, QString *)
{
    return false;
}

bool cleanUtf8ToText(QByteArrayView, QString *)
{
    return false;
}

#endif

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

} // namespace Tarsin
