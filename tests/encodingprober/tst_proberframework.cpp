// The prober framework: the three input filters, the coding state machine's
// packed tables and the group-prober algorithm (with scripted members).

#include "encodingprober/charsetgroupprober_p.h"
#include "encodingprober/codingstatemachine_p.h"
#include "encodingprober/models/escunicodemodels_p.h"

#include <QtCore/QFile>
#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <cstdlib>

using namespace velencodingprober;

namespace {

using Filter = bool (*)(const char *, unsigned int, char **, unsigned int *);

// Returns the filter's output as a byte array. The filter allocates the buffer and the caller owns
// it, so it is copied and then released with std::free() to match.
QByteArray runFilter(Filter filter, const QByteArray &input)
{
    char *out = nullptr;
    // Starts at a nonzero value, so a filter that writes nothing still has to set the length to 0
    // to match an empty expected result.
    unsigned int outLength = 12345;
    const bool ok = filter(input.constData(), unsigned(input.size()), &out, &outLength);
    // No row of filters_data() expects this marker, so a failed filter shows up as a mismatch
    // there and is not mistaken for empty output.
    if (!ok || !out)
        return QByteArray("<failed>");
    QByteArray result(out, int(outLength));
    std::free(out);
    return result;
}

// A member whose answers the test scripts.
class ScriptedProber : public dxCharSetProber
{
public:
    ScriptedProber(const char *name, float confidence)
        : mName(name)
        , mConfidence(confidence)
    {
    }
    const char *charSetName() override { return mName; }
    ProbingState handleData(const char *data, unsigned int length) override
    {
        ++calls;
        lastInput = QByteArray(data, int(length));
        // Once the script has run out, the last state is repeated. With answers = {Detected}, the
        // first call and all later ones return Detected until reset().
        if (answers.isEmpty())
            return mState;
        mState = answers.takeFirst();
        return mState;
    }
    ProbingState state() override { return mState; }
    // Only the state goes back. The counters, the last input and what is left of the script
    // survive, so a test can count across a reset, and answers already taken do not come back.
    void reset() override
    {
        mState = Undecided;
        ++resets;
    }
    float confidence() override { return mConfidence; }

    const char *mName;
    float mConfidence;
    ProbingState mState = Undecided;
    QList<ProbingState> answers;
    int calls = 0;
    int resets = 0;
    QByteArray lastInput;
};

class TestGroup : public dxCharSetGroupProber
{
public:
    TestGroup(InputFilter filter, int defaultIndex, const QList<ScriptedProber *> &members)
        : dxCharSetGroupProber(filter, defaultIndex)
    {
        for (ScriptedProber *m : members)
            addMember(m);
        // Runs after the members are added, so each non-null member has normally been reset once
        // before a test feeds anything. Tests that count resets must allow for that.
        reset();
    }
};

} // namespace

// Qt Test runs the private slots as test functions, and filters_data() supplies the rows with
// which filters() is called, one run per row.
class tst_ProberFramework : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filters_data();
    void filters();
    void filterOutputNeverLonger();

    void machineErrorIsFinal();
    void machineCharLength();
    void packedTableLayout();
    void feedUntilFinalMatchesNextState();

    void groupDetectedStopsRound();
    void groupAllExcluded();
    void groupBestGuessAndDefault();
    void groupFilterHighByteWordsSkipsEmpty();
    void groupKeepAfterHighBytePassesEmpty();
    void groupResetSkipsAbsentMembers();
};

