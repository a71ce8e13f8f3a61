// Address assembly, name quoting, IDN in both directions, list
// normalisation with encoded words, mailto URLs, and the shared quoting
// pattern under concurrent first use.
#include <tarsin/codecs.h>
#include <tarsin/velemailaddress.h>

#include "../messagelog.h"

#include <QtTest/QTest>

#include <thread>
#include <vector>

using namespace VelEmailAddress;
using namespace Qt::StringLiterals;

// Runs the address functions on fixed inputs and compares whole output strings, so that quoting,
// blanks and separators count as much as the words. Apart from the thread and warning tests, each
// test is a pair: the _data() slot fills a table and Qt Test calls the slot of the same name once
// for each row, which fetches the columns by name. The slots share no members. Several also feed a
// result back into the reverse function, to show that what was written can be read again.
class tst_AddressNormalization : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the slots in the order they are declared, so a slot that quotes names and is
    // put above this one would take the first use away from the threads.
    void quoteFromManyThreads(); // first, so that it sees the pattern's first use
    void normalizedAddress_data();
    void normalizedAddress();
    void quoteNameIfNecessary_data();
    void quoteNameIfNecessary();
    void idn_data();
    void idn();
    void normalizeLists_data();
    void normalizeLists();
    void normalizeWarningFlood();
    void mailtoRoundTrip_data();
    void mailtoRoundTrip();
    void decodeMailtoUrl_data();
    void decodeMailtoUrl();
};

void tst_AddressNormalization::quoteFromManyThreads()
{
    std::vector<std::thread> threads;
    // One counter for each thread: thread t writes only wrong[t], so the counters need no lock.
    // The mismatches are counted and not compared in place because a failing QCOMPARE only returns
    // from the function it stands in, here the lambda.
    std::vector<int> wrong(8, 0);
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &wrong] {
            for (int i = 0; i < 200; ++i) {
                if (VelEmailAddress::quoteNameIfNecessary(u"J. Doe"_s) != u"\"J. Doe\""_s
                    || VelEmailAddress::quoteNameIfNecessary(u"Joe"_s) != u"Joe"_s)
                    ++wrong[t];
            }
        });
    }
    // The threads hold a reference to wrong, so all of them must have ended before it is read
    // below or goes out of scope. Destroying a std::thread that is still joinable would also end
    // the program.
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(wrong, std::vector<int>(8, 0));
}

// The rows fix how the three parts combine: a name alone is quoted when it needs it, a name with a
// comment is not, and a comment without a name takes the name's place and is quoted like one.
void tst_AddressNormalization::normalizedAddress_data()
{
    QTest::addColumn<QString>("displayName");
    QTest::addColumn<QString>("addrSpec");
    QTest::addColumn<QString>("comment");
    QTest::addColumn<QString>("expected");

    QTest::newRow("all empty") << QString() << QString() << QString() << QString();
    QTest::newRow("address only") << QString() << u"j@e.o"_s << QString() << u"j@e.o"_s;
    QTest::newRow("plain name") << u"Joe Doe"_s << u"j@e.o"_s << QString() << u"Joe Doe <j@e.o>"_s;
    QTest::newRow("name with a comma is quoted")
        << u"Doe, Joe"_s << u"j@e.o"_s << QString() << u"\"Doe, Joe\" <j@e.o>"_s;
    // The same name as in the row above, but the comment behind it switches the quoting off: the
    // comma stands bare in the result.
    QTest::newRow("name with a comment is not quoted")
        << u"Doe, Joe"_s << u"j@e.o"_s << u"work"_s << u"Doe, Joe (work) <j@e.o>"_s;
    QTest::newRow("name opening with a quote is kept as it is")
        << u"\"Joe \"x"_s << u"j@e.o"_s << QString() << u"\"Joe \"x <j@e.o>"_s;
    QTest::newRow("comment stands in for the name")
        << QString() << u"j@e.o"_s << u"J. Doe"_s << u"\"J. Doe\" <j@e.o>"_s;
    QTest::newRow("directional characters removed from the name")
        << u"\u202EJo\u202Ae\u202B\u202D"_s << u"j@e.o"_s << QString() << u"Joe <j@e.o>"_s;
    // The name is not empty as passed in, only after its two characters are removed. The result
    // must then be the bare address, without a blank or angle brackets.
    QTest::newRow("name of directional characters only counts as empty")
        << u"\u202E\u202D"_s << u"j@e.o"_s << QString() << u"j@e.o"_s;
    // The name is stripped to nothing, so the comment stands in for it. Its U+202E stays and asks
    // for no quotes, since it lies between U+0080 and U+FFFF.
    QTest::newRow("comment keeps directional characters")
        << u"\u202E"_s << u"j@e.o"_s << u"a\u202Eb"_s << u"a\u202Eb <j@e.o>"_s;
}

