// The full check of one address, the list check with its bad entry and debug
// messages, the messages with their translation, and the simple check, also
// against the plain backtracking expressions it must agree with.
#include <tarsin/velemailaddress.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRandomGenerator>
#include <QtCore/QRegularExpression>
#include <QtCore/QTranslator>
#include <QtTest/QTest>

using namespace VelEmailAddress;
using namespace Qt::StringLiterals;

// addColumn<EmailParseResult>() and QFETCH move the enum through Qt's meta-type system. The
// declaration stands at file scope, ahead of the first table that uses it.
Q_DECLARE_METATYPE(VelEmailAddress::EmailParseResult)

namespace {

// Stands in for an installed catalogue: marks every text of one context.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *,
                      int) const override
    {
        // A null string means "no translation here", so Qt falls back to the source text. A
        // message looked up under another context therefore shows up without the "[tr] " mark.
        if (qstrcmp(context, "QObject") != 0)
            return QString();
        return u"[tr] "_s + QString::fromUtf8(sourceText);
    }
    // No catalogue is loaded, so the base class would report the translator as empty.
    // installTranslator() returns false for an empty translator, which would fail the QVERIFY in
    // translatedMessages().
    bool isEmpty() const override { return false; }
};

// The simple check in its first, plainly written form: the same local-part
// and domain classes with greedy repetitions that backtrack, compiled on
// every call. Quadratic on a failing local part, but the definition of what
// the check accepts.
bool referenceSimpleCheck(const QString &address)
{
    // The parts around the last '@' choose the patterns; without an '@'
    // each part is the whole text. Empty parts fail.
    const qsizetype at = address.lastIndexOf(u'@');
    // Text without an '@' needs no exit of its own: both local patterns end in a mandatory '@', so
    // the match fails later.
    const QString local = at < 0 ? address : address.left(at);
    const QString domain = at < 0 ? address : address.mid(at + 1);
    // Must come before the pattern choice, because front() and back() require a non-empty string.
    if (local.isEmpty() || domain.isEmpty())
        return false;
    // A quote at either end selects the quoted form, which then demands both: "joe with only an
    // opening quote fails instead of being tried as an unquoted name. In the unquoted form the
    // last class has neither '.' nor \w, so "joe." is refused, and a non-ASCII letter may stand
    // inside the local part but not at its end.
    const QString localPattern = local.front() == u'"' || local.back() == u'"'
        ? u"\"[a-zA-Z@]*[\\w.@-]*[a-zA-Z0-9@]\"@"_s
        : u"[a-zA-Z]*[~|{}`\\^?=/+*'&%$#!_\\w.-]*[~|{}`\\^?=/+*'&%$#!_a-zA-Z0-9-]@"_s;
    const QString domainPattern = domain.front() == u'[' || domain.back() == u']'
        ? u"\\[[0-9]{1,3}(\\.[0-9]{1,3}){3}\\]"_s
        : u"[\\w#-]+(\\.[\\w#-]+)*"_s;
    return QRegularExpression(QRegularExpression::anchoredPattern(localPattern + domainPattern),
                              QRegularExpression::UseUnicodePropertiesOption)
        .match(address)
        .hasMatch();
}

// Characters that steer the simple check: ASCII letters and digits, every
// class boundary, Unicode letters, digits and marks inside and outside \w,
// a character outside the BMP and a lone surrogate.
const char16_t *const simpleCheckAlphabet[] = {
    u"a", u"Z", u"0", u"9", u".", u"-", u"_", u"@", u"\"", u"[", u"]", u"#", u"~", u"!",
    u"^", u"`", u"{", u"|", u"}", u"+", u"*", u"/", u"=", u"?", u"'", u"&", u"%", u"$",
    u" ", u"\\", u"(", u",", u"\u00e9", u"\u4e2d", u"\u0661", u"\u0301", u"\u203f",
    u"\u00a0", u"\U0001d49c", u"\xd800",
};

