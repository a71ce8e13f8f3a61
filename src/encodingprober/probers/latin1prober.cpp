// The Latin-1 character classes, byte values read as windows-1252:
//   0 undefined      81, 8D, 8F, 90, 9D (unassigned in windows-1252)
//   1 other          controls, digits, ASCII punctuation, the C1 symbols and
//                    punctuation, A0-BF, multiplication and division signs
//   2 ASCII capital  41-5A         3 ASCII small     61-7A
//   4 accented capital vowel       5 other accented capital (S/Z/Y with
//     (A E I O U with marks)         caron or diaeresis, AE, C cedilla, ETH,
//                                    N tilde, Y acute, THORN, sharp s)
//   6 accented small vowel         7 other accented small letter (f hook,
//                                    s/z caron, oe, ae, c cedilla, eth, ...)
// The pair table keeps the rules of Western European spelling: an accented
// vowel rarely follows another one, and an accented capital after an ASCII
// small letter is very unlikely (mixed case inside a word).

#include "encodingprober/probers/latin1prober_p.h"

#include <cstdlib>

namespace velencodingprober {

namespace {

constexpr quint8 UDF = 0; // undefined
constexpr quint8 OTH = 1; // other
constexpr quint8 ASC = 2; // ASCII capital letter
constexpr quint8 ASS = 3; // ASCII small letter
constexpr quint8 ACV = 4; // accented capital vowel
constexpr quint8 ACO = 5; // other accented capital
constexpr quint8 ASV = 6; // accented small vowel
constexpr quint8 ASO = 7; // other accented small
constexpr int ClassCount = 8;

constexpr quint8 latin1CharToClass[256] = {
    OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, // 00
    OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, // 10
    OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, // 20
    OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, // 30
    OTH, ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, // 40
    ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, ASC, OTH, OTH, OTH, OTH, OTH, // 50
    OTH, ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, // 60
    ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, ASS, OTH, OTH, OTH, OTH, OTH, // 70
    OTH, UDF, OTH, ASO, OTH, OTH, OTH, OTH, OTH, OTH, ACO, OTH, ACO, UDF, ACO, UDF, // 80
    UDF, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, ASO, OTH, ASO, UDF, ASO, ACO, // 90
    OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, // A0
    OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, OTH, // B0
    ACV, ACV, ACV, ACV, ACV, ACV, ACO, ACO, ACV, ACV, ACV, ACV, ACV, ACV, ACV, ACV, // C0
    ACO, ACO, ACV, ACV, ACV, ACV, ACV, OTH, ACV, ACV, ACV, ACV, ACV, ACO, ACO, ACO, // D0
    ASV, ASV, ASV, ASV, ASV, ASV, ASO, ASO, ASV, ASV, ASV, ASV, ASV, ASV, ASV, ASV, // E0
    ASO, ASO, ASV, ASV, ASV, ASV, ASV, OTH, ASV, ASV, ASV, ASV, ASV, ASO, ASO, ASO, // F0
};

// 0 illegal, 1 very unlikely, 2 normal, 3 very likely.
// Row: class of the previous byte; column: class of the current byte.
constexpr quint8 latin1ClassModel[ClassCount * ClassCount] = {
    // UDF OTH ASC ASS ACV ACO ASV ASO
    0, 0, 0, 0, 0, 0, 0, 0, // UDF
    0, 3, 3, 3, 3, 3, 3, 3, // OTH
    0, 3, 3, 3, 3, 3, 3, 3, // ASC
    0, 3, 3, 3, 1, 1, 3, 3, // ASS
    0, 3, 3, 3, 1, 2, 1, 2, // ACV
    0, 3, 3, 3, 3, 3, 3, 3, // ACO
    0, 3, 1, 3, 1, 1, 1, 3, // ASV
    0, 3, 1, 3, 1, 1, 3, 3, // ASO
};

} // namespace

quint8 dxLatin1Prober::charClass(unsigned char byte)
{
    return latin1CharToClass[byte];
}

quint8 dxLatin1Prober::pairFrequency(quint8 previousClass, quint8 currentClass)
{
    return latin1ClassModel[(previousClass % ClassCount) * ClassCount + currentClass % ClassCount];
}

dxLatin1Prober::dxLatin1Prober()
{
    reset();
}

void dxLatin1Prober::reset()
{
    mState = Undecided;
    mLastCharClass = OTH;
    for (StreamCount &count : mFreqCounter)
        count = 0;
}

ProbingState dxLatin1Prober::handleData(const char *data, unsigned int length)
{
    char *filtered = nullptr;
    unsigned int filteredLength = 0;
    const char *input = data;
    unsigned int inputLength = length;
    // Without a buffer for the filter, judge the chunk as it stands.
    if (filterOutsideTags(data, length, &filtered, &filteredLength)) {
        input = filtered;
        inputLength = filteredLength;
    }

    const auto *bytes = reinterpret_cast<const unsigned char *>(input);
    const unsigned char *end = bytes + inputLength;
    // The chunk's counts, shorter than 2^32 like the chunk.
    quint64 counted[FrequencyCategories] = {};
    while (bytes != end) {
        // Count a block without branches, the frequencies in 16-bit lanes;
        // a block with an illegal pair is counted again byte by byte, up to
        // that pair.
        const unsigned char *blockEnd = end - bytes > 0xFFFF ? bytes + 0xFFFF : end;
        quint64 lanes = 0;
        quint32 last = mLastCharClass;
        for (const unsigned char *p = bytes; p != blockEnd; ++p) {
            const quint32 charClass = latin1CharToClass[*p];
            lanes += quint64(1) << (latin1ClassModel[last * ClassCount + charClass] * 16);
            last = charClass;
        }
        if ((lanes & 0xFFFF) != 0) {
            countUntilIllegal(bytes, blockEnd);
            break;
        }
        for (int f = 1; f < FrequencyCategories; ++f)
            counted[f] += (lanes >> (f * 16)) & 0xFFFF;
        mLastCharClass = quint8(last);
        bytes = blockEnd;
    }
    for (int f = 1; f < FrequencyCategories; ++f)
        addToStreamCount(mFreqCounter[f], counted[f]);

    std::free(filtered);
    return mState;
}

void dxLatin1Prober::countUntilIllegal(const unsigned char *bytes, const unsigned char *end)
{
    for (; bytes != end; ++bytes) {
        const quint8 charClass = latin1CharToClass[*bytes];
        const quint8 freq = latin1ClassModel[mLastCharClass * ClassCount + charClass];
        if (freq == 0) {
            mState = Excluded;
            return;
        }
        addToStreamCount(mFreqCounter[freq], 1);
        mLastCharClass = charClass;
    }
}

float dxLatin1Prober::confidence()
{
    if (mState == Excluded)
        return SureNo;

    const StreamCount total =
        Tarsin::saturatingAdd(Tarsin::saturatingAdd(mFreqCounter[0], mFreqCounter[1]),
                              Tarsin::saturatingAdd(mFreqCounter[2], mFreqCounter[3]));
    float c;
    if (total == 0) {
        c = 0.0f;
    } else {
        c = float(mFreqCounter[3]) / float(total)
            - 20.0f * float(mFreqCounter[1]) / float(total);
    }
    if (c < 0.0f)
        c = 0.0f;
    // Halved: Western European text is the fallback, beaten by any language
    // model that is fairly confident.
    return c * 0.5f;
}

} // namespace velencodingprober
