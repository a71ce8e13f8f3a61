// dxSBCSGroupProber runs the single-byte language models side by side: Russian
// in six code pages, Greek in two, Bulgarian in two, Hebrew in logical and
// visual order, a Unicode group, then the Latin, Cyrillic, Arabic and Thai
// models that follow it. It is the prober behind every single-byte kind of
// VelEncodingProber and one of the three probers of the universal detector's
// high-byte stage.
//
// Members, in order (the index is the group's member index):
//    0 windows-1251 Russian    11 windows-1255, logical   22 windows-1251 Ukrainian
//    1 KOI8-R Russian          12 windows-1255, visual    23 windows-1251 Belarusian
//    2 ISO-8859-5 Russian      13 UnicodeGroupProber      24 windows-1256 Arabic
//    3 x-mac-cyrillic Russian  14 ISO-8859-2 Central Eur. 25 ISO-8859-6 Arabic
//    4 IBM866 Russian          15 windows-1250 Central E. 26 windows-1256 Persian
//    5 IBM855 Russian          16 ISO-8859-9 Turkish      27 TIS-620 Thai
//    6 ISO-8859-7 Greek        17 windows-1254 Turkish    28 windows-1258 Vietnamese
//    7 windows-1253 Greek      18 ISO-8859-13 Baltic      29 windows-1252 Western
//    8 ISO-8859-5 Bulgarian    19 windows-1257 Baltic     30 ISO-8859-15 Western
//    9 windows-1251 Bulgarian  20 ISO-8859-4 Baltic
//   10 dxHebrewProber          21 KOI8-U Ukrainian
// The two windows-1255 probers report the Hebrew prober's choice of
// "windows-1255" or "ISO-8859-8". The members see only the words that hold
// a byte of 0x80 or above; a chunk without such a word reaches none of them.
// With no member above 0.0 the group names member 0, "windows-1251".
//
// Choosing a member. Code pages of one language share the letters and the
// pair statistics and differ only on a few bytes (the capitals of
// x-mac-cyrillic, the euro sign and the quotation marks of the windows code
// pages, which the ISO code pages leave to C1 controls, the alphas with tonos
// of windows-1253 and ISO-8859-7), so several of them can be sure in the same
// chunk, and the first of them in member order is not the right one more
// often than not. Here a sure model prober does not stop the round: after
// it, the best member is the model prober with the highest confidence before
// capping (sure ones only, once one is), and among the code pages of its
// language the one with the lowest summed byte costs (sbcsmodels_p.h). The
// group decides for it only once that sets it apart: while a code page of
// its language with another name costs exactly as much (no byte that reads
// differently in the two has come yet), or while the Hebrew final letters
// leave logical and visual order open, it waits for more data, and its best
// guess is that member. The Unicode group, when sure, decides at once.
#ifndef TARSIN_ENCODINGPROBER_SBCSGROUPPROBER_P_H
#define TARSIN_ENCODINGPROBER_SBCSGROUPPROBER_P_H

#include "encodingprober/charsetgroupprober_p.h"

namespace velencodingprober {

class dxSingleByteCharSetProber;

class dxSBCSGroupProber : public dxCharSetGroupProber
{
public:
    static constexpr int MemberCount = 31;
    static constexpr int HebrewProberIndex = 10;
    static constexpr int LogicalHebrewIndex = 11;
    static constexpr int VisualHebrewIndex = 12;
    static constexpr int UnicodeIndex = 13;

    dxSBCSGroupProber();

    const char *charSetName() override;
    float confidence() override;

    // The member the group names while it is undecided (see above), or -1
    // when no model prober has counted a pair.
    int bestMember(bool *setApart = nullptr);

protected:
    bool decidesAtOnce(int index) const override { return !mModelProbers[index]; }
    int decideAfterRound() override;

private:
    // The model prober of each member, null for the Hebrew and Unicode ones.
    dxSingleByteCharSetProber *mModelProbers[MemberCount] = {};
};

} // namespace velencodingprober

#endif
