// parseAddressHeader: address header values as messages carry them, folded,
// with encoded words, groups, bounces and missing commas, read into the
// mailboxes a mail client shows.
#include <tarsin/headerwords.h>
#include <tarsin/velemailaddress.h>

#include <QtTest/QTest>

#include <random>

using namespace VelEmailAddress;

class tst_AddressHeader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void encodedReadsBack();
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

    QTest::newRow("escaped blank at the end of a part kept")
        << QByteArray("<a\\ >, Ann\\  <b@x.org>, c\\ (x) <c@x.org>, G\\\t: d\\\t\t;")
        << QStringList{"|a\\ ", "Ann |b@x.org", "c |c@x.org", "|d\\\t"};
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
    // A byte-order mark before the value is not text, in either form.
    QTest::newRow("byte-order mark first") << QByteArray("\xEF\xBB\xBF, a@b.c") << QStringList{"|a@b.c"};
    // Found by fuzzing: the text form of two marks kept one of them.
    QTest::newRow("two byte-order marks")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF, a@b.c") << QStringList{"|a@b.c"};
    QTest::newRow("two byte-order marks alone") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF")
                                                << QStringList{};
}

void tst_AddressHeader::parse()
{
    QFETCH(QByteArray, value);
    QFETCH(QStringList, mailboxes);
    QCOMPARE(written(parseAddressHeader(QByteArrayView(value))), mailboxes);
    const QString text = QString::fromUtf8(value);
    QCOMPARE(parseAddressHeader(QStringView(text)), parseAddressHeader(QByteArrayView(value)));
    // fromUtf8() dropped the mark; the text form reads it as the bytes do.
    if (value.startsWith("\xEF\xBB\xBF")) {
        const QString marked = QChar(0xFEFF) + text;
        QCOMPARE(parseAddressHeader(QStringView(marked)), parseAddressHeader(QByteArrayView(value)));
    }
}

// Random address lists built from a table of pieces (names that need
// quoting or encoding, addresses with comments, IDN domains, quoted local
// parts, the null address; comments with nesting, escapes and non-ASCII
// words; groups; ",", ";" and missing commas between entries): the address
// header encoder's output reads back as the mailboxes that the list reads
// as, and is ASCII unless a local part is not (or a domain has no ACE form).
void tst_AddressHeader::encodedReadsBack()
{
    static const char *const names[] = {
        "", "Joe", "J\xc3\xb6rg M\xc3\xbcller", "\"Doe, John\"", "J. Smith", "Zo\xc3\xab",
        "\"a  b\"", "Ann (middle) Lee", "\xd0\x9f\xd1\x91\xd1\x82\xd1\x80", "\xe6\x9d\x8e \xe5\x9b\x9b",
        "\xf0\x9f\x98\x80 Emoji", "\"Quote \\\"q\\\"\"", "O'Brien", "\"  spaced \"",
        "M\xc3\xbcller, J.", "a\tb", "=?no", "\"Z\xc3\xbc, x\"",
    };
    static const char *const addresses[] = {
        "a@x.org", "jo.e@b\xc3\xbc" "cher.de", "\"john doe\"@x.org", "pete(his account)@silly.test(host)",
        "", "x . y @ z . org", "z\xc3\xab@b\xc3\xbc" "cher.de", "test at example.com",
    };
    static const char *const comments[] = {
        "", "(work)", "(B\xc3\xbcro, 2)", "(a (nested) \xc3\xbc)", "(\\) escaped)", "(\xc3\xa9t\xc3\xa9  \xc3\xa9)",
    };
    static const char *const separators[] = {", ", "; ", " ", ",", ",\t"};
    static const char *const groups[] = {"Friends", "Fr\xc3\xbcnde", "undisclosed-recipients", "\"A: B\""};
    static const char *const charsets[] = {"UTF-8", "ISO-8859-1"};

    std::mt19937 random(2047);
    const auto pick = [&](const auto &table) { return QByteArray(table[random() % std::size(table)]); };
    const auto mailbox = [&] {
        const QByteArray name = pick(names);
        const QByteArray address = pick(addresses);
        const QByteArray comment = pick(comments);
        switch (random() % 3) {
        case 0:
            return name + " <" + address + "> " + comment;
        case 1:
            return comment + " " + name + " <" + address + ">";
        default:
            return (address.isEmpty() ? QByteArray("a@b.c") : address) + " " + comment;
        }
    };
    for (int round = 0; round < 3000; ++round) {
        QByteArray list;
        for (int n = int(random() % 4) + 1; n > 0; --n) {
            if (!list.isEmpty())
                list += pick(separators);
            if (random() % 5 == 0) {
                list += pick(groups) + ":";
                for (int m = int(random() % 3); m > 0; --m)
                    list += " " + mailbox() + (m > 1 ? "," : "");
                list += ";";
            } else {
                list += mailbox();
            }
        }
        const QString text = QString::fromUtf8(list);
        const QByteArray charset = pick(charsets);
        const QByteArray encoded = Tarsin::encodeRFC2047AddressHeader(text, "To", charset);
        const QList<Mailbox> expected = parseAddressHeader(QStringView(text));
        if (parseAddressHeader(QByteArrayView(encoded)) != expected) {
            qWarning() << "list" << text << "encoded" << encoded;
            QCOMPARE(written(parseAddressHeader(QByteArrayView(encoded))), written(expected));
        }
        bool nonAsciiLocalPart = false;
        for (const Mailbox &m : expected) {
            // A bare "address" without "@" ("M\u00fcller" of an unquoted
            // "M\u00fcller, J.") is all local part.
            const qsizetype at = m.address.lastIndexOf(u'@');
            const QStringView local = QStringView(m.address).first(at < 0 ? m.address.size() : at);
            const auto nonAscii = [](QStringView t) {
                return std::any_of(t.begin(), t.end(), [](QChar c) { return c.unicode() > 0x7f; });
            };
            // A domain that is no IDN ("x.org  Friends: y") has no ACE form either.
            nonAsciiLocalPart = nonAsciiLocalPart || nonAscii(local) || nonAscii(toIdn(m.address));
        }
        if (!nonAsciiLocalPart) {
            for (const char c : encoded)
                QVERIFY2(uchar(c) < 0x80, encoded.constData());
        }
    }
}

QTEST_APPLESS_MAIN(tst_AddressHeader)
#include "tst_addressheader.moc"
