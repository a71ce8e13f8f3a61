// The single-byte languages beyond Cyrillic, Greek and Hebrew: each code page
// is answered for held-out text in it by the single-byte group, by the kind
// that names its script and by the Universal kind; code pages of one
// language are told apart by the bytes they read differently, and the group
// waits while no such byte has come; and every name the group can answer is
// one that Qt decodes and the charset catalogue offers.

#include "encodingprober/probers/sbcsgroupprober_p.h"
#include "encodingprober/probers/sbcsprober_p.h"
#include "proberfixtures.h"

#include <tarsin/velcharsets.h>
#include <tarsin/velencodingprober.h>

#include <QtCore/QStringDecoder>
#include <QtTest/QtTest>

using namespace velencodingprober;
using namespace proberfixtures;

namespace {

QString decoded(const QByteArray &encoding, const QByteArray &data)
{
    QStringDecoder decoder(encoding.constData());
    return decoder.isValid() ? decoder(data) : QString();
}

// Right when the answer decodes the text as its own code page does: a
// sibling code page is right for text without the bytes they read apart.
bool readsAlike(const QByteArray &answer, const QByteArray &truth, const QByteArray &data)
{
    const QString expected = decoded(truth, data);
    return !expected.isEmpty() && decoded(answer, data) == expected;
}

QByteArray answerOf(VelEncodingProber::ProberType kind, const QByteArray &data)
{
    VelEncodingProber prober(kind);
    for (qsizetype at = 0; at < data.size(); at += 1024) {
        if (prober.feed(QByteArrayView(data).sliced(at, qMin<qsizetype>(1024, data.size() - at)))
            != VelEncodingProber::Searching)
            break;
    }
    return prober.encoding();
}

// "ISO 8859-2" and "ISO-8859-2", "cp 1250" and "windows-1250" name one code
// page.
QString catalogueKey(QString name)
{
    name = name.toLower();
    name.remove(QRegularExpression(QStringLiteral("[^a-z0-9]")));
    if (name.startsWith(QLatin1String("windows")))
        name.replace(0, 7, QStringLiteral("cp"));
    return name;
}

QByteArray repeated(const QByteArray &text, int size)
{
    QByteArray out;
    while (out.size() < size)
        out += text;
    return out.left(size);
}

} // namespace

class tst_SbcsLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ownScript_data();
    void ownScript();
    void siblingsApart_data();
    void siblingsApart();
    void waitsForSeparatingBytes();
    void namesDecodeAndAreCatalogued();
};

