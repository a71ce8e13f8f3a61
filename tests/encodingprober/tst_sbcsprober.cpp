// dxSingleByteCharSetProber: each language model on held-out text in its
// code page and on other text, the decision threshold and confidence
// formula, the reversed (visual) pair lookup, and the counting loop against
// a plain loop over the bytes.

#include "encodingprober/probers/sbcsprober_p.h"
#include "encodingprober/generated/sbcsmodellist_p.h"
#include "proberfixtures.h"

#include <QtTest/QtTest>

using namespace velencodingprober;
using namespace proberfixtures;

// Makes the model pointer a type that a QTest data table can store, which addColumn and QFETCH in
// modelOnText rely on. The macro specialises a Qt template, so it has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(const velencodingprober::SingleByteModel *)

namespace {

// The byte of the model's map with this order.
char byteOfOrder(const SingleByteModel &model, int order)
{
    // Several bytes may share an order; the scan runs upwards, so the lowest of them is returned.
    for (int b = 0; b < 256; ++b)
        if (model.charToOrder[b] == order)
            return char(b);
    qFatal("no byte of order %d", order);
    // Not reached, since qFatal ends the process; the function still needs a return value to
    // compile cleanly.
    return 0;
}

// The counting of a model prober as a plain loop over the bytes.
struct PlainCounts {
    // Pairs of neighbouring bytes whose orders are both below 64. Every pair also lands in one
    // category, so the four category counts add up to this.
    quint32 pairs = 0;
    quint32 perCategory[4] = {};
    // Bytes with an order below 250. Those from 64 to 249 count here but form no pairs.
    quint32 chars = 0;
    quint32 frequent = 0;
};

// Gives the expected numbers for countsMatchPlainLoop. It keeps just the order of the byte before,
// so one call has to see the whole data, while the prober under test may get it in pieces.
PlainCounts plainCounts(const SingleByteModel &model, bool reversed, const QByteArray &data)
{
    PlainCounts counts;
    // 255 is outside the frequent range, so the first byte starts no pair.
    quint8 last = 255;
    for (char c : data) {
        // The cast matters where char is signed: a high byte would otherwise become a negative
        // index.
        const quint8 order = model.charToOrder[quint8(c)];
        if (order < 250) {
            ++counts.chars;
            if (order < 64) {
                ++counts.frequent;
                if (last < 64) {
                    ++counts.pairs;
                    // With last = 2 and order = 5 the normal index is 2 * 64 + 5 = 133, the
                    // reversed one 5 * 64 + 2 = 322. Both orders are below 64 here, so the index
                    // stays below 4096.
                    ++counts.perCategory[reversed ? model.pairCategory[order * 64 + last]
                                                  : model.pairCategory[last * 64 + order]];
                }
            }
        }
        // Runs for every byte, not just for letters: anything of order 64 or above between two
        // frequent letters breaks the pair.
        last = order;
    }
    return counts;
}

} // namespace

class tst_SbcsProber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modelOnText_data();
    void modelOnText();
    void decidesOnlyAfter1024Pairs();
    void confidenceWithoutPairs();
    void confidenceAboveSureYes();
    void reversedPairLookup();
    void excludedKeepsCountingUntilReset();
    void countsMatchPlainLoop_data();
    void countsMatchPlainLoop();
    void chunkCountsMatchByteLoop_data() { countsMatchPlainLoop_data(); }
    void chunkCountsMatchByteLoop();
};

