/// \file
/// Tarsin transfer codecs and RFC 2047 header words.
///
/// A Codec is an immutable, process-wide object found by name with
/// Codec::codecForName(). It gives upper bounds for its output and makes
/// streaming Encoder and Decoder objects that work through a pair of cursors on
/// buffers the caller supplies. On top of that sit one-shot conversions.
#ifndef TARSIN_CODECS_H
#define TARSIN_CODECS_H

#include <tarsin/tarsin_export.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <QtCore/QList>

#include <optional>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

/// Transfer encodings (base64, quoted-printable, the RFC 2047 "B" and "Q"
/// encodings, RFC 2231, uuencode, yEnc and base45 decoding) and RFC 2047
/// encoded words in header values.
namespace Tarsin {

class Encoder;
class Decoder;

/// A transfer encoding: stateless, immutable, safe to share between threads.
/// The library's codecs belong to the registry and live until the process exits.
class TARSIN_EXPORT Codec
{
public:
    /// Line-end convention of encoders and decoders. The values are part of
    /// the interface: false/true may be passed as NewlineLF/NewlineCRLF.
    enum NewlineType {
        NewlineLF = 0,   ///< a line end is one LF byte
        NewlineCRLF = 1, ///< a line end is CR followed by LF
    };

    /// Upper bound on the bytes that encoding insize input bytes produces,
    /// final line end and padding included. A bound too large for qsizetype
    /// is the largest qsizetype; a negative insize has the bound 0.
    virtual qsizetype maxEncodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const = 0;
    /// Upper bound on the bytes that decoding insize input bytes produces;
    /// saturating like maxEncodedSizeFor().
    virtual qsizetype maxDecodedSizeFor(qsizetype insize, NewlineType newline = NewlineLF) const = 0;

    /// Returns a new encoder that the caller owns, or null when this codec
    /// cannot encode (none of the library's). Feed it with encode(), then
    /// call finish() until it returns true.
    virtual Encoder *makeEncoder(NewlineType newline = NewlineLF) const = 0;
    /// Returns a new decoder that the caller owns; never null for the
    /// library's codecs.
    virtual Decoder *makeDecoder(NewlineType newline = NewlineLF) const = 0;

    /// Whole-buffer conversion with a temporary streaming object. Returns false
    /// when the destination was too small (or the codec cannot encode); the
    /// cursors then show how far it got and pending output is lost.
    virtual bool encode(const char *&scursor, const char *const send, char *&dcursor,
                        const char *const dend, NewlineType newline = NewlineLF) const;
    /// Whole-buffer decoding, as encode() above.
    virtual bool decode(const char *&scursor, const char *const send, char *&dcursor,
                        const char *const dend, NewlineType newline = NewlineLF) const;

    /// One-shot conversion: the result is allocated once at the size bound and
    /// truncated to the bytes written.
    QByteArray encode(QByteArrayView src, NewlineType newline = NewlineLF) const;
    /// One-shot decoding, as encode() above.
    QByteArray decode(QByteArrayView src, NewlineType newline = NewlineLF) const;

    /// The registry name: "base64", "b", "q", "quoted-printable",
    /// "x-mesk-rfc2231", "x-uuencode" or "x-yencode". A static string.
    virtual const char *name() const = 0;

    virtual ~Codec();

    /// The registry's codec for name, matched without regard to case; null
    /// (after a warning) when the name is unknown. The caller must not delete it.
    static Codec *codecForName(QByteArrayView name);

protected:
    Codec() = default;
};

class EncoderPrivate;

/// Streaming encoder. Cursor contract: a call reads from scursor up to send and
/// writes from dcursor up to dend, advancing both past what it consumed and
/// wrote, and never touches a byte at or beyond either end.
class TARSIN_EXPORT Encoder
{
public:
    virtual ~Encoder();

    /// Consumes input until it is used up (returns true) or the destination is
    /// full (returns false). Output of consumed input may still be pending.
    /// After finish() it consumes nothing and returns true.
    virtual bool encode(const char *&scursor, const char *const send, char *&dcursor,
                        const char *const dend) = 0;
    /// Writes everything still pending. Returns false when the destination
    /// filled first; call again with more room.
    virtual bool finish(char *&dcursor, const char *const dend) = 0;

