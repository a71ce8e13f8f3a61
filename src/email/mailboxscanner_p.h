// The scanner of one mailbox (RFC 5322 section 3.4), shared by every
// function that reads or writes addresses: it gives the stretches of the
// text that are display name, address and comments, so that the parser
// builds the parts from them and the address-header encoder writes them
// back. Not installed.
#ifndef TARSIN_EMAIL_MAILBOXSCANNER_P_H
#define TARSIN_EMAIL_MAILBOXSCANNER_P_H

#include <tarsin/velemailaddress.h>

#include "common/headerchars_p.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QVarLengthArray>

#include <array>
#include <type_traits>

namespace VelEmailAddress {

// The characters that matter to each state of the mailbox scanner, to the
// list splitter (List) and inside a quoted string (Quoted); all others are
// copied or skipped in runs. Only ASCII is marked, so no byte of a UTF-8
// sequence is ever a delimiter.
namespace MailboxDelimiters {

enum : quint8 {
    Name = 0x01,
    Comment = 0x02,
    Address = 0x04,
    List = 0x08,
    Quoted = 0x10,
};

constexpr std::array<quint8, 256> makeTable()
{
    std::array<quint8, 256> table{};
    table[0] = Name | Comment | Address | Quoted; // NUL ends the bytes of a mailbox
    table[quint8('\\')] = Name | Comment | Address | List | Quoted;
    table[quint8('"')] = Name | Address | List | Quoted;
    table[quint8('(')] = Name | Comment | Address | List;
    table[quint8(')')] = Comment | List;
    table[quint8('<')] = Name | List;
    table[quint8('>')] = Address | List;
    table[quint8(',')] = Name | List;
    // Groups: ':' ends a group name, ';' ends the group, and an '@' before
    // the ':' shows that the text is an address and not a group name.
    table[quint8(':')] = Name | List;
    table[quint8(';')] = Name | List;
    table[quint8('@')] = Name | List;
    return table;
}

inline constexpr std::array<quint8, 256> table = makeTable();

inline bool isListDelimiter(char16_t c)
{
    return c < 0x80 && (table[c] & List);
}

template <typename Char>
inline bool isDelimiter(Char c, quint8 kinds)
{
    const auto u = std::make_unsigned_t<Char>(c);
    return u < 0x80 && (table[u] & kinds);
}

} // namespace MailboxDelimiters

// The two pieces of RFC 5322 that every scanner of addresses steps over
// alike, on the bytes of a mailbox (where a NUL byte ends the text) and on
// the UTF-16 text of a list (where it does not). A quoted-pair (section
// 3.2.1) is stepped over whole in both.
namespace MailboxLexer {

enum class Stop {
    Closed,      // p is on the character that closes the piece
    EndOfText,   // p is at the end of the text (or a NUL byte): the piece is open
    EscapeAtEnd, // p is on a backslash that ends the text
};

template <typename Char>
inline bool endsText(const Char *p, const Char *end)
{
    return p == end || (std::is_same_v<Char, char> && *p == '\0');
}

template <typename Char>
Stop toClosing(const Char *&p, const Char *end, quint8 kind, int depth)
{
    for (;; ++p) {
        while (p != end && !MailboxDelimiters::isDelimiter(*p, kind))
            ++p;
        if (endsText(p, end))
            return Stop::EndOfText;
        switch (*p) {
        case Char('\\'):
            if (endsText(p + 1, end))
                return Stop::EscapeAtEnd;
            ++p;
            break;
        case Char('"'): // only a delimiter inside a quoted string
            return Stop::Closed;
        case Char('('):
            ++depth;
            break;
        case Char(')'):
            if (--depth == 0)
                return Stop::Closed;
            break;
        default: // a NUL in text
            break;
        }
    }
}

// A quoted-string (section 3.2.4), from p just behind its opening quote.
template <typename Char>
Stop toQuoteEnd(const Char *&p, const Char *end)
{
    return toClosing(p, end, MailboxDelimiters::Quoted, 0);
}

// A comment (section 3.2.2), from p just behind its opening parenthesis:
// nested comments are part of it, and a quote is no quote inside it.
template <typename Char>
Stop toCommentEnd(const Char *&p, const Char *end)
{
    return toClosing(p, end, MailboxDelimiters::Comment, 1);
}

// text trimmed of ASCII white space, but never inside a quoted-pair:
// RFC 5322's quoted-pair escapes WSP too ("a\ "), and the escaped blank is
// part of the text, not white space around it. Trimmed away, it would leave
// a backslash that escapes whatever comes next (or that ends the text), and
// the text would no longer read as it was read.
//
// Only ASCII white space is trimmed, in bytes and in UTF-16 alike: the list
// splitter trims its entries as text and the mailbox scanner its parts as
// bytes, and QStringView::trimmed() would also take Unicode spaces (U+0085,
// U+00A0, ...) that the bytes keep, so that "a \u0085" read as "a" in one
// and as "a \u0085" in the other.
template <typename View>
View trimmedKeepingEscapes(View text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && Tarsin::isAsciiSpace(text[first]))
        ++first;
    while (last > first && Tarsin::isAsciiSpace(text[last - 1]))
        --last;
    const View trimmed = text.sliced(first, last - first);
    const qsizetype size = trimmed.size();
    if (trimmed.isEmpty() || trimmed.data() + size == text.data() + text.size())
        return trimmed;
    qsizetype backslashes = 0; // the backslashes that end trimmed
    while (backslashes < size && trimmed[size - 1 - backslashes] == u'\\')
        ++backslashes;
    // An odd run ends in the backslash of a quoted-pair: its blank stays.
    return backslashes % 2 ? View(trimmed.data(), size + 1) : trimmed;
}

} // namespace MailboxLexer

