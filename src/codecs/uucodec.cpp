// Uudecoding of the blocks that mail and news bodies carry between a
// "begin MODE NAME" line and an "end" line. Each data line starts with a
// length character giving the number of bytes the line holds, followed by
// groups of four characters for three bytes each; a character c stands for
// (c - 32) modulo 64, so both the space of traditional encoders and the grave
// accent of newer ones stand for 0.
//
// Lenient where real files differ: "begin" is found anywhere in the input
// and the rest of its line is skipped; CRs are ignored; each line starts a
// fresh group of four, so blanks a transport added at a line's end cannot
// shift the groups of the lines after it; characters beyond a line's
// announced length are decoded but not written; a line "end" (or any line
// that starts with it) ends the data and everything after it is skipped.
// Input without a begin line decodes to nothing.

#include "codecs/uucodec_p.h"
#include "common/saturating_p.h"

namespace Tarsin {

qsizetype UUCodec::maxEncodedSizeFor(qsizetype insize, NewlineType) const
{
    return insize < 0 ? 0 : insize;
}

qsizetype UUCodec::maxDecodedSizeFor(qsizetype insize, NewlineType newline) const
{
    if (insize < 0)
        return 0;
    const qsizetype perGroup = newline == NewlineLF ? 3 : 6;
    return saturatingMul(quotientRoundedUp(insize, qsizetype(4)), perGroup);
}

Encoder *UUCodec::makeEncoder(NewlineType) const
{
    return nullptr;
}

Decoder *UUCodec::makeDecoder(NewlineType newline) const
{
    return new UUDecoder(newline);
}

const char *UUCodec::name() const
{
    return "x-uuencode";
}

bool UUDecoder::searchForBegin(const char *&scursor, const char *const send)
{
    static constexpr char begin[] = "begin\n";

    while (scursor != send) {
        const char c = *scursor++;
        if (c == begin[mIntoBeginLine]) {
            if (mIntoBeginLine == 5) {
                // The LF that ends the begin line: data lines follow.
                mIntoBeginLine = 0;
                mLastWasCRLF = true;
                return true;
            }
            ++mIntoBeginLine;
            if (mIntoBeginLine == 5)
                mSawBegin = true;
        } else if (!mSawBegin) {
            mIntoBeginLine = 0;
        }
        // else: mode and file name of the begin line, skipped
    }
    return false;
}

bool UUDecoder::decode(const char *&scursor, const char *const send, char *&dcursor,
                       const char *const dend)
{
    static constexpr char end[] = "end";

    if (!mSawBegin || mIntoBeginLine != 0) {
        searchForBegin(scursor, send);
    } else if (mSawEnd) {
        scursor = send;
        return true;
    }

    while (dcursor != dend && scursor != send) {
        const uchar c = uchar(*scursor++);

        if (mIntoEndLine > 0) {
            if (c == uchar(end[mIntoEndLine])) {
                if (++mIntoEndLine == 3) {
                    mSawEnd = true;
                    scursor = send;
                    return true;
                }
                continue;
            }
            mIntoEndLine = 0; // not "end": c belongs to the line
        }

        if (mLastWasCRLF) {
            mLastWasCRLF = false;
            mCurrentOctetCount = 0;
            mStepNo = 0;
            mOutbits = 0;
            if (c == 'e')
                mIntoEndLine = 1;
            else if (c > 96)
                ; // not a length character; the previous line's count stays
            else if (c < 33)
                mLastWasCRLF = c == '\n';
            else
                mAnnouncedOctetCount = uchar((c - 32) & 0x3f);
            continue;
        }

        if (c > 96 || c < 32) {
            if (c == '\n')
                mLastWasCRLF = true;
            continue;
        }

        // A data character; the space and the grave accent both stand for 0.
        const uchar value = uchar((c - 32) & 0x3f);
        uchar octet = 0;
        switch (mStepNo) {
        case 0:
            mOutbits = uchar(value << 2);
            break;
        case 1:
            octet = uchar(mOutbits | (value >> 4));
            mOutbits = uchar(value << 4);
            break;
        case 2:
            octet = uchar(mOutbits | (value >> 2));
            mOutbits = uchar(value << 6);
            break;
        default:
            octet = uchar(mOutbits | value);
            mOutbits = 0;
            break;
        }
        if (mStepNo != 0 && mCurrentOctetCount < mAnnouncedOctetCount) {
            *dcursor++ = char(octet);
            ++mCurrentOctetCount;
        }
        mStepNo = (mStepNo + 1) % 4;
    }
    return scursor == send;
}

bool UUDecoder::finish(char *&, const char *const)
{
    return true;
}

} // namespace Tarsin