void tst_AddressNormalization::normalizedAddress()
{
    QFETCH(QString, displayName);
    QFETCH(QString, addrSpec);
    QFETCH(QString, comment);
    QFETCH(QString, expected);
    QCOMPARE(VelEmailAddress::normalizedAddress(displayName, addrSpec, comment), expected);
}

// Letters, digits, spaces and the sampled characters from U+0080 to U+FFFF pass unquoted. The
// other rows show what brings quotes, including a tab, although a space does not.
void tst_AddressNormalization::quoteNameIfNecessary_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("letters, digits, spaces") << u"Joe Doe 42"_s << u"Joe Doe 42"_s;
    QTest::newRow("U+0080 to U+FFFF")
        << u"J\u00f6rg \u6771\u4eac \uFFFD"_s << u"J\u00f6rg \u6771\u4eac \uFFFD"_s;
    QTest::newRow("beyond U+FFFF") << u"Joe \U0001F600"_s << u"\"Joe \U0001F600\""_s;
    QTest::newRow("dot") << u"J. Doe"_s << u"\"J. Doe\""_s;
    QTest::newRow("hyphen") << u"Jean-Luc"_s << u"\"Jean-Luc\""_s;
    QTest::newRow("underscore") << u"a_b"_s << u"\"a_b\""_s;
    QTest::newRow("apostrophe") << u"O'Brien"_s << u"\"O'Brien\""_s;
    QTest::newRow("tab") << u"a\tb"_s << u"\"a\tb\""_s;
    QTest::newRow("inner quotes escaped") << u"Joe \"J\" Doe"_s << u"\"Joe \\\"J\\\" Doe\""_s;
    // The outer quotes are taken as the name's own and kept as one pair; only the two quotes
    // inside get a backslash.
    QTest::newRow("quoted name re-quoted")
        << u"\"a \"b\" c\""_s << u"\"a \\\"b\\\" c\""_s;
    // Input and result are equal here: quoting a name that is already quoted and escaped must not
    // add a second backslash.
    QTest::newRow("escaped quote stays escaped once")
        << u"\"a \\\"b\""_s << u"\"a \\\"b\""_s;
    QTest::newRow("a single quote") << u"\""_s << u"\"\""_s;
    QTest::newRow("trailing backslash doubled") << u"CORP\\"_s << u"\"CORP\\\\\""_s;
}

void tst_AddressNormalization::quoteNameIfNecessary()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QString quoted = VelEmailAddress::quoteNameIfNecessary(name);
    QCOMPARE(quoted, expected);
    if (quoted == name)
        return;
    // What was quoted reads back as one display name.
    QString displayName, addrSpec, comment;
    // splitAddress() gives the display name with its quotes and escapes still on, so it is
    // compared with quoted and not with name. Rows that come back unchanged have left the test
    // above.
    QCOMPARE(splitAddress(quoted + u" <j@e.o>"_s, displayName, addrSpec, comment), Valid);
    QCOMPARE(displayName, quoted);
    QCOMPARE(addrSpec, u"j@e.o"_s);
}

void tst_AddressNormalization::idn_data()
{
    QTest::addColumn<QString>("ace");
    QTest::addColumn<QString>("unicode");
    QTest::addColumn<bool>("fromAce"); // the first column converts to the second
    QTest::addColumn<bool>("toAce");   // the second converts to the first

    QTest::newRow("domain") << u"j@xn--bcher-kva.de"_s << u"j@b\u00fccher.de"_s << true << true;
    // The quoted local part holds an @ and an ACE domain of its own. Only the domain behind the
    // last @ may change; the row is checked in one direction only.
    QTest::newRow("only after the last @")
        << u"\"x@xn--bcher-kva.de\"@xn--bcher-kva.de"_s
        << u"\"x@xn--bcher-kva.de\"@b\u00fccher.de"_s << true << false;
    QTest::newRow("non-Latin-1 domain") << u"j@xn--r8jz45g.jp"_s << u"j@\u4f8b\u3048.jp"_s << true
                                        << true;
    QTest::newRow("ASCII domain") << u"j@example.org"_s << u"j@example.org"_s << true << true;
    QTest::newRow("no @") << u"joe"_s << u"joe"_s << true << true;
}

