// Character distribution analysis of the multi-byte probers.
//
// In text of a CJK language a small set of characters makes up most of the
// running text: the 512 most frequent characters of each language cover the
// bulk of what is written. An analysis is fed the characters that a coding
// state machine completes, looks each two-byte character up by its order (its
// position in the encoding's code space) in the language's frequency table,
// and compares how many were among the 512 most frequent with how many were
// not. Bytes of another encoding, read as this one, give characters spread
// evenly over the table, and so a much lower share of frequent ones.

#ifndef TARSIN_ENCODINGPROBER_CHARDISTRIBUTION_P_H
#define TARSIN_ENCODINGPROBER_CHARDISTRIBUTION_P_H

#include "encodingprober/models/mbcsfrequencytables_p.h"
#include "encodingprober/streamcount_p.h"

namespace velencodingprober {

class CharDistributionAnalysis
{
public:
    virtual ~CharDistributionAnalysis() = default;

    // Counts one character that a state machine completed, in the counts of
    // the chunk (see endChunk()); str points to its charLen bytes, and at
    // least two. Only two-byte characters count.
    void handleOneChar(const char *str, unsigned int charLen)
    {
        // Counted without branches: in CJK text whether a character has two
        // bytes, lies inside the table and is frequent varies from one to the
        // next. Hence str must point to two readable bytes even when charLen
        // is 1 (the probers pass the previous byte and the current one).
        const bool twoBytes = charLen == 2;
        const int order = charOrder(str);
        const bool inTable = twoBytes & (unsigned(order) < mTableSize);
        const unsigned int index = inTable ? unsigned(order) : 0;
        mChunkChars += twoBytes & (order >= 0);
        mChunkFreqChars += inTable & (mCharToFreqOrder[index] < frequentRankLimit);
    }

    // Adds what handleOneChar() counted since the last call to the stream's
    // counts. The prober calls it after each chunk: a chunk holds fewer than
    // 2^32 characters, so the counts of one chunk need no check per character.
    void endChunk()
    {
        addToStreamCount(mTotalChars, mChunkChars);
        addToStreamCount(mFreqChars, mChunkFreqChars);
        mChunkChars = 0;
        mChunkFreqChars = 0;
    }

    // The share of frequent characters relative to the language's typical
    // share: 0.01 with no data, at most 0.99.
    float confidence() const;

    StreamCount totalChars() const { return mTotalChars; }
    StreamCount frequentChars() const { return mFreqChars; }

    // True once more than 256 characters were counted.
    bool gotEnoughData() const { return mTotalChars > enoughDataThreshold; }

    void reset()
    {
        mTotalChars = 0;
        mFreqChars = 0;
        mChunkChars = 0;
        mChunkFreqChars = 0;
    }

    // The order of the two-byte character at str, or -1 when the character
    // lies outside the code space that the frequency table covers.
    virtual int charOrder(const char *str) const { return (void)str, -1; }

protected:
    friend struct StreamCountAccess;

    CharDistributionAnalysis(const qint16 *charToFreqOrder, unsigned int tableSize,
                             float typicalDistributionRatio)
        : mCharToFreqOrder(charToFreqOrder)
        , mTableSize(tableSize)
        , mTypicalDistributionRatio(typicalDistributionRatio)
    {
    }

    static constexpr StreamCount enoughDataThreshold = 256;

    // Never more frequent characters than characters: both counts stop at
    // the same limit, and the total gets there first.
    StreamCount mFreqChars = 0;
    StreamCount mTotalChars = 0;
    quint32 mChunkFreqChars = 0;
    quint32 mChunkChars = 0;
    const qint16 *mCharToFreqOrder;
    unsigned int mTableSize;
    float mTypicalDistributionRatio;
};

// KS X 1001 Hangul, rows 0xB0 to 0xC8 of EUC-KR.
class EUCKRDistributionAnalysis final : public CharDistributionAnalysis
{
public:
    EUCKRDistributionAnalysis();
    int charOrder(const char *str) const override
    {
        const int b0 = uchar(str[0]), b1 = uchar(str[1]);
        if (b0 < 0xB0)
            return -1;
        return 94 * (b0 - 0xB0) + b1 - 0xA1;
    }
};

// GB2312 hanzi from row 0xB0 (level 1), as they appear in GB18030 text.
class GB2312DistributionAnalysis final : public CharDistributionAnalysis
{
public:
    GB2312DistributionAnalysis();
    int charOrder(const char *str) const override
    {
        const int b0 = uchar(str[0]), b1 = uchar(str[1]);
        if (b0 >= 0xB0 && b1 >= 0xA1)
            return 94 * (b0 - 0xB0) + b1 - 0xA1;
        return -1;
    }
};

// Big5 hanzi from row 0xA4; a row has 157 cells, trail bytes 0x40 to 0x7E
// first and 0xA1 to 0xFE after them.
class Big5DistributionAnalysis final : public CharDistributionAnalysis
{
public:
    Big5DistributionAnalysis();
    int charOrder(const char *str) const override
    {
        const int b0 = uchar(str[0]), b1 = uchar(str[1]);
        if (b0 < 0xA4)
            return -1;
        // b1 - 0x40 for 0x40 to 0x7E; b1 - 0xA1 + 63 = b1 - 0x40 - 34 above
        return 157 * (b0 - 0xA4) + b1 - 0x40 - 34 * (b1 >= 0xA1);
    }
};

// JIS X 0208 in Shift_JIS: lead bytes 0x81 to 0x9F and 0xE0 to 0xEF each
// hold two JIS rows, 188 cells; trail bytes 0x40 to 0xFC without 0x7F.
// The order equals the EUC-JP one, 94 * (row - 1) + cell - 1.
class SJISDistributionAnalysis final : public CharDistributionAnalysis
{
public:
    SJISDistributionAnalysis();
    int charOrder(const char *str) const override
    {
        const int b0 = uchar(str[0]), b1 = uchar(str[1]);
        int row;
        if (b0 >= 0x81 && b0 <= 0x9F)
            row = b0 - 0x81;
        else if (b0 >= 0xE0 && b0 <= 0xEF)
            row = b0 - 0xE0 + 31;
        else
            return -1;
        return 188 * row + b1 - 0x40 - (b1 >= 0x80);
    }
};

// JIS X 0208 in EUC-JP: both bytes 0xA1 to 0xFE, 94 cells a row.
class EUCJPDistributionAnalysis final : public CharDistributionAnalysis
{
public:
    EUCJPDistributionAnalysis();
    int charOrder(const char *str) const override
    {
        const int b0 = uchar(str[0]), b1 = uchar(str[1]);
        if (b0 < 0xA0)
            return -1;
        return 94 * (b0 - 0xA1) + b1 - 0xA1;
    }
};

} // namespace velencodingprober

#endif
