/// \file
/// yEnc (yEnc 1.3): the keyword fields of a post, streaming encoder and
/// decoder, and one-shot calls.
#ifndef TARSIN_YENC_H
#define TARSIN_YENC_H

#include <tarsin/codec.h>
#include <tarsin/tarsin_export.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <memory>
#include <optional>

namespace Tarsin {

/// The keyword fields of a yEnc post (yEnc 1.3) and, after decoding, what
/// its data turned out to be. The lines "=ybegin part= total= line= size=
/// name=" and "=ypart begin= end=" come before the data, "=yend size= part=
/// pcrc32= crc32=" after it. YencEncoder writes the fields marked
/// "written"; YencDecoder fills in all of them.
struct TARSIN_EXPORT YencInfo {
    QByteArray name;       ///< name=: the file name as the post gives it (usually UTF-8); written
    int lineLength = 128;  ///< line=: encoded characters a line; written (1 to 997, else 128)
    qint64 size = -1;      ///< size= of =ybegin: bytes of the whole file; -1 when absent; written
    int part = 0;          ///< part=: this part's number from 1; 0 for a single-part post; written
    int total = 0;         ///< total=: the number of parts; 0 when absent; written with part
    qint64 partBegin = 0;  ///< begin= of =ypart: this part's first byte in the file, from 1; written
    qint64 partEnd = 0;    ///< end= of =ypart: its last byte; written

    qint64 endSize = -1;   ///< size= of =yend: the bytes of this post's data; -1 when absent
    int endPart = 0;       ///< part= of =yend; 0 when absent
    std::optional<quint32> partCrc32; ///< pcrc32= of =yend: CRC-32 of this part's data
    std::optional<quint32> crc32;     ///< crc32= of =yend: CRC-32 of the whole file; written
                                      ///< for a part when set (a single-part post gets its own)

    bool foundBegin = false;  ///< a "=ybegin" line was found
    bool foundEnd = false;    ///< the post's "=yend" line was found
    qint64 decodedSize = 0;   ///< bytes of data decoded
    quint32 decodedCrc32 = 0; ///< CRC-32 (ISO-HDLC, as zlib's) of the data decoded

    /// True when the "=yend" line was found and every size the post gives
    /// agrees with the bytes decoded: size= of =yend, and size= of =ybegin
    /// for a single-part post or end - begin + 1 of =ypart for a part.
    /// False for a truncated post (no "=yend"): its data is incomplete.
    bool sizeMatches() const;
    /// True when the post gives a CRC-32 of the decoded data: pcrc32=, or
    /// crc32= when the data is the whole file (a single-part post, or a part
    /// from byte 1 to size=).
    bool hasCrc() const;
    /// True when hasCrc() and every CRC-32 that applies equals decodedCrc32.
    bool crcMatches() const;
};

class YencEncoderPrivate;

/// Streaming yEnc encoder (yEnc 1.3) writing one post: the "=ybegin" line
/// (and "=ypart" for a part) from the fields given, the data in lines of
/// lineLength characters (one more when a line ends in an escape pair), and
/// in finish() the "=yend" line with the size and CRC-32 of the data. Each
/// byte is written as (byte + 42) mod 256; NUL, LF, CR and "=", TAB and
/// space at the start or end of a line and "." at the start of a line are
/// escaped as "=" and (byte + 42 + 64) mod 256. CR, LF and NUL in the name
/// are written as "_" so that they cannot break the line. The codec
/// "x-yencode" makes these with default fields: no size (it cannot know it
/// ahead) and an empty name; make one yourself to write a post that strict
/// readers take, with size= in its first line.
class TARSIN_EXPORT YencEncoder : public Encoder
{
public:
    /// An encoder that writes the post's keyword lines from fields, with
    /// line ends in the given convention.
    explicit YencEncoder(const YencInfo &fields = YencInfo(),
                         Codec::NewlineType newline = Codec::NewlineLF);
    ~YencEncoder() override;

    bool encode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;

    /// Upper bound on the bytes that encoding insize bytes with these fields
    /// writes, keyword lines included; saturates at the largest qsizetype,
    /// 0 for a negative size.
    static qsizetype maxEncodedSizeFor(qsizetype insize, const YencInfo &fields,
                                       Codec::NewlineType newline = Codec::NewlineLF);

private:
    Q_DISABLE_COPY(YencEncoder)
    bool writeByte(uchar byte, bool last, char *&dcursor, const char *const dend);
    const std::unique_ptr<YencEncoderPrivate> d;
};

class YencDecoderPrivate;

/// Streaming yEnc decoder for one post; the codec "x-yencode" makes these.
/// Text before the "=ybegin" line is skipped, the keyword lines are read
/// into info(), line ends in the data are dropped, and decoding ends with
/// the "=yend" line (or a further "=ybegin" line, which starts another
/// post): decode() then returns true and skips all further input. Lines of
/// any length are taken; an "=" before a line end is dropped.
class TARSIN_EXPORT YencDecoder : public Decoder
{
public:
    /// A decoder waiting for a post's "=ybegin" line. The newline type is
    /// kept as every decoder keeps it; the data's line ends are never written.
    explicit YencDecoder(Codec::NewlineType newline = Codec::NewlineLF);
    ~YencDecoder() override;

    bool decode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;

    /// The fields read so far, with the size and CRC-32 of the data written
    /// so far; final once finish() has returned true.
    YencInfo info() const;

private:
    Q_DISABLE_COPY(YencDecoder)
    const std::unique_ptr<YencDecoderPrivate> d;
};

/// One-shot yEnc: decodes the first post in the input and, when info is not
/// null, fills it in, so that the caller sees whether size and CRC-32 match
/// (YencInfo::sizeMatches(), YencInfo::crcMatches()). Input without a
/// "=ybegin" line gives an empty result and info->foundBegin false.
TARSIN_EXPORT QByteArray yencDecode(QByteArrayView post, YencInfo *info = nullptr);
/// One-shot yEnc encoding of data as one post with the given fields.
TARSIN_EXPORT QByteArray yencEncode(QByteArrayView data, const YencInfo &fields,
                                    Codec::NewlineType newline = Codec::NewlineLF);

} // namespace Tarsin

#endif // TARSIN_YENC_H
