/// \file
/// MIME messages (RFC 5322, RFC 2045 to 2049): a whole message read into its
/// tree of entities, with the header fields decoded, the bodies decoded from
/// their transfer encoding and the text of text parts converted from their
/// charset.
///
/// parseMimeMessage() reads a message held in memory; MimeStreamParser reads
/// one that arrives in chunks of any size and reports each entity as it
/// begins, its decoded body bytes as they come and its end, in memory bounded
/// by the header blocks and the chunk. The one-shot parser is built on the
/// streaming one and gives the same tree and the same bytes.
///
/// Nothing throws and no input is refused: damage (a missing boundary, bad
/// base64, an unknown transfer encoding, a charset that does not fit, a stray
/// header line, a limit reached, a truncated message) is repaired as well as
/// it can be and recorded as a MimeProblem on the entity where it was found.
#ifndef TARSIN_MIMEMESSAGE_H
#define TARSIN_MIMEMESSAGE_H

#include <tarsin/mimeparameters.h>
#include <tarsin/tarsin_export.h>
#include <tarsin/velemailaddress.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayList>
#include <QtCore/QByteArrayView>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace Tarsin {

/// One repair the parser made, or one thing it could not read.
struct MimeProblem {
    /// What was wrong, and what the parser did about it.
    enum Kind {
        StrayHeaderLine,          ///< a header line without a colon; kept as a field without a name
        BlankBeforeColon,         ///< blanks between a field name and its colon; the name is trimmed
        HeaderCharsetFallback,    ///< raw 8-bit header bytes that are not UTF-8, read in charset
        MissingBoundaryParameter, ///< a multipart without a boundary parameter; read as one leaf
        MissingClosingBoundary,   ///< a multipart not closed; it ends at the end of its parent
        MissingHeaderEnd,         ///< the input ends inside a header block
        UnknownTransferEncoding,  ///< a Content-Transfer-Encoding not known; read as 8bit
        EncodedContainer,         ///< a multipart or message encoded in base64 or quoted-printable,
                                  ///< which RFC 2045 forbids; kept as a leaf
        BadBase64,                ///< base64 with characters outside its alphabet or a broken end
        BadQuotedPrintable,       ///< a "=" not followed by two hex digits or a line end
        BadUuencode,              ///< uuencoded data without "begin" or without "end"
        UnknownCharset,           ///< a declared charset Qt cannot convert; the detector decided
        CharsetMismatch,          ///< text that does not fit its declared charset; the detector decided
        DepthLimit,               ///< nesting deeper than MimeParseOptions::maxDepth; the rest is a leaf
        PartLimit,                ///< more parts than MimeParseOptions::maxParts; the rest is a leaf
        HeaderLimit,              ///< a header block larger than MimeParseOptions::maxHeaderBytes;
                                  ///< the rest of the block is body
        Truncated,                ///< the input ends before the entity's end
    };
    Kind kind;            ///< what was wrong
    QString path;         ///< the path of the entity concerned (MimePart::path)
    qint64 offset = 0;    ///< byte offset in the input where it was found
    QString detail;       ///< a short English note (the charset, the field name); may be empty
};

/// A stable name for a problem kind, for logs and scripts: "stray-header-line",
/// "blank-before-colon", "header-charset-fallback", "missing-boundary-parameter",
/// "missing-closing-boundary", "missing-header-end", "unknown-transfer-encoding",
/// "encoded-container", "bad-base64", "bad-quoted-printable", "bad-uuencode",
/// "unknown-charset", "charset-mismatch", "depth-limit", "part-limit",
/// "header-limit", "truncated"; "unknown" for a value outside the enumeration.
TARSIN_EXPORT QByteArray mimeProblemKindName(MimeProblem::Kind kind);

/// One header field as received.
struct MimeHeaderField {
    /// The field name as written ("Content-Type"); empty for a stray line.
    QByteArray name;
    /// The whole field as received: the name, the colon and the value with
    /// its folding, without the final line end.
    QByteArray raw;
    /// The value unfolded (RFC 5322 section 2.2.3), the blanks after the
    /// colon and at the end removed; raw 8-bit bytes as received.
    QByteArray value;
    /// The value as text: raw 8-bit bytes decoded (see decodeRawHeaderBytes())
    /// and RFC 2047 encoded words decoded.
    QString text;
    /// The value as text with raw 8-bit bytes decoded but encoded words kept,
    /// as structured fields (addresses, parameters) are read.
    QString unfoldedText;
};

