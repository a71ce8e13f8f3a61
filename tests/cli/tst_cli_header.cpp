// tarsin header decode / encode: arguments, standard input, options, and
// bad use (one line on stderr, exit status 2).

#include "clitool.h"

#include <tarsin/codecs.h>

#include <QtTest/QtTest>

namespace {

using Run = ToolRun;

// Splits at single spaces and drops empty parts, so "header decode" gives two arguments. An
// argument that itself holds a blank, or is empty, cannot be written this way and has to be
// appended to the list with <<, as the rows below do for their header values.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Qt Test calls each test slot once for each row its _data slot adds. The rows of output() must
// succeed without a word on stderr, those of badUse() must fail with status 2, and longValue()
// takes its expected text from the library instead of from literals.
class tst_CliHeader : public QObject
{
    Q_OBJECT

private slots:
    void output_data();
    void output();
    void badUse_data();
    void badUse();
    void longValue_data();
    void longValue();
};

void tst_CliHeader::output_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // Each argument is a value of its own and gives one line. In the second, the blank between the
    // two adjacent encoded words is dropped and the "_" of the Q word stands for a space, hence "x
    // é y".
    QTest::newRow("decode arguments")
        << (words("header decode") << QStringLiteral("=?ISO-8859-1?Q?caf=E9?=")
                                   << QStringLiteral("x =?UTF-8?B?w6k=?= =?UTF-8?Q?_y?="))
        << QByteArray() << QByteArray("caf\xc3\xa9\nx \xc3\xa9 y\n");
    QTest::newRow("decode standard input, CR LF lines")
        << words("header decode") << QByteArray("=?UTF-8?Q?a?=\r\nplain\n")
        << QByteArray("a\nplain\n");
    // RFC 5322 section 2.2.3: a line that begins with white space continues
    // the value, so a folded Subject is one value and one line of output.
    QTest::newRow("decode folded values on standard input")
        << words("header decode")
        << QByteArray("=?utf-8?b?0LTQvtGB0YLQsNCy0LvQ?=\r\n =?utf-8?b?tdC90L4=?=\r\n"
                      "Re: a\n\tlong subject\nnext\n")
        << QByteArray("\xd0\xb4\xd0\xbe\xd1\x81\xd1\x82\xd0\xb0\xd0\xb2\xd0\xbb\xd0\xb5"
                      "\xd0\xbd\xd0\xbe\nRe: a\tlong subject\nnext\n");
    // Standard input is read as bytes, not as UTF-8 text.
    QTest::newRow("decode raw latin-1 word on standard input")
        << words("header decode --show-charset") << QByteArray("=?ISO-8859-1?Q?\xe9?=\n")
        << QByteArray("ISO-8859-1\t\xc3\xa9\n");
    // The charset comes before a tab, under its canonical name whatever case the input used. With
    // several encoded words it is that of the last one, here UTF-8 and not ISO-8859-1; a value
    // without encoded words gets "-".
    QTest::newRow("show charset")
        << (words("header decode --show-charset") << QStringLiteral("=?iso-8859-1?Q?a?= =?UTF-8?Q?b?=")
                                                  << QStringLiteral("=?koi8-r?Q?=C1?=")
                                                  << QStringLiteral("plain"))
        << QByteArray() << QByteArray("UTF-8\tab\nKOI8-R\t\xd0\xb0\n-\tplain\n");
    // The default overrides the charset the word names: the bytes C3 A9 are read as two ISO-8859-1
    // characters, "Ã" and "©", which are C3 83 C2 A9 in UTF-8.
    QTest::newRow("default charset only")
        << (words("header decode --default-only --default-charset ISO-8859-1 --show-charset")
            << QStringLiteral("=?UTF-8?Q?=C3=A9?="))
        << QByteArray() << QByteArray("ISO-8859-1\t\xc3\x83\xc2\xa9\n");
    // Here the default only steps in because x-none is no known charset: 80 in windows-1252 is the
    // euro sign, E2 82 AC in UTF-8.
    QTest::newRow("default charset for unknown words")
        << (words("header decode --default-charset windows-1252") << QStringLiteral("=?x-none?Q?=80?="))
        << QByteArray() << QByteArray("\xe2\x82\xac\n");