    /// Helpers for concrete encoders. write() stores c at dcursor if there is
    /// room (true) or else in an 8-byte overflow buffer (false); a ninth byte is
    /// dropped with a critical message.
    bool write(char c, char *&dcursor, const char *const dend);
    /// Moves buffered bytes to the destination; true when none is left.
    bool flushOutputBuffer(char *&dcursor, const char *const dend);
    /// Writes a line end in the encoder's convention through write().
    bool writeCRLF(char *&dcursor, const char *const dend);

protected:
    /// For concrete encoders: line ends will be written in this convention.
    explicit Encoder(Codec::NewlineType newline = Codec::NewlineLF);
    /// The convention the encoder was made with.
    Codec::NewlineType newline() const;

private:
    Q_DISABLE_COPY(Encoder)
    EncoderPrivate *const d;
};

class DecoderPrivate;

/// Streaming decoder, same cursor contract as Encoder. A decoder never writes
/// when its destination cursor is at the destination end, and never fails:
/// malformed input is passed through as each codec describes.
class TARSIN_EXPORT Decoder
{
public:
    virtual ~Decoder();

    /// Returns true when the input is used up (or the decoder has recognised
    /// the end of its data), false when it stopped early.
    virtual bool decode(const char *&scursor, const char *const send, char *&dcursor,
                        const char *const dend) = 0;
    /// Writes what is still pending; false when the destination filled first.
    virtual bool finish(char *&dcursor, const char *const dend) = 0;

protected:
    /// For concrete decoders. Decoders never write CR LF on their own; only
    /// the quoted-printable family looks at the convention, to warn.
    explicit Decoder(Codec::NewlineType newline = Codec::NewlineLF);
    /// The convention the decoder was made with.
    Codec::NewlineType newline() const;

private:
    Q_DISABLE_COPY(Decoder)
    DecoderPrivate *const d;
};

struct YencFields;
struct YencInfo;
class ChunkEncoderPrivate;

/// Chunk in, bytes out: an Encoder behind a pair of calls that take and give
/// byte arrays, for input that arrives piece by piece (a file read in blocks,
/// a network reply). The result of all feed() calls followed by finish() is
/// byte for byte what Codec::encode() gives for the whole input at once.
///
/// \code
/// Tarsin::ChunkEncoder encoder(Tarsin::Codec::codecForName("base64"));
/// while (!file.atEnd())
///     out.write(encoder.feed(file.read(65536)));
/// out.write(encoder.finish());
/// \endcode
///
/// Each call sizes its result once from the codec's bound and writes into it
/// directly, so large chunks cost what the Encoder itself costs. Not
/// copyable; used by one thread at a time.
class TARSIN_EXPORT ChunkEncoder
{
public:
    /// An encoder for codec with line ends in the given convention. Invalid
    /// (see isValid()) when codec is null or cannot encode.
    explicit ChunkEncoder(const Codec *codec, Codec::NewlineType newline = Codec::NewlineLF);
    /// A yEnc encoder ("x-yencode") that writes one post with these fields:
    /// a caller that knows the size of its input ahead sets fields.size, so
    /// that "=ybegin" carries size= as strict readers want, and the name.
    /// The output is byte for byte what yencEncode() gives.
    explicit ChunkEncoder(const YencFields &fields, Codec::NewlineType newline = Codec::NewlineLF);
    ~ChunkEncoder();

    /// False when there is no encoder: every call then returns an empty array.
    bool isValid() const;
    /// Encodes the next chunk and returns the output that is ready; some of
    /// it may wait for the next chunk or finish(). After finish() the chunk is
    /// ignored and the result is empty.
    QByteArray feed(QByteArrayView chunk);
    /// Ends the input and returns the output still pending (padding, a final
    /// line end). Later calls return an empty array.
    QByteArray finish();

private:
    Q_DISABLE_COPY(ChunkEncoder)
    ChunkEncoderPrivate *const d;
};

class ChunkDecoderPrivate;

/// Chunk in, bytes out for decoding: a Decoder behind feed() and finish(), as
/// ChunkEncoder is for encoding. The result of all calls is byte for byte what
/// Codec::decode() gives for the whole input. When the decoder recognises the
/// end of its data (base64 padding, the "end" line of uuencode, the "=yend"
/// line of yEnc), the rest of that chunk and all later chunks are ignored, as
/// the one-shot decoding ignores what follows the end (see atEnd()).
///
/// \code
/// Tarsin::ChunkDecoder decoder(Tarsin::Codec::codecForName("quoted-printable"));
/// for (const QByteArray &piece : pieces)
///     text += decoder.feed(piece);
/// text += decoder.finish();
/// \endcode
class TARSIN_EXPORT ChunkDecoder
{
public:
    /// A decoder for codec; invalid (see isValid()) when codec is null.
    explicit ChunkDecoder(const Codec *codec, Codec::NewlineType newline = Codec::NewlineLF);
    ~ChunkDecoder();

