// The single-byte probers: each language model on held-out text in its code
// page and on other text, the decision threshold and confidence formula,
// logical against visual Hebrew, the Latin-1 character-class prober and the
// single-byte group.

#include "encodingprober/probers/hebrewprober_p.h"
#include "encodingprober/probers/latin1prober_p.h"
#include "encodingprober/probers/sbcsprober_p.h"
#include "encodingprober/probers/sbcsgroupprober_p.h"
#include "encodingprober/models/sbcsmodels_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <cstdlib>

using namespace velencodingprober;

// QTest stores table cells as meta-type values; this lets modelOnText_data put model pointers into
// a column and modelOnText fetch them. It has to stay at global scope because it specialises a Qt
// template.
Q_DECLARE_METATYPE(const velencodingprober::SingleByteModel *)

namespace {

// TARSIN_TEST_DATA has to be a string literal, since it is joined with "/" at compile time. A file
// that cannot be opened ends the whole run, as no test could say anything useful without its text.
QByteArray readFixture(const QString &name)
{
    QFile file(QStringLiteral(TARSIN_TEST_DATA "/") + name);
    // Opened without QIODevice::Text, so line ends arrive as the bytes in the file.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read fixture %s", qPrintable(name));
    return file.readAll();
}

// What the single-byte group hands its members: the words holding a high byte.
QByteArray highByteWords(const QByteArray &input)
{
    // The filter allocates the buffer and hands it over; this function has to release it.
    char *out = nullptr;
    unsigned int length = 0;
    if (!dxCharSetProber::filterHighByteWords(input.constData(), input.size(), &out, &length))
        qFatal("filter allocation failed");
    // Copies the bytes before the buffer goes. The explicit length keeps zero bytes and needs no
    // terminator.
    const QByteArray result(out, length);
    // The buffer is released with free, so it must not be turned into a delete[].
    std::free(out);
    return result;
}

// Returns the state after the last chunk. For empty data handleData is not called at all and the
// prober's present state comes back. The chunk size must be positive, or the loop would not
// advance.
ProbingState feed(dxCharSetProber &prober, const QByteArray &data, int chunk = 4096)
{
    ProbingState st = prober.state();
    // The last chunk may be shorter: 10 bytes in chunks of 4 go in as 4, 4 and 2.
    for (int i = 0; i < data.size(); i += chunk)
        st = prober.handleData(data.constData() + i, qMin(chunk, int(data.size() - i)));
    return st;
}

// A prober whose state and confidence the test sets: the Hebrew prober's
// view of its two model probers.
class FakeProber : public dxCharSetProber
{
public:
    const char *charSetName() override { return "fake"; }
    // Ignores the bytes and does not change the state, so a test knows exactly what the Hebrew
    // prober sees.
    ProbingState handleData(const char *, unsigned int) override { return mState; }
    ProbingState state() override { return mState; }
    // Puts back the state alone; the confidence a test has set survives.
    void reset() override { mState = Undecided; }
    float confidence() override { return mConfidence; }

    // Public so that a test can change it between two calls, as hebrewExcludedWithBothModels does.
    ProbingState mState = Undecided;
    float mConfidence = 0.0f;
};

// The byte of the model's map with this order.
char byteOfOrder(const SingleByteModel &model, int order)
{
    // Bytes can share an order; the search goes upwards and takes the first, which is enough for
    // tests that need just some byte of that order.
    for (int b = 0; b < 256; ++b)
        if (model.charToOrder[b] == order)
            return char(b);
    qFatal("no byte of order %d", order);
    // Not reached: qFatal ends the process before it.
    return 0;
}

// The counting of a model prober as a plain loop over the bytes.
struct PlainCounts {
    // Counts neighbours that both have an order below 64; it equals the sum of the four category
    // counts.
    quint32 pairs = 0;
    quint32 perCategory[4] = {};
    // Orders below 250. This is the divisor for the share of frequent letters, so rare letters
    // lower the confidence even though they form no pairs.
    quint32 chars = 0;
    quint32 frequent = 0;
};

// The reference for countsMatchPlainLoop: one step per byte and one remembered order, written for
// clearness and not for speed.
PlainCounts plainCounts(const SingleByteModel &model, bool reversed, const QByteArray &data)
{
    PlainCounts counts;
    // Any value from 64 up would do; it keeps the first byte from closing a pair.
    quint8 last = 255;
    for (char c : data) {
        // Without the cast a high byte would be a negative index where char is signed.
        const quint8 order = model.charToOrder[quint8(c)];
        if (order < 250) {
            ++counts.chars;
            if (order < 64) {
                ++counts.frequent;
                if (last < 64) {
                    ++counts.pairs;
                    // The table is 64 by 64 with the earlier letter as the row. For orders 3 then
                    // 7 the normal index is 199 and the reversed one 7 * 64 + 3 = 451.
                    ++counts.perCategory[reversed ? model.pairCategory[order * 64 + last]
                                                  : model.pairCategory[last * 64 + order]];
                }
            }
        }
        // Stands outside the conditions on purpose: a byte that is no frequent letter must also
        // replace the remembered order, or letters on its two sides would count as neighbours.
        last = order;
    }
    return counts;
}

// The Hebrew prober's word-edge scores as a plain loop.
QPair<int, int> plainHebrewScores(const QByteArray &data)
{
    // Five final forms here but four normal ones below: tsadi F6 is left out, so a word ending in
    // it scores nothing.
    const QByteArray finals("\xea\xed\xef\xf3\xf5");
    const QByteArray nonFinals("\xeb\xee\xf0\xf4");
    int logical = 0, visual = 0;
    // Starting with two spaces makes the beginning of the data a word boundary.
    char prev = ' ', beforePrev = ' ';
    for (char cur : data) {
        if (cur == ' ') {
            // A letter two places back means that the word has at least two letters. With a double
            // space prev is itself a space, which is in neither set, so nothing is scored twice.
            if (beforePrev != ' ') {
                if (finals.contains(prev))
                    ++logical;
                else if (nonFinals.contains(prev))
                    ++visual;
            }
        } else if (beforePrev == ' ' && finals.contains(prev)) {
            // A final form as the first letter of a longer word points to reversed storage. For ED
            // E0 and a space this fires at E0; at the space E0 is in neither set, so the result is
            // 0 logical and 1 visual.
            ++visual;
        }
        // The order matters: prev has to be saved before cur overwrites it.
        beforePrev = prev;
        prev = cur;
    }
    return {logical, visual};
}

// The seed is fixed, so each run gets the same bytes and a failure can be repeated. An empty
// alphabet means all 256 byte values; a character listed twice in an alphabet comes up about twice
// as often.
QByteArray randomBytes(int size, const QByteArray &alphabet = QByteArray())
{
    QRandomGenerator random(20261222);
    // Left uninitialised because the loop writes every byte.
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out) {
        const quint32 r = random.generate();
        // Without an alphabet the low eight bits of the number are taken; with one, the remainder
        // picks the place, for example 10 % 4 = 2.
        c = alphabet.isEmpty() ? char(r) : alphabet.at(int(r % alphabet.size()));
    }
    return out;
}

