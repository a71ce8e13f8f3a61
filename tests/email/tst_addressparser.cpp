// The list splitter and the address parser: entries, the three parts of an
// address, quoting, escapes, comments and every result the parser can give.
#include "email/addressparser_p.h"

#include <QtTest/QTest>

using namespace VelEmailAddress;
using namespace Qt::StringLiterals;

// QTest::addColumn and QFETCH carry both enums through Qt's meta-type system. The macro
// specializes a Qt template, so it has to stand outside any namespace and take the fully qualified
// name.
Q_DECLARE_METATYPE(VelEmailAddress::EmailParseResult)
Q_DECLARE_METATYPE(VelEmailAddress::SplitRest::Reason)

class tst_AddressParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs slots by name: x_data() fills a table and x() then runs once per row. The last
    // three slots have no table and run once each. Renaming one half of a pair breaks the link
    // without a compile error.
    void splitAddressList_data();
    void splitAddressList();
    void splitRest_data();
    void splitRest();
    void parseAddressParts_data();
    void parseAddressParts();
    void mailboxAfterMailbox_data();
    void mailboxAfterMailbox();
    void splitAddressText();
    void scannerSpans();
    void groupEvents();
};

void tst_AddressParser::splitAddressList_data()
{
    // The values streamed into a row must follow the order and the types of these columns, and
    // QFETCH later finds each by its column name.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("one address") << u"joe@example.org"_s << QStringList{u"joe@example.org"_s};
    QTest::newRow("comma and semicolon")
        << u"a@b.c, d@e.f; g@h.i"_s << QStringList{u"a@b.c"_s, u"d@e.f"_s, u"g@h.i"_s};
    QTest::newRow("entries trimmed")
        << u" \ta@b.c ,  d@e.f\n"_s << QStringList{u"a@b.c"_s, u"d@e.f"_s};
    // No entry arises where two separators touch or where the text ends right behind one: nothing
    // at all stands between ',' and ';' here.
    QTest::newRow("two separators in a row")
        << u"a@b.c,;d@e.f,"_s << QStringList{u"a@b.c"_s, u"d@e.f"_s};
    // A single space is enough to make an entry, which is then trimmed to nothing. So emptiness is
    // judged before trimming. The expected QString() also matches an empty string that is not
    // null, as QString's comparison treats both alike.
    QTest::newRow("white space between separators is an empty entry")
        << u"a@b.c, ,d@e.f"_s << QStringList{u"a@b.c"_s, QString(), u"d@e.f"_s};
    // Both separators stand inside the quotes, so the first cut comes at the comma behind '>'.
    QTest::newRow("separator in quotes")
        << u"\"Doe, Joe; Jr\" <j@d.o>, x@y.z"_s
        << QStringList{u"\"Doe, Joe; Jr\" <j@d.o>"_s, u"x@y.z"_s};
    // Needs a depth count, not a flag: the comma is at depth 2 and the ';' at depth 1. If the
    // first ')' closed the whole comment, the text would be cut at that ';'.
    QTest::newRow("separator in nested comment")
        << u"a@b.c (me (and, I); you), x@y.z"_s
        << QStringList{u"a@b.c (me (and, I); you)"_s, u"x@y.z"_s};
    QTest::newRow("quote in comment does not count")
        << u"a@b.c (it\"s), x@y.z"_s << QStringList{u"a@b.c (it\"s)"_s, u"x@y.z"_s};
    QTest::newRow("parenthesis in quotes does not count")
        << u"\"a (b\" <a@b.c>, x@y.z"_s << QStringList{u"\"a (b\" <a@b.c>"_s, u"x@y.z"_s};
    QTest::newRow("escaped separator")
        << u"a\\,b@c.d, x@y.z"_s << QStringList{u"a\\,b@c.d"_s, u"x@y.z"_s};
    // The backslash keeps the second quote from closing the string; otherwise the comma behind it
    // would cut the name in two.
    QTest::newRow("escaped quote")
        << u"\"a\\\", b\" <x@y.z>, q@r.s"_s << QStringList{u"\"a\\\", b\" <x@y.z>"_s, u"q@r.s"_s};
    QTest::newRow("unmatched ) ends the list")
        << u"a@b.c, d@e.f) g, h@i.j"_s << QStringList{u"a@b.c"_s};
    QTest::newRow("open quote drops the last entry")
        << u"a@b.c, \"d, e@f.g"_s << QStringList{u"a@b.c"_s};
    QTest::newRow("open comment drops the last entry")
        << u"a@b.c, d@e.f (x, y"_s << QStringList{u"a@b.c"_s};
    // RFC 5322 section 3.4 groups: the members, never the group name
    QTest::newRow("empty group") << u"undisclosed-recipients: ;"_s << QStringList();
    QTest::newRow("empty group, no space") << u"undisclosed-recipients:;"_s << QStringList();
    // The ';' ends both the last member and the group. The comma right behind it has nothing
    // before it and so adds no empty entry.
    QTest::newRow("group among addresses")
        << u"Friends: a@x.org, \"B, C\" <b@y.org>;, d@z.org"_s
        << QStringList{u"a@x.org"_s, u"\"B, C\" <b@y.org>"_s, u"d@z.org"_s};
    // After the first ';' the splitter is outside a group again, so the next ':' may end a new
    // group name, "B".
    QTest::newRow("two groups")
        << u"A: a@x.org; B: b@y.org, c@y.org;"_s
        << QStringList{u"a@x.org"_s, u"b@y.org"_s, u"c@y.org"_s};
    QTest::newRow("address behind a group without comma")
        << u"g: a@x.org; d@z.org"_s << QStringList{u"a@x.org"_s, u"d@z.org"_s};
    // The blank between the comma and the ';' is dropped, unlike a blank between two commas as in
    // the next row.
    QTest::newRow("blank member before the group's end")
        << u"g: a@x.org, ; d@z.org"_s << QStringList{u"a@x.org"_s, u"d@z.org"_s};
    QTest::newRow("blank member inside a group is kept")
        << u"g: a@x.org, , b@x.org;"_s << QStringList{u"a@x.org"_s, QString(), u"b@x.org"_s};
    QTest::newRow("group not closed") << u"g: a@x.org"_s << QStringList{u"a@x.org"_s};
    // Groups do not nest: once "g:" has opened one, the next ':' belongs to the member's text.
    QTest::newRow("':' inside a group is ordinary")
        << u"g: h: a@x.org;"_s << QStringList{u"h: a@x.org"_s};
    // A group name has to come before any '@' of its entry. Here the '@' is seen first, so the ':'
    // stays in the entry.
    QTest::newRow("':' behind '@' starts no group")
        << u"a@x.org: b, c@y.org"_s << QStringList{u"a@x.org: b"_s, u"c@y.org"_s};
    QTest::newRow("':' behind '<' starts no group")
        << u"<@r:a@x.org>"_s << QStringList{u"<@r:a@x.org>"_s};
    QTest::newRow("':' in quotes or a comment starts no group")
        << u"\"a: b\" <a@x.org>, (c: d) e@y.org"_s
        << QStringList{u"\"a: b\" <a@x.org>"_s, u"(c: d) e@y.org"_s};
    // U+012C, U+0122, U+0128, U+0129 share their low byte with , " ( )
    QTest::newRow("code units above U+00FF are ordinary")
        << u"a\u012Cb\u0122\u0128@c.d, x\u0129@y.z"_s
        << QStringList{u"a\u012Cb\u0122\u0128@c.d"_s, u"x\u0129@y.z"_s};
}

