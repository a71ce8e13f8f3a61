// dxSBCSGroupProber runs the single-byte language models side by side: Russian
// in six code pages, Greek in two, Bulgarian in two, Hebrew in logical and
// visual order, and a Unicode group. It is the prober behind every
// single-byte kind of VelEncodingProber and one of the three probers of the
// universal detector's high-byte stage.
//
// Members, in order (the index is the group's member index):
//    0 windows-1251 Russian    5 IBM855 Russian          10 dxHebrewProber
//    1 KOI8-R Russian          6 ISO-8859-7 Greek        11 windows-1255, logical
//    2 ISO-8859-5 Russian      7 windows-1253 Greek      12 windows-1255, visual
//    3 x-mac-cyrillic Russian  8 ISO-8859-5 Bulgarian    13 UnicodeGroupProber
//    4 IBM866 Russian          9 windows-1251 Bulgarian
// The two windows-1255 probers report the Hebrew prober's choice of
// "windows-1255" or "ISO-8859-8". The members see only the words that hold
// a byte of 0x80 or above; a chunk without such a word reaches none of them.
// With no member above 0.0 the group names member 0, "windows-1251".
#ifndef TARSIN_ENCODINGPROBER_SBCSGROUPPROBER_P_H
#define TARSIN_ENCODINGPROBER_SBCSGROUPPROBER_P_H

#include "encodingprober/charsetgroupprober_p.h"

namespace velencodingprober {

class dxSBCSGroupProber : public dxCharSetGroupProber
{
public:
    static constexpr int MemberCount = 14;
    static constexpr int HebrewProberIndex = 10;
    static constexpr int LogicalHebrewIndex = 11;
    static constexpr int VisualHebrewIndex = 12;
    static constexpr int UnicodeIndex = 13;

    dxSBCSGroupProber();
};

} // namespace velencodingprober

#endif
