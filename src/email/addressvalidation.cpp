// Validation of addresses and address lists as users type them into
// recipient fields, and the user-readable message for each finding.
//
// The full check is lexical, in the spirit of RFC 5322 section 3.4: quoted
// strings, quoted-pairs, nested comments and one pair of angle brackets, one
// '@' outside quoted strings, and at least one '.' somewhere outside quoted
// strings. It does not check the grammar of the local part or the domain, so
// it accepts a space in the local part and a dot only in the local part.
//
// The simple check is a regular expression for a bare "local@domain", with
// Unicode letters allowed (\w under Unicode properties) and the domain either
// a host name or a dotted-quad address literal (RFC 5321 section 4.1.3). Its
// four expressions are written so that no input makes them backtrack: each
// repetition is possessive and the character that ends a part is checked by
// a look-behind, so a check costs time linear in the address's length.

#include "email/addressparser_p.h"

#include "common/logging_p.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>

namespace VelEmailAddress {

namespace {

enum ScanState { NameState, CommentState, AddressState };

// Messages indexed by EmailParseResult. Source texts of the translation
// catalogue under the context "QObject".
constexpr const char *parseResultMessages[] = {
    // Valid
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is valid."),
    // EmptyInput
    QT_TRANSLATE_NOOP("QObject", "You have to enter something in the email address field."),
    // EndsInEscape
    QT_TRANSLATE_NOOP("QObject",
                      "The email address you entered is not valid because it ended unexpectedly.\n"
                      "This probably means you have used an escaping type character like a '\\' "
                      "as the last character in your email address."),
    // OpenComment
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid because it contains "
                                 "unclosed comments/brackets."),
    // NoDomainPart
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid because it does not "
                                 "contain a domain part."),
    // OpenAngleBracket
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid because it contains "
                                 "an unclosed angle bracket."),
    // ExtraClosingAngleBracket
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid because it contains "
                                 "too many closing angle brackets."),
    // MultipleAtSigns
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid because it contains "
                                 "more than one @.\n"
                                 "You will not create valid messages if you do not change your "
                                 "address."),
    // StrayComma
    QT_TRANSLATE_NOOP("QObject", "The email address you have entered is not valid because it "
                                 "contains an unexpected comma."),
    // NoAtSign
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid because it does not "
                                 "contain a @.\n"
                                 "You will not create valid messages if you do not change your "
                                 "address."),
    // NoLocalPart
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid because it does not "
                                 "contain a local part."),
    // OpenQuote
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid because it contains "
                                 "quoted text which does not end."),
    // NoActualAddress
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid because it does not "
                                 "seem to contain an actual email address, i.e. something of the "
                                 "form joe@example.org."),
    // IllegalCharacter
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid because it contains "
                                 "an illegal character."),
    // BadDisplayName
    QT_TRANSLATE_NOOP("QObject", "The email address you have entered is not valid because it "
                                 "contains an invalid display name."),
    // NoDot
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid because it does not "
                                 "contain a '.'.\n"
                                 "You will not create valid messages if you do not change your "
                                 "address."),
};
static_assert(std::size(parseResultMessages) == NoDot + 1, "one message per EmailParseResult");

constexpr const char unknownProblemMessage[] =
    QT_TRANSLATE_NOOP("QObject", "Unknown problem with email address");

constexpr const char simpleErrorMessage[] =
    QT_TRANSLATE_NOOP("QObject", "The email address you entered is not valid.\n"
                                 "It does not seem to contain an actual email address, i.e. "
                                 "something of the form joe@example.org.");

// Patterns of the simple check. Each local-part pattern ends with the '@'
// that separates the two parts.
//
// An unquoted local part is a run of the atext-like characters
// [~|{}`\^?=/+*'&%$#!_\w.-] whose last character is one of them but not '.'
// nor a non-ASCII letter or digit (the class of the look-behind). '@' is not
// in the run's class, so the run that reaches the '@' is the longest one from
// the start: taking it whole (possessively) loses no match. The same holds
// for a quoted local part, whose run [\w.@-] ends before the closing quote
// in an ASCII letter or digit or '@', and for the labels of a host name,
// which end before a '.' or the end. A run of ASCII letters (and '@' in
// quotes) is taken first, as the engine matches it faster than \w.
constexpr char16_t quotedLocalPattern[] = u"\"[a-zA-Z@]*+[\\w.@-]*+(?<=[a-zA-Z0-9@])\"@";
constexpr char16_t unquotedLocalPattern[] =
    u"[a-zA-Z]*+[~|{}`\\^?=/+*'&%$#!_\\w.-]*+(?<=[~|{}`\\^?=/+*'&%$#!_a-zA-Z0-9-])@";
constexpr char16_t addressLiteralPattern[] = u"\\[[0-9]{1,3}(?:\\.[0-9]{1,3}){3}\\]";
constexpr char16_t hostNamePattern[] = u"[\\w#-]++(?:\\.[\\w#-]++)*+";

// The four expressions, by quoted local part and address literal. Compiled
// on first use under the thread-safe initialisation of a function-local
// static; afterwards only read. Destroyed at exit.
const QRegularExpression &simpleCheckExpression(bool quoted, bool literal)
{
    struct Expressions {
        QRegularExpression byKind[2][2];
    };
    static const Expressions expressions = [] {
        Expressions compiled;
        for (int q = 0; q < 2; ++q) {
            for (int l = 0; l < 2; ++l) {
                const QString pattern =
                    QString::fromUtf16(q ? quotedLocalPattern : unquotedLocalPattern)
                    + QString::fromUtf16(l ? addressLiteralPattern : hostNamePattern);
                QRegularExpression &e = compiled.byKind[q][l];
                e.setPattern(QRegularExpression::anchoredPattern(pattern));
                e.setPatternOptions(QRegularExpression::UseUnicodePropertiesOption);
                e.optimize();
            }
        }
        return compiled;
    }();
    return expressions.byKind[quoted][literal];
}

} // namespace

