// parseMimeHeaderValue() and formatMimeHeaderValue(): the examples of RFC
// 2045 and RFC 2231, values as Outlook, Thunderbird, Apple Mail and webmail
// write them, malformed values (what is reported, and that the other
// parameters survive), hand-checked output, round trips of random values
// in every script, and round trips both ways through Python's email.

#include "../pythonemail.h"

#include <tarsin/mimeparameters.h>

#include <QtCore/QRegularExpression>
#include <QtTest/QTest>

#include <random>

using namespace Tarsin;
using Problem = MimeParameterProblem;

// QTest::addColumn() and QFETCH carry the expected problem kinds of malformed_data() through Qt's
// meta-type system, which needs QList<int> declared. The macro has to stand at global scope, so it
// comes before the anonymous namespace.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// Parameters as "name=value" lines, for compact table rows.
QStringList flattened(const MimeHeaderValue &value)
{
    QStringList lines;
    // Only name and value go into the line. Charset and language are left out, so a test that
    // cares about them has to compare them separately, as charsetsAndLanguages() and roundTrip()
    // do. Order and spelling of the names are kept, so comparing two lists checks these too.
    for (const MimeParameter &p : value.parameters)
        lines << p.name + QLatin1Char('=') + p.value;
    return lines;
}

// Expected parameters for a table row: "a=1|b=2" gives two entries and "" gives an empty list. An
// expected value that itself holds "|" cannot be written this way and needs a QStringList, and
// non-ASCII literals must reach this function as UTF-8.
QStringList list(const char *joined)
{
    return QString::fromUtf8(joined).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// Draws one script for the whole value and mixes ASCII into it. It uses plain remainders of the
// generator's output, not a standard distribution, whose results differ between libraries, so a
// given seed yields the same values everywhere. The ranges hold neither surrogates nor control
// characters, so each result is well-formed text.
QString randomValue(std::mt19937 &random)
{
    // Ranges of letters from many scripts, astral ones included, and the
    // ASCII characters that need quoting or escaping.
    static const char32_t ranges[][2] = {
        {0x20, 0x7E},   {0xC0, 0xFF},     {0x391, 0x3C9},   {0x410, 0x44F},  {0x5D0, 0x5EA},
        {0x627, 0x64A}, {0x905, 0x939},   {0xE01, 0xE2E},   {0x3041, 0x3096}, {0x4E00, 0x9FFF},
        {0xAC00, 0xD7A3}, {0x1F600, 0x1F64F}, {0x20000, 0x2A6DF}};
    QString text;
    const auto &range = ranges[random() % std::size(ranges)];
    // One value in four has 0 to 299 characters, which covers the empty value and those that need
    // continuations; the others have 1 to 30.
    const int length = random() % 4 == 0 ? int(random() % 300) : int(random() % 30) + 1;
    for (int i = 0; i < length; ++i) {
        // About a third of the characters come from the ASCII row, so quotes, backslashes, "%" and
        // ";" land between letters of the chosen script.
        const auto &r = random() % 3 == 0 ? ranges[0] : range;
        // Both ends of a range are included, hence the + 1: 0x20 to 0x7E are 95 characters.
        const char32_t c = r[0] + char32_t(random() % (r[1] - r[0] + 1));
        // An astral character becomes a surrogate pair, for example U+1F600 as D83D DE00, so
        // text.size() can exceed length.
        text += QString::fromUcs4(&c, 1);
    }
    return text;
}

// Checks the layout rules of formatted output: no line over 78 characters, and nothing but
// printable ASCII and "\n". It expects the form with bare newlines, as a "\r" fails the character
// check.
bool linesFit(const QByteArray &formatted, QByteArrayView headerName)
{
    const QList<QByteArray> lines = formatted.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The first line shares its room with the header name, a colon and a blank, which are not
        // part of the output: "Content-Type" takes 12 + 2, leaving 64 characters. Without a name
        // the first line has all 78.
        if (lines[i].size() + (i == 0 && !headerName.isEmpty() ? headerName.size() + 2 : 0) > 78)
            return false;
    }
    return std::all_of(formatted.begin(), formatted.end(),
                       [](char c) { return uchar(c) < 0x7F && (uchar(c) >= 0x20 || c == '\n'); });
}

} // namespace