// The list of domains that do not convert depends on no column, so it is run again for each row.
void tst_AddressNormalization::idn()
{
    QFETCH(QString, ace);
    QFETCH(QString, unicode);
    QFETCH(bool, fromAce);
    QFETCH(bool, toAce);
    if (fromAce)
        QCOMPARE(fromIdn(ace), unicode);
    if (toAce)
        QCOMPARE(toIdn(unicode), ace);

    // Domains Qt cannot convert come back unchanged in both directions,
    // however they are written.
    for (const QString &bad : {u"j@exa mple.com"_s, u"j@"_s, u"j@a..b"_s, u"j@[1.2.3.4]"_s,
                               u"j@xn--.com"_s, u"j@\u4f8b\u3048 x.jp"_s}) {
        QCOMPARE(fromIdn(bad), bad);
        QCOMPARE(toIdn(bad), bad);
    }
}

// One input has two expected results. The decoded column has encoded words read and domains in
// Unicode; the encoded column keeps the words as written and has domains in ACE form.
void tst_AddressNormalization::normalizeLists_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("decoded"); // normalizeAddressesAndDecodeIdn
    QTest::addColumn<QString>("encoded"); // normalizeAddressesAndEncodeIdn

    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("separators rejoined")
        << u"a@b.c; Joe <d@e.f>,,  x@y.z"_s << u"a@b.c, Joe <d@e.f>, x@y.z"_s
        << u"a@b.c, Joe <d@e.f>, x@y.z"_s;
    // The unclosed bracket, the blank entry and the empty comment give nothing, not even a
    // separator, while the good address ahead of them survives.
    QTest::newRow("entries that do not parse are dropped")
        << u"a@b.c, Joe <d@e.f, , ()"_s << u"a@b.c"_s << u"a@b.c"_s;
    QTest::newRow("only bad entries") << u"<x, ()"_s << QString() << QString();
    // In the encoded column the word is not read, so its = and ? count as characters that need
    // quotes. Decoded, the name is letters and a space and needs none.
    QTest::newRow("B word in the name, ACE domain")
        << u"=?UTF-8?B?Sm9lIETDtmU=?= <joe@xn--bcher-kva.de>"_s
        << u"Joe D\u00f6e <joe@b\u00fccher.de>"_s
        << u"\"=?UTF-8?B?Sm9lIETDtmU=?=\" <joe@xn--bcher-kva.de>"_s;
    QTest::newRow("Unicode domain")
        << u"J\u00f6rg <j@b\u00fccher.de>"_s << u"J\u00f6rg <j@b\u00fccher.de>"_s
        << u"J\u00f6rg <j@xn--bcher-kva.de>"_s;
    QTest::newRow("B word in the comment")
        << u"j@e.o (=?ISO-8859-1?B?SvZyZw==?=)"_s << u"J\u00f6rg <j@e.o>"_s
        << u"\"=?ISO-8859-1?B?SvZyZw==?=\" <j@e.o>"_s;
    // The blank between the two adjacent words is dropped, and the one in the result comes from
    // the underscore that opens the second word. The names stay unquoted because a comment
    // follows.
    QTest::newRow("Q words in name and comment, whitespace between words dropped")
        << u"=?ISO-8859-1?Q?J=F6rg?= =?UTF-8?Q?_M=C3=BCller?= (=?utf-8?q?B=C3=BCro?=) <j@e.o>"_s
        << u"J\u00f6rg M\u00fcller (B\u00fcro) <j@e.o>"_s
        << u"=?ISO-8859-1?Q?J=F6rg?= =?UTF-8?Q?_M=C3=BCller?= (=?utf-8?q?B=C3=BCro?=) <j@e.o>"_s;
    // The comma appears only once =2C is decoded, so the need for quotes has to be judged on the
    // decoded name. Unquoted, the comma would split the entry when the list is read again.
    QTest::newRow("decoded name that needs quotes")
        << u"=?UTF-8?Q?Doe=2C_J=C3=B6rg?= <j@e.o>"_s << u"\"Doe, J\u00f6rg\" <j@e.o>"_s
        << u"\"=?UTF-8?Q?Doe=2C_J=C3=B6rg?=\" <j@e.o>"_s;
    QTest::newRow("no decoding in the address")
        << u"<=?UTF-8?B?YQ==?=@e.o>"_s << u"=?UTF-8?B?YQ==?=@e.o"_s << u"=?UTF-8?B?YQ==?=@e.o"_s;
    QTest::newRow("domain that does not convert is kept")
        << u"Joe <joe@exa mple.com>"_s << u"Joe <joe@exa mple.com>"_s << u"Joe <joe@exa mple.com>"_s;
    QTest::newRow("name and comment")
        << u"\"Doe, Joe\" (work) <j@e.o>"_s << u"\"Doe, Joe\" (work) <j@e.o>"_s
        << u"\"Doe, Joe\" (work) <j@e.o>"_s;
    // Mail as it comes
    QTest::newRow("character split across words in the name")
        << u"=?utf-8?b?0LTQvtGB0YLQsNCy0LvQ?= =?utf-8?b?tdC90L4=?= <x@y.org>"_s
        << u"\u0434\u043e\u0441\u0442\u0430\u0432\u043b\u0435\u043d\u043e <x@y.org>"_s
        << u"\"=?utf-8?b?0LTQvtGB0YLQsNCy0LvQ?= =?utf-8?b?tdC90L4=?=\" <x@y.org>"_s;
    // An address without a name is written bare, but here the address is empty, and the brackets
    // are all that shows there was one.
    QTest::newRow("null sender keeps its brackets")
        << u"Mail Delivery System <>"_s << u"Mail Delivery System <>"_s
        << u"Mail Delivery System <>"_s;
    // Groups stay groups, written as GMime and Python's email write them
    QTest::newRow("groups kept")
        << u"undisclosed-recipients: ;, Friends: a@x.org, \"B, C\" <b@y.org>;, d@z.org"_s
        << u"undisclosed-recipients: ;, Friends: a@x.org, \"B, C\" <b@y.org>;, d@z.org"_s
        << u"undisclosed-recipients: ;, Friends: a@x.org, \"B, C\" <b@y.org>;, d@z.org"_s;
    QTest::newRow("empty group written with its blank")
        << u"undisclosed-recipients:;"_s << u"undisclosed-recipients: ;"_s
        << u"undisclosed-recipients: ;"_s;
    // The input group has no closing semicolon and the result gains one. The double blanks inside
    // the group's name stay, while its members are separated anew.
    QTest::newRow("group name keeps its words, members normalised")
        << u"Friends  of  mine:a@x.org,b@y.org"_s << u"Friends  of  mine: a@x.org, b@y.org;"_s
        << u"Friends  of  mine: a@x.org, b@y.org;"_s;
    // In the encoded column the group's name keeps its encoded word without quotes, unlike the
    // display name in the B word row above.
    QTest::newRow("encoded group name decoded")
        << u"=?UTF-8?Q?Fr=C3=BCnde?=: Jo <j@b\u00fccher.de>;"_s << u"Fr\u00fcnde: Jo <j@b\u00fccher.de>;"_s
        << u"=?UTF-8?Q?Fr=C3=BCnde?=: Jo <j@xn--bcher-kva.de>;"_s;
    QTest::newRow("missing comma gives two addresses")
        << u"Bob <bob@x.org> Bobby <bobby@x.org>"_s << u"Bob <bob@x.org>, Bobby <bobby@x.org>"_s
        << u"Bob <bob@x.org>, Bobby <bobby@x.org>"_s;
}

