// Hiragana pair analysis: the share of consecutive hiragana pairs that occur
// in Japanese text. See jpcontextanalysis_p.h.

#include "encodingprober/probers/jpcontextanalysis_p.h"

namespace velencodingprober {

float JapaneseContextAnalysis::confidence() const
{
    // Too few pairs say nothing; -1 keeps the prober on its distribution.
    if (mTotalRel > minimumDataThreshold)
        return float(mTotalRel - mRelSample[0]) / mTotalRel;
    return -1.0f;
}

void JapaneseContextAnalysis::reset()
{
    for (quint32 &count : mRelSample)
        count = 0;
    mTotalRel = 0;
    mLastCharOrder = -1;
    mDone = false;
}

} // namespace velencodingprober
