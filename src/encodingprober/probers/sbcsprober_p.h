// dxSingleByteCharSetProber scores a stream against one single-byte language
// model (sbcsmodels_p.h). Every byte is mapped to its frequency order; each two
// consecutive bytes that are both frequent letters (order below 64) form a pair
// whose category the model's matrix gives. The confidence grows with the share
// of category-3 (most common) pairs, measured against the share typical of the
// language, and with the share of frequent letters among all characters.
//
// The prober decides only once more than 1024 pairs have been counted: above
// 0.95 it is sure (Detected), below 0.05 sure not (Excluded). It keeps
// counting after the decision, and the decision stands until reset().
#ifndef TARSIN_ENCODINGPROBER_SBCHARSETPROBER_P_H
#define TARSIN_ENCODINGPROBER_SBCHARSETPROBER_P_H

#include "encodingprober/charsetprober_p.h"
#include "encodingprober/models/sbcsmodels_p.h"
#include "encodingprober/streamcount_p.h"

#include <QtCore/qglobal.h>

#include <vector>

namespace velencodingprober {

// What the counting of every model needs from one chunk, counted once for all
// of them: the chunk's first and last bytes and, per block of at most
// BlockLength bytes (the blocks of the counting loop), how often each byte
// and each two consecutive bytes occur in it. A model's counts are sums over
// the bytes and the byte pairs of the chunk, so it adds each distinct byte
// and pair once, times its count, to exactly the counts the byte loop gives.
// Only the first byte, whose pair begins with the previous chunk's last byte,
// is left to each model.
class SingleByteChunkCounts
{
public:
    static constexpr unsigned int BlockLength = (1u << PairLaneBits) - 1;

    SingleByteChunkCounts();

    // Counts the chunk, replacing the counts of the chunk before.
    void count(const unsigned char *data, unsigned int length);

    struct Block {
        // The pairs of the block by their previous byte b: those of the bytes
        // set in previousBytes (bit b % 64 of word b / 64), at
        // [pairStarts[b], pairStarts[b + 1]) in pairs(), where pairStarts
        // is pairStarts() + pairStartsOffset. [byteBegin, byteEnd) in bytes().
        quint64 previousBytes[4];
        quint32 pairStartsOffset, byteBegin, byteEnd;
    };
    unsigned int length() const { return mLength; }
    unsigned char first() const { return mFirst; }
    unsigned char last() const { return mLast; }
    const std::vector<Block> &blocks() const { return mBlocks; }
    // current byte << 16 | count: the pairs of the blocks but the first
    // byte's, ordered by their previous byte within each block.
    const quint32 *pairs() const { return mPairs.data(); }
    const quint32 *pairStarts() const { return mPairStarts.data(); }
    // byte << 16 | count.
    const quint32 *bytes() const { return mBytes.data(); }

private:
    unsigned int mLength = 0;
    unsigned char mFirst = 0;
    unsigned char mLast = 0;
    std::vector<Block> mBlocks;
    std::vector<quint32> mPairs;
    std::vector<quint32> mDistinctPairs; // previous << 8 | current, as first seen
    std::vector<quint32> mPairStarts;    // 257 per block
    std::vector<quint32> mBytes;
    // Per pair (previous << 8 | current) its count in the block being
    // counted; zero again once the block is listed.
    std::vector<quint16> mPairTable;
};

class dxSingleByteCharSetProber : public dxCharSetProber
{
public:
    static constexpr int PairCategories = 4;
    static constexpr int PositiveCategory = 3;
    // Pairs needed before the prober may decide (strictly more than this).
    static constexpr quint32 SureThreshold = 1024;

    // reversed looks pairs up with the previous and current order swapped
    // (visual Hebrew). nameProber, if given, is not owned and supplies the
    // reported name (the Hebrew prober decides logical against visual).
    explicit dxSingleByteCharSetProber(const SingleByteModel *model, bool reversed = false,
                                       dxCharSetProber *nameProber = nullptr);

    const char *charSetName() override;
    ProbingState handleData(const char *data, unsigned int length) override;
    // The same as handleData() on the chunk that counts was made of.
    ProbingState handleCounts(const SingleByteChunkCounts &counts);
    ProbingState state() override { return mState; }
    void reset() override;
    // 0.01 before any pair; otherwise may exceed 0.99 up to just below 1.0.
    float confidence() override;

    const SingleByteModel *model() const { return mModel; }
    bool isReversed() const { return mReversed; }
    StreamCount totalPairs() const { return mTotalPairs; }
    StreamCount pairCount(int category) const { return mPairCounts[category]; }
    StreamCount totalChars() const { return mTotalChars; }
    StreamCount frequentChars() const { return mFrequentChars; }
    // The summed costs of the high bytes seen (sbcsmodels_p.h): lower is a
    // better fit among code pages of one language.
    StreamCount cost() const { return mCost; }
    // The confidence before it is capped at 0.99 (0.0 before any pair).
    float score() const;

private:
    friend struct StreamCountAccess;

    ProbingState decide();

    const SingleByteModel *mModel;
    const SingleByteCounting *mCounting;
    const PairLanes *mLanes; // reversed or not
    dxCharSetProber *mNameProber;
    bool mReversed;
    ProbingState mState = Undecided;
    quint8 mLastOrder = 255;
    StreamCount mTotalPairs = 0;
    StreamCount mPairCounts[PairCategories] = {};
    StreamCount mTotalChars = 0;
    StreamCount mFrequentChars = 0;
    StreamCount mCost = 0;
};

} // namespace velencodingprober

#endif