/// The header block of an entity or of a message (RFC 5322 section 2.2).
struct TARSIN_EXPORT MimeHeader {
    /// The fields in the order received; repeated fields are all kept.
    QList<MimeHeaderField> fields;
    /// The charset used for raw 8-bit bytes of the block: "UTF-8" when they
    /// are UTF-8 (RFC 6532), the fallback charset otherwise, empty when the
    /// block is ASCII.
    QByteArray rawCharset;

    /// The first field called name, compared without regard to case; null
    /// when there is none.
    const MimeHeaderField *field(QByteArrayView name) const;
    /// Every field called name, in order.
    QList<const MimeHeaderField *> allFields(QByteArrayView name) const;
    /// Whether a field called name exists.
    bool contains(QByteArrayView name) const;
    /// The decoded text of the first field called name; a null string when
    /// there is none.
    QString text(QByteArrayView name) const;
    /// The unfolded raw value of the first field called name; null when none.
    QByteArray value(QByteArrayView name) const;

    /// The decoded Subject.
    QString subject() const;
    /// The Date field read as RFC 5322 section 3.3 writes it (obsolete forms
    /// of section 4.3 included); an invalid QDateTime when absent or unreadable.
    QDateTime date() const;
    /// The Date field as it stands (unfolded); null when absent.
    QByteArray dateText() const;
    /// The Message-ID without its angle brackets; empty when absent.
    QByteArray messageId() const;
    /// The message identifiers of In-Reply-To, without angle brackets, in order.
    QByteArrayList inReplyTo() const;
    /// The message identifiers of References, without angle brackets, in order.
    QByteArrayList references() const;
    /// The mailboxes of every field called name (From, Sender, Reply-To, To,
    /// Cc, Bcc, ...), in order, read with VelEmailAddress::parseAddressHeader().
    QList<VelEmailAddress::Mailbox> mailboxes(QByteArrayView name) const;
};

/// Limits and choices of the parsers. The defaults suit mail from anywhere.
struct MimeParseOptions {
    /// Deepest nesting of multiparts and messages; an entity deeper than this
    /// is a leaf holding its whole body (problem DepthLimit).
    int maxDepth = 64;
    /// Most entities in one message; past it the rest of the input is one
    /// leaf (problem PartLimit).
    int maxParts = 10000;
    /// Largest header block in bytes; past it the rest of the block is read
    /// as the entity's body (problem HeaderLimit).
    qint64 maxHeaderBytes = 1024 * 1024;
    /// Charsets tried in order for raw 8-bit header bytes that are not UTF-8
    /// (see decodeRawHeaderBytes()). When empty, the encoding detector decides
    /// over the raw bytes of the message header (windows-1252 when its answer
    /// does not fit), and the charset it finds reads the header blocks of the
    /// parts too; a part's block is detected on its own only when the message
    /// header had no such bytes.
    QByteArrayList headerCharsets;
};

/// One entity of a message (RFC 2045 section 2.4): its header, its place in
/// the tree, what its header says about its content, and its body.
struct TARSIN_EXPORT MimePart {
    /// Content-Transfer-Encoding, RFC 2045 section 6.
    enum TransferEncoding {
        SevenBit,        ///< "7bit", also when the field is absent
        EightBit,        ///< "8bit", and every value not known (problem UnknownTransferEncoding)
        Binary,          ///< "binary"
        Base64,          ///< "base64"
        QuotedPrintable, ///< "quoted-printable"
        Uuencode,        ///< "x-uuencode", "x-uue", "uuencode", "uue"
    };
    /// Why charsetUsed is what it is, for text parts.
    enum CharsetReason {
        NotText,          ///< not a text part: no charset applies
        DeclaredCharset,  ///< the declared charset, known and fitting the bytes
        DefaultCharset,   ///< no charset declared and ASCII bytes: US-ASCII (RFC 2045 section 5.2)
        DetectedMissing,  ///< no charset declared and 8-bit bytes: the detector decided
        DetectedUnknown,  ///< the declared charset is not known: the detector decided
        DetectedMismatch, ///< the bytes do not fit the declared charset: the detector decided
    };

    /// Where the entity stands: "0" for the message itself, "1", "2" for the
    /// parts of a multipart, "2.1" for the first part of part 2, and so on.
    /// The message held by a message/rfc822 part at P is P + ".1".
    QString path;
    /// Nesting depth: 0 for the message itself.
    int depth = 0;
    /// The entity's header block.
    MimeHeader header;

