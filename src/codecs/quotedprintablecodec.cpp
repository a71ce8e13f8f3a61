#include "codecs/quotedprintablecodec_p.h"

namespace Tarsin {

qsizetype QuotedPrintableCodec::maxEncodedSizeFor(qsizetype insize, NewlineType newline) const
{
    return 3 * insize + (insize / 25) * (newline == NewlineCRLF ? 3 : 2);
}

qsizetype QuotedPrintableCodec::maxDecodedSizeFor(qsizetype insize, NewlineType newline) const
{
    return newline == NewlineLF ? insize + 2 : 2 * insize + 2;
}

Encoder *QuotedPrintableCodec::makeEncoder(NewlineType newline) const
{
    return new QuotedPrintableEncoder(newline);
}

Decoder *QuotedPrintableCodec::makeDecoder(NewlineType newline) const
{
    return new QuotedPrintableDecoder(newline, '=', false);
}

const char *QuotedPrintableCodec::name() const
{
    return "quoted-printable";
}

bool QuotedPrintableEncoder::encode(const char *&scursor, const char *const send, char *&,
                                    const char *const)
{
    scursor = send;
    return true;
}

bool QuotedPrintableEncoder::finish(char *&, const char *const)
{
    return true;
}

bool QuotedPrintableDecoder::decode(const char *&scursor, const char *const send, char *&,
                                    const char *const)
{
    scursor = send;
    return true;
}

bool QuotedPrintableDecoder::finish(char *&, const char *const)
{
    return true;
}

} // namespace Tarsin
