/// \file
/// E-mail addresses and address lists as they appear in mail headers
/// (RFC 5322 section 3.4): splitting, parsing, validation with user-readable
/// messages, extraction, comparison, normalisation, name quoting, IDN and
/// mailto URLs.
///
/// Every function is a free function of the namespace VelEmailAddress; none
/// keeps state between calls, and all are reentrant. Byte forms take and give
/// UTF-8. Nothing throws: failures come back as an EmailParseResult, an empty
/// result or false.
#ifndef TARSIN_VELEMAILADDRESS_H
#define TARSIN_VELEMAILADDRESS_H

#include <tarsin/tarsin_export.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>
#include <QtCore/QUrl>

/// Splitting, parsing, validation, extraction, comparison and normalisation
/// of e-mail addresses and address lists, IDN conversion of their domains and
/// mailto URLs; free functions without state.
namespace VelEmailAddress {

/// Outcome of parsing or validating an address. The parser (splitAddress,
/// extractEmailAddress, firstEmailAddress) gives only Valid, EmptyInput,
/// EndsInEscape, OpenComment, OpenAngleBracket, StrayComma, OpenQuote and
/// NoActualAddress; the others come from isValidAddress and isValidAddressList.
/// emailParseResultToString() gives the message for each.
enum EmailParseResult {
    Valid = 0,                    ///< parsing or validation succeeded
    EmptyInput = 1,               ///< the input is empty
    EndsInEscape = 2,             ///< a backslash is the last character
    OpenComment = 3,              ///< a comment is not closed, or a ')' has no '('
    NoDomainPart = 4,             ///< an unquoted '@' ends the address
    OpenAngleBracket = 5,         ///< a '<' is not closed
    ExtraClosingAngleBracket = 6, ///< a '>' without a '<'
    MultipleAtSigns = 7,          ///< more than one '@' outside quoted strings
    StrayComma = 8,               ///< an unquoted ',' or a second angle address where one is expected
    NoAtSign = 9,                 ///< no '@' outside quoted strings
    NoLocalPart = 10,             ///< an unquoted '@' starts the address
    OpenQuote = 11,               ///< a quoted string is not closed
    NoActualAddress = 12,         ///< neither an address nor a display name
    IllegalCharacter = 13,        ///< an unquoted ':'
    BadDisplayName = 14,          ///< an unquoted '[' or ']'
    NoDot = 15,                   ///< no '.' outside quoted strings
};

// ---- Splitting and parsing ------------------------------------------------

/// Splits a header-style list at each ',' or ';' outside quoted strings and
/// comments, and returns the entries trimmed, in input order. An empty entry
/// ("a,,b") is skipped, an entry of white space alone ("a, ,b") is kept as an
/// empty string. An RFC 5322 group ("Friends: a@x.org, b@y.org;") gives its
/// members and not its name, and an empty group ("undisclosed-recipients: ;")
/// gives nothing. The splitter never fails: an unmatched ')' ends the list
/// there, and an entry left inside an open quote or comment is dropped, so a
/// malformed list comes back shortened (isValidAddressList reports it).
TARSIN_EXPORT QStringList splitAddressList(const QString &text);

/// Splits one address into its display name, its address specification (the
/// text inside angle brackets, or the whole bare address) and its comment (the
/// contents of the parenthesised comments, joined with spaces). Quotes and
/// backslash escapes stay as written. Empty angle brackets ("Name <>") give an
/// empty address specification; a group name ("Friends:") is dropped. An
/// unquoted ',', or a second address in angle brackets behind the first,
/// gives StrayComma.
/// On a result other than Valid the arrays hold what was collected up to the
/// failure, untrimmed.
[[nodiscard]] TARSIN_EXPORT EmailParseResult splitAddress(const QByteArray &address, QByteArray &displayName,
                                            QByteArray &addrSpec, QByteArray &comment);
/// The same on text. The outputs are set only when the result is Valid;
/// otherwise they keep their previous contents.
[[nodiscard]] TARSIN_EXPORT EmailParseResult splitAddress(const QString &address, QString &displayName,
                                            QString &addrSpec, QString &comment);

// ---- Validation -----------------------------------------------------------

/// Full lexical check of one address with display name, quoted strings,
/// comments and angle brackets. Does not check the grammar of the local part
/// or domain beyond the presence of '@' and '.'.
TARSIN_EXPORT EmailParseResult isValidAddress(const QString &address);

/// Checks every entry of a list with isValidAddress. At the first bad entry
/// badAddress receives it (trimmed) and its result is returned. Text that the
/// splitter would drop (an open quote or comment, an unmatched ')') counts as
/// a bad entry too. badAddress is left alone when the result is Valid or
/// EmptyInput for an empty list.
[[nodiscard]] TARSIN_EXPORT EmailParseResult isValidAddressList(const QString &list, QString &badAddress);

/// The user-readable message for a result, translated under the context
/// "QObject" when a catalogue is installed. Values above NoDot give
/// "Unknown problem with email address".
TARSIN_EXPORT QString emailParseResultToString(EmailParseResult result);

/// Regular-expression check of a bare address "local@domain" (no display
/// name, no white space). The domain is a host name or a dotted-quad address
/// literal in brackets; a local part with a leading or trailing '"' must be
/// fully quoted.
TARSIN_EXPORT bool isValidSimpleAddress(const QString &address);
/// The message for a failed isValidSimpleAddress, translated as above.
TARSIN_EXPORT QString simpleEmailAddressErrorMsg();

// ---- Extraction and comparison --------------------------------------------

/// The address specification of one address ("Joe <joe@example.org>" gives
/// "joe@example.org"). On failure the result is empty and errorMessage gets
/// the message of the parse result, except for empty input, which leaves it
/// alone; on success a non-null errorMessage is set to a null string.
TARSIN_EXPORT QByteArray extractEmailAddress(const QByteArray &address, QString &errorMessage);
/// As above, without the message.
TARSIN_EXPORT QByteArray extractEmailAddress(const QByteArray &address);
/// As above, for text.
TARSIN_EXPORT QString extractEmailAddress(const QString &address, QString &errorMessage);
/// As above, for text and without the message.
TARSIN_EXPORT QString extractEmailAddress(const QString &address);

/// As extractEmailAddress, for the first address of a list: an unquoted ',',
/// the ';' that ends a group or a second address in angle brackets ends it,
/// and the rest is ignored.
TARSIN_EXPORT QByteArray firstEmailAddress(const QByteArray &addresses, QString &errorMessage);
/// As above, without the message.
TARSIN_EXPORT QByteArray firstEmailAddress(const QByteArray &addresses);
/// As above, for text.
TARSIN_EXPORT QString firstEmailAddress(const QString &addresses, QString &errorMessage);
/// As above, for text and without the message.
TARSIN_EXPORT QString firstEmailAddress(const QString &addresses);

/// Tolerant scan of a header value for the address and a human-readable name
/// (display name without quotes and backslashes, plus comments). Never fails
/// with an error; returns true only when both mail and name are non-empty.
/// Text after a top-level ',' is ignored.
TARSIN_EXPORT bool extractEmailAddressAndName(const QString &text, QString &mail, QString &name);

/// True when the two header values hold the same address (compared exactly,
/// case-sensitively) and, with matchName, the same name.
TARSIN_EXPORT bool compareEmail(const QString &email1, const QString &email2, bool matchName);

// ---- Normalisation, quoting, IDN and mailto -------------------------------

/// Assembles "name <addrSpec>", "name (comment) <addrSpec>", "comment
/// <addrSpec>" or addrSpec alone. Directional formatting characters (U+202A,
/// U+202B, U+202D, U+202E) are removed from the name; the name is quoted when
/// needed unless a comment follows it or it starts with '"'.
TARSIN_EXPORT QString normalizedAddress(const QString &displayName, const QString &addrSpec,
                                        const QString &comment);

/// Puts a display name in double quotes, escaping inner quotes, when it holds
/// a character other than space, ASCII letters and digits and U+0080..U+FFFF.
/// A name already in quotes is re-quoted with its inner quotes escaped.
TARSIN_EXPORT QString quoteNameIfNecessary(const QString &str);

/// Converts the domain (after the last '@') from ACE ("xn--...") to Unicode.
/// The input comes back unchanged when it has no '@' or the domain does not
/// convert.
TARSIN_EXPORT QString fromIdn(const QString &addrSpec);
/// Converts the domain (after the last '@') to ACE. The input comes back
/// unchanged when it has no '@' or the domain does not convert.
TARSIN_EXPORT QString toIdn(const QString &addrSpec);

/// Parses every entry of a list and writes it back with normalizedAddress,
/// joined with ", ". Entries that do not parse are dropped. A group stays a
/// group: its name (as written), ": ", its members joined with ", ", and
/// ";" ("undisclosed-recipients: ;" for one without members). RFC 2047
/// encoded words in display names, group names and comments are decoded and
/// domains converted to Unicode.
TARSIN_EXPORT QString normalizeAddressesAndDecodeIdn(const QString &str);
/// As normalizeAddressesAndDecodeIdn, but encoded words stay as they are and
/// domains are converted to ACE.
TARSIN_EXPORT QString normalizeAddressesAndEncodeIdn(const QString &str);

/// A "mailto" URL whose path is the mailbox with its non-ASCII stretch as one
/// UTF-8 RFC 2047 encoded word.
TARSIN_EXPORT QUrl encodeMailtoUrl(const QString &mailbox);
/// The mailbox of a "mailto" URL, its encoded words decoded: the reverse of
/// encodeMailtoUrl.
TARSIN_EXPORT QString decodeMailtoUrl(const QUrl &mailtoUrl);

// ---- Address headers in one call ------------------------------------------

/// One mailbox of an address header, as a mail client shows it.
struct Mailbox {
    /// The display name with RFC 2047 encoded words decoded, quotes and
    /// backslash escapes removed, comments dropped and white space outside
    /// quotes collapsed to single spaces; empty when there is none.
    QString displayName;
    /// The address specification without its comments and without the
    /// white space around the "." and "@" between its parts (RFC 5322's
    /// obsolete syntax); other white space stays as written. Its domain is
    /// shown in Unicode as fromIdn() shows it; empty for the null address
    /// "<>".
    QString address;

    /// Equal when both the display names and the addresses are equal.
    friend bool operator==(const Mailbox &a, const Mailbox &b)
    {
        return a.displayName == b.displayName && a.address == b.address;
    }
    /// The negation of operator==.
    friend bool operator!=(const Mailbox &a, const Mailbox &b) { return !(a == b); }
};

/// The mailboxes of an address header value (From, To, Cc, Reply-To, ...) as
/// it stands in a message, in order. The value may be folded over several
/// lines (it is unfolded as Tarsin::unfoldHeaderValue() does). Groups give
/// their members and nothing of their own; a second address in angle
/// brackets without a comma before it starts a new mailbox; entries that do
/// not parse (an open quote, comment or angle bracket) are left out. Never
/// fails: a value without any mailbox gives an empty list. The byte form
/// takes UTF-8 (bytes that are not UTF-8 read as U+FFFD).
TARSIN_EXPORT QList<Mailbox> parseAddressHeader(QByteArrayView value);
/// The same on text.
TARSIN_EXPORT QList<Mailbox> parseAddressHeader(QStringView value);

} // namespace VelEmailAddress

#endif