// A random string that often has the shape of an address: optional quotes
// around the local part, one or more '@', a host name or an address literal.
QString randomAddressLike(QRandomGenerator &random)
{
    // bounded() excludes its upper limit, so the index runs from 0 to size - 1 and chars must not
    // be empty.
    auto pickFrom = [&](QStringView chars) {
        return QString(chars.at(random.bounded(int(chars.size()))));
    };
    // Entries are strings, not single code units, because U+1D49C takes two. fromUtf16() reads up
    // to the terminating null.
    auto any = [&] {
        return QString::fromUtf16(
            simpleCheckAlphabet[random.bounded(int(std::size(simpleCheckAlphabet)))]);
    };
    // Makes 0 to maxLength draws, about one in eight from the whole alphabet instead of chars. The
    // result can be empty, and longer than maxLength code units when a surrogate pair is drawn.
    auto run = [&](QStringView chars, int maxLength) {
        QString out;
        for (int n = random.bounded(maxLength + 1); n > 0; --n)
            out += random.bounded(8) == 0 ? any() : pickFrom(chars);
        return out;
    };
    // One string in six has no address shape at all, only the characters by which the check splits
    // and picks its patterns.
    if (random.bounded(6) == 0)
        return run(u"a0.@\"[]", 24);
    QString s;
    const bool quoted = random.bounded(3) == 0;
    if (quoted && random.bounded(8) != 0)
        s += u'"';
    s += run(quoted ? u"aZ09.@-_" : u"aZ09.-_~!^{}", 12);
    if (quoted && random.bounded(8) != 0)
        s += u'"';
    // One string in eight gets a doubled '@'. In a@@b the last one splits, leaving "a@" as a local
    // part that the unquoted pattern refuses.
    for (int n = random.bounded(8) == 0 ? 2 : 1; n > 0; --n)
        s += u'@';
    if (random.bounded(3) == 0) {
        s += u'[';
        // Digits and dots come in random order, so many literals lack the four groups. The closing
        // bracket is also missing one time in eight.
        s += run(u"0123456789.", 16);
        if (random.bounded(8) != 0)
            s += u']';
    } else {
        s += run(u"aZ09#-_.", 16);
    }
    return s;
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once for every row.
// Slots without a _data partner run once. The slots share no members, so each sets up what it
// needs.
class tst_AddressValidation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isValidAddress_data();
    void isValidAddress();
    void isValidAddressList_data();
    void isValidAddressList();
    void listDebugMessages();
    void messages_data();
    void messages();
    void translatedMessages();
    void isValidSimpleAddress_data();
    void isValidSimpleAddress();
    void simpleCheckAgreesWithReference_data();
    void simpleCheckAgreesWithReference();
    void simpleCheckAgreesOnRandomText();
};

