// Character references: named, decimal and hexadecimal forms, the prefix
// search, the reference VelCharsets writes, resolving a whole text, and the
// generated table itself.

#include <tarsin/velcharsets.h>

#include "charsets/entitytable_p.h"

#include <QtTest/QtTest>

#include <string_view>

using namespace Qt::StringLiterals;
using Tarsin::entityTable;
using Tarsin::entityTableSize;
using Tarsin::lookupEntity;

// Checks three VelCharsets functions, and the generated table with its lookup, against literal
// values and against each other. Each test with a "_data" partner gets its rows from that
// function, which QtTest runs first, and is then called once for each row. The exhaustive tests
// build their own input instead: one sends code units through toEntity() and back, one compares
// resolveEntities() with a simple second implementation, and two walk the table. The tests share
// no state, so they can run singly or in another order. The null character doubles as the answer
// for "no such reference", which shapes many of the expected values.
class TestCharsetEntities : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromEntity_data();
    void fromEntity();
    void fromEntityPrefix_data();
    void fromEntityPrefix();
    void toEntity_data();
    void toEntity();
    void toEntityRoundTripsEveryCodeUnit();
    void resolveEntities_data();
    void resolveEntities();
    void resolveEntitiesMatchesPlainWalk();
    void tableIsSortedAndWellFormed();
    void everyTableEntryIsFound();
    void html401Values_data();
    void html401Values();
    void lookupIsExact_data();
    void lookupIsExact();
};

// The "&" is dropped only before a "#": "&#65" gives U+0041, but "&amp" gives nothing. A ";" is
// not accepted in either form, so callers have to cut it off first.
void TestCharsetEntities::fromEntity_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<uint>("expected"); // 0: the null character

    // Named entities, given bare and case-sensitive
    QTest::newRow("amp") << u"amp"_s << 0x26u;
    QTest::newRow("AMP, upper-case variant") << u"AMP"_s << 0x26u;
    QTest::newRow("Amp, mixed case") << u"Amp"_s << 0u;
    QTest::newRow("eague, misspelling kept") << u"eague"_s << 0xE9u;
    QTest::newRow("euro") << u"euro"_s << 0x20ACu;
    QTest::newRow("dol") << u"dol"_s << 0x24u;
    QTest::newRow("thetasym, 8 characters") << u"thetasym"_s << 0x3D1u;
    QTest::newRow("diams, largest code point") << u"diams"_s << 0x2666u;
    QTest::newRow("&amp, leading & not stripped") << u"&amp"_s << 0u;
    QTest::newRow("amp;, trailing ; not stripped") << u"amp;"_s << 0u;
    // One character longer than "thetasym", so a lookup that compared only the first 8 characters
    // would wrongly give U+03D1.
    QTest::newRow("thetasymx, 9 characters") << u"thetasymx"_s << 0u;
    // The low byte of U+0170 is 0x70, the letter "p". A name narrowed to bytes without a range
    // check would read as "amp" and give U+0026.
    QTest::newRow("non-Latin-1 character in name") << u"am\u0170"_s << 0u;

    // Decimal references
    QTest::newRow("#65") << u"#65"_s << 0x41u;
    QTest::newRow("&#65") << u"&#65"_s << 0x41u;
    QTest::newRow("#233") << u"#233"_s << 0xE9u;
    // Leading zeros do not switch to octal, where 065 would be 53, the digit "5".
    QTest::newRow("#0065, leading zeros") << u"#0065"_s << 0x41u;
    QTest::newRow("#65535, largest QChar") << u"#65535"_s << 0xFFFFu;
    QTest::newRow("#65;, trailing ;") << u"#65;"_s << 0u;
    QTest::newRow("#0") << u"#0"_s << 0u;
    QTest::newRow("#-65, negative") << u"#-65"_s << 0u;
    // The whole text has to be digits. A parser that stopped at the "x" would give U+0006.
    QTest::newRow("#6x5, not digits") << u"#6x5"_s << 0u;
    // This is 2^32 + 65, so a number that wrapped at 32 bits would come out as "A".
    QTest::newRow("#4294967361, beyond 32 bits") << u"#4294967361"_s << 0u;

    // Hexadecimal references
    QTest::newRow("#x41") << u"#x41"_s << 0x41u;
    QTest::newRow("#X41") << u"#X41"_s << 0x41u;
    QTest::newRow("&#x41") << u"&#x41"_s << 0x41u;
    QTest::newRow("#xE9, upper-case digits") << u"#xE9"_s << 0xE9u;
    QTest::newRow("#xe9, lower-case digits") << u"#xe9"_s << 0xE9u;
    QTest::newRow("#x20AC") << u"#x20AC"_s << 0x20ACu;
    QTest::newRow("#x") << u"#x"_s << 0u;
    QTest::newRow("#xg1, not hex digits") << u"#xg1"_s << 0u;

    // Values a QChar cannot hold give the null character; the low 16 bits
    // would name another character (U+F600 for U+1F600).
    QTest::newRow("#x1F600") << u"#x1F600"_s << 0u;
    QTest::newRow("#128512") << u"#128512"_s << 0u;
    QTest::newRow("#65536") << u"#65536"_s << 0u;
    // The low 16 bits are 0x0041, so cutting the value would show as "A". The 65536 row cannot
    // reveal that mistake, since its low 16 bits are 0 and look like a proper refusal.
    QTest::newRow("#x10041") << u"#x10041"_s << 0u;

    // Too short to be anything
    QTest::newRow("empty") << QString() << 0u;
    QTest::newRow("&") << u"&"_s << 0u;
    QTest::newRow("#") << u"#"_s << 0u;
    QTest::newRow("&#") << u"&#"_s << 0u;
    QTest::newRow("&&") << u"&&"_s << 0u;
}

