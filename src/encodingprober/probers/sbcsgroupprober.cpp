// The single-byte group: language models of the Cyrillic, Greek, Hebrew,
// Latin, Arabic and Thai code pages, filtered by
// dxCharSetProber::filterHighByteWords, default member 0. The Hebrew prober
// precedes the two windows-1255 model probers, so it sees each chunk before
// they do and is excluded only in the chunk after both of them have been.

#include "encodingprober/probers/sbcsgroupprober_p.h"

#include "encodingprober/probers/hebrewprober_p.h"
#include "encodingprober/probers/sbcsprober_p.h"
#include "encodingprober/generated/sbcsmodellist_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"

#include <cstdlib>
#include <cstring>

namespace velencodingprober {

dxSBCSGroupProber::dxSBCSGroupProber()
    : dxCharSetGroupProber(FilterHighByteWords, 0)
{
    const SingleByteModelEntry *entry = nullptr;
    auto addModel = [this, &entry](dxSingleByteCharSetProber *prober) {
        mModelProbers[memberCount()] = prober;
        mEntries[memberCount()] = entry;
        addMember(prober);
    };
    // The models in list order; the Hebrew one with the Hebrew prober before
    // it and in both orders, and the Unicode group after them, where it has
    // always stood.
    for (const SingleByteModelEntry &listed : singleByteModels) {
        entry = &listed;
        if (!listed.hebrew) {
            addModel(new dxSingleByteCharSetProber(listed.model));
            continue;
        }
        auto *hebrew = new dxHebrewProber;
        auto *logical = new dxSingleByteCharSetProber(listed.model, false, hebrew);
        auto *visual = new dxSingleByteCharSetProber(listed.model, true, hebrew);
        hebrew->setModelProbers(logical, visual);
        Q_ASSERT(memberCount() == HebrewProberIndex);
        addMember(hebrew);
        addModel(logical);
        addModel(visual);
        addMember(new UnicodeGroupProber);
    }
    Q_ASSERT(memberCount() == MemberCount);

    reset();
}

void dxSBCSGroupProber::reset()
{
    dxCharSetGroupProber::reset();
    mAsciiLetters = 0;
    mHighBytes = 0;
}

ProbingState dxSBCSGroupProber::handleData(const char *data, unsigned int length)
{
    const auto *p = reinterpret_cast<const unsigned char *>(data);
    quint64 ascii = 0, high = 0;
    for (unsigned int i = 0; i < length; ++i) {
        const unsigned char b = p[i];
        ascii += quint8((b | 0x20) - 'a') < 26;
        high += b >= 0x80 && b != 0xA0;
    }
    addToStreamCount(mAsciiLetters, ascii);
    addToStreamCount(mHighBytes, high);
    mChunkCounted = false;
    return dxCharSetGroupProber::handleData(data, length);
}

ProbingState dxSBCSGroupProber::feedMember(int index, const char *data, unsigned int length)
{
    dxSingleByteCharSetProber *prober = mModelProbers[index];
    if (!prober)
        return dxCharSetGroupProber::feedMember(index, data, length);
    // One table of pair counts per thread rather than per group: a group is
    // made for every text, and the table is 128 KiB. A round runs on one
    // thread from its start to its end, so no other group can replace the
    // counts in between.
    static thread_local SingleByteChunkCounts chunkCounts;
    if (!mChunkCounted) {
        chunkCounts.count(reinterpret_cast<const unsigned char *>(data), length);
        mChunkCounted = true;
    }
    return prober->handleCounts(chunkCounts);
}

int dxSBCSGroupProber::preferWesternEuropean(int leader) const
{
    const SingleByteModelEntry *led = mEntries[leader];
    if (!led || led->westernEuropean
        || quint64(mHighBytes) * SparseShare >= quint64(mAsciiLetters) + mHighBytes)
        return leader;
    const dxSingleByteCharSetProber *leading = mModelProbers[leader];
    const float margin = SparseMargin / (1.0f + float(leading->totalPairs()) / SparsePairs);
    int best = leader;
    float bestScore = leading->score() - margin;
    for (int i = 0; i < memberCount(); ++i) {
        if (!mEntries[i] || !mEntries[i]->westernEuropean || !isMemberActive(i))
            continue;
        const float score = mModelProbers[i]->score();
        if (score >= bestScore && (best == leader || score > mModelProbers[best]->score())) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

int dxSBCSGroupProber::bestMember(bool *setApart)
{
    bool anySure = false;
    for (int i = 0; i < memberCount(); ++i)
        anySure |= isMemberActive(i) && mModelProbers[i] && mModelProbers[i]->state() == Detected;

    // The highest confidence before capping, sure members only once one is.
    int best = -1;
    float bestScore = 0.0f;
    for (int i = 0; i < memberCount(); ++i) {
        dxSingleByteCharSetProber *prober = mModelProbers[i];
        if (!prober || !isMemberActive(i) || (anySure && prober->state() != Detected))
            continue;
        const float score = prober->score();
        if (score > bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best < 0)
        return -1;
    best = preferWesternEuropean(best);

    // Among the code pages of its language, the one that reads the high bytes
    // at the lowest cost, the better score breaking a tie.
    const quint8 *language = mModelProbers[best]->model()->pairCategory;
    for (int i = 0; i < memberCount(); ++i) {
        dxSingleByteCharSetProber *prober = mModelProbers[i];
        if (!prober || !isMemberActive(i) || prober->model()->pairCategory != language)
            continue;
        const dxSingleByteCharSetProber *leader = mModelProbers[best];
        if (prober->cost() < leader->cost()
            || (prober->cost() == leader->cost() && prober->score() > leader->score()))
            best = i;
    }

    if (setApart) {
        dxSingleByteCharSetProber *leader = mModelProbers[best];
        bool apart = true;
        for (int i = 0; i < memberCount() && apart; ++i) {
            dxSingleByteCharSetProber *prober = mModelProbers[i];
            if (prober && i != best && isMemberActive(i) && prober->model()->pairCategory == language
                && prober->cost() - leader->cost() < SeparatingCost // the leader costs least
                && std::strcmp(prober->charSetName(), leader->charSetName()) != 0)
                apart = false;
        }
        if (apart && (best == LogicalHebrewIndex || best == VisualHebrewIndex)) {
            const auto *hebrew = static_cast<const dxHebrewProber *>(member(HebrewProberIndex));
            const StreamCount logical = hebrew->logicalScore(), visual = hebrew->visualScore();
            const StreamCount distance = logical > visual ? logical - visual : visual - logical;
            apart = distance >= StreamCount(dxHebrewProber::MinFinalCharDistance);
        }
        *setApart = apart;
    }
    return best;
}

int dxSBCSGroupProber::decideAfterRound()
{
    bool setApart = false;
    const int best = bestMember(&setApart);
    return best >= 0 && setApart ? best : -1;
}

float dxSBCSGroupProber::confidence()
{
    if (state() == Undecided) {
        const int best = bestMember();
        if (best >= 0) {
            // The Unicode group is sure only through a UTF-16 machine, which
            // decides the group at once; below that it reports 0.0.
            return mModelProbers[best]->confidence();
        }
    }
    return dxCharSetGroupProber::confidence();
}

const char *dxSBCSGroupProber::charSetName()
{
    if (state() == Undecided) {
        const int best = bestMember();
        if (best >= 0)
            return mModelProbers[best]->charSetName();
    }
    return dxCharSetGroupProber::charSetName();
}

} // namespace velencodingprober
