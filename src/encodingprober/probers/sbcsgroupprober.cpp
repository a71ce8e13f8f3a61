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
    auto addModel = [this](dxSingleByteCharSetProber *prober) {
        mModelProbers[memberCount()] = prober;
        addMember(prober);
    };
    // The models in list order; the Hebrew one with the Hebrew prober before
    // it and in both orders, and the Unicode group after them, where it has
    // always stood.
    for (const SingleByteModelEntry &entry : singleByteModels) {
        if (!entry.hebrew) {
            addModel(new dxSingleByteCharSetProber(entry.model));
            continue;
        }
        auto *hebrew = new dxHebrewProber;
        auto *logical = new dxSingleByteCharSetProber(entry.model, false, hebrew);
        auto *visual = new dxSingleByteCharSetProber(entry.model, true, hebrew);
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