const SingleByteModel *const allModels[] = {
    &win1251RussianModel,    &koi8rRussianModel,     &iso88595RussianModel,
    &macCyrillicRussianModel, &ibm866RussianModel,   &ibm855RussianModel,
    &iso88597GreekModel,     &win1253GreekModel,     &iso88595BulgarianModel,
    &win1251BulgarianModel,  &win1255HebrewModel,
};

} // namespace

// The slots build their own probers and share no members, so they can run singly or in any order.
// A slot ending in _data fills the rows for the slot without that ending.
class tst_SbcsProbers : public QObject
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

    void hebrewScores_data();
    void hebrewScores();
    void hebrewNameDecision_data();
    void hebrewNameDecision();
    void hebrewExcludedWithBothModels();
    void hebrewScoresMatchPlainLoop();

    void latin1_data();
    void latin1();
    void latin1IgnoresMarkup();
    void latin1MatchesPlainLoop_data();
    void latin1MatchesPlainLoop();

    void groupMembers();
    void groupFreshAndAscii();
    void groupOnText_data();
    void groupOnText();
    void groupAndLatin1OnRandomBytes();
};

// ---- dxSingleByteCharSetProber ---------------------------------------------

void tst_SbcsProbers::modelOnText_data()
{
    // The four values of a row are streamed in the order of these columns, and QFETCH finds them
    // by these names and types.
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
    // Combines the reversed lookup with text stored back to front: the two reversals cancel out,
    // so the same model must be as sure as on logical text.
    QTest::newRow("Hebrew visual, reversed model")
        << &win1255HebrewModel << true << "sbcs-he.visual.iso-8859-8.txt" << true;

    // Other languages, or the same language in another code page.
    QTest::newRow("Russian windows-1251 on Greek") << &win1251RussianModel << false
                                                   << "sbcs-el.windows-1253.txt" << false;
    QTest::newRow("Russian windows-1251 on Hebrew") << &win1251RussianModel << false
                                                    << "sbcs-he.windows-1255.txt" << false;
    QTest::newRow("Russian KOI8-R on Russian windows-1251")
        << &koi8rRussianModel << false << "sbcs-ru.windows-1251.txt" << false;
    // Here the text is Russian and just the code page is wrong, which tests the byte map and not
    // the language.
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
    // Differs from the "reversed model" row by the flag alone. The name of its fixture selects the
    // higher ceiling in modelOnText.
    QTest::newRow("Hebrew logical on visual text")
        << &win1255HebrewModel << false << "sbcs-he.visual.iso-8859-8.txt" << false;
    QTest::newRow("Russian windows-1251 on Western European") << &win1251RussianModel << false
                                      << "sbcs-western.windows-1252.txt" << false;
}

// Checks one prober on its own with the words that hold a high byte, which is what the group would
// pass on to it.
void tst_SbcsProbers::modelOnText()
{
    QFETCH(const SingleByteModel *, model);
    QFETCH(bool, reversed);
    QFETCH(QString, fixture);
    QFETCH(bool, own);

    dxSingleByteCharSetProber prober(model, reversed);
    const ProbingState st = feed(prober, highByteWords(readFixture(fixture)));
    const float c = prober.confidence();
    // QCOMPARE compares C strings by their text, not by their address.
    QCOMPARE(prober.charSetName(), model->name);
    if (own) {
        // Checked before the state, because a prober with 1024 pairs or fewer cannot be Detected;
        // a short fixture is then reported as such.
        QVERIFY(prober.totalPairs() > 1024);
        QCOMPARE(st, Detected);
        QVERIFY2(c > 0.95f, qPrintable(QString::number(c)));
    } else {
        // Excluded is not demanded: a prober on foreign text may also stay Undecided, provided
        // that its confidence stays under the ceiling.
        QVERIFY(st != Detected);
        // Visual Hebrew keeps most pairs of its letters, so the logical model
        // stays fairly high on it; the Hebrew prober decides that case.
        const float ceiling = fixture.contains(QLatin1String("visual")) ? 0.95f : 0.7f;
        QVERIFY2(c < ceiling, qPrintable(QString::number(c)));
    }
}

