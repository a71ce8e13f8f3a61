// The JSON line of an index entry: one object, keys always in the same
// order and always present (null where a value is missing), so that line
// tools and column stores see one shape.

#include "mailbox/jsonwriter_p.h"

#include <tarsin/mailbox.h>

namespace Tarsin {

namespace {

// Writes a MessageIndex as one line of JSON. messageIndexToJson goes through the entry in a fixed
// order and appends to a single byte array, which it hands to the helpers. The helpers for values
// write only the value, so the caller must put the comma and the key before each. Empty lists
// become [], while missing texts and dates become null.
void appendNumber(QByteArray &out, qint64 value)
{
    out += QByteArray::number(value);
}

// Empty as null: an absent field and an empty one mean the same in the index.
void appendStringOrNull(QByteArray &out, QStringView text)
{
    if (text.isEmpty())
        out += "null";
    else
        appendJsonString(out, text);
}

// Overload resolution sends QByteArray fields here and QString fields to the version above.
void appendStringOrNull(QByteArray &out, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        out += "null";
    else
        appendJsonString(out, bytes);
}

void appendList(QByteArray &out, const QByteArrayList &items)
{
    out += '[';
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The comma goes before each item but the first, so no trailing comma can arise, which
        // JSON forbids; an empty list gives "[]".
        if (i)
            out += ',';
        appendJsonString(out, items[i]);
    }
    out += ']';
}

void appendMailboxes(QByteArray &out, const QList<VelEmailAddress::Mailbox> &mailboxes)
{
    out += '[';
    for (qsizetype i = 0; i < mailboxes.size(); ++i) {
        if (i)
            out += ',';
        out += '{';
        appendJsonKey(out, "name");
        // Name and address do not pass through appendStringOrNull, so a mailbox without a display
        // name is not given null here.
        appendJsonString(out, mailboxes[i].displayName);
        out += ',';
        appendJsonKey(out, "address");
        appendJsonString(out, mailboxes[i].address);
        out += '}';
    }
    out += ']';
}

// Whether a Date field gives its zone as "-0000" (a comment may follow):
// RFC 5322 section 3.3, the time is in UTC and the sender's zone unknown.
bool unknownZone(QByteArrayView dateText)
{
    // For "Mon, 1 Jan 2024 10:00:00 -0000 (UTC)" the text is cut at the last "(" and trimmed
    // again, which leaves "-0000" at the end. A ")" without any "(" leaves the text as it is.
    QByteArrayView text = dateText.trimmed();
    if (text.endsWith(')')) {
        const qsizetype open = text.lastIndexOf('(');
        if (open >= 0)
            text = text.first(open).trimmed();
    }
    return text.endsWith("-0000");
}

// ISO 8601 with the offset written out, also for UTC ("+00:00", not "Z"):
// the offset is what the sender's clock said. An unknown zone is "-00:00",
// as RFC 3339 section 4.3 writes it.
QByteArray isoDate(const QDateTime &date, QByteArrayView dateText)
{
    // The offset is in seconds. Sign and magnitude are split first, because division and remainder
    // of a negative number would put a minus into both fields: -12600 gives 210 minutes, then 3
    // and 30, written "-03:30".
    const int offset = date.offsetFromUtc();
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    // At offset 0 the number alone cannot tell "+0000" from "-0000", so the raw text decides the
    // sign.
    const char sign = offset < 0 || (offset == 0 && unknownZone(dateText)) ? '-' : '+';
    return date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + sign
           + QByteArray::number(minutes / 60).rightJustified(2, '0') + ':'
           + QByteArray::number(minutes % 60).rightJustified(2, '0');
}

} // namespace