    // Only the word that needs it is encoded. Base64 is expected where it is shorter: "Wörld"
    // takes 8 characters in B and 10 in Q ("W=C3=B6rld"). In the next row Q wins with 6 against 8.
    QTest::newRow("encode --one-word, default UTF-8")
        << (words("header encode --one-word") << QStringLiteral("Hello Wörld Foo") << QStringLiteral("plain"))
        << QByteArray() << QByteArray("Hello =?UTF-8?B?V8O2cmxk?= Foo\nplain\n");
    QTest::newRow("encode --one-word latin-1")
        << (words("header encode --one-word --charset ISO-8859-1") << QStringLiteral("café"))
        << QByteArray() << QByteArray("=?ISO-8859-1?Q?caf=E9?=\n");
    // ISO-8859-1 has no euro sign. The change of charset is not an error: output() still wants
    // status 0 and an empty stderr.
    QTest::newRow("encode --one-word falls back to UTF-8")
        << (words("header encode --one-word --charset ISO-8859-1") << QStringLiteral("€"))
        << QByteArray() << QByteArray("=?UTF-8?B?4oKs?=\n");
    // --one-word keeps one word of any length; the default folds at 78.
    const QString longText = QStringLiteral("é").repeated(60);
    // 60 letters are 120 bytes in UTF-8, so 160 base64 characters and 172 with the word's frame,
    // far beyond one folded line.
    QTest::newRow("encode --one-word, long")
        << (words("header encode --one-word") << longText) << QByteArray()
        << "=?UTF-8?B?" + longText.toUtf8().toBase64() + "?=\n";
    // An alias is written by its preferred MIME name (IANA).
    QTest::newRow("encode, alias cp1252")
        << (words("header encode --charset cp1252") << QStringLiteral("café"))
        << QByteArray() << QByteArray("=?windows-1252?Q?caf=E9?=\n");
    QTest::newRow("encode, alias latin1")
        << (words("header encode --one-word --charset latin1") << QStringLiteral("café"))
        << QByteArray() << QByteArray("=?ISO-8859-1?Q?caf=E9?=\n");
    // Standard input as for decode: one value a line, folded lines joined.
    QTest::newRow("encode standard input")
        << words("header encode --charset ISO-8859-1")
        << QByteArray("caf\xc3\xa9\r\nplain\nfolded\n value\n")
        << QByteArray("=?ISO-8859-1?Q?caf=E9?=\nplain\nfolded value\n");

    // Whole values, folded at 78 with the header name counted.
    const QString subject = QStringLiteral("Grüße aus Köln, und viele weitere Grüße aus der "
                                           "schönen Stadt am Rhein");
    QTest::newRow("encode --fold")
        << (words("header encode --fold --name Subject") << subject) << QByteArray()
        << QByteArray("=?UTF-8?B?R3LDvMOfZQ==?= aus =?UTF-8?B?S8O2bG4s?= und viele weitere\n"
                      " =?UTF-8?B?R3LDvMOfZQ==?= aus der =?UTF-8?Q?sch=C3=B6nen?= Stadt am Rhein\n");
    // --crlf applies to the line break inside the value and to the one that ends it.
    QTest::newRow("encode --fold --crlf")
        << (words("header encode --fold --crlf --name Subject") << subject) << QByteArray()
        << QByteArray("=?UTF-8?B?R3LDvMOfZQ==?= aus =?UTF-8?B?S8O2bG4s?= und viele weitere\r\n"
                      " =?UTF-8?B?R3LDvMOfZQ==?= aus der =?UTF-8?Q?sch=C3=B6nen?= Stadt am Rhein\r\n");
    // Only the display names change: one is encoded as a whole, the other is quoted because of its
    // dot. The break depends on the name: all of it on one line is exactly 78 columns, and "To: "
    // makes it 82.
    QTest::newRow("encode --fold --addresses")
        << (words("header encode --fold --addresses --name To")
            << QStringLiteral("Jörg Müller <joerg@example.com>, Doe. J <j@example.com>"))
        << QByteArray()
        << QByteArray("=?UTF-8?B?SsO2cmcgTcO8bGxlcg==?= <joerg@example.com>, \"Doe. J\"\n"
                      " <j@example.com>\n");
    // Sixteen words are 79 columns, one too many; fifteen are 74. The blank at the break starts
    // the new line.
    QTest::newRow("encode --fold, plain ASCII only folded")
        << (words("header encode --fold") << QStringLiteral("word ").repeated(16).trimmed())
        << QByteArray()
        << (QStringLiteral("word ").repeated(15).trimmed().toLatin1() + "\n word\n");
}

