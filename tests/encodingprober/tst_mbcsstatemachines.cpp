// The coding state machines of Big5, EUC-KR, GB18030, Shift_JIS and EUC-JP:
// legal and illegal sequences, character lengths, every two-byte sequence
// against the encodings' byte structure, and the expanded machines that the
// probers run against the packed models.

#include "encodingprober/models/mbcsstatemachinemodels_p.h"

#include <QtTest/QtTest>

using namespace velencodingprober;

namespace {

// Two independent descriptions of each encoding meet here: byte ranges written out by hand, and
// the tables the coding state machines run on. The helpers turn a model number into its tables,
// and machine states into the verdicts that the hand-written ranges give. Chosen sequences then
// check final states and character lengths, an exhaustive pass checks pairs of bytes, and a last
// test compares the packed and expanded tables entry by entry and in use. Error and Accept hold
// until reset(), so a machine that may have reached one must be reset before it can judge further
// input.
enum Model { Big5, EUCKR, GB18030, SJIS, EUCJP };

// Takes an int because test data columns carry the model as int. An unlisted value falls through
// to EUC-JP, so a new enumerator needs its own case here, in modelFor, firstByte and secondByte.
const ExpandedStateMachineModel *expandedFor(int model)
{
    switch (model) {
    case Big5: return &Big5ExpandedModel;
    case EUCKR: return &EUCKRExpandedModel;
    case GB18030: return &GB18030ExpandedModel;
    case SJIS: return &SJISExpandedModel;
    default: return &EUCJPExpandedModel;
    }
}

// Must pair with expandedFor for each model; expandedMatchesPacked checks that the expanded tables
// point back at the model returned here.
const StateMachineModel *modelFor(int model)
{
    switch (model) {
    case Big5: return &Big5SMModel;
    case EUCKR: return &EUCKRSMModel;
    case GB18030: return &GB18030SMModel;
    case SJIS: return &SJISSMModel;
    default: return &EUCJPSMModel;
    }
}

// What the machine must make of a byte sequence.
enum Verdict { Complete, Incomplete, Illegal, Accepted };

bool in(int b, int lo, int hi)
{
    return b >= lo && b <= hi;
}

bool isEscapeControl(int b)
{
    return b == 0x0E || b == 0x0F || b == 0x1B; // SO, SI, ESC
}

// One byte at a character boundary.
Verdict firstByte(int model, int b)
{
    // Has to come before the switch: all three controls are below 0x80 and would otherwise count
    // as complete ASCII characters.
    if (isEscapeControl(b))
        return Illegal;
    switch (model) {
    case Big5:
        return b < 0x80 ? Complete : in(b, 0xA1, 0xFE) ? Incomplete : Illegal;
    case EUCKR:
        if (b < 0x80)
            return Complete;
        // The gaps are 0xAD to 0xAF and 0xC9, which are illegal only as lead bytes; secondByte
        // still takes them as trails.
        return (in(b, 0xA1, 0xAC) || in(b, 0xB0, 0xC8) || in(b, 0xCA, 0xFE)) ? Incomplete : Illegal;
    case GB18030:
        // 0x80 stands alone as a one-byte character here, so leads run from 0x81 to 0xFE.
        return b <= 0x80 ? Complete : b == 0xFF ? Illegal : Incomplete;
    case SJIS:
        if (b < 0x80 || in(b, 0xA0, 0xDF))
            return Complete; // ASCII, half-width katakana
        // Follows the model's ranges: 0x80 counts as a lead, while everything from 0xED up is
        // illegal.
        return (in(b, 0x80, 0x9F) || in(b, 0xE0, 0xEC)) ? Incomplete : Illegal;
    default:
        if (b < 0x80)
            return Complete;
        return (in(b, 0xA1, 0xFE) || b == 0x8E || b == 0x8F) ? Incomplete : Illegal;
    }
}

// A lead byte (firstByte gave Incomplete) and the byte after it.
Verdict secondByte(int model, int lead, int t)
{
    // Only EUC-JP looks at the lead; in the other encodings the trail range is the same after
    // every legal lead.
    switch (model) {
    case Big5: // trail 0x40 to 0x7E, 0xA1 to 0xFE; the model lets 0x80 to 0xA0 pass
        return (in(t, 0x40, 0x7E) || in(t, 0x80, 0xFE)) ? Complete : Illegal;
    case EUCKR:
        return in(t, 0xA1, 0xFE) ? Complete : Illegal;
    case GB18030: // two bytes, or the first two of four
        // A digit moves a four-byte sequence on but completes nothing. The third and fourth bytes
        // are covered by rows in sequences_data, not here.
        if (in(t, 0x30, 0x39))
            return Incomplete;
        return (in(t, 0x40, 0x7E) || in(t, 0x80, 0xFE)) ? Complete : Illegal;
    case SJIS:
        return (in(t, 0x40, 0x7E) || in(t, 0x80, 0xFC)) ? Complete : Illegal;
    default:
        if (lead == 0x8E) // SS2: half-width katakana
            return in(t, 0xA1, 0xDF) ? Complete : Illegal;
        // Still Incomplete after a legal second byte: 8F B0 needs one more byte before the machine
        // is back at Start.
        if (lead == 0x8F) // SS3: JIS X 0212, two bytes follow
            return in(t, 0xA1, 0xFE) ? Incomplete : Illegal;
        return in(t, 0xA1, 0xFE) ? Complete : Illegal;
    }
}

// Any state other than the three named ones means the machine is inside a character, so the
// differing intermediate states of the models all become Incomplete.
Verdict verdictOf(MachineState state)
{
    switch (state) {
    case Start: return Complete;
    case Error: return Illegal;
    case Accept: return Accepted;
    default: return Incomplete;
    }
}

} // namespace

