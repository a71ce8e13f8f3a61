// The language groups behind the public Chinese and Japanese kinds: a
// Unicode prober beside the multi-byte probers of one language, on the bytes
// that survive keepAfterHighByte. With no member confident they name member 1
// ("gb18030", "Shift_JIS"), which a fresh group already does: its initial
// confidence is 0.01, the Unicode prober's 0.0.
#ifndef TARSIN_ENCODINGPROBER_LANGUAGEGROUPPROBERS_P_H
#define TARSIN_ENCODINGPROBER_LANGUAGEGROUPPROBERS_P_H

#include "encodingprober/charsetgroupprober_p.h"

namespace velencodingprober {

// Members: UnicodeGroupProber, dxGB18030Prober, dxBig5Prober.
class ChineseGroupProber final : public dxCharSetGroupProber
{
public:
    ChineseGroupProber();
};

// Members: UnicodeGroupProber, dxSJISProber, dxEUCJPProber.
class JapaneseGroupProber final : public dxCharSetGroupProber
{
public:
    JapaneseGroupProber();
};

} // namespace velencodingprober

#endif