namespace {

EmailParseResult checkAddress(QStringView address)
{
    if (address.isEmpty())
        return EmptyInput;
    qsizetype atCount = address.count(u'@');
    if (atCount == 0)
        return NoAtSign;
    qsizetype dotCount = address.count(u'.');

    const QChar *const data = address.constData();
    const qsizetype last = address.size() - 1;
    ScanState state = NameState;
    bool inQuotes = false;
    int depth = 0;
    qsizetype addressStart = 0; // first position inside the current <...>

    for (qsizetype i = 0; i <= last; ++i) {
        const char16_t c = data[i].unicode();
        if (c == u'\\') {
            if (i == last)
                return EndsInEscape;
            ++i;
            continue;
        }
        switch (state) {
        case NameState:
            if (c == u'"') {
                inQuotes = !inQuotes;
            } else if (inQuotes) {
                // '@' and '.' in a quoted local part or display name belong
                // to the text, not to the address structure.
                if (c == u'.')
                    --dotCount;
                else if (c == u'@')
                    --atCount;
            } else {
                switch (c) {
                case u'(':
                    state = CommentState;
                    depth = 1;
                    break;
                case u')':
                    return OpenComment;
                case u',':
                    return StrayComma;
                case u':':
                    return IllegalCharacter;
                case u'<':
                    state = AddressState;
                    addressStart = i + 1;
                    break;
                case u'>':
                    return ExtraClosingAngleBracket;
                case u'@':
                    if (i == 0)
                        return NoLocalPart;
                    if (i == last)
                        return NoDomainPart;
                    break;
                case u'[':
                case u']':
                    return BadDisplayName;
                default:
                    break;
                }
            }
            break;
        case CommentState:
            // '@' and '.' in comments still count.
            if (c == u'(') {
                ++depth;
            } else if (c == u')' && --depth == 0) {
                state = NameState;
            }
            break;
        case AddressState:
            if (c == u'"') {
                inQuotes = !inQuotes;
            } else if (inQuotes) {
                if (c == u'.')
                    --dotCount;
                else if (c == u'@')
                    --atCount;
            } else if (c == u',') {
                return StrayComma;
            } else if (c == u'>') {
                state = NameState;
            } else if (c == u'@') {
                // "<@example.org>" and "<joe@>" lack a part just as a bare
                // address does.
                if (i == addressStart)
                    return NoLocalPart;
                if (i < last && data[i + 1] == u'>')
                    return NoDomainPart;
            }
            break;
        }
    }

    if (dotCount == 0 && !inQuotes)
        return NoDot;
    if (inQuotes)
        return OpenQuote;
    if (atCount == 0)
        return NoAtSign;
    if (state == CommentState)
        return OpenComment;
    if (state == AddressState)
        return OpenAngleBracket;
    if (atCount > 1)
        return MultipleAtSigns;
    return Valid;
}

} // namespace

EmailParseResult isValidAddress(const QString &address)
{
    return checkAddress(address);
}

EmailParseResult isValidAddressList(const QString &list, QString &badAddress)
{
    if (list.isEmpty())
        return EmptyInput;

    // Entry by entry as the splitter finds them: the list is never built.
    EmailParseResult result = Valid;
    const SplitRest rest = forEachListEntry(list, [&](QStringView entry) {
        qCDebug(Tarsin::codecsLog) << " address" << entry;
        result = checkAddress(entry);
        if (result != Valid)
            badAddress = entry.toString();
        return result == Valid;
    });
    if (result != Valid)
        return result;

    if (rest.reason != SplitRest::None) {
        // The splitter dropped the end of the list (an open quote or comment,
        // an unmatched ')'). That text is an entry too, and a bad one: report
        // what the full check finds in it, or else the splitter's reason.
        const QStringView dropped = QStringView(list).sliced(rest.start).trimmed();
        qCDebug(Tarsin::codecsLog) << " address" << dropped;
        result = checkAddress(dropped);
        if (result == Valid)
            result = rest.reason == SplitRest::InQuote ? OpenQuote : OpenComment;
        badAddress = dropped.toString();
        return result;
    }
    return Valid;
}

QString emailParseResultToString(EmailParseResult result)
{
    const auto index = std::size_t(result);
    const char *text = index < std::size(parseResultMessages) ? parseResultMessages[index]
                                                              : unknownProblemMessage;
    return QCoreApplication::translate("QObject", text);
}

bool isValidSimpleAddress(const QString &address)
{
    if (address.isEmpty())
        return false;
    const qsizetype at = address.lastIndexOf(u'@');
    QStringView localPart = address;
    QStringView domainPart = address;
    if (at >= 0) {
        localPart = localPart.first(at);
        domainPart = domainPart.sliced(at + 1);
    }
    if (localPart.isEmpty() || domainPart.isEmpty())
        return false;

    const bool quoted = localPart.startsWith(u'"') || localPart.endsWith(u'"');
    const bool literal = domainPart.startsWith(u'[') || domainPart.endsWith(u']');
    return simpleCheckExpression(quoted, literal).match(address).hasMatch();
}

QString simpleEmailAddressErrorMsg()
{
    return QCoreApplication::translate("QObject", simpleErrorMessage);
}

} // namespace VelEmailAddress
