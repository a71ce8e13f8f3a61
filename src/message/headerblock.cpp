// Header blocks, RFC 5322 section 2.2. A field is a name, a colon and a
// value that may be folded over several lines (a line starting with a blank
// continues the field before it). Lines end in CR LF or a lone LF. Mail in
// the wild also holds lines without a colon and names with blanks before
// the colon; both are kept as fields and reported. Raw 8-bit bytes in
// values are read by decodeRawHeaderBytes(): the block's charset is chosen
// once over all its non-UTF-8 values, so that short values are read in the
// charset the whole block shows.
#include "message/headerblock_p.h"

#include <tarsin/headerwords.h>

#include "common/ascii_p.h"
#include "common/headerchars_p.h"
#include "common/utf8_p.h"

#include <QtCore/QLatin1StringView>

namespace Tarsin {

namespace {

bool isUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    return isWellFormedUtf8(p, p + bytes.size());
}

QByteArrayView trimmed(QByteArrayView v)
{
    while (!v.isEmpty() && (isBlank(v.front()) || v.front() == '\r' || v.front() == '\n'))
        v = v.sliced(1);
    while (!v.isEmpty() && (isBlank(v.back()) || v.back() == '\r' || v.back() == '\n'))
        v.chop(1);
    return v;
}

// The field value behind the colon, unfolded: every line end is removed
// (RFC 5322 section 2.2.3), the blank that follows it stays.
QByteArray unfoldValue(QByteArrayView v)
{
    QByteArray out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if (c == '\r' && i + 1 < v.size() && v[i + 1] == '\n')
            continue;
        if (c == '\n')
            continue;
        out.append(c);
    }
    return trimmed(out).toByteArray();
}

// RFC 5322 section 3.6.4: a msg-id is "<" id-left "@" id-right ">".
// Mailers also write ids without brackets; those are taken as words.
QByteArrayList messageIds(QByteArrayView value)
{
    QByteArrayList ids;
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n) {
        const char c = value[i];
        if (c == '<') {
            const qsizetype close = value.indexOf('>', i + 1);
            if (close < 0) {
                const QByteArrayView rest = trimmed(value.sliced(i + 1));
                if (!rest.isEmpty())
                    ids.append(rest.toByteArray());
                break;
            }
            const QByteArrayView id = trimmed(value.sliced(i + 1, close - i - 1));
            if (!id.isEmpty())
                ids.append(id.toByteArray());
            i = close + 1;
        } else if (c == '(') {
            int depth = 0;
            for (; i < n; ++i) {
                if (value[i] == '\\') {
                    ++i;
                } else if (value[i] == '(') {
                    ++depth;
                } else if (value[i] == ')' && --depth == 0) {
                    ++i;
                    break;
                }
            }
        } else if (isBlank(c) || c == ',' || c == '\r' || c == '\n') {
            ++i;
        } else {
            qsizetype end = i;
            while (end < n && !isBlank(value[end]) && value[end] != '<' && value[end] != ','
                   && value[end] != '(')
                ++end;
            const QByteArrayView word = value.sliced(i, end - i);
            // A bare word is an id only when it looks like one.
            if (word.contains('@'))
                ids.append(word.toByteArray());
            i = end;
        }
    }
    return ids;
}

QByteArray lower(QByteArrayView v)
{
    return v.toByteArray().toLower();
}

} // namespace

void addProblem(MimePart &part, MimeProblem::Kind kind, qint64 offset, const QString &detail)
{
    part.problems.append(MimeProblem{kind, part.path, offset, detail});
}

QString childPath(const QString &parent, int n)
{
    if (parent == QLatin1StringView("0"))
        return QString::number(n);
    return parent + QLatin1Char('.') + QString::number(n);
}

