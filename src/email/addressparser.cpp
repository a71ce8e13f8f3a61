// Address lists and single addresses as written in mail headers (RFC 5322
// section 3.4), split lexically. The scanners know quoted strings, backslash
// escapes (quoted-pair), nested comments in parentheses and angle brackets,
// and nothing of the grammar of local parts or domains; validation lives in
// addressvalidation.cpp.
//
// Where they are lenient: ';' separates list entries like ',' (RFC 5322 uses
// it only to end a group, but users type it between addresses); a bare
// address without angle brackets is accepted; quotes and escapes are kept
// exactly as written in the parts, so that they can be written back unchanged.

#include "email/addressparser_p.h"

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
    table[quint8('<')] = NameSpecial;
    table[quint8('>')] = AddressSpecial;
    table[quint8(',')] = NameSpecial | ListSpecial;
    table[quint8(';')] = ListSpecial;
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

} // namespace

EmailParseResult parseAddressParts(QByteArrayView address, QByteArray &displayName,
                                   QByteArray &addrSpec, QByteArray &comment, bool stopAtComma)
{
    displayName.clear();
    addrSpec.clear();
    comment.clear();
    if (address.isEmpty())
        return EmptyInput;

    // Stored characters form runs of the input between the delimiters the
    // parser drops ('(' '<' '>' and the closing ')'), so each run is copied
    // in one piece when a delimiter or the end is reached.
    const char *p = address.data();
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
    bool stoppedAtComma = false;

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
                    switchTo(&addrSpec, p);
                    state = AddressState;
                } else if (c == ',') {
                    flush(p);
                    if (!stopAtComma)
                        return StrayComma;
                    stoppedAtComma = true;
                }
            }
            break;
        case AddressState:
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '>' && !inQuotes) {
                switchTo(&displayName, p);
                state = NameState;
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
            }
            break;
        }
        if (stoppedAtComma)
            break;
    }

    if (!stoppedAtComma) {
        flush(p);
        if (inQuotes)
            return OpenQuote;
        if (state == CommentState)
            return OpenComment;
        if (state == AddressState)
            return OpenAngleBracket;
    }

    displayName = std::move(displayName).trimmed();
    comment = std::move(comment).trimmed();
    addrSpec = std::move(addrSpec).trimmed();
    if (!addrSpec.isEmpty())
        return Valid;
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
    // False once entry() has asked to stop.
    const auto takeEntry = [&](qsizetype upto) {
        // An empty entry (two separators in a row) is skipped; one of white
        // space alone is kept as an empty string.
        return upto <= start || entry(text.sliced(start, upto - start).trimmed());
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
                if (!takeEntry(i))
                    return SplitRest();
                start = i + 1;
            }
            break;
        default:
            break;
        }
    }

    if (!inQuotes && depth == 0) {
        takeEntry(size);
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