void tst_AddressParser::splitAddressList()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    // The qualified name is needed: inside this class a plain splitAddressList would find the slot
    // itself, which hides the function of the same name.
    QCOMPARE(VelEmailAddress::splitAddressList(text), entries);
}

void tst_AddressParser::splitRest_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<SplitRest::Reason>("reason");
    // Index into the text where the dropped rest begins, 0 if nothing was dropped.
    QTest::addColumn<qsizetype>("start");

    QTest::newRow("whole text used") << u"a@b.c, d@e.f"_s << SplitRest::None << qsizetype(0);
    QTest::newRow("unmatched )") << u"a@b.c, d@e.f) g"_s << SplitRest::ClosingParen << qsizetype(6);
    QTest::newRow("open quote") << u"a@b.c,\"d"_s << SplitRest::InQuote << qsizetype(6);
    QTest::newRow("open comment") << u"(a"_s << SplitRest::InComment << qsizetype(0);
    QTest::newRow("open quote in a group") << u"g: a@b.c, \"x"_s << SplitRest::InQuote
                                           << qsizetype(9);
}

void tst_AddressParser::splitRest()
{
    QFETCH(QString, text);
    QFETCH(SplitRest::Reason, reason);
    QFETCH(qsizetype, start);
    QStringList entries;
    // Returning true asks for the next entry. The views are copied into strings so that they can
    // be compared after the scan.
    const SplitRest rest = VelEmailAddress::forEachListEntry(text, [&](QStringView entry) {
        entries.append(entry.toString());
        return true;
    });
    // Ties both ways of splitting together: the callback form must deliver the same entries as the
    // list form, also when the text is broken.
    QCOMPARE(entries, VelEmailAddress::splitAddressList(text));
    QCOMPARE(rest.reason, reason);
    QCOMPARE(rest.start, start);

    // An entry that asks to stop ends the scan there, with nothing dropped.
    int seen = 0;
    const SplitRest stopped = VelEmailAddress::forEachListEntry(text, [&](QStringView) {
        ++seen;
        return false;
    });
    // The callback may run once at most, as its first answer is to stop; for "(a" there is no
    // entry and it does not run.
    QCOMPARE(seen, entries.isEmpty() ? 0 : 1);
    if (!entries.isEmpty())
        QCOMPARE(stopped.reason, SplitRest::None);
}