void TestCharsetEntities::fromEntity()
{
    QFETCH(QString, input);
    QFETCH(uint, expected);
    QCOMPARE(uint(VelCharsets::fromEntity(input).unicode()), expected);
}

// The expected length counts from the start of the input and includes "#" or "#x", but not the
// ";": "#x41;" gives 4. It is 0 when no prefix matches.
void TestCharsetEntities::fromEntityPrefix_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<uint>("expected");
    QTest::addColumn<int>("expectedLength");

    QTest::newRow("amp;more") << u"amp;more"_s << 0x26u << 3;
    QTest::newRow("#65;x") << u"#65;x"_s << 0x41u << 3;
    QTest::newRow("#x41;, hex") << u"#x41;"_s << 0x41u << 4;
    // The search is limited to 8 characters, here "ampersan". No prefix longer than "amp" is a
    // name, so the result is 3 and "ersand" is left to the caller.
    QTest::newRow("ampersand, longest match wins") << u"ampersand"_s << 0x26u << 3;
    QTest::newRow("eacute's") << u"eacute's"_s << 0xE9u << 6;
    QTest::newRow("thetasym; fills the limit") << u"thetasym;"_s << 0x3D1u << 8;
    // The limit is reported, not the size of a shorter text.
    QTest::newRow("nbsp, shorter than 8") << u"nbsp"_s << 0xA0u << 8;
    // With the ";" present the match is a true prefix and its own length, 4, comes back. The row
    // above gives 8 for a text of 4, so the length must be clamped before it is used as an index
    // into the text.
    QTest::newRow("nbsp;") << u"nbsp;"_s << 0xA0u << 4;
    QTest::newRow("zzz") << u"zzz"_s << 0u << 0;
    QTest::newRow("empty") << QString() << 0u << 0;
    // A reference beyond U+FFFF is not cut to a shorter number ("#x1F60",
    // U+1F60), nor wrapped to 16 bits.
    QTest::newRow("#x1F600;") << u"#x1F600;"_s << 0u << 0;
    QTest::newRow("#65536") << u"#65536"_s << 0u << 0;
    // 1234567 modulo 65536 is 54919, so a 16-bit wrap would give U+D687. With its "#" the text is
    // exactly 8 characters, so the limit does not shorten the number.
    QTest::newRow("#1234567, wraps under 16 bits") << u"#1234567"_s << 0u << 0;
}

void TestCharsetEntities::fromEntityPrefix()
{
    QFETCH(QString, input);
    QFETCH(uint, expected);
    QFETCH(int, expectedLength);
    // Starts at a value no row expects, so a call that left the length unset on failure would not
    // pass for one that reported 0.
    int len = -1;
    QCOMPARE(uint(VelCharsets::fromEntity(input, len).unicode()), expected);
    QCOMPARE(len, expectedLength);
}