// Tests with a _data() partner run once per row of its table, and QFETCH reads the row's columns
// by name, so names and types must match in both. The tables pin down exact results of parsing and
// of formatting; the random tests then check that the two functions undo each other, and that
// Python's email package reads our output and we read its. The generators have fixed seeds, so a
// failure comes back on the next run.
class tst_MimeParameters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void charsetsAndLanguages();
    void malformed_data();
    void malformed();
    void lookup();
    void emptyValues_data();
    void emptyValues();
    void byteOrderMark_data();
    void byteOrderMark();
    void format_data();
    void format();
    void roundTrip();
    void pythonReadsOurs();
    void wereadPythons();
};

// Rows here must parse without a single problem, as parse() insists on it. That covers lenient
// readings too, such as raw 8-bit text or an unquoted value with blanks; a row whose input is to
// be reported belongs in malformed_data().
void tst_MimeParameters::parse_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("parameters");

    // RFC 2045 section 5.1
    QTest::newRow("RFC 2045 charset") << QByteArray("text/plain; charset=us-ascii (Plain text)")
                                      << QStringLiteral("text/plain") << list("charset=us-ascii");
    // The quotes delimit the value and are not part of it, so this row and the one before expect
    // the same parameter.
    QTest::newRow("RFC 2045 quoted") << QByteArray("text/plain; charset=\"us-ascii\"")
                                     << QStringLiteral("text/plain") << list("charset=us-ascii");
    // Only the type is normalised. The parameter name keeps its spelling, "Charset", and lookups
    // ignore case instead (see lookup()).
    QTest::newRow("type lower-cased, white space around the slash")
        << QByteArray("Text / HTML ;Charset=UTF-8") << QStringLiteral("text/html")
        << list("Charset=UTF-8");
    // RFC 2231 section 3, continuations
    QTest::newRow("RFC 2231 continuations")
        << QByteArray("message/external-body; access-type=URL;\r\n URL*0=\"ftp://\";\r\n"
                      " URL*1=\"cs.utk.edu/pub/moore/bulk-mailer/bulk-mailer.tar\"")
        << QStringLiteral("message/external-body")
        << list("access-type=URL|URL=ftp://cs.utk.edu/pub/moore/bulk-mailer/bulk-mailer.tar");
    // RFC 2231 section 4, charset and language
    QTest::newRow("RFC 2231 charset and language")
        << QByteArray("application/x-stuff;\r\n title*=us-ascii'en-us'This%20is%20%2A%2A%2Afun%2A%2A%2A")
        << QStringLiteral("application/x-stuff") << list("title=This is ***fun***");
    // RFC 2231 section 4.1, both together, a plain last section
    QTest::newRow("RFC 2231 sections encoded and not")
        << QByteArray("application/x-stuff;\r\n title*0*=us-ascii'en'This%20is%20even%20more%20;\r\n"
                      " title*1*=%2A%2A%2Afun%2A%2A%2A%20;\r\n title*2=\"isn't it!\"")
        << QStringLiteral("application/x-stuff") << list("title=This is even more ***fun*** isn't it!");
    // The section numbers decide the order, not the position: 0 is "ä", 1 is "b", 2 is "c.txt".
    // Only section 0 is marked as percent-encoded, and the others are taken literally.
    QTest::newRow("sections in any order")
        << QByteArray("attachment; filename*2=c.txt; filename*0*=utf-8''%C3%A4; filename*1=b")
        << QStringLiteral("attachment") << list("filename=äbc.txt");
    // C3 and A4 are each invalid UTF-8 alone. The bytes of the sections have to be joined before
    // the charset is converted; converting section by section would break this.
    QTest::newRow("a character across two sections")
        << QByteArray("attachment; filename*0*=utf-8''%C3; filename*1*=%A4")
        << QStringLiteral("attachment") << list("filename=ä");

    // As mailers write them
    QTest::newRow("Outlook: encoded word in quotes")
        << QByteArray("attachment; filename=\"=?utf-8?B?w6TDtsO8LnBkZg==?=\"")
        << QStringLiteral("attachment") << list("filename=äöü.pdf");
    // In the Q encoding "_" stands for a blank, and =FC and =E4 are "ü" and "ä" in ISO-8859-1. RFC
    // 2047 does not allow encoded words inside quoted strings, yet they are decoded here without a
    // problem.
    QTest::newRow("Outlook: Q word in the name of a Content-Type")
        << QByteArray("application/pdf; name=\"=?iso-8859-1?Q?Rechnung_f=FCr_M=E4rz.pdf?=\"")
        << QStringLiteral("application/pdf") << list("name=Rechnung für März.pdf");
    // The encoded blank at the end of section 0 must survive the joining, or the last two words
    // would run together.
    QTest::newRow("Thunderbird: RFC 2231 sections")
        << QByteArray("attachment;\r\n filename*0*=UTF-8''%D0%9E%D1%82%D1%87%D1%91%D1%82%20%D0%B7%D0%B0%20;\r\n"
                      " filename*1*=%D0%BC%D0%B0%D1%80%D1%82.pdf")
        << QStringLiteral("attachment") << list("filename=Отчёт за март.pdf");
    // The two forms of one name count as alternatives, not as a duplicate: a single parameter
    // results and no problem is reported.
    QTest::newRow("both forms: the RFC 2231 one wins")
        << QByteArray("attachment; filename=\"fallback.pdf\"; filename*=utf-8''%C3%A9t%C3%A9.pdf")
        << QStringLiteral("attachment") << list("filename=été.pdf");
    // The literal is split before "e" because a hex escape takes in every hex digit that follows,
    // and "\x9fe" would be one number.
    QTest::newRow("raw UTF-8 in quotes")
        << QByteArray("attachment; filename=\"Gr\xc3\xbc\xc3\x9f" "e.pdf\"") << QStringLiteral("attachment")
        << list("filename=Grüße.pdf");
    // FC DF is not valid UTF-8, so the bytes need a fallback, under which they read as "üß". The
    // expected name is the same as in the UTF-8 row above.
    QTest::newRow("raw Latin-1 in quotes")
        << QByteArray("attachment; filename=\"Gr\xfc\xdf" "e.pdf\"") << QStringLiteral("attachment")
        << list("filename=Grüße.pdf");
    // The value runs on through the blank up to the ";", and "(1)" stays part of it, whereas
    // "(Plain text)" in the first row is dropped as a comment.
    QTest::newRow("unquoted value with blanks and parentheses")
        << QByteArray("attachment; filename=my file(1).txt; size=42") << QStringLiteral("attachment")
        << list("filename=my file(1).txt|size=42");
    // Past the C++ escapes the input is x="a\"b\\c;d". Each backslash yields the character behind
    // it, and the ";" does not end the parameter while the quotes are open.
    QTest::newRow("quoted-pairs") << QByteArray("inline; x=\"a\\\"b\\\\c;d\"") << QStringLiteral("inline")
                                  << list("x=a\"b\\c;d");
    // Unfolding removes the CRLF only; the blank behind it belongs to the name.
    QTest::newRow("folded inside a quoted string")
        << QByteArray("attachment; filename=\"long\r\n name.txt\"") << QStringLiteral("attachment")
        << list("filename=long name.txt");
    // Comments nest, so the last one ends at its second ")". Stopping at the first would leave
    // "6)" behind as stray text.
    QTest::newRow("comments anywhere")
        << QByteArray("(c1) multipart/mixed (c2) ; (c3) boundary (c4) = (c5) \"--b\" (c(nested)6)")
        << QStringLiteral("multipart/mixed") << list("boundary=--b");
    // An empty piece between two semicolons, or after the last, is skipped and is not a
    // MalformedParameter.
    QTest::newRow("empty parameters and a ; at the end")
        << QByteArray("text/plain;; charset=utf-8;") << QStringLiteral("text/plain")
        << list("charset=utf-8");
}

