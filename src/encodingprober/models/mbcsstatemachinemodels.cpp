// State-machine models of the multi-byte encodings Big5, EUC-JP, EUC-KR,
// GB18030 and Shift_JIS.
//
// Each model maps every byte to a class, gives the byte length of a character
// that begins with a byte of each class (0 where none begins), and a state
// table with one row per state and one column per class (rows: Start, Error,
// Accept, then the model's intermediate states; Error and Accept are final).
// The tables are written unpacked and packed at compile time; see
// codingstatemachine_p.h for the format. The probers run each model expanded
// to one byte per (state, byte) entry (expandedstatemachine_p.h), built at
// compile time from the same unpacked tables.
//
// The models are lenient where real text is: they check the byte structure
// of each encoding, not whether a code point is assigned. SO, SI and ESC
// (0x0E, 0x0F, 0x1B) are illegal in all of them: they introduce the 7-bit
// escape-sequence encodings instead.

#include "encodingprober/models/mbcsstatemachinemodels_p.h"

#include "encodingprober/expandedstatemachine_p.h"

namespace velencodingprober {

namespace {

// Big5: a lead byte 0xA1 to 0xFE and a trail byte 0x40 to 0x7E or 0xA1 to
// 0xFE; the model also lets trail bytes 0x80 to 0xA0 pass. 0xFF, SO, SI and
// ESC are illegal, as are 0x80 to 0xA0 where a character begins.
constexpr quint8 Big5Classes[256] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, // 00
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, // 10
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 20
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 30
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 40
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 50
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 60
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, // 70
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 80
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 90
    4, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, // A0
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, // B0
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, // C0
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, // D0
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, // E0
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 0, // F0
};
constexpr quint8 Big5States[4 * 5] = {
    1, 0, 0, 3, 1, // Start
    1, 1, 1, 1, 1, // Error
    2, 2, 2, 2, 2, // Accept
    1, 1, 0, 0, 0, // 3
};
constexpr quint32 Big5CharLengths[5] = {0, 1, 1, 2, 0};
static_assert(allBelow(Big5Classes, 5) && allBelow(Big5States, 4), "entry outside the model");
constexpr auto Big5ClassWords = packNibbles(Big5Classes);
constexpr auto Big5StateWords = packNibbles(Big5States);
constexpr auto Big5Expanded = expandTables<4, 5>(Big5Classes, Big5States, Big5CharLengths);

// EUC-JP: JIS X 0208 as two bytes 0xA1 to 0xFE; SS2 (0x8E) and a byte 0xA1 to
// 0xDF for half-width katakana; SS3 (0x8F) and two bytes 0xA1 to 0xFE for
// JIS X 0212.
constexpr quint8 EUCJPClasses[256] = {
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, // 00
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 4, 4, 4, 4, // 10
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 20
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 30
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 40
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 50
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 60
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, // 70
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 1, 3, // 80
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, // 90
    5, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // A0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // B0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // C0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // D0
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // E0
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, // F0
};
constexpr quint8 EUCJPStates[6 * 6] = {
    3, 4, 3, 5, 0, 1, // Start
    1, 1, 1, 1, 1, 1, // Error
    2, 2, 2, 2, 2, 2, // Accept
    0, 1, 0, 1, 1, 1, // 3
    1, 1, 0, 1, 1, 1, // 4
    3, 1, 3, 1, 1, 1, // 5
};
constexpr quint32 EUCJPCharLengths[6] = {2, 2, 2, 3, 1, 0};
static_assert(allBelow(EUCJPClasses, 6) && allBelow(EUCJPStates, 6), "entry outside the model");
constexpr auto EUCJPClassWords = packNibbles(EUCJPClasses);
constexpr auto EUCJPStateWords = packNibbles(EUCJPStates);
constexpr auto EUCJPExpanded = expandTables<6, 6>(EUCJPClasses, EUCJPStates, EUCJPCharLengths);

// EUC-KR: KS X 1001 as two bytes 0xA1 to 0xFE. Lead bytes 0xAD to 0xAF and
// 0xC9 are unassigned rows and illegal; 0x80 to 0xA0 begin no character.
constexpr quint8 EUCKRClasses[256] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, // 00
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, // 10
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 20
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 30
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 40
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 50
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 60
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 70
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 80
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 90
    0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, // A0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // B0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 2, 2, 2, 2, 2, 2, // C0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // D0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // E0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 0, // F0
};
constexpr quint8 EUCKRStates[4 * 4] = {
    1, 0, 3, 1, // Start
    1, 1, 1, 1, // Error
    2, 2, 2, 2, // Accept
    1, 1, 0, 0, // 3
};
constexpr quint32 EUCKRCharLengths[4] = {0, 1, 2, 0};
static_assert(allBelow(EUCKRClasses, 4) && allBelow(EUCKRStates, 4), "entry outside the model");
constexpr auto EUCKRClassWords = packNibbles(EUCKRClasses);
constexpr auto EUCKRStateWords = packNibbles(EUCKRStates);
constexpr auto EUCKRExpanded = expandTables<4, 4>(EUCKRClasses, EUCKRStates, EUCKRCharLengths);