void TestCharsetEntities::toEntity_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<QString>("expected");

    // HTML 4.01 section 5.3.1: "&#x" hex digits ";"; never "&#0x41;".
    QTest::newRow("A") << 0x41u << u"&#x41;"_s;
    QTest::newRow("e acute") << 0xE9u << u"&#xe9;"_s;
    QTest::newRow("euro, lower-case digits") << 0x20ACu << u"&#x20ac;"_s;
    QTest::newRow("no leading zeros") << 0x7u << u"&#x7;"_s;
    // Writing the null character works, but reading it back does not: "&#0;" stays as it stands in
    // resolveEntities(), because null also means failure.
    QTest::newRow("null character") << 0x0u << u"&#x0;"_s;
    QTest::newRow("U+FFFF") << 0xFFFFu << u"&#xffff;"_s;
}

void TestCharsetEntities::toEntity()
{
    QFETCH(uint, code);
    QFETCH(QString, expected);
    QCOMPARE(VelCharsets::toEntity(QChar(char16_t(code))), expected);
}

// The range includes the surrogates U+D800 to U+DFFF, so a lone half must also survive as a single
// code unit, both through fromEntity() and through resolveEntities().
void TestCharsetEntities::toEntityRoundTripsEveryCodeUnit()
{
    // Starts at 1 because null does not come back. The counter is wider than 16 bits on purpose: a
    // char16_t would wrap from 0xFFFF to 0 and the loop would not end.
    for (uint code = 1; code <= 0xFFFF; ++code) {
        const QChar ch{char16_t(code)};
        const QString entity = VelCharsets::toEntity(ch);
        // fromEntity() takes the reference without its ";".
        if (VelCharsets::fromEntity(QStringView(entity).chopped(1)) != ch
            || VelCharsets::resolveEntities(entity) != QString(ch))
            QFAIL(qPrintable(QStringLiteral("U+%1 does not come back from %2")
                                 .arg(code, 4, 16, QLatin1Char('0'))
                                 .arg(entity)));
    }
}

void TestCharsetEntities::resolveEntities_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    // Main paths
    QTest::newRow("empty") << QString() << QString();
    // Both marks occur, but in the wrong order: the ";" has no "&" before it and the "&" has no
    // ";" after it.
    QTest::newRow("no entity") << u"plain text; a & b"_s << u"plain text; a & b"_s;
    QTest::newRow("named") << u"a &lt; b &amp;&amp; c"_s << u"a < b && c"_s;
    QTest::newRow("decimal and hex") << u"&#65;&#x42;"_s << u"AB"_s;
    QTest::newRow("words") << u"&eacute;t&eacute;"_s << u"\u00E9t\u00E9"_s;
    QTest::newRow("at the ends") << u"&quot;x&quot;"_s << u"\"x\""_s;
    QTest::newRow("text beyond BMP kept") << u"\U0001F600&amp;\U0001F600"_s
                                          << u"\U0001F600&\U0001F600"_s;

    // The replacement is never looked at again; a later "&" moves the start.
    QTest::newRow("&amp;amp;") << u"&amp;amp;"_s << u"&amp;"_s;
    QTest::newRow("&#38;lt;") << u"&#38;lt;"_s << u"&lt;"_s;
    QTest::newRow("&&amp;") << u"&&amp;"_s << u"&&"_s;
    QTest::newRow("& x &amp;") << u"& x &amp;"_s << u"& x &"_s;

    // Left as they stand
    QTest::newRow("&;") << u"&;"_s << u"&;"_s;
    QTest::newRow("&nosuch;") << u"&nosuch;"_s << u"&nosuch;"_s;
    QTest::newRow("& amp;") << u"& amp;"_s << u"& amp;"_s;
    QTest::newRow("&Amp;") << u"&Amp;"_s << u"&Amp;"_s;
    QTest::newRow("&amp without ;") << u"&amp and"_s << u"&amp and"_s;
    QTest::newRow("&#0x41;, decimal digits 0x41") << u"&#0x41;"_s << u"&#0x41;"_s;
    QTest::newRow("&#0;") << u"&#0;"_s << u"&#0;"_s;
    QTest::newRow("&#-65;") << u"&#-65;"_s << u"&#-65;"_s;
    QTest::newRow("; before &") << u"a;&lt"_s << u"a;&lt"_s;

    // Beyond U+FFFF: the surrogate pair, never the low 16 bits
    QTest::newRow("&#x1F600;") << u"&#x1F600;"_s << u"\U0001F600"_s;
    QTest::newRow("&#128512;") << u"&#128512;"_s << u"\U0001F600"_s;
    QTest::newRow("&#x10000;, first") << u"&#x10000;"_s << u"\U00010000"_s;
    QTest::newRow("&#x10FFFF;, last") << u"&#x10FFFF;"_s << u"\U0010FFFF"_s;
    // The first reference yields two code units and the second one, so the copying must not assume
    // one unit for each reference.
    QTest::newRow("pair then name") << u"&#x1F600;&amp;"_s << u"\U0001F600&"_s;
    QTest::newRow("&#x110000;, not a code point") << u"&#x110000;"_s << u"&#x110000;"_s;
}

