// dxSBCSGroupProber: its members and their order, the windows-1255 pair
// that reports the Hebrew prober's decision, ASCII, real text in each code
// page, and random bytes in chunks of any size.

#include "encodingprober/probers/sbcsgroupprober_p.h"
#include "encodingprober/probers/hebrewprober_p.h"
#include "encodingprober/probers/sbcsprober_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"
#include "encodingprober/generated/sbcsmodellist_p.h"
#include "proberfixtures.h"

#include <QtTest/QtTest>

using namespace velencodingprober;
using namespace proberfixtures;

// The tests share no state, since each one builds its own group. They reach members by index, so
// members() and freshAndAscii() depend on the group's order: 0 to 9 are single-byte probers with
// one model apiece, 10 is the Hebrew prober, 11 and 12 are its windows-1255 pair, and 13 is the
// Unicode group.
class tst_SbcsGroupProber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void members();
    void freshAndAscii();
    // Qt Test calls this before onText(), which then runs once per row.
    void onText_data();
    void onText();
    void onRandomBytes();
};

void tst_SbcsGroupProber::members()
{
    dxSBCSGroupProber group;
    QCOMPARE(group.memberCount(), dxSBCSGroupProber::MemberCount);
    QCOMPARE(group.activeCount(), dxSBCSGroupProber::MemberCount);

    // Compared by address, because a name cannot tell the Russian and Bulgarian models of one code
    // page apart.
    const SingleByteModel *expected[] = {
        &win1251RussianModel, &koi8rRussianModel,   &iso88595RussianModel,
        &macCyrillicRussianModel, &ibm866RussianModel, &ibm855RussianModel,
        &iso88597GreekModel,  &win1253GreekModel,   &iso88595BulgarianModel,
        &win1251BulgarianModel,
    };
    for (int i = 0; i < 10; ++i) {
        // The cast gives null for another kind of prober, and QVERIFY then leaves the test before
        // the pointer is used.
        auto *member = dynamic_cast<dxSingleByteCharSetProber *>(group.member(i));
        QVERIFY(member);
        QCOMPARE(member->model(), expected[i]);
        QVERIFY(!member->isReversed());
        QCOMPARE(member->charSetName(), expected[i]->name);
    }

    auto *hebrew = dynamic_cast<dxHebrewProber *>(group.member(10));
    auto *logical = dynamic_cast<dxSingleByteCharSetProber *>(group.member(11));
    auto *visual = dynamic_cast<dxSingleByteCharSetProber *>(group.member(12));
    QVERIFY(hebrew && logical && visual);
    QVERIFY(dynamic_cast<UnicodeGroupProber *>(group.member(13)));
    QCOMPARE(logical->model(), &win1255HebrewModel);
    QCOMPARE(visual->model(), &win1255HebrewModel);
    QVERIFY(!logical->isReversed());
    QVERIFY(visual->isReversed());

    // The two windows-1255 probers report the Hebrew prober's decision, which
    // rests on their confidences when the final letters leave it open.
    QCOMPARE(logical->charSetName(), "windows-1255");
    const QByteArray visualText = fixture("sbcs-he.visual.iso-8859-8.txt");
    const QByteArray words = highByteWords(visualText);
    // Feeding the two members directly, not through the group, keeps the Hebrew prober's scores at
    // 0, so only the pair's confidences can decide the name.
    logical->handleData(words.constData(), words.size());
    visual->handleData(words.constData(), words.size());
    QVERIFY(visual->confidence() - logical->confidence() > 0.01f);
    QCOMPARE(hebrew->logicalScore(), 0); // not fed: the final letters say nothing
    // The same call gave windows-1255 before the feeding: the name follows the current confidences
    // and is not fixed at construction.
    QCOMPARE(logical->charSetName(), "ISO-8859-8");
    QCOMPARE(visual->charSetName(), "ISO-8859-8");
}

