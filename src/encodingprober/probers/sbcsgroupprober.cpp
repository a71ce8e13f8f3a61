// The single-byte group: language models of the Cyrillic, Greek and Hebrew
// code pages, filtered by dxCharSetProber::filterHighByteWords, default
// member 0. The Hebrew prober precedes the two windows-1255 model probers, so
// it sees each chunk before they do and is excluded only in the chunk after
// both of them have been.

#include "encodingprober/probers/sbcsgroupprober_p.h"

#include "encodingprober/probers/hebrewprober_p.h"
#include "encodingprober/probers/sbcsprober_p.h"
#include "encodingprober/models/sbcsmodels_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"

namespace velencodingprober {

dxSBCSGroupProber::dxSBCSGroupProber()
    : dxCharSetGroupProber(FilterHighByteWords, 0)
{
    static const SingleByteModel *const models[] = {
        &win1251RussianModel,   &koi8rRussianModel,      &iso88595RussianModel,
        &macCyrillicRussianModel, &ibm866RussianModel,   &ibm855RussianModel,
        &iso88597GreekModel,    &win1253GreekModel,      &iso88595BulgarianModel,
        &win1251BulgarianModel,
    };
    for (const SingleByteModel *model : models)
        addMember(new dxSingleByteCharSetProber(model));

    auto *hebrew = new dxHebrewProber;
    auto *logical = new dxSingleByteCharSetProber(&win1255HebrewModel, false, hebrew);
    auto *visual = new dxSingleByteCharSetProber(&win1255HebrewModel, true, hebrew);
    hebrew->setModelProbers(logical, visual);
    addMember(hebrew);
    addMember(logical);
    addMember(visual);

    addMember(new UnicodeGroupProber);

    reset();
}

} // namespace velencodingprober