// A stretch of the scanned text, as offsets into it.
struct MailboxSpan {
    enum Kind : quint8 {
        Name,           // display-name text as written, quotes and quoted-pairs in
                        // place; without angle brackets it is the bare address
        Comment,        // the inside of a comment in the name, without its parentheses
        Address,        // text between the angle brackets outside comments
        AddressComment, // the inside of a comment between the angle brackets
    };
    Kind kind;
    bool closed;        // a comment whose ')' was found
    qsizetype begin;
    qsizetype end;

    bool isComment() const { return kind == Comment || kind == AddressComment; }
};

// Reads the mailbox at the start of text as parseAddressParts() describes
// it: state by state (name, comment, address), one method each, it records
// the spans of the mailbox in text order and where the mailbox ends. A NUL
// byte ends the text.
class MailboxScanner
{
public:
    MailboxScanner(QByteArrayView text, bool stopAtComma);

    // The outcome of the lexical scan; Valid does not yet say that there
    // was an address (see parts()).
    EmailParseResult scanResult() const { return mResult; }
    const QVarLengthArray<MailboxSpan, 16> &spans() const { return mSpans; }
    QByteArrayView text(const MailboxSpan &span) const
    {
        return mText.sliced(span.begin, span.end - span.begin);
    }
    // An address in angle brackets was written ("<>" included).
    bool hasAngleAddress() const { return mAngleSeen; }
    // The offset of the '<' of the angle address; only with one.
    qsizetype angleAddressStart() const { return mAngleStart; }
    // Where the text after the mailbox starts (with stopAtComma), or the
    // size of the text.
    qsizetype next() const { return mNext; }

    // The three parts of parseAddressParts(), and its result.
    EmailParseResult parts(QByteArray &displayName, QByteArray &addrSpec, QByteArray &comment) const;

private:
    enum State { NameState, CommentState, AddressState, Finished };

    State nameState();
    State commentState();
    State addressState();
    // The text ended (or a NUL byte) in state.
    State atEndOfText(State state);

    // The bytes from the current run's start up to upto become a span of
    // the current kind; the next run starts behind delimiter.
    void flush(const char *upto, bool closed = false);
    void startRun(MailboxSpan::Kind kind, const char *at);
    // Steps over a quoted-pair at p; false (and EndsInEscape) when the
    // backslash ends the text.
    bool skipEscape();
    // Steps over the quoted string that opens at p; false when the text
    // ended in it (the result then says why).
    bool skipQuotedString(State state);
    // Moves p to the next byte of stops that is neither in a quoted-pair
    // nor in a quoted string; false when the text ends first or an error
    // ends it (the scan is then finished).
    bool toDelimiter(quint8 stops, State state);
    void stopAt(const char *resume);
    void fail(EmailParseResult result);

    QByteArrayView mText;
    const char *mP;
    const char *mEnd;
    const char *mRun;
    MailboxSpan::Kind mKind = MailboxSpan::Name;
    const bool mStopAtComma;

    QVarLengthArray<MailboxSpan, 16> mSpans;
    EmailParseResult mResult = Valid;
    qsizetype mNext;

    bool mInQuotes = false;          // the text ended inside a quoted string
    State mAfterComment = NameState; // the state a closed comment returns to
    bool mAtSeen = false;            // an unquoted '@' outside angle brackets
    bool mAngleSeen = false;
    qsizetype mAngleStart = 0;
    bool mInGroup = false;           // behind the ':' of a group name

    // Behind the '>' of a complete angle address: where a following mailbox
    // would start and how many spans are this mailbox's. Comments right
    // behind the '>' still belong to it.
    const char *mMailboxEnd = nullptr;
    qsizetype mSpansKept = 0;
    bool mOnlyCommentsBehindAngle = false;
};

} // namespace VelEmailAddress

#endif
