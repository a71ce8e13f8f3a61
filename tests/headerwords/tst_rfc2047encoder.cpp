// RFC 2047 encoded-word encoding: what is wrapped, the Q and B forms, the
// charset label and the fallbacks to UTF-8.

#include <tarsin/codecs.h>

#include <QtTest/QtTest>

class tst_Rfc2047Encoder : public QObject
{
    Q_OBJECT

private slots:
    void encode_data();
    void encode();
    void roundTrip_data();
    void roundTrip();
};

void tst_Rfc2047Encoder::encode_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("charset");
    QTest::addColumn<QByteArray>("expected");

    // Nothing to wrap
    QTest::newRow("empty") << QString() << QByteArray("UTF-8") << QByteArray();
    QTest::newRow("ascii") << QStringLiteral("Hello World") << QByteArray("UTF-8")
                           << QByteArray("Hello World");

    // Q for ISO 8859 labels, with everything but letters and digits escaped
    QTest::newRow("latin-1") << QStringLiteral("café") << QByteArray("ISO-8859-1")
                             << QByteArray("=?ISO-8859-1?Q?caf=E9?=");
    QTest::newRow("'=' and '?' escaped, space before stays plain")
        << QStringLiteral("a b=c?é") << QByteArray("ISO-8859-1")
        << QByteArray("a =?ISO-8859-1?Q?b=3Dc=3F=E9?=");
    QTest::newRow("space inside the word is '_'") << QStringLiteral("é é_") << QByteArray("iso-8859-15")
                                                  << QByteArray("=?iso-8859-15?Q?=E9_=E9=5F?=");

    // B for everything else
    QTest::newRow("one marked word") << QStringLiteral("Hello Wörld Foo") << QByteArray("UTF-8")
                                     << QByteArray("Hello =?UTF-8?B?V8O2cmxk?= Foo");
    QTest::newRow("first to last marked word") << QStringLiteral("é x é") << QByteArray("UTF-8")
                                               << QByteArray("=?UTF-8?B?w6kgeCDDqQ==?=");
    QTest::newRow("only spaces separate words") << QStringLiteral("a b\té") << QByteArray("UTF-8")
                                                << QByteArray("a =?UTF-8?B?YgnDqQ==?=");
    QTest::newRow("ESC is marked") << QStringLiteral("x \x1by z") << QByteArray("UTF-8")
                                   << QByteArray("x =?UTF-8?B?G3k=?= z");

    // The label
    QTest::newRow("caller's spelling kept, Q") << QStringLiteral("café") << QByteArray("iso-8859-1")
                                               << QByteArray("=?iso-8859-1?Q?caf=E9?=");
    QTest::newRow("caller's spelling kept, B") << QStringLiteral("café") << QByteArray("utf-8")
                                               << QByteArray("=?utf-8?B?Y2Fmw6k=?=");
    QTest::newRow("not representable: UTF-8") << QStringLiteral("€") << QByteArray("ISO-8859-1")
                                              << QByteArray("=?UTF-8?B?4oKs?=");
    // An unknown charset falls back to the system converter, which Qt 6.4
    // calls "Locale"; the label names what it really is (UTF-8 on Unix).
    QTest::newRow("unknown charset: system charset") << QStringLiteral("café") << QByteArray("x-unknown")
                                                     << QByteArray("=?UTF-8?B?Y2Fmw6k=?=");
    QTest::newRow("empty charset: system charset") << QStringLiteral("café") << QByteArray()
                                                   << QByteArray("=?UTF-8?B?Y2Fmw6k=?=");
    QTest::newRow("Locale pseudo-name") << QStringLiteral("café") << QByteArray("Locale")
                                        << QByteArray("=?UTF-8?B?Y2Fmw6k=?=");
}

void tst_Rfc2047Encoder::encode()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, charset);
    QFETCH(QByteArray, expected);
    QCOMPARE(Tarsin::encodeRFC2047String(input, charset), expected);
}

void tst_Rfc2047Encoder::roundTrip_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QByteArray>("charset");
    QTest::newRow("utf-8, several words") << QStringLiteral("Re: Grüße aus Köln, 100% sicher?")
                                          << QByteArray("UTF-8");
    QTest::newRow("latin-1 punctuation") << QStringLiteral("Ça = \"ça\"? _oui_ (ok)")
                                         << QByteArray("ISO-8859-1");
    QTest::newRow("cyrillic") << QStringLiteral("Привет мир") << QByteArray("KOI8-R");
    QTest::newRow("astral") << QStringLiteral("smile \U0001F600 please") << QByteArray("UTF-8");
}

// Whatever is wrapped decodes back to the text, as long as no space precedes
// the word from inside (RFC 2047 section 6.2 drops only space between words).
void tst_Rfc2047Encoder::roundTrip()
{
    QFETCH(QString, input);
    QFETCH(QByteArray, charset);
    const QByteArray encoded = Tarsin::encodeRFC2047String(input, charset);
    for (const char c : encoded)
        QVERIFY2(uchar(c) < 128, encoded.constData());
    QCOMPARE(Tarsin::decodeRFC2047String(encoded, nullptr), input);
}

QTEST_GUILESS_MAIN(tst_Rfc2047Encoder)
#include "tst_rfc2047encoder.moc"