void TestCharsetEntities::resolveEntities()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QCOMPARE(VelCharsets::resolveEntities(input), expected);
}

// The plain walk over a copy, replacing in place: the reference that the
// run-copying resolveEntities() must match.
static QString resolveByPlainWalk(QString text)
{
    // Index of the latest "&" that no ";" has closed yet, or -1 when there is none.
    qsizetype mark = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            mark = i;
        } else if (text.at(i) == u';' && mark >= 0) {
            if (i - mark > 1) {
                // Passes only what lies between the marks: for "&lt;", mark is 0 and i is 3, so
                // mid(1, 2) is "lt".
                const QChar ch = VelCharsets::fromEntity(QStringView(text).mid(mark + 1, i - mark - 1));
                if (!ch.isNull()) {
                    text.replace(mark, i - mark + 1, ch);
                    // The text has shrunk, so i goes back to the replacement and ++i steps past
                    // it. A "&" just written is therefore not taken as a new start.
                    i = mark;
                }
            }
            // Closes the reference even when it was unknown. With a stale mark, "&lt;lt;" would
            // first become "<lt;" and then, with "lt" read again from index 1, just "<" instead of
            // "<lt;".
            mark = -1;
        }
    }
    return text;
}

void TestCharsetEntities::resolveEntitiesMatchesPlainWalk()
{
    // Every text of up to 6 characters over an alphabet that spells "&lt;",
    // "&#41;" and "&#x41;", and breaks them in every way.
    const char16_t alphabet[] = u"&;#x41lt";
    // Leaves out the terminating null of the array. At 6 characters the largest references are
    // "&#x44;" and "&#444;", so no number passes U+FFFF and the plain walk needs no surrogate
    // pairs. Longer texts or other letters could change that.
    constexpr int letters = 8;
    QString text;
    for (int length = 0; length <= 6; ++length) {
        // Becomes 8 to the power of length: 1 for the empty text, 262144 for 6 characters, 299593
        // texts in all.
        int combinations = 1;
        for (int i = 0; i < length; ++i)
            combinations *= letters;
        text.resize(length);
        for (int n = 0; n < combinations; ++n) {
            // Reads n as a number in base 8, lowest digit first, each digit picking a letter. With
            // length 4, n = 1008 has the digits 0, 6, 7, 1 and spells "&lt;".
            for (int i = 0, rest = n; i < length; ++i, rest /= letters)
                text[i] = QChar(alphabet[rest % letters]);
            const QString resolved = VelCharsets::resolveEntities(text);
            if (resolved != resolveByPlainWalk(text))
                QFAIL(qPrintable(u"\""_s + text + u"\" gives \""_s + resolved + u'"'));
        }
    }
}

void TestCharsetEntities::tableIsSortedAndWellFormed()
{
    // 252 HTML 4.01 names and 29 more.
    QCOMPARE(entityTableSize, qsizetype(281));
    for (qsizetype i = 0; i < entityTableSize; ++i) {
        // Wrapped in a string_view so that "<" below compares the characters; on plain char
        // pointers it would compare addresses.
        const std::string_view name(entityTable[i].name);
        QVERIFY2(name.size() >= 2 && name.size() <= 8, entityTable[i].name);
        QVERIFY2(entityTable[i].codePoint != 0, entityTable[i].name);
        // Strictly less, so duplicates fail as well as misplaced names. The order is by byte
        // value, which puts "AMP" before "amp".
        if (i > 0)
            QVERIFY2(std::string_view(entityTable[i - 1].name) < name, entityTable[i].name);
    }
}

