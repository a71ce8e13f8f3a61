// The shared algorithm of the group probers: a group runs several member
// probers side by side on the same filtered chunks and reports the member
// with the best confidence. A member that is sure (Detected) decides the
// group; a member that is sure not (Excluded) is dropped, and a group whose
// members have all been dropped is Excluded itself.
#ifndef TARSIN_ENCODINGPROBER_CHARSETGROUPPROBER_P_H
#define TARSIN_ENCODINGPROBER_CHARSETGROUPPROBER_P_H

#include "encodingprober/charsetprober_p.h"

namespace velencodingprober {

class dxCharSetGroupProber : public dxCharSetProber
{
public:
    // The filter a group applies to each chunk before its members see it.
    enum InputFilter {
        KeepAfterHighByte,   // multi-byte groups; an empty result is still passed on
        FilterHighByteWords, // single-byte group; an empty result feeds nobody
    };

    static constexpr int MaxMembers = 40;

    ~dxCharSetGroupProber() override;

    const char *charSetName() override;
    ProbingState handleData(const char *data, unsigned int length) override;
    ProbingState state() override { return mState; }
    void reset() override;
    float confidence() override;

    int memberCount() const { return mMemberCount; }
    dxCharSetProber *member(int index) const { return mMembers[index]; }
    bool isMemberActive(int index) const { return mIsActive[index]; }
    int activeCount() const { return mActiveCount; }

protected:
    // defaultIndex names the member reported when none has positive confidence.
    dxCharSetGroupProber(InputFilter filter, int defaultIndex);

    // Appends a member, which the group then owns (null leaves an inactive
    // slot). Derived constructors add their members in order, then call reset().
    void addMember(dxCharSetProber *prober);

    // A member that is sure decides the group in the round in which it says
    // so, and the round stops there (the default). A group that weighs sure
    // members against each other returns false for them: the round then goes
    // on, and once it is over decideAfterRound() names the member that
    // decides, or -1 to wait for more data.
    virtual bool decidesAtOnce(int /*index*/) const { return true; }
    virtual int decideAfterRound() { return -1; }
    // Passes one filtered chunk to a member (its handleData(), the default).
    virtual ProbingState feedMember(int index, const char *data, unsigned int length)
    {
        return mMembers[index]->handleData(data, length);
    }

private:
    dxCharSetGroupProber(const dxCharSetGroupProber &) = delete;
    dxCharSetGroupProber &operator=(const dxCharSetGroupProber &) = delete;

    ProbingState feedMembers(const char *data, unsigned int length);

    dxCharSetProber *mMembers[MaxMembers] = {};
    bool mIsActive[MaxMembers] = {};
    int mMemberCount = 0;
    int mActiveCount = 0;
    int mBestGuess = -1;
    int mDefaultIndex;
    InputFilter mFilter;
    ProbingState mState = Undecided;
};

} // namespace velencodingprober

#endif
