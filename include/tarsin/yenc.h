/// \file
/// yEnc (yEnc 1.3): the keyword fields of a post, streaming encoder and
/// decoder, one-shot calls, the joining and splitting of posts of a file in
/// several parts, and the CRC-32 that posts carry.
#ifndef TARSIN_YENC_H
#define TARSIN_YENC_H

#include <tarsin/codec.h>
#include <tarsin/tarsin_export.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Tarsin {

/// The keyword fields of a yEnc post (yEnc 1.3) that a writer sets: the
/// lines "=ybegin part= total= line= size= name=" and "=ypart begin= end="
/// before the data, and crc32= of the whole file in "=yend size= part=
/// pcrc32= crc32=" after it. YencEncoder writes them; YencDecoder reads them
/// back into a YencInfo, which holds these fields and the results.
struct TARSIN_EXPORT YencFields {
    QByteArray name;       ///< name=: the file name as the post gives it (usually UTF-8)
    int lineLength = 128;  ///< line=: encoded characters a line (written: 1 to 997, else 128)
    qint64 size = -1;      ///< size= of =ybegin: bytes of the whole file; -1 when absent
    int part = 0;          ///< part=: this part's number from 1; 0 for a single-part post
    int total = 0;         ///< total=: the number of parts; 0 when absent (written with part)
    qint64 partBegin = 0;  ///< begin= of =ypart: this part's first byte in the file, from 1
    qint64 partEnd = 0;    ///< end= of =ypart: its last byte
    /// crc32= of =yend: CRC-32 of the whole file. The encoder writes it for a
    /// part when set, and for a single-part post always (its own CRC-32).
    std::optional<quint32> crc32;
};

/// A yEnc post as YencDecoder read it: the fields of its keyword lines
/// (YencFields) and the results that only reading gives, which a caller
/// reads and never sets: the fields of "=yend", whether the lines were found,
/// and the size and CRC-32 of the data decoded.
struct TARSIN_EXPORT YencInfo : YencFields {
    qint64 endSize = -1;   ///< size= of =yend: the bytes of this post's data; -1 when absent
    int endPart = 0;       ///< part= of =yend; 0 when absent
    std::optional<quint32> partCrc32; ///< pcrc32= of =yend: CRC-32 of this part's data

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
    explicit YencEncoder(const YencFields &fields = YencFields(),
                         Codec::NewlineType newline = Codec::NewlineLF);
    ~YencEncoder() override;

    bool encode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;

