// parseAddressHeader: address header values as messages carry them, folded,
// with encoded words, groups, bounces and missing commas, read into the
// mailboxes a mail client shows.
#include <tarsin/velemailaddress.h>

#include <QtTest/QTest>

using namespace VelEmailAddress;

class tst_AddressHeader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
};

namespace {

// "name|address" per mailbox, so that a failing comparison shows both.
QStringList written(const QList<Mailbox> &mailboxes)
{
    QStringList out;
    for (const Mailbox &mailbox : mailboxes)
        out.append(mailbox.displayName + u'|' + mailbox.address);
    return out;
}

} // namespace

void tst_AddressHeader::parse_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QStringList>("mailboxes");

    QTest::newRow("empty") << QByteArray() << QStringList();
    QTest::newRow("white space only") << QByteArray(" \t") << QStringList();

    // RFC 5322 section 3.4 forms
    QTest::newRow("name and address") << QByteArray("Joe Doe <joe@example.org>")
                                      << QStringList{"Joe Doe|joe@example.org"};
    QTest::newRow("bare addresses, ',' and ';'") << QByteArray("a@x.org, b@y.org; c@z.org")
                                                 << QStringList{"|a@x.org", "|b@y.org", "|c@z.org"};
    QTest::newRow("comments dropped")
        << QByteArray("joe@x.org (Joe Doe), John (Jr.) Doe <j@x.org> (work)")
        << QStringList{"|joe@x.org", "John Doe|j@x.org"};
    QTest::newRow("quoted name with a comma and escapes")
        << QByteArray("\"Doe, John \\\"JD\\\" \\\\o/\" <j@x.org>")
        << QStringList{"Doe, John \"JD\" \\o/|j@x.org"};
    QTest::newRow("white space in quotes kept, outside collapsed")
        << QByteArray("\"John   Doe\" <j@x.org>, Ann \t  Lee <a@x.org>, \"a\" \"b\" <b@x.org>")
        << QStringList{"John   Doe|j@x.org", "Ann Lee|a@x.org", "a b|b@x.org"};
    QTest::newRow("white space around the parts of the address")
        << QByteArray("< bob @ x.org >, <\"john doe\"@x.org>")
        << QStringList{"|bob@x.org", "|\"john doe\"@x.org"};
    // Obsolete syntax (RFC 5322 section 4.4): blanks around "." and "@" go,
    // other blanks are part of what was written
    QTest::newRow("blanks around dots and at signs")
        << QByteArray("john . doe @ x . org, <a. b@ c .d>")
        << QStringList{"|john.doe@x.org", "|a.b@c.d"};
    QTest::newRow("words of an address without brackets stay")
        << QByteArray("test at example.com (Dummy Person)") << QStringList{"|test at example.com"};
    QTest::newRow("quoted blanks stay") << QByteArray("<\"john  doe\" @x.org>")
                                        << QStringList{"|\"john  doe\"@x.org"};
    // Comments inside an address (RFC 5322 appendix A.5)
    QTest::newRow("comments inside the address")
        << QByteArray("Pete(A nice \\) chap) <pete(his account)@silly.test(his host)>")
        << QStringList{"Pete|pete@silly.test"};
    QTest::newRow("group with comments everywhere")
        << QByteArray("A Group(Some people)\r\n     :Chris Jones <c@(Chris's host.)public.example>,\r\n"
                      "         joe@example.org,\r\n  John <jdoe@one.test> (my dear friend); (the end of the group)")
        << QStringList{"Chris Jones|c@public.example", "|joe@example.org", "John|jdoe@one.test"};
    QTest::newRow("UTF-8 as it stands") << QByteArray("J\xc3\xb6rg <j@x.org>")
                                        << QStringList{QStringLiteral("Jörg|j@x.org")};
    QTest::newRow("IDN shown in Unicode") << QByteArray("Joe <joe@xn--bcher-kva.de>")
                                          << QStringList{QStringLiteral("Joe|joe@bücher.de")};

    // RFC 2047 encoded words in names
    QTest::newRow("Q word") << QByteArray("=?ISO-8859-1?Q?J=F6rg?= <j@x.org>")
                            << QStringList{QStringLiteral("Jörg|j@x.org")};
    QTest::newRow("character split across words")
        << QByteArray("=?utf-8?b?0LTQvtGB0YLQsNCy0LvQ?= =?utf-8?b?tdC90L4=?= <x@y.org>")
        << QStringList{QStringLiteral("доставлено|x@y.org")};
    QTest::newRow("word in a quoted string")
        << QByteArray("\"=?utf-8?q?J=C3=B6rg?= M.\" <j@x.org>")
        << QStringList{QStringLiteral("Jörg M.|j@x.org")};
    QTest::newRow("decoded quote and comma stay text")
        << QByteArray("=?utf-8?q?=22Doe=2C_J=22?= <j@x.org>") << QStringList{"\"Doe, J\"|j@x.org"};

    // RFC 5322 section 2.2.3: folded over several lines
    QTest::newRow("folded")
        << QByteArray("Joe\r\n Bloggs <joe@x.org>,\r\n\t=?utf-8?q?Ann?=\n <ann@y.org>")
        << QStringList{"Joe Bloggs|joe@x.org", "Ann|ann@y.org"};

    // Groups give their members
    QTest::newRow("empty group") << QByteArray("undisclosed-recipients: ;") << QStringList();
    QTest::newRow("group among addresses")
        << QByteArray("Friends: a@x.org, \"B, C\" <b@y.org>;, d@z.org")
        << QStringList{"|a@x.org", "B, C|b@y.org", "|d@z.org"};

    // Damage seen in real mail
    QTest::newRow("null sender of a bounce") << QByteArray("Mail Delivery System <>")
                                             << QStringList{"Mail Delivery System|"};
    QTest::newRow("missing comma")
        << QByteArray("Bob <bob@x.org> Bobby <bobby@x.org>")
        << QStringList{"Bob|bob@x.org", "Bobby|bobby@x.org"};
    QTest::newRow("entries that do not parse are left out")
        << QByteArray("a@x.org, Joe <j@x.org, Ann (x <a@y.org>, \"open")
        << QStringList{"|a@x.org"};
}

void tst_AddressHeader::parse()
{
    QFETCH(QByteArray, value);
    QFETCH(QStringList, mailboxes);
    QCOMPARE(written(parseAddressHeader(QByteArrayView(value))), mailboxes);
    const QString text = QString::fromUtf8(value);
    QCOMPARE(parseAddressHeader(QStringView(text)), parseAddressHeader(QByteArrayView(value)));
}

QTEST_APPLESS_MAIN(tst_AddressHeader)
#include "tst_addressheader.moc"
