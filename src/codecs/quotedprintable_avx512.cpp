// The AVX-512 quoted-printable kernel: the encoder's and the decoder's fast
// loops over 64 bytes a step, for x86 processors with AVX-512 VBMI2 (Intel
// since Ice Lake, AMD since Zen 4). Every decision is a bit of a 64-bit
// mask, one bit a byte, so that a whole output line is worked out with a few
// mask operations and written with byte expands (vpexpandb) and compresses
// (vpcompressb).
//
// Encoding takes one piece of a line a step: the bytes up to the next line
// end in sight, or as many as fit before a soft line break (RFC 2045 rule
// 5). The masks say which bytes are written as "=XX" (8-bit bytes, "=",
// control bytes, a blank before a line end, "-", "." or "F" at the start of
// a line), from which the output positions of the bytes, the "=" signs and
// the two hex digits follow: each is expanded into its places, and the piece
// (at most 76 characters) is stored exactly.
//
// Decoding classifies 64 bytes by the bytes one and two further on: an
// escape character before two hex digits is an escape, before LF or CR LF a
// soft line break, else broken (the byte loop takes it). The escapes' bytes
// replace their escape characters, and a compress drops their digits, the
// soft line breaks and every CR (of CR LF, and those without LF, which
// vanish).

#include "codecs/quotedprintablekernels_p.h"

#ifdef TARSIN_X86_KERNELS

#include "codecs/quotedprintablerules_p.h"

// GCC 12 takes the undefined registers of the masked forms inside the
// AVX-512 intrinsics for uninitialised values.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>

#define TARSIN_QP_TARGET \
    __attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2,popcnt,bmi,bmi2")))
#define TARSIN_QP_INLINE TARSIN_QP_TARGET inline __attribute__((always_inline))

namespace Tarsin {
namespace QuotedPrintableKernels {

namespace {

using namespace QuotedPrintableRules;

// The hex digits four times over: a vpermb table indexed by nibbles.
struct HexTable {
    alignas(64) char digits[64];

