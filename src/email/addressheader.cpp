// An address header value (From, To, Cc, ...) read into the mailboxes a mail
// client shows: the value is unfolded (RFC 5322 section 2.2.3), split into
// entries with the list splitter (groups give their members) and each entry
// read mailbox after mailbox with the address parser. The parts are then made
// readable:
// - the display name loses its quotes and the backslashes of its quoted-pairs
//   (RFC 5322 section 3.2.4), white space outside quotes collapses to one
//   space, and RFC 2047 encoded words are decoded, also inside quoted strings,
//   where mailers often put them although RFC 2047 section 5 does not allow it;
// - the address loses the white space that RFC 5322's obsolete syntax allows
//   around the "." and "@" between its parts (obs-local-part, obs-domain,
//   section 4.4); other white space is part of what was written and stays
//   ("test at example.com" is no address, and is not made into one). Comments
//   inside the address are dropped like all comments. The domain is shown in
//   Unicode.

#include "email/addressparser_p.h"

#include "common/headerchars_p.h"
#include "common/utf8_p.h"

#include <tarsin/codecs.h>

namespace VelEmailAddress {

QByteArray phraseText(QByteArrayView written)
{
    QByteArray unquoted;
    unquoted.reserve(written.size());
    bool inQuotes = false;
    bool spacePending = false;
    const char *p = written.data();
    const char *const end = p + written.size();
    for (; p != end; ++p) {
        const char c = *p;
        if (c == '"') {
            inQuotes = !inQuotes;
            continue;
        }
        if (!inQuotes && Tarsin::isFoldingSpace(c)) {
            spacePending = !unquoted.isEmpty();
            continue;
        }
        if (spacePending) {
            unquoted += ' ';
            spacePending = false;
        }
        if (c == '\\' && p + 1 != end)
            ++p;
        unquoted += *p;
    }
    return unquoted;
}

QString readableAddress(QByteArrayView addrSpec)
{
    QByteArray address;
    address.reserve(addrSpec.size());
    bool inQuotes = false;
    const char *p = addrSpec.data();
    const char *const end = p + addrSpec.size();
    const char *blanks = nullptr; // a run of white space outside quotes
    const auto isJoint = [](char c) { return c == '.' || c == '@'; };
    for (; p != end; ++p) {
        const char c = *p;
        if (!inQuotes && Tarsin::isFoldingSpace(c)) {
            if (!blanks)
                blanks = p;
            continue;
        }
        if (blanks) {
            // addrSpec is trimmed, so something stands on either side.
            if (!isJoint(c) && !address.isEmpty() && !isJoint(address.back()))
                address.append(blanks, p - blanks);
            blanks = nullptr;
        }
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '\\' && p + 1 != end) {
            address += c;
            ++p;
        }
        address += *p;
    }
    return fromIdn(Tarsin::utf8PieceToText(address)); // U+FEFF at its start is no byte-order mark
}

namespace {

// The display name as written made into text. Quotes and escapes go first,
// so that a decoded word that holds a '"' or '\' stays as it decoded.
QString readableName(QByteArrayView written)
{
    return Tarsin::decodeRFC2047String(phraseText(written), nullptr, QByteArrayLiteral("UTF-8"),
                                       Tarsin::WordCharsetFirst);
}

// The value read after its leading U+FEFF characters: the first is the text
// form of a byte-order mark (which QString::fromUtf8() drops from bytes), and
// more of them, zero-width no-break spaces before the first mailbox, are no
// mailbox either. Dropping the whole run gives the byte and text forms the
// same mailboxes however many there are.
QList<Mailbox> mailboxesOfUnfolded(QStringView value)
{
    while (value.startsWith(QChar(0xFEFF)))
        value = value.sliced(1);
    QList<Mailbox> mailboxes;
    const auto append = [&mailboxes](const QByteArray &displayName, const QByteArray &addrSpec,
                                     const QByteArray &) {
        mailboxes.append(Mailbox{readableName(displayName), readableAddress(addrSpec)});
    };
    forEachListEntry(value, [&](QStringView entry) {
        forEachMailbox(entry.toUtf8(), append);
        return true;
    });
    return mailboxes;
}

} // namespace

QList<Mailbox> parseAddressHeader(QByteArrayView value)
{
    // The unfolded bytes go before the reading starts.
    const QString text = QString::fromUtf8(Tarsin::unfoldHeaderValue(value));
    return mailboxesOfUnfolded(text);
}

QList<Mailbox> parseAddressHeader(QStringView value)
{
    return mailboxesOfUnfolded(Tarsin::unfoldHeaderValue(value));
}

} // namespace VelEmailAddress
