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

#include <QtCore/qalgorithms.h>

#include <algorithm>

namespace velencodingprober {

namespace {

constexpr float SureThresholdConfidence = 0.95f;    // above: Detected
constexpr float ExcludeThresholdConfidence = 0.05f; // below: Excluded

// A block of at most LaneLimit bytes cannot overflow a 12-bit lane, nor the
// 16-bit character counts, nor (at most 2^16 per byte) the 32-bit cost.
constexpr unsigned int LaneLimit = (1u << PairLaneBits) - 1;
constexpr quint64 LaneMask = LaneLimit;

} // namespace

SingleByteChunkCounts::SingleByteChunkCounts()
    : mPairTable(1u << 16, 0)
{
}

void SingleByteChunkCounts::count(const unsigned char *data, unsigned int length)
{
    mLength = length;
    mBlocks.clear();
    mPairs.clear();
    mBytes.clear();
    mPairStarts.clear();
    if (length == 0)
        return;
    mFirst = data[0];
    mLast = data[length - 1];
    // Every byte but the first ends a pair: at most length distinct pairs
    // and, per block, 256 distinct bytes.
    const std::size_t blockCount = (length + BlockLength - 1) / BlockLength;
    mPairs.resize(length);
    mDistinctPairs.resize(length);
    mBytes.resize(std::min<std::size_t>(std::size_t(length), 256 * blockCount));
    mPairStarts.resize(257 * blockCount);
    quint16 *table = mPairTable.data();
    quint32 *pairs = mPairs.data();
    quint32 *distinct = mDistinctPairs.data();
    quint32 *bytes = mBytes.data();
    quint32 *pairStarts = mPairStarts.data();
    quint32 pairCount = 0;
    quint32 byteCount = 0;
    for (unsigned int begin = 0; begin < length; begin += BlockLength) {
        const unsigned int end = length - begin > BlockLength ? begin + BlockLength : length;
        Block block{{0, 0, 0, 0}, quint32(mBlocks.size() * 257), byteCount, 0};
        quint16 byteCounts[256] = {};
        // The first byte of the chunk ends the pair that each model counts
        // itself.
        unsigned int i = begin;
        if (i == 0)
            ++byteCounts[data[i++]];
        quint32 prev = data[i - 1];
        // Each pair seen for the first time in the block is listed once.
        quint32 distinctCount = 0;
        for (; i < end; ++i) {
            const quint32 cur = data[i];
            const quint32 key = prev << 8 | cur;
            distinct[distinctCount] = key;
            distinctCount += table[key]++ == 0;
            ++byteCounts[cur];
            prev = cur;
        }
        // The distinct pairs by their previous byte (a counting sort), with
        // their counts; the table is left zero for the next block.
        quint32 *starts = pairStarts + block.pairStartsOffset;
        quint32 perPrevious[256] = {};
        for (quint32 k = 0; k != distinctCount; ++k)
            ++perPrevious[distinct[k] >> 8];
        quint32 at = pairCount;
        for (int b = 0; b < 256; ++b) {
            starts[b] = at;
            at += perPrevious[b];
            if (perPrevious[b])
                block.previousBytes[b / 64] |= quint64(1) << (b % 64);
        }
        starts[256] = at;
        for (quint32 k = 0; k != distinctCount; ++k) {
            const quint32 key = distinct[k];
            pairs[starts[key >> 8] + --perPrevious[key >> 8]] = (key & 0xFF) << 16 | table[key];
            table[key] = 0;
        }
        pairCount = at;
        for (int b = 0; b < 256; ++b) {
            if (byteCounts[b])
                bytes[byteCount++] = quint32(b) << 16 | byteCounts[b];
        }
        block.byteEnd = byteCount;
        mBlocks.push_back(block);
    }
}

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
    return decide();
}

ProbingState dxSingleByteCharSetProber::handleCounts(const SingleByteChunkCounts &chunk)
{
    if (chunk.length() > 0) {
        const quint8 *pairOrder = mCounting->pairOrder;
        const quint64 *charCounts = mCounting->charCounts;
        const quint8 *laneShift = mLanes->shift;
        const quint32 last = mLastOrder < FrequentOrders ? mLastOrder : NoPairOrder;
        const quint32 *chunkPairs = chunk.pairs();
        const quint32 *chunkBytes = chunk.bytes();
        quint64 pairs[PairCategories] = {};
        quint64 chars = 0;
        quint64 frequent = 0;
        quint64 cost = 0;
        // The first block's lanes begin with the pair of the previous
        // chunk's last byte and this one's first.
        quint64 lanes = quint64(1) << laneShift[last * (NoPairOrder + 1) + pairOrder[chunk.first()]];
        const quint64 *frequentBytes = mCounting->frequentBytes;
        for (const SingleByteChunkCounts::Block &block : chunk.blocks()) {
            // A block holds at most LaneLimit bytes, so the products stay
            // within their lanes and fields as the byte loop's sums do.
            // A pair whose previous byte is no frequent letter goes to the
            // "no pair" lane, which is not counted: only the pairs after the
            // frequent letters are looked up.
            const quint32 *pairStarts = chunk.pairStarts() + block.pairStartsOffset;
            for (int word = 0; word < 4; ++word) {
                for (quint64 set = block.previousBytes[word] & frequentBytes[word]; set;
                     set &= set - 1) {
                    const int b = word * 64 + int(qCountTrailingZeroBits(set));
                    const quint8 *row = laneShift + pairOrder[b] * (NoPairOrder + 1);
                    for (quint32 i = pairStarts[b]; i != pairStarts[b + 1]; ++i) {
                        const quint32 pair = chunkPairs[i];
                        lanes += quint64(pair & 0xFFFF) << row[pairOrder[pair >> 16]];
                    }
                }
            }
            quint64 counts = 0;
            for (quint32 i = block.byteBegin; i != block.byteEnd; ++i)
                counts += charCounts[chunkBytes[i] >> 16] * (chunkBytes[i] & 0xFFFF);
            for (int category = 0; category < PairCategories; ++category)
                pairs[category] += (lanes >> (category * PairLaneBits)) & LaneMask;
            chars += counts & 0xFFFF;
            frequent += (counts >> 16) & 0xFFFF;
            cost += counts >> CountsCostShift;
            lanes = 0;
        }
        for (int category = 0; category < PairCategories; ++category) {
            addToStreamCount(mPairCounts[category], pairs[category]);
            addToStreamCount(mTotalPairs, pairs[category]);
        }
        addToStreamCount(mTotalChars, chars);
        addToStreamCount(mFrequentChars, frequent);
        addToStreamCount(mCost, cost);
        mLastOrder = mModel->charToOrder[chunk.last()];
    }
    return decide();
}

ProbingState dxSingleByteCharSetProber::decide()
{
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