// Approaches the threshold byte by byte, since a larger chunk would jump across it and hide an
// error of one.
void tst_SbcsProbers::decidesOnlyAfter1024Pairs()
{
    const QByteArray text = highByteWords(readFixture(QStringLiteral("sbcs-ru.koi8-r.txt")));
    dxSingleByteCharSetProber prober(&koi8rRussianModel);
    int i = 0;
    // The count rises by one at most per byte, so it stops at exactly 1024, and the state is
    // checked after every byte on the way.
    while (i < text.size() && prober.totalPairs() < 1024)
        QCOMPARE(prober.handleData(text.constData() + i++, 1), Undecided);
    QCOMPARE(prober.totalPairs(), 1024u);
    // Sure enough already, but not enough pairs yet.
    QVERIFY(prober.confidence() > 0.95f);
    // Null data of length zero must be harmless and must not trigger the decision at exactly 1024
    // pairs.
    QCOMPARE(prober.handleData(nullptr, 0), Undecided);
    // Goes on until a byte completes one more pair; spaces and rare letters do not, so several
    // bytes may pass.
    while (i < text.size() && prober.totalPairs() == 1024)
        prober.handleData(text.constData() + i++, 1);
    QCOMPARE(prober.totalPairs(), 1025u);
    // Pair 1025 and the decision belong to the same call.
    QCOMPARE(prober.state(), Detected);
}

// The value 0.01 must hold in three cases: nothing fed, an empty chunk, and characters without a
// single pair.
void tst_SbcsProbers::confidenceWithoutPairs()
{
    dxSingleByteCharSetProber prober(&win1253GreekModel);
    QCOMPARE(prober.confidence(), 0.01f);
    QCOMPARE(prober.handleData("", 0), Undecided);
    // Letters of order 64 and above, digits and punctuation form no pairs.
    const QByteArray noPairs("hello, world 123 \xe1 x\xe2 y");
    QCOMPARE(prober.handleData(noPairs.constData(), noPairs.size()), Undecided);
    QCOMPARE(prober.totalPairs(), 0u);
    // Shows that the text did reach the counters; otherwise the last comparison would merely
    // repeat the empty case.
    QVERIFY(prober.totalChars() > 0);
    QCOMPARE(prober.confidence(), 0.01f);
}

void tst_SbcsProbers::confidenceAboveSureYes()
{
    // A letter that pairs with itself in category 3 ("vav vav" is common).
    const SingleByteModel &model = win1255HebrewModel;
    int order = 1;
    while (model.pairCategory[order * 64 + order] != 3)
        ++order;
    QVERIFY(order < 64);
    const char letter = byteOfOrder(model, order);

    // 98 letters (97 positive pairs) and two characters that are not
    // frequent: r = 1 / 0.984004 * 98 / 100, just below 1.0, is reported.
    QByteArray text(98, letter);
    // 'x' and 'y' raise the character count to 100 but not the frequent count. At the end of the
    // run they break no pair.
    text += "xy";
    dxSingleByteCharSetProber prober(&model);
    prober.handleData(text.constData(), text.size());
    // The first of the 98 letters has nothing before it, so 97 pairs remain.
    QCOMPARE(prober.totalPairs(), 97u);
    QCOMPARE(prober.totalChars(), 100u);
    const float c = prober.confidence();
    QVERIFY2(c > 0.99f && c < 1.0f, qPrintable(QString::number(c)));
    // 0.98 / 0.984004 is about 0.9959. The constant belongs to the Hebrew model, so a change of
    // its positiveRatio has to be carried over to here.
    QVERIFY(qAbs(c - 0.98f / 0.984004f) < 1e-5f);

    // Only frequent letters: r is above 1.0 and reported as 0.99.
    dxSingleByteCharSetProber pure(&model);
    // With 100 of 100 characters frequent, r is 1 / 0.984004, about 1.016, and so gets past 1.0.
    const QByteArray letters(100, letter);
    pure.handleData(letters.constData(), letters.size());
    QCOMPARE(pure.confidence(), 0.99f);
}

