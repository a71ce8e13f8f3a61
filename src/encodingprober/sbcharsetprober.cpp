// Single-byte language-model probing. The confidence is
//     (category-3 pairs / all pairs / typical ratio) * frequent / all characters,
// evaluated in single precision in that order; a value of 1.0 or more is
// reported as 0.99, anything below 1.0 as it stands.
//
// The counting loop runs on tables derived from the model when the prober is
// made, so that it has no branches on the data and no per-byte choice of
// direction: every byte looks up its pair order (its order if below 64, else
// 64, "no pair"), the counts it adds as a character, and the lane of the pair
// it ends in a 65 x 65 table, already transposed for a reversed prober. The
// counters of one block live in a register as bit fields.

#include "encodingprober/sbcharsetprober_p.h"

namespace velencodingprober {

namespace {

constexpr float SureThresholdConfidence = 0.95f;    // above: Detected
constexpr float ExcludeThresholdConfidence = 0.05f; // below: Excluded

// Lanes of 12 bits: categories 0 to 3, then "no pair". A block of at most
// LaneLimit bytes cannot overflow one.
constexpr int LaneBits = 12;
constexpr int NoPairLane = dxSingleByteCharSetProber::PairCategories;
constexpr unsigned int LaneLimit = (1u << LaneBits) - 1;
constexpr quint64 LaneMask = LaneLimit;

// Character counts of a byte: bits 0-15 count a character, 16-31 a
// frequent one (a block never fills 16 bits).
constexpr quint32 CountsCharacter = 1;
constexpr quint32 CountsFrequent = 1u << 16;

} // namespace

dxSingleByteCharSetProber::dxSingleByteCharSetProber(const SingleByteModel *model,
                                                     bool reversed,
                                                     dxCharSetProber *nameProber)
    : mModel(model)
    , mNameProber(nameProber)
    , mReversed(reversed)
{
    for (int b = 0; b < 256; ++b) {
        const quint8 order = model->charToOrder[b];
        mPairOrder[b] = order < FrequentOrders ? order : NoPairOrder;
        mCharCounts[b] = (order < NonCharacterOrders ? CountsCharacter : 0)
            | (order < FrequentOrders ? CountsFrequent : 0);
    }
    for (int prev = 0; prev <= NoPairOrder; ++prev) {
        for (int cur = 0; cur <= NoPairOrder; ++cur) {
            int lane = NoPairLane;
            if (prev < NoPairOrder && cur < NoPairOrder) {
                lane = reversed ? model->pairCategory[cur * FrequentOrders + prev]
                                : model->pairCategory[prev * FrequentOrders + cur];
            }
            mPairLaneShift[prev * (NoPairOrder + 1) + cur] = quint8(lane * LaneBits);
        }
    }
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
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    if (length > 0) {
        quint32 last = mLastOrder < FrequentOrders ? mLastOrder : NoPairOrder;
        const unsigned char *end = bytes + length;
        for (const unsigned char *p = bytes; p != end;) {
            const unsigned char *blockEnd = end - p > LaneLimit ? p + LaneLimit : end;
            quint64 lanes = 0;
            quint32 counts = 0;
            for (; p != blockEnd; ++p) {
                const quint32 cur = mPairOrder[*p];
                counts += mCharCounts[*p];
                lanes += quint64(1) << mPairLaneShift[last * (NoPairOrder + 1) + cur];
                last = cur;
            }
            for (int category = 0; category < PairCategories; ++category) {
                const quint32 n = quint32((lanes >> (category * LaneBits)) & LaneMask);
                mPairCounts[category] += n;
                mTotalPairs += n;
            }
            mTotalChars += counts & 0xFFFF;
            mFrequentChars += counts >> 16;
        }
        mLastOrder = mModel->charToOrder[bytes[length - 1]];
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