class tst_MbcsStateMachines : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a _data slot first and then the slot of the same name once per row, so the two
    // must be renamed together.
    void sequences_data();
    void sequences();
    void everyTwoByteSequence_data();
    void everyTwoByteSequence();
    void names();
    void expandedMatchesPacked_data();
    void expandedMatchesPacked();
};

void tst_MbcsStateMachines::sequences_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("finalState");
    // byte lengths of the characters completed on the way
    QTest::addColumn<QList<int>>("lengths");

    // Plain int copies, because a value streamed into a row must have exactly the type its column
    // was declared with.
    const int start = Start, error = Error, accept = Accept;

    QTest::newRow("Big5 ASCII") << int(Big5) << QByteArray("a\n") << start << QList<int>{1, 1};
    // The literal is split before "a" because a is a hex digit and would otherwise be read as part
    // of the \x40 escape.
    QTest::newRow("Big5 ASCII trail") << int(Big5) << QByteArray("\xa4\x40" "a") << start << QList<int>{2, 1};
    QTest::newRow("Big5 high trail") << int(Big5) << QByteArray("\xa4\xa4\xb0\xea") << start << QList<int>{2, 2};
    // 3 is the model's own number for the state after a lead byte, so this row depends on how the
    // state table is numbered.
    QTest::newRow("Big5 half a character") << int(Big5) << QByteArray("\xa4") << 3 << QList<int>{};
    QTest::newRow("Big5 0xFF") << int(Big5) << QByteArray("\xa4\xa4\xff") << error << QList<int>{2};
    QTest::newRow("Big5 0x80 lead") << int(Big5) << QByteArray("\x80\x40") << error << QList<int>{};
    QTest::newRow("Big5 control trail") << int(Big5) << QByteArray("\xa4\x0a") << error << QList<int>{};
    QTest::newRow("Big5 ESC") << int(Big5) << QByteArray("\x1b$B") << error << QList<int>{};

    QTest::newRow("EUC-KR hangul") << int(EUCKR) << QByteArray("\xc7\xd1\xb1\xdb.") << start << QList<int>{2, 2, 1};
    QTest::newRow("EUC-KR symbol row") << int(EUCKR) << QByteArray("\xa1\xa1") << start << QList<int>{2};
    QTest::newRow("EUC-KR unassigned row C9") << int(EUCKR) << QByteArray("\xc9\xa1") << error << QList<int>{};
    QTest::newRow("EUC-KR unassigned row AD") << int(EUCKR) << QByteArray("\xad\xa1") << error << QList<int>{};
    QTest::newRow("EUC-KR trail in row C9 range") << int(EUCKR) << QByteArray("\xb0\xc9") << start << QList<int>{2};
    QTest::newRow("EUC-KR 0x80 lead") << int(EUCKR) << QByteArray("\x80") << error << QList<int>{};
    QTest::newRow("EUC-KR ASCII trail") << int(EUCKR) << QByteArray("\xb0\x41") << error << QList<int>{};

    QTest::newRow("GB18030 two bytes") << int(GB18030) << QByteArray("\xd6\xd0\x81\x40") << start << QList<int>{2, 2};
    // Ends in Accept rather than Start, so no length is recorded although four bytes were read.
    QTest::newRow("GB18030 four bytes") << int(GB18030) << QByteArray("\x81\x30\x81\x30") << accept << QList<int>{};
    // The 0xFF is never fed: the loop in sequences() stops at Accept on the fourth byte.
    QTest::newRow("GB18030 four bytes, more") << int(GB18030) << QByteArray("\x81\x30\x81\x30\xff") << accept << QList<int>{};
    QTest::newRow("GB18030 broken four bytes") << int(GB18030) << QByteArray("\x81\x30\x81\x41") << error << QList<int>{};
    QTest::newRow("GB18030 digit then ASCII") << int(GB18030) << QByteArray("\x81\x30" "a") << error << QList<int>{};
    QTest::newRow("GB18030 0x80 alone") << int(GB18030) << QByteArray("\x80" "a") << start << QList<int>{1, 1};
    QTest::newRow("GB18030 DEL trail") << int(GB18030) << QByteArray("\x81\x7f") << error << QList<int>{};
    QTest::newRow("GB18030 0xFF") << int(GB18030) << QByteArray("\xff") << error << QList<int>{};

    QTest::newRow("Shift_JIS hiragana") << int(SJIS) << QByteArray("\x82\xa0\x82\xa2") << start << QList<int>{2, 2};
    QTest::newRow("Shift_JIS kanji, low trail") << int(SJIS) << QByteArray("\x8a\x40") << start << QList<int>{2};
    QTest::newRow("Shift_JIS half-width katakana") << int(SJIS) << QByteArray("\xb1\xb2") << start << QList<int>{1, 1};
    QTest::newRow("Shift_JIS lead E0") << int(SJIS) << QByteArray("\xe0\xfc") << start << QList<int>{2};
    QTest::newRow("Shift_JIS user area lead") << int(SJIS) << QByteArray("\xf0\x40") << error << QList<int>{};
    QTest::newRow("Shift_JIS 0xFD") << int(SJIS) << QByteArray("\xfd") << error << QList<int>{};
    QTest::newRow("Shift_JIS DEL trail") << int(SJIS) << QByteArray("\x82\x7f") << error << QList<int>{};
    QTest::newRow("Shift_JIS control trail") << int(SJIS) << QByteArray("\x82\x20") << error << QList<int>{};

    QTest::newRow("EUC-JP kanji") << int(EUCJP) << QByteArray("\xb4\xc1\xbb\xfa") << start << QList<int>{2, 2};
    QTest::newRow("EUC-JP SS2 katakana") << int(EUCJP) << QByteArray("\x8e\xb1") << start << QList<int>{2};
    // 8F and B0 both leave the machine inside the character, A1 completes it with length 3, and
    // the ASCII letter adds length 1.
    QTest::newRow("EUC-JP SS3 JIS X 0212") << int(EUCJP) << QByteArray("\x8f\xb0\xa1" "a") << start << QList<int>{3, 1};
    QTest::newRow("EUC-JP SS2, high trail") << int(EUCJP) << QByteArray("\x8e\xe0") << error << QList<int>{};
    QTest::newRow("EUC-JP SS3, ASCII") << int(EUCJP) << QByteArray("\x8f\xb0\x41") << error << QList<int>{};
    QTest::newRow("EUC-JP ASCII trail") << int(EUCJP) << QByteArray("\xa4\x41") << error << QList<int>{};
    QTest::newRow("EUC-JP 0x80") << int(EUCJP) << QByteArray("\x80") << error << QList<int>{};
    QTest::newRow("EUC-JP 0xFF") << int(EUCJP) << QByteArray("\xff") << error << QList<int>{};
}

