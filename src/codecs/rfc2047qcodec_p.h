// The hex-escape encodings of header fields: the RFC 2047 "Q" encoding of
// encoded words (codec "q") and the RFC 2231 percent encoding of parameter
// values (codec "x-mesk-rfc2231"), one class with the rules of each. Both
// decode with QuotedPrintableDecoder.
// Not installed.
#ifndef TARSIN_RFC2047QCODEC_P_H
#define TARSIN_RFC2047QCODEC_P_H

#include <tarsin/codecs.h>

namespace Tarsin {

// What tells the two hex-escape encodings apart.
struct HexEscapeRules {
    const char *name;         // the registry name
    char escape;              // the escape character
    bool underscoreIsSpace;   // a space is written as "_", and "_" decodes to a space
    bool escapeStarAndSlash;  // "*" and "/", safe in "Q" words, are escaped too
};

// "q", RFC 2047 section 4.2.
inline constexpr HexEscapeRules rfc2047QRules = {"q", '=', true, false};
// "x-mesk-rfc2231", RFC 2231 section 4.
inline constexpr HexEscapeRules rfc2231Rules = {"x-mesk-rfc2231", '%', false, true};

// "q" and "x-mesk-rfc2231", as the rules say: no line ends; decodes with
// the quoted-printable decoder, configured with the escape character and the
// underscore rule.
class Rfc2047QEncodingCodec : public Codec
{
public:
    explicit Rfc2047QEncodingCodec(const HexEscapeRules &rules) : mRules(rules) {}

    qsizetype maxEncodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    qsizetype maxDecodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const override;
    Encoder *makeEncoder(NewlineType newline = NewlineLF) const override;
    Decoder *makeDecoder(NewlineType newline = NewlineLF) const override;
    const char *name() const override;

private:
    const HexEscapeRules mRules;
};

// Escapes every byte outside a small safe set as the escape character and two
// upper-case hex digits. Writes no line ends and never uses the overflow
// buffer: a pending digit is written at the next call.
class Rfc2047QEncodingEncoder : public Encoder
{
public:
    Rfc2047QEncodingEncoder(Codec::NewlineType newline, const HexEscapeRules &rules)
        : Encoder(newline), mRules(rules)
    {
    }

    bool encode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;

private:
    const HexEscapeRules mRules;
    uchar mByte = 0;          // the byte being escaped
    uchar mStepNo = 0;        // 0: next input byte; 1: high digit pending; 2: low digit pending
    bool mInsideFinishing = false;
};

} // namespace Tarsin

#endif // TARSIN_RFC2047QCODEC_P_H
