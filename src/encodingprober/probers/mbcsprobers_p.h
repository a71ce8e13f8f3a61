// The probers of the East-Asian multi-byte encodings Big5, EUC-KR, GB18030,
// Shift_JIS and EUC-JP.
//
// Each prober runs the encoding's coding state machine over the stream: an
// illegal byte excludes the encoding, a sequence that exists only in it (a
// GB18030 four-byte character) detects it. Every two-byte character that the
// machine completes goes to a character distribution analysis, and for the
// two Japanese encodings first to the hiragana pair analysis. When, after a
// chunk, the analysis has enough data and the confidence is above 0.95, the
// prober is sure.
//
// A character may straddle two chunks: the prober keeps the last byte of the
// previous chunk, so a character completed by a chunk's first byte is still
// analysed, once, with both its bytes.

#ifndef TARSIN_ENCODINGPROBER_MBCSPROBERS_P_H
#define TARSIN_ENCODINGPROBER_MBCSPROBERS_P_H

#include "encodingprober/probers/chardistribution_p.h"
#include "encodingprober/charsetprober_p.h"
#include "encodingprober/expandedstatemachine_p.h"
#include "encodingprober/probers/jpcontextanalysis_p.h"

#include <memory>
#include <type_traits>

namespace velencodingprober {

// Stands in for the context analysis of the probers that have none.
struct NoContextAnalysis {
    void handleOneChar(const char *, unsigned int) {}
    void reset() {}
};

// The shared prober: Distribution is the distribution analysis, Context the
// hiragana pair analysis or NoContextAnalysis.
template <class Distribution, class Context>
class dxMultiByteProber : public dxCharSetProber
{
public:
    const char *charSetName() override { return mName; }
    ProbingState handleData(const char *data, unsigned int length) override;
    ProbingState state() override { return mState; }
    void reset() override;
    float confidence() override;

    // The analyses, for tests.
    const Distribution &distributionAnalysis() const { return mDistribution; }
    const Context &contextAnalysis() const { return mContext; }

protected:
    dxMultiByteProber(const ExpandedStateMachineModel *model, const char *name);

private:
    friend struct StreamCountAccess;

    static constexpr bool hasContext = !std::is_same<Context, NoContextAnalysis>::value;

    bool gotEnoughData() const;

    // The encoding's coding state machine (owned), on the expanded tables.
    std::unique_ptr<ExpandedStateMachine> mCodingSM;
    const char *mName;
    ProbingState mState = Undecided;
    Distribution mDistribution;
    Context mContext;
    // [0]: the last byte of the previous chunk; [1]: the first byte of the
    // current chunk, when it completes a character begun in the previous one.
    char mLastChar[2] = {0, 0};
};

class dxBig5Prober final : public dxMultiByteProber<Big5DistributionAnalysis, NoContextAnalysis>
{
public:
    dxBig5Prober();
};

class dxEUCKRProber final : public dxMultiByteProber<EUCKRDistributionAnalysis, NoContextAnalysis>
{
public:
    dxEUCKRProber();
};

class dxGB18030Prober final
    : public dxMultiByteProber<GB2312DistributionAnalysis, NoContextAnalysis>
{
public:
    dxGB18030Prober();
};

class dxSJISProber final : public dxMultiByteProber<SJISDistributionAnalysis, SJISContextAnalysis>
{
public:
    dxSJISProber();
};

class dxEUCJPProber final : public dxMultiByteProber<EUCJPDistributionAnalysis, EUCJPContextAnalysis>
{
public:
    dxEUCJPProber();
};

extern template class dxMultiByteProber<Big5DistributionAnalysis, NoContextAnalysis>;
extern template class dxMultiByteProber<EUCKRDistributionAnalysis, NoContextAnalysis>;
extern template class dxMultiByteProber<GB2312DistributionAnalysis, NoContextAnalysis>;
extern template class dxMultiByteProber<SJISDistributionAnalysis, SJISContextAnalysis>;
extern template class dxMultiByteProber<EUCJPDistributionAnalysis, EUCJPContextAnalysis>;

} // namespace velencodingprober

#endif
