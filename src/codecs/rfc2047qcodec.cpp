// The hex-escape encodings of header fields.
//
// "q" is the "Q" encoding of RFC 2047 section 4.2: a byte outside the safe
// set becomes "=" and two upper-case hex digits, and a space is written as
// "_" (rule 2). The safe set is what section 5 rule (3) allows in an encoded
// word within a phrase, the most restrictive place: letters, digits and
// "!*+-/".
//
// "x-mesk-rfc2231" is the percent encoding of parameter values of RFC 2231
// section 4 (extended-other-values): "%" and two hex digits. Of the safe set
// "*" and "/" are escaped too, since RFC 2045 counts "/" among the tspecials
// and "*" marks the parameter name's section and charset parts; the space
// is escaped as "%20".
//
// One class does both, with the rules that tell them apart (rfc2047qcodec_p.h).
// Neither writes line ends. Both decode with the quoted-printable decoder:
// "q" with escape "=" and "_" read as a space (RFC 2047 section 4.2 rule 2),
// "x-mesk-rfc2231" with escape "%" and "_" kept as it is, since RFC 2231
// gives the underscore no special meaning.

#include "codecs/rfc2047qcodec_p.h"
#include "codecs/quotedprintablecodec_p.h"
#include "common/headerchars_p.h"
#include "common/saturating_p.h"

namespace Tarsin {

qsizetype Rfc2047QEncodingCodec::maxEncodedSizeFor(qsizetype insize, NewlineType) const
{
    if (insize < 0)
        return 0;
    return saturatingMul(qsizetype(3), insize);
}

qsizetype Rfc2047QEncodingCodec::maxDecodedSizeFor(qsizetype insize, NewlineType newline) const
{
    if (insize < 0)
        return 0;
    const qsizetype perByte = newline == NewlineLF ? 1 : 2;
    return saturatingAdd(saturatingMul(perByte, insize), qsizetype(2));
}

Encoder *Rfc2047QEncodingCodec::makeEncoder(NewlineType newline) const
{
    return new Rfc2047QEncodingEncoder(newline, mRules);
}

Decoder *Rfc2047QEncodingCodec::makeDecoder(NewlineType newline) const
{
    return new QuotedPrintableDecoder(newline, mRules.escape, mRules.underscoreIsSpace);
}

const char *Rfc2047QEncodingCodec::name() const
{
    return mRules.name;
}

bool Rfc2047QEncodingEncoder::encode(const char *&scursor, const char *const send,
                                     char *&dcursor, const char *const dend)
{
    if (mInsideFinishing)
        return true;

    while (scursor != send && dcursor != dend) {
        switch (mStepNo) {
        case 0: {
            const uchar c = uchar(*scursor++);
            mByte = c;
            bool escape;
            if (c >= 123) // "{" and up, every byte with the high bit set included
                escape = true;
            else if (isPhraseSafe(c)) // RFC 2047 section 5 (3)
                escape = mRules.escapeStarAndSlash && (c == '*' || c == '/');
            else if (c == ' ' && mRules.underscoreIsSpace) {
                *dcursor++ = '_';
                continue;
            } else
                escape = true;

            if (escape) {
                *dcursor++ = mRules.escape;
                mStepNo = 1;
            } else {
                *dcursor++ = char(c);
            }
            break;
        }
        case 1:
            *dcursor++ = hexDigits[mByte >> 4];
            mStepNo = 2;
            break;
        default:
            *dcursor++ = hexDigits[mByte & 0x0f];
            mStepNo = 0;
            break;
        }
    }
    return scursor == send;
}

bool Rfc2047QEncodingEncoder::finish(char *&dcursor, const char *const dend)
{
    mInsideFinishing = true;
    while (mStepNo != 0 && dcursor != dend) {
        if (mStepNo == 1) {
            *dcursor++ = hexDigits[mByte >> 4];
            mStepNo = 2;
        } else {
            *dcursor++ = hexDigits[mByte & 0x0f];
            mStepNo = 0;
        }
    }
    return mStepNo == 0;
}

} // namespace Tarsin
