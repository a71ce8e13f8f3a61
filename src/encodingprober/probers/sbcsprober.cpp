// Single-byte language-model probing. The confidence is
//     (category-3 pairs / all pairs / typical ratio) * frequent / all characters,
// evaluated in single precision in that order; a value of 1.0 or more is
// reported as 0.99, anything below 1.0 as it stands.
//
// The counting loop runs on the tables that the model derives at compile
// time, so that it has no branches on the data and no per-byte choice of
// direction: every byte looks up its pair order (its order if below 64, else
// 64, "no pair"), the counts it adds as a character, and the lane of the pair
// it ends in a 65 x 65 table, already transposed for a reversed prober. The
// counters of one block live in a register as bit fields.

#include "encodingprober/probers/sbcsprober_p.h"

namespace velencodingprober {

namespace {

constexpr float SureThresholdConfidence = 0.95f;    // above: Detected
constexpr float ExcludeThresholdConfidence = 0.05f; // below: Excluded

// A block of at most LaneLimit bytes cannot overflow a 12-bit lane, nor the
// 16-bit character counts, nor (at most 2^16 per byte) the 32-bit cost.
constexpr unsigned int LaneLimit = (1u << PairLaneBits) - 1;
constexpr quint64 LaneMask = LaneLimit;

} // namespace

dxSingleByteCharSetProber::dxSingleByteCharSetProber(const SingleByteModel *model,
                                                     bool reversed,
                                                     dxCharSetProber *nameProber)
    : mModel(model)
    , mCounting(model->counting)
    , mLanes(reversed ? model->reversedPairLanes : model->pairLanes)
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
    for (StreamCount &count : mPairCounts)
        count = 0;
    mTotalChars = 0;
    mFrequentChars = 0;
    mCost = 0;
}

const char *dxSingleByteCharSetProber::charSetName()
{
    return mNameProber ? mNameProber->charSetName() : mModel->name;
}

ProbingState dxSingleByteCharSetProber::handleData(const char *data, unsigned int length)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    if (length > 0) {
        const quint8 *pairOrder = mCounting->pairOrder;
        const quint64 *charCounts = mCounting->charCounts;
        const quint8 *laneShift = mLanes->shift;
        quint32 last = mLastOrder < FrequentOrders ? mLastOrder : NoPairOrder;
        // The chunk's counts; a chunk is shorter than 2^32 bytes, so they
        // cannot overflow before they go to the stream counters.
        quint64 pairs[PairCategories] = {};
        quint64 chars = 0;
        quint64 frequent = 0;
        quint64 cost = 0; // at most 2^16 a byte
        const unsigned char *end = bytes + length;
        for (const unsigned char *p = bytes; p != end;) {
            const unsigned char *blockEnd = end - p > LaneLimit ? p + LaneLimit : end;
            quint64 lanes = 0;
            quint64 counts = 0;
            for (; p != blockEnd; ++p) {
                const quint32 cur = pairOrder[*p];
                counts += charCounts[*p];
                lanes += quint64(1) << laneShift[last * (NoPairOrder + 1) + cur];
                last = cur;
            }
            for (int category = 0; category < PairCategories; ++category)
                pairs[category] += (lanes >> (category * PairLaneBits)) & LaneMask;
            chars += counts & 0xFFFF;
            frequent += (counts >> 16) & 0xFFFF;
            cost += counts >> CountsCostShift;
        }
        for (int category = 0; category < PairCategories; ++category) {
            addToStreamCount(mPairCounts[category], pairs[category]);
            addToStreamCount(mTotalPairs, pairs[category]);
        }
        addToStreamCount(mTotalChars, chars);
        addToStreamCount(mFrequentChars, frequent);
        addToStreamCount(mCost, cost);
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

float dxSingleByteCharSetProber::score() const
{
    // Every counted pair brings counted characters; the second test only
    // keeps the division defined.
    if (mTotalPairs == 0 || mTotalChars == 0)
        return 0.0f;
    float r = float(mPairCounts[PositiveCategory]) / float(mTotalPairs);
    r = r / mModel->positiveRatio;
    r = r * float(mFrequentChars);
    r = r / float(mTotalChars);
    return r;
}

float dxSingleByteCharSetProber::confidence()
{
    if (mTotalPairs == 0 || mTotalChars == 0)
        return SureNo;
    const float r = score();
    return r < 1.0f ? r : SureYes;
}

} // namespace velencodingprober
