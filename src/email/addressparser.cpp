// Address lists and single addresses as written in mail headers (RFC 5322
// section 3.4), split lexically: the list splitter here, the mailbox scanner
// that gives the parts in mailboxscanner.cpp. Both know quoted strings,
// backslash escapes (quoted-pair), nested comments in parentheses and angle
// brackets, and nothing of the grammar of local parts or domains; validation
// lives in addressvalidation.cpp.
//
// Groups (RFC 5322 section 3.4, `display-name ":" [group-list] ";"`, as in
// "undisclosed-recipients: ;") give their members as entries; the group name
// and end are reported apart, for those that write the group back. The ';'
// that ends the group ends its last member. An empty group gives no entry.
//
// Where they are lenient: ';' outside a group separates list entries like ','
// (users type it between addresses); a bare address without angle brackets is
// accepted; quotes and escapes are kept exactly as written in the parts, so
// that they can be written back unchanged. A second <address> after a complete
// one, with no comma between ("Bob <bob@x.org> Bobby <bobby@x.org>"), starts
// a new mailbox where a list is read, and is an error where one address is
// expected; it is never glued to the first.

#include "email/addressparser_p.h"
#include "email/mailboxscanner_p.h"

namespace VelEmailAddress {

EmailParseResult parseAddressParts(QByteArrayView address, QByteArray &displayName,
                                   QByteArray &addrSpec, QByteArray &comment, bool stopAtComma,
                                   qsizetype *next)
{
    const MailboxScanner scanner(address, stopAtComma);
    if (next)
        *next = scanner.next();
    return scanner.parts(displayName, addrSpec, comment);
}

SplitRest forEachListEntry(QStringView text, const std::function<bool(QStringView)> &entry,
                           const std::function<void(QStringView)> &groupStart,
                           const std::function<void()> &groupEnd)
{
    if (text.isEmpty())
        return SplitRest();

    const char16_t *const data = text.utf16();
    const qsizetype size = text.size();
    const char16_t *const end = data + size;
    qsizetype start = 0;
    bool addressSeen = false; // an unquoted '@', '<' or '>' in this entry
    bool inGroup = false;
    bool behindGroup = false; // this entry follows the ';' of a group
    // False once entry() has asked to stop. An empty entry (two separators
    // in a row) is skipped; one of white space alone is kept as an empty
    // string, except at the edges of a group: the blank member of
    // "undisclosed-recipients: ;" or of "g: a, ;", and the blank between a
    // group's ';' and the next separator or the end.
    const auto takeEntry = [&](qsizetype upto, bool endsGroup) {
        if (upto <= start)
            return true;
        const QStringView trimmed = MailboxLexer::trimmedKeepingEscapes(text.sliced(start, upto - start));
        if (trimmed.isEmpty() && (endsGroup || behindGroup))
            return true;
        return entry(trimmed);
    };
    const auto startEntry = [&](qsizetype at) {
        start = at;
        addressSeen = false;
    };

    // Quoted strings and comments are stepped over whole, as the mailbox
    // scanner steps over them; a text that ends in one drops the entry.
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i];
        if (!MailboxDelimiters::isListDelimiter(c))
            continue;
        switch (c) {
        case u'"':
        case u'(': {
            const char16_t *p = data + i + 1;
            const MailboxLexer::Stop stop = c == u'"' ? MailboxLexer::toQuoteEnd(p, end)
                                                      : MailboxLexer::toCommentEnd(p, end);
            if (stop != MailboxLexer::Stop::Closed)
                return {c == u'"' ? SplitRest::InQuote : SplitRest::InComment, start};
            i = p - data;
            break;
        }
        case u')':
            // Unmatched: nothing after this point can be trusted.
            return {SplitRest::ClosingParen, start};
        case u'\\':
            ++i; // the escaped code unit has no effect
            break;
        case u',':
        case u';': {
            const bool endsGroup = inGroup && c == u';';
            if (!takeEntry(i, endsGroup))
                return SplitRest();
            if (endsGroup && groupEnd)
                groupEnd();
            startEntry(i + 1);
            inGroup = inGroup && !endsGroup;
            behindGroup = endsGroup;
            break;
        }
        case u':':
            // The end of a group name; a ':' behind an address or inside a
            // group is left to the address checks.
            if (!inGroup && !addressSeen) {
                if (groupStart)
                    groupStart(MailboxLexer::trimmedKeepingEscapes(text.sliced(start, i - start)));
                inGroup = true;
                behindGroup = false;
                startEntry(i + 1);
            }
            break;
        default: // '@', '<', '>'
            addressSeen = true;
            break;
        }
    }

    if (takeEntry(size, inGroup) && inGroup && groupEnd)
        groupEnd(); // a group that the text ends without its ';'
    return SplitRest();
}

QStringList splitAddressList(const QString &text)
{
    QStringList entries;
    forEachListEntry(text, [&](QStringView entry) {
        entries.append(entry.toString());
        return true;
    });
    return entries;
}

EmailParseResult splitAddress(const QByteArray &address, QByteArray &displayName,
                              QByteArray &addrSpec, QByteArray &comment)
{
    return parseAddressParts(address, displayName, addrSpec, comment, false);
}

EmailParseResult splitAddress(const QString &address, QString &displayName, QString &addrSpec,
                              QString &comment)
{
    QByteArray name, spec, text;
    const EmailParseResult result = parseAddressParts(address.toUtf8(), name, spec, text, false);
    if (result == Valid) {
        displayName = QString::fromUtf8(name);
        addrSpec = QString::fromUtf8(spec);
        comment = QString::fromUtf8(text);
    }
    return result;
}

} // namespace VelEmailAddress
