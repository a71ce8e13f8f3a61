// Address lists and single addresses as written in mail headers (RFC 5322
// section 3.4), split lexically. The scanners know quoted strings, backslash
// escapes (quoted-pair), nested comments in parentheses and angle brackets,
// and nothing of the grammar of local parts or domains; validation lives in
// addressvalidation.cpp.
//
// Groups (RFC 5322 section 3.4, `display-name ":" [group-list] ";"`, as in
// "undisclosed-recipients: ;") contribute their members and nothing of their
// own: the group name is dropped, and the ';' that ends the group ends its
// last member. An empty group gives no entry.
//
// Where they are lenient: ';' outside a group separates list entries like ','
// (users type it between addresses); a bare address without angle brackets is
// accepted; quotes and escapes are kept exactly as written in the parts, so
// that they can be written back unchanged. A second <address> after a complete
// one, with no comma between ("Bob <bob@x.org> Bobby <bobby@x.org>"), starts
// a new mailbox where a list is read, and is an error where one address is
// expected; it is never glued to the first.

#include "email/addressparser_p.h"

#include "common/headerchars_p.h"

#include <array>

namespace VelEmailAddress {

namespace {

enum ParserState {
    NameState,    // display name: everything outside <...> and (...)
    CommentState, // inside parentheses; quotes are not tracked here
    AddressState, // inside angle brackets
};

// The bytes each scanner has to look at; all others are copied or skipped
// in runs. Bit 1 << state marks a byte that matters to the parser in that
// state; ListSpecial marks one that matters to the list splitter. Only ASCII
// bytes are marked, so no byte of a UTF-8 sequence is ever special.
enum : quint8 {
    NameSpecial = 1 << NameState,
    CommentSpecial = 1 << CommentState,
    AddressSpecial = 1 << AddressState,
    ListSpecial = 0x08,
};

constexpr quint8 All = NameSpecial | CommentSpecial | AddressSpecial;

constexpr auto makeSpecialTable()
{
    std::array<quint8, 256> table{};
    table[0] = All; // NUL ends the address
    table[quint8('\\')] = All | ListSpecial;
    table[quint8('"')] = NameSpecial | AddressSpecial | ListSpecial;
    table[quint8('(')] = NameSpecial | CommentSpecial | ListSpecial;
    table[quint8(')')] = CommentSpecial | ListSpecial;
    table[quint8('<')] = NameSpecial | ListSpecial;
    table[quint8('>')] = AddressSpecial | ListSpecial;
    table[quint8(',')] = NameSpecial | ListSpecial;
    // Groups: ':' ends a group name, ';' ends the group, and an '@' before
    // the ':' shows that the text is an address and not a group name.
    table[quint8(':')] = NameSpecial | ListSpecial;
    table[quint8(';')] = NameSpecial | ListSpecial;
    table[quint8('@')] = NameSpecial | ListSpecial;
    return table;
}

constexpr std::array<quint8, 256> specialTable = makeSpecialTable();

inline bool isSpecialIn(ParserState state, char c)
{
    return specialTable[quint8(c)] & (1 << state);
}

inline bool isListSpecial(char16_t c)
{
    return c < 0x80 && (specialTable[c] & ListSpecial);
}

bool isBlank(const char *p, const char *const end)
{
    for (; p != end && *p != '\0'; ++p) {
        if (!Tarsin::isAsciiSpace(*p)) // what trimming removes
            return false;
    }
    return true;
}

} // namespace

EmailParseResult parseAddressParts(QByteArrayView address, QByteArray &displayName,
                                   QByteArray &addrSpec, QByteArray &comment, bool stopAtComma,
                                   qsizetype *next)
{
    displayName.clear();
    addrSpec.clear();
    comment.clear();
    if (next)
        *next = address.size();
    if (address.isEmpty())
        return EmptyInput;

    // Stored characters form runs of the input between the delimiters the
    // parser drops ('(' '<' '>' and the closing ')'), so each run is copied
    // in one piece when a delimiter or the end is reached.
    const char *const begin = address.data();
    const char *p = begin;
    const char *const end = p + address.size();
    const char *run = p;
    QByteArray *target = &displayName;
    const auto flush = [&](const char *upto) {
        if (upto > run)
            target->append(run, upto - run);
    };
    const auto switchTo = [&](QByteArray *part, const char *delimiter) {
        flush(delimiter);
        target = part;
        run = delimiter + 1;
    };

    ParserState state = NameState;
    bool inQuotes = false;
    int depth = 0;
    bool stopped = false; // the mailbox ended before the input (stopAtComma)
    const char *stop = end;

    bool atSeen = false;    // an unquoted '@' outside angle brackets
    bool angleSeen = false; // a '<' was written
    bool inGroup = false;   // behind the ':' of a group name

    // Behind the '>' of a complete angle address: where a following mailbox
    // would start, and how much of the name and comment parts is this one's.
    // Comments right behind the '>' still belong to this mailbox.
    const char *mailboxEnd = nullptr;
    qsizetype nameKept = 0;
    qsizetype commentKept = 0;
    bool onlyCommentsBehindAngle = false;

    // A NUL byte ends the address as the end of the data does.
    for (; p != end; ++p) {
        while (!isSpecialIn(state, *p) && ++p != end) {
        }
        if (p == end || *p == '\0')
            break;
        const char c = *p;
        if (c == '\\') {
            // quoted-pair (RFC 5322 section 3.2.1): the backslash and the
            // byte it escapes are stored as they stand, in every state.
            if (p + 1 == end || p[1] == '\0') {
                flush(p + 1);
                return EndsInEscape;
            }
            ++p;
            continue;
        }
        switch (state) {
        case NameState:
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (!inQuotes) {
                if (c == '(') {
                    switchTo(&comment, p);
                    state = CommentState;
                    depth = 1;
                } else if (c == '<') {
                    if (mailboxEnd) {
                        // A second angle address: the mailbox ended behind
                        // the first one (a comma is missing).
                        flush(p);
                        if (!stopAtComma)
                            return StrayComma;
                        displayName.truncate(nameKept);
                        comment.truncate(commentKept);
                        stopped = true;
                        stop = mailboxEnd;
                        break;
                    }
                    switchTo(&addrSpec, p);
                    state = AddressState;
                    angleSeen = true;
                } else if (c == ',') {
                    flush(p);
                    if (!stopAtComma)
                        return StrayComma;
                    stopped = true;
                    stop = p + 1;
                } else if (c == '@') {
                    atSeen = true;
                } else if (c == ':' && !inGroup && !angleSeen && !atSeen) {
                    // RFC 5322 group: what came before is the group's name.
                    displayName.clear();
                    comment.clear();
                    run = p + 1;
                    inGroup = true;
                } else if (c == ';' && inGroup) {
                    // The end of the group, and so of its last member.
                    flush(p);
                    run = p + 1;
                    inGroup = false;
                    if (stopAtComma) {
                        stopped = true;
                        stop = p + 1;
                    } else if (!isBlank(p + 1, end)) {
                        return StrayComma;
                    }
                }
            }
            break;
        case AddressState:
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '>' && !inQuotes) {
                switchTo(&displayName, p);
                state = NameState;
                mailboxEnd = p + 1;
                nameKept = displayName.size();
                commentKept = comment.size();
                onlyCommentsBehindAngle = true;
            }
            break;
        case CommentState:
            if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                // Each closed comment is followed by one space in the
                // comment part, so that several comments stay apart.
                flush(p);
                comment.append(' ');
                target = &displayName;
                run = p + 1;
                state = NameState;
                if (onlyCommentsBehindAngle) {
                    const char *const name = displayName.constData();
                    if (isBlank(name + nameKept, name + displayName.size())) {
                        mailboxEnd = p + 1;
                        nameKept = displayName.size();
                        commentKept = comment.size();
                    } else {
                        onlyCommentsBehindAngle = false;
                    }
                }
            }
            break;
        }
        if (stopped)
            break;
    }

    if (!stopped) {
        flush(p);
        if (inQuotes)
            return OpenQuote;
        if (state == CommentState)
            return OpenComment;
        if (state == AddressState)
            return OpenAngleBracket;
    } else if (next) {
        *next = stop - begin;
    }

    displayName = std::move(displayName).trimmed();
    comment = std::move(comment).trimmed();
    addrSpec = std::move(addrSpec).trimmed();
    if (!addrSpec.isEmpty())
        return Valid;
    if (angleSeen) {
        // "Mail Delivery System <>": the address was written, and is empty
        // (the null sender of RFC 5321 section 4.5.5).
        return displayName.isEmpty() ? NoActualAddress : Valid;
    }
    if (!displayName.isEmpty()) {
        // A bare address was collected as display name.
        addrSpec.swap(displayName);
        displayName.clear();
        return Valid;
    }
    return NoActualAddress;
}

