// yEnc 1.3, the encoding of binary posts on Usenet. A post is
//
//   =ybegin part=1 total=2 line=128 size=123456 name=holiday.jpg
//   =ypart begin=1 end=61728
//   ...data lines...
//   =yend size=61728 part=1 pcrc32=a1b2c3d4 crc32=01234567
//
// where part=, total= and the "=ypart" line belong to posts of several
// parts, and every data byte b is written as (b + 42) mod 256. The critical
// results, NUL, LF, CR and "=", are escaped as "=" followed by the result
// plus 64 (mod 256); so are TAB and space at the start or end of a line,
// which transports strip, and "." at the start of a line, which NNTP
// doubles. Lines hold line= characters, one more when the last is an escape
// pair. size=, pcrc32= (of the part) and crc32= (of the whole file) let the
// reader check what it got.
//
// The units: yencpost.cpp (the keyword lines and the checks of YencInfo),
// yencdecoder.cpp, yencencoder.cpp and here the codec that the registry
// hands out.

#include "codecs/yenccodec_p.h"

namespace Tarsin {

qsizetype YencCodec::maxEncodedSizeFor(qsizetype insize, NewlineType newline) const
{
    return YencEncoder::maxEncodedSizeFor(insize, YencFields(), newline);
}

qsizetype YencCodec::maxDecodedSizeFor(qsizetype insize, NewlineType) const
{
    // Every byte written takes at least one byte of input.
    return qMax<qsizetype>(insize, 0);
}

Encoder *YencCodec::makeEncoder(NewlineType newline) const
{
    return new YencEncoder(YencFields(), newline);
}

Decoder *YencCodec::makeDecoder(NewlineType newline) const
{
    return new YencDecoder(newline);
}

const char *YencCodec::name() const
{
    return "x-yencode";
}

} // namespace Tarsin
