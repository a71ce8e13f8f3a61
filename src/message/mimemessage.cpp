// MimePart and MimeMessage, and the one-shot parser: a MimeStreamParser fed
// the whole input at once, whose reports are gathered into the tree.
#include <tarsin/mimemessage.h>

#include <QtCore/QStringDecoder>

#include <functional>

namespace Tarsin {

namespace {

// Builds the tree from the parser's calls. m_open is the chain of entities begun but not yet
// ended, root first, and its last entry takes the bytes. The pointers stay valid because a
// children list grows only while its owner is last in m_open: the earlier siblings, which an
// append may move, are closed by then.
class TreeBuilder final : public MimeStreamHandler
{
public:
    TreeBuilder(MimeMessage &message, const QByteArray &source)
        : m_message(message), m_source(source)
    {
    }

    void partBegin(const MimePart &part) override
    {
        MimePart *added;
        if (m_open.isEmpty()) {
            m_message.root = part;
            added = &m_message.root;
        } else {
            QList<MimePart> &siblings = m_open.last()->children;
            siblings.append(part);
            added = &siblings.last();
        }
        added->source = m_source;
        m_open.append(added);
    }
    void partData(const MimePart &, QByteArrayView bytes) override
    {
        // The view holds only until the reader's next call, so its bytes are copied into the tree
        // here.
        QByteArray &body = m_open.last()->body;
        if (body.isEmpty())
            body = bytes.toByteArray();
        else
            body.append(bytes);
    }
    void partPreamble(const MimePart &, QByteArrayView bytes) override
    {
        m_open.last()->preamble.append(bytes);
    }
    void partEpilogue(const MimePart &, QByteArrayView bytes) override
    {
        m_open.last()->epilogue.append(bytes);
    }
    void partEnd(const MimePart &part) override
    {
        MimePart *done = m_open.takeLast();
        // The tree's copy was made in partBegin(), before the body was read, so the results known
        // only at the end are taken over here. problems is assigned, not appended: the parser's
        // list still holds the entries already copied at the beginning.
        done->bodySize = part.bodySize;
        done->decodedSize = part.decodedSize;
        done->charsetUsed = part.charsetUsed;
        done->charsetReason = part.charsetReason;
        done->problems = part.problems;
    }

private:
    MimeMessage &m_message;
    const QByteArray &m_source;
    QList<MimePart *> m_open;
};

// Visits a part before its children, which gives the order of the input. It recurses once per
// nesting level, so MimeParseOptions::maxDepth bounds the recursion for a parsed message.
void walk(const MimePart &part, const std::function<void(const MimePart &)> &visit)
{
    visit(part);
    for (const MimePart &child : part.children)
        walk(child, visit);
}

// An unknown charset still gives text: windows-1252 is tried next, then Latin-1, which has a
// character for each byte and cannot fail.
QString decodeIn(const QByteArray &charset, QByteArrayView bytes)
{
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

bool isType(const MimePart &part, QLatin1StringView type)
{
    return part.contentType == type;
}

// RFC 2046 section 5.1.4: the alternatives come in increasing faithfulness,
// so the last one of a kind is the best of that kind.
const MimePart *findText(const MimePart &part, MimeMessage::TextPreference preference, bool top)
{
    if (part.isMultipart()) {
        if (part.contentType == QLatin1StringView("multipart/alternative")) {
            const MimePart *preferred = nullptr;
            const MimePart *other = nullptr;
            const QLatin1StringView want(preference == MimeMessage::PreferHtml ? "text/html"
                                                                               : "text/plain");
            for (const MimePart &child : part.children) {
                const MimePart *found = findText(child, preference, false);
                if (!found)
                    continue;
                // The type tested is that of the text found, not of the child: with PreferHtml, a
                // multipart/related child that yields text/html beats a text/plain sibling. Later
                // finds overwrite earlier ones.
                if (isType(*found, want))
                    preferred = found;
                else
                    other = found;
            }
            return preferred ? preferred : other;
        }
        // Other multiparts give the first text in order. Enclosed messages are passed over, so
        // that the text of a forwarded mail is not taken for this message's own.
        for (const MimePart &child : part.children) {
            if (child.isAttachment() || child.isMessage())
                continue;
            if (const MimePart *found = findText(child, preference, false))
                return found;
        }
        return nullptr;
    }
    // top is true for the root alone: a message that is one text with a file name still has a body
    // to show, while the same part inside a multipart counts as an attachment.
    if (part.isMessage() || !part.isText() || (!top && part.isAttachment()))
        return nullptr;
    return &part;
}

} // namespace

QByteArray mimeProblemKindName(MimeProblem::Kind kind)
{
    // Indexed by the value of kind, so the entries must stay in the order of the enumerators.
    static const char *const names[] = {
        "stray-header-line",       "blank-before-colon",    "header-charset-fallback",
        "missing-boundary-parameter", "missing-closing-boundary", "missing-header-end",
        "unknown-transfer-encoding", "encoded-container",   "bad-base64",
        "bad-quoted-printable",    "bad-uuencode",          "unknown-charset",
        "charset-mismatch",        "depth-limit",           "part-limit",
        "header-limit",            "truncated",
    };
    if (int(kind) < 0 || size_t(kind) >= sizeof names / sizeof *names)
        return QByteArrayLiteral("unknown");
    return QByteArray(names[kind]);
}

// Needs container as well as the type: a multipart that the parser kept as a leaf, for its depth,
// its encoding or a missing boundary, has no children and gives false.
bool MimePart::isMultipart() const
{
    return container && contentType.startsWith(QLatin1StringView("multipart/"));
}

bool MimePart::isMessage() const
{
    return container && contentType.startsWith(QLatin1StringView("message/"));
}

bool MimePart::isText() const
{
    return contentType.startsWith(QLatin1StringView("text/"));
}

bool MimePart::isLeaf() const
{
    return !container;
}

// A file name is enough without a disposition, and even with "inline", except for text: an inline
// image with a name is an attachment, an inline text with a name is not.
bool MimePart::isAttachment() const
{
    if (container)
        return false;
    if (disposition == QLatin1StringView("attachment"))
        return true;
    if (fileName.isNull())
        return false;
    return !(isText() && disposition == QLatin1StringView("inline"));
}

// The body as it stands in the input, before transfer decoding. The view points into source, so it
// must not outlive it; without a source, or with a range outside it, the view is empty.
QByteArrayView MimePart::rawBody() const
{
    if (source.isEmpty() || bodyOffset < 0 || bodyOffset + bodySize > source.size())
        return {};
    return QByteArrayView(source).sliced(bodyOffset, bodySize);
}

bool MimePart::isFlowed() const
{
    return contentType == QLatin1StringView("text/plain")
        && contentTypeValue.parameter(u"format").compare(QLatin1StringView("flowed"),
                                                         Qt::CaseInsensitive)
        == 0;
}

// body is already transfer-decoded, so only the charset remains. unflow has an effect only on a
// format=flowed part.
QString MimePart::text(bool unflow) const
{
    if (!isText() || container)
        return {};
    QString text = decodeIn(charsetUsed.isEmpty() ? QByteArrayLiteral("us-ascii") : charsetUsed, body);
    if (unflow && isFlowed()) {
        const bool delSp = contentTypeValue.parameter(u"delsp").compare(QLatin1StringView("yes"),
                                                                        Qt::CaseInsensitive)
            == 0;
        text = unflowText(text, delSp);
    }
    return text;
}

// The pointers lead into this message's tree and dangle once it is changed or destroyed.
QList<const MimePart *> MimeMessage::parts() const
{
    QList<const MimePart *> all;
    walk(root, [&all](const MimePart &part) { all.append(&part); });
    return all;
}

// walk() cannot stop early, so the first match is kept while the rest is visited. Paths look like
// "0" for the root, "2" for its second child and "2.1" below that.
const MimePart *MimeMessage::part(QStringView path) const
{
    const MimePart *found = nullptr;
    walk(root, [&](const MimePart &part) {
        if (!found && part.path == path)
            found = &part;
    });
    return found;
}

QList<MimeProblem> MimeMessage::allProblems() const
{
    QList<MimeProblem> all;
    walk(root, [&all](const MimePart &part) { all += part.problems; });
    all += problems;
    return all;
}

bool MimeMessage::isDamaged() const
{
    bool damaged = !problems.isEmpty();
    walk(root, [&damaged](const MimePart &part) { damaged = damaged || !part.problems.isEmpty(); });
    return damaged;
}

const MimePart *MimeMessage::textPart(TextPreference preference) const
{
    return findText(root, preference, true);
}

QString MimeMessage::textBody(TextPreference preference, bool unflow) const
{
    const MimePart *part = textPart(preference);
    return part ? part->text(unflow) : QString();
}

// Unlike textPart(), this also descends into enclosed messages, so the files of a forwarded mail
// are listed.
QList<const MimePart *> MimeMessage::attachments() const
{
    QList<const MimePart *> all;
    walk(root, [&all](const MimePart &part) {
        if (part.isAttachment())
            all.append(&part);
    });
    return all;
}

// The parser's own problems are complete only after finish(); those of the parts have reached the
// tree through partEnd() by then.
MimeMessage parseMimeMessage(const QByteArray &data, const MimeParseOptions &options)
{
    MimeMessage message;
    TreeBuilder builder(message, data);
    MimeStreamParser parser(&builder, options);
    parser.feed(data);
    parser.finish();
    message.problems = parser.problems();
    return message;
}

} // namespace Tarsin