    constexpr HexTable() : digits()
    {
        for (int i = 0; i < 64; ++i)
            digits[i] = hexDigits[i & 15];
    }
};
inline constexpr HexTable hexTable;

TARSIN_QP_INLINE quint64 lowBits(unsigned n)
{
    return n >= 64 ? ~quint64(0) : (quint64(1) << n) - 1;
}

TARSIN_QP_INLINE unsigned count(quint64 m)
{
    return unsigned(__builtin_popcountll(m));
}

TARSIN_QP_INLINE __m512i iotaPlus(unsigned k)
{
    const __m512i iota = _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49,
                                         48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34,
                                         33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19,
                                         18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3,
                                         2, 1, 0);
    return _mm512_add_epi8(iota, _mm512_set1_epi8(char(k)));
}

// The characters of a piece that starts at output slot `first` (0 or 64):
// the piece's bytes in the first slots `lead`, "=" in the first slots of
// escapes, their hex digits behind them.
TARSIN_QP_INLINE __m512i pieceRegister(__m512i bytes, __m512i highDigits, __m512i lowDigits,
                                       quint64 lead, quint64 escapeLead)
{
    __m512i out = _mm512_maskz_expand_epi8(lead, bytes);
    out = _mm512_mask_mov_epi8(out, escapeLead, _mm512_set1_epi8('='));
    out = _mm512_mask_expand_epi8(out, escapeLead << 1, highDigits);
    return _mm512_mask_expand_epi8(out, escapeLead << 2, lowDigits);
}

// Writes the first n bytes of v (escaped where `escaped` has a bit, n at
// most 64, output at most 128 characters) and returns the output length.
TARSIN_QP_INLINE unsigned writePiece(__m512i v, unsigned n, quint64 escaped, char *d)
{
    if (!escaped) {
        _mm512_mask_storeu_epi8(d, lowBits(n), v);
        return n;
    }
    // The digit slots: two behind the first slot of each escape. Sixteen
    // bytes at a time, each byte is given three slots (3i, 3i + 1, 3i + 2),
    // of which a literal keeps the first; pext packs the kept ones, which
    // places the digit slots of the escapes where the output has them.
    constexpr quint64 everyThird = 0x0000249249249249ull; // bit 3i, i < 16
    unsigned __int128 digits = 0;
    unsigned outLength = 0;
    for (unsigned k = 0; k < 4; ++k) {
        const unsigned inPart = std::min(16u, n - std::min(n, 16 * k));
        const quint64 lead = _pdep_u64(lowBits(inPart), everyThird);
        const quint64 escapeLead = _pdep_u64(escaped >> (16 * k) & 0xFFFF, everyThird);
        const quint64 digitSlots = escapeLead << 1 | escapeLead << 2;
        const quint64 kept = lead | digitSlots;
        digits |= static_cast<unsigned __int128>(_pext_u64(digitSlots, kept)) << outLength;
        outLength += count(kept);
    }
    const quint64 digits0 = quint64(digits);
    const quint64 digits1 = quint64(digits >> 64);
    const unsigned total = outLength;
    const quint64 lead0 = ~digits0 & lowBits(total);
    const quint64 escapeLead0 = (digits0 >> 1 | digits1 << 63) & ~digits0;

    const __m512i nibble = _mm512_set1_epi8(0x0F);
    const __m512i table = _mm512_load_si512(hexTable.digits);
    const __m512i high = _mm512_maskz_compress_epi8(
        escaped, _mm512_permutexvar_epi8(_mm512_and_si512(_mm512_srli_epi16(v, 4), nibble), table));
    const __m512i low = _mm512_maskz_compress_epi8(
        escaped, _mm512_permutexvar_epi8(_mm512_and_si512(v, nibble), table));
    const __m512i out0 = pieceRegister(v, high, low, lead0, escapeLead0);
    _mm512_mask_storeu_epi8(d, lowBits(total), out0);
    if (total > 64) {
        const quint64 lead1 = ~digits1 & lowBits(total - 64);
        const quint64 escapeLead1 = (digits1 >> 1) & ~digits1;
        // Everything the first register took, moved out of the way; a
        // digit pair split by slot 64 goes on with its second digit.
        const unsigned bytesTaken = count(lead0);
        const unsigned highTaken = count(escapeLead0 << 1);
        const unsigned lowTaken = count(escapeLead0 << 2);
        const __m512i v1 = _mm512_permutexvar_epi8(iotaPlus(bytesTaken), v);
        const __m512i high1 = _mm512_permutexvar_epi8(iotaPlus(highTaken), high);
        const __m512i low1 = _mm512_permutexvar_epi8(iotaPlus(lowTaken), low);
        __m512i out1 = _mm512_maskz_expand_epi8(lead1, v1);
        out1 = _mm512_mask_mov_epi8(out1, escapeLead1, _mm512_set1_epi8('='));
        // Slot 64 may be a high digit (escape lead at 63) or a low one
        // (lead at 62); the masks of this register say which slots are which.
        const quint64 high1Slots = (escapeLead1 << 1) | (escapeLead0 >> 63);
        const quint64 low1Slots = (escapeLead1 << 2) | (escapeLead0 >> 62);
        out1 = _mm512_mask_expand_epi8(out1, high1Slots, high1);
        out1 = _mm512_mask_expand_epi8(out1, low1Slots, low1);
        _mm512_mask_storeu_epi8(d + 64, lowBits(total - 64), out1);
    }
    return total;
}

// The most bytes of the first m (those with a bit in `escaped` taking three
// characters) that take at most `room` characters.
TARSIN_QP_INLINE unsigned bytesThatFit(quint64 escaped, unsigned m, int room)
{
    if (room <= 0)
        return 0;
    unsigned n = std::min(m, unsigned(room));
    for (;;) {
        const int total = int(n + 2 * count(escaped & lowBits(n)));
        if (total <= room)
            return n;
        n -= unsigned(total - room + 2) / 3; // each byte dropped gives back three at most
    }
}

TARSIN_QP_INLINE void writeLineEnd(char *&d, bool crlf)
{
    if (crlf)
        *d++ = '\r';
    *d++ = '\n';
}

TARSIN_QP_INLINE quint64 hexDigitMask(__m512i c, __m512i &value)
{
    const __m512i digit = _mm512_sub_epi8(c, _mm512_set1_epi8('0'));
    const __m512i letter =
        _mm512_sub_epi8(_mm512_or_si512(c, _mm512_set1_epi8(0x20)), _mm512_set1_epi8('a'));
    const quint64 isDigit = _mm512_cmple_epu8_mask(digit, _mm512_set1_epi8(9));
    const quint64 isLetter = _mm512_cmple_epu8_mask(letter, _mm512_set1_epi8(5));
    value = _mm512_mask_add_epi8(digit, isLetter, letter, _mm512_set1_epi8(10));
    return isDigit | isLetter;
}

template<bool UnderscoreIsSpace>
TARSIN_QP_TARGET void decodeSteps(const uchar *&sRef, const uchar *const se, uchar *&dRef,
                                  const uchar *const de, uchar escapeChar)
{
    const uchar *s = sRef;
    uchar *d = dRef;
    const __m512i escape = _mm512_set1_epi8(char(escapeChar));
    while (se - s >= 66 && de - d >= 64) {
        const __m512i v = _mm512_loadu_si512(s);
        const quint64 escapes = _mm512_cmpeq_epi8_mask(v, escape);
        const quint64 crs = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r'));
        const quint64 underscores =
            UnderscoreIsSpace ? _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('_')) : 0;
        if (!(escapes | crs | underscores)) {
            _mm512_storeu_si512(d, v);
            s += 64;
            d += 64;
            continue;
        }
        const __m512i v1 = _mm512_loadu_si512(s + 1);
        const __m512i v2 = _mm512_loadu_si512(s + 2);
        __m512i high, low;
        const quint64 hexEscapes = escapes & hexDigitMask(v1, high) & hexDigitMask(v2, low);
        const quint64 softLF = escapes & _mm512_cmpeq_epi8_mask(v1, _mm512_set1_epi8('\n'));
        const quint64 softCRLF = escapes & _mm512_cmpeq_epi8_mask(v1, _mm512_set1_epi8('\r'))
            & _mm512_cmpeq_epi8_mask(v2, _mm512_set1_epi8('\n'));
        const quint64 broken = escapes & ~(hexEscapes | softLF | softCRLF);

        // This step's bytes: up to the first broken escape, and not into an
        // escape or soft line break that reaches beyond the 64 bytes.
        unsigned n = broken ? unsigned(__builtin_ctzll(broken)) : 64;
        const quint64 spill = ((hexEscapes | softCRLF) & (quint64(3) << 62)) | (softLF >> 63 << 63);
        if (spill)
            n = std::min(n, unsigned(__builtin_ctzll(spill)));

        const quint64 gone = hexEscapes << 1 | hexEscapes << 2 | softLF | softLF << 1 | softCRLF
            | softCRLF << 1 | softCRLF << 2 | crs;
        const quint64 keep = ~gone & lowBits(n);
        // (Only the low nibbles are shifted, so no byte spills into the next:
        // bytes that are no hex digits hold any value.)
        const __m512i highNibble =
            _mm512_slli_epi16(_mm512_and_si512(high, _mm512_set1_epi8(0x0F)), 4);
        __m512i out = _mm512_mask_mov_epi8(v, hexEscapes, _mm512_or_si512(highNibble, low));
        if (UnderscoreIsSpace)
            out = _mm512_mask_mov_epi8(out, underscores, _mm512_set1_epi8(' '));
        const unsigned kept = count(keep);
        _mm512_mask_storeu_epi8(d, lowBits(kept), _mm512_maskz_compress_epi8(keep, out));
        s += n;
        d += kept;
        if (broken && n == unsigned(__builtin_ctzll(broken)))
            break; // the byte loop takes the broken escape
    }
    sRef = s;
    dRef = d;
}

} // namespace