void tst_MimeParameters::parse()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, type);
    QFETCH(QStringList, parameters);
    QList<Problem> problems;
    const MimeHeaderValue parsed = parseMimeHeaderValue(value, &problems);
    QCOMPARE(parsed.type, type);
    QCOMPARE(flattened(parsed), parameters);
    QCOMPARE(problems.size(), 0);
}

// Covers the two fields that flattened() leaves out.
void tst_MimeParameters::charsetsAndLanguages()
{
    // One parameter for each source of a charset: the RFC 2231 form, an encoded word, none at all,
    // and the first of numbered sections.
    const MimeHeaderValue value = parseMimeHeaderValue(
        "attachment; a*=iso-8859-1'fr'%E9t%E9; b=\"=?KOI8-R?Q?=C1?=\"; c=plain; d*0*=utf-8'de-CH'x");
    QCOMPARE(value.parameters.size(), 4);
    QCOMPARE(value.parameters[0].value, QStringLiteral("été"));
    QCOMPARE(value.parameters[0].charset, QByteArray("iso-8859-1"));
    QCOMPARE(value.parameters[0].language, QByteArray("fr"));
    // This is the Cyrillic letter U+0430, which is C1 in KOI8-R, not the Latin "a" it looks like.
    QCOMPARE(value.parameters[1].value, QStringLiteral("а"));
    // The charset's name is kept as the header spells it, without lower-casing.
    QCOMPARE(value.parameters[1].charset, QByteArray("KOI8-R"));
    QCOMPARE(value.parameters[2].charset, QByteArray());
    QCOMPARE(value.parameters[3].language, QByteArray("de-CH"));
}

