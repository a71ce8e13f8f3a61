// The language models of the single-byte probers. A model gives, for one code
// page, the frequency order of every byte in the language (charToOrder) and
// shares the language's letter-pair categories with the other code pages of
// that language. The tables are generated from real running text by
// tools/langstats/gen_sbcs_models.py (see the generated lang*model.cpp files).
//
// Orders: 1 to 63 are the language's most frequent letters, 1 the most
// frequent, and no byte has order 0. 64 to 249 are other characters: rarer
// letters, letters of other scripts, marks, the symbols and punctuation of the
// high half, and (at 249) the high bytes that are no character of the code
// page. They count against the frequent letters. 252 marks the ASCII digits,
// 253 ASCII symbols and punctuation, spaces and format characters, 254 the
// line breaks CR and LF, 255 the other controls 00-1F; these are not counted
// at all. Only orders below 64 form pairs.
//
// Pair categories, indexed by previous order times 64 plus current order:
// 3 for the 512 most common pairs of the language, 2 for the next 512,
// 1 for rarer pairs, 0 for pairs never seen. Row 0 and column 0 are 0.
//
// Costs of the high bytes 80-FF: how unlikely the byte's character is in the
// language's text, in sixteenths of a bit (-log2 of its share among the
// characters beyond ASCII; a byte that is no character of the code page costs
// most). Two code pages of one language read most bytes alike; their summed
// costs differ only on the bytes they read differently, so the cheaper sum
// names the code page the text was written in. ASCII bytes cost nothing.
//
// Each model also points to tables derived from these at compile time
// (deriveCounting, derivePairLanes below), on which the prober's counting
// loop runs without branches.
#ifndef TARSIN_ENCODINGPROBER_SBCSMODELS_P_H
#define TARSIN_ENCODINGPROBER_SBCSMODELS_P_H

#include <QtCore/QChar>
#include <QtCore/qglobal.h>

namespace velencodingprober {

// Orders below this are the frequent letters that form pairs.
constexpr int FrequentOrders = 64;
// Orders from this up are not characters of the language.
constexpr int NonCharacterOrders = 250;

// The counting loop's view of one byte: its pair order (its order if below
// 64, else NoPairOrder) and what it adds to the counts (bits 0-15: a
// character, bits 16-31: a frequent one, bits 32-63: its cost).
constexpr int NoPairOrder = FrequentOrders;
constexpr quint64 CountsCharacter = 1;
constexpr quint64 CountsFrequent = quint64(1) << 16;
constexpr int CountsCostShift = 32;

struct SingleByteCounting {
    quint8 pairOrder[256];
    quint64 charCounts[256];
    // Bit b of word b / 64: byte b is a frequent letter (forms pairs).
    quint64 frequentBytes[4];
};

// For two pair orders, the bit position of the counter the pair goes to:
// 12-bit lanes for the categories 0 to 3, then one for "no pair" (either
// order is NoPairOrder).
constexpr int PairLaneBits = 12;
constexpr int NoPairLane = 4;

struct PairLanes {
    quint8 shift[(NoPairOrder + 1) * (NoPairOrder + 1)];
};

// highByteCosts: the costs of the bytes 80-FF.
constexpr SingleByteCounting deriveCounting(const quint8 *charToOrder,
                                            const quint16 *highByteCosts)
{
    SingleByteCounting counting{};
    for (int b = 0; b < 256; ++b) {
        const quint8 order = charToOrder[b];
        counting.pairOrder[b] = order < FrequentOrders ? order : NoPairOrder;
        counting.charCounts[b] = (order < NonCharacterOrders ? CountsCharacter : 0)
            | (order < FrequentOrders ? CountsFrequent : 0)
            | (b >= 0x80 ? quint64(highByteCosts[b - 0x80]) << CountsCostShift : 0);
        if (order < FrequentOrders)
            counting.frequentBytes[b / 64] |= quint64(1) << (b % 64);
    }
    return counting;
}

// reversed: the pair (previous, current) takes the category of (current,
// previous), for text stored in visual order.
constexpr PairLanes derivePairLanes(const quint8 *pairCategory, bool reversed)
{
    PairLanes lanes{};
    for (int prev = 0; prev <= NoPairOrder; ++prev) {
        for (int cur = 0; cur <= NoPairOrder; ++cur) {
            int lane = NoPairLane;
            if (prev < NoPairOrder && cur < NoPairOrder)
                lane = reversed ? pairCategory[cur * FrequentOrders + prev]
                                : pairCategory[prev * FrequentOrders + cur];
            lanes.shift[prev * (NoPairOrder + 1) + cur] = quint8(lane * PairLaneBits);
        }
    }
    return lanes;
}

struct SingleByteModel {
    const quint8 *charToOrder;  // 256 entries
    const quint8 *pairCategory; // 64 x 64, row-major
    float positiveRatio;        // typical share of category-3 pairs in the language
    const char *name;           // encoding name reported
    const quint16 *highByteCosts; // 128 entries, the bytes 80-FF

    // Derived from charToOrder and pairCategory.
    const SingleByteCounting *counting;
    const PairLanes *pairLanes;
    const PairLanes *reversedPairLanes;
};

// One model of the list that tools/langstats/gen_sbcs_models.py generates
// (generated/sbcsmodellist_p.h declares the models and the list): the
// single-byte group builds its members from it, in its order, and the tests
// iterate it.
struct SingleByteModelEntry {
    const SingleByteModel *model;
    const char *language;        // "ru", or the key of a shared model: "ce", "baltic", "western"
    const char *languageName;    // "Russian", "Central European"
    const char *corpusLanguages; // the languages of its text, blank-separated: "lt lv"
    QChar::Script script;
    bool hebrew; // read in logical and visual order, named by the Hebrew prober
    bool westernEuropean; // French, German, Italian ...: few letters beyond ASCII
};

} // namespace velencodingprober

#endif
