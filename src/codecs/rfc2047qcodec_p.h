// The hex-escape encodings of header fields: the RFC 2047 "Q" encoding of
// encoded words (codec "q") and the RFC 2231 percent encoding of parameter
// values (codec "x-mesk-rfc2231"). Both decode with QuotedPrintableDecoder.
// Not installed.
#ifndef TARSIN_RFC2047QCODEC_P_H
#define TARSIN_RFC2047QCODEC_P_H

#include <tarsin/codecs.h>

namespace Tarsin {

// "q": escape "=", a space is written as "_" and "_" decodes to a space.
class Rfc2047QEncodingCodec : public Codec
{
public:
    qsizetype maxEncodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    qsizetype maxDecodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    Encoder *makeEncoder(NewlineType newline = NewlineLF) const override;
    Decoder *makeDecoder(NewlineType newline = NewlineLF) const override;
    const char *name() const override;
};

// "x-mesk-rfc2231": escape "%"; "_" is an ordinary character both ways.
class Rfc2231EncodingCodec : public Codec
{
public:
    qsizetype maxEncodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    qsizetype maxDecodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    Encoder *makeEncoder(NewlineType newline = NewlineLF) const override;
    Decoder *makeDecoder(NewlineType newline = NewlineLF) const override;
    const char *name() const override;
};

// Escapes every byte outside a small safe set as the escape character and two
// upper-case hex digits. Writes no line ends and never uses the overflow
// buffer: a pending digit is written at the next call.
class Rfc2047QEncodingEncoder : public Encoder
{
public:
    explicit Rfc2047QEncodingEncoder(Codec::NewlineType newline = Codec::NewlineLF,
                                     char escapeChar = '=')
        : Encoder(newline), mEscapeChar(escapeChar)
    {
    }

    bool encode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;

private:
    uchar mAccu = 0;          // the byte being escaped
    uchar mStepNo = 0;        // 0: next input byte; 1: high digit pending; 2: low digit pending
    const char mEscapeChar;
    bool mInsideFinishing = false;
};

} // namespace Tarsin

#endif // TARSIN_RFC2047QCODEC_P_H