// Each row lists the kinds of problem in the order they are reported, next to what must still be
// read. Most rows place a good parameter beside the bad one to show that the damage stays local.
void tst_MimeParameters::malformed_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QList<int>>("problems");

    // QCOMPARE treats a null and an empty QString as equal, so the rows without a type do not
    // settle which of the two the parser returns.
    QTest::newRow("empty") << QByteArray() << QString() << QStringList()
                           << QList<int>{Problem::MissingType};
    // The first piece has a "=", so it is read as a parameter and not lost as a broken type.
    QTest::newRow("no type") << QByteArray("charset=utf-8; format=flowed") << QString()
                             << list("charset=utf-8|format=flowed") << QList<int>{Problem::MissingType};
    QTest::newRow("only a parameter list") << QByteArray("; name=x") << QString() << list("name=x")
                                           << QList<int>{Problem::MissingType};
    QTest::newRow("text behind the type") << QByteArray("text/plain garbage; charset=utf-8")
                                          << QStringLiteral("text/plain") << list("charset=utf-8")
                                          << QList<int>{Problem::UnexpectedText};
    QTest::newRow("parameter without =") << QByteArray("text/plain; bad; charset=utf-8")
                                         << QStringLiteral("text/plain") << list("charset=utf-8")
                                         << QList<int>{Problem::MalformedParameter};
    // Skipping the nameless parameter has to respect its quotes. Cut at the ";" inside them, the
    // rest would form another piece, and the row allows only one problem.
    QTest::newRow("parameter without name") << QByteArray("text/plain; =\"x;y\"; charset=utf-8")
                                            << QStringLiteral("text/plain") << list("charset=utf-8")
                                            << QList<int>{Problem::MalformedParameter};
    QTest::newRow("text behind a quoted value")
        << QByteArray("attachment; filename=\"a.txt\"junk; size=1") << QStringLiteral("attachment")
        << list("filename=a.txt|size=1") << QList<int>{Problem::UnexpectedText};
    // The open quote takes everything to the end, so "x=y" becomes part of the file name and not a
    // parameter of its own.
    QTest::newRow("unterminated quote") << QByteArray("attachment; size=1; filename=\"a.txt; x=y")
                                        << QStringLiteral("attachment")
                                        << list("size=1|filename=a.txt; x=y")
                                        << QList<int>{Problem::Unterminated};
    // The open comment swallows "b=2", but the value that was complete before it is kept.
    QTest::newRow("unterminated comment") << QByteArray("text/plain; a=1 (oops; b=2")
                                          << QStringLiteral("text/plain") << list("a=1")
                                          << QList<int>{Problem::Unterminated};
    // The sections present are joined across the gap, "a" and "c" to "ac", and the parameter is
    // not dropped.
    QTest::newRow("gap in the sections")
        << QByteArray("attachment; f*0=a; f*2=c; g=1") << QStringLiteral("attachment")
        << list("f=ac|g=1") << QList<int>{Problem::MissingSection};
    QTest::newRow("no section 0") << QByteArray("attachment; f*1=b; f*2=c")
                                  << QStringLiteral("attachment") << list("f=bc")
                                  << QList<int>{Problem::MissingSection};
    // The first section of a number wins, so "x" is discarded; the next row shows the same rule
    // for whole parameters, whose names compare without regard to case.
    QTest::newRow("section twice") << QByteArray("attachment; f*0=a; f*1=b; f*1=x")
                                   << QStringLiteral("attachment") << list("f=ab")
                                   << QList<int>{Problem::DuplicateSection};
    QTest::newRow("parameter twice") << QByteArray("text/plain; charset=utf-8; CHARSET=latin1")
                                     << QStringLiteral("text/plain") << list("charset=utf-8")
                                     << QList<int>{Problem::DuplicateParameter};
    // In turn: a section that is not a number, an empty name, a doubled "*", and a "*" too many
    // behind a section number. Each is dropped with a problem of its own, and "ok" survives.
    QTest::newRow("bad RFC 2231 names")
        << QByteArray("attachment; f*x=1; *=2; f**=3; f*0**=4; ok=5") << QStringLiteral("attachment")
        << list("ok=5")
        << QList<int>{Problem::MalformedParameter, Problem::MalformedParameter,
                      Problem::MalformedParameter, Problem::MalformedParameter};
    // Without the two apostrophes the whole value is text, and its percent escapes are still
    // decoded.
    QTest::newRow("no charset'language'") << QByteArray("attachment; f*=a%20b")
                                          << QStringLiteral("attachment") << list("f=a b")
                                          << QList<int>{Problem::MissingCharset};
    // The bytes C3 A4 are read as UTF-8 when the charset is unknown. "%zz" and the cut-off "%4"
    // stay as they are written and cause no problem of their own.
    QTest::newRow("unknown charset, broken escape")
        << QByteArray("attachment; f*=x-nonesuch''%C3%A4%zz%4") << QStringLiteral("attachment")
        << list("f=ä%zz%4") << QList<int>{Problem::UnknownCharset};
    // The number does not fit in 32 bits. It must be refused, not wrapped around to some other
    // section.
    QTest::newRow("huge section number") << QByteArray("attachment; f*99999999999=a; g=b")
                                         << QStringLiteral("attachment") << list("g=b")
                                         << QList<int>{Problem::MalformedParameter};
}