// Needs a pair whose two table entries differ as far as possible, so that swapped indexes cannot
// go unnoticed.
void tst_SbcsProbers::reversedPairLookup()
{
    // A pair that is positive in one order and never seen in the other.
    const SingleByteModel &model = win1255HebrewModel;
    // Zero serves as "nothing found yet", so order 0 is left out of both loops.
    int first = 0, second = 0;
    for (int a = 1; a < 64 && !first; ++a)
        for (int b = 1; b < 64; ++b)
            if (model.pairCategory[a * 64 + b] == 3 && model.pairCategory[b * 64 + a] == 0) {
                first = a;
                second = b;
                break;
            }
    QVERIFY(first);
    // Both probers get these bytes in the same order; just the lookup differs.
    const char pair[2] = {byteOfOrder(model, first), byteOfOrder(model, second)};

    dxSingleByteCharSetProber logical(&model, false);
    dxSingleByteCharSetProber visual(&model, true);
    logical.handleData(pair, 2);
    visual.handleData(pair, 2);
    // One pair each: the normal prober finds table[first][second], category 3, and the reversed
    // one table[second][first], category 0.
    QCOMPARE(logical.pairCount(3), 1u);
    QCOMPARE(visual.pairCount(0), 1u);
    // A pair never seen in training is still a pair and goes into the total.
    QCOMPARE(visual.totalPairs(), 1u);
}

// Excluded is final until reset(), but the counting loop does not stop for it.
void tst_SbcsProbers::excludedKeepsCountingUntilReset()
{
    // Russian windows-1251 text read as KOI8-R: the pairs are nonsense.
    const QByteArray text = highByteWords(readFixture(QStringLiteral("sbcs-ru.windows-1251.txt")));
    dxSingleByteCharSetProber prober(&koi8rRussianModel);
    QCOMPARE(feed(prober, text), Excluded);
    const quint32 pairs = prober.totalPairs();
    // Even text that would make it sure leaves the decision standing.
    QCOMPARE(feed(prober, highByteWords(readFixture(QStringLiteral("sbcs-ru.koi8-r.txt")))),
             Excluded);
    // The second text was counted, so the unchanged state above is not just the result of ignored
    // input.
    QVERIFY(prober.totalPairs() > pairs);

    // After this the prober must behave like a new one, down to the 0.01 for no pairs.
    prober.reset();
    QCOMPARE(prober.state(), Undecided);
    QCOMPARE(prober.totalPairs(), 0u);
    QCOMPARE(prober.totalChars(), 0u);
    QCOMPARE(prober.frequentChars(), 0u);
    QCOMPARE(prober.confidence(), 0.01f);
    // The last order went back to "none": a letter after reset starts no pair.
    const char letter = byteOfOrder(koi8rRussianModel, 1);
    // The order is below 64, so a remembered frequent letter from the earlier text would make this
    // a pair.
    prober.handleData(&letter, 1);
    QCOMPARE(prober.totalPairs(), 0u);
}

void tst_SbcsProbers::countsMatchPlainLoop_data()
{
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("Russian KOI8-R") << readFixture(QStringLiteral("sbcs-ru.koi8-r.txt"));
    QTest::newRow("Greek ISO-8859-7") << readFixture(QStringLiteral("sbcs-el.iso-8859-7.txt"));
    QTest::newRow("Hebrew") << readFixture(QStringLiteral("sbcs-he.windows-1255.txt"));
    // Random bytes bring in orders and neighbours that ordinary text seldom holds.
    QTest::newRow("random bytes, 70000") << randomBytes(70000);
    QByteArray long_;
    // Whole copies are appended until the size is reached, so the result can be somewhat longer
    // than 200000 bytes.
    while (long_.size() < 200000)
        long_ += readFixture(QStringLiteral("sbcs-ru.windows-1251.txt"));
    QTest::newRow("Russian windows-1251, 200000 bytes in one chunk") << long_;
}

// Runs each model in both directions against the plain loop. The counts must be the same wherever
// the data is cut, which needs the prober to keep the last order from one call to the next.
void tst_SbcsProbers::countsMatchPlainLoop()
{
    QFETCH(QByteArray, data);

    for (const SingleByteModel *model : allModels) {
        for (bool reversed : {false, true}) {
            const PlainCounts expected = plainCounts(*model, reversed, data);
            // One chunk, and pieces of 1 to 7 bytes (a pair may span two).
            for (int piece : {0, 1, 2, 3, 5, 7}) {
                dxSingleByteCharSetProber prober(model, reversed);
                // Piece 0 means one call with everything. Larger data takes this path at once,
                // because feeding it in tiny pieces to 22 combinations would be slow.
                if (piece == 0 || data.size() > 20000)
                    prober.handleData(data.constData(), data.size());
                else
                    feed(prober, data, piece);
                // Added to the failure message, as the row name tells neither the model nor the
                // direction nor the piece size.
                const QByteArray where = QByteArray(model->name) + (reversed ? " reversed" : "")
                    + " piece " + QByteArray::number(piece);
                QVERIFY2(prober.totalPairs() == expected.pairs, where);
                for (int category = 0; category < 4; ++category)
                    QVERIFY2(prober.pairCount(category) == expected.perCategory[category], where);
                QVERIFY2(prober.totalChars() == expected.chars, where);
                QVERIFY2(prober.frequentChars() == expected.frequent, where);
                // For large data the remaining sizes would do the same single call again.
                if (data.size() > 20000)
                    break;
            }
        }
    }
}

// ---- dxHebrewProber --------------------------------------------------------