// The column "own" picks the branch in modelOnText: true expects a sure prober, false one that
// must not reach Detected.
void tst_SbcsProber::modelOnText_data()
{
    QTest::addColumn<const SingleByteModel *>("model");
    QTest::addColumn<bool>("reversed");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("own");

    // Held-out text in the model's own code page: sure.
    QTest::newRow("Russian windows-1251") << &win1251RussianModel << false
                                          << "sbcs-ru.windows-1251.txt" << true;
    QTest::newRow("Russian KOI8-R") << &koi8rRussianModel << false << "sbcs-ru.koi8-r.txt" << true;
    QTest::newRow("Russian ISO-8859-5") << &iso88595RussianModel << false
                                        << "sbcs-ru.iso-8859-5.txt" << true;
    QTest::newRow("Russian x-mac-cyrillic") << &macCyrillicRussianModel << false
                                            << "sbcs-ru.x-mac-cyrillic.txt" << true;
    QTest::newRow("Russian IBM866") << &ibm866RussianModel << false << "sbcs-ru.ibm866.txt" << true;
    QTest::newRow("Russian IBM855") << &ibm855RussianModel << false << "sbcs-ru.ibm855.txt" << true;
    QTest::newRow("Greek ISO-8859-7") << &iso88597GreekModel << false << "sbcs-el.iso-8859-7.txt"
                                      << true;
    QTest::newRow("Greek windows-1253") << &win1253GreekModel << false
                                        << "sbcs-el.windows-1253.txt" << true;
    QTest::newRow("Bulgarian ISO-8859-5") << &iso88595BulgarianModel << false
                                          << "sbcs-bg.iso-8859-5.txt" << true;
    QTest::newRow("Bulgarian windows-1251") << &win1251BulgarianModel << false
                                            << "sbcs-bg.windows-1251.txt" << true;
    QTest::newRow("Hebrew logical") << &win1255HebrewModel << false << "sbcs-he.windows-1255.txt"
                                    << true;
    // Visual text stores the letters of a word back to front. Looking each pair up with its
    // indexes swapped turns it into the logical pair that the model knows.
    QTest::newRow("Hebrew visual, reversed model")
        << &win1255HebrewModel << true << "sbcs-he.visual.iso-8859-8.txt" << true;

    // Other languages, or the same language in another code page.
    QTest::newRow("Russian windows-1251 on Greek") << &win1251RussianModel << false
                                                   << "sbcs-el.windows-1253.txt" << false;
    QTest::newRow("Russian windows-1251 on Hebrew") << &win1251RussianModel << false
                                                    << "sbcs-he.windows-1255.txt" << false;
    // The language is right and the code page wrong: the same letters have other byte values, so
    // the map gives them other orders and the pairs no longer fit.
    QTest::newRow("Russian KOI8-R on Russian windows-1251")
        << &koi8rRussianModel << false << "sbcs-ru.windows-1251.txt" << false;
    QTest::newRow("Russian IBM866 on Russian ISO-8859-5")
        << &ibm866RussianModel << false << "sbcs-ru.iso-8859-5.txt" << false;
    QTest::newRow("Russian IBM855 on Bulgarian ISO-8859-5")
        << &ibm855RussianModel << false << "sbcs-bg.iso-8859-5.txt" << false;
    QTest::newRow("Greek ISO-8859-7 on Russian ISO-8859-5")
        << &iso88597GreekModel << false << "sbcs-ru.iso-8859-5.txt" << false;
    QTest::newRow("Greek windows-1253 on Hebrew") << &win1253GreekModel << false
                                                  << "sbcs-he.windows-1255.txt" << false;
    QTest::newRow("Bulgarian ISO-8859-5 on Russian KOI8-R")
        << &iso88595BulgarianModel << false << "sbcs-ru.koi8-r.txt" << false;
    QTest::newRow("Bulgarian windows-1251 on Greek") << &win1251BulgarianModel << false
                                                     << "sbcs-el.iso-8859-7.txt" << false;
    QTest::newRow("Hebrew on Greek") << &win1255HebrewModel << false << "sbcs-el.windows-1253.txt"
                                     << false;
    QTest::newRow("Hebrew on Russian IBM866") << &win1255HebrewModel << false
                                              << "sbcs-ru.ibm866.txt" << false;
    // The word "visual" in this file name is what modelOnText searches for to raise the ceiling
    // from 0.7 to 0.95.
    QTest::newRow("Hebrew logical on visual text")
        << &win1255HebrewModel << false << "sbcs-he.visual.iso-8859-8.txt" << false;
    QTest::newRow("Russian windows-1251 on Western European") << &win1251RussianModel << false
                                      << "sbcs-western.windows-1252.txt" << false;
}