void tst_MimeParameters::malformed()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, type);
    QFETCH(QStringList, parameters);
    QFETCH(QList<int>, problems);
    QList<Problem> found;
    const MimeHeaderValue parsed = parseMimeHeaderValue(value, &found);
    QCOMPARE(parsed.type, type);
    QCOMPARE(flattened(parsed), parameters);
    QList<int> kinds;
    for (const Problem &p : found) {
        kinds << p.kind;
        // An offset may equal the size, that is, point just behind the last byte; for the empty
        // value 0 is the only one possible. The exact position is not checked.
        QVERIFY(p.offset >= 0 && p.offset <= value.size());
    }
    // Compares the whole list, so a surplus report fails the row just as a missing one does.
    QCOMPARE(kinds, problems);
}

void tst_MimeParameters::lookup()
{
    MimeHeaderValue value = parseMimeHeaderValue("text/plain; Charset=UTF-8");
    QCOMPARE(value.parameter(u"charset"), QStringLiteral("UTF-8"));
    QVERIFY(value.hasParameter(u"CHARSET"));
    QVERIFY(!value.hasParameter(u"name"));
    // A missing parameter gives a null string. Together with emptyValues() this lets callers tell
    // "not there" from "there, but empty".
    QVERIFY(value.parameter(u"name").isNull());
    // The name matches the existing "Charset" in spite of its case: the value is replaced in
    // place, and the old spelling and position stay. A name not yet present, as in the next call,
    // is appended.
    value.setParameter(QStringLiteral("CHARSET"), QStringLiteral("koi8-r"));
    value.setParameter(QStringLiteral("format"), QStringLiteral("flowed"));
    QCOMPARE(flattened(value), list("Charset=koi8-r|format=flowed"));
}

void tst_MimeParameters::emptyValues_data()
{
    QTest::addColumn<QByteArray>("value");
    // As Python's email and GMime read them: there, and empty.
    QTest::newRow("empty quoted string") << QByteArray("attachment; filename=\"\"");
    QTest::newRow("empty RFC 2231 value") << QByteArray("attachment; filename*=utf-8''");
    QTest::newRow("empty RFC 2231 sections") << QByteArray("attachment; filename*0*=utf-8''; filename*1=\"\"");
    QTest::newRow("empty encoded word") << QByteArray("attachment; filename=\"=?utf-8?q?" "?=\"");
}