    /// False when there is no decoder: every call then returns an empty array.
    bool isValid() const;
    /// Decodes the next chunk and returns the output that is ready. After the
    /// end of the data or finish() the chunk is ignored and the result is empty.
    QByteArray feed(QByteArrayView chunk);
    /// True once the decoder has recognised the end of its data: base64
    /// padding with input after it, the "end" line of uuencode, the "=yend"
    /// line of yEnc (or a further "=ybegin"). Input after the end, in that
    /// chunk and later ones, is ignored.
    bool atEnd() const;
    /// For the codec "x-yencode": what the post's keyword lines gave and the
    /// size and CRC-32 of the data decoded so far (final after finish()), so
    /// that the caller can check YencInfo::sizeMatches() and crcMatches().
    /// Empty for every other codec.
    std::optional<YencInfo> yencInfo() const;
    /// Ends the input and returns the output still pending. Later calls
    /// return an empty array.
    QByteArray finish();

private:
    Q_DISABLE_COPY(ChunkDecoder)
    ChunkDecoderPrivate *const d;
};

// One-shot conversions through the registry's codecs. Each comes in two
// forms: one returns the result, the other replaces the contents of out.

/// Base64 (RFC 2045 section 6.8): LF-terminated lines of at most 76
/// characters and a final LF.
TARSIN_EXPORT QByteArray base64Encode(QByteArrayView in);
/// As base64Encode(in), into out. withCRLF has no effect: the lines always
/// end in LF.
TARSIN_EXPORT void base64Encode(QByteArrayView in, QByteArray &out, bool withCRLF);
/// Base64 decoding; characters outside the alphabet are skipped and the data
/// ends at the padding.
TARSIN_EXPORT QByteArray base64Decode(QByteArrayView in);
/// As base64Decode(in), into out.
TARSIN_EXPORT void base64Decode(QByteArrayView in, QByteArray &out);
/// Quoted-printable (RFC 2045 section 6.7); useCRLF selects CR LF line ends,
/// else LF.
TARSIN_EXPORT QByteArray quotedPrintableEncode(QByteArrayView in, bool useCRLF);
/// As quotedPrintableEncode(in, useCRLF), into out.
TARSIN_EXPORT void quotedPrintableEncode(QByteArrayView in, QByteArray &out, bool useCRLF);
/// Quoted-printable decoding, tolerant of broken escapes, which are copied.
TARSIN_EXPORT QByteArray quotedPrintableDecode(QByteArrayView in);
/// As quotedPrintableDecode(in), into out.
TARSIN_EXPORT void quotedPrintableDecode(QByteArrayView in, QByteArray &out);
/// Uudecoding: everything up to and including the "begin" line is skipped,
/// and decoding stops at the "end" line.
TARSIN_EXPORT QByteArray uudecode(QByteArrayView in);
/// As uudecode(in), into out.
TARSIN_EXPORT void uudecode(QByteArrayView in, QByteArray &out);
/// Uuencoding (POSIX uuencode, the historical algorithm): the line "begin
/// MODE NAME" with the mode in octal (the permission bits, 0644 by default),
/// lines of 45 bytes whose characters use the grave accent for zero, a line
/// "`" and the line "end". CR, LF and NUL in the name are written as "_"; an
/// empty name as "-". uudecode() of the result gives data back.
TARSIN_EXPORT QByteArray uuencode(QByteArrayView data, QByteArrayView name = "-", int mode = 0644,
                                  Codec::NewlineType newline = Codec::NewlineLF);

class UUEncoderPrivate;

/// Streaming uuencoder writing one file as uuencode() does; the codec
/// "x-uuencode" makes these with mode 0644 and the name "-".
class TARSIN_EXPORT UUEncoder : public Encoder
{
public:
    /// An encoder for a file called name with the permission bits mode
    /// (written in octal), with line ends in the given convention.
    explicit UUEncoder(QByteArrayView name = "-", int mode = 0644,
                       Codec::NewlineType newline = Codec::NewlineLF);
    ~UUEncoder() override;

    bool encode(const char *&scursor, const char *const send, char *&dcursor,
                const char *const dend) override;
    bool finish(char *&dcursor, const char *const dend) override;