// Text outside angle brackets is the display name if brackets follow and the address if there are
// none. The parser can tell only at the end, so rows that fail before a '<' show this text under
// displayName.
void tst_AddressParser::parseAddressParts_data()
{
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<bool>("stopAtComma");
    QTest::addColumn<EmailParseResult>("result");
    QTest::addColumn<QByteArray>("displayName");
    QTest::addColumn<QByteArray>("addrSpec");
    QTest::addColumn<QByteArray>("comment");

    // Main forms of RFC 5322 section 3.4
    QTest::newRow("bare address, trimmed")
        << QByteArray("  joe@example.org \t") << false << Valid << QByteArray()
        << QByteArray("joe@example.org") << QByteArray();
    QTest::newRow("name and angle brackets")
        << QByteArray("Joe Doe <joe@example.org>") << false << Valid << QByteArray("Joe Doe")
        << QByteArray("joe@example.org") << QByteArray();
    // The literal is split behind \xbc because a hex escape takes in every hex digit that follows,
    // and the 'c' of "cher" is one.
    QTest::newRow("UTF-8 name and address")
        << QByteArray("J\xc3\xb6rg <j\xc3\xb6rg@b\xc3\xbc" "cher.de>") << false << Valid
        << QByteArray("J\xc3\xb6rg") << QByteArray("j\xc3\xb6rg@b\xc3\xbc" "cher.de") << QByteArray();
    QTest::newRow("comment after bare address")
        << QByteArray("joe@example.org (Joe Doe)") << false << Valid << QByteArray()
        << QByteArray("joe@example.org") << QByteArray("Joe Doe");
    // Comments are joined in text order with one space between them, whichever side of the address
    // they stand on.
    QTest::newRow("several comments joined")
        << QByteArray("(a) Joe (b) <j@e.o> (c)") << false << Valid << QByteArray("Joe")
        << QByteArray("j@e.o") << QByteArray("a b c");
    QTest::newRow("nested comment keeps inner parentheses")
        << QByteArray("j@e.o (a (b) c)") << false << Valid << QByteArray() << QByteArray("j@e.o")
        << QByteArray("a (b) c");
    // RFC 5322 appendix A.5: comments (CFWS) inside the angle brackets
    QTest::newRow("comments inside the address are comments")
        << QByteArray("Pete(A nice \\) chap) <pete(his account)@silly.test(his host)>") << false
        << Valid << QByteArray("Pete") << QByteArray("pete@silly.test")
        << QByteArray("A nice \\) chap his account his host");
    QTest::newRow("quoted parenthesis in an address is no comment")
        << QByteArray("<\"a(b\"@x.org>") << false << Valid << QByteArray()
        << QByteArray("\"a(b\"@x.org") << QByteArray();
    // The open comment swallows the '>', so the bracket is left open too; the comment is what gets
    // reported.
    QTest::newRow("comment left open inside the address")
        << QByteArray("<a(b@x.org>") << false << OpenComment << QByteArray() << QByteArray("a")
        << QByteArray("b@x.org>");
    // Differs from the list splitter, where an unmatched ')' ends the list.
    QTest::newRow("> and ) in a name are ordinary")
        << QByteArray("a>b)c") << false << Valid << QByteArray() << QByteArray("a>b)c")
        << QByteArray();
    // Angle brackets written with nothing in them are an empty address (the
    // null sender of bounces, RFC 5321 section 4.5.5); the name stays a name.
    QTest::newRow("empty brackets keep the name")
        << QByteArray("Mail Delivery System <>") << false << Valid
        << QByteArray("Mail Delivery System") << QByteArray() << QByteArray();
    QTest::newRow("blank brackets keep the name")
        << QByteArray("Joe < \t>") << false << Valid << QByteArray("Joe") << QByteArray()
        << QByteArray();
    // With no name beside them, empty brackets leave nothing to return, so this is NoActualAddress
    // and not Valid.
    QTest::newRow("empty brackets alone")
        << QByteArray("<>") << false << NoActualAddress << QByteArray() << QByteArray()
        << QByteArray();

    // RFC 5322 section 3.4 groups: the group name is dropped
    QTest::newRow("group of one")
        << QByteArray("Friends: a@x.org;") << false << Valid << QByteArray()
        << QByteArray("a@x.org") << QByteArray();
    // The comment in front of the ':' goes away with the group name, so the comment output is
    // empty. White space behind the ';' is allowed.
    QTest::newRow("group name with a comment")
        << QByteArray("Team (eng): Ann <a@x.org> ; ") << false << Valid << QByteArray("Ann")
        << QByteArray("a@x.org") << QByteArray();
    QTest::newRow("empty group")
        << QByteArray("undisclosed-recipients: ;") << false << NoActualAddress << QByteArray()
        << QByteArray() << QByteArray();
    // The group name is already gone when the comma is met. What remains is the first member with
    // its leading space, still in the name because no '<' was seen.
    QTest::newRow("group of two where one is expected")
        << QByteArray("g: a@x.org, b@y.org;") << false << StrayComma << QByteArray(" a@x.org")
        << QByteArray() << QByteArray();
    QTest::newRow("first member of a group")
        << QByteArray("g: a@x.org, b@y.org;") << true << Valid << QByteArray()
        << QByteArray("a@x.org") << QByteArray();
    // StrayComma stands for a second address in general: further text behind the group's ';' gives
    // it although the text has no comma.
    QTest::newRow("address behind a group where one is expected")
        << QByteArray("g: a@x.org; b@y.org") << false << StrayComma << QByteArray(" a@x.org")
        << QByteArray() << QByteArray();
    QTest::newRow("':' behind '@' is no group")
        << QByteArray("a@b.c:d") << false << Valid << QByteArray() << QByteArray("a@b.c:d")
        << QByteArray();
    QTest::newRow("':' in quotes is no group")
        << QByteArray("\"a: b\" <a@b.c>") << false << Valid << QByteArray("\"a: b\"")
        << QByteArray("a@b.c") << QByteArray();
    QTest::newRow("';' outside a group is ordinary")
        << QByteArray("a;b@c.d") << false << Valid << QByteArray() << QByteArray("a;b@c.d")
        << QByteArray();

    // A comma missing between two angle addresses: never one address of two
    QTest::newRow("missing comma where one address is expected")
        << QByteArray("Bob <bob@x.org> Bobby <bobby@x.org>") << false << StrayComma
        << QByteArray("Bob  Bobby ") << QByteArray("bob@x.org") << QByteArray();
    // With stopAtComma, the text "Bobby" behind a finished angle address ends the mailbox as a
    // comma would. In the row above, both names run together as "Bob " + " Bobby ".
    QTest::newRow("missing comma, first mailbox")
        << QByteArray("Bob <bob@x.org> Bobby <bobby@x.org>") << true << Valid << QByteArray("Bob")
        << QByteArray("bob@x.org") << QByteArray();
    // "(home)" and "(2)" come before any new text and so belong to Bob. "(work)" stands behind
    // "Bobby", where the scan has already stopped.
    QTest::newRow("missing comma, comments behind the first address are its own")
        << QByteArray("Bob <bob@x.org> (home) (2) Bobby (work) <bobby@x.org>") << true << Valid
        << QByteArray("Bob") << QByteArray("bob@x.org") << QByteArray("home 2");

    // Quoted strings and quoted-pairs stay as written
    QTest::newRow("quoted name keeps its quotes")
        << QByteArray("\"Doe, Joe\" <joe@example.org>") << false << Valid
        << QByteArray("\"Doe, Joe\"") << QByteArray("joe@example.org") << QByteArray();
    // The text is "J\"D" (x\)y) <j\>@e.o>: each backslash keeps the character behind it from
    // closing the quote, the comment or the brackets, and stays in the output.
    QTest::newRow("escapes keep their backslash")
        << QByteArray("\"J\\\"D\" (x\\)y) <j\\>@e.o>") << false << Valid
        << QByteArray("\"J\\\"D\"") << QByteArray("j\\>@e.o") << QByteArray("x\\)y");
    QTest::newRow("( and < in quotes")
        << QByteArray("\"a (b <c\" <j@e.o>") << false << Valid << QByteArray("\"a (b <c\"")
        << QByteArray("j@e.o") << QByteArray();
    QTest::newRow("quoted > in angle brackets")
        << QByteArray("<\"a>b\"@e.o>") << false << Valid << QByteArray()
        << QByteArray("\"a>b\"@e.o") << QByteArray();
    // stopAtComma is false, yet this is no StrayComma: a comma counts only outside the brackets.
    QTest::newRow("comma in angle brackets")
        << QByteArray("<a,b@c.d>") << false << Valid << QByteArray() << QByteArray("a,b@c.d")
        << QByteArray();

    // Commas
    QTest::newRow("stray comma")
        << QByteArray("a@b.c, d@e.f") << false << StrayComma << QByteArray("a@b.c") << QByteArray()
        << QByteArray();
    QTest::newRow("stop at comma")
        << QByteArray("a@b.c , d@e.f") << true << Valid << QByteArray() << QByteArray("a@b.c")
        << QByteArray();
    QTest::newRow("stop at comma, quoted comma first")
        << QByteArray("\"Doe, J\" <j@d.o>, x@y.z") << true << Valid << QByteArray("\"Doe, J\"")
        << QByteArray("j@d.o") << QByteArray();
    // The scan ends at the comma, so the open quote behind it has no say in the result.
    QTest::newRow("stop at comma ignores a broken rest")
        << QByteArray("a@b.c, \"d (e") << true << Valid << QByteArray() << QByteArray("a@b.c")
        << QByteArray();

    // Failures keep what was collected, untrimmed
    QTest::newRow("empty") << QByteArray() << false << EmptyInput << QByteArray() << QByteArray()
                           << QByteArray();
    QTest::newRow("trailing backslash")
        << QByteArray("Joe\\") << false << EndsInEscape << QByteArray("Joe\\") << QByteArray()
        << QByteArray();
    QTest::newRow("trailing backslash in a comment")
        << QByteArray("j@e.o (x\\") << false << EndsInEscape << QByteArray("j@e.o ") << QByteArray()
        << QByteArray("x\\");
    // The explicit length 5 is needed because the constructor would otherwise stop at the NUL. As
    // the NUL ends the input, the backslash has nothing to escape and the '>' is not reached.
    QTest::newRow("backslash before NUL")
        << QByteArray("<j\\\0>", 5) << false << EndsInEscape << QByteArray() << QByteArray("j\\")
        << QByteArray();
    // The '>' is inside the open quote, so both quote and bracket are open and OpenQuote is the
    // result.
    QTest::newRow("open quote in angle brackets")
        << QByteArray("<\"joe@e.o>") << false << OpenQuote << QByteArray()
        << QByteArray("\"joe@e.o>") << QByteArray();
    // Two '(' and one ')' leave the depth at 1. The inner pair is kept in the text collected so
    // far.
    QTest::newRow("open comment")
        << QByteArray("j@e.o (x (y)") << false << OpenComment << QByteArray("j@e.o ") << QByteArray()
        << QByteArray("x (y)");
    QTest::newRow("open angle bracket")
        << QByteArray("Joe <j@e.o") << false << OpenAngleBracket << QByteArray("Joe ")
        << QByteArray("j@e.o") << QByteArray();
    // EmptyInput is for a text of length 0; white space alone is input without an address.
    QTest::newRow("white space only")
        << QByteArray(" \t ") << false << NoActualAddress << QByteArray() << QByteArray()
        << QByteArray();
    QTest::newRow("empty comment only")
        << QByteArray("()") << false << NoActualAddress << QByteArray() << QByteArray()
        << QByteArray();

    // A NUL byte ends the input
    QTest::newRow("NUL ends the input")
        << QByteArray("j@e.o\0 (x", 9) << false << Valid << QByteArray() << QByteArray("j@e.o")
        << QByteArray();
    // The length is 6, so this is not EmptyInput although nothing before the NUL can be read.
    QTest::newRow("NUL first") << QByteArray("\0j@e.o", 6) << false << NoActualAddress
                               << QByteArray() << QByteArray() << QByteArray();
}