QByteArray messageIndexToJson(const MessageIndex &index)
{
    QByteArray out;
    out.reserve(1024);
    out += '{';
    appendJsonKey(out, "source");
    appendJsonString(out, index.source);
    out += ',';
    appendJsonKey(out, "offset");
    appendNumber(out, index.offset);
    out += ',';
    appendJsonKey(out, "size");
    appendNumber(out, index.size);
    // The key is left out when there are no flags, so a consumer has to accept lines with and
    // without it.
    if (!index.flags.isEmpty()) {
        out += ',';
        appendJsonKey(out, "flags");
        appendJsonString(out, index.flags);
    }
    out += ',';
    appendJsonKey(out, "messageId");
    appendStringOrNull(out, index.messageId);
    out += ',';
    appendJsonKey(out, "inReplyTo");
    appendList(out, index.inReplyTo);
    out += ',';
    appendJsonKey(out, "references");
    appendList(out, index.references);
    out += ',';
    appendJsonKey(out, "date");
    // isoDate needs a valid date, so this test has to come first.
    if (index.date.isValid())
        appendJsonString(out, isoDate(index.date, index.dateText));
    else
        out += "null";
    out += ',';
    appendJsonKey(out, "dateRaw");
    // At most one of date and dateRaw has a value: a valid date leaves dateRaw null, a text that
    // gave no valid date appears here as it stood, and without a Date field both are null.
    if (!index.date.isValid() && !index.dateText.isNull())
        appendJsonString(out, index.dateText);
    else
        out += "null";
    // The table fixes the order of the six address keys. It holds pointers into index, so no list
    // is copied, and it must not outlive this call.
    const struct {
        const char *key;
        const QList<VelEmailAddress::Mailbox> *mailboxes;
    } addressFields[] = {{"from", &index.from}, {"sender", &index.sender}, {"replyTo", &index.replyTo},
                         {"to", &index.to},     {"cc", &index.cc},         {"bcc", &index.bcc}};
    for (const auto &field : addressFields) {
        out += ',';
        appendJsonKey(out, field.key);
        appendMailboxes(out, *field.mailboxes);
    }
    out += ',';
    appendJsonKey(out, "subject");
    // Tests for null, not for empty: a Subject field that is present but empty stays distinct from
    // an absent one. The fileName of a part follows the same rule.
    if (index.subject.isNull())
        out += "null";
    else
        appendJsonString(out, index.subject);
    out += ',';
    appendJsonKey(out, "parts");
    out += '[';
    for (qsizetype i = 0; i < index.parts.size(); ++i) {
        const MessageIndexPart &part = index.parts[i];
        if (i)
            out += ',';
        out += '{';
        appendJsonKey(out, "path");
        appendJsonString(out, part.path);
        out += ',';
        appendJsonKey(out, "type");
        appendJsonString(out, part.contentType);
        out += ',';
        appendJsonKey(out, "declaredCharset");
        appendStringOrNull(out, part.charset);
        out += ',';
        // "charset" is the one chosen for reading the text, beside the declared one above.
        // BodyReader::conclude sets none for a part that is not text, and an empty value gives
        // null.
        appendJsonKey(out, "charset");
        appendStringOrNull(out, part.charsetUsed);
        out += ',';
        appendJsonKey(out, "transferEncoding");
        appendStringOrNull(out, part.transferEncoding);
        out += ',';
        // The size after transfer decoding, unlike the top-level "size", which is that of the
        // message as stored.
        appendJsonKey(out, "size");
        appendNumber(out, part.size);
        out += ',';
        appendJsonKey(out, "disposition");
        appendStringOrNull(out, part.disposition);
        out += ',';
        appendJsonKey(out, "fileName");
        if (part.fileName.isNull())
            out += "null";
        else
            appendJsonString(out, part.fileName);
        out += '}';
    }
    out += ']';
    out += ',';
    appendJsonKey(out, "problems");
    out += '[';
    // Keeps the order in which indexMessage collected them. Problems of the archive reader have no
    // part path and so get a null "path".
    for (qsizetype i = 0; i < index.problems.size(); ++i) {
        const MessageIndexProblem &problem = index.problems[i];
        if (i)
            out += ',';
        out += '{';
        appendJsonKey(out, "kind");
        appendJsonString(out, problem.kind);
        out += ',';
        appendJsonKey(out, "path");
        appendStringOrNull(out, problem.path);
        out += ',';
        appendJsonKey(out, "offset");
        appendNumber(out, problem.offset);
        out += ',';
        appendJsonKey(out, "detail");
        appendStringOrNull(out, problem.detail);
        out += '}';
    }
    // Closes the problems array and the object. The line end belongs to the result, so entries can
    // be written one after another without a separator.
    out += "]}\n";
    return out;
}

} // namespace Tarsin