// isEmpty() alone would also hold for a parameter that got lost, hence the checks for presence and
// for a string that is not null.
void tst_MimeParameters::emptyValues()
{
    QFETCH(QByteArray, value);
    const MimeHeaderValue parsed = parseMimeHeaderValue(value);
    QVERIFY(parsed.hasParameter(u"filename"));
    QVERIFY(parsed.parameter(u"filename").isEmpty());
    QVERIFY(!parsed.parameter(u"filename").isNull());
}

void tst_MimeParameters::byteOrderMark_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("language");
    // U+FEFF is a character of the value wherever it stands; UTF-8 readers
    // that take EF BB BF at the start for a byte-order mark would drop it.
    const QString bom(QChar(0xFEFF));
    // If the mark were dropped here, nothing would remain and the value would turn into an empty
    // one.
    QTest::newRow("alone") << bom << QByteArray();
    QTest::newRow("at the start") << bom + QStringLiteral("a.txt") << QByteArray();
    QTest::newRow("at the end") << QStringLiteral("a.txt") + bom << QByteArray();
    QTest::newRow("with a language") << bom + QStringLiteral("a") << QByteArray("en");
    // Each of the 200 letters takes six characters as %C3%A9, so the value needs many sections,
    // with the mark at the start of the first.
    QTest::newRow("at the start of continuations") << bom + QString(200, QChar(0xE9)) << QByteArray();
}

void tst_MimeParameters::byteOrderMark()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, language);
    MimeHeaderValue value;
    value.type = QStringLiteral("attachment");
    // Appended directly, as the row's language has to be set along with the value.
    value.parameters.append({QStringLiteral("filename"), text, QByteArray(), language});
    const MimeHeaderValue parsed = parseMimeHeaderValue(formatMimeHeaderValue(value));
    QCOMPARE(parsed.parameter(u"filename"), text);
    // Raw UTF-8 in a quoted string reads the same.
    const MimeHeaderValue raw = parseMimeHeaderValue("attachment; filename=\"" + text.toUtf8() + '"');
    QCOMPARE(raw.parameter(u"filename"), text);
}

// The expected bytes hold for the header name "Content-Type", which format() passes and whose 14
// characters with colon and blank count towards the first line. Changing that name can move the
// folds. Line breaks are written as "\n"; the CRLF form is derived from them.
void tst_MimeParameters::format_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<QByteArray>("formatted");

    QTest::newRow("token") << QStringLiteral("text/plain") << list("charset=utf-8")
                           << QByteArray("text/plain; charset=utf-8");
    QTest::newRow("quoted") << QStringLiteral("attachment") << list("filename=a \"b\" \\c.txt")
                            << QByteArray("attachment; filename=\"a \\\"b\\\" \\\\c.txt\"");
    QTest::newRow("empty value quoted") << QStringLiteral("inline") << list("x=")
                                        << QByteArray("inline; x=\"\"");
    // Readers that take values by RFC 2231's rules stop at "*", "'" and "%".
    QTest::newRow("token with * quoted") << QStringLiteral("inline") << list("x=a*b")
                                         << QByteArray("inline; x=\"a*b\"");
    // The language between the apostrophes stays empty when none is set, but both apostrophes are
    // written, as a reader needs them to find the text.
    QTest::newRow("non-ASCII") << QStringLiteral("attachment") << list("filename=été.pdf")
                               << QByteArray("attachment; filename*=utf-8''%C3%A9t%C3%A9.pdf");
    // Found by fuzzing: quoted, it would be read as an encoded word.
    QTest::newRow("text like an encoded word")
        << QStringLiteral("attachment") << list("name==?UTF-8?B?w6k=?=")
        << QByteArray("attachment; name*=utf-8''%3D%3FUTF-8%3FB%3Fw6k%3D%3F%3D");
    // Written raw, the newline would end the header line in the middle of the value.
    QTest::newRow("control characters are encoded")
        << QStringLiteral("attachment") << list("x=a\nb") << QByteArray("attachment; x*=utf-8''a%0Ab");
    // On the first line the boundary would reach past column 78: 14 for the header name, 22 for
    // the type with its ";", then 48 more. On a line of its own it leaves room for both other
    // parameters, and that line is exactly 78 long.
    QTest::newRow("folded between parameters")
        << QStringLiteral("multipart/alternative")
        << list("boundary=----=_Part_12345_67890.1234567890123|charset=utf-8|format=flowed")
        << QByteArray("multipart/alternative;\n boundary=\"----=_Part_12345_67890.1234567890123\";"
                      " charset=utf-8; format=flowed");
    // The blank, "filename*0=" and the opening quote take 13 characters, the closing quote and ";"
    // 2, which leaves 63 of 78 for the text. The other 37 go into section 1.
    QTest::newRow("long ASCII in continuations")
        << QStringLiteral("attachment") << QStringList{QStringLiteral("filename=") + QString(100, QLatin1Char('a'))}
        << "attachment;\n filename*0=\"" + QByteArray(63, 'a') + "\";\n filename*1=\""
               + QByteArray(37, 'a') + "\"";
    // A letter is never split between sections. Section 0 spends 20 characters before the text, so
    // 9 letters of 6 fit and a tenth would reach 80 even before the ";"; section 1 spends 13 and
    // holds 10, and one letter is left.
    QTest::newRow("long non-ASCII in continuations, whole characters")
        << QStringLiteral("attachment") << QStringList{QStringLiteral("filename=") + QString(20, QChar(0xE9))}
        << "attachment;\n filename*0*=utf-8''" + QByteArray("%C3%A9").repeated(9)
               + ";\n filename*1*=" + QByteArray("%C3%A9").repeated(10)
               + ";\n filename*2*=%C3%A9";
    // Found by fuzzing: an empty value too long with its name still stands.
    QTest::newRow("long name, empty value")
        << QStringLiteral("inline") << QStringList{QString(74, QLatin1Char('n')) + QLatin1Char('=')}
        << "inline;\n " + QByteArray(74, 'n') + "=\"\"";
    // A blank would end the name, and a "*" would be read as an RFC 2231 mark, so both become "_".
    QTest::newRow("names sanitised") << QStringLiteral("inline") << list("a b*c=1")
                                     << QByteArray("inline; a_b_c=1");
}