void tst_AddressParser::parseAddressParts()
{
    QFETCH(QByteArray, address);
    QFETCH(bool, stopAtComma);
    QFETCH(EmailParseResult, result);
    QFETCH(QByteArray, displayName);
    QFETCH(QByteArray, addrSpec);
    QFETCH(QByteArray, comment);

    // The outputs start empty whatever they held.
    QByteArray name("old name"), spec("old spec"), text("old comment");
    // The result is compared first, but the outputs matter in failing rows too: they hold what was
    // collected up to the failure.
    QCOMPARE(VelEmailAddress::parseAddressParts(address, name, spec, text, stopAtComma), result);
    QCOMPARE(name, displayName);
    QCOMPARE(spec, addrSpec);
    QCOMPARE(text, comment);

    // splitAddress has no such parameter, so rows that stop at a comma have nothing to compare
    // with.
    if (stopAtComma)
        return;
    // The exported byte form is the parser without stopAtComma.
    QByteArray name2("x"), spec2("x"), text2("x");
    QCOMPARE(VelEmailAddress::splitAddress(address, name2, spec2, text2), result);
    QCOMPARE(name2, displayName);
    QCOMPARE(spec2, addrSpec);
    QCOMPARE(text2, comment);
}

// The parser with stopAtComma, restarted where each mailbox ended.
void tst_AddressParser::mailboxAfterMailbox_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("mailboxes"); // "name|address|comment"

    QTest::newRow("one") << QByteArray("Joe <j@x.org>") << QList<QByteArray>{"Joe|j@x.org|"};
    QTest::newRow("commas") << QByteArray("a@x.org, \"B, C\" <b@y.org>,c@z.org")
                            << QList<QByteArray>{"|a@x.org|", "\"B, C\"|b@y.org|", "|c@z.org|"};
    QTest::newRow("missing comma")
        << QByteArray("Bob <bob@x.org> Bobby <bobby@x.org>")
        << QList<QByteArray>{"Bob|bob@x.org|", "Bobby|bobby@x.org|"};
    QTest::newRow("missing commas and comments")
        << QByteArray("Bob <bob@x.org> (home) Bobby (work) <bobby@x.org> <c@z.org>, d@z.org")
        << QList<QByteArray>{"Bob|bob@x.org|home", "Bobby|bobby@x.org|work", "|c@z.org|",
                             "|d@z.org|"};
}

