// The keyword lines of a yEnc 1.3 post, shared by its encoder and decoder:
//
//   =ybegin part=1 total=2 line=128 size=123456 name=holiday.jpg
//   =ypart begin=1 end=61728
//   ...data lines...
//   =yend size=61728 part=1 pcrc32=a1b2c3d4 crc32=01234567
//
// Not installed.
#ifndef TARSIN_YENCPOST_P_H
#define TARSIN_YENCPOST_P_H

#include <tarsin/codecs.h>

#include <limits>

namespace Tarsin {

namespace Yenc {

// Every data byte b is written as (b + offset) mod 256; an escaped one as
// "=" and (b + offset + escapeOffset) mod 256.
constexpr uchar offset = 42;
constexpr uchar escapeOffset = 64;
constexpr int defaultLineLength = 128;
// NNTP lines hold at most 998 characters; a line may grow by one escape.
constexpr int maxLineLength = 997;

constexpr qsizetype maxSize = std::numeric_limits<qsizetype>::max();

// Longest "=yend" line the encoder writes, line end included: "=yend
// size=" with 19 digits, " part=" with 10, " pcrc32=" and " crc32=" with 8
// hex digits each, CR LF.
constexpr qsizetype maxTrailerSize = 11 + 19 + 6 + 10 + 8 + 8 + 7 + 8 + 2;

// line= as the encoder writes it: 1 to maxLineLength, else the default.
int effectiveLineLength(int lineLength);

// The "=ybegin" line and, for a part that says where it lies, "=ypart".
QByteArray headerLines(const YencFields &fields, Codec::NewlineType newline);
// The "=yend" line of size bytes with CRC-32 crc: for a part with pcrc32=
// (and crc32= of the whole file when fileCrc32 is given), else crc32=.
QByteArray trailerLine(qint64 size, int part, quint32 crc, std::optional<quint32> fileCrc32,
                       Codec::NewlineType newline);

// Reading the text behind the keywords "=ybegin ", "=ypart " and "=yend"
// into info; unknown fields are ignored, bad values read as absent.
void readBeginFields(QByteArrayView line, YencInfo &info);
void readPartFields(QByteArrayView line, YencInfo &info);
void readEndFields(QByteArrayView line, YencInfo &info);

} // namespace Yenc

} // namespace Tarsin

#endif // TARSIN_YENCPOST_P_H