// GB18030: two-byte characters, a lead byte 0x81 to 0xFE and a trail byte
// 0x40 to 0x7E or 0x80 to 0xFE; four-byte characters, lead, digit 0x30 to
// 0x39, lead, digit. A complete four-byte sequence exists in no other
// encoding followed here and is accepted.
constexpr quint8 GB18030Classes[256] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, // 00
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, // 10
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 20
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 1, 1, 1, 1, 1, // 30
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 40
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 50
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 60
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, // 70
    5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, // 80
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, // 90
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, // A0
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, // B0
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, // C0
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, // D0
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, // E0
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 0, // F0
};
constexpr quint8 GB18030States[6 * 7] = {
    1, 0, 0, 0, 0, 0, 3, // Start
    1, 1, 1, 1, 1, 1, 1, // Error
    2, 2, 2, 2, 2, 2, 2, // Accept
    1, 1, 0, 4, 1, 0, 0, // 3
    1, 1, 1, 1, 1, 1, 5, // 4
    1, 1, 1, 2, 1, 1, 1, // 5
};
constexpr quint32 GB18030CharLengths[7] = {0, 1, 1, 1, 1, 1, 2};
static_assert(allBelow(GB18030Classes, 7) && allBelow(GB18030States, 6), "entry outside the model");
constexpr auto GB18030ClassWords = packNibbles(GB18030Classes);
constexpr auto GB18030StateWords = packNibbles(GB18030States);
constexpr auto GB18030Expanded = expandTables<6, 7>(GB18030Classes, GB18030States, GB18030CharLengths);

// Shift_JIS: lead bytes 0x81 to 0x9F and 0xE0 to 0xEC with a trail byte 0x40
// to 0xFC (not 0x7F); single bytes 0xA0 to 0xDF are half-width katakana.
// Lead bytes 0xED to 0xFC (vendor and user-defined areas) are illegal here.
// Class 5 is produced by no byte.
constexpr quint8 SJISClasses[256] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, // 00
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, // 10
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 20
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 30
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 40
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 50
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 60
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, // 70
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, // 80
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, // 90
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // A0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // B0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // C0
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // D0
    3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, // E0
    4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 0, 0, 0, // F0
};
constexpr quint8 SJISStates[4 * 6] = {
    1, 0, 0, 3, 1, 1, // Start
    1, 1, 1, 1, 1, 1, // Error
    2, 2, 2, 2, 2, 2, // Accept
    1, 1, 0, 0, 0, 0, // 3
};
constexpr quint32 SJISCharLengths[6] = {0, 1, 1, 2, 0, 0};
static_assert(allBelow(SJISClasses, 6) && allBelow(SJISStates, 4), "entry outside the model");
constexpr auto SJISClassWords = packNibbles(SJISClasses);
constexpr auto SJISStateWords = packNibbles(SJISStates);
constexpr auto SJISExpanded = expandTables<4, 6>(SJISClasses, SJISStates, SJISCharLengths);

} // namespace

const StateMachineModel Big5SMModel = {
    Big5ClassWords.table(),
    5,
    Big5StateWords.table(),
    Big5CharLengths,
    "Big5",
};

const StateMachineModel EUCJPSMModel = {
    EUCJPClassWords.table(),
    6,
    EUCJPStateWords.table(),
    EUCJPCharLengths,
    "EUC-JP",
};

const StateMachineModel EUCKRSMModel = {
    EUCKRClassWords.table(),
    4,
    EUCKRStateWords.table(),
    EUCKRCharLengths,
    "EUC-KR",
};

const StateMachineModel GB18030SMModel = {
    GB18030ClassWords.table(),
    7,
    GB18030StateWords.table(),
    GB18030CharLengths,
    "GB18030",
};

const StateMachineModel SJISSMModel = {
    SJISClassWords.table(),
    6,
    SJISStateWords.table(),
    SJISCharLengths,
    "Shift_JIS",
};

const ExpandedStateMachineModel Big5ExpandedModel = {
    Big5Expanded.next,
    Big5Expanded.charLengths,
    4,
    &Big5SMModel,
};

const ExpandedStateMachineModel EUCJPExpandedModel = {
    EUCJPExpanded.next,
    EUCJPExpanded.charLengths,
    6,
    &EUCJPSMModel,
};

const ExpandedStateMachineModel EUCKRExpandedModel = {
    EUCKRExpanded.next,
    EUCKRExpanded.charLengths,
    4,
    &EUCKRSMModel,
};

const ExpandedStateMachineModel GB18030ExpandedModel = {
    GB18030Expanded.next,
    GB18030Expanded.charLengths,
    6,
    &GB18030SMModel,
};

const ExpandedStateMachineModel SJISExpandedModel = {
    SJISExpanded.next,
    SJISExpanded.charLengths,
    4,
    &SJISSMModel,
};

} // namespace velencodingprober