void tst_SbcsLanguages::ownScript_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("encoding");
    QTest::addColumn<int>("kind");

    const int ce = VelEncodingProber::CentralEuropean, baltic = VelEncodingProber::Baltic;
    const int cyrillic = VelEncodingProber::Cyrillic, arabic = VelEncodingProber::Arabic;
    QTest::newRow("Polish ISO-8859-2") << "sbcs-pl.iso-8859-2.txt" << QByteArray("ISO-8859-2") << ce;
    QTest::newRow("Polish windows-1250") << "sbcs-pl.windows-1250.txt"
                                         << QByteArray("windows-1250") << ce;
    QTest::newRow("Turkish ISO-8859-9") << "sbcs-tr.iso-8859-9.txt" << QByteArray("ISO-8859-9")
                                        << int(VelEncodingProber::Turkish);
    QTest::newRow("Lithuanian ISO-8859-13") << "sbcs-lt.iso-8859-13.txt"
                                            << QByteArray("ISO-8859-13") << baltic;
    QTest::newRow("Lithuanian windows-1257") << "sbcs-lt.windows-1257.txt"
                                             << QByteArray("windows-1257") << baltic;
    QTest::newRow("Latvian ISO-8859-4") << "sbcs-lv.iso-8859-4.txt" << QByteArray("ISO-8859-4")
                                        << baltic;
    QTest::newRow("Estonian ISO-8859-13") << "sbcs-et.iso-8859-13.txt"
                                          << QByteArray("ISO-8859-13") << baltic;
    QTest::newRow("Estonian ISO-8859-4") << "sbcs-et.iso-8859-4.txt" << QByteArray("ISO-8859-4")
                                         << baltic;
    QTest::newRow("Ukrainian KOI8-U") << "sbcs-uk.koi8-u.txt" << QByteArray("KOI8-U") << cyrillic;
    QTest::newRow("Ukrainian windows-1251") << "sbcs-uk.windows-1251.txt"
                                            << QByteArray("windows-1251") << cyrillic;
    QTest::newRow("Belarusian windows-1251") << "sbcs-be.windows-1251.txt"
                                             << QByteArray("windows-1251") << cyrillic;
    QTest::newRow("Arabic windows-1256") << "sbcs-ar.windows-1256.txt"
                                         << QByteArray("windows-1256") << arabic;
    QTest::newRow("Arabic ISO-8859-6") << "sbcs-ar.iso-8859-6.txt" << QByteArray("ISO-8859-6")
                                       << arabic;
    QTest::newRow("Persian windows-1256") << "sbcs-fa.windows-1256.txt"
                                          << QByteArray("windows-1256") << arabic;
    QTest::newRow("Thai windows-874") << "sbcs-th.tis-620.txt" << QByteArray("windows-874")
                                  << int(VelEncodingProber::Thai);
    // No kind names Vietnamese; every single-byte kind runs the whole group.
    QTest::newRow("Vietnamese windows-1258") << "sbcs-vi.windows-1258.txt"
                                             << QByteArray("windows-1258")
                                             << int(VelEncodingProber::Unlisted12);
    QTest::newRow("French windows-1252") << "sbcs-fr.windows-1252.txt"
                                         << QByteArray("windows-1252")
                                         << int(VelEncodingProber::WesternEuropean);
}

void tst_SbcsLanguages::ownScript()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, encoding);
    QFETCH(int, kind);
    const QByteArray text = fixture(file);

    for (int chunk : {0, 500}) {
        dxSBCSGroupProber group;
        feed(group, text, chunk);
        const QByteArray name = group.charSetName();
        QVERIFY2(readsAlike(name, encoding, text), name.constData());
        QVERIFY(group.confidence() > 0.5f);
    }
    for (auto type : {VelEncodingProber::ProberType(kind), VelEncodingProber::Universal}) {
        const QByteArray name = answerOf(type, text);
        QVERIFY2(readsAlike(name, encoding, text), name.constData());
    }
    // The first 256 bytes already.
    const QByteArray name = answerOf(VelEncodingProber::Universal, text.left(256));
    QVERIFY2(readsAlike(name, encoding, text.left(256)), name.constData());
}

void tst_SbcsLanguages::siblingsApart_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("encoding");

    // Cyrillic capitals at 80-9F and the small ya at DF in x-mac-cyrillic;
    // the alphas with tonos, ΅ and the quotation marks of windows-1253; the
    // Polish a, s and z with ogonek, acute and acute at B1/B6/BC in
    // ISO-8859-2, at B9/9C/9F in windows-1250.
    QTest::newRow("Russian x-mac-cyrillic") << "sbcs-ru.x-mac-cyrillic.txt"
                                            << QByteArray("x-mac-cyrillic");
    QTest::newRow("Russian windows-1251") << "sbcs-ru.windows-1251.txt"
                                          << QByteArray("windows-1251");
    QTest::newRow("Greek windows-1253") << "sbcs-el.windows-1253.marks.txt"
                                        << QByteArray("windows-1253");
    QTest::newRow("Polish ISO-8859-2") << "sbcs-pl.iso-8859-2.txt" << QByteArray("ISO-8859-2");
    QTest::newRow("Polish windows-1250") << "sbcs-pl.windows-1250.txt"
                                         << QByteArray("windows-1250");
    QTest::newRow("Lithuanian windows-1257") << "sbcs-lt.windows-1257.txt"
                                             << QByteArray("windows-1257");
}

