/// \file
/// Tarsin mail archives: mbox files, Maildir folders, folders of .eml files
/// and single message files, read message by message in bounded memory.
///
/// An mbox file is a run of messages, each behind a "From " line that stands
/// at the start of the file or after an empty line. Lines of a message that
/// themselves begin with "From " were quoted by the writer with ">", in one
/// of two ways the reader cannot tell apart, so the caller chooses:
///   mboxo:  "From " is written ">From "; a line ">From " is read "From ".
///           A line that began ">From " cannot be told from a quoted one.
///   mboxrd: every ">"* "From " gets one more ">", and one is taken off when
///           read, so that any text passes unchanged.
/// Content-Length fields (the mboxcl forms) are not trusted: the From lines
/// decide alone. A Maildir (cur/, new/ and tmp/) holds one message per file,
/// its flags at the end of the name ("...:2,FRS").
#ifndef TARSIN_MAILBOX_H
#define TARSIN_MAILBOX_H

#include <tarsin/tarsin_export.h>
#include <tarsin/velemailaddress.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayList>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>
#include <memory>

QT_BEGIN_NAMESPACE
class QIODevice;
QT_END_NAMESPACE

namespace Tarsin {

/// Something a reader repaired or could not read; reading goes on past each.
struct ArchiveProblem {
    /// What was found, and what the reader did about it.
    enum Kind {
        MissingFromLine,    ///< an mbox does not start with a "From " line: the bytes before
                            ///< the first one are read as a message of their own
        MissingFinalLineEnd, ///< the last line of the archive has no line end; read as it stands
        CrLfLineEnds,       ///< the message uses CR LF line ends; From lines found all the same
        NulBytes,           ///< the message holds NUL bytes; kept as they are
        MessageTooLarge,    ///< the message is larger than the reader's limit: its bytes are
                            ///< cut there, its offset and size are those in the archive
        EmptyMessage,       ///< a "From " line with nothing behind it
        SkippedBytes,       ///< empty lines before the first "From " line of an mbox, skipped
        ReadError,          ///< a file or the device could not be read (see detail)
    };
    Kind kind;            ///< what was found
    qint64 offset = 0;    ///< byte offset in the source where it was found
    qint64 size = 0;      ///< bytes concerned (SkippedBytes, MessageTooLarge); 0 otherwise
    QString detail;       ///< the system's reason for ReadError; empty otherwise
};

/// One message of an archive.
struct ArchiveMessage {
    /// The bytes of the message: for an mbox without its "From " line and the
    /// empty line that separates it from the next, with ">From " unquoted as
    /// the variant says; for a file, the file as it is.
    QByteArray data;
    /// The mbox "From " line without its line end ("From alice@example.org Mon
    /// Jan  4 10:00:00 2027"); empty for files.
    QByteArray fromLine;
    /// Where the message is: the mbox file (or the name given for a device),
    /// or the message's own file.
    QString source;
    /// Byte offset in source of the message's "From " line (or of its first
    /// byte when it has none); 0 for a file.
    qint64 offset = 0;
    /// Bytes of source that the message takes: in an mbox from its "From "
    /// line up to the next message's, so that the offsets and sizes of an
    /// archive's messages (and its skipped bytes) cover it exactly; for a
    /// file, the file's size.
    qint64 size = 0;
    /// Place of the message in the reader's order, from 0.
    qint64 number = 0;
    /// Maildir flags from the file name, as there ("FRS": flagged, replied,
    /// seen); empty elsewhere.
    QByteArray flags;
    /// What was repaired in this message, in the order found.
    QList<ArchiveProblem> problems;
};

/// The base of the archive readers: messages one after another, in archive
/// order. A reader is used by one thread at a time.
class TARSIN_EXPORT ArchiveReader
{
public:
    virtual ~ArchiveReader();

    /// Reads the next message into *message and returns true, or returns
    /// false at the end of the archive (also after a read error, which then
    /// is among problems()).
    virtual bool readNext(ArchiveMessage *message) = 0;