void tst_MbcsStateMachines::sequences()
{
    QFETCH(int, model);
    QFETCH(QByteArray, bytes);
    QFETCH(int, finalState);
    QFETCH(QList<int>, lengths);

    CodingStateMachine sm(modelFor(model));
    QList<int> completed;
    MachineState state = Start;
    for (char c : std::as_const(bytes)) {
        state = sm.nextState(c);
        // Start after a byte means that byte ended a character, and the machine still reports that
        // character's length until the next byte.
        if (state == Start)
            completed.append(int(sm.currentCharLength()));
        if (state == Error || state == Accept)
            break;
    }
    QCOMPARE(int(state), finalState);
    QCOMPARE(completed, lengths);

    // Error and Accept are final; reset starts over.
    if (state == Error || state == Accept) {
        // From Start, 'a' would give Start again, so a machine that slipped out of its final state
        // shows up at once.
        for (char c : {'a', '\xb0', '\xa1'})
            QCOMPARE(sm.nextState(c), state);
        sm.reset();
        QCOMPARE(sm.nextState('a'), Start);
    }
}

void tst_MbcsStateMachines::everyTwoByteSequence_data()
{
    QTest::addColumn<int>("model");
    QTest::newRow("Big5") << int(Big5);
    QTest::newRow("EUC-KR") << int(EUCKR);
    QTest::newRow("GB18030") << int(GB18030);
    QTest::newRow("Shift_JIS") << int(SJIS);
    QTest::newRow("EUC-JP") << int(EUCJP);
}

