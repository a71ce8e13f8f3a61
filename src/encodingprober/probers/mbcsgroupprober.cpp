// The multi-byte group prober; see mbcsgroupprober_p.h. The Unicode prober
// first in the list sees the same filtered chunk as the others.

#include "encodingprober/probers/mbcsgroupprober_p.h"

#include "encodingprober/probers/mbcsprobers_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"

namespace velencodingprober {

dxMBCSGroupProber::dxMBCSGroupProber()
    : dxCharSetGroupProber(KeepAfterHighByte, 0)
{
    addMember(new UnicodeGroupProber);
    addMember(new dxSJISProber);
    addMember(new dxEUCJPProber);
    addMember(new dxGB18030Prober);
    addMember(new dxEUCKRProber);
    addMember(new dxBig5Prober);
    reset();
}

} // namespace velencodingprober
