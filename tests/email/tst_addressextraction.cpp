// extractEmailAddress and firstEmailAddress with their error messages,
// extractEmailAddressAndName on well-formed and malformed header values, and
// compareEmail.
#include <tarsin/velemailaddress.h>

#include <QtCore/QLoggingCategory>
#include <QtTest/QTest>

using namespace VelEmailAddress;
using namespace Qt::StringLiterals;

namespace {

// A Qt message handler is a plain function without user data, so the captured texts need a place
// both the handler and the test can reach. The list lives as long as the process, so a test must
// clear it before it starts capturing.
QStringList &capturedMessages()
{
    static QStringList messages;
    return messages;
}

// Type and context are dropped, so a message of any category or severity lands in the list, not
// just debug output of the codecs category.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages().append(message);
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data only supplies rows:
// it runs first, then its namesake runs once per row.
class tst_AddressExtraction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void extract_data();
    void extract();
    void extractDebugMessage();
    void extractEmailAddressAndName_data();
    void extractEmailAddressAndName();
    void compareEmail_data();
    void compareEmail();
};

// Rows: the input, then for extractEmailAddress and for firstEmailAddress
// the address and the parse result behind the error message (-1: the
// message is left alone; Valid: it is cleared to a null string).
void tst_AddressExtraction::extract_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("extracted");
    // The parse results are stored as int so that -1 can stand beside the enum values. Rows must
    // cast, because the type streamed in has to match the column type.
    QTest::addColumn<int>("extractError");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("firstError");

    QTest::newRow("bare address") << u"joe@e.o"_s << u"joe@e.o"_s << int(Valid) << u"joe@e.o"_s
                                  << int(Valid);
    QTest::newRow("name and comment")
        << u"\"Joe\" <joe@e.o> (work)"_s << u"joe@e.o"_s << int(Valid) << u"joe@e.o"_s << int(Valid);
    QTest::newRow("non-ASCII") << u"J\u00f6rg <j\u00f6rg@b\u00fccher.de>"_s
                               << u"j\u00f6rg@b\u00fccher.de"_s << int(Valid)
                               << u"j\u00f6rg@b\u00fccher.de"_s << int(Valid);
    // Valid here does not mean a usable address: text without an @ or brackets comes back
    // unchanged.
    QTest::newRow("display name alone is the address")
        << u"Joe Doe"_s << u"Joe Doe"_s << int(Valid) << u"Joe Doe"_s << int(Valid);
    QTest::newRow("list of two")
        << u"a@b.c, Joe <d@e.f>"_s << QString() << int(StrayComma) << u"a@b.c"_s << int(Valid);
    // Only the comma after the bracket separates addresses. The quoted one must not end the first
    // entry, or firstEmailAddress would see just an open quote.
    QTest::newRow("quoted comma in the first name")
        << u"\"Doe, J\" <j@d.o>, x@y.z"_s << QString() << int(StrayComma) << u"j@d.o"_s
        << int(Valid);
    QTest::newRow("open angle bracket") << u"Joe <j@e.o"_s << QString() << int(OpenAngleBracket)
                                        << QString() << int(OpenAngleBracket);
    QTest::newRow("white space only") << u"  "_s << QString() << int(NoActualAddress) << QString()
                                      << int(NoActualAddress);
    QTest::newRow("empty") << QString() << QString() << -1 << QString() << -1;

    // Mail as it comes: bounces, groups, a missing comma
    QTest::newRow("null sender") << u"Mail Delivery System <>"_s << QString() << int(Valid)
                                 << QString() << int(Valid);
    QTest::newRow("group member") << u"Friends: a@x.org;"_s << u"a@x.org"_s << int(Valid)
                                  << u"a@x.org"_s << int(Valid);
    // A group without members is an error, while the empty brackets of the null sender above count
    // as Valid with an empty address.
    QTest::newRow("empty group") << u"undisclosed-recipients: ;"_s << QString()
                                 << int(NoActualAddress) << QString() << int(NoActualAddress);
    QTest::newRow("group of two") << u"g: a@x.org, b@y.org;"_s << QString() << int(StrayComma)
                                  << u"a@x.org"_s << int(Valid);
    // A second address after a closed bracket is reported as StrayComma although the input holds
    // no comma. firstEmailAddress still stops cleanly after the first one.
    QTest::newRow("missing comma") << u"Bob <bob@x.org> Bobby <bobby@x.org>"_s << QString()
                                   << int(StrayComma) << u"bob@x.org"_s << int(Valid);
}