void tst_MimeParameters::format()
{
    QFETCH(QString, type);
    QFETCH(QStringList, parameters);
    QFETCH(QByteArray, formatted);
    MimeHeaderValue value;
    value.type = type;
    for (const QString &p : parameters) {
        // Splits at the first "=" only, so a value may contain or begin with one, as
        // "name==?UTF-8?B?w6k=?=" does.
        const qsizetype equals = p.indexOf(QLatin1Char('='));
        value.parameters.append({p.left(equals), p.mid(equals + 1), QByteArray(), QByteArray()});
    }
    const QByteArray out = formatMimeHeaderValue(value, "Content-Type");
    QCOMPARE(out, formatted);
    QVERIFY(linesFit(out, "Content-Type"));
    QByteArray crlf = formatted;
    // The folds must fall in the same places with either kind of line break, so the expected CRLF
    // form is the other one with its breaks replaced.
    crlf.replace("\n", "\r\n");
    QCOMPARE(formatMimeHeaderValue(value, "Content-Type", Codec::NewlineCRLF), crlf);
}

// Formats random values, parses the result and expects the same type, names, texts and languages,
// with no problem reported.
void tst_MimeParameters::roundTrip()
{
    std::mt19937 random(2231);
    for (int round = 0; round < 400; ++round) {
        MimeHeaderValue value;
        value.type = round % 2 ? QStringLiteral("attachment") : QStringLiteral("application/pdf");
        const int count = int(random() % 4) + 1;
        for (int i = 0; i < count; ++i) {
            // The index in the name keeps the names distinct; a repeated one would be reported and
            // dropped as a duplicate.
            MimeParameter p{QStringLiteral("p%1").arg(i), randomValue(random), {}, {}};
            if (random() % 5 == 0)
                p.language = "en-GB";
            value.parameters.append(p);
        }
        // Every third round goes without a header name, which gives the first line its full width
        // and so moves the folds.
        const QByteArrayView header = round % 3 ? QByteArrayView("Content-Disposition") : QByteArrayView();
        const QByteArray formatted = formatMimeHeaderValue(value, header);
        QVERIFY2(linesFit(formatted, header), formatted.constData());
        QList<Problem> problems;
        const MimeHeaderValue parsed = parseMimeHeaderValue(formatted, &problems);
        QCOMPARE(problems.size(), 0);
        QCOMPARE(parsed.type, value.type);
        QCOMPARE(flattened(parsed), flattened(value));
        // Indexing parsed.parameters is sound only because the comparison above has already shown
        // that both lists have the same length.
        for (qsizetype i = 0; i < value.parameters.size(); ++i)
            QCOMPARE(parsed.parameters[i].language, value.parameters[i].language);
    }
}

