// Base64, the MIME content transfer encoding of RFC 2045 section 6.8, with the
// alphabet of RFC 4648 section 4, and the RFC 2047 section 4.1 "B" encoding,
// which is the same on a single line without line ends.
//
// Encoding writes 19 groups of four characters (76 characters) a line and ends
// the output with a line end, also for empty input; "b" writes one line and no
// line end. Decoding is lenient, as RFC 2045 asks ("all line breaks or other
// characters not found in Table 1 must be ignored"): every byte outside the
// alphabet is skipped, an incomplete final group keeps its whole bytes, and
// the first "=" ends the data: nothing after it is decoded.
//
// Each step is written twice: a byte-at-a-time loop that defines the output,
// and loops over whole groups used while the destination has room for them:
// portable code for one or two groups (here), and on x86 processors that
// have them SSSE3, AVX2 and AVX-512 kernels for 16, 32 and 64 characters a
// block, which
// also write whole 76-character lines and skip line ends inside their loops
// (base64kernels_p.h). The group loops start only where the byte loop is at
// a group boundary with nothing buffered, and stop where the byte loop would
// behave differently (padding, a group split by a skipped byte, a line break
// without room), so both give the same bytes and leave the cursors at the
// same places; setKernel(Kernel::ByteLoop) leaves the byte loops alone, for
// the tests that compare the two.

#include "codecs/base64codec_p.h"
#include "common/saturating_p.h"

#include <QtCore/QtEndian>

#include <cstring>

namespace Tarsin {

namespace {

using Base64Tables::alphabet;
using Base64Tables::noValue;
constexpr const uchar (&base64DecMap)[128] = Base64Tables::decodeMap.value;

constexpr quint32 groupsPerLine = base64GroupsPerLine;

// Tables for the group loops, derived from the two above at compile time.
//
// pairs: the two characters for each 12-bit value, so three input bytes
// (24 bits) become four characters with two look-ups.
//
// quad[k][c]: the 6-bit value of character c at position k of a group,
// shifted into its place in the group's 24 bits; an OR of the four entries is
// the group's three bytes. Characters outside the alphabet (and bytes with the
// high bit set) have the bit 0x80000000, which survives the OR and sends the
// group to the byte loop.
struct GroupTables {
    char pairs[4096 * 2];
    quint32 quad[4][256];