void tst_SbcsGroupProber::freshAndAscii()
{
    dxSBCSGroupProber group;
    QCOMPARE(group.state(), Undecided);
    QCOMPARE(group.confidence(), 0.01f);
    // A group without evidence still has a name, the one it also gives after pure ASCII and after
    // reset().
    QCOMPARE(group.charSetName(), "windows-1251");

    // Pure ASCII reaches no member: the filter leaves nothing.
    const QByteArray ascii("Plain ASCII text, with digits 0123 and\r\nline breaks.\n");
    QCOMPARE(group.handleData(ascii.constData(), ascii.size()), Undecided);
    // Stops at 10 because the unchecked static_cast is valid only for single-byte probers, and
    // index 10 is the Hebrew prober.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(static_cast<dxSingleByteCharSetProber *>(group.member(i))->totalChars(), 0u);
    QCOMPARE(group.confidence(), 0.01f);
    QCOMPARE(group.charSetName(), "windows-1251");
}

void tst_SbcsGroupProber::onText_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("Russian windows-1251") << "sbcs-ru.windows-1251.txt" << QByteArray("windows-1251");
    QTest::newRow("Russian KOI8-R") << "sbcs-ru.koi8-r.txt" << QByteArray("KOI8-R");
    QTest::newRow("Russian ISO-8859-5") << "sbcs-ru.iso-8859-5.txt" << QByteArray("ISO-8859-5");
    QTest::newRow("Russian IBM866") << "sbcs-ru.ibm866.txt" << QByteArray("IBM866");
    QTest::newRow("Russian IBM855") << "sbcs-ru.ibm855.txt" << QByteArray("IBM855");
    QTest::newRow("Bulgarian ISO-8859-5") << "sbcs-bg.iso-8859-5.txt" << QByteArray("ISO-8859-5");
    QTest::newRow("Bulgarian windows-1251") << "sbcs-bg.windows-1251.txt"
                                            << QByteArray("windows-1251");
    QTest::newRow("Hebrew logical") << "sbcs-he.windows-1255.txt" << QByteArray("windows-1255");
    // Both Hebrew rows use windows-1255 models in the group; the name tells the letter order.
    QTest::newRow("Hebrew visual") << "sbcs-he.visual.iso-8859-8.txt" << QByteArray("ISO-8859-8");
}

void tst_SbcsGroupProber::onText()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, name);

    // Qualified because the fetched variable of the same name hides the function.
    const QByteArray text = proberfixtures::fixture(fixture);
    for (int chunk : {4096, 512}) {
        dxSBCSGroupProber group;
        QCOMPARE(feed(group, text, chunk), Detected);
        QCOMPARE(QByteArray(group.charSetName()), name);
        QCOMPARE(group.confidence(), 0.99f);

        // After a decision, reset() must also bring back members that the text ruled out, or the
        // next stream would be judged by fewer of them.
        group.reset();
        QCOMPARE(group.state(), Undecided);
        QCOMPARE(group.activeCount(), dxSBCSGroupProber::MemberCount);
        QCOMPARE(group.charSetName(), "windows-1251");
    }
}

void tst_SbcsGroupProber::onRandomBytes()
{
    // Any bytes, in chunks of any size: valid states, a name, a confidence.
    const QByteArray data = randomBytes(1 << 16);
    // 65536 bytes are cut into single bytes, pairs, pieces of 63 that leave a last one of 16 (63 *
    // 1040 = 65520), pages, and one whole chunk.
    for (int chunk : {1, 2, 63, 4096, 1 << 16}) {
        dxSBCSGroupProber group;
        feed(group, data, chunk);
        // Which state random bytes lead to is left open; the test holds only what callers may rely
        // on for any input.
        QVERIFY(group.state() == Undecided || group.state() == Detected
                || group.state() == Excluded);
        QVERIFY(group.charSetName() != nullptr);
        QVERIFY(group.confidence() >= 0.0f && group.confidence() < 1.0f);
    }
}

QTEST_APPLESS_MAIN(tst_SbcsGroupProber)
#include "tst_sbcsgroupprober.moc"