    /// The content type, lower case: "text/plain" when absent or unreadable
    /// (RFC 2045 section 5.2), "message/rfc822" inside multipart/digest
    /// (RFC 2046 section 5.1.5).
    QString contentType;
    /// The Content-Type value with its parameters (empty when absent).
    MimeHeaderValue contentTypeValue;
    /// The charset parameter as declared, empty when none.
    QByteArray declaredCharset;
    /// The charset the text was read in (see charsetReason); empty for parts
    /// that are not text.
    QByteArray charsetUsed;
    /// Why charsetUsed was chosen.
    CharsetReason charsetReason = NotText;
    /// The transfer encoding.
    TransferEncoding transferEncoding = SevenBit;
    /// The Content-Transfer-Encoding value as written, lower case; empty when absent.
    QByteArray transferEncodingName;
    /// The Content-Disposition type, lower case ("inline", "attachment"); empty when absent.
    QString disposition;
    /// The Content-Disposition value with its parameters.
    MimeHeaderValue dispositionValue;
    /// The file name: the disposition's "filename", else the content type's
    /// "name" (RFC 2231 and RFC 2047 decoded); null when neither is given.
    QString fileName;
    /// The Content-ID without angle brackets; empty when absent.
    QByteArray contentId;
    /// The decoded Content-Description; null when absent.
    QString description;

    /// Byte offset of the entity's header block in the input.
    qint64 headerOffset = 0;
    /// Byte offset of the body in the input (behind the empty line).
    qint64 bodyOffset = 0;
    /// Length of the body in the input, without the line end that belongs
    /// to the boundary line behind it (RFC 2046 section 5.1.1).
    qint64 bodySize = 0;
    /// Length of the body after transfer decoding (leaves only; 0 for
    /// multiparts and messages).
    qint64 decodedSize = 0;

    /// The problems found in this entity (not in its children).
    QList<MimeProblem> problems;

    /// True when the entity was read as a container (a multipart split on
    /// its boundary, or a message/rfc822 or message/global holding a
    /// message); false for a leaf, also for a multipart read as one because
    /// of damage or a limit.
    bool container = false;
    /// The parts of a multipart in order, or the one message held by a
    /// message/rfc822 or message/global part; empty for a leaf.
    QList<MimePart> children;
    /// A multipart's text before its first boundary line.
    QByteArray preamble;
    /// A multipart's text behind its closing boundary line.
    QByteArray epilogue;

    /// The decoded body of a leaf (parseMimeMessage() only; the streaming
    /// parser hands the bytes to its handler instead).
    QByteArray body;
    /// The input a one-shot parse read from (implicitly shared, never
    /// copied), so that rawBody() stays valid while the part lives; empty
    /// from the streaming parser.
    QByteArray source;

    /// True for a multipart/* container, whose children are its parts.
    bool isMultipart() const;
    /// True for message/rfc822 and message/global read as a nested message.
    bool isMessage() const;
    /// True for text/*.
    bool isText() const;
    /// True for an entity that is not a container: !container.
    bool isLeaf() const;
    /// True for a leaf that a client lists as an attachment: disposition
    /// "attachment", or a file name on a part that is not inline text.
    bool isAttachment() const;
    /// The body bytes as they stand in the input (transfer-encoded); a view
    /// into source, empty from the streaming parser.
    QByteArrayView rawBody() const;
    /// The text of a text leaf, body converted from charsetUsed. With unflow
    /// and "format=flowed" (RFC 3676) the flowed lines are joined, honouring
    /// "delsp=yes". Empty for parts that are not text.
    QString text(bool unflow = false) const;
    /// True for text/plain with "format=flowed".
    bool isFlowed() const;
};

/// A message read by parseMimeMessage(): the tree of its entities and what a
/// client asks of it first.
struct TARSIN_EXPORT MimeMessage {
    /// Which text a client prefers in multipart/alternative.
    enum TextPreference {
        PreferPlain, ///< text/plain; HTML when there is no plain part
        PreferHtml,  ///< text/html; plain text when there is no HTML part
    };

    /// The message itself: its header is the message header.
    MimePart root;
    /// The problems of the message as a whole (those not tied to an entity,
    /// such as Truncated at the end of input).
    QList<MimeProblem> problems;

    /// The message header (root.header).
    const MimeHeader &header() const { return root.header; }
    /// Every entity in depth-first order: an entity, then its children; a
    /// message/rfc822 part, then the message it holds, then that message's
    /// parts. The pointers stay valid while the message is not changed.
    QList<const MimePart *> parts() const;
    /// The entity at path (see MimePart::path); null when there is none.
    const MimePart *part(QStringView path) const;
    /// Every problem of the message and its entities, in depth-first order.
    QList<MimeProblem> allProblems() const;
    /// True when any problem was recorded.
    bool isDamaged() const;