void tst_SbcsProber::modelOnText()
{
    QFETCH(const SingleByteModel *, model);
    QFETCH(bool, reversed);
    QFETCH(QString, fixture);
    QFETCH(bool, own);

    dxSingleByteCharSetProber prober(model, reversed);
    // The fetched QString named fixture hides the helper function of that name, hence the
    // qualified call. The state kept is the one after the last chunk of 4096 bytes.
    const ProbingState st = feed(prober, highByteWords(proberfixtures::fixture(fixture)), 4096);
    const float c = prober.confidence();
    QCOMPARE(prober.charSetName(), model->name);
    if (own) {
        // Detected needs more than 1024 pairs, so a fixture that is too short shows up here and
        // not as a puzzling Undecided.
        QVERIFY(prober.totalPairs() > 1024);
        QCOMPARE(st, Detected);
        QVERIFY2(c > 0.95f, qPrintable(QString::number(c)));
    } else {
        // Undecided and Excluded are both fine for foreign text; the confidence below has to be
        // low in either case.
        QVERIFY(st != Detected);
        // Visual Hebrew keeps most pairs of its letters, so the logical model
        // stays fairly high on it; the Hebrew prober decides that case.
        const float ceiling = fixture.contains(QLatin1String("visual")) ? 0.95f : 0.7f;
        QVERIFY2(c < ceiling, qPrintable(QString::number(c)));
    }
}

// Feeds single bytes so that the pair count can be stopped on both sides of the threshold.
void tst_SbcsProber::decidesOnlyAfter1024Pairs()
{
    const QByteArray text = highByteWords(fixture("sbcs-ru.koi8-r.txt"));
    dxSingleByteCharSetProber prober(&koi8rRussianModel);
    int i = 0;
    // A byte completes at most one pair, so the loop cannot step over 1024. The size check ends it
    // if the fixture runs out, and the comparison after it then fails.
    while (i < text.size() && prober.totalPairs() < 1024)
        QCOMPARE(prober.handleData(text.constData() + i++, 1), Undecided);
    QCOMPARE(prober.totalPairs(), 1024u);
    // Sure enough already, but not enough pairs yet.
    QVERIFY(prober.confidence() > 0.95f);
    // An empty chunk, even with a null pointer, must be accepted and must not bring the decision
    // forward: exactly 1024 pairs are still too few.
    QCOMPARE(prober.handleData(nullptr, 0), Undecided);
    // Bytes that form no pair leave the count at 1024, so this may take several rounds before pair
    // 1025 arrives.
    while (i < text.size() && prober.totalPairs() == 1024)
        prober.handleData(text.constData() + i++, 1);
    QCOMPARE(prober.totalPairs(), 1025u);
    // The decision falls in the same call that counted pair 1025; no further chunk is needed.
    QCOMPARE(prober.state(), Detected);
}

// 0.01 is the confidence as long as no pair was counted, whether or not characters were seen.
void tst_SbcsProber::confidenceWithoutPairs()
{
    dxSingleByteCharSetProber prober(&win1253GreekModel);
    QCOMPARE(prober.confidence(), 0.01f);
    QCOMPARE(prober.handleData("", 0), Undecided);
    // Letters of order 64 and above, digits and punctuation form no pairs.
    const QByteArray noPairs("hello, world 123 \xe1 x\xe2 y");
    QCOMPARE(prober.handleData(noPairs.constData(), noPairs.size()), Undecided);
    QCOMPARE(prober.totalPairs(), 0u);
    // Characters were counted, so the 0.01 below comes from the missing pairs and not from empty
    // input.
    QVERIFY(prober.totalChars() > 0);
    QCOMPARE(prober.confidence(), 0.01f);
}

