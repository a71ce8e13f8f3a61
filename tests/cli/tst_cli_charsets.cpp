// tarsin entities and tarsin charsets: output, exit statuses and messages,
// run as a separate process.

#include "clitool.h"

#include <QtTest/QtTest>

using namespace Qt::StringLiterals;

namespace {

using Run = ToolRun;

} // namespace

// Runs the tarsin tool as a child process and checks what its entities and charsets commands
// print, on which stream and with which exit status. The _data methods fill tables whose rows
// QtTest feeds one at a time to output() and badUse(), so a new case of those kinds needs only a
// new row. The other tests chain or compare several runs. No state is shared between tests, so
// they can run in any order.
class TestCliCharsets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void output_data();
    void output();
    void badUse_data();
    void badUse();
    void toThenResolveRoundTrips();
    void charsetListings();
};

void TestCliCharsets::output_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expectedOut");
    QTest::addColumn<int>("expectedExit");
    QTest::addColumn<QByteArray>("expectedErr");

    QTest::newRow("resolve arguments")
        << QStringList{u"entities"_s, u"resolve"_s, u"a &lt; b &amp;&amp; c"_s, u"&#65;&#x42;"_s}
        << QByteArray() << QByteArray("a < b && c\nAB\n") << 0 << QByteArray();
    QTest::newRow("resolve beyond U+FFFF")
        << QStringList{u"entities"_s, u"resolve"_s, u"&#x1F600; &#128512;"_s}
        << QByteArray() << QByteArray("\xF0\x9F\x98\x80 \xF0\x9F\x98\x80\n") << 0 << QByteArray();
    // The CR LF of the input comes out as LF. An unknown name and an ampersand followed by a space
    // are not entities, so they pass through unchanged and the exit status stays 0.
    QTest::newRow("resolve standard input")
        << QStringList{u"entities"_s, u"resolve"_s}
        << QByteArray("caf&eacute;\r\n&nosuch; & amp;\n") << QByteArray("caf\xC3\xA9\n&nosuch; & amp;\n")
        << 0 << QByteArray();
    // The ampersand is optional, and numbers may be hexadecimal or decimal: 8364 is 0x20AC, the
    // euro sign, which is E2 82 AC in UTF-8.
    QTest::newRow("from named and numeric")
        << QStringList{u"entities"_s, u"from"_s, u"amp"_s, u"#xE9"_s, u"&#8364"_s}
        << QByteArray() << QByteArray("&\n\xC3\xA9\n\xE2\x82\xAC\n") << 0 << QByteArray();
    // Without --prefix the semicolon is not accepted. A failed argument still gives an empty line,
    // so output lines stay in step with arguments, and euro after it is still converted although
    // the exit status is 1.
    QTest::newRow("from not an entity")
        << QStringList{u"entities"_s, u"from"_s, u"amp"_s, u"amp;"_s, u"euro"_s}
        << QByteArray() << QByteArray("&\n\n\xE2\x82\xAC\n") << 1
        << QByteArray("tarsin: not an entity: 'amp;'\n");
    // Unlike resolve, from rejects a character above U+FFFF.
    QTest::newRow("from beyond U+FFFF")
        << QStringList{u"entities"_s, u"from"_s, u"#x1F600"_s}
        << QByteArray() << QByteArray("\n") << 1 << QByteArray("tarsin: not an entity: '#x1F600'\n");
    // The match may end before the argument does: nbsp; gives 4 and amp;more gives 3, both counted
    // without the semicolon.
    QTest::newRow("from --prefix --code")
        << QStringList{u"entities"_s, u"from"_s, u"--prefix"_s, u"--code"_s, u"nbsp;"_s, u"amp;more"_s, u"nbsp"_s}
        << QByteArray() << QByteArray("U+00A0\t4\nU+0026\t3\nU+00A0\t8\n") << 0 << QByteArray();
    QTest::newRow("from standard input")
        << QStringList{u"entities"_s, u"from"_s, u"--code"_s}
        << QByteArray("thetasym\n#65\n") << QByteArray("U+03D1\nU+0041\n") << 0 << QByteArray();
    // The emoji is two UTF-16 units in the QString but must become one reference, not one for each
    // surrogate.
    QTest::newRow("to")
        << QStringList{u"entities"_s, u"to"_s, u"A\u00E9"_s, u"\U0001F600"_s}
        << QByteArray() << QByteArray("&#x41;&#xe9;\n&#x1f600;\n") << 0 << QByteArray();
    // An empty argument still counts as text to convert and gives an empty line.
    QTest::newRow("to, empty text")
        << QStringList{u"entities"_s, u"to"_s, QString()}
        << QByteArray() << QByteArray("\n") << 0 << QByteArray();
}

void TestCliCharsets::output()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expectedOut);
    QFETCH(int, expectedExit);
    QFETCH(QByteArray, expectedErr);
    const Run run = runTool(args, input);
    // A failing QCOMPARE leaves the method, so differing text is reported before a differing exit
    // status.
    QCOMPARE(run.out, expectedOut);
    QCOMPARE(run.err, expectedErr);
    QCOMPARE(run.exitCode, expectedExit);
}