void tst_AddressValidation::isValidAddress_data()
{
    // Column names and types must match the QFETCH lines of the test slot; a mismatch shows only
    // at run time.
    QTest::addColumn<QString>("address");
    QTest::addColumn<EmailParseResult>("result");

    QTest::newRow("bare address") << u"joe@example.org"_s << Valid;
    QTest::newRow("name, address and comment") << u"Joe Doe <joe@example.org> (work)"_s << Valid;
    QTest::newRow("specials in a quoted name") << u"\"Doe, J: [x] <y>\" <j@e.o>"_s << Valid;
    // The full check tolerates this space, while the patterns of referenceSimpleCheck() have no
    // class that contains one.
    QTest::newRow("space in the local part") << u"jo e@example.org"_s << Valid;
    QTest::newRow("dot only in the local part") << u"j.d@localhost"_s << Valid;
    QTest::newRow("dot in a comment counts") << u"joe@localhost (a.b)"_s << Valid;
    QTest::newRow("extra @ in quotes not counted") << u"\"a@b\"@c.d"_s << Valid;
    QTest::newRow("escaped specials") << u"a\\,b\\:c@d.e"_s << Valid;
    QTest::newRow("code units above U+00FF are ordinary")
        << u"Jo\u013Ae\u015B <j@e.o>"_s << Valid; // low bytes ':' '['

    QTest::newRow("empty") << QString() << EmptyInput;
    // The ')', ':' and '[' would each earn a result of their own, as rows below show. A text with
    // no '@' is reported as such first.
    QTest::newRow("no @ before other faults") << u"joe)(:[example"_s << NoAtSign;
    QTest::newRow("@ only in quotes") << u"\"a@b\" <c.d>"_s << NoAtSign;
    QTest::newRow("@ first") << u"@example.org"_s << NoLocalPart;
    QTest::newRow("@ last") << u"joe@"_s << NoDomainPart;
    QTest::newRow("@ first in angle brackets") << u"<@example.org>"_s << NoLocalPart;
    QTest::newRow("@ last in angle brackets") << u"Joe <joe@>"_s << NoDomainPart;
    // The '@' counts, so this is not NoAtSign, and a ')' follows it, so it is not the last
    // character either. Only the missing dot remains.
    QTest::newRow("@ last in a comment is counted only") << u"joe (x@)"_s << NoDot;
    QTest::newRow("no dot") << u"joe@example"_s << NoDot;
    QTest::newRow("dot only in quotes") << u"\"j.d\"@example"_s << NoDot;
    // The only '@' lies inside the unclosed quote, yet the result is OpenQuote, not NoAtSign. Text
    // with no '@' at all goes the other way: see "bob in the list table.
    QTest::newRow("open quote, no dot") << u"\"joe@example"_s << OpenQuote;
    // The open quote swallows the '>', so the angle bracket is unclosed too; the quote takes
    // precedence.
    QTest::newRow("open quote") << u"Joe <\"j@e.o>"_s << OpenQuote;
    QTest::newRow("two @") << u"a@b@c.d"_s << MultipleAtSigns;
    QTest::newRow("@ in a comment counts") << u"a@b.c (x@y)"_s << MultipleAtSigns;
    QTest::newRow("colon") << u"joe:x@e.o"_s << IllegalCharacter;
    QTest::newRow("bracket") << u"[joe] <j@e.o>"_s << BadDisplayName;
    QTest::newRow("lone [ in the name") << u"Joe [x <j@e.o>"_s << BadDisplayName;
    QTest::newRow("lone ] in the name") << u"Joe x] <j@e.o>"_s << BadDisplayName;
    QTest::newRow("> before <") << u"joe> <j@e.o>"_s << ExtraClosingAngleBracket;
    // One result covers both directions: a ')' with nothing to close, and a '(' left open. The
    // next row also shows that comments nest, since its single ')' closes only the inner one.
    QTest::newRow(") without (") << u"j@e.o)"_s << OpenComment;
    QTest::newRow("open comment") << u"j@e.o (x (y)"_s << OpenComment;
    QTest::newRow("open angle bracket") << u"Joe <j@e.o"_s << OpenAngleBracket;
    QTest::newRow("comma") << u"a@b.c, d@e.f"_s << StrayComma;
    QTest::newRow("comma in angle brackets") << u"<a,b@c.d>"_s << StrayComma;
    QTest::newRow("trailing backslash") << u"j@e.o\\"_s << EndsInEscape;
    // The comment is still open here as well, but the dangling escape is reported in preference to
    // OpenComment.
    QTest::newRow("trailing backslash in a comment") << u"j@e.o (\\"_s << EndsInEscape;
}

void tst_AddressValidation::isValidAddress()
{
    QFETCH(QString, address);
    QFETCH(EmailParseResult, result);
    // The slot has the same name as the function under test and hides it, so the call must be
    // qualified.
    QCOMPARE(VelEmailAddress::isValidAddress(address), result);
}