void tst_ProberFramework::filters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    // The values index the function array in filters(), so both must keep the same order.
    enum { Keep, Words, Tags };
    // The first byte is treated as if it followed a high byte, so "a" stays while "b" goes; "c"
    // stays as the byte after 0xAD and "d" goes. The literal is split because "\xADcd" would be
    // read as one long hex escape.
    QTest::newRow("keep: trail byte after high bytes")
        << int(Keep) << QByteArray("ab\xE4\xB8\xAD" "cd") << QByteArray("a\xE4\xB8\xAD" "c");
    QTest::newRow("keep: empty") << int(Keep) << QByteArray() << QByteArray();
    QTest::newRow("keep: pure ASCII keeps first byte") << int(Keep) << QByteArray("hello")
                                                       << QByteArray("h");
    // 0x41 and 0x5C are in the ASCII range but follow the lead byte 0x83, so they must survive.
    // "y", "z" and "w" follow bytes below 0x80 and are dropped.
    QTest::newRow("keep: ASCII trail byte of Shift_JIS")
        << int(Keep) << QByteArray("x\x83\x41yz\x83\x5Cw") << QByteArray("x\x83\x41\x83\x5C");

    // A word is kept whole if it holds a high byte, and the delimiter that ends it becomes one
    // space: the comma turns into " ", "efg" disappears, and the last word gets no space because
    // the input ends there.
    QTest::newRow("words: mixed") << int(Words) << QByteArray("abc\xE9" "d, efg h\xE0")
                                  << QByteArray("abc\xE9" "d h\xE0");
    QTest::newRow("words: pure ASCII") << int(Words) << QByteArray("just some words.")
                                       << QByteArray();
    // The leading "1" ends no word and leaves nothing, while "2" and "3" each end a one-byte word
    // and become its space: five bytes in, four out.
    QTest::newRow("words: digits are delimiters")
        << int(Words) << QByteArray("1\xE9" "2\xE8" "3") << QByteArray("\xE9 \xE8 ");
    QTest::newRow("words: high byte at end") << int(Words) << QByteArray("ok \xFF")
                                             << QByteArray("\xFF");

    // A word is judged by the bracket that ends it. "caf\xE9" ends at "<" and is dropped, while
    // both "b" end at ">" and are kept, each followed by a space.
    QTest::newRow("tags: word before tag dropped, last in tag kept")
        << int(Tags) << QByteArray("x <b>caf\xE9</b> y") << QByteArray("x b b y");
    QTest::newRow("tags: trailing tag") << int(Tags) << QByteArray("hello<b>") << QByteArray("b ");
    // "p", "class" and "x" all end while the tag is still open, so only "a" and its space remain.
    QTest::newRow("tags: unclosed tag drops the rest")
        << int(Tags) << QByteArray("a <p class=x") << QByteArray("a ");
    QTest::newRow("tags: empty") << int(Tags) << QByteArray() << QByteArray();
}

void tst_ProberFramework::filters()
{
    QFETCH(int, filter);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    const Filter f[] = {&dxCharSetProber::keepAfterHighByte,
                        &dxCharSetProber::filterHighByteWords,
                        &dxCharSetProber::filterOutsideTags};
    QCOMPARE(runFilter(f[filter], input), expected);
}

// The filters write into a buffer as long as their input: check that no
// input, however dense in delimiters, makes them write more.
void tst_ProberFramework::filterOutputNeverLonger()
{
    // The tightest cases are one-byte words that each have their own delimiter. "\xE9,\xE9,\xE9,"
    // gives three words and three spaces, exactly the six bytes that came in.
    const QByteArray inputs[] = {
        QByteArray("\xE9 \xE9 \xE9 \xE9"), QByteArray("\xE9,\xE9,\xE9,"), QByteArray("a>b>c>d>"),
        QByteArray("<><><>"), QByteArray("\x80"), QByteArray(" \xE9"),
    };
    for (const QByteArray &in : inputs) {
        for (Filter f : {&dxCharSetProber::keepAfterHighByte,
                         &dxCharSetProber::filterHighByteWords,
                         &dxCharSetProber::filterOutsideTags}) {
            const QByteArray out = runFilter(f, in);
            QVERIFY2(out.size() <= in.size(), in.toHex().constData());
        }
    }
}

void tst_ProberFramework::machineErrorIsFinal()
{
    CodingStateMachine machine(&UTF8Model);
    QCOMPARE(machine.nextState('a'), Start);
    QCOMPARE(machine.nextState('\xC0'), Error); // never legal in UTF-8
    // Tries all 256 byte values, so no byte class may lead out of Error; only reset() does.
    for (int b = 0; b < 256; ++b)
        QCOMPARE(machine.nextState(char(b)), Error);
    machine.reset();
    QCOMPARE(machine.currentState(), Start);
    QCOMPARE(machine.nextState('a'), Start);
}

