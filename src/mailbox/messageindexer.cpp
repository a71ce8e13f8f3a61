// The index entry of a message: its header fields read with the library's
// header readers (addresses, encoded words, MIME parameters) and its entity
// tree.
//
// The header block is split here (RFC 5322 section 2.2): it ends at the
// first empty line, a line beginning with a blank continues the field
// before it, a line without a colon is kept out and reported.

#include <tarsin/codecs.h>
#include <tarsin/mailbox.h>
#include <tarsin/mimeparameters.h>
#include <tarsin/velemailaddress.h>

#include <cstring>

namespace Tarsin {

namespace {

struct Field {
    QByteArrayView name;
    QByteArrayView value; // behind the colon, folding kept
};

struct HeaderBlock {
    QList<Field> fields;
    qsizetype bodyOffset = 0;
    int strayLines = 0;
    bool ended = false; // an empty line closed the block

    QByteArrayView first(QByteArrayView name) const
    {
        for (const Field &f : fields) {
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return f.value;
        }
        return {};
    }
    bool has(QByteArrayView name) const
    {
        for (const Field &f : fields) {
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
};

HeaderBlock splitHeader(QByteArrayView data)
{
    HeaderBlock block;
    const char *p = data.data();
    const char *const end = p + data.size();
    // An mbox "From " line kept at the top of a message file.
    if (data.startsWith("From ")) {
        const void *eol = std::memchr(p, '\n', size_t(end - p));
        p = eol ? static_cast<const char *>(eol) + 1 : end;
    }
    while (p != end) {
        const void *eolHit = std::memchr(p, '\n', size_t(end - p));
        const char *lineEnd = eolHit ? static_cast<const char *>(eolHit) : end;
        const char *next = eolHit ? lineEnd + 1 : end;
        const char *contentEnd = lineEnd;
        if (contentEnd != p && contentEnd[-1] == '\r')
            --contentEnd;
        if (contentEnd == p) {
            block.ended = true;
            p = next;
            break;
        }
        if ((*p == ' ' || *p == '\t') && !block.fields.isEmpty()) {
            Field &last = block.fields.last();
            last.value = QByteArrayView(last.value.data(), contentEnd);
        } else {
            const void *colon = std::memchr(p, ':', size_t(contentEnd - p));
            if (!colon) {
                ++block.strayLines;
            } else {
                const char *c = static_cast<const char *>(colon);
                QByteArrayView name(p, c);
                block.fields.append({name.trimmed(), QByteArrayView(c + 1, contentEnd)});
            }
        }
        p = next;
    }
    block.bodyOffset = p - data.data();
    return block;
}

QByteArray unfolded(QByteArrayView value)
{
    return unfoldHeaderValue(value).trimmed();
}

// Message identifiers "<id>" of a field (RFC 5322 section 3.6.4), without
// the brackets; a value without brackets gives its words.
QByteArrayList messageIds(QByteArrayView value)
{
    QByteArrayList ids;
    const QByteArray text = unfolded(value);
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf('<', from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf('>', open + 1);
        if (close < 0)
            break;
        const QByteArray id = text.mid(open + 1, close - open - 1).trimmed();
        if (!id.isEmpty())
            ids.append(id);
        from = close + 1;
    }
    if (ids.isEmpty() && from == 0) {
        for (const QByteArray &word : text.simplified().split(' ')) {
            if (!word.isEmpty())
                ids.append(word);
        }
    }
    return ids;
}

QList<VelEmailAddress::Mailbox> mailboxes(const HeaderBlock &block, QByteArrayView name)
{
    QList<VelEmailAddress::Mailbox> out;
    for (const Field &f : block.fields) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            out += VelEmailAddress::parseAddressHeader(f.value);
    }
    return out;
}

const char *archiveProblemName(ArchiveProblem::Kind kind)
{
    switch (kind) {
    case ArchiveProblem::MissingFromLine: return "MissingFromLine";
    case ArchiveProblem::MissingFinalLineEnd: return "MissingFinalLineEnd";
    case ArchiveProblem::CrLfLineEnds: return "CrLfLineEnds";
    case ArchiveProblem::NulBytes: return "NulBytes";
    case ArchiveProblem::MessageTooLarge: return "MessageTooLarge";
    case ArchiveProblem::EmptyMessage: return "EmptyMessage";
    case ArchiveProblem::SkippedBytes: return "SkippedBytes";
    case ArchiveProblem::ReadError: return "ReadError";
    }
    return "Unknown";
}

} // namespace

MessageIndex indexMessage(const ArchiveMessage &message)
{
    MessageIndex index;
    index.source = message.source;
    index.offset = message.offset;
    index.size = message.size;
    index.number = message.number;
    index.flags = message.flags;
    for (const ArchiveProblem &p : message.problems) {
        QString note = QString::fromLatin1(archiveProblemName(p.kind));
        if (!p.detail.isEmpty())
            note += QStringLiteral(": ") + p.detail;
        index.problems.append(note);
    }

    const HeaderBlock header = splitHeader(message.data);
    if (header.strayLines)
        index.problems.append(QStringLiteral("StrayHeaderLine"));
    if (!header.ended && !message.data.isEmpty())
        index.problems.append(QStringLiteral("MissingHeaderEnd"));

    const QByteArrayList ids = messageIds(header.first("Message-ID"));
    if (!ids.isEmpty())
        index.messageId = ids.first();
    index.inReplyTo = messageIds(header.first("In-Reply-To"));
    index.references = messageIds(header.first("References"));
    if (header.has("Date")) {
        index.dateText = unfolded(header.first("Date"));
        if (index.dateText.isNull())
            index.dateText = QByteArray("");
        index.date = QDateTime::fromString(QString::fromLatin1(index.dateText), Qt::RFC2822Date);
    }
    index.from = mailboxes(header, "From");
    index.sender = mailboxes(header, "Sender");
    index.replyTo = mailboxes(header, "Reply-To");
    index.to = mailboxes(header, "To");
    index.cc = mailboxes(header, "Cc");
    index.bcc = mailboxes(header, "Bcc");
    if (header.has("Subject"))
        index.subject = decodeRFC2047String(unfolded(header.first("Subject")));

    MessageIndexPart part;
    part.path = QStringLiteral("0");
    const MimeHeaderValue type = parseMimeHeaderValue(unfolded(header.first("Content-Type")));
    part.contentType = type.type.contains(u'/') ? type.type : QStringLiteral("text/plain");
    part.charset = type.parameter(u"charset").toLatin1();
    part.transferEncoding = unfolded(header.first("Content-Transfer-Encoding")).toLower();
    const MimeHeaderValue disposition = parseMimeHeaderValue(unfolded(header.first("Content-Disposition")));
    part.disposition = disposition.type;
    part.fileName = disposition.parameter(u"filename");
    if (part.fileName.isNull())
        part.fileName = type.parameter(u"name");
    part.size = message.data.size() - header.bodyOffset;
    index.parts.append(part);
    return index;
}

} // namespace Tarsin