void tst_AddressValidation::isValidAddressList_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<EmailParseResult>("result");
    QTest::addColumn<QString>("badAddress"); // "untouched": left as it was

    const QString untouched = u"untouched"_s;
    QTest::newRow("empty") << QString() << EmptyInput << untouched;
    QTest::newRow("all valid") << u"a@b.c, Joe <d@e.f>; \"x, y\" <g@h.i>"_s << Valid << untouched;
    // Nothing between separators is skipped, so this list is Valid although it names nobody. A
    // blank between two commas is an entry, as a row below shows, and fails with EmptyInput.
    QTest::newRow("only separators") << u",,;"_s << Valid << untouched;
    // The final "x" is faulty too, having no '@', but checking stops at the first bad entry in
    // list order.
    QTest::newRow("first bad entry, trimmed")
        << u"a@b.c,  joe@example , x"_s << NoDot << u"joe@example"_s;
    QTest::newRow("white space entry") << u"a@b.c, ,d@e.f"_s << EmptyInput << u""_s;
    // RFC 5322 section 3.4 groups: the members are checked, not the name
    QTest::newRow("empty group") << u"undisclosed-recipients: ;"_s << Valid << untouched;
    QTest::newRow("group among addresses")
        << u"Friends: a@x.org, \"B, C\" <b@y.org>;, d@z.org"_s << Valid << untouched;
    // The reported member carries neither the group name in front of it nor the ';' that closes
    // the group.
    QTest::newRow("bad group member") << u"g: a@x.org, b@y;"_s << NoDot << u"b@y"_s;

    // Text the splitter drops is checked as an entry of its own.
    QTest::newRow("open quote")
        << u"\"alice@example.org"_s << OpenQuote << u"\"alice@example.org"_s;
    QTest::newRow("unmatched ) and the rest")
        << u"alice@example.org)Alice("_s << OpenComment << u"alice@example.org)Alice("_s;
    QTest::newRow("open comment after good entries")
        << u"a@b.c; d@e.f (x "_s << OpenComment << u"d@e.f (x"_s;
    // The quote is open, but with no '@' in the text NoAtSign wins, by the same precedence as in
    // isValidAddress().
    QTest::newRow("dropped rest with an earlier fault")
        << u"a@b.c, \"bob"_s << NoAtSign << u"\"bob"_s;
    QTest::newRow("dropped rest the full check accepts")
        << u"a@b.c, <x(y@z.w>"_s << OpenComment << u"<x(y@z.w>"_s;
    // Both entries are bad. The complete one stands first in the list and is reported, not the
    // dropped rest.
    QTest::newRow("bad entry before a dropped rest")
        << u"joe@example, \"bob"_s << NoDot << u"joe@example"_s;
}

void tst_AddressValidation::isValidAddressList()
{
    QFETCH(QString, list);
    QFETCH(EmailParseResult, result);
    QFETCH(QString, badAddress);

    // The sentinel reveals a write: rows that expect "untouched" fail if the function clears or
    // sets the argument.
    QString bad = u"untouched"_s;
    QCOMPARE(VelEmailAddress::isValidAddressList(list, bad), result);
    QCOMPARE(bad, badAddress);
    // QString's == treats null and empty as equal, so the comparison above cannot tell them apart;
    // this one can.
    QCOMPARE(bad.isNull(), badAddress.isNull());
}

void tst_AddressValidation::listDebugMessages()
{
    // The category must be enabled before the call. Each ignoreMessage() below is also an
    // expectation: a message that never arrives fails the test.
    QLoggingCategory::setFilterRules(u"lumo.codecs.debug=true"_s);
    QTest::ignoreMessage(QtDebugMsg, " address \"a@b.c\"");
    QTest::ignoreMessage(QtDebugMsg, " address \"Joe <d@e.f>\"");
    // QDebug quotes strings and escapes a quote inside them, so "x is logged as "\"x". The message
    // shows that the unfinished rest is checked like the two complete entries.
    QTest::ignoreMessage(QtDebugMsg, " address \"\\\"x\"");
    QString bad;
    QCOMPARE(VelEmailAddress::isValidAddressList(u"a@b.c, Joe <d@e.f>, \"x"_s, bad), NoAtSign);
    QLoggingCategory::setFilterRules(QString());
}