    /// Problems of the archive that belong to no message (SkippedBytes,
    /// ReadError of a device or of a folder), in the order found.
    virtual QList<ArchiveProblem> problems() const = 0;

    /// The largest message, in bytes, that is read whole; of a larger one the
    /// first bytes up to the limit are read and MessageTooLarge is reported.
    /// The default is 256 MiB; it bounds what a reader holds at once.
    void setMaximumMessageSize(qint64 bytes);
    /// The limit set by setMaximumMessageSize().
    qint64 maximumMessageSize() const;

protected:
    /// A reader with the default message size limit.
    ArchiveReader();

private:
    qint64 m_maximumMessageSize;
};

/// Reads an mbox file or device, in memory bounded by the read buffer and the
/// largest message, whatever the size of the archive.
class TARSIN_EXPORT MboxReader : public ArchiveReader
{
public:
    /// The quoting of "From " lines in the message bodies (see above).
    enum Variant {
        Mboxo,  ///< ">From " is read "From "; more ">" stay
        Mboxrd, ///< one ">" is taken off ">"* ">From "
    };

    /// Reads the file at path, which is opened on the first readNext(); a
    /// file that cannot be opened gives no message and a ReadError.
    explicit MboxReader(const QString &path, Variant variant = Mboxo);
    /// Reads device, which must be open for reading and outlive the reader,
    /// from its current position (offsets count from there). name is what
    /// messages give as their source.
    MboxReader(QIODevice *device, const QString &name, Variant variant = Mboxo);
    ~MboxReader() override;

    MboxReader(const MboxReader &) = delete;
    MboxReader &operator=(const MboxReader &) = delete;

    /// The variant the reader unquotes by.
    Variant variant() const;

    /// With on, a reader made from a path on a 64-bit system reads the file
    /// through a memory map, and the data of each message that needs no
    /// unquoting points into the map (QByteArray::fromRawData()) instead of
    /// holding a copy, so the bytes are never copied. Such data is valid
    /// only while the reader lives: copy it to keep it longer. The file must
    /// not shrink while the reader lives (the system stops a process that
    /// touches mapped bytes that are gone). Off by default; set it before the
    /// first readNext(). Pages read long ago are handed back to the system,
    /// so the memory used stays bounded on archives of any size.
    void setMemoryMapped(bool on);

    bool readNext(ArchiveMessage *message) override;
    QList<ArchiveProblem> problems() const override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Writes messages as an mbox, quoting "From " lines as the variant says, so
/// that MboxReader reads back the same messages (for mboxo: those that hold
/// no line beginning with ">"* ">From ").
class TARSIN_EXPORT MboxWriter
{
public:
    /// Writes to device, which must be open for writing and outlive the writer.
    explicit MboxWriter(QIODevice *device, MboxReader::Variant variant = MboxReader::Mboxo);
    ~MboxWriter();

    MboxWriter(const MboxWriter &) = delete;
    MboxWriter &operator=(const MboxWriter &) = delete;

    /// Writes fromLine (a default one, "From MAILER-DAEMON Thu Jan  1 00:00:00
    /// 1970", when empty; it must begin "From " and hold no line end), then
    /// message with its "From " lines quoted, a line end if it lacks a final
    /// one, and the empty line that separates messages. Line ends are written
    /// as they stand in message. False when the device fails.
    bool write(const QByteArray &message, const QByteArray &fromLine = {});

    /// The quoted form of message's lines for variant, as write() puts it.
    static QByteArray quoteFromLines(const QByteArray &message, MboxReader::Variant variant);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Reads messages that are files of their own: a Maildir, a folder of .eml
/// files, or files given one by one. Each file is read when its turn comes.
class TARSIN_EXPORT MessageFileReader : public ArchiveReader
{
public:
    /// The messages of a Maildir: the files of cur/, then those of new/, each
    /// in file-name order (tmp/ holds messages still being delivered and is
    /// left alone). Flags come from the names. A folder that lacks both
    /// subfolders gives no message and a ReadError.
    static std::unique_ptr<MessageFileReader> maildir(const QString &path);
    /// The files whose names end in ".eml" (in any case) in folder path, in
    /// name order; subfolders are not entered.
    static std::unique_ptr<MessageFileReader> emlFolder(const QString &path);
    /// The files of paths, in that order, each one message.
    static std::unique_ptr<MessageFileReader> files(const QStringList &paths);

