// dxSBCSGroupProber runs the single-byte language models side by side: Russian
// in six code pages, Greek in two, Bulgarian in two, Hebrew in logical and
// visual order, a Unicode group, then the Latin, Cyrillic, Arabic and Thai
// models that follow it. It is the prober behind every single-byte kind of
// VelEncodingProber and one of the three probers of the universal detector's
// high-byte stage.
//
// Members, in order (the index is the group's member index), built from the
// generated model list (generated/sbcsmodellist.cpp):
//    0 windows-1251 Russian    12 windows-1255, visual     24 KOI8-U Ukrainian
//    1 KOI8-R Russian          13 UnicodeGroupProber       25 windows-1251 Ukrainian
//    2 ISO-8859-5 Russian      14 ISO-8859-2 Central Eur.  26 windows-1251 Belarusian
//    3 x-mac-cyrillic Russian  15 windows-1250 Central E.  27 windows-1256 Arabic
//    4 IBM866 Russian          16 ISO-8859-9 Turkish       28 ISO-8859-6 Arabic
//    5 IBM855 Russian          17 windows-1254 Turkish     29 windows-1256 Persian
//    6 ISO-8859-7 Greek        18 ISO-8859-13 Baltic       30 windows-874 Thai
//    7 windows-1253 Greek      19 windows-1257 Baltic      31 windows-1258 Vietnamese
//    8 ISO-8859-5 Bulgarian    20 ISO-8859-4 Baltic        32 windows-1252 Italian
//    9 windows-1251 Bulgarian  21 ISO-8859-13 Estonian     33 ISO-8859-15 Italian
//   10 dxHebrewProber          22 windows-1257 Estonian    34 windows-1252 Western
//   11 windows-1255, logical   23 ISO-8859-4 Estonian      35 ISO-8859-15 Western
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
// its language with another name costs less than SeparatingCost more (no
// byte that reads differently in the two has come yet, or too few to tell),
// or while the Hebrew final letters leave logical and visual order open, it
// waits for more data, and its best guess is that member. The Unicode group, when sure, decides at once.
//
// Mostly-ASCII text. The models judge only the words that hold a high byte,
// and in text where few letters are beyond ASCII those are a handful of
// words, in which the accented vowels of French, Italian or Spanish read as
// frequent letters of Czech or Lithuanian just as well (è ù ì as č ų ė).
// (and Dutch é ë as Hebrew letters). But those languages write many letters
// beyond ASCII (5 to 15 in a hundred, the other scripts nearly all) and the
// Western European ones few (1 to 3). So while letters beyond ASCII are
// fewer than one in SparseShare of all letters seen, a Western European
// model (the list marks them) whose score comes within SparseMargin of the
// leader, a margin that shrinks as the leader's pairs grow beyond
// SparsePairs, is preferred to a leader of any other language.
#ifndef TARSIN_ENCODINGPROBER_SBCSGROUPPROBER_P_H
#define TARSIN_ENCODINGPROBER_SBCSGROUPPROBER_P_H

#include "encodingprober/charsetgroupprober_p.h"
#include "encodingprober/generated/sbcsmodellist_p.h"
#include "encodingprober/streamcount_p.h"

#include <QtCore/qglobal.h>

namespace velencodingprober {

class dxSingleByteCharSetProber;

class dxSBCSGroupProber : public dxCharSetGroupProber
{
public:
    // The models of the generated list, the Hebrew one twice (logical and
    // visual order), the Hebrew prober and the Unicode group.
    static constexpr int MemberCount = SingleByteModelCount + 3;
    static constexpr int HebrewProberIndex = 10;
    static constexpr int LogicalHebrewIndex = 11;
    static constexpr int VisualHebrewIndex = 12;
    static constexpr int UnicodeIndex = 13;
    // How much more (in sixteenths of a bit) every other code page of the
    // language must cost before a sure member decides: 2^-16, so that one
    // byte that merely reads as a likelier character does not decide, while
    // a byte that one code page leaves undefined does.
    static constexpr quint64 SeparatingCost = 256;
    // Mostly-ASCII text (see above): letters beyond ASCII below one in
    // SparseShare; the margin SparseMargin / (1 + pairs / SparsePairs).
    static constexpr quint32 SparseShare = 64;
    static constexpr float SparseMargin = 0.25f;
    static constexpr float SparsePairs = 64.0f;

    dxSBCSGroupProber();

    const char *charSetName() override;
    ProbingState handleData(const char *data, unsigned int length) override;
    void reset() override;
    float confidence() override;

    // The member the group names while it is undecided (see above), or -1
    // when no model prober has counted a pair.
    int bestMember(bool *setApart = nullptr);

protected:
    bool decidesAtOnce(int index) const override { return !mModelProbers[index]; }
    int decideAfterRound() override;
    // The model probers count the chunk from one SingleByteChunkCounts,
    // made when the first of them needs it.
    ProbingState feedMember(int index, const char *data, unsigned int length) override;

private:
    // For a leader of another language, the Western European member that
    // mostly-ASCII text prefers (see above), or leader.
    int preferWesternEuropean(int leader) const;

    // The model prober of each member, null for the Hebrew and Unicode ones.
    dxSingleByteCharSetProber *mModelProbers[MemberCount] = {};
    // The entry of each model prober's model in the generated list.
    const SingleByteModelEntry *mEntries[MemberCount] = {};
    // Letters of the stream before filtering: ASCII ones and high bytes.
    StreamCount mAsciiLetters = 0;
    StreamCount mHighBytes = 0;
    // Whether this thread's chunk counts hold the chunk being fed.
    bool mChunkCounted = false;
};

} // namespace velencodingprober

#endif
