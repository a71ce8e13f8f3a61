// One mailbox of an address list (RFC 5322 section 3.4), scanned lexically
// into spans of display name, address and comments. The scanner knows
// quoted strings, quoted-pairs, nested comments and angle brackets, and
// nothing of the grammar of local parts or domains.
//
// RFC 5322 allows comments (CFWS) around every part of an address, also
// between the angle brackets: "<pete(his account)@silly.test(his host)>"
// (Appendix A.5) is the address pete@silly.test with two comments. Groups:
// the text before the ':' of a group name is dropped, so that the spans are
// those of the group's first member, and the ';' that ends the group ends
// its last member.

#include "email/mailboxscanner_p.h"

#include "common/headerchars_p.h"

namespace VelEmailAddress {

namespace {

// Only the delimiters of the state at hand stop the scan; other bytes go by
// in runs.
constexpr quint8 nameStops = MailboxDelimiters::Name;
constexpr quint8 addressStops = MailboxDelimiters::Address;

inline bool stopsIn(quint8 state, char c)
{
    return MailboxDelimiters::table[uchar(c)] & state;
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

MailboxScanner::MailboxScanner(QByteArrayView text, bool stopAtComma)
    : mText(text),
      mP(text.data()),
      mEnd(text.data() + text.size()),
      mRun(mP),
      mStopAtComma(stopAtComma),
      mNext(text.size())
{
    if (text.isEmpty()) {
        mResult = EmptyInput;
        return;
    }
    State state = NameState;
    while (state != Finished) {
        switch (state) {
        case NameState:
            state = nameState();
            break;
        case CommentState:
            state = commentState();
            break;
        case AddressState:
            state = addressState();
            break;
        case Finished:
            break;
        }
    }
}

void MailboxScanner::flush(const char *upto, bool closed)
{
    if (upto > mRun || (closed && upto == mRun))
        mSpans.append({mKind, closed, mRun - mText.data(), upto - mText.data()});
}

void MailboxScanner::startRun(MailboxSpan::Kind kind, const char *at)
{
    mKind = kind;
    mRun = at;
}

bool MailboxScanner::skipQuotedString(State state)
{
    ++mP;
    switch (MailboxLexer::toQuoteEnd(mP, mEnd)) {
    case MailboxLexer::Stop::Closed:
        return true; // mP on the closing quote
    case MailboxLexer::Stop::EscapeAtEnd:
        flush(mP + 1);
        fail(EndsInEscape);
        return false;
    case MailboxLexer::Stop::EndOfText:
        mInQuotes = true;
        atEndOfText(state);
        return false;
    }
    return false;
}

bool MailboxScanner::skipEscape()
{
    // quoted-pair (RFC 5322 section 3.2.1): the backslash and the byte it
    // escapes stay in the span as they stand, in every state.
    if (mP + 1 == mEnd || mP[1] == '\0') {
        flush(mP + 1);
        fail(EndsInEscape);
        return false;
    }
    ++mP;
    return true;
}

void MailboxScanner::stopAt(const char *resume)
{
    mNext = resume - mText.data();
}

void MailboxScanner::fail(EmailParseResult result)
{
    mResult = result;
}

MailboxScanner::State MailboxScanner::atEndOfText(State state)
{
    flush(mP);
    if (mInQuotes)
        fail(OpenQuote);
    else if (state == CommentState)
        fail(OpenComment);
    else if (state == AddressState)
        fail(OpenAngleBracket);
    return Finished;
}

inline bool MailboxScanner::toDelimiter(quint8 stops, State state)
{
    for (;; ++mP) {
        while (mP != mEnd && !stopsIn(stops, *mP))
            ++mP;
        if (mP == mEnd || *mP == '\0') {
            atEndOfText(state);
            return false;
        }
        if (*mP == '\\') {
            if (!skipEscape())
                return false;
            continue;
        }
        if (*mP != '"')
            return true;
        if (!skipQuotedString(state))
            return false;
    }
}

MailboxScanner::State MailboxScanner::nameState()
{
    for (;; ++mP) {
        if (!toDelimiter(nameStops, NameState))
            return Finished;
        const char c = *mP;
        switch (c) {
        case '(':
            flush(mP);
            startRun(MailboxSpan::Comment, mP + 1);
            mAfterComment = NameState;
            ++mP;
            return CommentState;
        case '<':
            flush(mP);
            if (mMailboxEnd) {
                // A second angle address: the mailbox ended behind the
                // first one (a comma is missing).
                if (!mStopAtComma) {
                    fail(StrayComma);
                    return Finished;
                }
                mSpans.resize(mSpansKept);
                stopAt(mMailboxEnd);
                return Finished;
            }
            startRun(MailboxSpan::Address, mP + 1);
            mAngleSeen = true;
            mAngleStart = mP - mText.data();
            ++mP;
            return AddressState;
        case ',':
            flush(mP);
            if (!mStopAtComma)
                fail(StrayComma);
            else
                stopAt(mP + 1);
            return Finished;
        case '@':
            mAtSeen = true;
            break;
        case ':':
            if (!mInGroup && !mAngleSeen && !mAtSeen) {
                // RFC 5322 group: what came before is the group's name.
                mSpans.clear();
                startRun(MailboxSpan::Name, mP + 1);
                mInGroup = true;
            }
            break;
        case ';':
            if (mInGroup) {
                // The end of the group, and so of its last member.
                flush(mP);
                startRun(MailboxSpan::Name, mP + 1);
                mInGroup = false;
                if (mStopAtComma) {
                    stopAt(mP + 1);
                    return Finished;
                }
                if (!isBlank(mP + 1, mEnd)) {
                    fail(StrayComma);
                    return Finished;
                }
            }
            break;
        default:
            break;
        }
    }
}

MailboxScanner::State MailboxScanner::commentState()
{
    // Nested comments stay in the span.
    switch (MailboxLexer::toCommentEnd(mP, mEnd)) {
    case MailboxLexer::Stop::EndOfText:
        return atEndOfText(CommentState);
    case MailboxLexer::Stop::EscapeAtEnd:
        flush(mP + 1);
        fail(EndsInEscape);
        return Finished;
    case MailboxLexer::Stop::Closed:
        break;
    }
    // Closed at mP.
    flush(mP, true);
    const bool inName = mAfterComment == NameState;
    startRun(inName ? MailboxSpan::Name : MailboxSpan::Address, mP + 1);
    ++mP;
    if (inName && mOnlyCommentsBehindAngle) {
        // Comments right behind the '>' belong to the mailbox.
        bool blank = true;
        for (qsizetype i = mSpansKept; i < mSpans.size() && blank; ++i) {
            const MailboxSpan &span = mSpans[i];
            blank = span.kind != MailboxSpan::Name
                || isBlank(mText.data() + span.begin, mText.data() + span.end);
        }
        if (blank) {
            mMailboxEnd = mP;
            mSpansKept = mSpans.size();
        } else {
            mOnlyCommentsBehindAngle = false;
        }
    }
    return mAfterComment;
}

MailboxScanner::State MailboxScanner::addressState()
{
    for (;; ++mP) {
        if (!toDelimiter(addressStops, AddressState))
            return Finished;
        const char c = *mP;
        if (c == '>') {
            flush(mP);
            startRun(MailboxSpan::Name, mP + 1);
            ++mP;
            mMailboxEnd = mP;
            mSpansKept = mSpans.size();
            mOnlyCommentsBehindAngle = true;
            return NameState;
        }
        // '(': a comment inside the address (CFWS of RFC 5322).
        flush(mP);
        startRun(MailboxSpan::AddressComment, mP + 1);
        mAfterComment = AddressState;
        ++mP;
        return CommentState;
    }
}

EmailParseResult MailboxScanner::parts(QByteArray &displayName, QByteArray &addrSpec,
                                       QByteArray &comment) const
{
    displayName.clear();
    addrSpec.clear();
    comment.clear();
    if (mResult == EmptyInput)
        return EmptyInput;
    // The first span of a part is copied in one allocation of its size.
    const auto add = [](QByteArray &part, const char *bytes, qsizetype size) {
        if (part.isNull())
            part = QByteArray(bytes, size);
        else
            part.append(bytes, size);
    };
    for (const MailboxSpan &span : mSpans) {
        const char *const bytes = mText.data() + span.begin;
        const qsizetype size = span.end - span.begin;
        switch (span.kind) {
        case MailboxSpan::Name:
            add(displayName, bytes, size);
            break;
        case MailboxSpan::Address:
            add(addrSpec, bytes, size);
            break;
        case MailboxSpan::Comment:
        case MailboxSpan::AddressComment:
            add(comment, bytes, size);
            // Each closed comment is followed by one space, so that
            // several comments stay apart.
            if (span.closed)
                comment += ' ';
            break;
        }
    }
    if (mResult != Valid)
        return mResult; // the parts as collected up to the fault, untrimmed

    // In place: what is trimmed is only cut off.
    const auto trim = [](QByteArray &part) {
        const QByteArrayView kept = MailboxLexer::trimmedKeepingEscapes(QByteArrayView(part));
        if (kept.isEmpty()) {
            part.clear();
            return;
        }
        const qsizetype front = kept.data() - part.constData();
        part.truncate(front + kept.size());
        part.remove(0, front);
    };
    trim(displayName);
    trim(comment);
    trim(addrSpec);
    if (!addrSpec.isEmpty())
        return Valid;
    if (mAngleSeen) {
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

} // namespace VelEmailAddress