    ~MessageFileReader() override;

    MessageFileReader(const MessageFileReader &) = delete;
    MessageFileReader &operator=(const MessageFileReader &) = delete;

    /// The file names the reader goes through, in order.
    QStringList paths() const;

    /// A file that cannot be read gives a message without data whose
    /// problems hold the ReadError.
    bool readNext(ArchiveMessage *message) override;
    QList<ArchiveProblem> problems() const override;

private:
    MessageFileReader();
    struct Private;
    std::unique_ptr<Private> d;
};

/// The name of a problem kind in lower case with hyphens, as the index
/// writes it: "missing-from-line", "missing-final-line-end", "crlf-line-ends",
/// "nul-bytes", "message-too-large", "empty-message", "skipped-bytes",
/// "read-error"; "unknown" for a value outside the enumeration.
TARSIN_EXPORT QByteArray archiveProblemKindName(ArchiveProblem::Kind kind);

/// The form of an archive for openArchive().
enum class ArchiveFormat {
    Automatic, ///< a folder with cur/ or new/ is a Maildir, another folder a folder of
               ///< .eml files; a file that begins with "From " (or whose name ends in
               ///< ".mbox" or ".mbx") an mboxo file, any other file one message
    Mboxo,     ///< an mbox file, mboxo quoting
    Mboxrd,    ///< an mbox file, mboxrd quoting
    Maildir,   ///< a Maildir folder
    EmlFolder, ///< a folder of .eml files
    MessageFile, ///< one message in one file
};

/// A reader for the archive at path in the given form. Never null: a path
/// that does not exist gives a reader whose problems() hold a ReadError.
TARSIN_EXPORT std::unique_ptr<ArchiveReader> openArchive(const QString &path,
                                                         ArchiveFormat format = ArchiveFormat::Automatic);

/// One entity of an indexed message, as the index lists it.
struct MessageIndexPart {
    QString path;             ///< "0" for the message itself, "1", "1.2" for parts inside
    QString contentType;      ///< lower case, "text/plain" by default (RFC 2045 section 5.2)
    QByteArray charset;       ///< the charset parameter as declared; empty when none
    QByteArray charsetUsed;   ///< the charset the text was read in; empty for parts not text
    QByteArray transferEncoding; ///< Content-Transfer-Encoding, lower case; empty when absent
    qint64 size = 0;          ///< bytes of the body after transfer decoding (leaves; 0 otherwise)
    QString disposition;      ///< "inline", "attachment"; empty when absent
    QString fileName;         ///< the file name (RFC 2231 and RFC 2047 decoded); null when none
};

/// A problem of an indexed message, from the archive reader or the parser.
struct MessageIndexProblem {
    QByteArray kind;  ///< archiveProblemKindName() or mimeProblemKindName(): "bad-base64"
    QString path;     ///< the entity concerned (MessageIndexPart::path); empty for the archive's
    qint64 offset = 0; ///< byte offset in the message (in the archive for the archive's)
    QString detail;   ///< a short English note; may be empty
};

/// The index entry of one message: where it is and what a search engine or
/// an archive asks of its header and structure.
struct MessageIndex {
    QString source;           ///< ArchiveMessage::source
    qint64 offset = 0;        ///< ArchiveMessage::offset
    qint64 size = 0;          ///< ArchiveMessage::size
    qint64 number = 0;        ///< ArchiveMessage::number
    QByteArray flags;         ///< ArchiveMessage::flags (Maildir)
    QByteArray messageId;     ///< Message-ID without angle brackets; empty when absent
    QByteArrayList inReplyTo; ///< the identifiers of In-Reply-To, without angle brackets
    QByteArrayList references; ///< the identifiers of References, in order
    QDateTime date;           ///< the Date field; invalid when absent or unreadable
    QByteArray dateText;      ///< the Date field as it stands (unfolded); null when absent
    QList<VelEmailAddress::Mailbox> from;    ///< the mailboxes of From
    QList<VelEmailAddress::Mailbox> sender;  ///< of Sender
    QList<VelEmailAddress::Mailbox> replyTo; ///< of Reply-To
    QList<VelEmailAddress::Mailbox> to;      ///< of To
    QList<VelEmailAddress::Mailbox> cc;      ///< of Cc
    QList<VelEmailAddress::Mailbox> bcc;     ///< of Bcc
    QString subject;          ///< the decoded Subject; null when absent
    QList<MessageIndexPart> parts; ///< every entity, in depth-first order
    /// What the archive reader and the message parser repaired, in the
    /// order found: the archive's first, then the message's in depth-first order.
    QList<MessageIndexProblem> problems;
};

/// Reads the index entry of message. Never fails: damage is in problems.
TARSIN_EXPORT MessageIndex indexMessage(const ArchiveMessage &message);

/// The entry as one line of JSON (RFC 8259) with its line end, in UTF-8
/// whatever the message held: control characters are escaped, bytes that
/// are not UTF-8 become U+FFFD. The keys, in this order: "source",
/// "offset", "size", "flags" (Maildir only), "messageId", "inReplyTo",
/// "references", "date" (ISO 8601 with its offset, "2027-01-04T10:00:00+01:00",
/// "-00:00" for the zone "-0000" that RFC 5322 gives for "unknown"; or null), "dateRaw" (the field when it does not parse, else null),
/// "from", "sender", "replyTo", "to", "cc", "bcc" (lists of {"name",
/// "address"}), "subject" (or null), "parts" (a list of {"path", "type",
/// "declaredCharset", "charset" (the one used), "transferEncoding", "size",
/// "disposition", "fileName"}, empty strings as null) and "problems" (a list
/// of {"kind", "path", "offset", "detail"}, path null for the archive's).
TARSIN_EXPORT QByteArray messageIndexToJson(const MessageIndex &index);

/// How indexArchive() runs.
struct IndexOptions {
    /// Worker threads that parse messages; 0 for one per core. With 1 the
    /// whole work runs on the calling thread.
    int threads = 0;
    /// Messages read ahead of the oldest one not yet handled, per thread.
    /// With the largest message this bounds the memory used.
    int messagesPerThread = 16;
    /// Bytes of messages read ahead, per thread: the reader waits while the
    /// messages not yet handled hold more (it always lets one in).
    qint64 bytesPerThread = qint64(64) << 20;
    /// Whether to write each entry's JSON line (on the worker threads).
    bool json = true;
};

/// Indexes every message of reader: one thread reads and splits the
/// archive (for an mbox file, MboxReader::setMemoryMapped() lets it do so
/// without copying, which keeps it ahead of many workers), options.threads
/// threads index the messages (and write their JSON lines), and handle is
/// called on the calling thread with each entry and its JSON line (empty
/// without options.json), in archive order. At most threads *
/// messagesPerThread messages, holding at most threads * bytesPerThread
/// bytes and one message more, are in memory at once (read, being indexed
/// or waiting for an earlier one). handle returns false to stop;
/// indexArchive() then returns false once the threads have ended. Returns
/// true when the archive was read to its end. The reader is used on the
/// reader thread only, and not after the call returns.
TARSIN_EXPORT bool indexArchive(ArchiveReader &reader,
                                const std::function<bool(const MessageIndex &entry, const QByteArray &json)> &handle,
                                const IndexOptions &options = {});

} // namespace Tarsin

#endif // TARSIN_MAILBOX_H
