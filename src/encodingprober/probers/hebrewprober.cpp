// Logical against visual Hebrew, windows-1255 byte values. The final forms
// are kaf EA, mem ED, nun EF, pe F3 and tsadi F5; their normal forms are
// EB, EE, F0, F4 and F6; normal tsadi F6 is counted as neither.
//
// The input is the single-byte group's filtered chunk: words of letters and
// high bytes, each followed by one space. At each space that ends a word of
// two bytes or more, a final form at the end scores logical and a normal
// form scores visual; a word that begins with a final form scores visual.

#include "encodingprober/probers/hebrewprober_p.h"

namespace velencodingprober {

namespace {

constexpr char logicalName[] = "windows-1255";
constexpr char visualName[] = "ISO-8859-8";

// Below this difference of the model confidences, the final-letter scores
// decide even when they are close.
constexpr double MinModelDistance = 0.01;

constexpr quint8 space = 0x20;

// Byte classes for the scoring.
enum : quint8 { Other = 0, Space = 1, Final = 2, NonFinal = 3 };

constexpr quint8 classOf(int c)
{
    if (c == space)
        return Space;
    if (c == 0xEA || c == 0xED || c == 0xEF || c == 0xF3 || c == 0xF5)
        return Final;
    if (c == 0xEB || c == 0xEE || c == 0xF0 || c == 0xF4)
        return NonFinal;
    return Other;
}

struct ClassTable {
    quint8 of[256];
};

constexpr ClassTable makeClassTable()
{
    ClassTable t{};
    for (int c = 0; c < 256; ++c)
        t.of[c] = classOf(c);
    return t;
}

constexpr ClassTable byteClass = makeClassTable();

// What the byte cur adds, given the two bytes before it: bit 0 a logical
// point, bit 1 a visual point. Indexed by (before previous, previous, cur)
// classes, four values each.
struct ScoreTable {
    quint8 score[64];
};

constexpr ScoreTable makeScoreTable()
{
    ScoreTable t{};
    for (int beforePrev = 0; beforePrev < 4; ++beforePrev) {
        for (int prev = 0; prev < 4; ++prev) {
            for (int cur = 0; cur < 4; ++cur) {
                quint8 score = 0;
                if (cur == Space) {
                    // A word of two bytes or more ends here.
                    if (beforePrev != Space && prev == Final)
                        score = 1;
                    else if (beforePrev != Space && prev == NonFinal)
                        score = 2;
                } else if (beforePrev == Space && prev == Final) {
                    score = 2; // a word begins with a final form
                }
                t.score[beforePrev * 16 + prev * 4 + cur] = score;
            }
        }
    }
    return t;
}

constexpr ScoreTable scoreOf = makeScoreTable();

} // namespace

dxHebrewProber::dxHebrewProber()
{
    reset();
}

void dxHebrewProber::reset()
{
    mFinalCharLogicalScore = 0;
    mFinalCharVisualScore = 0;
    mPrev = space;
    mBeforePrev = space;
}

ProbingState dxHebrewProber::handleData(const char *data, unsigned int length)
{
    if (state() == Excluded)
        return Excluded;

    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    quint32 beforePrev = byteClass.of[mBeforePrev];
    quint32 prev = byteClass.of[mPrev];
    // A byte adds at most one point, so a chunk's points fit 32 bits.
    quint32 logical = 0;
    quint32 visual = 0;
    for (unsigned int i = 0; i < length; ++i) {
        const quint32 cur = byteClass.of[bytes[i]];
        const quint32 score = scoreOf.score[beforePrev * 16 + prev * 4 + cur];
        logical += score & 1;
        visual += score >> 1;
        beforePrev = prev;
        prev = cur;
    }
    addToStreamCount(mFinalCharLogicalScore, logical);
    addToStreamCount(mFinalCharVisualScore, visual);
    if (length >= 2) {
        mBeforePrev = bytes[length - 2];
        mPrev = bytes[length - 1];
    } else if (length == 1) {
        mBeforePrev = mPrev;
        mPrev = bytes[0];
    }
    return Undecided;
}

const char *dxHebrewProber::charSetName()
{
    // d = logical - visual, compared without forming it: either score may
    // be beyond what a signed difference can hold.
    const StreamCount logical = mFinalCharLogicalScore;
    const StreamCount visual = mFinalCharVisualScore;
    if (logical >= visual && logical - visual >= StreamCount(MinFinalCharDistance))
        return logicalName;
    if (visual >= logical && visual - logical >= StreamCount(MinFinalCharDistance))
        return visualName;

    if (mLogicalProber && mVisualProber) {
        // The difference is taken in single precision, like the confidences.
        const float modelsub = mLogicalProber->confidence() - mVisualProber->confidence();
        if (modelsub > MinModelDistance)
            return logicalName;
        if (modelsub < -MinModelDistance)
            return visualName;
    }

    return visual > logical ? visualName : logicalName;
}

ProbingState dxHebrewProber::state()
{
    if (mLogicalProber && mVisualProber && mLogicalProber->state() == Excluded
        && mVisualProber->state() == Excluded)
        return Excluded;
    return Undecided;
}

} // namespace velencodingprober