void tst_AddressParser::mailboxAfterMailbox()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, mailboxes);
    QList<QByteArray> got;
    QByteArrayView rest(text);
    while (!rest.isEmpty()) {
        QByteArray name, spec, comment;
        // Starts at -1 so that a call which leaves it unset fails the check below.
        qsizetype next = -1;
        QCOMPARE(VelEmailAddress::parseAddressParts(rest, name, spec, comment, true, &next), Valid);
        // next > 0 makes sure that each round shortens the rest, or the loop would not end; the
        // upper bound is what sliced() requires. QVERIFY leaves the function on failure, so
        // sliced() is not called with a bad value.
        QVERIFY(next > 0 && next <= rest.size());
        got.append(name + '|' + spec + '|' + comment);
        // Nothing is skipped here, so next has to lie behind a separating comma already.
        rest = rest.sliced(next);
    }
    QCOMPARE(got, mailboxes);
}

void tst_AddressParser::splitAddressText()
{
    // The text form sets its outputs only on success.
    QString name = u"n"_s, spec = u"s"_s, comment = u"c"_s;
    QCOMPARE(VelEmailAddress::splitAddress(u"J\u00f6rg (\u6771\u4eac) <j@b\u00fccher.de>"_s,
                                           name, spec, comment),
             Valid);
    QCOMPARE(name, u"J\u00f6rg"_s);
    QCOMPARE(spec, u"j@b\u00fccher.de"_s);
    QCOMPARE(comment, u"\u6771\u4eac"_s);

    for (const QString &bad : {u""_s, u"a@b.c, d@e.f"_s, u"Joe <j@e.o"_s, u"   "_s}) {
        // Set anew for each text, so that every round checks against known values.
        name = u"n"_s, spec = u"s"_s, comment = u"c"_s;
        QVERIFY(VelEmailAddress::splitAddress(bad, name, spec, comment) != Valid);
        QCOMPARE(name, u"n"_s);
        QCOMPARE(spec, u"s"_s);
        QCOMPARE(comment, u"c"_s);
    }
}