    constexpr GroupTables() : pairs(), quad()
    {
        for (int v = 0; v < 4096; ++v) {
            pairs[2 * v] = alphabet[v >> 6];
            pairs[2 * v + 1] = alphabet[v & 0x3F];
        }
        for (int c = 0; c < 256; ++c) {
            const quint32 value = c < 128 ? base64DecMap[c] : noValue;
            for (int k = 0; k < 4; ++k)
                quad[k][c] = value == noValue ? 0x80000000u : value << (6 * (3 - k));
        }
    }
};
constexpr GroupTables groupTables;

inline void encodeGroup(const uchar *s, char *d)
{
    const quint32 v = quint32(s[0]) << 16 | quint32(s[1]) << 8 | s[2];
    std::memcpy(d, groupTables.pairs + 2 * (v >> 12), 2);
    std::memcpy(d + 2, groupTables.pairs + 2 * (v & 0xFFF), 2);
}

// Two groups: six input bytes, read as the top 48 bits of eight. The caller
// makes sure that eight bytes are readable.
inline void encodeTwoGroups(const uchar *s, char *d)
{
    const quint64 v = qFromBigEndian<quint64>(s);
    const auto pair = [](quint64 bits) -> quint64 {
        return qFromLittleEndian<quint16>(groupTables.pairs + 2 * (bits & 0xFFF));
    };
    // One store of eight characters, the first at the lowest address.
    qToLittleEndian<quint64>(pair(v >> 52) | pair(v >> 40) << 16 | pair(v >> 28) << 32
                                 | pair(v >> 16) << 48,
                             d);
}

} // namespace

// Kernels

bool base64KernelAvailable(Kernel kernel)
{
    for (Kernel k : base64Kernels)
        if (k == kernel)
            return kernelAvailable(kernel);
    return false;
}

Kernel bestBase64Kernel()
{
    static const Kernel best = bestKernelOf(base64Kernels);
    return best;
}

// Codecs

qsizetype Base64Codec::maxEncodedSizeFor(qsizetype insize, NewlineType newline) const
{
    // All groups, plus a line end after each full line a further group can
    // follow, plus the final line end. One line end too many when the number
    // of groups is a positive multiple of 19.
    if (insize < 0)
        return 0;
    const qsizetype lineEnd = newline == NewlineCRLF ? 2 : 1;
    const qsizetype groups = quotientRoundedUp(insize, qsizetype(3));
    const qsizetype lines = insize / 57 + (insize % 57 + 2) / 57; // (insize + 2) / 57
    return saturatingAdd(saturatingMul(qsizetype(4), groups), saturatingMul(lines + 1, lineEnd));
}

qsizetype Base64Codec::maxDecodedSizeFor(qsizetype insize, NewlineType newline) const
{
    if (insize < 0)
        return 0;
    const qsizetype result = saturatingMul(quotientRoundedUp(insize, qsizetype(4)), qsizetype(3));
    return newline == NewlineCRLF ? saturatingMul(qsizetype(2), result) : result;
}

Encoder *Base64Codec::makeEncoder(NewlineType newline) const
{
    return new Base64Encoder(newline);
}

Decoder *Base64Codec::makeDecoder(NewlineType newline) const
{
    return new Base64Decoder(newline);
}

const char *Base64Codec::name() const
{
    return "base64";
}

qsizetype Rfc2047BEncodingCodec::maxEncodedSizeFor(qsizetype insize, NewlineType) const
{
    if (insize < 0)
        return 0;
    return saturatingMul(qsizetype(4), quotientRoundedUp(insize, qsizetype(3)));
}

qsizetype Rfc2047BEncodingCodec::maxDecodedSizeFor(qsizetype insize, NewlineType) const
{
    if (insize < 0)
        return 0;
    return saturatingMul(quotientRoundedUp(insize, qsizetype(4)), qsizetype(3));
}

Encoder *Rfc2047BEncodingCodec::makeEncoder(NewlineType newline) const
{
    return new Rfc2047BEncodingEncoder(newline);
}

const char *Rfc2047BEncodingCodec::name() const
{
    return "b";
}

// Encoders

bool Base64Encoder::setKernel(Kernel kernel)
{
    if (!base64KernelAvailable(kernel))
        return false;
    mKernel = kernel;
    return true;
}

void Base64Encoder::encodeGroups(const char *&scursor, const char *const send, char *&dcursor,
                                 const char *const dend, bool lineBreaks)
{
    const uchar *s = reinterpret_cast<const uchar *>(scursor);
    const uchar *const sEnd = reinterpret_cast<const uchar *>(send);
    char *d = dcursor;
    const bool crlf = newline() == Codec::NewlineCRLF;

#ifdef TARSIN_X86_KERNELS
    quint32 *const groupsOnLine = lineBreaks ? &mWrittenPacketsOnThisLine : nullptr;
    if (mKernel == Kernel::Avx512)
        Base64Kernels::encodeAvx512(s, sEnd, d, dend, groupsOnLine, crlf);
    else if (mKernel == Kernel::Avx2)
        Base64Kernels::encodeAvx2(s, sEnd, d, dend, groupsOnLine, crlf);
    else if (mKernel == Kernel::Ssse3)
        Base64Kernels::encodeSsse3(s, sEnd, d, dend, groupsOnLine, crlf);
#endif

    // The rest, and everything with the portable kernel, a line at a time.
    for (;;) {
        qsizetype groups = (sEnd - s) / 3;
        if (groups == 0)
            break;
        if (lineBreaks) {
            if (mWrittenPacketsOnThisLine == groupsPerLine) {
                // The byte loop breaks the line in front of the next group.
                if (dend - d < (crlf ? 6 : 5))
                    break;
                if (crlf)
                    *d++ = '\r';
                *d++ = '\n';
                mWrittenPacketsOnThisLine = 0;
            }
            groups = qMin<qsizetype>(groups, groupsPerLine - mWrittenPacketsOnThisLine);
        }
        groups = qMin<qsizetype>(groups, (dend - d) / 4);
        if (groups == 0)
            break;
        qsizetype i = 0;
        for (; i + 2 <= groups && sEnd - s >= 8; i += 2) {
            encodeTwoGroups(s, d);
            s += 6;
            d += 8;
        }
        for (; i < groups; ++i) {
            encodeGroup(s, d);
            s += 3;
            d += 4;
        }
        if (lineBreaks)
            mWrittenPacketsOnThisLine += quint32(groups);
    }
    scursor = reinterpret_cast<const char *>(s);
    dcursor = d;
}

bool Base64Encoder::encodeBytes(const char *&scursor, const char *const send, char *&dcursor,
                                const char *const dend, bool lineBreaks)
{
    const bool fast = mKernel != Kernel::ByteLoop;
    if (mInsideFinishing)
        return true;

    while (scursor != send && dcursor != dend) {
        // Output of the previous byte that did not fit comes first.
        if (!flushOutputBuffer(dcursor, dend))
            return scursor == send;

        if (fast && mStepNo == 0) {
            // When the groups filled the destination or used up the input,
            // the byte loop would stop here too. (A destination that the
            // flush above just filled still gets the next byte's output into
            // the overflow buffer, as in the byte loop.)
            const char *const before = scursor;
            encodeGroups(scursor, send, dcursor, dend, lineBreaks);
            if (scursor != before && (scursor == send || dcursor == dend))
                break;
        }

        const uchar ch = uchar(*scursor++);

        // Break the line in front of the first character of a further group.
        if (lineBreaks && mStepNo == 0 && mWrittenPacketsOnThisLine == groupsPerLine) {
            writeCRLF(dcursor, dend);
            mWrittenPacketsOnThisLine = 0;
        }

        switch (mStepNo) {
        case 0:
            write(alphabet[ch >> 2], dcursor, dend);
            mNextbits = uchar((ch << 4) & 0x30);
            break;
        case 1:
            write(alphabet[mNextbits | ch >> 4], dcursor, dend);
            mNextbits = uchar((ch << 2) & 0x3C);
            break;
        case 2:
            write(alphabet[mNextbits | ch >> 6], dcursor, dend);
            write(alphabet[ch & 0x3F], dcursor, dend);
            mNextbits = 0;
            if (lineBreaks)
                ++mWrittenPacketsOnThisLine;
            break;
        }
        mStepNo = (mStepNo + 1) % 3;
    }

    flushOutputBuffer(dcursor, dend);
    return scursor == send;
}

bool Base64Encoder::finishGroup(char *&dcursor, const char *const dend, bool lineEnd)
{
    if (mInsideFinishing)
        return flushOutputBuffer(dcursor, dend);

    // Without room for the buffered output we start over on the next call.
    if (!flushOutputBuffer(dcursor, dend))
        return false;

    mInsideFinishing = true;

    // The last character of an incomplete group, then the padding that
    // fills the group to four characters (RFC 4648 section 4).
    if (mStepNo) {
        write(alphabet[mNextbits], dcursor, dend);
        mNextbits = 0;
    }
    switch (mStepNo) {
    case 1:
        write('=', dcursor, dend);
        write('=', dcursor, dend);
        break;
    case 2:
        write('=', dcursor, dend);
        break;
    }

    if (lineEnd)
        writeCRLF(dcursor, dend);

    return flushOutputBuffer(dcursor, dend);
}

bool Base64Encoder::encode(const char *&scursor, const char *const send, char *&dcursor,
                           const char *const dend)
{
    return encodeBytes(scursor, send, dcursor, dend, true);
}

bool Base64Encoder::finish(char *&dcursor, const char *const dend)
{
    // Base64 output always ends with a line end, also for empty input.
    return finishGroup(dcursor, dend, true);
}

bool Rfc2047BEncodingEncoder::encode(const char *&scursor, const char *const send,
                                     char *&dcursor, const char *const dend)
{
    return encodeBytes(scursor, send, dcursor, dend, false);
}

bool Rfc2047BEncodingEncoder::finish(char *&dcursor, const char *const dend)
{
    // An encoded word is a single token: no line end.
    return finishGroup(dcursor, dend, false);
}

// Decoder

bool Base64Decoder::setKernel(Kernel kernel)
{
    if (!base64KernelAvailable(kernel))
        return false;
    mKernel = kernel;
    return true;
}

bool Base64Decoder::decode(const char *&scursor, const char *const send, char *&dcursor,
                           const char *const dend)
{
    const bool fast = mKernel != Kernel::ByteLoop;
    while (dcursor != dend && scursor != send) {
        if (fast && mStepNo == 0 && !mSawPadding) {
            // Whole groups of four alphabet characters while three bytes fit.
            const uchar *s = reinterpret_cast<const uchar *>(scursor);
            char *d = dcursor;
#ifdef TARSIN_X86_KERNELS
            uchar *ud = reinterpret_cast<uchar *>(d);
            const uchar *const se = reinterpret_cast<const uchar *>(send);
            const uchar *const ude = reinterpret_cast<const uchar *>(dend);
            if (mKernel == Kernel::Avx512)
                Base64Kernels::decodeAvx512(s, se, ud, ude);
            else if (mKernel == Kernel::Avx2)
                Base64Kernels::decodeAvx2(s, se, ud, ude);
            else if (mKernel == Kernel::Ssse3)
                Base64Kernels::decodeSsse3(s, se, ud, ude);
            d = reinterpret_cast<char *>(ud);
#endif
            const auto &quad = groupTables.quad;
            while (send - reinterpret_cast<const char *>(s) >= 4 && dend - d >= 3) {
                const quint32 v = quad[0][s[0]] | quad[1][s[1]] | quad[2][s[2]] | quad[3][s[3]];
                if (v & 0x80000000u) {
                    // A byte outside the alphabet in front of a group (a
                    // line end) is skipped as the byte loop skips it; "="
                    // and a group with such a byte inside go to the byte loop.
                    if (s[0] != '=' && quad[0][s[0]] == 0x80000000u) {
                        ++s;
                        continue;
                    }
                    break;
                }
                d[0] = char(v >> 16);
                d[1] = char(v >> 8);
                d[2] = char(v);
                s += 4;
                d += 3;
            }
            scursor = reinterpret_cast<const char *>(s);
            dcursor = d;
            if (dcursor == dend || scursor == send)
                break;
        }

        const uchar ch = uchar(*scursor++);
        if (ch & 0x80)
            continue;
        const uchar value = base64DecMap[ch];
        if (value < 64) {
            // RFC 2045 section 6.8: "=" ends the data; what follows is not
            // decoded.
            if (mSawPadding)
                return true;
            switch (mStepNo) {
            case 0:
                mOutbits = uchar(value << 2);
                break;
            case 1:
                *dcursor++ = char(mOutbits | value >> 4);
                mOutbits = uchar(value << 4);
                break;
            case 2:
                *dcursor++ = char(mOutbits | value >> 2);
                mOutbits = uchar(value << 6);
                break;
            case 3:
                *dcursor++ = char(mOutbits | value);
                mOutbits = 0;
                break;
            }
            mStepNo = (mStepNo + 1) % 4;
        } else if (ch == '=') {
            mSawPadding = true;
            // "xx=" may be followed by a second "="; anything else stops here.
            if (mStepNo == 2) {
                mStepNo = 3;
                continue;
            }
            break;
        }
        // Every other byte (line ends, blanks, punctuation) is skipped.
    }
    return scursor == send;
}

bool Base64Decoder::finish(char *&, const char *const)
{
    // The bits of an incomplete group that make no whole byte are dropped.
    return true;
}

} // namespace Tarsin
