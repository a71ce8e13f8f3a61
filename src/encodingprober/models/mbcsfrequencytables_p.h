// Language statistics of the multi-byte probers.
//
// The frequency tables map a two-byte character's order (its position in the
// encoding's code space, as the distribution analyses compute it) to its
// frequency rank in the language, 0 being the most frequent. In every table
// the ranks are distinct and exactly 512 of them are below 512: those mark
// the 512 most frequent characters. The hiragana pair table gives the
// category, 0 to 5, of each pair of consecutive hiragana (orders counted from
// U+3041); category 0 marks pairs not seen in Japanese text, higher
// categories more frequent ones.
//
// The values are generated from real running text by
// tools/langstats/mbcs_tables.py; each table's file says how.

#ifndef TARSIN_ENCODINGPROBER_MBCSFREQUENCYTABLES_P_H
#define TARSIN_ENCODINGPROBER_MBCSFREQUENCYTABLES_P_H

#include <QtGlobal>

namespace velencodingprober {

// Ranks below this mark the frequent characters.
constexpr int frequentRankLimit = 512;

constexpr int EUCKRTableSize = 2352;   // KS X 1001 rows 0xB0 to 0xC8 (Hangul)
constexpr int GB2312TableSize = 3760;  // GB2312 rows 0xB0 to 0xD7 (level-1 hanzi)
constexpr int Big5TableSize = 5376;    // Big5 rows from 0xA4, 157 cells a row
constexpr int JISTableSize = 4368;     // JIS X 0208, 94 cells a row

extern const qint16 EUCKRCharToFreqOrder[EUCKRTableSize];
extern const qint16 GB2312CharToFreqOrder[GB2312TableSize];
extern const qint16 Big5CharToFreqOrder[Big5TableSize];
extern const qint16 JISCharToFreqOrder[JISTableSize];

constexpr int hiraganaCount = 83; // U+3041 to U+3093
constexpr int pairCategoryCount = 6;
extern const quint8 hiraganaPairCategory[hiraganaCount][hiraganaCount];

} // namespace velencodingprober

#endif
