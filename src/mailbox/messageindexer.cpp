// The index entry of a message: the message read by the MIME parser, its
// header fields taken as MimeHeader reads them (addresses, message
// identifiers, the date, the decoded subject) and its entities listed in
// depth-first order.

#include <tarsin/mailbox.h>
#include <tarsin/mimemessage.h>

namespace Tarsin {

// Flattens one message read from an archive into a MessageIndex entry. indexMessage copies where
// the message came from, parses its bytes, reads the header fields from the result and adds an
// entry for each MIME part. Problems of the archive reader, of the parts and of the message as a
// whole end in one list, in that order; turning their kinds into names lets the two enums share
// it.
QByteArray archiveProblemKindName(ArchiveProblem::Kind kind)
{
    switch (kind) {
    case ArchiveProblem::MissingFromLine: return QByteArrayLiteral("missing-from-line");
    case ArchiveProblem::MissingFinalLineEnd: return QByteArrayLiteral("missing-final-line-end");
    case ArchiveProblem::CrLfLineEnds: return QByteArrayLiteral("crlf-line-ends");
    case ArchiveProblem::NulBytes: return QByteArrayLiteral("nul-bytes");
    case ArchiveProblem::MessageTooLarge: return QByteArrayLiteral("message-too-large");
    case ArchiveProblem::EmptyMessage: return QByteArrayLiteral("empty-message");
    case ArchiveProblem::SkippedBytes: return QByteArrayLiteral("skipped-bytes");
    case ArchiveProblem::ReadError: return QByteArrayLiteral("read-error");
    }
    // Reached only by a value without a case above; with no default label, a compiler that checks
    // enum switches can still point out a kind that has no name.
    return QByteArrayLiteral("unknown");
}

MessageIndex indexMessage(const ArchiveMessage &message)
{
    MessageIndex index;
    index.source = message.source;
    index.offset = message.offset;
    index.size = message.size;
    index.number = message.number;
    index.flags = message.flags;
    // These belong to no MIME part, hence the null path.
    for (const ArchiveProblem &p : message.problems)
        index.problems.append({archiveProblemKindName(p.kind), QString(), p.offset, p.detail});

    // A named local, so that it outlives header and the part pointers used below.
    const MimeMessage parsed = parseMimeMessage(message.data);
    const MimeHeader &header = parsed.header();
    index.messageId = header.messageId();
    index.inReplyTo = header.inReplyTo();
    index.references = header.references();
    index.dateText = header.dateText();
    // Without a Date field index.date stays invalid, and the JSON line has null for both its date
    // keys.
    if (!index.dateText.isNull())
        index.date = header.date();
    index.from = header.mailboxes("From");
    index.sender = header.mailboxes("Sender");
    index.replyTo = header.mailboxes("Reply-To");
    index.to = header.mailboxes("To");
    index.cc = header.mailboxes("Cc");
    index.bcc = header.mailboxes("Bcc");
    index.subject = header.subject();

    for (const MimePart *part : parsed.parts()) {
        MessageIndexPart entry;
        entry.path = part->path;
        entry.contentType = part->contentType;
        entry.charset = part->declaredCharset;
        // Differs from the declared charset when that one did not fit the bytes: "us-ascii" over
        // valid UTF-8 with high bytes gives "UTF-8" here.
        entry.charsetUsed = part->charsetUsed;
        entry.transferEncoding = part->transferEncodingName;
        entry.size = part->decodedSize;
        entry.disposition = part->disposition;
        entry.fileName = part->fileName;
        index.parts.append(entry);
        for (const MimeProblem &p : part->problems)
            index.problems.append({mimeProblemKindName(p.kind), p.path, p.offset, p.detail});
    }
    for (const MimeProblem &p : parsed.problems)
        index.problems.append({mimeProblemKindName(p.kind), p.path, p.offset, p.detail});
    return index;
}

} // namespace Tarsin