void tst_SbcsProber::confidenceAboveSureYes()
{
    // A letter that pairs with itself in category 3 ("vav vav" is common).
    const SingleByteModel &model = win1255HebrewModel;
    int order = 1;
    while (model.pairCategory[order * 64 + order] != 3)
        ++order;
    QVERIFY(order < 64);
    const char letter = byteOfOrder(model, order);

    // n letters (n - 1 positive pairs) among 1000 characters, the others
    // ASCII letters, which are not frequent: r = 1 / positiveRatio * n / 1000.
    // n is taken from the model's typical ratio so that r is about 0.995,
    // just below 1.0, which is reported as it is.
    const int total = 1000;
    // For a ratio of 0.98, n = qRound(975.1) = 975 and r = 0.975 / 0.98, about 0.9949. Rounding n
    // moves r by roughly 0.0005, so it stays between 0.99 and 1.0.
    const int n = qRound(0.995 * model.positiveRatio * total);
    // The letters must form one unbroken run: an 'x' between them would cost pairs and n - 1 would
    // no longer hold.
    QByteArray text(n, letter);
    text += QByteArray(total - n, 'x');
    dxSingleByteCharSetProber prober(&model);
    prober.handleData(text.constData(), text.size());
    QCOMPARE(prober.totalPairs(), quint32(n - 1));
    QCOMPARE(prober.totalChars(), quint32(total));
    const float c = prober.confidence();
    QVERIFY2(c > 0.99f && c < 1.0f, qPrintable(QString::number(c)));
    // All pairs are in category 3, so their share is 1 and drops out of the formula; what remains
    // is n / total / positiveRatio.
    QVERIFY(qAbs(c - float(n) / total / model.positiveRatio) < 1e-5f);

    // Only frequent letters: r is above 1.0 and reported as 0.99.
    dxSingleByteCharSetProber pure(&model);
    // All 100 characters are frequent, so r is 1 / positiveRatio, which is above 1.0 for a ratio
    // below 1.
    const QByteArray letters(100, letter);
    pure.handleData(letters.constData(), letters.size());
    QCOMPARE(pure.confidence(), 0.99f);
}

// Gives the same two bytes to a normal and a reversed prober; the chosen pair makes the two
// lookups land in different categories.
void tst_SbcsProber::reversedPairLookup()
{
    // A pair that is positive in one order and never seen in the other.
    const SingleByteModel &model = win1255HebrewModel;
    // 0 means "not found", which is why both searches start at 1.
    int first = 0, second = 0;
    // The break below leaves just the inner loop; the test of first ends the outer one.
    for (int a = 1; a < 64 && !first; ++a)
        for (int b = 1; b < 64; ++b)
            if (model.pairCategory[a * 64 + b] == 3 && model.pairCategory[b * 64 + a] == 0) {
                first = a;
                second = b;
                break;
            }
    QVERIFY(first);
    const char pair[2] = {byteOfOrder(model, first), byteOfOrder(model, second)};

    dxSingleByteCharSetProber logical(&model, false);
    dxSingleByteCharSetProber visual(&model, true);
    logical.handleData(pair, 2);
    visual.handleData(pair, 2);
    // The normal prober reads first * 64 + second, category 3; the reversed one reads second * 64
    // + first, category 0.
    QCOMPARE(logical.pairCount(3), 1u);
    QCOMPARE(visual.pairCount(0), 1u);
    // A pair of category 0 still counts in the total, which lets unlikely pairs pull the
    // confidence down.
    QCOMPARE(visual.totalPairs(), 1u);
}

void tst_SbcsProber::excludedKeepsCountingUntilReset()
{
    // Russian windows-1251 text read as KOI8-R: the pairs are nonsense.
    const QByteArray text = highByteWords(fixture("sbcs-ru.windows-1251.txt"));
    dxSingleByteCharSetProber prober(&koi8rRussianModel);
    QCOMPARE(feed(prober, text, 4096), Excluded);
    // Kept to show below that the counters go on while the state stands still.
    const quint32 pairs = prober.totalPairs();
    // Even text that would make it sure leaves the decision standing.
    QCOMPARE(feed(prober, highByteWords(fixture("sbcs-ru.koi8-r.txt")), 4096),
             Excluded);
    QVERIFY(prober.totalPairs() > pairs);

    // reset() has to clear the state, all counters and the remembered order; the checks that
    // follow take them in turn.
    prober.reset();
    QCOMPARE(prober.state(), Undecided);
    QCOMPARE(prober.totalPairs(), 0u);
    QCOMPARE(prober.totalChars(), 0u);
    QCOMPARE(prober.frequentChars(), 0u);
    QCOMPARE(prober.confidence(), 0.01f);
    // The last order went back to "none": a letter after reset starts no pair.
    const char letter = byteOfOrder(koi8rRussianModel, 1);
    // Order 1 is below 64, so this letter would complete a pair if a frequent order were still
    // remembered.
    prober.handleData(&letter, 1);
    QCOMPARE(prober.totalPairs(), 0u);
}