// The scanner's spans, in text order, for RFC 5322 appendix A.5's mailbox:
// what the parser joins into parts and the address-header encoder writes
// back.
void tst_AddressParser::scannerSpans()
{
    const QByteArray text("Pete(A nice \\) chap) <pete(his account)@silly.test(his host)>");
    const MailboxScanner scanner(text, true);
    QCOMPARE(scanner.scanResult(), Valid);
    QVERIFY(scanner.hasAngleAddress());
    // The index of the '<' itself, here 21, not of the first character of the address.
    QCOMPARE(scanner.angleAddressStart(), text.indexOf('<'));
    QCOMPARE(scanner.next(), text.size());
    QStringList spans;
    for (const MailboxSpan &span : scanner.spans()) {
        // Indexed by span.kind, so the order of these names must follow the values of that enum.
        static const char *const kinds[] = {"name", "comment", "address", "address comment"};
        // A ')' behind the kind marks a span whose closed flag is set; in this text those are the
        // comments.
        spans.append(QString::fromLatin1(kinds[span.kind]) + (span.closed ? u")"_s : u""_s) + u':'
                     + QString::fromLatin1(scanner.text(span)));
    }
    QCOMPARE(spans, (QStringList{u"name:Pete"_s, u"comment):A nice \\) chap"_s, u"name: "_s,
                                 u"address:pete"_s, u"address comment):his account"_s,
                                 u"address:@silly.test"_s, u"address comment):his host"_s}));
}