    /// Upper bound on the bytes that encoding insize bytes with these fields
    /// writes, keyword lines included; saturates at the largest qsizetype,
    /// 0 for a negative size.
    static qsizetype maxEncodedSizeFor(qsizetype insize, const YencFields &fields,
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
/// any length are taken, whatever line= says; an "=" before a line end is
/// dropped; ".." at the start of a line is taken as "." (NNTP doubles a
/// leading ".", RFC 3977 section 3.1.1).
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
    /// True once the post has ended: its "=yend" line has been read (or a
    /// further "=ybegin" line). All further input is skipped.
    bool atEnd() const;

private:
    Q_DISABLE_COPY(YencDecoder)
    const std::unique_ptr<YencDecoderPrivate> d;
};

/// The CRC-32 (ISO-HDLC: polynomial 0x04C11DB7 reflected, as yEnc, zlib and
/// PNG use it) of data, continuing from crc, the CRC-32 of what came before
/// (0 to start): crc32(b, crc32(a)) is crc32(a followed by b).
TARSIN_EXPORT quint32 crc32(QByteArrayView data, quint32 crc = 0);

/// One-shot yEnc: decodes the first post in the input and, when info is not
/// null, fills it in, so that the caller sees whether size and CRC-32 match
/// (YencInfo::sizeMatches(), YencInfo::crcMatches()). Input without a
/// "=ybegin" line gives an empty result and info->foundBegin false.
TARSIN_EXPORT QByteArray yencDecode(QByteArrayView post, YencInfo *info = nullptr);
/// One-shot yEnc encoding of data as one post with the given fields.
TARSIN_EXPORT QByteArray yencEncode(QByteArrayView data, const YencFields &fields,
                                    Codec::NewlineType newline = Codec::NewlineLF);

/// Bytes begin to end of a file, numbered from 1 as yEnc's begin= and end=
/// number them; end is the last byte, so a range holds end - begin + 1.
struct TARSIN_EXPORT YencRange {
    qint64 begin = 0; ///< first byte, from 1
    qint64 end = 0;   ///< last byte
    /// True when both ranges hold the same bytes.
    bool operator==(const YencRange &other) const { return begin == other.begin && end == other.end; }
};

/// Something YencJoiner found wrong with a post or the joined file.
struct TARSIN_EXPORT YencJoinProblem {
    /// What is wrong.
    enum Kind {
        DamagedPart,        ///< size or pcrc32= (crc32= of a single post) does not match the data
        TruncatedPart,      ///< the post has no "=yend" line; its data is incomplete
        DifferingDuplicate, ///< a second good copy of a part with other data; the first is kept
        Overlap,            ///< a part's range overlaps another part's without being equal
        OtherFile,          ///< name=, total= or size= disagree with the file's first post
        BadRange,           ///< a part without "=ypart", or a range outside the file
        FileCrcMismatch,    ///< every byte is there but crc32= of the file does not match
    };
    Kind kind = DamagedPart; ///< what is wrong
    int part = 0;     ///< the post's part=; 0 for a single-part post or the whole file
    YencRange range;  ///< the bytes the post (or file) says it holds
    QByteArray name;  ///< the post's name=
};

class YencJoinerPrivate;

/// Joins the posts of a file posted in several parts (yEnc 1.3 multi-part:
/// "=ybegin part= total= size= name=", "=ypart begin= end=", "=yend size=
/// part= pcrc32= crc32="). Posts come in any order, each possibly preceded
/// by article headers and followed by other text, several in one input.
/// Each part's data is written at its offset into a seekable device as it
/// is decoded (the file is never held in memory); the part is checked
/// against its size and pcrc32=, the parts' CRCs are combined into the
/// file's, and crc32= is checked once every byte is there.
///
/// The first post fixes the file (its name, total and size); posts of
/// another file are reported and not written. A part is good when its
/// "=yend" line was found and its size and CRC-32 match. Bytes already
/// written by a good part are never written again: a second identical copy
/// is ignored, a differing one reported. A damaged part's bytes are written
/// where no good part has been, and its range stays missing.
///
/// \code
/// QFile out("holiday.jpg");
/// out.open(QIODevice::ReadWrite);
/// Tarsin::YencJoiner joiner(&out);
/// for (const QByteArray &article : articles) {
///     joiner.feed(article);
///     joiner.endInput();
/// }
/// if (!joiner.isComplete())
///     qWarning() << joiner.missingRanges().size() << "ranges missing";
/// \endcode
class TARSIN_EXPORT YencJoiner
{
public:
    /// A joiner writing to device, which must be open for writing and
    /// seekable (a QFile, a QBuffer); the caller keeps ownership.
    explicit YencJoiner(QIODevice *device);
    ~YencJoiner();

    /// Reads the next piece of the current input. Returns false once a write
    /// to the device failed (the rest is then only checked).
    bool feed(QByteArrayView chunk);
    /// Ends the current input: a post still open there is truncated. The
    /// next feed() starts a new input.
    void endInput();

    /// The number of posts ("=ybegin" lines) read so far.
    int postCount() const;
    /// The file as its first post gives it: name=, total=, size= (-1 when
    /// not known yet) and crc32= once a post gave it; part fields are 0.
    YencFields file() const;
    /// The ranges of the file that no good part holds, in order; up to
    /// size= of the file, or up to the last byte a part gives when no post
    /// says the size.
    QList<YencRange> missingRanges() const;
    /// Everything found wrong so far, in the order found (the file's CRC
    /// check is added when the file becomes complete).
    QList<YencJoinProblem> problems() const;
    /// True when some post was read, no byte is missing and the file's
    /// crc32= (when a post gave it) matches the combined CRC-32 of the parts.
    bool isComplete() const;
    /// The CRC-32 of the whole file, combined from its good parts; empty
    /// while bytes are missing.
    std::optional<quint32> fileCrc32() const;
    /// False when a write to the device failed.
    bool writeOk() const;

private:
    Q_DISABLE_COPY(YencJoiner)
    const std::unique_ptr<YencJoinerPrivate> d;
};

/// The fields of part number part (from 1) of file cut into parts of
/// partSize bytes: file gives name=, size=, line= and crc32= of the whole
/// file; the result adds part=, total= and the part's begin= and end=. The
/// last part holds what is left; a file of 0 bytes is one empty part.
TARSIN_EXPORT YencFields yencPartFields(const YencFields &file, qint64 partSize, int part);
/// One-shot splitting: data as the posts of a file in parts of partSize
/// bytes (yEnc 1.3 multi-part), each with pcrc32= of its part and crc32= of
/// the whole file. The fields give name= and line=; size= and crc32= are
/// taken from data.
TARSIN_EXPORT QList<QByteArray> yencEncodeParts(QByteArrayView data, const YencFields &fields,
                                                qint64 partSize,
                                                Codec::NewlineType newline = Codec::NewlineLF);

} // namespace Tarsin

#endif // TARSIN_YENC_H
