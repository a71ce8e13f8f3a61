// Multi-byte probers: a coding state machine for the byte structure, a
// character distribution analysis and, for Japanese, a hiragana pair
// analysis for the statistics. See mbcsprobers_p.h.
//
// A prober does not look at its own state before a chunk: a machine in
// Error keeps answering Excluded and one in Accept Detected, and an illegal
// byte after a confidence-based Detected still makes the prober Excluded.
// Its owners stop feeding it once it has decided.

#include "encodingprober/probers/mbcsprobers_p.h"

#include "encodingprober/models/mbcsstatemachinemodels_p.h"

namespace velencodingprober {

namespace {
// Above this confidence, with enough data, a prober is sure.
constexpr float shortcutThreshold = 0.95f;
} // namespace

template <class Distribution, class Context>
dxMultiByteProber<Distribution, Context>::dxMultiByteProber(const ExpandedStateMachineModel *model,
                                                            const char *name)
    : mCodingSM(new ExpandedStateMachine(model))
    , mName(name)
{
    reset();
}

template <class Distribution, class Context>
void dxMultiByteProber<Distribution, Context>::reset()
{
    // The byte kept from the last chunk stays: nothing reads it before a
    // new character has been begun.
    mCodingSM->reset();
    mState = Undecided;
    mDistribution.reset();
    mContext.reset();
}

template <class Distribution, class Context>
bool dxMultiByteProber<Distribution, Context>::gotEnoughData() const
{
    if constexpr (hasContext)
        return mContext.gotEnoughData();
    else
        return mDistribution.gotEnoughData();
}

template <class Distribution, class Context>
float dxMultiByteProber<Distribution, Context>::confidence()
{
    const float distribution = mDistribution.confidence();
    if constexpr (hasContext) {
        const float context = mContext.confidence();
        return context > distribution ? context : distribution;
    } else {
        return distribution;
    }
}

template <class Distribution, class Context>
ProbingState dxMultiByteProber<Distribution, Context>::handleData(const char *data,
                                                                  unsigned int length)
{
    if (length == 0)
        return mState;

    // The machine and the analyses run as local copies, which the compiler
    // keeps in registers: state and counters need not go to memory after
    // every byte.
    ExpandedStateMachine sm = *mCodingSM;
    Distribution distribution = mDistribution;
    Context context = mContext;
    for (unsigned int i = 0; i < length; ++i) {
        const MachineState st = sm.nextState(data[i]);
        if (st == Start) {
            // A character ends here; the analyses use only two-byte ones,
            // whose bytes are the previous and the current byte.
            const unsigned int charLen = sm.currentCharLength();
            const char *bytes;
            if (i == 0) {
                mLastChar[1] = data[0];
                bytes = mLastChar;
            } else {
                bytes = data + i - 1;
            }
            context.handleOneChar(bytes, charLen);
            distribution.handleOneChar(bytes, charLen);
        } else if (st == Error) {
            mState = Excluded;
            break;
        } else if (st == Accept) {
            mState = Detected;
            break;
        }
    }
    distribution.endChunk();
    *mCodingSM = sm;
    mDistribution = distribution;
    mContext = context;
    mLastChar[0] = data[length - 1];

    if (mState == Undecided && gotEnoughData() && confidence() > shortcutThreshold)
        mState = Detected;
    return mState;
}

template class dxMultiByteProber<Big5DistributionAnalysis, NoContextAnalysis>;
template class dxMultiByteProber<EUCKRDistributionAnalysis, NoContextAnalysis>;
template class dxMultiByteProber<GB2312DistributionAnalysis, NoContextAnalysis>;
template class dxMultiByteProber<SJISDistributionAnalysis, SJISContextAnalysis>;
template class dxMultiByteProber<EUCJPDistributionAnalysis, EUCJPContextAnalysis>;

dxBig5Prober::dxBig5Prober()
    : dxMultiByteProber(&Big5ExpandedModel, "Big5")
{
}

dxEUCKRProber::dxEUCKRProber()
    : dxMultiByteProber(&EUCKRExpandedModel, "EUC-KR")
{
}

// GB18030 is reported in lower case; the model's name field is not used.
dxGB18030Prober::dxGB18030Prober()
    : dxMultiByteProber(&GB18030ExpandedModel, "gb18030")
{
}

dxSJISProber::dxSJISProber()
    : dxMultiByteProber(&SJISExpandedModel, "Shift_JIS")
{
}

dxEUCJPProber::dxEUCJPProber()
    : dxMultiByteProber(&EUCJPExpandedModel, "EUC-JP")
{
}

} // namespace velencodingprober