SplitRest forEachListEntry(QStringView text, const std::function<bool(QStringView)> &entry)
{
    if (text.isEmpty())
        return SplitRest();

    const QChar *const data = text.data();
    const qsizetype size = text.size();
    bool inQuotes = false;
    int depth = 0;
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
        const QStringView trimmed = text.sliced(start, upto - start).trimmed();
        if (trimmed.isEmpty() && (endsGroup || behindGroup))
            return true;
        return entry(trimmed);
    };
    const auto startEntry = [&](qsizetype at) {
        start = at;
        addressSeen = false;
    };

    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (!isListSpecial(c))
            continue;
        switch (c) {
        case u'"':
            // Quotes inside comments do not count.
            if (depth == 0)
                inQuotes = !inQuotes;
            break;
        case u'(':
            if (!inQuotes)
                ++depth;
            break;
        case u')':
            if (!inQuotes) {
                if (depth == 0) {
                    // Unmatched: nothing after this point can be trusted.
                    return {SplitRest::ClosingParen, start};
                }
                --depth;
            }
            break;
        case u'\\':
            ++i; // the escaped code unit has no effect
            break;
        case u',':
        case u';':
            if (!inQuotes && depth == 0) {
                const bool endsGroup = inGroup && c == u';';
                if (!takeEntry(i, endsGroup))
                    return SplitRest();
                startEntry(i + 1);
                inGroup = inGroup && !endsGroup;
                behindGroup = endsGroup;
            }
            break;
        case u':':
            // The end of a group name; a ':' behind an address or inside a
            // group is left to the address checks.
            if (!inQuotes && depth == 0 && !inGroup && !addressSeen) {
                inGroup = true;
                behindGroup = false;
                startEntry(i + 1);
            }
            break;
        default: // '@', '<', '>'
            if (!inQuotes && depth == 0)
                addressSeen = true;
            break;
        }
    }

    if (!inQuotes && depth == 0) {
        takeEntry(size, inGroup);
        return SplitRest();
    }
    return {inQuotes ? SplitRest::InQuote : SplitRest::InComment, start};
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