void tst_AddressValidation::messages_data()
{
    // An int column lets the table hold numbers such as 1000 that should yield the fallback text.
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("message");

    QTest::newRow("Valid") << int(Valid) << u"The email address you entered is valid."_s;
    QTest::newRow("EndsInEscape")
        << int(EndsInEscape)
        << u"The email address you entered is not valid because it ended unexpectedly.\n"
           "This probably means you have used an escaping type character like a '\\' as the "
           "last character in your email address."_s;
    QTest::newRow("StrayComma reads 'have entered'")
        << int(StrayComma)
        << u"The email address you have entered is not valid because it contains an unexpected "
           "comma."_s;
    QTest::newRow("NoActualAddress with an example")
        << int(NoActualAddress)
        << u"The email address you entered is not valid because it does not seem to contain an "
           "actual email address, i.e. something of the form joe@example.org."_s;
    QTest::newRow("NoDot")
        << int(NoDot)
        << u"The email address you entered is not valid because it does not contain a '.'.\n"
           "You will not create valid messages if you do not change your address."_s;
    QTest::newRow("16") << 16 << u"Unknown problem with email address"_s;
    QTest::newRow("1000") << 1000 << u"Unknown problem with email address"_s;
}

void tst_AddressValidation::messages()
{
    QFETCH(int, result);
    QFETCH(QString, message);
    QCOMPARE(emailParseResultToString(EmailParseResult(result)), message);
}

void tst_AddressValidation::translatedMessages()
{
    // Every message, distinct, and all of them looked up under "QObject".
    QStringList plain;
    // Runs one past NoDot so that the fallback text is collected as well.
    for (int result = Valid; result <= NoDot + 1; ++result)
        plain.append(emailParseResultToString(EmailParseResult(result)));
    plain.append(simpleEmailAddressErrorMsg());
    plain.removeDuplicates();
    // Results 0 to NoDot + 1 give NoDot + 2 texts, and the simple check's message makes NoDot + 3.
    // Two equal texts would shrink the list. An unchanged size also means that plain.at(result)
    // below is the text of that result.
    QCOMPARE(plain.size(), NoDot + 3);

    // The application object keeps a reference to argc and uses argv, so both are declared before
    // it and outlive it.
    int argc = 1;
    char name[] = "tst_addressvalidation";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Asks for the same texts again after installation. One fixed at its first use, or looked up
    // under another context, would come back without the mark.
    for (int result = Valid; result <= NoDot + 1; ++result)
        QCOMPARE(emailParseResultToString(EmailParseResult(result)), u"[tr] "_s + plain.at(result));
    QCOMPARE(simpleEmailAddressErrorMsg(), u"[tr] "_s + plain.constLast());
    QCoreApplication::removeTranslator(&translator);
}

void tst_AddressValidation::isValidSimpleAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");

    QTest::newRow("plain") << u"joe@example.org"_s << true;
    QTest::newRow("atext specials") << u"j~o{e}+x|y'z=q?#&%$!/*`^_@e.o"_s << true;
    // The non-ASCII letters stand inside the names; the local part still ends in an ASCII letter,
    // as its pattern requires.
    QTest::newRow("Unicode letters") << u"j\u00f6rg@b\u00fccher.de"_s << true;
    QTest::newRow("host name with # - _") << u"a@ex#am-p_le.org"_s << true;
    // No dot is needed here, whereas the full check answers NoDot for joe@example.
    QTest::newRow("host name without dot") << u"joe@localhost"_s << true;
    QTest::newRow("quoted local part") << u"\"joe.doe@x\"@e.o"_s << true;
    QTest::newRow("address literal") << u"joe@[192.168.0.1]"_s << true;
    QTest::newRow("last @ splits") << u"\"a@b\"@c.d"_s << true;

    QTest::newRow("empty") << QString() << false;
    QTest::newRow("no @") << u"joe.example.org"_s << false;
    QTest::newRow("@ first") << u"@example.org"_s << false;
    QTest::newRow("@ last") << u"joe@"_s << false;
    QTest::newRow("quote only at the start") << u"\"joe@e.o"_s << false;
    QTest::newRow("space in a quoted local part") << u"\"joe doe\"@e.o"_s << false;
    QTest::newRow("local part ends with a dot") << u"joe.@e.o"_s << false;
    QTest::newRow("literal with three groups") << u"joe@[1.2.3]"_s << false;
    QTest::newRow("literal with four digits") << u"joe@[1234.1.1.1]"_s << false;
    QTest::newRow("literal without closing bracket") << u"joe@[1.2.3.4"_s << false;
    // The closing bracket alone selects the literal pattern, so the text is not judged as a host
    // name.
    QTest::newRow("literal without opening bracket") << u"joe@1.2.3.4]"_s << false;
    QTest::newRow("leading space") << u" joe@e.o"_s << false;
    QTest::newRow("trailing space") << u"joe@e.o "_s << false;
    QTest::newRow("display name") << u"Joe <joe@e.o>"_s << false;
    QTest::newRow("empty host label") << u"joe@e..o"_s << false;
}