void readHeaderBlock(MimePart &part, QByteArrayView block, qint64 offset,
                     const QByteArrayList &charsets, bool skipMboxFrom)
{
    MimeHeader &header = part.header;
    struct Pending {
        qsizetype begin;
        qsizetype end;
        qsizetype colon; // -1 for a stray line
    };
    QList<Pending> spans;
    qsizetype pos = 0;
    const qsizetype n = block.size();
    if (skipMboxFrom && block.startsWith("From ")) {
        const qsizetype lf = block.indexOf('\n');
        pos = lf < 0 ? n : lf + 1;
    }
    while (pos < n) {
        qsizetype lf = block.indexOf('\n', pos);
        qsizetype lineEnd = lf < 0 ? n : lf + 1;
        if (isBlank(block[pos]) && !spans.isEmpty()) {
            spans.last().end = lineEnd;
        } else {
            spans.append({pos, lineEnd, -1});
        }
        pos = lineEnd;
    }

    bool allUtf8 = true;
    QByteArray nonUtf8;
    header.fields.reserve(spans.size());
    for (Pending &span : spans) {
        QByteArrayView raw = block.sliced(span.begin, span.end - span.begin);
        // The line end of the last line belongs to the block, not the field.
        if (raw.endsWith('\n'))
            raw.chop(1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        MimeHeaderField field;
        field.raw = raw.toByteArray();
        const qsizetype colon = raw.indexOf(':');
        QByteArrayView name = colon < 0 ? QByteArrayView() : raw.first(colon);
        bool nameOk = colon > 0;
        bool blankBefore = false;
        if (nameOk) {
            QByteArrayView bare = name;
            while (!bare.isEmpty() && isBlank(bare.back()))
                bare.chop(1);
            blankBefore = bare.size() != name.size();
            // RFC 5322 section 3.6.8: a name is printable ASCII without
            // blanks or the colon.
            for (char c : bare) {
                if (uchar(c) <= ' ' || uchar(c) >= 0x7F) {
                    nameOk = false;
                    break;
                }
            }
            nameOk = nameOk && !bare.isEmpty();
            name = bare;
        }
        const qint64 at = offset + span.begin;
        if (!nameOk) {
            addProblem(part, MimeProblem::StrayHeaderLine, at);
            field.value = unfoldValue(raw);
        } else {
            if (blankBefore)
                addProblem(part, MimeProblem::BlankBeforeColon, at,
                           QString::fromLatin1(name));
            field.name = name.toByteArray();
            field.value = unfoldValue(raw.sliced(colon + 1));
        }
        if (containsHighByte(field.value) && !isUtf8(field.value)) {
            allUtf8 = false;
            if (!nonUtf8.isEmpty())
                nonUtf8.append(' ');
            nonUtf8.append(field.value);
        }
        header.fields.append(std::move(field));
    }

    // One charset for the block's raw 8-bit bytes that are not UTF-8.
    QByteArrayList fallback;
    if (!allUtf8) {
        QByteArray used;
        decodeRawHeaderBytes(nonUtf8, charsets, &used);
        fallback.append(used);
        header.rawCharset = used;
        addProblem(part, MimeProblem::HeaderCharsetFallback, offset, QString::fromLatin1(used));
    }
    bool anyHigh = false;
    for (MimeHeaderField &field : header.fields) {
        if (containsHighByte(field.value)) {
            anyHigh = true;
            const QByteArray utf8 = decodeRawHeaderBytes(field.value, fallback);
            field.unfoldedText = QString::fromUtf8(utf8);
            field.text = field.value.contains("=?") ? decodeRFC2047String(utf8) : field.unfoldedText;
        } else {
            field.unfoldedText = QString::fromLatin1(field.value);
            field.text = field.value.contains("=?") ? decodeRFC2047String(field.value)
                                                    : field.unfoldedText;
        }
    }
    if (anyHigh && allUtf8)
        header.rawCharset = QByteArrayLiteral("UTF-8");
}

void describeEntity(MimePart &part, bool inDigest)
{
    const MimeHeader &header = part.header;
    const MimeHeaderField *type = header.field("Content-Type");
    bool typeOk = false;
    if (type) {
        part.contentTypeValue = parseMimeHeaderValue(type->unfoldedText.toUtf8());
        const QString &t = part.contentTypeValue.type;
        const qsizetype slash = t.indexOf(QLatin1Char('/'));
        typeOk = slash > 0 && slash < t.size() - 1;
    }
    if (typeOk) {
        part.contentType = part.contentTypeValue.type;
    } else {
        // RFC 2045 section 5.2: a missing or unreadable type is plain text
        // in US-ASCII; RFC 2046 section 5.1.5: in a digest, a message.
        part.contentType = inDigest ? QStringLiteral("message/rfc822") : QStringLiteral("text/plain");
    }
    part.declaredCharset = part.contentTypeValue.parameter(u"charset").trimmed().toLatin1();

    const QByteArray cte = lower(header.value("Content-Transfer-Encoding")).trimmed();
    part.transferEncodingName = cte;
    if (cte.isEmpty() || cte == "7bit")
        part.transferEncoding = MimePart::SevenBit;
    else if (cte == "8bit")
        part.transferEncoding = MimePart::EightBit;
    else if (cte == "binary")
        part.transferEncoding = MimePart::Binary;
    else if (cte == "base64")
        part.transferEncoding = MimePart::Base64;
    else if (cte == "quoted-printable")
        part.transferEncoding = MimePart::QuotedPrintable;
    else if (cte == "x-uuencode" || cte == "x-uue" || cte == "uuencode" || cte == "uue")
        part.transferEncoding = MimePart::Uuencode;
    else {
        part.transferEncoding = MimePart::EightBit;
        addProblem(part, MimeProblem::UnknownTransferEncoding, part.headerOffset,
                   QString::fromLatin1(cte));
    }

    if (const MimeHeaderField *disposition = header.field("Content-Disposition")) {
        part.dispositionValue = parseMimeHeaderValue(disposition->unfoldedText.toUtf8());
        part.disposition = part.dispositionValue.type;
    }
    QString name = part.dispositionValue.parameter(u"filename");
    if (name.isNull())
        name = part.contentTypeValue.parameter(u"name");
    part.fileName = name;
    const QByteArrayList ids = messageIds(header.value("Content-ID"));
    part.contentId = ids.isEmpty() ? trimmed(header.value("Content-ID")).toByteArray() : ids.first();
    part.description = header.text("Content-Description");
}

// ---- MimeHeader -------------------------------------------------------------

const MimeHeaderField *MimeHeader::field(QByteArrayView name) const
{
    for (const MimeHeaderField &f : fields) {
        if (!f.name.isEmpty() && f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

QList<const MimeHeaderField *> MimeHeader::allFields(QByteArrayView name) const
{
    QList<const MimeHeaderField *> all;
    for (const MimeHeaderField &f : fields) {
        if (!f.name.isEmpty() && f.name.compare(name, Qt::CaseInsensitive) == 0)
            all.append(&f);
    }
    return all;
}

bool MimeHeader::contains(QByteArrayView name) const
{
    return field(name) != nullptr;
}

QString MimeHeader::text(QByteArrayView name) const
{
    const MimeHeaderField *f = field(name);
    return f ? f->text : QString();
}

QByteArray MimeHeader::value(QByteArrayView name) const
{
    const MimeHeaderField *f = field(name);
    return f ? f->value : QByteArray();
}

QString MimeHeader::subject() const
{
    return text("Subject");
}

QByteArray MimeHeader::dateText() const
{
    return value("Date");
}

QDateTime MimeHeader::date() const
{
    const MimeHeaderField *f = field("Date");
    if (!f)
        return {};
    QString text = f->unfoldedText.simplified();
    QDateTime date = QDateTime::fromString(text, Qt::RFC2822Date);
    if (date.isValid())
        return date;
    // Obsolete forms (RFC 5322 section 4.3) that Qt does not take: comments
    // such as "(CET)" behind the zone, and the named zones of section 4.3.
    const qsizetype comment = text.indexOf(QLatin1Char('('));
    if (comment > 0)
        text = text.first(comment).trimmed();
    static const struct {
        const char *zone;
        const char *offset;
    } zones[] = {
        {" UT", " +0000"},  {" GMT", " +0000"}, {" EST", " -0500"}, {" EDT", " -0400"},
        {" CST", " -0600"}, {" CDT", " -0500"}, {" MST", " -0700"}, {" MDT", " -0600"},
        {" PST", " -0800"}, {" PDT", " -0700"}, {" Z", " +0000"},
    };
    for (const auto &zone : zones) {
        const QLatin1StringView name(zone.zone);
        if (text.endsWith(name, Qt::CaseInsensitive)) {
            text.chop(name.size());
            text += QLatin1StringView(zone.offset);
            break;
        }
    }
    return QDateTime::fromString(text, Qt::RFC2822Date);
}

QByteArray MimeHeader::messageId() const
{
    const QByteArrayList ids = messageIds(value("Message-ID"));
    return ids.isEmpty() ? QByteArray() : ids.first();
}

QByteArrayList MimeHeader::inReplyTo() const
{
    return messageIds(value("In-Reply-To"));
}

QByteArrayList MimeHeader::references() const
{
    return messageIds(value("References"));
}

QList<VelEmailAddress::Mailbox> MimeHeader::mailboxes(QByteArrayView name) const
{
    QList<VelEmailAddress::Mailbox> all;
    for (const MimeHeaderField *f : allFields(name))
        all += VelEmailAddress::parseAddressHeader(QStringView(f->unfoldedText));
    return all;
}

} // namespace Tarsin