void TestCliCharsets::badUse_data()
{
    QTest::addColumn<QStringList>("args");
    // Holds just a part of the message; badUse() checks the prefix and the line count itself.
    QTest::addColumn<QByteArray>("expectedErr");

    QTest::newRow("entities without action") << QStringList{u"entities"_s} << QByteArray("missing action");
    QTest::newRow("entities, unknown action")
        << QStringList{u"entities"_s, u"decode"_s} << QByteArray("unknown action 'decode'");
    // The word after entities is taken as the action even when it looks like an option, so the
    // message quotes it with its dashes.
    QTest::newRow("entities, option for action")
        << QStringList{u"entities"_s, u"--prefix"_s} << QByteArray("unknown action '--prefix'");
    QTest::newRow("entities from, unknown option")
        << QStringList{u"entities"_s, u"from"_s, u"--length"_s, u"amp"_s} << QByteArray("Unknown option 'length'");
    QTest::newRow("charsets, argument")
        << QStringList{u"charsets"_s, u"UTF-8"_s} << QByteArray("unexpected argument 'UTF-8'");
    QTest::newRow("charsets, unknown option")
        << QStringList{u"charsets"_s, u"--sorted"_s} << QByteArray("Unknown option 'sorted'");
}

void TestCliCharsets::badUse()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, expectedErr);
    const Run run = runTool(args);
    // Wrong use gives 2, whereas text that is not an entity gives 1 in output_data().
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.startsWith("tarsin: ") && run.err.contains(expectedErr), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
}

void TestCliCharsets::toThenResolveRoundTrips()
{
    const QString text = u"<a href=\"x\">caf\u00E9 & \u20AC \U0001F600</a>;"_s;
    const Run to = runTool({u"entities"_s, u"to"_s, text});
    QCOMPARE(to.exitCode, 0);
    // References are written as &#x41; so a C-style 0x prefix must not slip in.
    QVERIFY(!to.out.contains("0x"));
    // The output of the first run, with its final newline, is the input of the second; resolve
    // keeps that newline, hence the one added to the expected text.
    const Run back = runTool({u"entities"_s, u"resolve"_s}, to.out);
    QCOMPARE(back.exitCode, 0);
    QCOMPARE(QString::fromUtf8(back.out), text + u'\n');
}

void TestCliCharsets::charsetListings()
{
    const Run plain = runTool({u"charsets"_s});
    QCOMPARE(plain.exitCode, 0);
    // Splitting 46 terminated lines gives 47 parts, the last one empty; mid() drops it so that
    // last() is a real name.
    const QList<QByteArray> names = plain.out.split('\n').mid(0, 46);
    QCOMPARE(plain.out.count('\n'), 46);
    QCOMPARE(names.first(), QByteArray("Big5"));
    QCOMPARE(names.last(), QByteArray("windows-949"));

    const Run descriptive = runTool({u"charsets"_s, u"--descriptive"_s});
    QCOMPARE(descriptive.exitCode, 0);
    QCOMPARE(descriptive.out.count('\n'), 46);
    QVERIFY(descriptive.out.startsWith("Arabic ( ISO 8859-6 )\nArabic ( cp 1256 )\n"));
    QVERIFY(descriptive.out.endsWith("Western European ( cp 1252 )\n"));

    // 16 scripts, each followed by its encodings, indented.
    const Run byScript = runTool({u"charsets"_s, u"--by-script"_s});
    QCOMPARE(byScript.exitCode, 0);
    // 16 headings and 46 encodings make 62 lines, so grouping must neither drop nor repeat an
    // encoding.
    QCOMPARE(byScript.out.count('\n'), 16 + 46);
    QVERIFY(byScript.out.startsWith("Western European\n  ISO 8859-1\n  ISO 8859-15\n"));
    QVERIFY(byScript.out.endsWith("Other\n  windows-1258\n  IBM874\n  TSCII\n"));

    const Run both = runTool({u"charsets"_s, u"--by-script"_s, u"--descriptive"_s});
    QCOMPARE(both.exitCode, 0);
    QCOMPARE(both.out.count('\n'), 16 + 46);
    // The leading newline ties Hebrew to the start of a line, as a heading and not as part of an
    // indented entry.
    QVERIFY(both.out.contains("\nHebrew\n  Hebrew ( ISO 8859-8 )\n  Hebrew ( ISO 8859-8-I )\n"));

    // Help must succeed at both levels, even where the action is missing.
    for (const QStringList &args : {QStringList{u"charsets"_s, u"--help"_s},
                                    QStringList{u"entities"_s, u"--help"_s},
                                    QStringList{u"entities"_s, u"to"_s, u"--help"_s}}) {
        const Run help = runTool(args);
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.contains("Usage:"));
    }
}

QTEST_GUILESS_MAIN(TestCliCharsets)

#include "tst_cli_charsets.moc"
