// Single-byte language-model probing. The confidence is
//     (category-3 pairs / all pairs / typical ratio) * frequent / all characters,
// evaluated in single precision in that order; a value of 1.0 or more is
// reported as 0.99, anything below 1.0 as it stands.

#include "encodingprober/sbcharsetprober_p.h"

namespace velencodingprober {

namespace {
constexpr float SureThresholdConfidence = 0.95f; // above: Detected
constexpr float ExcludeThresholdConfidence = 0.05f; // below: Excluded
} // namespace

dxSingleByteCharSetProber::dxSingleByteCharSetProber(const SingleByteModel *model,
                                                     bool reversed,
                                                     dxCharSetProber *nameProber)
    : mModel(model)
    , mNameProber(nameProber)
    , mReversed(reversed)
{
    reset();
}

void dxSingleByteCharSetProber::reset()
{
    mState = Undecided;
    mLastOrder = 255;
    mTotalPairs = 0;
    for (quint32 &count : mPairCounts)
        count = 0;
    mTotalChars = 0;
    mFrequentChars = 0;
}

const char *dxSingleByteCharSetProber::charSetName()
{
    return mNameProber ? mNameProber->charSetName() : mModel->name;
}

ProbingState dxSingleByteCharSetProber::handleData(const char *data, unsigned int length)
{
    const quint8 *orders = mModel->charToOrder;
    const quint8 *categories = mModel->pairCategory;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    for (unsigned int i = 0; i < length; ++i) {
        const quint8 order = orders[bytes[i]];
        if (order < NonCharacterOrders) {
            ++mTotalChars;
            if (order < FrequentOrders) {
                ++mFrequentChars;
                if (mLastOrder < FrequentOrders) {
                    ++mTotalPairs;
                    const int index = mReversed ? order * FrequentOrders + mLastOrder
                                                : mLastOrder * FrequentOrders + order;
                    ++mPairCounts[categories[index]];
                }
            }
        }
        mLastOrder = order;
    }

    if (mState == Undecided && mTotalPairs > SureThreshold) {
        const float c = confidence();
        if (c > SureThresholdConfidence)
            mState = Detected;
        else if (c < ExcludeThresholdConfidence)
            mState = Excluded;
    }
    return mState;
}

float dxSingleByteCharSetProber::confidence()
{
    if (mTotalPairs == 0)
        return SureNo;
    float r = float(mPairCounts[PositiveCategory]) / float(mTotalPairs);
    r = r / mModel->positiveRatio;
    r = r * float(mFrequentChars);
    r = r / float(mTotalChars);
    return r < 1.0f ? r : SureYes;
}

} // namespace velencodingprober
