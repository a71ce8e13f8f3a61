// Chinese and Japanese language groups; see languagegroupprobers_p.h.

#include "encodingprober/probers/languagegroupprobers_p.h"

#include "encodingprober/probers/mbcsprobers_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"

namespace velencodingprober {

// The 1 is the fallback member's index, counted from 0 in addMember order, so a prober inserted
// before dxGB18030Prober would change the fallback name.
ChineseGroupProber::ChineseGroupProber()
    : dxCharSetGroupProber(KeepAfterHighByte, 1)
{
    addMember(new UnicodeGroupProber);
    addMember(new dxGB18030Prober);
    addMember(new dxBig5Prober);
    reset();
}

JapaneseGroupProber::JapaneseGroupProber()
    : dxCharSetGroupProber(KeepAfterHighByte, 1)
{
    addMember(new UnicodeGroupProber);
    // Second place makes this the fallback; swapped with dxEUCJPProber, it would be EUC-JP.
    addMember(new dxSJISProber);
    addMember(new dxEUCJPProber);
    reset();
}

} // namespace velencodingprober
