// preferredMimeCharsetName(): the IANA registry's preferred MIME names for
// its aliases and common spellings, other names unchanged, and names that
// RFC 2978 does not allow in MIME refused.

#include <tarsin/headerwords.h>

#include <QtTest/QtTest>

class tst_MimeCharsetNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void names_data();
    void names();
    void everyByte();
};

void tst_MimeCharsetNames::names_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("preferred");
    // IANA aliases and their preferred MIME names
    QTest::newRow("latin1") << QByteArray("latin1") << QByteArray("ISO-8859-1");
    QTest::newRow("ISO_8859-1") << QByteArray("ISO_8859-1") << QByteArray("ISO-8859-1");
    QTest::newRow("iso-ir-100") << QByteArray("iso-ir-100") << QByteArray("ISO-8859-1");
    QTest::newRow("csShiftJIS") << QByteArray("csShiftJIS") << QByteArray("Shift_JIS");
    QTest::newRow("ascii") << QByteArray("ASCII") << QByteArray("US-ASCII");
    QTest::newRow("ISO-8859-8-I kept apart") << QByteArray("iso-8859-8-i") << QByteArray("ISO-8859-8-I");
    // spellings of mailers and converters
    QTest::newRow("cp1252") << QByteArray("cp1252") << QByteArray("windows-1252");
    QTest::newRow("cp-1250") << QByteArray("cp-1250") << QByteArray("windows-1250");
    QTest::newRow("x-cp1251") << QByteArray("x-cp1251") << QByteArray("windows-1251");
    QTest::newRow("sjis") << QByteArray("sjis") << QByteArray("Shift_JIS");
    QTest::newRow("utf8") << QByteArray("utf8") << QByteArray("UTF-8");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QByteArray("UTF-8");
    QTest::newRow("TIS620") << QByteArray("TIS620") << QByteArray("TIS-620");
    QTest::newRow("ucs2") << QByteArray("ucs2") << QByteArray("ISO-10646-UCS-2");
    QTest::newRow("windows-949") << QByteArray("windows-949") << QByteArray("CP949");
    // other names stay as they are
    QTest::newRow("unknown") << QByteArray("x-user-defined") << QByteArray("x-user-defined");
    QTest::newRow("long") << QByteArray("x-").append(QByteArray(40, 'a'))
                          << QByteArray("x-").append(QByteArray(40, 'a'));
    QTest::newRow("specials allowed") << QByteArray("a!#$%&'+^_`{}~") << QByteArray("a!#$%&'+^_`{}~");
    // RFC 2978 2.3: no MIME name
    QTest::newRow("blank") << QByteArray("cp 1252") << QByteArray();
    QTest::newRow("question mark") << QByteArray("utf-8?") << QByteArray();
    QTest::newRow("colon") << QByteArray("ISO_8859-1:1987") << QByteArray();
    QTest::newRow("8-bit") << QByteArray("caf\xc3\xa9") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_MimeCharsetNames::names()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, preferred);
    QCOMPARE(Tarsin::preferredMimeCharsetName(name), preferred);
}

// Each byte is a MIME name character exactly when RFC 2978 lists it.
void tst_MimeCharsetNames::everyByte()
{
    const QByteArray allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                               "!#$%&'+-^_`{}~";
    for (int c = 0; c < 256; ++c) {
        const QByteArray name = QByteArray("x") + char(c);
        const bool expected = allowed.contains(char(c));
        QCOMPARE(!Tarsin::preferredMimeCharsetName(name).isEmpty(), expected);
    }
}

QTEST_GUILESS_MAIN(tst_MimeCharsetNames)
#include "tst_mimecharsetnames.moc"