void tst_SbcsProbers::hebrewScores_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("logical");
    QTest::addColumn<int>("visual");

    // E0 alef, ED final mem, EE mem, F5 final tsadi, F6 tsadi
    QTest::newRow("final form ends a word") << QByteArray("\xe0\xed ") << 1 << 0;
    QTest::newRow("normal form ends a word") << QByteArray("\xe0\xee ") << 0 << 1;
    // The first letter is a final form followed by another letter, which scores visual; the E0 at
    // the end is in neither group.
    QTest::newRow("final form begins a word") << QByteArray("\xed\xe0 ") << 0 << 1;
    QTest::newRow("normal tsadi counts as neither") << QByteArray("\xe0\xf6 ") << 0 << 0;
    // Both letters stand alone between spaces. A single letter is first and last at once, so its
    // form says nothing about direction.
    QTest::newRow("one-letter word scores nothing") << QByteArray("\xed \xee ") << 0 << 0;
    // The word's end is seen when a space follows. Until then the letters are held back, since the
    // next chunk may continue the word.
    QTest::newRow("word at the chunk's end waits for its space") << QByteArray("\xe0\xed") << 0
                                                                 << 0;
    // The three words end in ED, ED and F5, all final forms, which gives 3. No word begins with
    // one, so visual stays 0.
    QTest::newRow("logical sentence")
        << QByteArray("\xf9\xec\xe5\xed \xf2\xec\xe9\xeb\xed \xe0\xf8\xf5 ") << 3 << 0;
    // The same letters reversed within each word: now ED, ED and F5 come first and score visual,
    // and the last letters F9, F2 and E0 score nothing.
    QTest::newRow("the same words in visual order")
        << QByteArray("\xed\xe5\xec\xf9 \xed\xeb\xe9\xec\xf2 \xf5\xf8\xe0 ") << 0 << 3;
}

// No model probers are set here: counting word edges works without them, and just the name
// decision needs their confidences.
void tst_SbcsProbers::hebrewScores()
{
    QFETCH(QByteArray, input);
    QFETCH(int, logical);
    QFETCH(int, visual);

    dxHebrewProber whole;
    QCOMPARE(whole.handleData(input.constData(), input.size()), Undecided);
    QCOMPARE(whole.logicalScore(), logical);
    QCOMPARE(whole.visualScore(), visual);
    // The scores do not raise the prober's own confidence; they take effect through the name it
    // decides on.
    QCOMPARE(whole.confidence(), 0.0f);

    // The scores do not depend on where the chunks are split.
    dxHebrewProber bytewise;
    // With single bytes each three-byte step spans several calls, so the prober has to remember
    // the last two bytes.
    for (char c : input)
        bytewise.handleData(&c, 1);
    QCOMPARE(bytewise.logicalScore(), logical);
    QCOMPARE(bytewise.visualScore(), visual);

    whole.reset();
    QCOMPARE(whole.logicalScore(), 0);
    QCOMPARE(whole.visualScore(), 0);
}

// The rows follow the decision in its order: a score lead of five settles it; below that the more
// confident model wins; if the models are level the sign of the score decides, and a full tie goes
// to windows-1255.
void tst_SbcsProbers::hebrewNameDecision_data()
{
    QTest::addColumn<int>("logicalWords");
    QTest::addColumn<int>("visualWords");
    QTest::addColumn<float>("logicalConfidence");
    QTest::addColumn<float>("visualConfidence");
    QTest::addColumn<QByteArray>("name");

    // 5 - 0 reaches the lead of five, so the score wins even against 0.9 for the other model.
    QTest::newRow("five more finals at word ends, models disagree")
        << 5 << 0 << 0.1f << 0.9f << QByteArray("windows-1255");
    QTest::newRow("five more visual marks, models disagree")
        << 0 << 5 << 0.9f << 0.1f << QByteArray("ISO-8859-8");
    // 0 - 4 is one short of five, so the score is passed over and 0.6 against 0.5 decides for
    // logical.
    QTest::newRow("close scores, logical model ahead")
        << 0 << 4 << 0.6f << 0.5f << QByteArray("windows-1255");
    QTest::newRow("close scores, visual model ahead")
        << 4 << 0 << 0.5f << 0.6f << QByteArray("ISO-8859-8");
    // The confidences are 0.005 apart, too close to count; then 1 - 2 is negative and picks the
    // visual name.
    QTest::newRow("models level, visual score ahead")
        << 1 << 2 << 0.5f << 0.505f << QByteArray("ISO-8859-8");
    QTest::newRow("models level, scores level") << 0 << 0 << 0.5f << 0.5f
                                                << QByteArray("windows-1255");
}

void tst_SbcsProbers::hebrewNameDecision()
{
    QFETCH(int, logicalWords);
    QFETCH(int, visualWords);
    QFETCH(float, logicalConfidence);
    QFETCH(float, visualConfidence);
    QFETCH(QByteArray, name);

    // Declared before the Hebrew prober, so they are destroyed after it and the pointers it was
    // given stay valid for its whole life.
    FakeProber logical, visual;
    logical.mConfidence = logicalConfidence;
    visual.mConfidence = visualConfidence;
    dxHebrewProber hebrew;
    // The logical model comes first; swapping the two would turn the confidence rows round.
    hebrew.setModelProbers(&logical, &visual);
    QByteArray text;
    for (int i = 0; i < logicalWords; ++i)
        text += "\xe0\xed "; // ends in final mem
    // E0 is no final form, so the start of these words scores nothing and each adds exactly one
    // point.
    for (int i = 0; i < visualWords; ++i)
        text += "\xe0\xee "; // ends in mem
    hebrew.handleData(text.constData(), text.size());
    // Checks the set-up first: a wrong name means something only if the scores are the intended
    // ones.
    QCOMPARE(hebrew.logicalScore(), logicalWords);
    QCOMPARE(hebrew.visualScore(), visualWords);
    QCOMPARE(QByteArray(hebrew.charSetName()), name);
}

