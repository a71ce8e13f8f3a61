// The scanner of one mailbox (RFC 5322 section 3.4), shared by every
// function that reads or writes addresses: it gives the stretches of the
// text that are display name, address and comments, so that the parser
// builds the parts from them and the address-header encoder writes them
// back. Not installed.
#ifndef TARSIN_EMAIL_MAILBOXSCANNER_P_H
#define TARSIN_EMAIL_MAILBOXSCANNER_P_H

#include <tarsin/velemailaddress.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QVarLengthArray>

#include <array>

namespace VelEmailAddress {

// The bytes that matter to each state of the mailbox scanner, and (List) to
// the list splitter; all others are copied or skipped in runs. Only ASCII
// bytes are marked, so no byte of a UTF-8 sequence is ever a delimiter.
namespace MailboxDelimiters {

enum : quint8 {
    Name = 0x01,
    Comment = 0x02,
    Address = 0x04,
    List = 0x08,
};

constexpr std::array<quint8, 256> makeTable()
{
    std::array<quint8, 256> table{};
    table[0] = Name | Comment | Address; // NUL ends the text
    table[quint8('\\')] = Name | Comment | Address | List;
    table[quint8('"')] = Name | Address | List;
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

} // namespace MailboxDelimiters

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

    bool mInQuotes = false;
    int mDepth = 0;
    State mAfterComment = NameState; // the state a closed comment returns to
    bool mAtSeen = false;            // an unquoted '@' outside angle brackets
    bool mAngleSeen = false;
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
