#include "codecs/rfc2047qcodec_p.h"
#include "codecs/quotedprintablecodec_p.h"

namespace Tarsin {

qsizetype Rfc2047QEncodingCodec::maxEncodedSizeFor(qsizetype insize, NewlineType) const
{
    return 3 * insize;
}

qsizetype Rfc2047QEncodingCodec::maxDecodedSizeFor(qsizetype insize, NewlineType newline) const
{
    return newline == NewlineLF ? insize + 2 : 2 * insize + 2;
}

Encoder *Rfc2047QEncodingCodec::makeEncoder(NewlineType newline) const
{
    return new Rfc2047QEncodingEncoder(newline, '=');
}

Decoder *Rfc2047QEncodingCodec::makeDecoder(NewlineType newline) const
{
    return new QuotedPrintableDecoder(newline, '=', true);
}

const char *Rfc2047QEncodingCodec::name() const
{
    return "q";
}

qsizetype Rfc2231EncodingCodec::maxEncodedSizeFor(qsizetype insize, NewlineType) const
{
    return 3 * insize;
}

qsizetype Rfc2231EncodingCodec::maxDecodedSizeFor(qsizetype insize, NewlineType newline) const
{
    return newline == NewlineLF ? insize + 2 : 2 * insize + 2;
}

Encoder *Rfc2231EncodingCodec::makeEncoder(NewlineType newline) const
{
    return new Rfc2047QEncodingEncoder(newline, '%');
}

Decoder *Rfc2231EncodingCodec::makeDecoder(NewlineType newline) const
{
    return new QuotedPrintableDecoder(newline, '%', false);
}

const char *Rfc2231EncodingCodec::name() const
{
    return "x-mesk-rfc2231";
}

bool Rfc2047QEncodingEncoder::encode(const char *&scursor, const char *const send, char *&,
                                     const char *const)
{
    scursor = send;
    return true;
}

bool Rfc2047QEncodingEncoder::finish(char *&, const char *const)
{
    return true;
}

} // namespace Tarsin
