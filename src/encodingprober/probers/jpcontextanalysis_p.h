// Hiragana pair analysis of the Japanese probers.
//
// Japanese running text is full of hiragana (particles, inflections), and
// which hiragana follows which is characteristic of the language. The
// analysis looks at each pair of consecutive hiragana among the characters a
// coding state machine completes and counts it under its category in the
// hiragana pair table (0: never seen in Japanese text, up to 5: most
// frequent). The confidence is the share of pairs that are not category 0.
// After 1000 pairs it stops counting: the verdict no longer changes.

#ifndef TARSIN_ENCODINGPROBER_JPCONTEXTANALYSIS_P_H
#define TARSIN_ENCODINGPROBER_JPCONTEXTANALYSIS_P_H

#include "encodingprober/models/mbcsfrequencytables_p.h"

namespace velencodingprober {

class JapaneseContextAnalysis
{
public:
    virtual ~JapaneseContextAnalysis() = default;

    // Counts one character that a state machine completed; str points to
    // its charLen bytes.
    void handleOneChar(const char *str, unsigned int charLen)
    {
        if (mTotalRel > maxRelThreshold)
            mDone = true;
        if (mDone)
            return;
        const int order = charLen == 2 ? charOrder(str) : -1;
        if (order != -1 && mLastCharOrder != -1) {
            ++mTotalRel;
            ++mRelSample[hiraganaPairCategory[mLastCharOrder][order]];
        }
        mLastCharOrder = order;
    }

    // The share of pairs seen in Japanese text, or -1 with 4 pairs or fewer.
    float confidence() const;

    quint32 totalPairs() const { return mTotalRel; }
    quint32 pairCount(int category) const { return mRelSample[category]; }

    // True once more than 100 pairs were counted.
    bool gotEnoughData() const { return mTotalRel > enoughRelThreshold; }

    void reset();

    // The hiragana order (0 for U+3041 to 82 for U+3093) of the two-byte
    // character at str, or -1 for any other character.
    virtual int charOrder(const char *str) const = 0;

protected:
    JapaneseContextAnalysis() { reset(); }

    static constexpr quint32 enoughRelThreshold = 100;
    static constexpr quint32 maxRelThreshold = 1000;
    static constexpr quint32 minimumDataThreshold = 4;

    // Counting stops after 1001 pairs, however long the stream: 32 bits
    // are plenty.
    quint32 mRelSample[pairCategoryCount];
    quint32 mTotalRel;
    int mLastCharOrder;
    bool mDone;
};

// Shift_JIS hiragana: 0x82 0x9F to 0x82 0xF1.
class SJISContextAnalysis final : public JapaneseContextAnalysis
{
public:
    int charOrder(const char *str) const override
    {
        const uchar b0 = uchar(str[0]), b1 = uchar(str[1]);
        if (b0 == 0x82 && b1 >= 0x9F && b1 <= 0xF1)
            return b1 - 0x9F;
        return -1;
    }
};

// EUC-JP hiragana: 0xA4 0xA1 to 0xA4 0xF3 (JIS row 4).
class EUCJPContextAnalysis final : public JapaneseContextAnalysis
{
public:
    int charOrder(const char *str) const override
    {
        const uchar b0 = uchar(str[0]), b1 = uchar(str[1]);
        if (b0 == 0xA4 && b1 >= 0xA1 && b1 <= 0xF3)
            return b1 - 0xA1;
        return -1;
    }
};

} // namespace velencodingprober

#endif
