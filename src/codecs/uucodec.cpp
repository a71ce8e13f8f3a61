#include "codecs/uucodec_p.h"

namespace Tarsin {

qsizetype UUCodec::maxEncodedSizeFor(qsizetype insize, NewlineType) const
{
    return insize;
}

qsizetype UUCodec::maxDecodedSizeFor(qsizetype insize, NewlineType newline) const
{
    return ((insize + 3) / 4) * (newline == NewlineLF ? 3 : 6);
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

bool UUDecoder::decode(const char *&scursor, const char *const send, char *&, const char *const)
{
    scursor = send;
    return true;
}

bool UUDecoder::finish(char *&, const char *const)
{
    return true;
}

} // namespace Tarsin
