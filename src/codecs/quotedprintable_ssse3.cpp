// The SSSE3 quoted-printable kernel: the encoder's and the decoder's fast
// loops over 16 bytes a step, for x86 processors that have SSSE3.
//
// Encoding a step classifies 16 bytes at once, works out from running totals
// how many of them fit on the output line, and writes them without a branch
// for each escape: each group of four bytes is spread into its output (one to
// three characters a byte) by one shuffle chosen by the group's escapes.
// Bytes that need a look at their neighbours (TAB, CR, LF and the byte before
// a line end) go through the byte loop's rules one at a time.
//
// Decoding a step finds the escapes, soft line breaks and CRs of 16 bytes,
// puts each escape's byte in place of its escape character, and packs the
// bytes that remain with two shuffles chosen by which bytes stay.
//
// The stores are wider than what belongs to the output. The encoder leaves
// the extra bytes to be written over by what follows: it runs only while 48
// more input bytes follow in the same loop, and their output (one byte at
// least for every two) covers them. The decoder, whose output may shrink to
// nothing (soft line breaks), keeps the bytes it has not written yet as they
// were in a register and puts them back when it stops.

#include "codecs/quotedprintablekernels_p.h"

#ifdef TARSIN_X86_KERNELS

#include "codecs/quotedprintablerules_p.h"

#include <immintrin.h>

#include <algorithm>

#define TARSIN_QP_TARGET __attribute__((target("ssse3")))
#define TARSIN_QP_INLINE TARSIN_QP_TARGET inline __attribute__((always_inline))

namespace Tarsin {
namespace QuotedPrintableKernels {

namespace {

using namespace QuotedPrintableRules;

// Encoding: for each escape mask m of a group of four bytes (bit a: byte a
// is written as "=XX"), the shuffle that picks the group's characters from
// [bytes 0-3, high digits 0-3, low digits 0-3, "===="], and the number of
// characters the group's first n bytes take.
struct ExpandTables {
    uchar control[16][16];
    uchar length[16][5];

    constexpr ExpandTables() : control(), length()
    {
        for (int m = 0; m < 16; ++m) {
            int pos = 0;
            for (int a = 0; a < 4; ++a) {
                length[m][a] = uchar(pos);
                if (m >> a & 1) {
                    control[m][pos++] = 12;
                    control[m][pos++] = uchar(4 + a);
                    control[m][pos++] = uchar(8 + a);
                } else {
                    control[m][pos++] = uchar(a);
                }
            }
            length[m][4] = uchar(pos);
            for (; pos < 16; ++pos)
                control[m][pos] = 0x80;
        }
    }
};
alignas(16) constexpr ExpandTables expandTables;

// Decoding: for each 8-bit mask of the bytes that stay, the shuffle that
// packs them to the front, and how many they are.
struct PackTables {
    uchar control[256][8];
    uchar count[256];