void tst_SbcsProbers::hebrewExcludedWithBothModels()
{
    FakeProber logical, visual;
    dxHebrewProber hebrew;
    hebrew.setModelProbers(&logical, &visual);
    logical.mState = Excluded;
    // One model still in play is enough to keep the Hebrew prober going.
    QCOMPARE(hebrew.state(), Undecided);
    QCOMPARE(hebrew.handleData("\xe0\xed ", 3), Undecided);
    QCOMPARE(hebrew.logicalScore(), 1);
    // No data is passed after this line, so state() has to ask the two model probers and cannot
    // rely on a value stored earlier.
    visual.mState = Excluded;
    QCOMPARE(hebrew.state(), Excluded);
    // Once excluded, chunks are not looked at.
    QCOMPARE(hebrew.handleData("\xe0\xed ", 3), Excluded);
    // Still 1: the second chunk ended in a final form and would have made it 2.
    QCOMPARE(hebrew.logicalScore(), 1);
}

// Compares with the plain loop on random words. The space stands twice among the 15 characters, so
// about every seventh or eighth byte ends a word and short words are common.
void tst_SbcsProbers::hebrewScoresMatchPlainLoop()
{
    // Spaces, finals, their normal forms, tsadi F6 and other letters.
    const QByteArray data = randomBytes(50000, QByteArray("  \xea\xed\xef\xf3\xf5\xeb\xee\xf0"
                                                          "\xf4\xf6\xe0\xe9x"));
    const QPair<int, int> expected = plainHebrewScores(data);
    // Both scores must be well filled, or equal results would prove little.
    QVERIFY(expected.first > 100 && expected.second > 100);
    // Sizes 1, 2 and 3 put chunk borders at every place within a word edge; 50000 passes all the
    // data at once.
    for (int piece : {1, 2, 3, 4096, 50000}) {
        dxHebrewProber hebrew;
        feed(hebrew, data, piece);
        QCOMPARE(hebrew.logicalScore(), expected.first);
        QCOMPARE(hebrew.visualScore(), expected.second);
    }
}

// ---- dxLatin1Prober --------------------------------------------------------

void tst_SbcsProbers::latin1_data()
{
    QTest::addColumn<QByteArray>("input");
    // Stored as int because the enumeration is not declared as a meta type here.
    QTest::addColumn<int>("state");
    // Equal minimum and maximum ask for that exact value, since latin1() includes both ends.
    QTest::addColumn<float>("minimum");
    QTest::addColumn<float>("maximum");

    QTest::newRow("French, German and Spanish prose")
        << readFixture(QStringLiteral("sbcs-western.windows-1252.txt")) << int(Undecided) << 0.45f
        << 0.5f;
    // 0.5 is reached with very likely pairs alone. The literal is split after \xe7 because the
    // following 'a' is a hexadecimal digit and would be read as part of the escape.
    QTest::newRow("only very likely pairs") << QByteArray("caf\xe9 cr\xe8me \xe0 la fran\xe7"
                                                          "aise")
                                            << int(Undecided) << 0.5f << 0.5f;
    QTest::newRow("nothing seen") << QByteArray() << int(Undecided) << 0.0f << 0.0f;
    // Capital accented vowel after a small ASCII letter: very unlikely,
    // weighted twenty times against the likely pairs.
    QTest::newRow("mixed case inside words") << QByteArray("ab\xc9 cd\xc0 ef\xc8") << int(Undecided)
                                             << 0.0f << 0.0f;
    QTest::newRow("Cyrillic read as Latin-1")
        << readFixture(QStringLiteral("sbcs-ru.koi8-r.txt")) << int(Undecided) << 0.0f << 0.0f;
    // Bytes that windows-1252 leaves undefined
    for (const char b : {'\x81', '\x8d', '\x8f', '\x90', '\x9d'}) {
        // The cast to quint8 keeps the row name at two digits; a signed char would be widened to
        // FFFFFF81. One such byte excludes the prober, and its confidence is then 0.01 and not
        // 0.0.
        QTest::addRow("undefined byte %02X", quint8(b))
            << (QByteArray("texte ") + b + "mot") << int(Excluded) << 0.01f << 0.01f;
    }
}

void tst_SbcsProbers::latin1()
{
    QFETCH(QByteArray, input);
    QFETCH(int, state);
    QFETCH(float, minimum);
    QFETCH(float, maximum);

    dxLatin1Prober prober;
    QCOMPARE(prober.charSetName(), "windows-1252");
    QCOMPARE(int(prober.handleData(input.constData(), input.size())), state);
    const float c = prober.confidence();
    QVERIFY2(c >= minimum && c <= maximum, qPrintable(QString::number(c)));

    prober.reset();
    QCOMPARE(prober.state(), Undecided);
    // Back to 0.0, the value for nothing seen, also in the rows that ended with Excluded and 0.01.
    QCOMPARE(prober.confidence(), 0.0f);
    for (int f = 0; f < dxLatin1Prober::FrequencyCategories; ++f)
        QCOMPARE(prober.frequencyCount(f), 0u);
}

