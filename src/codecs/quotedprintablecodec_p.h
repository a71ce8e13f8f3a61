// Quoted-printable (RFC 2045 section 6.7): the codec "quoted-printable", its
// encoder, and the hex-escape decoder that the RFC 2047 "Q" and RFC 2231
// codecs share with it. Not installed.
#ifndef TARSIN_QUOTEDPRINTABLECODEC_P_H
#define TARSIN_QUOTEDPRINTABLECODEC_P_H

#include <tarsin/codecs.h>

#include "codecs/quotedprintablekernels_p.h"

namespace Tarsin {

// "quoted-printable": output lines of at most 76 characters, CR LF or LF
// line ends as asked for; decodes with escape "=" and "_" kept as it is.
class QuotedPrintableCodec : public Codec
{
public:
    qsizetype maxEncodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    qsizetype maxDecodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    Encoder *makeEncoder(NewlineType newline = NewlineLF) const override;
    Decoder *makeDecoder(NewlineType newline = NewlineLF) const override;
    const char *name() const override;
};

// The same for binary data (RFC 2045 section 6.7, rule 4): CR and LF are
// encoded as data, "=0D" and "=0A". Decodes as "quoted-printable"; not in the
// registry (quotedPrintableBinaryCodec()).
class BinaryQuotedPrintableCodec : public QuotedPrintableCodec
{
public:
    Encoder *makeEncoder(NewlineType newline = NewlineLF) const override;
};

// Encodes through a 16-byte read-ahead ring: whether a byte may stay literal
// depends on whether it ends its line, so a byte is emitted only once three
// more bytes, its line end or the end of the input are known.
class QuotedPrintableEncoder : public Encoder
{
public:
    // Text: LF and CR LF in the input end lines. Binary: CR and LF are
    // encoded like any other control byte.
    enum Mode : quint8 { Text, Binary };

    explicit QuotedPrintableEncoder(Codec::NewlineType newline = Codec::NewlineLF,
                                    Mode mode = Text)
        : Encoder(newline), mRingRead(0), mRingWrite(0),
          mDecision(0), mLineEndSeen(false), mCRSeen(false), mFinishing(false),
          mFinished(false), mBinary(mode == Binary)
    {
    }

    bool encode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;

    // The block loop the fast loop uses, the fastest available unless set
    // otherwise (for tests and benchmarks); with Kernel::ByteLoop encode()
    // runs only the byte-at-a-time loop that defines the output. The output
    // is the same. Returns false, changing nothing, when quoted-printable has
    // no such kernel or this processor cannot run it.
    bool setKernel(Kernel kernel);

private:
    // The byte-at-a-time steps: read ahead into the ring, take and classify
    // the next byte of the ring, emit it (through write(), so a step that
    // meets a full destination completes in the overflow buffer).
    void readAhead(const char *&scursor, const char *const send);
    bool takeNextByte();
    void emitByte(char *&dcursor, const char *const dend);
    // The same decisions straight from the source while the ring is empty,
    // four source bytes are in sight and the room holds the longest step.
    void encodeDirect(const char *&scursor, const char *const send, char *&dcursor,
                      const char *const dend);
    // Empties the ring that way where it holds no line end.
    void drainRingDirect(const char *&scursor, const char *const send, char *&dcursor,
                         const char *const dend);
    int ringCount() const { return (mRingWrite - mRingRead) & 15; }

    char mRing[16];           // input read ahead, not yet encoded; never an LF
    uchar mLineLength = 0;    // characters written on the current output line
    uchar mByte = 0;          // the byte being emitted
    uchar mRingRead : 4;      // where the next byte is taken from the ring
    uchar mRingWrite : 4;     // where the next byte read ahead goes
    uchar mDecision : 2;      // how mByte is written (QuotedPrintableRules::Decision)
    bool mLineEndSeen : 1;    // an LF was read; the ring holds the rest of that line
    bool mCRSeen : 1;         // the last byte stored in the ring is a CR
    bool mFinishing : 1;
    bool mFinished : 1;
    const bool mBinary;       // CR and LF are data (RFC 2045 section 6.7, rule 4)
    Kernel mKernel = bestQuotedPrintableKernel();
};

// Decodes hex escapes introduced by an escape character ("=" for
// quoted-printable and "Q", "%" for RFC 2231). CR LF becomes LF, an escape
// before a line end is a soft line break, and a broken escape is written out
// as it stood. With the underscore rule ("Q") "_" decodes to a space.
class QuotedPrintableDecoder : public Decoder
{
public:
    explicit QuotedPrintableDecoder(Codec::NewlineType newline = Codec::NewlineLF,
                                    char escapeChar = '=', bool underscoreIsSpace = false)
        : Decoder(newline), mEscapeChar(escapeChar), mUnderscoreIsSpace(underscoreIsSpace)
    {
    }

    bool decode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;

    // As QuotedPrintableEncoder::setKernel().
    bool setKernel(Kernel kernel);

    // Back to the state of a new decoder (the kernel stays, the CR LF
    // warning may come again), for the next piece of input that stands
    // alone, such as the next encoded word.
    void reset()
    {
        mState = State::Text;
        mBreaker = Breaker::Nothing;
        mBreakerByte = 0;
        mDigitValue = 0;
        mDigit = 0;
        mCrlfWarned = false;
    }

private:
    // Where the decoder stands between two bytes.
    enum class State : quint8 {
        Text,               // plain text
        TextAfterCR,        // a CR in plain text: part of CR LF, or it vanishes
        Escape,             // the escape character; a hex digit is expected
        EscapeAfterCR,      // the escape character and a CR: with LF a soft line break
        EscapeDigit,        // the escape character and its first hex digit
        EscapeDigitAfterCR, // the same and a CR
        // A broken escape being written out as it stood, one byte at a
        // time: the escape character, then the digit if one was read, then
        // what broke it.
        FlushEscape,
        FlushDigit,
        FlushBreaker,
    };
    // What broke the escape being flushed.
    enum class Breaker : quint8 {
        Nothing, // the end of the input (finish)
        Byte,    // a byte that cannot go on with it: written as it is, or a
                 // new escape when it is the escape character ("==41" is "=A")
        Text,    // the byte after a digit and a CR without LF: plain text
    };

    // Each writes at most one byte; the caller has checked for room.
    void decodeText(uchar c, char *&dcursor);
    void decodeByte(uchar c, char *&dcursor);
    void breakEscape(Breaker breaker, uchar c);
    // Writes the next byte of a broken escape (or ends the flush).
    void flushBrokenEscape(char *&dcursor);
    bool isFlushing() const { return mState >= State::FlushEscape; }

    // Text state only: copies and decodes while every byte of a step is in
    // sight, and hands back to the byte loop for anything else.
    void decodeDirect(const char *&scursor, const char *const send, char *&dcursor,
                      const char *const dend);

    const char mEscapeChar;
    const bool mUnderscoreIsSpace;  // "_" outside an escape decodes to a space
    State mState = State::Text;
    Breaker mBreaker = Breaker::Nothing;
    uchar mBreakerByte = 0;         // the byte that broke the escape (may be NUL)
    uchar mDigitValue = 0;          // the first digit's value, in the high nibble
    char mDigit = 0;                // the first digit as it was written; 0 for none
    bool mCrlfWarned = false; // the CR LF warning, given once per decoder
    Kernel mKernel = bestQuotedPrintableKernel();
};

} // namespace Tarsin

#endif // TARSIN_QUOTEDPRINTABLECODEC_P_H