TARSIN_QP_TARGET void encodeAvx512(const uchar *&sRef, const uchar *const stop, char *&dRef,
                                   int &lineLength, bool crlf, bool binary)
{
    const uchar *s = sRef;
    char *d = dRef;
    int line = lineLength;
    const __m512i tab = _mm512_set1_epi8('\t');
    while (stop - s >= 64) {
        const __m512i v = _mm512_loadu_si512(s);
        const quint64 tabs = _mm512_cmpeq_epi8_mask(v, tab);
        const quint64 blanks = tabs | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8(' '));
        const quint64 controls = _mm512_cmplt_epu8_mask(v, _mm512_set1_epi8(32)) & ~tabs;
        quint64 escaped = _mm512_cmpgt_epu8_mask(v, _mm512_set1_epi8(126))
            | _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('='));
        // Where line ends begin (LF, or the CR of CR LF), and the bytes that
        // end a line, byte 63 included when one begins at s[64].
        quint64 lineEnds = 0, lastOfLine = 0;
        if (binary) {
            escaped |= controls;
        } else {
            const quint64 lfs = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\n'));
            const quint64 crs = _mm512_cmpeq_epi8_mask(v, _mm512_set1_epi8('\r'));
            const quint64 beforeLF = lfs >> 1 | quint64(s[64] == '\n') << 63;
            const quint64 crlfs = crs & beforeLF;
            lineEnds = crlfs | (lfs & ~(crlfs << 1));
            const bool endAt64 = s[64] == '\n' || (s[64] == '\r' && s[65] == '\n');
            lastOfLine = lineEnds >> 1 | quint64(endAt64) << 63;
            escaped |= controls & ~lfs & ~crlfs;  // a CR without LF included
            escaped |= blanks & lastOfLine;      // rule 3
        }
        if (line == 0 && isLineStartSensitive(s[0]))
            escaped |= 1;

        if (lineEnds) {
            const unsigned end = unsigned(__builtin_ctzll(lineEnds));
            // The whole rest of the line fits when every byte but the last
            // stays within 75 characters and the last within 76.
            const unsigned before = end ? end - 1 : 0;
            const bool fits = end == 0
                || (line + int(before + 2 * count(escaped & lowBits(before))) <= 75
                    && line + int(end + 2 * count(escaped & lowBits(end))) <= 76);
            if (fits) {
                d += writePiece(v, end, escaped & lowBits(end), d);
                s += end + (s[end] == '\r' ? 2 : 1);
                writeLineEnd(d, crlf);
                line = 0;
                continue;
            }
            const unsigned n = bytesThatFit(escaped, end, 75 - line);
            d += writePiece(v, n, escaped & lowBits(n), d);
            s += n;
            *d++ = '=';
            writeLineEnd(d, crlf);
            line = 0;
            continue;
        }
        // No line end before s[64]; a byte 63 that ends its line waits for
        // the next step, which sees its line end.
        const unsigned m = lastOfLine >> 63 ? 63 : 64;
        const unsigned n = bytesThatFit(escaped, m, 75 - line);
        const unsigned written = writePiece(v, n, escaped & lowBits(n), d);
        d += written;
        s += n;
        if (n < m) {
            *d++ = '=';
            writeLineEnd(d, crlf);
            line = 0;
        } else {
            line += int(written);
        }
    }
    sRef = s;
    dRef = d;
    lineLength = line;
}

TARSIN_QP_TARGET void decodeAvx512(const uchar *&s, const uchar *se, uchar *&d, const uchar *de,
                                   uchar escape, bool underscoreIsSpace)
{
    if (underscoreIsSpace)
        decodeSteps<true>(s, se, d, de, escape);
    else
        decodeSteps<false>(s, se, d, de, escape);
}

} // namespace QuotedPrintableKernels
} // namespace Tarsin

#pragma GCC diagnostic pop

#endif // TARSIN_X86_KERNELS