void tst_SbcsProbers::latin1IgnoresMarkup()
{
    // Words inside a tag are not text, except the tag's last word.
    dxLatin1Prober insideTag;
    // The undefined byte is in "class=x...", which is not the last word of the tag, so the filter
    // drops it and the prober does not see it.
    const QByteArray tagged("<p class=x\x81y id=z>texte</p>");
    QCOMPARE(insideTag.handleData(tagged.constData(), tagged.size()), Undecided);

    dxLatin1Prober lastWordOfTag;
    // Here the attribute with the byte is the last word before '>', so it passes the filter as
    // text and excludes the prober.
    const QByteArray last("<p id=x\x81y>texte</p>");
    QCOMPARE(lastWordOfTag.handleData(last.constData(), last.size()), Excluded);

    // After Excluded it goes on, but nothing visible changes.
    const QByteArray good("caf\xe9");
    QCOMPARE(lastWordOfTag.handleData(good.constData(), good.size()), Excluded);
    QCOMPARE(lastWordOfTag.confidence(), 0.01f);
}

void tst_SbcsProbers::latin1MatchesPlainLoop_data()
{
    QTest::addColumn<QByteArray>("data");

    // Letters, accented letters, punctuation, spaces and tags, no undefined
    // byte; more than one 64 KiB block.
    const QByteArray alphabet("aeiouAEIOU  ,.<>\xe9\xe8\xe0\xc9\xc0\xe7\xdf\xf1\xfc\x9a\x8a\xa0");
    // 200000 bytes are three full blocks of 65536, together 196608, and a rest.
    const QByteArray text = randomBytes(200000, alphabet);
    QTest::newRow("random Western text") << text;
    // The places are the first byte, one in the second block, the last but one of the first block,
    // and the very last. Where the byte falls inside a dropped tag, the plain loop expects no
    // exclusion either.
    for (int at : {0, 70000, 65534, 199999}) {
        // A copy, so that each row has just one broken byte.
        QByteArray broken = text;
        broken[at] = '\x81';
        QTest::addRow("undefined byte at %d", at) << broken;
    }
}

void tst_SbcsProbers::latin1MatchesPlainLoop()
{
    QFETCH(QByteArray, data);

    // 1 << 20 is more than the data, so it makes a single chunk; 7 cuts through words and tags.
    for (int chunk : {1 << 20, 4096, 7}) {
        dxLatin1Prober prober;
        feed(prober, data, chunk);

        // The same chunks through the same filter, then the pairs one by
        // one up to the chunk's first illegal pair; the chunks after it are
        // counted as well (which changes nothing visible once excluded).
        quint32 counts[4] = {};
        bool excluded = false;
        // The class assumed before the first byte. The prober has to start from the same one, or
        // the first pair would differ.
        quint8 last = 1;
        for (int at = 0; at < data.size(); at += chunk) {
            char *out = nullptr;
            unsigned int length = 0;
            // The filter must see exactly the chunks that feed() made, because a tag cut in two is
            // filtered differently from a whole one.
            QVERIFY(dxCharSetProber::filterOutsideTags(data.constData() + at,
                                                       qMin(chunk, int(data.size() - at)), &out,
                                                       &length));
            for (unsigned int i = 0; i < length; ++i) {
                const quint8 cls = dxLatin1Prober::charClass(quint8(out[i]));
                const quint8 f = dxLatin1Prober::pairFrequency(last, cls);
                // The break gives up the rest of this chunk only. It comes before last is updated,
                // so the next chunk goes on from the class before the illegal byte, and counts[0]
                // stays 0.
                if (f == 0) {
                    excluded = true;
                    break;
                }
                ++counts[f];
                last = cls;
            }
            // Each chunk gets its own buffer from the filter, so it is released inside the loop.
            std::free(out);
        }
        QCOMPARE(prober.state(), excluded ? Excluded : Undecided);
        // Category 0 is compared as well: an illegal pair sets the state but must not be counted.
        for (int f = 0; f < 4; ++f)
            QCOMPARE(prober.frequencyCount(f), counts[f]);
    }
}

// ---- dxSBCSGroupProber -----------------------------------------------------