    /// The part that holds the text body: of multipart/alternative the best
    /// part by preference (the last one of the preferred type, as RFC 2046
    /// section 5.1.4 orders them richest last); of multipart/mixed, related
    /// and the others the first part that gives one. Attachments and nested
    /// messages are not searched. Null when the message has no text.
    const MimePart *textPart(TextPreference preference = PreferPlain) const;
    /// The text of textPart() (unflowed when asked); empty when there is none.
    QString textBody(TextPreference preference = PreferPlain, bool unflow = false) const;
    /// The leaves that isAttachment() accepts, in depth-first order, nested
    /// messages included.
    QList<const MimePart *> attachments() const;

    /// The decoded Subject of the message.
    QString subject() const { return root.header.subject(); }
    /// The Date of the message (see MimeHeader::date()).
    QDateTime date() const { return root.header.date(); }
    /// The mailboxes of From.
    QList<VelEmailAddress::Mailbox> from() const { return root.header.mailboxes("From"); }
    /// The mailboxes of To.
    QList<VelEmailAddress::Mailbox> to() const { return root.header.mailboxes("To"); }
    /// The mailboxes of Cc.
    QList<VelEmailAddress::Mailbox> cc() const { return root.header.mailboxes("Cc"); }
};

/// Reads a whole message held in memory. data is shared, not copied: the
/// parts' rawBody() views point into it. A leading mbox "From " line is
/// skipped. Never fails; see MimeMessage::problems and MimePart::problems.
TARSIN_EXPORT MimeMessage parseMimeMessage(const QByteArray &data,
                                           const MimeParseOptions &options = {});

/// What MimeStreamParser reports, in input order. The MimePart given to each
/// call describes the entity as far as it is known: at partBegin() its path,
/// depth, header and what the header says (content type, charsets declared,
/// transfer encoding, file name); at partEnd() also its sizes, charsetUsed,
/// charsetReason and problems. children, body, preamble, epilogue and
/// source stay empty. The references are valid during the call only.
class TARSIN_EXPORT MimeStreamHandler
{
public:
    virtual ~MimeStreamHandler();
    /// An entity begins; its header block has been read.
    virtual void partBegin(const MimePart &part) = 0;
    /// The next decoded body bytes of a leaf.
    virtual void partData(const MimePart &part, QByteArrayView bytes) = 0;
    /// The next bytes of a multipart's preamble. Ignored by default.
    virtual void partPreamble(const MimePart &part, QByteArrayView bytes);
    /// The next bytes of a multipart's epilogue. Ignored by default.
    virtual void partEpilogue(const MimePart &part, QByteArrayView bytes);
    /// An entity ends; for a container, after all its children have ended.
    virtual void partEnd(const MimePart &part) = 0;
};

class MimeStreamParserPrivate;

/// A message read in chunks of any size: feed() each chunk, then finish().
/// Entities are reported to the handler as they begin, their decoded bytes
/// as they come and their ends, in the order of a depth-first walk. Memory
/// stays bounded by the largest header block, the longest boundary and the
/// chunk: a body of any size passes through. Not copyable; used by one
/// thread at a time.
///
/// \code
/// struct Saver : Tarsin::MimeStreamHandler { ... };
/// Saver saver;
/// Tarsin::MimeStreamParser parser(&saver);
/// while (!file.atEnd())
///     parser.feed(file.read(65536));
/// parser.finish();
/// \endcode
class TARSIN_EXPORT MimeStreamParser
{
public:
    /// A parser that reports to handler, which must outlive it.
    explicit MimeStreamParser(MimeStreamHandler *handler, const MimeParseOptions &options = {});
    ~MimeStreamParser();

    /// Reads the next chunk; calls the handler for what it completes. After
    /// finish() chunks are ignored.
    void feed(QByteArrayView chunk);
    /// Ends the input: ends every open entity (recording Truncated or
    /// MissingClosingBoundary where the input ended too soon). Later calls
    /// do nothing.
    void finish();
    /// The problems of the message as a whole, as MimeMessage::problems.
    QList<MimeProblem> problems() const;
    /// Bytes read so far.
    qint64 bytesRead() const;

private:
    Q_DISABLE_COPY(MimeStreamParser)
    MimeStreamParserPrivate *const d;
};

/// Undoes format=flowed (RFC 3676 section 4.2): a line ending in a space is
/// joined with the next (the space dropped too when delSp, "delsp=yes"),
/// space-stuffing is removed, quoted lines are joined only with lines of
/// the same quote depth, and the signature separator "-- " stays a line.
/// Line ends in text are LF or CR LF; the result uses LF.
TARSIN_EXPORT QString unflowText(QStringView text, bool delSp = false);

} // namespace Tarsin

#endif // TARSIN_MIMEMESSAGE_H