// Every pair of bytes from a character boundary, against the encoding's
// lead and trail byte ranges.
void tst_MbcsStateMachines::everyTwoByteSequence()
{
    QFETCH(int, model);

    CodingStateMachine sm(modelFor(model));
    for (int first = 0; first < 256; ++first) {
        sm.reset();
        const Verdict v1 = firstByte(model, first);
        QCOMPARE(verdictOf(sm.nextState(char(first))), v1);
        // Error is final, so a second byte after an illegal first one would tell nothing.
        if (v1 != Complete && v1 != Incomplete)
            continue;
        for (int second = 0; second < 256; ++second) {
            // The previous round left the machine in some other state, so the first byte is
            // replayed from a clean start for each second byte.
            sm.reset();
            sm.nextState(char(first));
            // After a complete first byte the second opens a new character. In EUC-KR, 61 C9 is
            // therefore illegal, while B0 C9 is one complete character.
            const Verdict want = v1 == Complete ? firstByte(model, second)
                                                : secondByte(model, first, second);
            const MachineState got = sm.nextState(char(second));
            // Compared by hand rather than with QCOMPARE so that the failure message names the
            // byte pair and the state.
            if (verdictOf(got) != want)
                QFAIL(qPrintable(QStringLiteral("%1 %2: state %3").arg(first, 2, 16).arg(second, 2, 16).arg(int(got))));
            if (v1 == Incomplete && want == Complete)
                QCOMPARE(sm.currentCharLength(), 2u);
        }
    }
}

void tst_MbcsStateMachines::names()
{
    QCOMPARE(CodingStateMachine(&Big5SMModel).codingStateMachineName(), "Big5");
    QCOMPARE(CodingStateMachine(&EUCKRSMModel).codingStateMachineName(), "EUC-KR");
    QCOMPARE(CodingStateMachine(&GB18030SMModel).codingStateMachineName(), "GB18030");
    QCOMPARE(CodingStateMachine(&SJISSMModel).codingStateMachineName(), "Shift_JIS");
    QCOMPARE(CodingStateMachine(&EUCJPSMModel).codingStateMachineName(), "EUC-JP");
}

void tst_MbcsStateMachines::expandedMatchesPacked_data()
{
    everyTwoByteSequence_data();
}

// Every (state, byte) entry of the expanded tables against the packed model,
// then both machines side by side on a random stream.
void tst_MbcsStateMachines::expandedMatchesPacked()
{
    QFETCH(int, model);
    const StateMachineModel &packed = *modelFor(model);
    const ExpandedStateMachineModel &expanded = *expandedFor(model);
    // Guards the pairing first: with mismatched tables the comparisons below would mean nothing.
    QCOMPARE(expanded.model, &packed);

    // The packed state table has stateCount rows: no entry leads further.
    for (quint32 state = 0; state < expanded.stateCount; ++state) {
        for (quint32 b = 0; b < 256; ++b) {
            // The packed table is indexed by byte class, the expanded one by the byte itself.
            // State 3 with byte 0xA4 is entry 3 * 256 + 164 = 932 in the expanded table, and 3 *
            // classCount plus the class of 0xA4 in the packed one.
            const quint32 cls = packed.classTable.at(b);
            QCOMPARE(quint32(expanded.next[state * 256 + b]),
                     packed.stateTable.at(state * packed.classCount + cls));
            // A next state is used as the row index for the following byte, so it must stay below
            // stateCount to keep that lookup inside the table.
            QVERIFY(expanded.next[state * 256 + b] < expanded.stateCount);
            // Lengths depend on the byte alone, not on the state, so one pass over the bytes is
            // enough.
            if (state == 0)
                QCOMPARE(quint32(expanded.charLengths[b]), packed.charLengths[cls]);
        }
    }

    // Bytes biased to high values, so that long runs stay legal.
    QRandomGenerator random(model + 1);
    CodingStateMachine reference(&packed);
    ExpandedStateMachine fast(&expanded);
    for (int i = 0; i < 200000; ++i) {
        // Three bytes in four fall in 0x80 to 0xFF, the rest in 0x00 to 0x7F. The seed is fixed
        // per model, so a failure repeats on the next run.
        const char byte = char(random.bounded(4) ? 0x80 + random.bounded(128) : random.bounded(128));
        const MachineState want = reference.nextState(byte);
        QCOMPARE(fast.nextState(byte), want);
        QCOMPARE(fast.currentCharLength(), reference.currentCharLength());
        // Without resetting both, the machines would sit in the final state and the rest of the
        // stream would compare nothing new.
        if (want == Error || want == Accept) {
            reference.reset();
            fast.reset();
        }
    }
    QCOMPARE(fast.codingStateMachineName(), packed.name);
}

QTEST_APPLESS_MAIN(tst_MbcsStateMachines)
#include "tst_mbcsstatemachines.moc"
