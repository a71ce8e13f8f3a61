// tarsin address: every subcommand through the built tool, with arguments
// and with standard input, its output and its exit status.
#include "clitool.h"

#include <tarsin/velemailaddress.h>

#include <QtTest/QTest>

using namespace Qt::StringLiterals;

// Checks the address subcommands of the tool from the outside: a separate process is started for a
// row of test data, and its output, error text and exit status are compared with what the row
// expects. Qt Test calls a slot once for each row that the slot of the same name plus _data has
// added, so column names must agree between the two. run() compares exact bytes, badUse() the form
// of the refusal, and longList() takes its expected output from the library's own splitter instead
// of a literal. All three start the process through runAddress().
class tst_CliAddress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void run_data();
    void run();
    void badUse_data();
    void badUse();
    void longList_data();
    void longList();
};

namespace {

using Result = ToolRun;

// Runs "tarsin address" with args.
Result runAddress(const QStringList &args, const QByteArray &input)
{
    // Rows hold just what follows the word "address", so an empty args runs the bare "tarsin
    // address".
    return runTool(QStringList{u"address"_s} + args, input);
}

} // namespace

// Exit status in these rows is 0 for success and 1 when an input fails or the answer is negative.
// A negative answer such as "different" still belongs in output; text in errors means that an
// input could not be processed.
void tst_CliAddress::run_data()
{
    // Row values are streamed in the order of these columns and must have the exact column type,
    // hence the QByteArray around the byte strings.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("errors"); // standard error

    // The comma inside the quotes does not split, and the semicolon separates like a comma, so
    // this gives three entries.
    QTest::newRow("split") << QStringList{u"split"_s, u"a@b.c, \"x, y\" <d@e.f>; g@h.i"_s}
                           << QByteArray() << QByteArray("a@b.c\n\"x, y\" <d@e.f>\ng@h.i\n") << 0 << QByteArray();
    // A filter: its lines are the entries, not answers about an input.
    QTest::newRow("split, standard input")
        << QStringList{u"split"_s} << QByteArray("a@b.c, d@e.f\r\ng@h.i\n")
        << QByteArray("a@b.c\nd@e.f\ng@h.i\n") << 0 << QByteArray();
    // With a single input the lines carry no prefix. The argument holds U+00F6 and the output is
    // UTF-8, so it comes back as the bytes C3 B6.
    QTest::newRow("parse")
        << QStringList{u"parse"_s, u"J\u00f6rg (work) <j@e.o>"_s} << QByteArray()
        << QByteArray("Display name: J\xc3\xb6rg\nAddress: j@e.o\nComment: work\n") << 0 << QByteArray();
    // What cannot be parsed is a failure, told on standard error.
    QTest::newRow("parse, failure gives the message")
        << QStringList{u"parse"_s, u"Joe <j@e.o"_s} << QByteArray() << QByteArray()
        << 1
        << QByteArray("tarsin: Joe <j@e.o: The email address you entered is not valid because "
                      "it contains an unclosed angle bracket.\n");
    // With more than one input, each answer line starts with the input it belongs to. The failure
    // of the first input does not stop the second, but it does set the exit status; empty fields
    // keep their label and the space after it.
    QTest::newRow("parse, two inputs, one fails")
        << QStringList{u"parse"_s, u"Joe <j@e.o"_s, u"a@b.c"_s} << QByteArray()
        << QByteArray("a@b.c: Display name: \na@b.c: Address: a@b.c\na@b.c: Comment: \n")
        << 1
        << QByteArray("tarsin: Joe <j@e.o: The email address you entered is not valid because "
                      "it contains an unclosed angle bracket.\n");
    QTest::newRow("validate, valid") << QStringList{u"validate"_s, u"Joe <j@e.o>"_s} << QByteArray()
                                     << QByteArray("The email address you entered is valid.\n")
                                     << 0 << QByteArray();
    // The verdict is the answer that was asked for, so unlike in parse it goes to standard output
    // even for an invalid address, and standard error stays empty.
    QTest::newRow("validate, one of two invalid")
        << QStringList{u"validate"_s} << QByteArray("j@e.o\n<@e.o>\n")
        << QByteArray("j@e.o: The email address you entered is valid.\n"
                      "<@e.o>: The email address you entered is not valid because it does not "
                      "contain a local part.\n")
        << 1 << QByteArray();
    QTest::newRow("validate-list, bad entry")
        << QStringList{u"validate-list"_s, u"a@b.c, alice@example.org)Alice("_s} << QByteArray()
        << QByteArray("The email address you entered is not valid because it contains unclosed "
                      "comments/brackets. Bad entry: alice@example.org)Alice(\n")
        << 1 << QByteArray();
    QTest::newRow("validate-list, valid")
        << QStringList{u"validate-list"_s, u"a@b.c; d@e.f"_s} << QByteArray()
        << QByteArray("The email address you entered is valid.\n") << 0 << QByteArray();
    QTest::newRow("simple, valid") << QStringList{u"simple"_s, u"joe@example.org"_s} << QByteArray()
                                   << QByteArray("valid\n") << 0 << QByteArray();
    // A display name is refused here, although validate accepts the same form.
    QTest::newRow("simple, invalid")
        << QStringList{u"simple"_s, u"Joe <joe@example.org>"_s} << QByteArray()
        << QByteArray("The email address you entered is not valid. It does not seem to contain "
                      "an actual email address, i.e. something of the form joe@example.org.\n")
        << 1 << QByteArray();
    QTest::newRow("extract") << QStringList{u"extract"_s, u"\"Doe, J\" <j@d.o>"_s} << QByteArray()
                             << QByteArray("j@d.o\n") << 0 << QByteArray();
    // The comma stands outside quotes here, so the input is a list, which extract refuses; in the
    // row above, the quoted comma is part of the name.
    QTest::newRow("extract, list fails")
        << QStringList{u"extract"_s, u"a@b.c, d@e.f"_s} << QByteArray() << QByteArray() << 1
        << QByteArray("tarsin: a@b.c, d@e.f: The email address you have entered is not valid "
                      "because it contains an unexpected comma.\n");
    QTest::newRow("extract, unclosed bracket")
        << QStringList{u"extract"_s, u"Joe <joe@x.org"_s} << QByteArray() << QByteArray() << 1
        << QByteArray("tarsin: Joe <joe@x.org: The email address you entered is not valid "
                      "because it contains an unclosed angle bracket.\n");
    // Standard input gives one input per line, and the whole line serves as prefix. The third line
    // is still answered after the second has failed.
    QTest::newRow("extract, three inputs, one fails")
        << QStringList{u"extract"_s} << QByteArray("a <a@b.c>\nJoe <joe@x.org\n<d@e.f>\n")
        << QByteArray("a <a@b.c>: a@b.c\n<d@e.f>: d@e.f\n") << 1
        << QByteArray("tarsin: Joe <joe@x.org: The email address you entered is not valid "
                      "because it contains an unclosed angle bracket.\n");
    QTest::newRow("validate, three inputs")
        << QStringList{u"validate"_s, u"a@b.c"_s, u"x@"_s, u"y"_s} << QByteArray()
        << QByteArray("a@b.c: The email address you entered is valid.\n"
                      "x@: The email address you entered is not valid because it does not "
                      "contain a domain part.\n"
                      "y: The email address you entered is not valid because it does not "
                      "contain a @. You will not create valid messages if you do not change "
                      "your address.\n")
        << 1 << QByteArray();
    // Takes a list, which extract refuses, and answers with its first address; the quoted comma
    // must not end that first entry early.
    QTest::newRow("first") << QStringList{u"first"_s, u"\"Doe, J\" <j@d.o>, x@y.z"_s}
                           << QByteArray() << QByteArray("j@d.o\n") << 0 << QByteArray();
    // Without a display name before the address, the comment in parentheses supplies the name.
    QTest::newRow("name") << QStringList{u"name"_s, u"(Joe) joe@e.o"_s} << QByteArray()
                          << QByteArray("Address: joe@e.o\nName: Joe\n") << 0 << QByteArray();
    // A missing name is a negative answer: both labels are still printed and standard error stays
    // empty, but the status is 1.
    QTest::newRow("name, none") << QStringList{u"name"_s, u"joe@e.o"_s} << QByteArray()
                                << QByteArray("Address: joe@e.o\nName: \n") << 1 << QByteArray();
    QTest::newRow("compare, same")
        << QStringList{u"compare"_s, u"Joe <j@e.o>"_s, u"Ann <j@e.o>"_s} << QByteArray()
        << QByteArray("same\n") << 0 << QByteArray();
    QTest::newRow("compare, names must match")
        << QStringList{u"compare"_s, u"--match-name"_s, u"Joe <j@e.o>"_s, u"Ann <j@e.o>"_s}
        << QByteArray() << QByteArray("different\n") << 1 << QByteArray();
    // The two lines are the two values. They differ just in the case of the local part, and that
    // is enough for "different".
    QTest::newRow("compare, standard input")
        << QStringList{u"compare"_s} << QByteArray("j@e.o\nJ@e.o\n") << QByteArray("different\n")
        << 1 << QByteArray();
    // The encoded word and the xn-- domain are decoded, the comment becomes the name, and the
    // unclosed "<x" is dropped without changing the status. The expected literal is split after
    // \xb6 and \xbc because the next letters, e and c, are hex digits and would be read as part of
    // the escape.
    QTest::newRow("normalize")
        << QStringList{u"normalize"_s,
                       u"=?UTF-8?B?Sm9lIETDtmU=?= <joe@xn--bcher-kva.de>; (Ann) a@b.c, <x"_s}
        << QByteArray() << QByteArray("Joe D\xc3\xb6" "e <joe@b\xc3\xbc" "cher.de>, Ann <a@b.c>\n")
        << 0 << QByteArray();
    QTest::newRow("normalize --encode-idn")
        << QStringList{u"normalize"_s, u"--encode-idn"_s, u"J\u00f6rg <j@b\u00fccher.de>"_s}
        << QByteArray() << QByteArray("J\xc3\xb6rg <j@xn--bcher-kva.de>\n") << 0 << QByteArray();
    // An empty address is a valid result, not a failure: one empty line and status 0.
    QTest::newRow("extract, null sender")
        << QStringList{u"extract"_s, u"Mail Delivery System <>"_s} << QByteArray()
        << QByteArray("\n") << 0 << QByteArray();
    // RFC 5322 section 2.2.3: a line that begins with white space continues
    // the value before it.
    QTest::newRow("normalize, folded standard input")
        << QStringList{u"normalize"_s} << QByteArray("Joe\r\n <j@e.o>,\n\tAnn <a@b.c>\nx@y.z\n")
        << QByteArray("Joe <j@e.o>, Ann <a@b.c>\nx@y.z\n") << 0 << QByteArray();
    QTest::newRow("compare, folded standard input")
        << QStringList{u"compare"_s} << QByteArray("Joe\n <j@e.o>\nAnn\n\t<j@e.o>\n")
        << QByteArray("same\n") << 0 << QByteArray();
    // Name, tab, address. An entry without a name starts with the tab, the comment "work" is left
    // out when a name is present, and the two group members count as two although just a space
    // separates them.
    QTest::newRow("list")
        << QStringList{u"list"_s, u"Joe <j@x.org>, \"Doe, Ann\" <a@y.org> (work), b@z.org"_s,
                       u"Friends: Bob <bob@x.org> Bobby <bobby@x.org>;"_s}
        << QByteArray()
        << QByteArray("Joe\tj@x.org\nDoe, Ann\ta@y.org\n\tb@z.org\nBob\tbob@x.org\n"
                      "Bobby\tbobby@x.org\n")
        << 0 << QByteArray();
    // The second name is spread over two encoded words on two folded lines and must come out
    // without a gap between them. The empty group yields no line, while the null sender yields its
    // name, a tab and nothing after it.
    QTest::newRow("list, folded standard input")
        << QStringList{u"list"_s}
        << QByteArray("Joe\r\n Bloggs <joe@x.org>,\r\n =?utf-8?b?0LTQvtGB0YLQsNCy0LvQ?=\r\n"
                      " =?utf-8?b?tdC90L4=?= <d@xn--bcher-kva.de>\r\n"
                      "undisclosed-recipients: ;\r\nMail Delivery System <>\r\n")
        << QByteArray("Joe Bloggs\tjoe@x.org\n\xd0\xb4\xd0\xbe\xd1\x81\xd1\x82\xd0\xb0\xd0"
                      "\xb2\xd0\xbb\xd0\xb5\xd0\xbd\xd0\xbe\td@b\xc3\xbc" "cher.de\n"
                      "Mail Delivery System\t\n")
        << 0 << QByteArray();
    // The decoded tab, CR and LF become one space each, hence one space after a and two after b.
    // Left as they were, they would break the format of one line per entry with a tab between name
    // and address.
    QTest::newRow("list, tab and line break in a decoded name")
        << QStringList{u"list"_s, u"=?utf-8?q?a=09b=0D=0Ac?= <x@y.org>"_s} << QByteArray()
        << QByteArray("a b  c\tx@y.org\n") << 0 << QByteArray();
    // The name first becomes an encoded word and the result is then percent-encoded, so "?" turns
    // into %3F and "<" into %3C.
    QTest::newRow("mailto encode")
        << QStringList{u"mailto"_s, u"encode"_s, u"J\u00f6rg <j@e.o>"_s} << QByteArray()
        << QByteArray("mailto:=%3Futf-8%3FB%3FSsO2cmc=%3F=%20%3Cj@e.o%3E\n") << 0 << QByteArray();
    QTest::newRow("mailto decode")
        << QStringList{u"mailto"_s, u"decode"_s} << QByteArray("mailto:=%3Futf-8%3FB%3FSsO2cmc=%3F=%20%3Cj@e.o%3E\n")
        << QByteArray("J\xc3\xb6rg <j@e.o>\n") << 0 << QByteArray();
}