void tst_AddressExtraction::extract()
{
    QFETCH(QString, input);
    QFETCH(QString, extracted);
    QFETCH(int, extractError);
    QFETCH(QString, first);
    QFETCH(int, firstError);

    const QString previous = u"previous error"_s;
    // Turns the error column into the expected text: -1 gives the preset text, Valid a null
    // string, other values the text of that parse result.
    const auto expectedMessage = [&](int error) {
        if (error < 0)
            return previous;
        if (error == Valid)
            return QString();
        return emailParseResultToString(EmailParseResult(error));
    };
    // The null check is separate because QString compares null and empty as equal. A failing
    // QCOMPARE in here leaves only the lambda, so the checks after the call still run.
    const auto check = [&](const QString &message, int error) {
        QCOMPARE(message, expectedMessage(error));
        QCOMPARE(message.isNull(), error == Valid);
    };

    // The message is preset before each call that takes one. Otherwise a text left by the previous
    // call could pass for the result of this one, and the -1 rows could not show that it was left
    // alone.
    QString message = previous;
    QCOMPARE(extractEmailAddress(input, message), extracted);
    check(message, extractError);
    message = previous;
    QCOMPARE(extractEmailAddress(input.toUtf8(), message), extracted.toUtf8());
    check(message, extractError);
    // The overloads without a message must return the same address as those with one.
    QCOMPARE(extractEmailAddress(input), extracted);
    QCOMPARE(extractEmailAddress(input.toUtf8()), extracted.toUtf8());

    message = previous;
    QCOMPARE(firstEmailAddress(input, message), first);
    check(message, firstError);
    message = previous;
    QCOMPARE(firstEmailAddress(input.toUtf8(), message), first.toUtf8());
    check(message, firstError);
    QCOMPARE(firstEmailAddress(input), first);
    QCOMPARE(firstEmailAddress(input.toUtf8()), first.toUtf8());
}

void tst_AddressExtraction::extractDebugMessage()
{
    // The rules are global to the process, so they are reset at the end of this function. Debug
    // output of the category has to be on before the first call below.
    QLoggingCategory::setFilterRules(u"lumo.codecs.debug=true"_s);
    // Must come before the call that logs. The text has to match exactly, including the space
    // before the line break, and the test fails if the message never arrives.
    QTest::ignoreMessage(QtDebugMsg,
                         "Input: \"a@b.c, d@e.f\" \nError: \"The email address you have entered is "
                         "not valid because it contains an unexpected comma.\"");
    QString message;
    QVERIFY(extractEmailAddress(QByteArray("a@b.c, d@e.f"), message).isEmpty());
    QTest::ignoreMessage(QtDebugMsg,
                         "Input: \"Joe <a\" \nError: \"The email address you entered is not valid "
                         "because it contains an unclosed angle bracket.\"");
    QVERIFY(firstEmailAddress(QByteArray("Joe <a"), message).isEmpty());
    // Nothing is logged for a valid or an empty address.
    capturedMessages().clear();
    // From here until the old handler is back, results are only stored. A failing check returns at
    // once and would leave the capturing handler installed for later tests.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    const QByteArray valid = extractEmailAddress(QByteArray("a@b.c"), message);
    const QByteArray empty = extractEmailAddress(QByteArray(), message);
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QCOMPARE(valid, QByteArray("a@b.c"));
    QVERIFY(empty.isEmpty());
    QCOMPARE(capturedMessages(), QStringList());
}

