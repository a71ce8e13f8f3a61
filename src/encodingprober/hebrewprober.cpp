// Logical against visual Hebrew, windows-1255 byte values. The final forms
// are kaf EA, mem ED, nun EF, pe F3 and tsadi F5; their normal forms are
// EB, EE, F0, F4 and F6; normal tsadi F6 is counted as neither.
//
// The input is the single-byte group's filtered chunk: words of letters and
// high bytes, each followed by one space. At each space that ends a word of
// two bytes or more, a final form at the end scores logical and a normal
// form scores visual; a word that begins with a final form scores visual.

#include "encodingprober/hebrewprober_p.h"

namespace velencodingprober {

namespace {

constexpr char logicalName[] = "windows-1255";
constexpr char visualName[] = "ISO-8859-8";

// Below this difference of the model confidences, the final-letter scores
// decide even when they are close.
constexpr double MinModelDistance = 0.01;

constexpr quint8 space = 0x20;

inline bool isFinal(quint8 c)
{
    return c == 0xEA || c == 0xED || c == 0xEF || c == 0xF3 || c == 0xF5;
}

inline bool isNonFinal(quint8 c)
{
    return c == 0xEB || c == 0xEE || c == 0xF0 || c == 0xF4;
}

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
    for (unsigned int i = 0; i < length; ++i) {
        const quint8 cur = bytes[i];
        if (cur == space) {
            if (mBeforePrev != space) {
                if (isFinal(mPrev))
                    ++mFinalCharLogicalScore;
                else if (isNonFinal(mPrev))
                    ++mFinalCharVisualScore;
            }
        } else if (mBeforePrev == space && isFinal(mPrev)) {
            ++mFinalCharVisualScore;
        }
        mBeforePrev = mPrev;
        mPrev = cur;
    }
    return Undecided;
}

const char *dxHebrewProber::charSetName()
{
    const int finalsub = mFinalCharLogicalScore - mFinalCharVisualScore;
    if (finalsub >= MinFinalCharDistance)
        return logicalName;
    if (finalsub <= -MinFinalCharDistance)
        return visualName;

    if (mLogicalProber && mVisualProber) {
        const double modelsub =
            double(mLogicalProber->confidence()) - double(mVisualProber->confidence());
        if (modelsub > MinModelDistance)
            return logicalName;
        if (modelsub < -MinModelDistance)
            return visualName;
    }

    return finalsub < 0 ? visualName : logicalName;
}

ProbingState dxHebrewProber::state()
{
    if (mLogicalProber && mVisualProber && mLogicalProber->state() == Excluded
        && mVisualProber->state() == Excluded)
        return Excluded;
    return Undecided;
}

} // namespace velencodingprober
