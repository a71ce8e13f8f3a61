// The character classes of header syntax over all 256 byte values against
// the lists of their RFCs, written out as the RFCs give them; the hex
// values; the quoted-string writer and the 78-column folder.

#include "common/headerchars_p.h"

#include <QtTest/QtTest>

using namespace Tarsin;

class tst_HeaderChars : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classes_data();
    void classes();
    void textAndBytesAlike();
    void hexValues();
    void quotedStrings_data();
    void quotedStrings();
    void folding();
};

namespace {

using Predicate = bool (*)(char32_t);

QByteArray range(int first, int last)
{
    QByteArray out;
    for (int c = first; c <= last; ++c)
        out += char(c);
    return out;
}

const QByteArray alpha = range('A', 'Z') + range('a', 'z');
const QByteArray digit = range('0', '9');

} // namespace

Q_DECLARE_METATYPE(Predicate)

void tst_HeaderChars::classes_data()
{
    QTest::addColumn<Predicate>("predicate");
    QTest::addColumn<QByteArray>("members");

    // RFC 5322 section 3.2.3
    QTest::newRow("specials") << Predicate(isSpecial<char32_t>)
                              << QByteArray("()<>[]:;@\\,.\"");
    QTest::newRow("atext") << Predicate(isAtext<char32_t>)
                           << alpha + digit + "!#$%&'*+-/=?^_`{|}~";
    // RFC 5322 section 3.2.2 WSP, and with CR LF the white space of folding
    QTest::newRow("WSP") << Predicate(isBlank<char32_t>) << QByteArray(" \t");
    QTest::newRow("folding space") << Predicate(isFoldingSpace<char32_t>) << QByteArray(" \t\r\n");
    QTest::newRow("trimmed space") << Predicate(isAsciiSpace<char32_t>) << QByteArray(" \t\n\v\f\r");
    // RFC 2045 section 5.1
    QTest::newRow("tspecials") << Predicate(isTSpecial<char32_t>)
                               << QByteArray("()<>@,;:\\\"/[]?=");
    QTest::newRow("token") << Predicate(isTokenChar<char32_t>)
                           << alpha + digit + "!#$%&'*+-.^_`{|}~";
    // RFC 2231 section 7
    QTest::newRow("attribute-char") << Predicate(isAttributeChar<char32_t>)
                                    << alpha + digit + "!#$&+-.^_`{|}~";
    // RFC 2047 section 5 (3)
    QTest::newRow("phrase-safe") << Predicate(isPhraseSafe<char32_t>) << alpha + digit + "!*+-/";
    // RFC 2978 section 2.3
    QTest::newRow("mime-charset-chars") << Predicate(isMimeCharsetChar<char32_t>)
                                        << alpha + digit + "!#$%&'+-^_`{}~";
    // RFC 2045 section 6.7 (2)
    QTest::newRow("quoted-printable literal")
        << Predicate(isQpLiteral<char32_t>) << range(33, 60) + range(62, 126);
    QTest::newRow("hex digit") << Predicate(isHexDigit<char32_t>)
                               << digit + "ABCDEFabcdef";
    QTest::newRow("printable") << Predicate(isPrintableAscii<char32_t>) << range(32, 126);
}

void tst_HeaderChars::classes()
{
    QFETCH(Predicate, predicate);
    QFETCH(QByteArray, members);
    for (int c = 0; c < 256; ++c) {
        const bool member = members.contains(char(c));
        if (predicate(char32_t(c)) != member)
            QFAIL(qPrintable(QStringLiteral("byte 0x%1 %2 in the class")
                                 .arg(c, 2, 16, QLatin1Char('0'))
                                 .arg(member ? QStringLiteral("missing") : QStringLiteral("wrongly"))));
    }
    // Code units beyond Latin-1 are in no class.
    QVERIFY(!predicate(0x100) && !predicate(0x2028) && !predicate(0xFF08));
}

// A char of a UTF-8 sequence (negative where char is signed) and a QChar
// are tested as the byte and code unit they stand for.
void tst_HeaderChars::textAndBytesAlike()
{
    for (int c = 0; c < 256; ++c) {
        QCOMPARE(isAtext(char(c)), isAtext(char32_t(c)));
        QCOMPARE(isSpecial(uchar(c)), isSpecial(char32_t(c)));
        QCOMPARE(isBlank(QChar(c).unicode()), isBlank(char32_t(c)));
    }
    QVERIFY(!isAtext(char('\xe9')));
    QVERIFY(!isTokenChar(-1));
}

void tst_HeaderChars::hexValues()
{
    for (int c = 0; c < 256; ++c) {
        const int value = QByteArray(1, char(c)).toInt(nullptr, 16);
        const bool digit = isHexDigit(char32_t(c));
        QCOMPARE(hexValue[c], digit ? quint8(value) : noHexValue);
        if (c < 16) {
            QByteArray out;
            appendHexEscape(out, '=', uchar(c * 17));
            QCOMPARE(out, QByteArray("=") + QByteArray::number(c * 17, 16).toUpper().rightJustified(2, '0'));
        }
    }
    QByteArray out;
    appendHexEscape(out, '%', 0xe9);
    QCOMPARE(out, QByteArray("%E9"));
}

void tst_HeaderChars::quotedStrings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("quoted");
    QTest::newRow("empty") << QByteArray() << QByteArray("\"\"");
    QTest::newRow("specials stay") << QByteArray("Doe, J. <x>") << QByteArray("\"Doe, J. <x>\"");
    QTest::newRow("quote and backslash escaped")
        << QByteArray("a\"b\\c") << QByteArray("\"a\\\"b\\\\c\"");
    QTest::newRow("UTF-8 as it is") << QByteArray("J\xc3\xb6rg") << QByteArray("\"J\xc3\xb6rg\"");
}

void tst_HeaderChars::quotedStrings()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, quoted);
    QCOMPARE(quotedString(text), quoted);
}

void tst_HeaderChars::folding()
{
    // "Subject: " and 60 + 1 + 9 = 79 characters: the last word folds.
    HeaderFolder folder(9, false);
    folder.append({}, QByteArray(60, 'a'));
    folder.append(" ", "bbbbbbbbb");
    folder.append(" ", "c");
    QCOMPARE(folder.result(), QByteArray(60, 'a') + "\n bbbbbbbbb c");

    // Exactly 78 stays on the line; a reserve that must follow folds it.
    HeaderFolder exact(0, true);
    exact.append({}, QByteArray(70, 'a'));
    exact.append(" ", "1234567");
    QCOMPARE(exact.result(), QByteArray(70, 'a') + " 1234567");
    HeaderFolder reserved(0, true);
    reserved.append({}, QByteArray(70, 'a'));
    reserved.append(" ", "1234567", 1);
    QCOMPARE(reserved.result(), QByteArray(70, 'a') + "\r\n 1234567");

    // No fold without white space, nor before the first piece: a piece too
    // long for any line makes a longer one.
    HeaderFolder longWord(20, false);
    longWord.append(" ", QByteArray(100, 'x'));
    longWord.append({}, "y");
    QCOMPARE(longWord.result(), " " + QByteArray(100, 'x') + "y");
    QCOMPARE(longWord.column(), 20 + 102);
}

QTEST_APPLESS_MAIN(tst_HeaderChars)
#include "tst_headerchars.moc"