void TestCharsetEntities::everyTableEntryIsFound()
{
    for (qsizetype i = 0; i < entityTableSize; ++i) {
        const Tarsin::EntityEntry &entry = entityTable[i];
        const QString name = QString::fromLatin1(entry.name);
        // Compares addresses: the lookup must return this very element of the table, not merely
        // one with the same code point.
        QCOMPARE(lookupEntity(QByteArrayView(entry.name, qstrlen(entry.name))), &entry);
        QCOMPARE(VelCharsets::fromEntity(name), QChar(entry.codePoint));
        QCOMPARE(VelCharsets::resolveEntities(u'&' + name + u';'), QString(QChar(entry.codePoint)));
    }
}

// The expected values are written out here because everyTableEntryIsFound() takes its own from the
// table and would accept a wrong code point.
void TestCharsetEntities::html401Values_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<uint>("expected");

    // HTML 4.01 section 24, one or two from each set and its ends
    QTest::newRow("HTMLlat1 first") << u"nbsp"_s << 0xA0u;
    QTest::newRow("HTMLlat1 last") << u"yuml"_s << 0xFFu;
    QTest::newRow("HTMLlat1 ETH") << u"ETH"_s << 0xD0u;
    QTest::newRow("HTMLlat1 eth") << u"eth"_s << 0xF0u;
    QTest::newRow("HTMLsymbol fnof") << u"fnof"_s << 0x192u;
    // HTML5 moved lang and rang to U+27E8 and U+27E9; the table keeps the HTML 4.01 values.
    QTest::newRow("HTMLsymbol lang") << u"lang"_s << 0x2329u;
    QTest::newRow("HTMLsymbol rang") << u"rang"_s << 0x232Au;
    QTest::newRow("HTMLsymbol alefsym") << u"alefsym"_s << 0x2135u;
    QTest::newRow("HTMLspecial quot") << u"quot"_s << 0x22u;
    QTest::newRow("HTMLspecial OElig") << u"OElig"_s << 0x152u;
    QTest::newRow("HTMLspecial rlm") << u"rlm"_s << 0x200Fu;
    // Further names
    QTest::newRow("apos") << u"apos"_s << 0x27u;
    QTest::newRow("supl") << u"supl"_s << 0xB9u;
    QTest::newRow("Zcaron") << u"Zcaron"_s << 0x17Du;
    QTest::newRow("emdash") << u"emdash"_s << 0x2014u;
}

void TestCharsetEntities::html401Values()
{
    QFETCH(QString, name);
    QFETCH(uint, expected);
    const QByteArray bytes = name.toLatin1();
    const Tarsin::EntityEntry *entry = lookupEntity(bytes);
    // Returns from the test when the name is unknown, so the next line does not read through a
    // null pointer.
    QVERIFY(entry);
    QCOMPARE(uint(entry->codePoint), expected);
}

void TestCharsetEntities::lookupIsExact_data()
{
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("a");
    QTest::newRow("prefix of amp") << QByteArray("am");
    QTest::newRow("amp with a byte more") << QByteArray("ampx");
    QTest::newRow("thetasym with a byte more") << QByteArray("thetasym1");
    QTest::newRow("case differs") << QByteArray("EURO");
    // The explicit size keeps the NUL in the name. Without it the array would end at "amp", which
    // is found.
    QTest::newRow("embedded NUL") << QByteArray("amp\0", 4);
    // With the last row, probes both ends of the table, where a search could step outside it.
    QTest::newRow("before the first") << QByteArray("AA");
    QTest::newRow("after the last") << QByteArray("zzzz");
}

void TestCharsetEntities::lookupIsExact()
{
    QFETCH(QByteArray, name);
    QCOMPARE(lookupEntity(name), nullptr);
}

QTEST_APPLESS_MAIN(TestCharsetEntities)

#include "tst_charsets_entities.moc"