// The list splitter reports a group's name before its members and its end
// behind them, also for an empty group and for one the text ends in.
void tst_AddressParser::groupEvents()
{
    QStringList events;
    // Each run clears the shared list first and returns a copy, so the four checks do not see each
    // other's events.
    const auto run = [&](const QString &text) {
        events.clear();
        forEachListEntry(
            text,
            [&](QStringView entry) {
                events.append(entry.toString());
                return true;
            },
            [&](QStringView name) { events.append(u"start "_s + name.toString()); },
            [&] { events.append(u"end"_s); });
        return events;
    };
    // The reported name keeps its comment but not the ':'. The end comes after c@z and before d@w,
    // so a caller can tell members from later entries.
    QCOMPARE(run(u"a@x, G (x): b@y, c@z; d@w"_s),
             (QStringList{u"a@x"_s, u"start G (x)"_s, u"b@y"_s, u"c@z"_s, u"end"_s, u"d@w"_s}));
    QCOMPARE(run(u"undisclosed-recipients:;"_s), (QStringList{u"start undisclosed-recipients"_s, u"end"_s}));
    // The end is reported without a ';' as well, so a caller can rely on every start having its
    // end.
    QCOMPARE(run(u"G: a@x"_s), (QStringList{u"start G"_s, u"a@x"_s, u"end"_s}));
    // Neither ':' opens a group, one being quoted and the other behind an '@', so neither group
    // callback runs.
    QCOMPARE(run(u"\"G: no group\" <a@x>, b@y: c"_s),
             (QStringList{u"\"G: no group\" <a@x>"_s, u"b@y: c"_s}));
}

// This main() creates no application object, so tests added here cannot count on an event loop.
QTEST_APPLESS_MAIN(tst_AddressParser)
#include "tst_addressparser.moc"