void tst_SbcsLanguages::siblingsApart()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, encoding);
    const QByteArray text = fixture(file);

    // The answer holds at every length, from the text as it is to a long
    // stream of it: it must not turn to a sibling as the text grows.
    for (int size : {int(text.size()), 4096, 16384}) {
        const QByteArray data = repeated(text, size);
        const QByteArray name = answerOf(VelEncodingProber::Universal, data);
        QVERIFY2(name == encoding, qPrintable(QString::number(size) + u' ' + QString::fromLatin1(name)));
    }
}

void tst_SbcsLanguages::waitsForSeparatingBytes()
{
    // This Greek text has no byte that ISO-8859-7 and windows-1253 read
    // apart: the group waits, naming the first of the two.
    const QByteArray greek = repeated(fixture("sbcs-el.iso-8859-7.txt"), 8192);
    dxSBCSGroupProber group;
    QCOMPARE(feed(group, greek, 4096), Undecided);
    QCOMPARE(group.charSetName(), "ISO-8859-7");
    QCOMPARE(group.confidence(), 0.99f);
    QCOMPARE(static_cast<dxSingleByteCharSetProber *>(group.member(6))->state(), Detected);
    QCOMPARE(static_cast<dxSingleByteCharSetProber *>(group.member(7))->state(), Detected);

    // Quotation marks that windows-1253 has at 93 and 94 and ISO-8859-7
    // leaves to C1 controls decide.
    const QByteArray quoted("\x93\xe5\xed\xe1\xf1\xde\x94 \x93\xf4\xe9\xec\xde\x94 ");
    QCOMPARE(feed(group, quoted), Detected);
    QCOMPARE(group.charSetName(), "windows-1253");

    // The same text with Ά at B6 (ISO-8859-7; ¶ in windows-1253) and
    // ’ at A2 (ISO-8859-7; Ά in windows-1253).
    dxSBCSGroupProber other;
    feed(other, greek, 4096);
    QCOMPARE(feed(other, QByteArray("\xb6\xeb\xeb\xe1 \xb6\xed\xef\xe9\xe3\xec\xe1 "
                                    "\xb6\xeb\xeb\xe1 \xb6\xf1\xe8\xf1\xef ")),
             Detected);
    QCOMPARE(other.charSetName(), "ISO-8859-7");
}

void tst_SbcsLanguages::namesDecodeAndAreCatalogued()
{
    QSet<QString> catalogue;
    for (const QString &name : VelCharsets::charsets()->availableEncodingNames())
        catalogue.insert(catalogueKey(name));
    // Two code pages the Russian models have answered from the start and
    // the catalogue's menus do not list, and windows-874, which reads Thai
    // text with the punctuation of 80-9F that the catalogue's Thai entries
    // (TIS620, ISO 8859-11, IBM874) leave undefined.
    const QSet<QByteArray> notInCatalogue = {"x-mac-cyrillic", "IBM855", "windows-874"};

    dxSBCSGroupProber group;
    QSet<QByteArray> names = {"windows-1255", "ISO-8859-8"}; // the Hebrew prober's two
    for (int i = 0; i < group.memberCount(); ++i) {
        if (auto *prober = dynamic_cast<dxSingleByteCharSetProber *>(group.member(i)))
            names.insert(prober->model()->name);
    }
    for (const QByteArray &name : names) {
        QStringDecoder decoder(name.constData());
        QVERIFY2(decoder.isValid(), name.constData());
        if (!notInCatalogue.contains(name))
            QVERIFY2(catalogue.contains(catalogueKey(QString::fromLatin1(name))), name.constData());
    }
}

QTEST_APPLESS_MAIN(tst_SbcsLanguages)
#include "tst_sbcslanguages.moc"