void tst_CliHeader::output()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const Run run = runTool(args, input);
    // QCOMPARE leaves the function at the first mismatch, so checking stderr first makes a failed
    // run show the tool's own message.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, expected);
    QCOMPARE(run.exitCode, 0);
}

// The message column is a fragment to be found in the error line, not the whole line.
void tst_CliHeader::badUse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no action") << words("header") << QByteArray("missing action");
    QTest::newRow("unknown action") << words("header frobnicate") << QByteArray("unknown action 'frobnicate'");
    QTest::newRow("unknown option") << words("header decode --bogus x") << QByteArray("bogus");
    // An unknown charset is an error only as an option value; inside an encoded word it is
    // accepted, as output_data() shows.
    QTest::newRow("unknown default charset") << words("header decode --default-charset x-none abc")
                                             << QByteArray("unknown charset 'x-none'");
    QTest::newRow("missing option value") << words("header encode --charset")
                                          << QByteArray("charset");
    QTest::newRow("unknown encode charset") << words("header encode --charset x-none abc")
                                            << QByteArray("unknown charset 'x-none'");
    QTest::newRow("--name with --one-word") << words("header encode --one-word --name Subject x")
                                            << QByteArray("--name is not for --one-word");
    QTest::newRow("--fold with --one-word") << words("header encode --one-word --fold x")
                                            << QByteArray("--fold is not for --one-word");
    // RFC 2978 2.3: no blanks or specials in a charset name
    QTest::newRow("charset with a blank")
        << (words("header encode --charset") << QStringLiteral("cp 1252") << QStringLiteral("x"))
        << QByteArray("'cp 1252' is not a MIME charset name");
    // A "?" would end the charset field of "=?charset?Q?text?=" early. This row uses --one-word
    // and the one before does not, so both modes are covered.
    QTest::newRow("charset with a special")
        << (words("header encode --one-word --charset") << QStringLiteral("utf-8?") << QStringLiteral("x"))
        << QByteArray("'utf-8?' is not a MIME charset name");
}

void tst_CliHeader::badUse()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const Run run = runTool(args);
    QCOMPARE(run.exitCode, 2);
    // Bad use must be found before any output is written.
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith("tarsin: "), run.err.constData());
    QVERIFY2(run.err.contains(message), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
}

// A value longer than the tool's pieces (1 MiB) is decoded piece by piece:
// the line is what decoding it whole gives, the charset too.
void tst_CliHeader::longValue_data()
{
    QTest::addColumn<QByteArray>("unit");
    // words, blanks between words (dropped), a UTF-8 character cut between
    // two words, plain text, blanks inside a Q word, a word of another charset
    QTest::newRow("mixed") << QByteArray("=?UTF-8?Q?caf=C3?= =?UTF-8?Q?=A9?= au  lait =?UTF-8?Q?a b?= x ");
    QTest::newRow("two charsets")
        << QByteArray("=?ISO-8859-1?Q?caf=E9?= plain =?UTF-8?B?w6k=?= text and more text ");
    // The only encoded word is the one longValue() appends, so the charset is not known until the
    // end of the value.
    QTest::newRow("plain") << QByteArray("just plain words ");
}

void tst_CliHeader::longValue()
{
    QFETCH(QByteArray, unit);
    // The division rounds down, so the value stays within a few bytes of 3 MiB and spans several
    // pieces.
    const QByteArray value = unit.repeated(3 * 1024 * 1024 / unit.size()) + "=?UTF-8?Q?end?=";
    // With --show-charset the charset is printed ahead of the text, although a later piece may
    // still change it.
    for (bool showCharset : {false, true}) {
        QByteArray used;
        const QByteArray whole = Tarsin::decodeRFC2047String(value, &used).toUtf8();
        QStringList args = words("header decode");
        if (showCharset)
            args << QStringLiteral("--show-charset");
        // The units hold no line break, so this newline ends the one and only value.
        const Run run = runTool(args, value + '\n');
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const QByteArray expected = (showCharset ? (used.isEmpty() ? QByteArray("-") : used) + '\t'
                                                 : QByteArray())
            + whole + '\n';
        // Comparing sizes first gives a short, useful failure; QVERIFY then checks the bytes
        // without printing megabytes.
        QCOMPARE(run.out.size(), expected.size());
        QVERIFY(run.out == expected);
    }
}

QTEST_GUILESS_MAIN(tst_CliHeader)
#include "tst_cli_header.moc"