void tst_AddressNormalization::normalizeLists()
{
    QFETCH(QString, list);
    QFETCH(QString, decoded);
    QFETCH(QString, encoded);
    QCOMPARE(normalizeAddressesAndDecodeIdn(list), decoded);
    QCOMPARE(normalizeAddressesAndEncodeIdn(list), encoded);
}

// Many entries whose names hold a word with an unknown codec: one call of
// the normalisation logs five warnings and the number left out, as a single
// header value would.
void tst_AddressNormalization::normalizeWarningFlood()
{
    // Each of the 300 entries holds one word with the codec zz, and the separator after the last
    // entry adds no empty address.
    const QString list = u"=?UTF-8?zz?Joe?= <j@e.o>, "_s.repeated(300);
    QString normalized;
    QStringList seen;
    {
        // The log lives only for this one call. Its messages are taken into seen inside the block,
        // because log is gone after it.
        const MessageLog log(QtWarningMsg);
        normalized = normalizeAddressesAndDecodeIdn(list);
        seen = log.messages();
    }
    QCOMPARE(normalized, QStringList(300, u"\"=?UTF-8?zz?Joe?=\" <j@e.o>"_s).join(u", "_s));
    // Five warnings and 295 left out make 300, one for each entry: the limit covers the whole call
    // and does not start again at each address.
    QStringList expected(5, u"Unknown codec \" \"zz\" \" requested!"_s);
    expected.append(u"Unknown codec ... 295 more left out"_s);
    QCOMPARE(seen, expected);
}