// In these rows the result is true exactly when both mail and name end up non-empty; either one
// can still be filled when it is false.
void tst_AddressExtraction::extractEmailAddressAndName_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<QString>("name");

    QTest::newRow("bare address has no name") << u"joe@e.o"_s << false << u"joe@e.o"_s << QString();
    QTest::newRow("name and address")
        << u"Joe  Doe <joe@e.o>"_s << true << u"joe@e.o"_s << u"Joe Doe"_s;
    QTest::newRow("quotes dropped from the name")
        << u"\"Doe, Joe\" <joe@e.o>"_s << true << u"joe@e.o"_s << u"Doe, Joe"_s;
    QTest::newRow("backslash dropped in quotes")
        << u"\"Jo\\e\" <j@e.o>"_s << true << u"j@e.o"_s << u"Joe"_s;
    // The text holds two backslashes in a row and both vanish, so a doubled backslash does not
    // yield a single one.
    QTest::newRow("quoted name after the address")
        << u"<j@e.o> \"J\\\\D\""_s << true << u"j@e.o"_s << u"JD"_s;
    QTest::newRow("comment before the address")
        << u"(Joe Doe) joe@e.o"_s << true << u"joe@e.o"_s << u"Joe Doe"_s;
    // The outer parentheses go, nested ones stay, and the two comments are joined with a space:
    // Joe and Doe (Jr) give Joe Doe (Jr).
    QTest::newRow("comments on both sides")
        << u"(Joe) joe@e.o (Doe (Jr))"_s << true << u"joe@e.o"_s << u"Joe Doe (Jr)"_s;
    QTest::newRow("spaces in the address dropped")
        << u"Joe < jo e @ e.o >"_s << true << u"joe@e.o"_s << u"Joe"_s;
    // Unlike the spaces in the row above, a tab inside the address is not removed but becomes one
    // space.
    QTest::newRow("tab in the address collapsed")
        << u"Joe <jo\te@e.o>"_s << true << u"jo e@e.o"_s << u"Joe"_s;
    QTest::newRow("quote next to @ is part of the address")
        << u"\"joe\"@e.o"_s << false << u"\"joe\"@e.o"_s << QString();
    QTest::newRow("text after a comma ignored")
        << u"Joe <j@e.o>, Ann <a@b.c>"_s << true << u"j@e.o"_s << u"Joe"_s;
    QTest::newRow("text before a comma ignored")
        << u"x, Joe <j@e.o>"_s << true << u"j@e.o"_s << u"Joe"_s;
    QTest::newRow("@ in quotes is no separator")
        << u"\"a@b\" <j@e.o>"_s << true << u"j@e.o"_s << u"a@b"_s;
    QTest::newRow("@ in a comment is no separator")
        << u"(a@b) j@e.o"_s << true << u"j@e.o"_s << u"a@b"_s;
    // With nothing before the @ the mail is emptied, yet the name found so far is still handed
    // back.
    QTest::newRow("nothing before @") << u"Joe <@e.o>"_s << false << QString() << u"Joe"_s;
    // The low bytes of U+013C and U+013E are 0x3C and 0x3E, the codes of < and >. A scan that cut
    // code units to eight bits would see brackets here.
    QTest::newRow("code units above U+00FF are ordinary")
        << u"Jo\u013Ce <j@e.o\u013E>"_s << true << u"j@e.o\u013E"_s << u"Jo\u013Ce"_s;
    QTest::newRow("group name is no part of the name or address")
        << u"Friends: Ann <a@x.org>; Bob <b@y.org>"_s << true << u"a@x.org"_s << u"Ann"_s;
    QTest::newRow("bare group member") << u"g: a@x.org;"_s << false << u"a@x.org"_s << QString();

    // No separating '@': split at the first '<'
    QTest::newRow("no @") << u"Joe Doe <joe>"_s << true << u"joe"_s << u"Joe Doe"_s;
    QTest::newRow("no @, starts with <") << u"<joe>"_s << false << u"joe"_s << QString();
    QTest::newRow("no @, no <") << u"Joe Doe"_s << false << QString() << u"Joe Doe"_s;
    // An @ at the very start does not count as the separator, so the text is split at the < and
    // the @ stays in the name.
    QTest::newRow("@ first") << u"@joe <x>"_s << true << u"x"_s << u"@joe"_s;
    QTest::newRow("empty") << QString() << false << QString() << QString();
}

void tst_AddressExtraction::extractEmailAddressAndName()
{
    QFETCH(QString, text);
    QFETCH(bool, result);
    QFETCH(QString, mail);
    QFETCH(QString, name);

    // Presetting both outputs proves that they are overwritten in every row, also when the
    // function returns false.
    QString gotMail = u"old"_s, gotName = u"old"_s;
    QCOMPARE(VelEmailAddress::extractEmailAddressAndName(text, gotMail, gotName), result);
    QCOMPARE(gotMail, mail);
    QCOMPARE(gotName, name);
}

void tst_AddressExtraction::compareEmail_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("sameAddress");
    QTest::addColumn<bool>("sameAddressAndName");

    QTest::newRow("same") << u"Joe <j@e.o>"_s << u"\"Joe\" <j@e.o>"_s << true << true;
    QTest::newRow("names differ") << u"Joe <j@e.o>"_s << u"Ann <j@e.o>"_s << true << false;
    // Case counts even before the @, so j and J are different addresses whether or not names are
    // compared.
    QTest::newRow("case of the address differs") << u"Joe <j@e.o>"_s << u"Joe <J@e.o>"_s << false
                                                 << false;
    QTest::newRow("bare and bracketed") << u"j@e.o"_s << u"<j@e.o>"_s << true << true;
    QTest::newRow("different addresses") << u"a@b.c"_s << u"a@b.d"_s << false << false;
    QTest::newRow("group member and bare address") << u"g: a@b.c;"_s << u"a@b.c"_s << true << true;
}

void tst_AddressExtraction::compareEmail()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, sameAddress);
    QFETCH(bool, sameAddressAndName);
    // The third argument decides whether names must match too. With false, Joe and Ann at the same
    // address are equal; with true they are not.
    QCOMPARE(VelEmailAddress::compareEmail(first, second, false), sameAddress);
    QCOMPARE(VelEmailAddress::compareEmail(first, second, true), sameAddressAndName);
    // Swapping the arguments must not change the answer.
    QCOMPARE(VelEmailAddress::compareEmail(second, first, true), sameAddressAndName);
}

QTEST_APPLESS_MAIN(tst_AddressExtraction)
#include "tst_addressextraction.moc"
