// Writing addresses back out in one canonical form: "name <addr-spec>",
// with the display name quoted only where RFC 5322 section 3.2.3 needs a
// quoted-string, internationalised domains converted between Unicode and
// their ASCII-compatible form (IDNA, RFC 5890/5891, done by QUrl), and mailto
// URLs (RFC 6068) carrying the mailbox as an RFC 2047 encoded word.
//
// Where it is lenient: entries of a list that do not parse are dropped, not
// reported; two angle addresses without a comma between them are written as
// two; a domain that does not convert (a space in it, a broken ACE label, an
// address literal) is kept as it stood.

#include "common/warninglimiter_p.h"
#include "email/addressparser_p.h"
#include "headerwords/rfc2047decoder_p.h"

#include <tarsin/codecs.h>

#include <QtCore/QRegularExpression>

namespace VelEmailAddress {

namespace {

// Directional formatting characters (Unicode UAX #9) that could make a
// display name look like a different address: LRE, RLE, LRO, RLO.
bool isDirectionalFormatting(QChar c)
{
    const char16_t u = c.unicode();
    return u == 0x202A || u == 0x202B || u == 0x202D || u == 0x202E;
}

// Characters outside atext and space that still need no quoting for the
// user: letters, digits, space and everything from U+0080 to U+FFFF.
constexpr char16_t quoteNeededPattern[] = u"[^ 0-9A-Za-z\\x{0080}-\\x{FFFF}]";
static_assert(std::size(quoteNeededPattern) - 1 == 30);

const QRegularExpression &quoteNeededExpression()
{
    // Compiled on a thread's first use and destroyed when the thread ends.
    // One per thread, not one for all: every match() locks the expression's
    // mutex and copies it (a reference count), and threads sharing one
    // expression would all write that cache line.
    thread_local const QRegularExpression expression = [] {
        QRegularExpression compiled(QString::fromUtf16(quoteNeededPattern));
        compiled.optimize();
        return compiled;
    }();
    return expression;
}

// '"' + text + '"', with each '"' that is not already part of a quoted-pair
// escaped (RFC 5322 section 3.2.4). A quoted-pair is copied as it stands, so
// an escaped quote stays escaped once. A lone '\' at the very end is doubled:
// copied alone it would escape the closing quote and leave the quoted string
// open, and the address behind it would be lost on the next parse.
QString quoted(QStringView text)
{
    QString out;
    out.reserve(text.size() + 8);
    out += u'"';
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            out += c;
            out += i + 1 < size ? text[++i] : c;
        } else if (c == u'"') {
            out += u'\\';
            out += c;
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

// Entry by entry as the splitter finds them, each written out before the
// next is read: neither the list of entries nor that of the results is
// built, so blank or tiny entries cost nothing beyond the output. A group
// stays a group, written as GMime and Python's email write one: its name
// (decoded like a display name), ": ", its members joined with ", ", and
// ";" ("undisclosed-recipients: ;" when it has none).
QString normalizeAddresses(const QString &list, bool decode)
{
    if (list.isEmpty())
        return QString();
    QString out;
    bool first = true;
    QByteArray usedCharset;
    // The byte form of decodeRFC2047String, with one limit on the warnings
    // for all entries: a list of many bad words is one flood.
    Tarsin::WarningLimiter warnings;
    const auto decodeWords = [&](const QByteArray &text) {
        return Tarsin::decodeRFC2047StringWithPath(Tarsin::Rfc2047DecodePath::Fast, text,
                                                   &usedCharset, QByteArray(),
                                                   Tarsin::WordCharsetFirst, &warnings);
    };
    const auto append = [&](QByteArray &displayName, QByteArray &addrSpec, QByteArray &comment) {
        if (decode) {
            // RFC 2047 section 5: encoded words may stand in a display name
            // (phrase) and in a comment, never in the addr-spec.
            displayName = decodeWords(displayName).toUtf8();
            comment = decodeWords(comment).toUtf8();
        }
        QString spec = QString::fromUtf8(addrSpec);
        addrSpec.clear();
        spec = decode ? fromIdn(spec) : toIdn(spec);
        const QString normalized = normalizedAddress(QString::fromUtf8(displayName), spec,
                                                     QString::fromUtf8(comment));
        spec.clear();
        if (!first)
            out += QLatin1String(", ");
        out += normalized;
        first = false;
    };
    bool inGroup = false;
    const auto groupStart = [&](QStringView name) {
        if (name.isEmpty())
            return; // no name, no group: the members stand alone
        if (!first)
            out += QLatin1String(", ");
        out += decode ? decodeWords(name.toUtf8()) : name.toString();
        out += QLatin1String(": ");
        first = true; // the members are joined within the group
        inGroup = true;
    };
    const auto groupEnd = [&] {
        if (!inGroup)
            return;
        out += u';';
        first = false;
        inGroup = false;
    };
    forEachListEntry(
        list,
        [&](QStringView entry) {
            forEachMailbox(entry.toUtf8(), append);
            return true;
        },
        groupStart, groupEnd);
    out.squeeze(); // appending left up to as much room again
    return out;
}

} // namespace

namespace {

// The pieces in one string allocated at its final size, where a chain of
// operator+ would hold every intermediate result until the end of the
// statement.
QString concatenated(std::initializer_list<QStringView> pieces)
{
    qsizetype size = 0;
    for (QStringView piece : pieces)
        size += piece.size();
    QString out;
    out.reserve(size);
    for (QStringView piece : pieces)
        out.append(piece);
    return out;
}

} // namespace

QString normalizedAddress(const QString &displayName, const QString &addrSpec,
                          const QString &comment)
{
    QString name = displayName;
    name.removeIf(isDirectionalFormatting);

    if (!name.isEmpty()) {
        if (!comment.isEmpty())
            return concatenated({name, u" (", comment, u") <", addrSpec, u">"});
        // A name that opens with a quote is taken as quoted already.
        const QString written = name.startsWith(u'"') ? name : quoteNameIfNecessary(name);
        name.clear();
        return concatenated({written, u" <", addrSpec, u">"});
    }
    // Only a comment: it stands in for the display name.
    if (!comment.isEmpty())
        return concatenated({quoteNameIfNecessary(comment), u" <", addrSpec, u">"});
    return addrSpec;
}

QString quoteNameIfNecessary(const QString &str)
{
    const QRegularExpression &quoteNeeded = quoteNeededExpression();
    if (str.isEmpty())
        return QString();
    if (str.startsWith(u'"') && str.endsWith(u'"')) {
        // Already quoted: quote again with the inner quotes escaped. A lone
        // '"' has no inner text.
        const QStringView inner = str.size() >= 2 ? QStringView(str).sliced(1, str.size() - 2)
                                                  : QStringView();
        return quoted(inner);
    }
    if (quoteNeeded.match(str).hasMatch())
        return quoted(str);
    return str;
}

namespace {

// The local part and its '@' from addrSpec, then domain, in a string of
// exactly that size.
template <typename Domain>
QString withDomain(const QString &addrSpec, qsizetype at, const Domain &domain)
{
    QString out;
    out.reserve(at + 1 + domain.size());
    out.append(QStringView(addrSpec).first(at + 1));
    out.append(domain);
    return out;
}

} // namespace

QString fromIdn(const QString &addrSpec)
{
    const qsizetype at = addrSpec.lastIndexOf(u'@');
    if (at < 0)
        return addrSpec;
    const QString domain = QUrl::fromAce(QStringView(addrSpec).sliced(at + 1).toLatin1());
    // QUrl gives an empty domain when it cannot decode one; the address must
    // not be lost for that.
    if (domain.isEmpty())
        return addrSpec;
    return withDomain(addrSpec, at, domain);
}

QString toIdn(const QString &addrSpec)
{
    const qsizetype at = addrSpec.lastIndexOf(u'@');
    if (at < 0)
        return addrSpec;
    const QByteArray domain = QUrl::toAce(addrSpec.sliced(at + 1));
    if (domain.isEmpty())
        return addrSpec;
    return withDomain(addrSpec, at, QLatin1String(domain));
}

QString normalizeAddressesAndDecodeIdn(const QString &str)
{
    return normalizeAddresses(str, true);
}

QString normalizeAddressesAndEncodeIdn(const QString &str)
{
    return normalizeAddresses(str, false);
}

QUrl encodeMailtoUrl(const QString &mailbox)
{
    const QByteArray encoded = Tarsin::encodeRFC2047String(mailbox, QByteArrayLiteral("utf-8"));
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded mode: the path is taken literally, a '%' is not an escape.
    url.setPath(QString::fromLatin1(encoded), QUrl::DecodedMode);
    return url;
}

QString decodeMailtoUrl(const QUrl &mailtoUrl)
{
    return Tarsin::decodeRFC2047String(mailtoUrl.path(QUrl::FullyDecoded));
}

} // namespace VelEmailAddress