void tst_AddressNormalization::mailtoRoundTrip_data()
{
    QTest::addColumn<QString>("mailbox");

    QTest::newRow("ASCII") << u"joe@example.org"_s;
    QTest::newRow("name and address") << u"Joe Doe <joe@example.org>"_s;
    QTest::newRow("non-ASCII name") << u"J\u00f6rg M\u00fcller <j@e.o>"_s;
    // Left unescaped, the ? would end the path and start a query, the # would start a fragment,
    // and the % could be taken for an escape.
    QTest::newRow("percent and URL specials") << u"50% ?a=b&c#d <j@e.o>"_s;
    QTest::newRow("non-ASCII address") << u"j\u00f6rg@b\u00fccher.de"_s;
}

void tst_AddressNormalization::mailtoRoundTrip()
{
    QFETCH(QString, mailbox);
    const QUrl url = encodeMailtoUrl(mailbox);
    QCOMPARE(url.scheme(), u"mailto"_s);
    // Pins the order of the two encodings: with the percent escapes undone, the path is the RFC
    // 2047 form of the mailbox, not its plain text.
    QCOMPARE(url.path(QUrl::FullyDecoded).toLatin1(),
             Tarsin::encodeRFC2047String(mailbox, QByteArrayLiteral("utf-8")));
    QCOMPARE(VelEmailAddress::decodeMailtoUrl(url), mailbox);
    // Through its text form, as it would travel in a link.
    QCOMPARE(VelEmailAddress::decodeMailtoUrl(QUrl::fromEncoded(url.toEncoded(), QUrl::StrictMode)), mailbox);
}

void tst_AddressNormalization::decodeMailtoUrl_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("mailbox");

    QTest::newRow("plain") << QUrl(u"mailto:joe@example.org"_s) << u"joe@example.org"_s;
    QTest::newRow("percent escapes, then the encoded word")
        << QUrl(u"mailto:%3D%3FUTF-8%3FB%3FSsO2cmc%3D%3F%3D%20%3Cj@e.o%3E"_s)
        << u"J\u00f6rg <j@e.o>"_s;
    // Two layers on one character: %3DF6 becomes =F6, which the Q word reads as byte F6, ö in
    // ISO-8859-1.
    QTest::newRow("Q word") << QUrl(u"mailto:%3D%3FISO-8859-1%3FQ%3FJ%3DF6rg%3F%3D%20%3Cj@e.o%3E"_s)
                            << u"J\u00f6rg <j@e.o>"_s;
    // No encoded word here: the escaped bytes C3 B6 are themselves the UTF-8 form of ö.
    QTest::newRow("percent-encoded UTF-8") << QUrl(u"mailto:J%C3%B6rg%20%3Cj@e.o%3E"_s)
                                           << u"J\u00f6rg <j@e.o>"_s;
}

void tst_AddressNormalization::decodeMailtoUrl()
{
    QFETCH(QUrl, url);
    QFETCH(QString, mailbox);
    QCOMPARE(VelEmailAddress::decodeMailtoUrl(url), mailbox);
}

// The slots run without an application object. The .moc include after this line is needed because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(tst_AddressNormalization)
#include "tst_addressnormalization.moc"
