// Group probing. Members see the chunk in list order; the first that is sure
// stops the round. The best guess is the first member with the strictly
// greatest positive confidence, so ties keep the earlier member and a member
// at 0.0 is never chosen; with no such member the group's default member is
// named. A decided group still passes chunks to its active members.

#include "encodingprober/charsetgroupprober_p.h"

#include <QtCore/qglobal.h>

#include <cstdlib>

namespace velencodingprober {

dxCharSetGroupProber::dxCharSetGroupProber(InputFilter filter, int defaultIndex)
    : mDefaultIndex(defaultIndex)
    , mFilter(filter)
{
}

dxCharSetGroupProber::~dxCharSetGroupProber()
{
    for (int i = 0; i < mMemberCount; ++i)
        delete mMembers[i];
}

void dxCharSetGroupProber::addMember(dxCharSetProber *prober)
{
    Q_ASSERT(mMemberCount < MaxMembers);
    if (mMemberCount < MaxMembers)
        mMembers[mMemberCount++] = prober;
}

void dxCharSetGroupProber::reset()
{
    mActiveCount = 0;
    for (int i = 0; i < mMemberCount; ++i) {
        if (mMembers[i]) {
            mMembers[i]->reset();
            mIsActive[i] = true;
            ++mActiveCount;
        } else {
            mIsActive[i] = false;
        }
    }
    mState = Undecided;
    mBestGuess = -1;
}

ProbingState dxCharSetGroupProber::handleData(const char *data, unsigned int length)
{
    char *filtered = nullptr;
    unsigned int filteredLength = 0;
    bool ok;
    if (mFilter == KeepAfterHighByte) {
        ok = keepAfterHighByte(data, length, &filtered, &filteredLength);
    } else {
        ok = filterHighByteWords(data, length, &filtered, &filteredLength);
        if (ok && filteredLength == 0) {
            std::free(filtered);
            return mState;
        }
    }
    if (!ok)
        return mState;

    feedMembers(filtered, filteredLength);
    std::free(filtered);
    return mState;
}

ProbingState dxCharSetGroupProber::feedMembers(const char *data, unsigned int length)
{
    bool sureMember = false;
    for (int i = 0; i < mMemberCount; ++i) {
        if (!mIsActive[i])
            continue;
        const ProbingState st = feedMember(i, data, length);
        if (st == Detected) {
            if (decidesAtOnce(i)) {
                mBestGuess = i;
                mState = Detected;
                return mState;
            }
            sureMember = true;
        }
        if (st == Excluded) {
            mIsActive[i] = false;
            if (--mActiveCount <= 0) {
                mState = Excluded;
                return mState;
            }
        }
    }
    if (sureMember && mState == Undecided) {
        const int decided = decideAfterRound();
        if (decided >= 0) {
            mBestGuess = decided;
            mState = Detected;
        }
    }
    return mState;
}

float dxCharSetGroupProber::confidence()
{
    if (mState == Detected)
        return SureYes;
    if (mState == Excluded)
        return SureNo;
    float best = 0.0f;
    for (int i = 0; i < mMemberCount; ++i) {
        if (!mIsActive[i])
            continue;
        const float c = mMembers[i]->confidence();
        if (c > best) {
            best = c;
            mBestGuess = i;
        }
    }
    return best;
}

const char *dxCharSetGroupProber::charSetName()
{
    if (mBestGuess == -1) {
        confidence();
        if (mBestGuess == -1)
            mBestGuess = mDefaultIndex;
    }
    if (mBestGuess < 0 || mBestGuess >= mMemberCount || !mMembers[mBestGuess])
        return nullptr;
    return mMembers[mBestGuess]->charSetName();
}

} // namespace velencodingprober
