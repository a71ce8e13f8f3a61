// Base64 (RFC 2045 section 6.8) and the RFC 2047 "B" encoding: the codecs
// "base64" and "b", their encoders and the decoder they share. Not installed.
#ifndef TARSIN_BASE64CODEC_P_H
#define TARSIN_BASE64CODEC_P_H

#include <tarsin/codecs.h>

#include "codecs/base64kernels_p.h"

namespace Tarsin {

// "base64": MIME lines of at most 76 characters and a final line end.
class Base64Codec : public Codec
{
public:
    qsizetype maxEncodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    qsizetype maxDecodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    Encoder *makeEncoder(NewlineType newline = NewlineLF) const override;
    Decoder *makeDecoder(NewlineType newline = NewlineLF) const override;
    const char *name() const override;
};

// "b": the same alphabet and padding on one line without any line end, for
// encoded words. Decodes with the base64 decoder.
class Rfc2047BEncodingCodec : public Base64Codec
{
public:
    qsizetype maxEncodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    qsizetype maxDecodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    Encoder *makeEncoder(NewlineType newline = NewlineLF) const override;
    const char *name() const override;
};

// Encodes three input bytes into four characters, 19 groups (76 characters)
// a line, and ends the output with a line end in finish().
class Base64Encoder : public Encoder
{
public:
    explicit Base64Encoder(Codec::NewlineType newline = Codec::NewlineLF) : Encoder(newline) {}

    bool encode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;

    // The group loop encode() uses beside the byte-at-a-time step that
    // defines the output, the fastest available unless set otherwise (for
    // tests and benchmarks; Kernel::ByteLoop runs the byte step alone). The
    // output is the same. Returns false, changing nothing, when base64 has no
    // such kernel or this processor cannot run it.
    bool setKernel(Kernel kernel);

protected:
    // Encodes whole 3-byte groups while the step is 0, the overflow buffer is
    // empty and the destination holds the next group (and its line break).
    // With lineBreaks false it never breaks lines ("b").
    void encodeGroups(const char *&scursor, const char *const send, char *&dcursor,
                      const char *const dend, bool lineBreaks);
    // The shared byte step; lineBreaks as above.
    bool encodeBytes(const char *&scursor, const char *const send, char *&dcursor,
                     const char *const dend, bool lineBreaks);
    bool finishGroup(char *&dcursor, const char *const dend, bool lineEnd);

    quint32 mStepNo = 0;      // position of the next input byte in its group, 0 to 2
    quint32 mWrittenPacketsOnThisLine = 0; // complete groups on the current line
    uchar mNextbits = 0;      // bits of the previous byte not yet written, shifted into place
    bool mInsideFinishing = false;
    Kernel mKernel = bestBase64Kernel();
};

// Encodes for "b": one line of any length, no line end.
class Rfc2047BEncodingEncoder : public Base64Encoder
{
public:
    explicit Rfc2047BEncodingEncoder(Codec::NewlineType newline = Codec::NewlineLF)
        : Base64Encoder(newline)
    {
    }

    bool encode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;
};

// Tolerant base64 decoder: skips every byte outside the alphabet, stops for
// good at padding and keeps the whole bytes of an incomplete final group.
class Base64Decoder : public Decoder
{
public:
    explicit Base64Decoder(Codec::NewlineType newline = Codec::NewlineLF) : Decoder(newline) {}

    bool decode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;

    // As Base64Encoder::setKernel(): decode() adds a loop over whole groups
    // of four alphabet characters to the byte step and gives the same bytes.
    bool setKernel(Kernel kernel);

    // Back to the state of a new decoder (the kernel stays), for the next
    // piece of input that stands alone, such as the next encoded word.
    void reset()
    {
        mStepNo = 0;
        mOutbits = 0;
        mSawPadding = false;
    }

private:
    quint32 mStepNo = 0;  // position of the next alphabet character in its group, 0 to 3
    uchar mOutbits = 0;   // high bits of the next output byte
    bool mSawPadding = false;
    Kernel mKernel = bestBase64Kernel();
};

} // namespace Tarsin

#endif // TARSIN_BASE64CODEC_P_H