void tst_AddressValidation::isValidSimpleAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(VelEmailAddress::isValidSimpleAddress(address), valid);
}

void tst_AddressValidation::simpleCheckAgreesWithReference_data()
{
    // The rows of the simple check's table, and more; the second column,
    // the expected answer there, is not used here.
    isValidSimpleAddress_data();

    // Inputs on which the plain expressions backtrack the most.
    for (int n : {64, 300, 1000}) {
        const QString letters(n, u'a');
        const QString dots(n, u'.');
        // The letters fit both leading classes and the dot cannot be the last character, so each
        // way of dividing them is tried before failing: about 2,000 for 64 letters, about 500,000
        // for 1000.
        QTest::addRow("letters, dot, @: %d", n) << letters + u".@e.org"_s << true;
        QTest::addRow("letters and dots, @: %d", n) << letters + dots + u"@e.org"_s << true;
        QTest::addRow("letters and dots, no @: %d", n) << letters + dots << true;
        QTest::addRow("quoted, ends in dot: %d", n) << u'"' + letters + u".\"@e.org"_s << true;
        // All three classes of the quoted pattern take '@', so the run can be divided in many
        // ways, yet the address is accepted.
        QTest::addRow("quoted with @s: %d", n) << u'"' + QString(n, u'@') + u"\"@e.org"_s
                                              << true;
        // Integer division keeps whole labels: 64 / 3 gives 21 repeats. The final dot leaves an
        // empty label, so the match fails only at the very end.
        QTest::addRow("host labels, ends in dot: %d", n)
            << u"joe@"_s + QString(u"ab."_s).repeated(n / 3) << true;
        QTest::addRow("host labels, ends in space: %d", n)
            << u"joe@"_s + QString(u"a-b."_s).repeated(n / 4) + u"c "_s << true;
        QTest::addRow("two @s: %d", n) << letters + u'@' + letters + u"@e.org"_s << true;
        QTest::addRow("valid: %d", n) << letters + u"x@e."_s + letters << true;
    }
}

// The simple check accepts exactly what the plain expressions accept: on the
// table of the simple check and on inputs made to backtrack.
void tst_AddressValidation::simpleCheckAgreesWithReference()
{
    QFETCH(QString, address);
    QCOMPARE(VelEmailAddress::isValidSimpleAddress(address), referenceSimpleCheck(address));
}

// ...and on random address-like text.
void tst_AddressValidation::simpleCheckAgreesOnRandomText()
{
    // A fixed seed gives the same strings on every run, so a failure can be repeated. Adding or
    // reordering a draw in randomAddressLike() changes the strings that follow.
    QRandomGenerator random(20417);
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        const QString s = randomAddressLike(random);
        const bool expected = referenceSimpleCheck(s);
        accepted += expected;
        // There are no named rows here, so the failing string itself is the message.
        QVERIFY2(VelEmailAddress::isValidSimpleAddress(s) == expected, qPrintable(s));
    }
    // The generator must reach both answers often enough to mean something.
    QVERIFY2(accepted > 1000 && accepted < 19000, qPrintable(QString::number(accepted)));
}

// No application object is created for the run, which leaves translatedMessages() free to
// construct its own; only one may exist at a time.
QTEST_APPLESS_MAIN(tst_AddressValidation)
#include "tst_addressvalidation.moc"