void tst_CliAddress::run()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, errors);

    const Result result = runAddress(args, input);
    // Text is compared before the status, so a failure shows what the tool said. When the tool
    // does not start, ToolRun keeps -1, which no row expects.
    QCOMPARE(result.out, output);
    QCOMPARE(result.err, errors);
    QCOMPARE(result.exitCode, exitCode);
}

void tst_CliAddress::badUse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode"); // 2 for wrong use, 1 for input that is no mailto URL

    QTest::newRow("no subcommand") << QStringList() << 2;
    QTest::newRow("unknown subcommand") << QStringList{u"bogus"_s} << 2;
    QTest::newRow("unknown option") << QStringList{u"split"_s, u"--bogus"_s, u"a@b.c"_s} << 2;
    QTest::newRow("compare with one value") << QStringList{u"compare"_s, u"a@b.c"_s} << 2;
    QTest::newRow("mailto without action") << QStringList{u"mailto"_s} << 2;
    // The command line is well formed and the value is at fault, so the status is 1.
    QTest::newRow("mailto decode of another scheme")
        << QStringList{u"mailto"_s, u"decode"_s, u"http://example.org/"_s} << 1;
}

void tst_CliAddress::badUse()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    const Result result = runAddress(args, QByteArray());
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, QByteArray());
    // Just the form of the refusal is fixed: one line with the tool's name in front and nothing on
    // standard output. The wording may change without breaking these rows.
    QVERIFY(result.err.startsWith("tarsin: "));
    QCOMPARE(result.err.count('\n'), 1);
}