void tst_SbcsProber::countsMatchPlainLoop_data()
{
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("Russian KOI8-R") << fixture("sbcs-ru.koi8-r.txt");
    QTest::newRow("Greek ISO-8859-7") << fixture("sbcs-el.iso-8859-7.txt");
    QTest::newRow("Hebrew") << fixture("sbcs-he.windows-1255.txt");
    QTest::newRow("random bytes, 70000") << randomBytes(70000);
    QByteArray long_;
    // Appends whole copies, so the data is at least 200000 bytes long. A pair across the join of
    // two copies is counted by the plain loop as well.
    while (long_.size() < 200000)
        long_ += fixture("sbcs-ru.windows-1251.txt");
    QTest::newRow("Russian windows-1251, 200000 bytes in one chunk") << long_;
}

void tst_SbcsProber::countsMatchPlainLoop()
{
    QFETCH(QByteArray, data);

    for (const SingleByteModelEntry &entry : singleByteModels) {
        const SingleByteModel *model = entry.model;
        for (bool reversed : {false, true}) {
            const PlainCounts expected = plainCounts(*model, reversed, data);
            // One chunk, and pieces of 1 to 7 bytes (a pair may span two).
            for (int piece : {0, 1, 2, 3, 5, 7}) {
                dxSingleByteCharSetProber prober(model, reversed);
                if (piece == 0 || data.size() > 20000)
                    prober.handleData(data.constData(), data.size());
                else
                    feed(prober, data, piece);
                const QByteArray where = QByteArray(model->name) + (reversed ? " reversed" : "")
                    + " piece " + QByteArray::number(piece);
                QVERIFY2(prober.totalPairs() == expected.pairs, where);
                for (int category = 0; category < 4; ++category)
                    QVERIFY2(prober.pairCount(category) == expected.perCategory[category], where);
                QVERIFY2(prober.totalChars() == expected.chars, where);
                QVERIFY2(prober.frequentChars() == expected.frequent, where);
                if (data.size() > 20000)
                    break;
            }
        }
    }
}

// The counts that the single-byte group makes once per chunk for all models
// (SingleByteChunkCounts, blocks of 4095 bytes, so that the long rows span
// many) give every model the counts, cost and state of its byte loop, whole
// and in pieces of 1 to 7 bytes (a pair may span two).
void tst_SbcsProber::chunkCountsMatchByteLoop()
{
    QFETCH(QByteArray, data);

    SingleByteChunkCounts chunkCounts;
    for (const SingleByteModelEntry &entry : singleByteModels) {
        for (bool reversed : {false, true}) {
            for (int piece : {0, 1, 2, 3, 5, 7}) {
                if (data.size() > 20000 && piece != 0)
                    break;
                dxSingleByteCharSetProber prober(entry.model, reversed);
                dxSingleByteCharSetProber counted(entry.model, reversed);
                const int step = piece == 0 ? int(data.size()) : piece;
                for (int at = 0; at < data.size(); at += step) {
                    const int n = int(qMin<qsizetype>(step, data.size() - at));
                    prober.handleData(data.constData() + at, n);
                    chunkCounts.count(reinterpret_cast<const unsigned char *>(data.constData()) + at,
                                      n);
                    counted.handleCounts(chunkCounts);
                }
                const QByteArray where = QByteArray(entry.model->name)
                    + (reversed ? " reversed" : "") + " piece " + QByteArray::number(piece);
                QVERIFY2(prober.totalPairs() > 0 || data.size() < 20000, where);
                QVERIFY2(counted.totalPairs() == prober.totalPairs(), where);
                for (int category = 0; category < 4; ++category)
                    QVERIFY2(counted.pairCount(category) == prober.pairCount(category), where);
                QVERIFY2(counted.totalChars() == prober.totalChars(), where);
                QVERIFY2(counted.frequentChars() == prober.frequentChars(), where);
                QVERIFY2(counted.cost() == prober.cost(), where);
                QVERIFY2(counted.state() == prober.state(), where);
            }
        }
    }
}

// Runs without a QCoreApplication. The moc include after it is needed because a Q_OBJECT class is
// defined in this .cpp file.
QTEST_APPLESS_MAIN(tst_SbcsProber)
#include "tst_sbcsprober.moc"
