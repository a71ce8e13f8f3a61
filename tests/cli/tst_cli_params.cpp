// tarsin params decode / encode: values from arguments and standard input,
// the warnings for malformed values, folding, and bad use.

#include "clitool.h"

#include <QtTest/QTest>

namespace {

// Runs the tool on parameter values in both directions and compares its streams and exit status
// with exact results. Most cases are rows for output(); warnings() covers input that is repaired,
// and encodeThenDecode() feeds the output of one run into the next to show that nothing is lost.
// Decoding prints the main value on one line and then NAME=VALUE lines, while encoding builds a
// header value folded at 78 columns. words() splits at spaces, so values with spaces are appended
// separately.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// The slots ending in _data supply rows to the slots named without it; the other two tests run
// once.
class tst_CliParams : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void output_data();
    void output();
    void warnings();
    void encodeThenDecode();
    void badUse_data();
    void badUse();
};

void tst_CliParams::output_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // The two sections are joined into one value after percent decoding, with the charset taken
    // from the first; the language tag "de" is not printed. The main value is put in lower case.
    // The expected literal is split before "e" because \x9fe would be read as one hex escape.
    QTest::newRow("decode an argument")
        << (words("params decode")
            << QStringLiteral("Attachment; filename*0*=utf-8'de'Gr%C3%BC%C3%9Fe; filename*1*=%20aus.pdf; size=3"))
        << QByteArray() << QByteArray("attachment\nfilename=Gr\xc3\xbc\xc3\x9f" "e aus.pdf\nsize=3\n");
    // The three physical lines are one value. The encoded word inside the quotes is decoded as
    // well, though it is not the RFC 2231 form.
    QTest::newRow("decode standard input, folded")
        << words("params decode")
        << QByteArray("text/plain;\r\n charset=\"utf-8\";\r\n name=\"=?UTF-8?B?w6k=?=\"\r\n")
        << QByteArray("text/plain\ncharset=utf-8\nname=\xc3\xa9\n");
    // A decoded line feed printed as it is would look like the start of another parameter, so it
    // appears as the four characters \x0a.
    QTest::newRow("decode shows control characters escaped")
        << (words("params decode") << QStringLiteral("inline; x*=utf-8''a%0Ab"))
        << QByteArray() << QByteArray("inline\nx=a\\x0ab\n");
    // A value with non-ASCII characters gets the starred form with charset and empty language;
    // "10" needs neither that nor quotes.
    QTest::newRow("encode")
        << (words("params encode attachment") << QStringLiteral("filename=été.pdf")
                                              << QStringLiteral("size=10"))
        << QByteArray() << QByteArray("attachment; filename*=utf-8''%C3%A9t%C3%A9.pdf; size=10\n");
    // "Content-Type: " counts on the first line.
    QTest::newRow("encode folds")
        << (words("params encode text/plain")
            << QStringLiteral("name=a rather long file name for a text file.txt")
            << QStringLiteral("charset=utf-8"))
        << QByteArray()
        << QByteArray("text/plain; name=\"a rather long file name for a text file.txt\";\n"
                      " charset=utf-8\n");
    // The value would fit after "Content-Type: " (14 + 62 = 76 columns), but the longer name and
    // its ": " take 27, which makes 89, so the fold comes right after the type.
    QTest::newRow("encode --crlf --name")
        << (words("params encode --crlf --name X-Long-Header-Name-Indeed text/plain")
            << QStringLiteral("name=a rather long file name for a text file.txt"))
        << QByteArray()
        << QByteArray("text/plain;\r\n name=\"a rather long file name for a text file.txt\"\r\n");
}

void tst_CliParams::output()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const ToolRun run = runTool(args, input);
    // Good input must not produce warnings either, since those go to standard error.
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, expected);
    QCOMPARE(run.exitCode, 0);
}

void tst_CliParams::warnings()
{
    // The broken parameter is reported and skipped, the others are printed.
    const ToolRun run = runTool(words("params decode")
                                << QStringLiteral("text/plain; bad; f*0=a; f*2=c; charset=utf-8"));
    // Malformed parameters do not make the command fail.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("text/plain\nf=ac\ncharset=utf-8\n"));
    // Offsets count bytes from 0: "bad" starts at 12. The second warning points to 24, where "f*2"
    // begins, the section that follows the gap.
    QCOMPARE(run.err, QByteArray("tarsin: warning: at byte 12: bad: malformed parameter, skipped\n"
                                 "tarsin: warning: at byte 24: f: RFC 2231 sections missing; the "
                                 "others are joined\n"));
}

void tst_CliParams::encodeThenDecode()
{
    // The 42 Cyrillic letters take six characters each once percent-encoded, 252 in total, so the
    // name can't fit on one line. Comma, spaces and parentheses must survive too.
    const QString name = QStringLiteral("Отчёт за март, квартальный, окончательный вариант (2).pdf");
    const ToolRun encoded = runTool(words("params encode attachment") << QStringLiteral("filename=") + name);
    QCOMPARE(encoded.exitCode, 0);
    // Makes sure that the name really was split into sections; otherwise the round trip would not
    // test joining them.
    QVERIFY(encoded.out.contains("filename*1*="));
    const QList<QByteArray> lines = encoded.out.split('\n');
    // The header name is not in the output but counts on the first line. Later lines count with
    // their leading space.
    for (qsizetype i = 0; i < lines.size(); ++i)
        QVERIFY(lines[i].size() + (i == 0 ? qstrlen("Content-Disposition: ") : 0) <= 78);
    // The folded text goes in unchanged, line breaks included.
    const ToolRun decoded = runTool(words("params decode"), encoded.out);
    QCOMPARE(decoded.err, QByteArray());
    QCOMPARE(decoded.out, "attachment\nfilename=" + name.toUtf8() + '\n');
}

void tst_CliParams::badUse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no action") << words("params") << QByteArray("missing action");
    QTest::newRow("unknown action") << words("params parse x") << QByteArray("unknown action 'parse'");
    QTest::newRow("encode without type") << words("params encode") << QByteArray("no TYPE");
    // Without "=" there is no telling the name from the value.
    QTest::newRow("parameter without =") << words("params encode text/plain charset")
                                         << QByteArray("expected NAME=VALUE");
    // RFC 2231 uses "*" to mark sections and charsets, so it can't be part of a plain name.
    QTest::newRow("bad parameter name") << words("params encode text/plain a*b=1")
                                        << QByteArray("got 'a*b=1'");
}

void tst_CliParams::badUse()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const ToolRun run = runTool(args);
    QCOMPARE(run.exitCode, 2);
    // Arguments are checked before anything is printed, so no partial header value comes out.
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith("tarsin: "), run.err.constData());
    QVERIFY2(run.err.contains(message), run.err.constData());
}

QTEST_GUILESS_MAIN(tst_CliParams)
#include "tst_cli_params.moc"