// A list longer than the tool's pieces (1 MiB) goes to the splitter piece by
// piece: the entries are those of the whole list.
void tst_CliAddress::longList_data()
{
    // The list under test is unit repeated to about 3 MiB, then tail as its end. Units carry
    // separators in places where they do not split, so a cut in the wrong spot would change the
    // entries.
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QByteArray>("tail");
    QTest::newRow("plain") << QByteArray("Joe <joe@example.org>, ") << QByteArray("x@y.z");
    QTest::newRow("quotes, comments, empty entries")
        << QByteArray("\"Doe, J\" <j@d.o> (a, b), , ;,x@y.z; ") << QByteArray("end@x.org");
    QTest::newRow("groups") << QByteArray("Friends: a@x.org, b@y.org; c@z.org, ")
                            << QByteArray("d@x.org");
    QTest::newRow("route addresses") << QByteArray("<@a.org,@b.org:c@d.org>, ") << QByteArray("e@f.org");
    QTest::newRow("unmatched parenthesis at the end")
        << QByteArray("a@b.c, ") << QByteArray("x@y.z ) after@x.org, more@x.org");
}

void tst_CliAddress::longList()
{
    QFETCH(QByteArray, unit);
    QFETCH(QByteArray, tail);
    // The plain unit has 23 bytes, so 3145728 / 23 gives 136770 repeats, 3145710 bytes, plus 5 for
    // the tail. A cut at exactly 1 MiB would fall 6 bytes into a unit, inside its angle bracket.
    const QByteArray list = unit.repeated(3 * 1024 * 1024 / unit.size()) + tail;
    // The library splits the whole list in one call; the tool has to arrive at the same entries.
    const QStringList entries = VelEmailAddress::splitAddressList(QString::fromUtf8(list));
    const Result run = runAddress({u"split"_s}, list + '\n');
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QByteArray expected = entries.isEmpty() ? QByteArray() : entries.join(u'\n').toUtf8() + '\n';
    // Sizes go first, so that a lost or doubled entry shows up as two numbers before the contents
    // are compared.
    QCOMPARE(run.out.size(), expected.size());
    QVERIFY(run.out == expected);
}

QTEST_GUILESS_MAIN(tst_CliAddress)
#include "tst_cli_address.moc"