void tst_MimeParameters::pythonReadsOurs()
{
    // Python reads the header with its default policy, which joins RFC 2231
    // sections and converts their charset.
    const QString script = QStringLiteral(
        "import sys, json\n"
        "from email import message_from_string\n"
        "from email.policy import default\n"
        "for line in sys.stdin:\n"
        "    value = json.loads(line)[0]\n"
        "    h = message_from_string('Content-Disposition: ' + value + '\\n\\n', policy=default)['Content-Disposition']\n"
        "    print(json.dumps([h.content_disposition, h.params.get('filename', '<none>'), h.params.get('size', '<none>')]))\n");
    std::mt19937 random(2183);
    QList<QStringList> questions;
    QList<QStringList> expected;
    for (int round = 0; round < 300; ++round) {
        MimeHeaderValue value;
        value.type = QStringLiteral("attachment");
        const QString filename = randomValue(random);
        value.parameters.append({QStringLiteral("filename"), filename, {}, {}});
        // A second parameter behind the file name shows that Python finds the end of the first,
        // however it was quoted or split.
        value.parameters.append({QStringLiteral("size"), QString::number(random() % 100000), {}, {}});
        // The output is pure ASCII, so fromLatin1() loses nothing. Its folds travel inside a JSON
        // string, which keeps each question on one input line.
        questions << QStringList{QString::fromLatin1(formatMimeHeaderValue(value, "Content-Disposition"))};
        // The order must match the list the script prints: disposition, file name, size.
        expected << QStringList{value.type, filename, value.parameters[1].value};
    }
    QList<QStringList> answers;
    TARSIN_RUN_PYTHON(script, questions, &answers);
    for (qsizetype i = 0; i < questions.size(); ++i)
        QCOMPARE(answers[i], expected[i]);
}

// The opposite direction: Python quotes, encodes and folds two random values, and the parser must
// return both unchanged. Problems are not collected here, only the values count.
void tst_MimeParameters::wereadPythons()
{
    // Python writes the value, folded as it folds, RFC 2231 included.
    const QString script = QStringLiteral(
        "import sys, json\n"
        "from email.message import EmailMessage\n"
        "for line in sys.stdin:\n"
        "    filename, title = json.loads(line)\n"
        "    m = EmailMessage()\n"
        "    m.add_header('Content-Disposition', 'attachment', filename=filename, title=title)\n"
        "    text = m.as_string()\n"
        "    print(json.dumps([text[len('Content-Disposition: '):text.index('\\n\\n')]]))\n");
    std::mt19937 random(822);
    QList<QStringList> questions;
    for (int round = 0; round < 300; ++round) {
        QString filename = randomValue(random);
        QString title = randomValue(random);
        // Python's writer cannot take characters that are not text.
        for (QString *s : {&filename, &title})
            s->remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
        // Skipped rounds add no question, so fewer than 300 may run, but questions and answers
        // still pair up by index. Trimming serves this test alone; blanks around other text are
        // sent as they are.
        if (filename.trimmed().isEmpty() || title.trimmed().isEmpty())
            continue;
        questions << QStringList{filename, title};
    }
    QList<QStringList> answers;
    TARSIN_RUN_PYTHON(script, questions, &answers);
    for (qsizetype i = 0; i < questions.size(); ++i) {
        // value(0) yields an empty string if an answer has no entry, so the test then fails in a
        // comparison and not by an index out of range.
        const MimeHeaderValue parsed = parseMimeHeaderValue(answers[i].value(0).toUtf8());
        QCOMPARE(parsed.type, QStringLiteral("attachment"));
        QCOMPARE(parsed.parameter(u"filename"), questions[i][0]);
        QCOMPARE(parsed.parameter(u"title"), questions[i][1]);
    }
}

// No application object is created, so a test added here cannot count on QCoreApplication or a
// running event loop.
QTEST_APPLESS_MAIN(tst_MimeParameters)
#include "tst_mimeparameters.moc"