    /// Upper bound on the bytes that encoding insize bytes as a file called
    /// name writes, begin and end lines included; saturating, 0 for a
    /// negative size.
    static qsizetype maxEncodedSizeFor(qsizetype insize, QByteArrayView name,
                                       Codec::NewlineType newline = Codec::NewlineLF);
    /// The "begin MODE NAME" line with its line end.
    static QByteArray beginLine(QByteArrayView name, int mode,
                                Codec::NewlineType newline = Codec::NewlineLF);

private:
    Q_DISABLE_COPY(UUEncoder)
    UUEncoderPrivate *const d;
};

/// Base45 (RFC 9285). Never fails: an invalid character warns on "lumo.codecs"
/// and counts as 0; a single trailing character is ignored.
TARSIN_EXPORT QByteArray base45Decode(QByteArrayView in);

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
    YencEncoderPrivate *const d;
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
    YencDecoderPrivate *const d;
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
    YencJoinerPrivate *const d;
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

/// How an encoded word picks the charset that converts its bytes.
enum CharsetOption {
    WordCharsetFirst = 0,   ///< the word's own charset when Qt knows it, else the default
    DefaultCharsetOnly = 1, ///< always the default charset
};

/// Decodes the RFC 2047 encoded words in a header value (UTF-8 bytes) to text.
/// Failed words are copied unchanged. If usedCharset is not null it is cleared
/// and receives the charset the words used ("UTF-8" when they differ); with
/// the defaults, decodeRFC2047String(bytes) decodes with UTF-8 as the default
/// charset and discards the used charset.
TARSIN_EXPORT QString decodeRFC2047String(QByteArrayView src, QByteArray *usedCharset = nullptr,
                                          const QByteArray &defaultCharset = QByteArrayLiteral("UTF-8"),
                                          CharsetOption option = WordCharsetFirst);
/// Convenience form: default charset UTF-8, the used charset discarded.
TARSIN_EXPORT QString decodeRFC2047String(QStringView src);

/// Unfolds a header value that was folded over several lines (RFC 5322
/// section 2.2.3): every line break (CR LF or a lone LF) that is followed by
/// a space or tab is removed; the space or tab stays. Other line breaks stay
/// as they are. The result is never longer than value.
TARSIN_EXPORT QByteArray unfoldHeaderValue(QByteArrayView value);
/// The same on text.
TARSIN_EXPORT QString unfoldHeaderValue(QStringView value);

/// Encodes header text, wrapping the stretch that holds non-ASCII characters
/// into one RFC 2047 encoded word in charset (or UTF-8 when the charset cannot
/// represent the text). Never fails.
TARSIN_EXPORT QByteArray encodeRFC2047String(QStringView src, const QByteArray &charset);

/// Encodes a whole unstructured header value (Subject, Comments, ...) for
/// the header headerName as RFC 2047 sections 2 and 5 ask: only the words
/// that need it (non-ASCII, control characters, "=?") become encoded words,
/// neighbouring ones joined with the blanks between them; each encoded word
/// is at most 75 characters, holds whole characters only and is "B" or "Q",
/// whichever is shorter. Lines are folded with a line end and a blank so
/// that none is longer than 78 characters, headerName and ": " counted on
/// the first; a word too long for a line gets a longer one. Plain ASCII text
/// is only folded. The result is the value without the name, ASCII, with no
/// final line end. The text is encoded in charset, or in UTF-8 when Qt does
/// not know charset or it cannot represent the text. Decoding the result
/// with decodeRFC2047String() after unfolding (removing each line end) gives
/// text back.
TARSIN_EXPORT QByteArray encodeRFC2047Header(QStringView text, QByteArrayView headerName = {},
                                             const QByteArray &charset = QByteArrayLiteral("UTF-8"),
                                             Codec::NewlineType newline = Codec::NewlineLF);
/// As encodeRFC2047Header() for an address list (From, To, Cc, Reply-To,
/// ...): only display names and group names are encoded, never an address.
/// A name that needs no encoding but holds one of RFC 5322's specials is
/// quoted; one that needs encoding and holds a special is encoded whole.
/// Entries are written as "name <address>" joined with ", "; addresses,
/// comments and bare addresses are kept as they are.
TARSIN_EXPORT QByteArray encodeRFC2047AddressHeader(QStringView addresses,
                                                    QByteArrayView headerName = {},
                                                    const QByteArray &charset = QByteArrayLiteral("UTF-8"),
                                                    Codec::NewlineType newline = Codec::NewlineLF);

} // namespace Tarsin

#endif // TARSIN_CODECS_H
