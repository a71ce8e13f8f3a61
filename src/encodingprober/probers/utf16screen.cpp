// The classes of UTF-16 code units by their high byte (the Unicode 15 block
// map, coarsely: a high byte stands for 256 code points), and the decision
// rule of Utf16Screen.

#include "encodingprober/probers/utf16screen_p.h"

namespace velencodingprober {

namespace {

enum UnitClass : quint8 {
    Common,         // letters, marks, punctuation and symbols of living scripts
    Rare,           // blocks that running text seldom uses
    Bad,            // no character of text
    PrivateUse,     // E000-F8FF: glyphs of particular fonts
    Latin1,         // U+0000-U+00FF: the low byte decides
    HighSurrogate,  // D800-DBFF
    LowSurrogate,   // DC00-DFFF
    Specials,       // FF00-FFFF: the low byte decides
};

constexpr quint8 SmallHighBytes = 0x20; // high bytes below: alphabets, ASCII
constexpr quint8 FirstCjkHigh = 0x30;   // kana, CJK symbols and ideographs ...
constexpr quint8 LastCjkHigh = 0x7F;    // ... up to U+7FFF

// The shares of Reading::qualifies(), each as "one unit in N":
constexpr quint32 MaxRareShare = 12;     // at most one rare unit in 12
constexpr quint32 MaxPrivateShare = 64;  // at most one private-use unit in 64
constexpr quint32 MinSmallShare = 2;     // more than half of the high bytes 00-1F
constexpr quint32 MinHighLowShare = 4;   // CJK: a quarter of the low bytes 80-FF ...
constexpr quint32 MinCjkShare = 4;       // ... and a quarter of the high bytes 30-7F
constexpr quint32 MinNulShare = 8;       // ... or one high byte in 8 a NUL

struct UnitClasses {
    quint8 byHigh[256];
};

constexpr UnitClasses makeUnitClasses()
{
    UnitClasses t{};
    auto set = [&t](int first, int last, UnitClass c) {
        for (int b = first; b <= last; ++b)
            t.byHigh[b] = c;
    };
    set(0x00, 0xFF, Common);
    set(0x00, 0x00, Latin1);
    set(0x07, 0x08, Rare); // Syriac, Thaana, NKo, Samaritan, Mandaic
    set(0x12, 0x1D, Rare); // Ethiopic to Phonetic Extensions
    set(0x28, 0x2F, Rare); // Braille, arrows and math, Glagolitic, Coptic, Tifinagh, radicals
    set(0x34, 0x4D, Rare); // CJK Unified Ideographs Extension A
    set(0xA0, 0xAB, Rare); // Yi, Lisu, Vai, Cyrillic Extended-B, Bamum, ...
    set(0xD8, 0xDB, HighSurrogate);
    set(0xDC, 0xDF, LowSurrogate);
    set(0xE0, 0xF8, PrivateUse);
    set(0xF9, 0xFD, Rare); // compatibility ideographs, presentation forms
    set(0xFF, 0xFF, Specials);
    return t;
}

constexpr UnitClasses unitClasses = makeUnitClasses();

// U+0000-U+00FF: controls other than tab, line feed, form feed and carriage
// return are no text, and neither are the C1 controls.
constexpr bool isBadLatin1(quint8 low)
{
    if (low < 0x20)
        return low != 0x09 && low != 0x0A && low != 0x0C && low != 0x0D;
    return low >= 0x7F && low <= 0x9F;
}

// U+FF00-U+FFFF: halfwidth and fullwidth forms, then the specials block, of
// which only U+FFFD (replacement character) and U+FFF9-U+FFFC occur in text.
constexpr UnitClass specialsClass(quint8 low)
{
    if (low < 0xF0)
        return Common;
    if (low == 0xFD)
        return Common;
    if (low >= 0xF9 && low <= 0xFC)
        return Rare;
    return Bad; // unassigned, U+FFFE, U+FFFF
}

} // namespace

void Utf16Screen::addUnit(Reading &r, quint8 high, quint8 low)
{
    ++r.units;
    r.small += high < SmallHighBytes;
    r.nul += high == 0;
    r.cjk += high >= FirstCjkHigh && high <= LastCjkHigh;
    r.highLow += low >= 0x80;

    const quint8 cls = unitClasses.byHigh[high];
    if (r.pendingHigh && cls != LowSurrogate) {
        ++r.bad; // a high surrogate without its low one
        r.pendingHigh = false;
    }
    switch (cls) {
    case Common:
        break;
    case Rare:
        ++r.rare;
        break;
    case Bad:
        ++r.bad;
        break;
    case PrivateUse:
        ++r.privateUse;
        break;
    case Latin1:
        r.bad += isBadLatin1(low);
        break;
    case HighSurrogate:
        r.pendingHigh = true;
        break;
    case LowSurrogate:
        if (r.pendingHigh)
            r.pendingHigh = false;
        else
            ++r.bad;
        break;
    case Specials: {
        const UnitClass c = specialsClass(low);
        r.rare += c == Rare;
        r.bad += c == Bad;
        break;
    }
    }
}

bool Utf16Screen::Reading::plausible() const
{
    return bad == 0 && rare * MaxRareShare <= units && privateUse * MaxPrivateShare <= units;
}

bool Utf16Screen::Reading::mayBeText() const
{
    return plausible()
        && (small * MinSmallShare > units || highLow * MinHighLowShare >= units - nul);
}

bool Utf16Screen::Reading::qualifies() const
{
    if (!plausible())
        return false;
    if (small * MinSmallShare > units)
        return true; // an alphabet, or ASCII, in UTF-16
    // CJK: some ASCII (a line feed will do), and the characters beyond it
    // have low bytes of any value.
    return nul > 0 && highLow * MinHighLowShare >= units - nul
        && (cjk * MinCjkShare >= units || nul * MinNulShare >= units);
}

void Utf16Screen::decide()
{
    if (mLittle.bad != 0 && mBig.bad != 0) {
        mVerdict = NotUtf16;
        return;
    }
    if (mSeen < MinimumBytes)
        return;
    const bool little = mLittle.qualifies();
    const bool big = mBig.qualifies();
    if (little != big)
        mVerdict = little ? LittleEndian : BigEndian;
    else if (mSeen >= MaximumBytes)
        mVerdict = NotUtf16;
}

Utf16Screen::Verdict Utf16Screen::feed(const char *data, unsigned int length)
{
    if (mVerdict != Undecided)
        return mVerdict;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data);
    const unsigned int n = qMin<quint32>(length, MaximumBytes - mSeen);
    unsigned int i = 0;
    if ((mSeen & 1) && n > 0) { // complete the unit the last chunk began
        addUnit(mLittle, bytes[0], mOddByte);
        addUnit(mBig, mOddByte, bytes[0]);
        i = 1;
    }
    for (; i + 1 < n; i += 2) {
        addUnit(mLittle, bytes[i + 1], bytes[i]);
        addUnit(mBig, bytes[i], bytes[i + 1]);
    }
    if (i < n)
        mOddByte = bytes[i];
    mSeen += n;
    decide();
    return mVerdict;
}

const char *Utf16Screen::name() const
{
    switch (mVerdict) {
    case LittleEndian:
        return "UTF-16LE";
    case BigEndian:
        return "UTF-16BE";
    case Undecided:
    case NotUtf16:
        break;
    }
    return nullptr;
}

} // namespace velencodingprober
