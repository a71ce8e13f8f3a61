// Character distribution analysis: the share of a language's 512 most
// frequent characters among the two-byte characters of a stream.
//
// The confidence compares the frequent with the other characters:
// frequent / ((total - frequent) * typical ratio), where the typical ratio is
// that quotient in ordinary text of the language, so that ordinary text
// scores about 1. The result is capped at 0.99; a stream with no counted
// character scores 0.01, one with only frequent characters 0.99.

#include "encodingprober/probers/chardistribution_p.h"

namespace velencodingprober {

namespace {
constexpr float sureYes = 0.99f;
constexpr float sureNo = 0.01f;

// Frequent-to-other quotients typical of each language's running text.
constexpr float EUCKRTypicalDistributionRatio = 6.0f;
constexpr float GB2312TypicalDistributionRatio = 0.9f;
constexpr float Big5TypicalDistributionRatio = 0.75f;
constexpr float JISTypicalDistributionRatio = 3.0f;
} // namespace

float CharDistributionAnalysis::confidence() const
{
    if (mTotalChars == 0)
        return sureNo;
    if (mTotalChars == mFreqChars)
        return sureYes;
    const float r =
        float(mFreqChars) / (float(mTotalChars - mFreqChars) * mTypicalDistributionRatio);
    return r < sureYes ? r : sureYes;
}

EUCKRDistributionAnalysis::EUCKRDistributionAnalysis()
    : CharDistributionAnalysis(EUCKRCharToFreqOrder, EUCKRTableSize, EUCKRTypicalDistributionRatio)
{
}

GB2312DistributionAnalysis::GB2312DistributionAnalysis()
    : CharDistributionAnalysis(GB2312CharToFreqOrder, GB2312TableSize, GB2312TypicalDistributionRatio)
{
}

Big5DistributionAnalysis::Big5DistributionAnalysis()
    : CharDistributionAnalysis(Big5CharToFreqOrder, Big5TableSize, Big5TypicalDistributionRatio)
{
}

SJISDistributionAnalysis::SJISDistributionAnalysis()
    : CharDistributionAnalysis(JISCharToFreqOrder, JISTableSize, JISTypicalDistributionRatio)
{
}

EUCJPDistributionAnalysis::EUCJPDistributionAnalysis()
    : CharDistributionAnalysis(JISCharToFreqOrder, JISTableSize, JISTypicalDistributionRatio)
{
}

} // namespace velencodingprober