    constexpr PackTables() : control(), count()
    {
        for (int keep = 0; keep < 256; ++keep) {
            int pos = 0;
            for (int i = 0; i < 8; ++i)
                if (keep >> i & 1)
                    control[keep][pos++] = uchar(i);
            count[keep] = uchar(pos);
            for (; pos < 8; ++pos)
                control[keep][pos] = 0x80;
        }
    }
};
alignas(16) constexpr PackTables packTables;

// 16 bytes of 0x80, 0 to 15, 16 bytes of 0x80: windows of it are the
// shuffles that move bytes down by k.
alignas(16) constexpr uchar slide[48] = {
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
    0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
};

TARSIN_QP_INLINE __m128i load(const void *p)
{
    return _mm_loadu_si128(static_cast<const __m128i *>(p));
}

TARSIN_QP_INLINE void store(void *p, __m128i v)
{
    _mm_storeu_si128(static_cast<__m128i *>(p), v);
}

TARSIN_QP_INLINE unsigned maskOf(__m128i v)
{
    return unsigned(_mm_movemask_epi8(v));
}

TARSIN_QP_INLINE __m128i select(__m128i mask, __m128i yes, __m128i no)
{
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The 16 bytes that start k (0 to 16) bytes into a followed by b.
TARSIN_QP_INLINE __m128i shiftDown(__m128i a, __m128i b, unsigned k)
{
    return _mm_or_si128(_mm_shuffle_epi8(a, load(slide + 16 + k)), _mm_shuffle_epi8(b, load(slide + k)));
}

TARSIN_QP_INLINE void writeLineEnd(char *&d, bool crlf)
{
    if (crlf)
        *d++ = '\r';
    *d++ = '\n';
}

// How many of the first bytes of a step fit on a line that holds `line`
// characters so far, each byte taking 3 characters where `escaped` is set
// and 1 elsewhere, with at most 75 characters before a soft break's "=".
TARSIN_QP_INLINE unsigned bytesThatFit(__m128i escaped, int line)
{
    __m128i total = _mm_sub_epi8(_mm_set1_epi8(1), _mm_add_epi8(escaped, escaped));
    total = _mm_add_epi8(total, _mm_slli_si128(total, 1));
    total = _mm_add_epi8(total, _mm_slli_si128(total, 2));
    total = _mm_add_epi8(total, _mm_slli_si128(total, 4));
    total = _mm_add_epi8(total, _mm_slli_si128(total, 8));
    const __m128i limit = _mm_set1_epi8(char(line < 75 ? 75 - line : 0));
    const unsigned fits = maskOf(_mm_cmpeq_epi8(_mm_max_epu8(total, limit), limit));
    return unsigned(__builtin_ctz(~fits)); // 16 when all fit
}

// One encoding step: writes the first n of the 16 bytes at s and returns n.
// They are the bytes before the first TAB, CR or LF, less the byte before a
// line end, and only as many as fit on the line; softBreak says that the
// next byte did not fit. A "-", "." or "F" at the start of a line is an
// escape. Reads 17 bytes at s and writes up to 52 at d. In binary data
// (binary, with lineBreaks zero) CR and LF are escapes like the other
// control bytes; else lineBreaks is all ones.
TARSIN_QP_INLINE unsigned encodeStep(const uchar *s, char *&d, int &lineLength, bool &softBreak,
                                     __m128i lineBreaks, bool binary)
{
    const __m128i v = load(s);
    const __m128i flipped = _mm_xor_si128(v, _mm_set1_epi8(char(0x80)));
    const __m128i other = _mm_or_si128(
        _mm_cmpeq_epi8(v, _mm_set1_epi8('\t')),
        _mm_and_si128(lineBreaks, _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')),
                                               _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')))));
    // Above 126 and "=", and the controls other than TAB, CR and LF (byte
    // comparisons on flipped bytes compare the unsigned values).
    __m128i escaped = _mm_or_si128(
        _mm_or_si128(_mm_cmpgt_epi8(flipped, _mm_set1_epi8(char(126 ^ 0x80))),
                     _mm_cmpeq_epi8(v, _mm_set1_epi8('='))),
        _mm_andnot_si128(other, _mm_cmplt_epi8(flipped, _mm_set1_epi8(char(32 ^ 0x80)))));
    if (lineLength == 0 && isLineStartSensitive(s[0]))
        escaped = _mm_or_si128(escaped, _mm_cvtsi32_si128(0xFF));
    const unsigned escapes = maskOf(escaped);
    unsigned otherBytes = maskOf(other);
    const auto &classes = encoderClasses(binary);
    if (classes[s[16]] == LineBreak)
        otherBytes |= 0x8000; // the last byte ends its line

    // Each group of four: its bytes, their hex digits and "=" side by side,
    // and one shuffle that writes its characters.
    const __m128i digits = _mm_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B',
                                         'C', 'D', 'E', 'F');
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i high = _mm_shuffle_epi8(digits, _mm_and_si128(_mm_srli_epi16(v, 4), nibble));
    const __m128i low = _mm_shuffle_epi8(digits, _mm_and_si128(v, nibble));
    const __m128i equals = _mm_set1_epi8('=');
    const __m128i vh0 = _mm_unpacklo_epi32(v, high);
    const __m128i vh1 = _mm_unpackhi_epi32(v, high);
    const __m128i le0 = _mm_unpacklo_epi32(low, equals);
    const __m128i le1 = _mm_unpackhi_epi32(low, equals);
    const __m128i groups[4] = {_mm_unpacklo_epi64(vh0, le0), _mm_unpackhi_epi64(vh0, le0),
                               _mm_unpacklo_epi64(vh1, le1), _mm_unpackhi_epi64(vh1, le1)};

    // Usually all 16 bytes go, and the next step can start before this one
    // has worked out how many: the branch is taken on a guess.
    unsigned length[4];
    for (int g = 0; g < 4; ++g)
        length[g] = expandTables.length[escapes >> (4 * g) & 15][4];
    const int total = int(length[0] + length[1] + length[2] + length[3]);
    if (!otherBytes && lineLength + total <= 75) {
        for (int g = 0; g < 4; ++g) {
            store(d, _mm_shuffle_epi8(groups[g], load(expandTables.control[escapes >> (4 * g) & 15])));
            d += length[g];
        }
        lineLength += total;
        softBreak = false;
        return 16;
    }

    unsigned take = unsigned(__builtin_ctz(otherBytes | 0x10000));
    if (take - 1 < 15 && classes[s[take]] == LineBreak)
        --take; // the byte before a line end
    const unsigned fit = bytesThatFit(escaped, lineLength);
    const unsigned n = std::min(take, fit);
    softBreak = n == fit && n < take;
    const unsigned taken = escapes & ((1u << n) - 1);
    char *out = d;
    for (int g = 0; g < 4; ++g) {
        const unsigned m = taken >> (4 * g) & 15;
        const int count = std::clamp(int(n) - 4 * g, 0, 4);
        store(out, _mm_shuffle_epi8(groups[g], load(expandTables.control[m])));
        out += expandTables.length[m][count];
    }
    lineLength += int(out - d);
    d = out;
    return n;
}

// The values of hex digits (either case) and where the bytes are hex digits.
TARSIN_QP_INLINE __m128i hexDigitValues(__m128i c, __m128i &isHex)
{
    const __m128i digit = _mm_sub_epi8(c, _mm_set1_epi8('0'));
    const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
    const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
    isHex = _mm_or_si128(isDigit, isLetter);
    return _mm_or_si128(_mm_and_si128(isDigit, digit),
                        _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
}

// One decoding step: the 16 bytes at s, of which the first `skip` (0 to 2)
// belong to an escape or soft line break of the step before, into at most 16
// bytes at d. An escape or soft line break that begins in the last two bytes
// is decoded here from the bytes after them, and `skip` tells the next step
// how many of its bytes it took. `kept` holds the 16 bytes at d as they were
// before the step and is moved on with d. Returns false, having done
// nothing, when the bytes hold a broken escape; else s moves on by 16.
template<bool UnderscoreIsSpace>
TARSIN_QP_INLINE bool decodeStep(const uchar *s, uchar *&d, __m128i &kept, unsigned &skip,
                                 __m128i escape)
{
    const __m128i v = load(s);
    const __m128i v1 = load(s + 1);
    const __m128i v2 = load(s + 2);
    const __m128i next = load(d + 16); // as it is: nothing has been written there yet
    // The destination is read before it is written; where it is not in the
    // cache (a large output), these reads would wait for memory one after
    // another without a prefetch well ahead.
    _mm_prefetch(reinterpret_cast<const char *>(d) + 1024, _MM_HINT_T0);
    // (No shortcut for steps without escapes or CRs: in mail text about half
    // the steps have one, and a branch that guesses wrong costs more than the
    // work below.)

    // An escape character is an escape before two hex digits, a soft line
    // break before LF or CR LF, and broken otherwise.
    const __m128i isEscape = _mm_cmpeq_epi8(v, escape);
    __m128i hex1, hex2;
    const __m128i high = hexDigitValues(v1, hex1);
    const __m128i low = hexDigitValues(v2, hex2);
    const __m128i isHexEscape = _mm_and_si128(isEscape, _mm_and_si128(hex1, hex2));
    const unsigned escapes = maskOf(isEscape);
    const unsigned hexEscapes = maskOf(isHexEscape);
    const unsigned softLF = escapes & maskOf(_mm_cmpeq_epi8(v1, _mm_set1_epi8('\n')));
    const unsigned softCRLF = escapes & maskOf(_mm_cmpeq_epi8(v1, _mm_set1_epi8('\r')))
        & maskOf(_mm_cmpeq_epi8(v2, _mm_set1_epi8('\n')));
    if (escapes & ~(hexEscapes | softLF | softCRLF))
        return false;

    // Gone: what the step before took, the digits of each escape, soft line
    // breaks, and CRs (of CR LF, and those without LF, which vanish).
    const unsigned crs = maskOf(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r'))) & ~(softCRLF << 1);
    const unsigned gone = ((1u << skip) - 1) | hexEscapes << 1 | hexEscapes << 2 | softLF
        | softLF << 1 | softCRLF | softCRLF << 1 | softCRLF << 2 | crs;
    const unsigned keep = ~gone & 0xFFFF;

    __m128i out = select(isHexEscape, _mm_or_si128(_mm_slli_epi16(high, 4), low), v);
    if (UnderscoreIsSpace)
        out = select(_mm_cmpeq_epi8(v, _mm_set1_epi8('_')), _mm_set1_epi8(' '), out);
    const __m128i front = _mm_shuffle_epi8(
        out, _mm_loadl_epi64(reinterpret_cast<const __m128i *>(packTables.control[keep & 0xFF])));
    const __m128i back = _mm_shuffle_epi8(
        out, _mm_add_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(
                              packTables.control[keep >> 8])),
                          _mm_set1_epi8(8)));
    const unsigned frontCount = packTables.count[keep & 0xFF];
    const unsigned count = frontCount + packTables.count[keep >> 8];
    _mm_storel_epi64(reinterpret_cast<__m128i *>(d), front);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(d + frontCount), back);

    const unsigned three = hexEscapes | softCRLF;
    skip = (three >> 15 & 1) * 2 + ((three >> 14 | softLF >> 15) & 1);
    kept = shiftDown(kept, next, count);
    d += count;
    return true;
}

template<bool UnderscoreIsSpace>
TARSIN_QP_TARGET void decodeSteps(const uchar *&sRef, const uchar *const se, uchar *&dRef,
                                  const uchar *const de, uchar escape)
{
    const uchar *s = sRef;
    uchar *d = dRef;
    if (se - s < 18 || de - d < 32)
        return;
    const __m128i escapeBytes = _mm_set1_epi8(char(escape));
    __m128i kept = load(d);
    unsigned skip = 0;
    do {
        if (!decodeStep<UnderscoreIsSpace>(s, d, kept, skip, escapeBytes))
            break;
        s += 16;
    } while (se - s >= 18 && de - d >= 32);
    store(d, kept); // the bytes after the output, as they were
    sRef = s + skip;
    dRef = d;
}

} // namespace

TARSIN_QP_TARGET void encodeSsse3(const uchar *&sRef, const uchar *const stop, char *&dRef,
                                  int &lineLength, bool crlf, bool binary)
{
    const __m128i lineBreaks = binary ? _mm_setzero_si128() : _mm_set1_epi8(char(0xFF));
    const uchar *s = sRef;
    char *d = dRef;
    int line = lineLength;
    while (stop - s >= 64) {
        bool softBreak;
        const unsigned n = encodeStep(s, d, line, softBreak, lineBreaks, binary);
        if (n == 16) {
            s += 16;
            continue;
        }
        s += n;
        if (softBreak) {
            // RFC 2045 rule 5: the next byte does not fit on this line.
            *d++ = '=';
            writeLineEnd(d, crlf);
            line = 0;
        } else {
            // A TAB, a CR, an LF, or the last byte of its line (in binary
            // data only a TAB).
            encodeByteDirect(s, d, line, crlf, binary);
        }
    }
    sRef = s;
    dRef = d;
    lineLength = line;
}

TARSIN_QP_TARGET void decodeSsse3(const uchar *&s, const uchar *se, uchar *&d, const uchar *de,
                                  uchar escape, bool underscoreIsSpace)
{
    if (underscoreIsSpace)
        decodeSteps<true>(s, se, d, de, escape);
    else
        decodeSteps<false>(s, se, d, de, escape);
}

} // namespace QuotedPrintableKernels
} // namespace Tarsin

#endif // TARSIN_X86_KERNELS
