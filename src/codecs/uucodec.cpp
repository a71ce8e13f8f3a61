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
//
// Writing follows POSIX uuencode (the historical algorithm): "begin MODE
// NAME", lines of 45 bytes (60 characters behind the length character), the
// grave accent for the value 0 so that no line holds a blank a transport
// could strip, a last group filled with zero bits, and a line "`" (no
// bytes) before "end".

#include "codecs/uucodec_p.h"
#include "common/saturating_p.h"

#include <cstring>

namespace Tarsin {

namespace {

constexpr int bytesPerLine = 45;
// The length character, 60 data characters and CR LF.
constexpr int maxLineSize = 1 + 60 + 2;

// The character for a 6-bit value: the grave accent for 0, else value + 32.
inline char uuChar(uint value)
{
    return value == 0 ? '`' : char(value + 32);
}

// One data line of 1 to 45 bytes with its line end; returns its size.
int formatLine(const uchar *in, int count, char *out, bool crlf)
{
    char *o = out;
    *o++ = uuChar(uint(count));
    for (int i = 0; i < count; i += 3) {
        const uint b0 = in[i];
        const uint b1 = i + 1 < count ? in[i + 1] : 0;
        const uint b2 = i + 2 < count ? in[i + 2] : 0;
        *o++ = uuChar(b0 >> 2);
        *o++ = uuChar((b0 << 4 | b1 >> 4) & 0x3f);
        *o++ = uuChar((b1 << 2 | b2 >> 6) & 0x3f);
        *o++ = uuChar(b2 & 0x3f);
    }
    if (crlf)
        *o++ = '\r';
    *o++ = '\n';
    return int(o - out);
}

QByteArray lineEnd(Codec::NewlineType newline)
{
    return newline == Codec::NewlineCRLF ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}

} // namespace

// Encoding

class UUEncoderPrivate
{
public:
    UUEncoderPrivate(QByteArrayView name, int mode, Codec::NewlineType newline)
        : pending(UUEncoder::beginLine(name, mode, newline)), crlf(newline == Codec::NewlineCRLF)
    {
    }

    // Copies what is pending to the destination; true when nothing is left.
    bool flush(char *&dcursor, const char *const dend)
    {
        const qsizetype n = qMin<qsizetype>(pending.size() - pendingPos, dend - dcursor);
        std::memcpy(dcursor, pending.constData() + pendingPos, size_t(n));
        dcursor += n;
        pendingPos += n;
        if (pendingPos < pending.size())
            return false;
        pending.resize(0);
        pendingPos = 0;
        return true;
    }

    void queueLine()
    {
        char line[maxLineSize];
        pending.append(line, formatLine(lineBytes, lineCount, line, crlf));
        lineCount = 0;
    }

    QByteArray pending; // the begin line, a line or the end lines on their way out
    qsizetype pendingPos = 0;
    uchar lineBytes[bytesPerLine];
    int lineCount = 0;
    const bool crlf;
    bool finishing = false;
};

UUEncoder::UUEncoder(QByteArrayView name, int mode, Codec::NewlineType newline)
    : Encoder(newline), d(new UUEncoderPrivate(name, mode, newline))
{
}

UUEncoder::~UUEncoder() = default;

QByteArray UUEncoder::beginLine(QByteArrayView name, int mode, Codec::NewlineType newline)
{
    QByteArray line = "begin " + QByteArray::number(mode & 0777, 8).rightJustified(3, '0') + ' ';
    QByteArray cleanName = name.isEmpty() ? QByteArrayLiteral("-") : name.toByteArray();
    for (char &c : cleanName) {
        if (c == '\r' || c == '\n' || c == '\0')
            c = '_';
    }
    return line + cleanName + lineEnd(newline);
}

qsizetype UUEncoder::maxEncodedSizeFor(qsizetype insize, QByteArrayView name,
                                       Codec::NewlineType newline)
{
    if (insize < 0)
        return 0;
    const qsizetype fixed = beginLine(name, 0, newline).size() + 1 + 3 + 2 * lineEnd(newline).size();
    const qsizetype lines = quotientRoundedUp(insize, qsizetype(bytesPerLine));
    return saturatingAdd(saturatingMul(lines, 61 + lineEnd(newline).size()), fixed);
}

bool UUEncoder::encode(const char *&scursor, const char *const send, char *&dcursor,
                       const char *const dend)
{
    if (d->finishing)
        return true;
    while (scursor != send) {
        if (!d->flush(dcursor, dend))
            return false;
        // Whole lines straight into the destination while it holds them.
        while (d->lineCount == 0 && send - scursor >= bytesPerLine && dend - dcursor >= maxLineSize) {
            dcursor += formatLine(reinterpret_cast<const uchar *>(scursor), bytesPerLine, dcursor,
                                  d->crlf);
            scursor += bytesPerLine;
        }
        const int take = int(qMin<qsizetype>(send - scursor, bytesPerLine - d->lineCount));
        std::memcpy(d->lineBytes + d->lineCount, scursor, size_t(take));
        d->lineCount += take;
        scursor += take;
        if (d->lineCount == bytesPerLine)
            d->queueLine();
    }
    return true;
}

bool UUEncoder::finish(char *&dcursor, const char *const dend)
{
    if (!d->finishing) {
        if (!d->flush(dcursor, dend))
            return false;
        d->finishing = true;
        if (d->lineCount > 0)
            d->queueLine();
        const QByteArray end = lineEnd(d->crlf ? Codec::NewlineCRLF : Codec::NewlineLF);
        d->pending += '`' + end + "end" + end;
    }
    return d->flush(dcursor, dend);
}

// Decoding

qsizetype UUCodec::maxEncodedSizeFor(qsizetype insize, NewlineType newline) const
{
    return UUEncoder::maxEncodedSizeFor(insize, {}, newline);
}

qsizetype UUCodec::maxDecodedSizeFor(qsizetype insize, NewlineType newline) const
{
    if (insize < 0)
        return 0;
    const qsizetype perGroup = newline == NewlineLF ? 3 : 6;
    return saturatingMul(quotientRoundedUp(insize, qsizetype(4)), perGroup);
}

Encoder *UUCodec::makeEncoder(NewlineType newline) const
{
    return new UUEncoder({}, 0644, newline);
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

QByteArray uuencode(QByteArrayView data, QByteArrayView name, int mode, Codec::NewlineType newline)
{
    QByteArray out(UUEncoder::maxEncodedSizeFor(data.size(), name, newline), Qt::Uninitialized);
    const char *scursor = data.data();
    char *dcursor = out.data();
    const char *const dend = out.constData() + out.size();
    UUEncoder encoder(name, mode, newline);
    encoder.encode(scursor, data.data() + data.size(), dcursor, dend);
    encoder.finish(dcursor, dend);
    out.truncate(dcursor - out.constData());
    return out;
}

} // namespace Tarsin
