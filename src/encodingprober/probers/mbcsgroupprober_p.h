// The multi-byte group: Unicode and the five East-Asian multi-byte
// encodings side by side, on the bytes that survive the keepAfterHighByte
// filter. It is the prober of the public Korean kind and of the universal
// detector's high-byte stage.

#ifndef TARSIN_ENCODINGPROBER_MBCSGROUPPROBER_P_H
#define TARSIN_ENCODINGPROBER_MBCSGROUPPROBER_P_H

#include "encodingprober/charsetgroupprober_p.h"

namespace velencodingprober {

// Members, in this order: UnicodeGroupProber, dxSJISProber, dxEUCJPProber,
// dxGB18030Prober, dxEUCKRProber, dxBig5Prober. With no member confident,
// the group names the first (UTF-8, as the Unicode prober names it).
class dxMBCSGroupProber final : public dxCharSetGroupProber
{
public:
    dxMBCSGroupProber();
};

} // namespace velencodingprober

#endif
