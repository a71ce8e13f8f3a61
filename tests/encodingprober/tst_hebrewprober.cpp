// dxHebrewProber: logical against visual Hebrew from the final letters at
// word edges, the name decision with the two model probers' confidences,
// and the scores against a plain loop.

#include "encodingprober/probers/hebrewprober_p.h"
#include "proberfixtures.h"

#include <QtTest/QtTest>

using namespace velencodingprober;
using namespace proberfixtures;

namespace {

// A prober whose state and confidence the test sets: the Hebrew prober's
// view of its two model probers.
class FakeProber : public dxCharSetProber
{
public:
    const char *charSetName() override { return "fake"; }
    // Ignores the bytes and reports the stored state, so that a model prober changes state only
    // when the test says so.
    ProbingState handleData(const char *, unsigned int) override { return mState; }
    ProbingState state() override { return mState; }
    // Leaves mConfidence as the test set it.
    void reset() override { mState = Undecided; }
    float confidence() override { return mConfidence; }

    ProbingState mState = Undecided;
    float mConfidence = 0.0f;
};

// The Hebrew prober's word-edge scores as a plain loop.
QPair<int, int> plainHebrewScores(const QByteArray &data)
{
    // Final kaf, mem, nun, pe and tsadi in windows-1255.
    const QByteArray finals("\xea\xed\xef\xf3\xf5");
    // The normal forms of the first four; normal tsadi, F6, is left out, which agrees with the row
    // in scores_data where it counts as neither.
    const QByteArray nonFinals("\xeb\xee\xf0\xf4");
    int logical = 0, visual = 0;
    // Both start as spaces, as if one came before the data, so that the first letter counts as the
    // beginning of a word.
    char prev = ' ', beforePrev = ' ';
    for (char cur : data) {
        if (cur == ' ') {
            // The word must have at least two letters: at the space after a lone ED, beforePrev is
            // still a space and nothing is scored. At a second space in a row prev is itself a
            // space, which neither list holds.
            if (beforePrev != ' ') {
                if (finals.contains(prev))
                    ++logical;
                else if (nonFinals.contains(prev))
                    ++visual;
            }
        } else if (beforePrev == ' ' && finals.contains(prev)) {
            // A final form at the start of a word is scored at the word's second letter. For ED E0
            // space, E0 finds ED in prev and a space in beforePrev, so visual becomes 1; the
            // closing space then finds E0, which is in neither list.
            ++visual;
        }
        // Has to come before prev is overwritten, or both would hold cur.
        beforePrev = prev;
        prev = cur;
    }
    return {logical, visual};
}

} // namespace

// The scores are tested on a prober without model probers, the name and the exclusion with two
// FakeProber objects attached. The last slot checks the scores on random text too long to count by
// hand, against plainHebrewScores.
class tst_HebrewProber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scores_data();
    void scores();
    void nameDecision_data();
    void nameDecision();
    void excludedWithBothModels();
    void scoresMatchPlainLoop();
};

void tst_HebrewProber::scores_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("logical");
    QTest::addColumn<int>("visual");

    // E0 alef, ED final mem, EE mem, F5 final tsadi, F6 tsadi
    QTest::newRow("final form ends a word") << QByteArray("\xe0\xed ") << 1 << 0;
    QTest::newRow("normal form ends a word") << QByteArray("\xe0\xee ") << 0 << 1;
    QTest::newRow("final form begins a word") << QByteArray("\xed\xe0 ") << 0 << 1;
    QTest::newRow("normal tsadi counts as neither") << QByteArray("\xe0\xf6 ") << 0 << 0;
    QTest::newRow("one-letter word scores nothing") << QByteArray("\xed \xee ") << 0 << 0;
    QTest::newRow("word at the chunk's end waits for its space") << QByteArray("\xe0\xed") << 0
                                                                 << 0;
    // The words end in ED, ED and F5, one logical mark each. The EB inside the second word is not
    // at an edge and counts for nothing.
    QTest::newRow("logical sentence")
        << QByteArray("\xf9\xec\xe5\xed \xf2\xec\xe9\xeb\xed \xe0\xf8\xf5 ") << 3 << 0;
    // Each word's bytes are reversed while the words keep their places, so the same three final
    // forms now begin words.
    QTest::newRow("the same words in visual order")
        << QByteArray("\xed\xe5\xec\xf9 \xed\xeb\xe9\xec\xf2 \xf5\xf8\xe0 ") << 0 << 3;
}

void tst_HebrewProber::scores()
{
    QFETCH(QByteArray, input);
    QFETCH(int, logical);
    QFETCH(int, visual);

    dxHebrewProber whole;
    QCOMPARE(whole.handleData(input.constData(), input.size()), Undecided);
    QCOMPARE(whole.logicalScore(), logical);
    QCOMPARE(whole.visualScore(), visual);
    // Zero in every row, even with three marks on one side: the scores do not show in the
    // confidence.
    QCOMPARE(whole.confidence(), 0.0f);

    // The scores do not depend on where the chunks are split.
    dxHebrewProber bytewise;
    for (char c : input)
        bytewise.handleData(&c, 1);
    QCOMPARE(bytewise.logicalScore(), logical);
    QCOMPARE(bytewise.visualScore(), visual);

    whole.reset();
    QCOMPARE(whole.logicalScore(), 0);
    QCOMPARE(whole.visualScore(), 0);
}

