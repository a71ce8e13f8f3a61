// Utf16Screen recognises UTF-16 text that has no byte-order mark, in either
// byte order, from the start of a stream. It reads the bytes as UTF-16LE and
// as UTF-16BE at once and keeps, for each reading, counts of its code units:
//
//   bad     a code unit that text never holds: U+0000 and the other C0 and
//           C1 controls but tab, line feed, form feed and carriage return,
//           a surrogate out of its pair, U+FFFE, U+FFFF and the unassigned
//           specials;
//   rare    a code unit of a block that running text seldom uses (historic
//           and minority scripts, CJK extension A, Yi, compatibility and
//           presentation forms);
//   private a code unit of the private use area U+E000-U+F8FF (some fonts
//           put glyph variants there, Thai ones for example);
//   small   a high byte 00-1F: ASCII and Latin-1, the Latin, Greek,
//           Cyrillic, Hebrew, Arabic, Thai and Vietnamese letters;
//   nul     a high byte 00;
//   cjk     a high byte 30-7F: kana and the first half of the CJK ideographs;
//   and the low bytes of 80 or above.
//
// A reading is UTF-16 when it has no bad unit, at most one rare unit in
// twelve and one private one in sixty-four, and either more than half of its
// high bytes small (text in an alphabet: no 8-bit or ASCII text has bytes
// 00-1F in every second place), or a NUL high byte, a quarter of the low
// bytes of its units beyond U+00FF at 80 or above, and a quarter of its high
// bytes in 30-7F or one in eight NUL (CJK and Hangul text, whose low bytes
// spread over all values, with some ASCII: a line feed will do). No 8-bit or
// legacy CJK text and no UTF-8 has a NUL, ASCII has no byte of 80 or above,
// and binary data with scattered NULs has bad units in both readings. It decides once
// at least MinimumBytes have been seen and exactly one reading qualifies; it
// gives up once both readings hold a bad unit, or after MaximumBytes.
#ifndef TARSIN_ENCODINGPROBER_UTF16SCREEN_P_H
#define TARSIN_ENCODINGPROBER_UTF16SCREEN_P_H

#include <QtCore/qglobal.h>

namespace velencodingprober {

class Utf16Screen
{
public:
    enum Verdict {
        Undecided,
        LittleEndian, // "UTF-16LE"
        BigEndian,    // "UTF-16BE"
        NotUtf16,
    };
    static constexpr quint32 MinimumBytes = 64;
    static constexpr quint32 MaximumBytes = 4096;

    // Reads the next bytes of the stream (only the first MaximumBytes are
    // looked at) and returns the verdict so far. A decided screen ignores
    // further data.
    Verdict feed(const char *data, unsigned int length);
    Verdict verdict() const { return mVerdict; }
    // Undecided, and one reading would qualify if enough had been seen.
    bool mayBeUtf16() const
    {
        return mVerdict == Undecided && (mLittle.qualifies() || mBig.qualifies());
    }
    // Not decided against, and one reading has no bad unit, no more rare
    // and private-use units than text has, and either the high bytes of an
    // alphabet or low bytes spread as CJK text has them: CJK text too short
    // to decide on, for one (random data has rare units in both readings,
    // and ASCII text read as UTF-16 no low byte of 80 or above).
    bool mayBeText() const
    {
        return mVerdict != NotUtf16 && (mLittle.mayBeText() || mBig.mayBeText());
    }
    // "UTF-16LE" or "UTF-16BE" once decided so, else null.
    const char *name() const;
    void reset() { *this = Utf16Screen(); }

private:
    struct Reading {
        quint32 units = 0;
        quint32 bad = 0;
        quint32 rare = 0;
        quint32 privateUse = 0;
        quint32 small = 0;
        quint32 nul = 0;
        quint32 cjk = 0;
        quint32 highLow = 0;      // low bytes 80-FF
        bool pendingHigh = false; // a high surrogate waits for its low one
        bool plausible() const;
        bool mayBeText() const;
        bool qualifies() const;
    };
    static void addUnit(Reading &reading, quint8 high, quint8 low);
    void decide();

    Reading mLittle;
    Reading mBig;
    quint32 mSeen = 0;
    quint8 mOddByte = 0; // the first byte of a unit that a chunk split
    Verdict mVerdict = Undecided;
};

} // namespace velencodingprober

#endif