// A return to Start marks a completed character, and its length is read at that moment. The ten
// bytes hold characters of 1, 2, 3 and 4 bytes, so Start is reached four times.
void tst_ProberFramework::machineCharLength()
{
    CodingStateMachine machine(&UTF8Model);
    const QByteArray text("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    QList<quint32> lengths;
    for (char c : text) {
        if (machine.nextState(c) == Start)
            lengths << machine.currentCharLength();
    }
    QCOMPARE(lengths, (QList<quint32>{1, 2, 3, 4}));
    QCOMPARE(machine.codingStateMachineName(), "UTF-8");
}

// Entry i of a nibble table lives at bit (i & 7) * 4 of word i >> 3, lowest
// nibble first; a byte table at bit (i & 3) * 8 of word i >> 2.
void tst_ProberFramework::packedTableLayout()
{
    // Ten entries overflow the eight that fit in one word, so the second word is covered too.
    // Entry 9 is in word 9 >> 3 = 1 at bit (9 & 7) * 4 = 4, and 0xF9 >> 4 gives 15.
    static constexpr quint8 nibbles[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 15};
    static constexpr auto packedNibbles = packNibbles(nibbles);
    QCOMPARE(packedNibbles.words[0], 0x87654321u);
    QCOMPARE(packedNibbles.words[1], 0xF9u);
    const PackedTable t = packedNibbles.table();
    QCOMPARE(t.indexShift, 3u);
    QCOMPARE(t.shiftMask, 7u);
    QCOMPARE(t.bitShift, 2u);
    QCOMPARE(t.unitMask, 15u);
    for (quint32 i = 0; i < 10; ++i)
        QCOMPARE(t.at(i), quint32(nibbles[i]));

    // 16, 0, 200 and 3 are 0x10, 0x00, 0xC8 and 0x03, which read from the lowest byte up give
    // 0x03C80010. The fifth entry starts a second word.
    static constexpr quint8 bytes[5] = {16, 0, 200, 3, 255};
    static constexpr auto packedBytes = packBytes(bytes);
    QCOMPARE(packedBytes.words[0], 0x03C80010u);
    for (quint32 i = 0; i < 5; ++i)
        QCOMPARE(packedBytes.table().at(i), quint32(bytes[i]));

    // The UTF-8 model's class table needs the wider entries: 90-9F is class 16.
    QCOMPARE(UTF8Model.classTable.at(0x95), 16u);
    // 0xA0 is the first byte past that range, so this checks its upper edge.
    QCOMPARE(UTF8Model.classTable.at(0xA0), 5u);
}

// The one-machine loop must end in the same state, after the same byte, with
// the same character length as feeding byte by byte.
void tst_ProberFramework::feedUntilFinalMatchesNextState()
{
    QByteArrayList inputs;
    for (const char *name : {"unicode-ja.utf-8", "unicode-ru.utf-16le", "esc-ja.iso-2022-jp",
                             "esc-zh.hz"}) {
        QFile f(QStringLiteral(TARSIN_TEST_DATA "/") + QLatin1String(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        inputs << f.readAll();
    }
    // A fixed seed gives the same inputs on each run, so a failure can be repeated.
    QRandomGenerator random(20261222);
    for (int n = 0; n < 50; ++n) {
        QByteArray bytes(1 + int(random.bounded(64)), Qt::Uninitialized);
        for (char &c : bytes)
            c = char(random.bounded(256));
        inputs << bytes;
    }
    // Every model gets every input, also those in other encodings, so both early stops and full
    // runs are compared.
    for (const StateMachineModel *model : {&UTF8Model, &UTF16LEModel, &UTF16BEModel, &HZGB2312Model,
                                           &ISO2022CNModel, &ISO2022JPModel, &ISO2022KRModel}) {
        for (const QByteArray &input : std::as_const(inputs)) {
            CodingStateMachine plain(model);
            // Stays at the full size if no final state is reached; otherwise it becomes one past
            // the deciding byte, which counts as consumed.
            qsizetype stop = input.size();
            for (qsizetype i = 0; i < input.size(); ++i) {
                const MachineState st = plain.nextState(input[i]);
                if (st == Error || st == Accept) {
                    stop = i + 1;
                    break;
                }
            }
            CodingStateMachine fast(model);
            // In two calls, to cover resuming in the middle of a character.
            const char *cursor = input.constData();
            // For a one-byte input this equals the start, so the first call gets an empty range
            // and must leave the machine ready for the second.
            const char *middle = cursor + input.size() / 2;
            MachineState st = fast.feedUntilFinal(&cursor, middle);
            // The second half is fed only while the machine is undecided; otherwise the cursor
            // could move past the deciding byte.
            if (st != Error && st != Accept)
                st = fast.feedUntilFinal(&cursor, input.constData() + input.size());
            QCOMPARE(st, plain.currentState());
            QCOMPARE(cursor - input.constData(), stop);
            QCOMPARE(fast.currentCharLength(), plain.currentCharLength());
        }
    }
}

// Members are fed in order, and the first Detected ends the round, so C sees nothing. The group
// then reports 0.99 whatever the member's own confidence, here 0.1.
void tst_ProberFramework::groupDetectedStopsRound()
{
    auto *a = new ScriptedProber("A", 0.3f);
    auto *b = new ScriptedProber("B", 0.1f);
    auto *c = new ScriptedProber("C", 0.5f);
    b->answers = {Detected};
    TestGroup group(dxCharSetGroupProber::KeepAfterHighByte, 0, {a, b, c});
    QCOMPARE(group.handleData("\xE9", 1), Detected);
    QCOMPARE(c->calls, 0);
    QCOMPARE(group.charSetName(), "B");
    QCOMPARE(group.confidence(), 0.99f);
    // A decided group still feeds its active members (here B decides again).
    QCOMPARE(group.handleData("\xE9", 1), Detected);
    QCOMPARE(a->calls, 2);
    QCOMPARE(b->calls, 2);
}

// The group gives up only when its last active member does. Round one excludes A and leaves one
// active; round two excludes B, and the group's confidence drops to 0.01.
void tst_ProberFramework::groupAllExcluded()
{
    auto *a = new ScriptedProber("A", 0.3f);
    auto *b = new ScriptedProber("B", 0.4f);
    a->answers = {Excluded};
    b->answers = {Undecided, Excluded};
    TestGroup group(dxCharSetGroupProber::KeepAfterHighByte, 1, {a, b});
    QCOMPARE(group.handleData("\xE9", 1), Undecided);
    QCOMPARE(group.activeCount(), 1);
    QVERIFY(!group.isMemberActive(0));
    QCOMPARE(group.handleData("\xE9", 1), Excluded);
    QCOMPARE(a->calls, 1); // an excluded member is not fed again
    QCOMPARE(group.confidence(), 0.01f);
    QCOMPARE(group.charSetName(), "B"); // the default member
}

void tst_ProberFramework::groupBestGuessAndDefault()
{
    auto *a = new ScriptedProber("A", 0.0f);
    auto *b = new ScriptedProber("B", 0.0f);
    auto *c = new ScriptedProber("C", 0.0f);
    // The default is the last member, so a fallback to it can't be confused with simply taking the
    // first.
    TestGroup group(dxCharSetGroupProber::KeepAfterHighByte, 2, {a, b, c});
    QCOMPARE(group.confidence(), 0.0f);
    QCOMPARE(group.charSetName(), "C"); // nobody positive: the default

    // Ties keep the earlier member; the name follows the last confidence().
    b->mConfidence = 0.4f;
    c->mConfidence = 0.4f;
    QCOMPARE(group.confidence(), 0.4f);
    QCOMPARE(group.charSetName(), "B");
    // Once set, charSetName() alone does not recompute the best guess.
    c->mConfidence = 0.9f;
    QCOMPARE(group.charSetName(), "B");
    QCOMPARE(group.confidence(), 0.9f);
    QCOMPARE(group.charSetName(), "C");
}

// When this filter leaves nothing, the members are not called at all and the group's state stays
// as it was. In the second chunk "ok" has no high byte, so only the first word and its space
// arrive.
void tst_ProberFramework::groupFilterHighByteWordsSkipsEmpty()
{
    auto *a = new ScriptedProber("A", 0.1f);
    TestGroup group(dxCharSetGroupProber::FilterHighByteWords, 0, {a});
    QCOMPARE(group.handleData("plain ascii words", 17), Undecided);
    QCOMPARE(a->calls, 0);
    group.handleData("caf\xE9 ok", 7);
    QCOMPARE(a->calls, 1);
    QCOMPARE(a->lastInput, QByteArray("caf\xE9 "));
}

// Unlike the word filter, this one hands even an empty chunk to the members, so the call count
// rises to 1 with no data.
void tst_ProberFramework::groupKeepAfterHighBytePassesEmpty()
{
    auto *a = new ScriptedProber("A", 0.1f);
    TestGroup group(dxCharSetGroupProber::KeepAfterHighByte, 0, {a});
    group.handleData("", 0);
    QCOMPARE(a->calls, 1);
    QCOMPARE(a->lastInput, QByteArray());
    group.handleData("ab\xE4\xB8\xAD" "cd", 7);
    QCOMPARE(a->lastInput, QByteArray("a\xE4\xB8\xAD" "c"));
}

// A null member keeps its index but is never active, so A alone decides: once it is excluded, the
// whole group is. A reset brings A back and leaves the null slot inactive.
void tst_ProberFramework::groupResetSkipsAbsentMembers()
{
    auto *a = new ScriptedProber("A", 0.2f);
    a->answers = {Excluded};
    TestGroup group(dxCharSetGroupProber::KeepAfterHighByte, 0, {a, nullptr});
    QCOMPARE(group.activeCount(), 1);
    QVERIFY(!group.isMemberActive(1));
    QCOMPARE(group.handleData("x", 1), Excluded);
    // Taken before the call because building the TestGroup has already run a reset.
    const int resetsBefore = a->resets;
    group.reset();
    QCOMPARE(a->resets, resetsBefore + 1);
    QCOMPARE(group.state(), Undecided);
    QCOMPARE(group.activeCount(), 1);
    QVERIFY(group.isMemberActive(0));
}

// No application object is created, so tests added here can't rely on an event loop. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(tst_ProberFramework)
#include "tst_proberframework.moc"
