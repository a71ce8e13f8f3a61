// Uuencoding and uudecoding of the "begin" ... "end" blocks found in mail
// and news bodies: the codec "x-uuencode". Not installed.
#ifndef TARSIN_UUCODEC_P_H
#define TARSIN_UUCODEC_P_H

#include <tarsin/codecs.h>

namespace Tarsin {

// "x-uuencode": makes UUEncoder with mode 644 and the name "-", and UUDecoder.
class UUCodec : public Codec
{
public:
    qsizetype maxEncodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    qsizetype maxDecodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    Encoder *makeEncoder(NewlineType newline = NewlineLF) const override;
    Decoder *makeDecoder(NewlineType newline = NewlineLF) const override;
    const char *name() const override;
};

// Skips input up to and including the begin line, decodes data lines up to
// each line's announced length and ignores everything after the end line.
class UUDecoder : public Decoder
{
public:
    explicit UUDecoder(Codec::NewlineType newline = Codec::NewlineLF) : Decoder(newline) {}

    bool decode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;
    // The "end" line has been read; all further input is skipped.
    bool atEnd() const { return mSawEnd; }

private:
    bool searchForBegin(const char *&scursor, const char *const send);

    quint32 mStepNo = 0;          // position of the next data character in its group
    uchar mAnnouncedOctetCount = 0; // bytes the line's length character announces
    uchar mCurrentOctetCount = 0;   // bytes of the line decoded so far
    uchar mOutbits = 0;             // high bits of the next output byte
    bool mLastWasCRLF = true;       // at line start
    bool mSawBegin = false;
    uchar mIntoBeginLine = 0;       // bytes of "begin" LF matched, 0 to 5
    bool mSawEnd = false;
    uchar mIntoEndLine = 0;         // bytes of "end" matched, 0 to 3
};

} // namespace Tarsin

#endif // TARSIN_UUCODEC_P_H