void tst_SbcsProbers::groupMembers()
{
    dxSBCSGroupProber group;
    QCOMPARE(group.memberCount(), dxSBCSGroupProber::MemberCount);
    QCOMPARE(group.activeCount(), dxSBCSGroupProber::MemberCount);

    // Listed in the order of the group's indexes; groupFreshAndAscii relies on the first ten being
    // of this type.
    const SingleByteModel *expected[] = {
        &win1251RussianModel, &koi8rRussianModel,   &iso88595RussianModel,
        &macCyrillicRussianModel, &ibm866RussianModel, &ibm855RussianModel,
        &iso88597GreekModel,  &win1253GreekModel,   &iso88595BulgarianModel,
        &win1251BulgarianModel,
    };
    for (int i = 0; i < 10; ++i) {
        auto *member = dynamic_cast<dxSingleByteCharSetProber *>(group.member(i));
        // The cast gives null for another type; stopping here keeps the next lines from using it.
        QVERIFY(member);
        QCOMPARE(member->model(), expected[i]);
        QVERIFY(!member->isReversed());
        QCOMPARE(member->charSetName(), expected[i]->name);
    }

    auto *hebrew = dynamic_cast<dxHebrewProber *>(group.member(10));
    auto *logical = dynamic_cast<dxSingleByteCharSetProber *>(group.member(11));
    auto *visual = dynamic_cast<dxSingleByteCharSetProber *>(group.member(12));
    // The Hebrew prober stands directly before the two models it judges, logical first, then
    // visual.
    QVERIFY(hebrew && logical && visual);
    QVERIFY(dynamic_cast<UnicodeGroupProber *>(group.member(13)));
    QCOMPARE(logical->model(), &win1255HebrewModel);
    QCOMPARE(visual->model(), &win1255HebrewModel);
    QVERIFY(!logical->isReversed());
    QVERIFY(visual->isReversed());

    // The two windows-1255 probers report the Hebrew prober's decision, which
    // rests on their confidences when the final letters leave it open.
    QCOMPARE(logical->charSetName(), "windows-1255");
    const QByteArray visualText = readFixture(QStringLiteral("sbcs-he.visual.iso-8859-8.txt"));
    const QByteArray words = highByteWords(visualText);
    // Feeds the two models directly and bypasses the Hebrew prober, so the decision can rest on
    // their confidences alone.
    logical->handleData(words.constData(), words.size());
    visual->handleData(words.constData(), words.size());
    // A lead has to be larger than 0.01 to decide; 0.005 counts as level in
    // hebrewNameDecision_data.
    QVERIFY(visual->confidence() - logical->confidence() > 0.01f);
    QCOMPARE(hebrew->logicalScore(), 0); // not fed: the final letters say nothing
    QCOMPARE(logical->charSetName(), "ISO-8859-8");
    // Both models give the same name, so it does not matter which of them the group finds ahead.
    QCOMPARE(visual->charSetName(), "ISO-8859-8");
}

void tst_SbcsProbers::groupFreshAndAscii()
{
    dxSBCSGroupProber group;
    QCOMPARE(group.state(), Undecided);
    QCOMPARE(group.confidence(), 0.01f);
    // A group that has seen nothing still has a name to report, so a caller gets a string in every
    // state tested here.
    QCOMPARE(group.charSetName(), "windows-1251");

    // Pure ASCII reaches no member: the filter leaves nothing.
    const QByteArray ascii("Plain ASCII text, with digits 0123 and\r\nline breaks.\n");
    QCOMPARE(group.handleData(ascii.constData(), ascii.size()), Undecided);
    // The static_cast is allowed because groupMembers pins down the type of members 0 to 9. A
    // count of 0 shows that the bytes were held back and not merely found uninteresting.
    for (int i = 0; i < 10; ++i)
        QCOMPARE(static_cast<dxSingleByteCharSetProber *>(group.member(i))->totalChars(), 0u);
    QCOMPARE(group.confidence(), 0.01f);
    QCOMPARE(group.charSetName(), "windows-1251");
}

// The Russian and Bulgarian rows for the same code page expect the same name: the test checks the
// code page, not which language model won.
void tst_SbcsProbers::groupOnText_data()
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
    QTest::newRow("Hebrew visual") << "sbcs-he.visual.iso-8859-8.txt" << QByteArray("ISO-8859-8");
}

void tst_SbcsProbers::groupOnText()
{
    QFETCH(QString, fixture);
    QFETCH(QByteArray, name);

    // The raw text goes in, unlike in modelOnText, since the group filters the words with high
    // bytes itself.
    const QByteArray text = readFixture(fixture);
    // The chunk size moves the places where words are cut; the result must not depend on it for
    // these texts.
    for (int chunk : {4096, 512}) {
        dxSBCSGroupProber group;
        QCOMPARE(feed(group, text, chunk), Detected);
        QCOMPARE(QByteArray(group.charSetName()), name);
        // Once Detected, the group reports a fixed 0.99 and not the winning member's own value.
        QCOMPARE(group.confidence(), 0.99f);

        group.reset();
        QCOMPARE(group.state(), Undecided);
        // Members that dropped out while the text was read must take part again after reset().
        QCOMPARE(group.activeCount(), dxSBCSGroupProber::MemberCount);
        QCOMPARE(group.charSetName(), "windows-1251");
    }
}

// Looks for no particular answer from the group, just for results that a caller can use whatever
// the input is.
void tst_SbcsProbers::groupAndLatin1OnRandomBytes()
{
    // Any bytes, in chunks of any size: valid states, a name, a confidence.
    const QByteArray data = randomBytes(1 << 16);
    // The sizes run from single bytes to all 65536 at once; 63 makes the borders drift against any
    // power of two.
    for (int chunk : {1, 2, 63, 4096, 1 << 16}) {
        dxSBCSGroupProber group;
        dxLatin1Prober latin1;
        feed(group, data, chunk);
        feed(latin1, data, chunk);
        QVERIFY(group.state() == Undecided || group.state() == Detected
                || group.state() == Excluded);
        QVERIFY(group.charSetName() != nullptr);
        // The confidence must stay below 1.0, the same bound that the model probers keep with
        // their 0.99.
        QVERIFY(group.confidence() >= 0.0f && group.confidence() < 1.0f);
        // Random bytes hold undefined windows-1252 bytes.
        QCOMPARE(latin1.state(), Excluded);
    }
}

// No QCoreApplication is created. The moc output is included below because the test class lives in
// this .cpp file.
QTEST_APPLESS_MAIN(tst_SbcsProbers)
#include "tst_sbcsprobers.moc"