void tst_HebrewProber::nameDecision_data()
{
    QTest::addColumn<int>("logicalWords");
    QTest::addColumn<int>("visualWords");
    QTest::addColumn<float>("logicalConfidence");
    QTest::addColumn<float>("visualConfidence");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("five more finals at word ends, models disagree")
        << 5 << 0 << 0.1f << 0.9f << QByteArray("windows-1255");
    QTest::newRow("five more visual marks, models disagree")
        << 0 << 5 << 0.9f << 0.1f << QByteArray("ISO-8859-8");
    // A lead of 4 is not enough, unlike the 5 in the rows above, so the models decide: 0.6 against
    // 0.5 gives the logical name although the visual score leads.
    QTest::newRow("close scores, logical model ahead")
        << 0 << 4 << 0.6f << 0.5f << QByteArray("windows-1255");
    QTest::newRow("close scores, visual model ahead")
        << 4 << 0 << 0.5f << 0.6f << QByteArray("ISO-8859-8");
    // The models differ by only 0.005, which does not count as a lead, while the 0.1 of the two
    // rows above does. The scores then decide, even by a single mark.
    QTest::newRow("models level, visual score ahead")
        << 1 << 2 << 0.5f << 0.505f << QByteArray("ISO-8859-8");
    QTest::newRow("models level, scores level") << 0 << 0 << 0.5f << 0.5f
                                                << QByteArray("windows-1255");
}

void tst_HebrewProber::nameDecision()
{
    QFETCH(int, logicalWords);
    QFETCH(int, visualWords);
    QFETCH(float, logicalConfidence);
    QFETCH(float, visualConfidence);
    QFETCH(QByteArray, name);

    FakeProber logical, visual;
    logical.mConfidence = logicalConfidence;
    visual.mConfidence = visualConfidence;
    dxHebrewProber hebrew;
    hebrew.setModelProbers(&logical, &visual);
    QByteArray text;
    for (int i = 0; i < logicalWords; ++i)
        text += "\xe0\xed "; // ends in final mem
    for (int i = 0; i < visualWords; ++i)
        text += "\xe0\xee "; // ends in mem
    hebrew.handleData(text.constData(), text.size());
    // Checks that the built text gave the intended scores, so that a failure on the name below
    // points to the decision and not to the counting.
    QCOMPARE(hebrew.logicalScore(), logicalWords);
    QCOMPARE(hebrew.visualScore(), visualWords);
    QCOMPARE(QByteArray(hebrew.charSetName()), name);
}

void tst_HebrewProber::excludedWithBothModels()
{
    FakeProber logical, visual;
    dxHebrewProber hebrew;
    // The prober looks at the models through these pointers later on: mState is changed after this
    // call and the change has to show in hebrew.state(). Both fakes must therefore live as long as
    // hebrew is used.
    hebrew.setModelProbers(&logical, &visual);
    logical.mState = Excluded;
    QCOMPARE(hebrew.state(), Undecided);
    QCOMPARE(hebrew.handleData("\xe0\xed ", 3), Undecided);
    // One excluded model is not enough to stop the scoring; the chunk was still counted.
    QCOMPARE(hebrew.logicalScore(), 1);
    visual.mState = Excluded;
    QCOMPARE(hebrew.state(), Excluded);
    // Once excluded, chunks are not looked at.
    QCOMPARE(hebrew.handleData("\xe0\xed ", 3), Excluded);
    QCOMPARE(hebrew.logicalScore(), 1);
}

void tst_HebrewProber::scoresMatchPlainLoop()
{
    // Spaces, finals, their normal forms, tsadi F6 and other letters.
    const QByteArray data = randomBytes(50000, QByteArray("  \xea\xed\xef\xf3\xf5\xeb\xee\xf0"
                                                          "\xf4\xf6\xe0\xe9x"));
    const QPair<int, int> expected = plainHebrewScores(data);
    // Guards the comparison itself: with hardly any marks in the data, equal scores would prove
    // little. The fixed seed in randomBytes makes the totals the same on every run.
    QVERIFY(expected.first > 100 && expected.second > 100);
    for (int piece : {1, 2, 3, 4096, 50000}) {
        // The scores add up over calls, so each piece size needs a new prober.
        dxHebrewProber hebrew;
        feed(hebrew, data, piece);
        QCOMPARE(hebrew.logicalScore(), expected.first);
        QCOMPARE(hebrew.visualScore(), expected.second);
    }
}

QTEST_APPLESS_MAIN(tst_HebrewProber)
#include "tst_hebrewprober.moc"
