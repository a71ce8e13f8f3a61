// State-machine models of the escape-sequence and Unicode probers. Each model
// maps a byte to a class and (state, class) to the next state; rows 1 (Error)
// and 2 (Accept) map every class to themselves. The tables are written
// unpacked below, one row per state, and packed into 4-bit entries at compile
// time (the UTF-8 class table, with 17 classes, into 8-bit entries).
//
// The escape models only look for the designation sequences that announce
// each encoding; what follows them is not checked. HZ-GB-2312 (RFC 1843)
// accepts "~{", two bytes, and "~}"; "~~" is an escaped tilde. The ISO-2022
// machines accept the designations of RFC 1468 (ISO-2022-JP: ESC $ B, ESC $ @,
// ESC ( B, ESC ( J, ESC ( I, ESC $ ( D), RFC 1557 (ISO-2022-KR: ESC $ ) C)
// and RFC 1922 (ISO-2022-CN, below). NUL, SO/SI where the encoding has none,
// and bytes 80-FF are errors: these encodings are 7-bit.
//
// The UTF-8 model follows RFC 3629 for the lead bytes C2-F0 (no overlong
// forms, no surrogates) but is lenient above: F1-F7 take any continuation
// bytes, and the old five- and six-byte lead bytes F8-FD of RFC 2279 are
// still followed. It never accepts: UTF-8 is only ever ruled out. The UTF-16 models are heuristics on
// byte pairs (line breaks, the byte-order mark FE FF / FF FE) and are kept
// exactly as they were tuned; they accept on a byte-order mark.

#include "encodingprober/models/escunicodemodels_p.h"

namespace velencodingprober {

namespace {

// ---- HZ-GB-2312 ------------------------------------------------------------
// 0: ASCII, 1: illegal (NUL, ESC, 8-bit), 2: '~', 3: unused, 4: '{', 5: '}'

constexpr quint8 hzClasses[256] = {
     1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 00
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0, // 10
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 20
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 30
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 40
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 50
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 60
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  4,  0,  5,  2,  0, // 70
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // 80
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // 90
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // A0
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // B0
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // C0
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // D0
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // E0
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // F0
};

constexpr quint8 hzStates[] = {
    0, 1, 3, 0, 0, 0, // 0 Start
    1, 1, 1, 1, 1, 1, // 1 Error
    2, 2, 2, 2, 2, 2, // 2 Accept
    1, 1, 0, 0, 4, 1, // 3 after '~'
    5, 1, 6, 1, 5, 5, // 4 after "~{": first byte of a GB pair
    4, 1, 4, 1, 4, 4, // 5 second byte of a GB pair
    4, 1, 4, 1, 4, 2, // 6 '~' inside GB text; "~}" accepts
};

constexpr quint32 hzCharLengths[6] = {0, 0, 0, 0, 0, 0};

// ---- ISO-2022-CN -------------------------------------------------------------
// RFC 1922 section 4 and 5: the designations ESC $ ) A (GB 2312 as SO set),
// ESC $ ) G (CNS 11643 plane 1 as SO set), ESC $ * H (CNS 11643 plane 2 as
// SS2 set) and the single shift SS2, ESC N. Classes: 0 other ASCII,
// 1 ESC, 2 illegal, 3 '$', 4 ')', 5 '*', 6 'A' and 'G' (final bytes of an
// SO designation), 7 'H' (final byte of an SS2 designation), 8 'N' (SS2).

constexpr quint8 iso2022cnClasses[256] = {
     2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 00
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0, // 10
     0,  0,  0,  0,  3,  0,  0,  0,  0,  4,  5,  0,  0,  0,  0,  0, // 20
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 30
     0,  6,  0,  0,  0,  0,  0,  6,  7,  0,  0,  0,  0,  0,  8,  0, // 40
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 50
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 60
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 70
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // 80
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // 90
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // A0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // B0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // C0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // D0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // E0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // F0
};

constexpr quint8 iso2022cnStates[] = {
    0, 3, 1, 0, 0, 0, 0, 0, 0, // 0 Start
    1, 1, 1, 1, 1, 1, 1, 1, 1, // 1 Error
    2, 2, 2, 2, 2, 2, 2, 2, 2, // 2 Accept
    1, 1, 1, 4, 1, 1, 1, 1, 2, // 3 after ESC
    1, 1, 1, 1, 5, 6, 1, 1, 1, // 4 after ESC $
    1, 1, 1, 1, 1, 1, 2, 1, 1, // 5 after ESC $ )
    1, 1, 1, 1, 1, 1, 1, 2, 1, // 6 after ESC $ *
};

constexpr quint32 iso2022cnCharLengths[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};

// ---- ISO-2022-JP -------------------------------------------------------------
// Classes: 0 other ASCII, 1 ESC, 2 illegal, 3 '(', 4 'B', 5 'J', 6 '@',
// 7 '$', 8 'D', 9 'I'.

constexpr quint8 iso2022jpClasses[256] = {
     2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  2,  2, // 00
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0, // 10
     0,  0,  0,  0,  7,  0,  0,  0,  3,  0,  0,  0,  0,  0,  0,  0, // 20
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 30
     6,  0,  4,  0,  8,  0,  0,  0,  0,  9,  5,  0,  0,  0,  0,  0, // 40
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 50
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 60
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 70
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // 80
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // 90
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // A0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // B0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // C0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // D0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // E0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // F0
};

constexpr quint8 iso2022jpStates[] = {
    0, 3, 1, 0, 0, 0, 0, 0, 0, 0, // 0 Start
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 1 Error
    2, 2, 2, 2, 2, 2, 2, 2, 2, 2, // 2 Accept
    1, 1, 1, 5, 1, 1, 1, 4, 1, 1, // 3 after ESC
    1, 1, 1, 6, 2, 1, 2, 1, 1, 1, // 4 after ESC $
    1, 1, 1, 1, 2, 2, 1, 1, 1, 2, // 5 after ESC (
    1, 1, 1, 1, 1, 1, 1, 1, 2, 1, // 6 after ESC $ (
};

constexpr quint32 iso2022jpCharLengths[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// ---- ISO-2022-KR -------------------------------------------------------------
// Classes: 0 other ASCII, 1 ESC, 2 illegal, 3 '$', 4 ')', 5 'C'.

constexpr quint8 iso2022krClasses[256] = {
     2,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 00
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  0,  0, // 10
     0,  0,  0,  0,  3,  0,  0,  0,  0,  4,  0,  0,  0,  0,  0,  0, // 20
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 30
     0,  0,  0,  5,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 40
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 50
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 60
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 70
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // 80
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // 90
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // A0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // B0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // C0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // D0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // E0
     2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, // F0
};

constexpr quint8 iso2022krStates[] = {
    0, 3, 1, 0, 0, 0, // 0 Start
    1, 1, 1, 1, 1, 1, // 1 Error
    2, 2, 2, 2, 2, 2, // 2 Accept
    1, 1, 1, 4, 1, 1, // 3 after ESC
    1, 1, 1, 1, 5, 1, // 4 after ESC $
    1, 1, 1, 1, 1, 2, // 5 after ESC $ )
};

constexpr quint32 iso2022krCharLengths[6] = {0, 0, 0, 0, 0, 0};

// ---- UTF-16 ------------------------------------------------------------------
// Both byte orders share one class table. Classes: 0 most bytes, 1 LF,
// 2 CR, 3 ESC and 29-2D, 4 FE, 5 FF.

constexpr quint8 utf16Classes[256] = {
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,  0,  0,  2,  0,  0, // 00
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  3,  0,  0,  0,  0, // 10
     0,  0,  0,  0,  0,  0,  0,  0,  0,  3,  3,  3,  3,  3,  0,  0, // 20
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 30
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 40
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 50
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 60
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 70
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 80
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // 90
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // A0
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // B0
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // C0
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // D0
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0, // E0
     0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  4,  5, // F0
};

constexpr quint8 utf16beStates[] = {
    5, 7, 7, 1, 4, 3, // 0 Start
    1, 1, 1, 1, 1, 1, // 1 Error
    2, 2, 2, 2, 2, 2, // 2 Accept
    6, 6, 6, 6, 1, 1, // 3
    6, 6, 6, 6, 6, 2, // 4
    6, 6, 6, 6, 6, 6, // 5
    5, 7, 7, 1, 5, 8, // 6
    6, 6, 1, 6, 6, 6, // 7
    6, 6, 6, 6, 1, 1, // 8
};

constexpr quint32 utf16beCharLengths[6] = {2, 2, 2, 0, 2, 2};

constexpr quint8 utf16leStates[] = {
    6, 6, 7, 6, 4, 3, // 0 Start
    1, 1, 1, 1, 1, 1, // 1 Error
    2, 2, 2, 2, 2, 2, // 2 Accept
    5, 5, 5, 1, 2, 1, // 3
    5, 5, 5, 1, 5, 1, // 4
    6, 6, 7, 6, 8, 8, // 5
    5, 5, 5, 1, 5, 5, // 6
    5, 1, 1, 1, 5, 5, // 7
    5, 5, 5, 1, 5, 1, // 8
};

constexpr quint32 utf16leCharLengths[6] = {2, 2, 2, 2, 2, 2};

// ---- UTF-8 -------------------------------------------------------------------
// RFC 3629 section 4. Classes: 0 never legal (SO, SI, ESC, C0, C1, FE, FF),
// 1 ASCII, 2 80-83, 3 84-87, 4 88-8F, 16 90-9F, 5 A0-BF (continuation bytes,
// split where a lead byte restricts the second byte), 6 C2-DF, 7 E0,
// 8 E1-EC EE-EF, 9 ED, 10 F0, 11 F1-F7, 12 F8, 13 F9-FB, 14 FC, 15 FD.

constexpr quint8 utf8Classes[256] = {
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  0,  0, // 00
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  0,  1,  1,  1,  1, // 10
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // 20
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // 30
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // 40
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // 50
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // 60
     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // 70
     2,  2,  2,  2,  3,  3,  3,  3,  4,  4,  4,  4,  4,  4,  4,  4, // 80
    16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, // 90
     5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5, // A0
     5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5,  5, // B0
     0,  0,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6, // C0
     6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6,  6, // D0
     7,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  9,  8,  8, // E0
    10, 11, 11, 11, 11, 11, 11, 11, 12, 13, 13, 13, 14, 15,  0,  0, // F0
};

constexpr quint8 utf8States[] = {
    //  0   1   2   3   4   5   6   7   8   9  10  11  12  13  14  15  16
        1,  0,  1,  1,  1,  1, 12, 10,  9, 11,  8,  7,  6,  5,  4,  3,  1, //  0 Start
        1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, //  1 Error
        2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2, //  2 Accept
        1,  1,  5,  5,  5,  5,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  5, //  3 after FD
        1,  1,  1,  5,  5,  5,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  5, //  4 after FC
        1,  1,  7,  7,  7,  7,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  7, //  5 after F9-FB, 4 left
        1,  1,  1,  1,  7,  7,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  7, //  6 after F8
        1,  1,  9,  9,  9,  9,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  9, //  7 after F1-F7, 3 left
        1,  1,  1,  1,  1,  9,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  9, //  8 after F0: 90-BF
        1,  1, 12, 12, 12, 12,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, 12, //  9 after E1-EC EE-EF, 2 left
        1,  1,  1,  1,  1, 12,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, // 10 after E0: A0-BF
        1,  1, 12, 12, 12,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1, 12, // 11 after ED: 80-9F
        1,  1,  0,  0,  0,  0,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  0, // 12 last byte
};

constexpr quint32 utf8CharLengths[17] = {0, 1, 0, 0, 0, 0, 2, 3, 3, 3, 4, 4, 5, 5, 6, 6, 0};

static_assert(allBelow(hzClasses, 6) && allBelow(hzStates, 16));
static_assert(allBelow(iso2022cnClasses, 9) && allBelow(iso2022cnStates, 16));
static_assert(allBelow(iso2022jpClasses, 10) && allBelow(iso2022jpStates, 16));
static_assert(allBelow(iso2022krClasses, 6) && allBelow(iso2022krStates, 16));
static_assert(allBelow(utf16Classes, 6) && allBelow(utf16beStates, 16)
              && allBelow(utf16leStates, 16));
static_assert(allBelow(utf8Classes, 17) && allBelow(utf8States, 16));
static_assert(sizeof(hzStates) == 7 * 6 && sizeof(iso2022cnStates) == 7 * 9
              && sizeof(iso2022jpStates) == 7 * 10 && sizeof(iso2022krStates) == 6 * 6
              && sizeof(utf16beStates) == 9 * 6 && sizeof(utf16leStates) == 9 * 6
              && sizeof(utf8States) == 13 * 17);

constexpr auto hzClassWords = packNibbles(hzClasses);
constexpr auto hzStateWords = packNibbles(hzStates);
constexpr auto iso2022cnClassWords = packNibbles(iso2022cnClasses);
constexpr auto iso2022cnStateWords = packNibbles(iso2022cnStates);
constexpr auto iso2022jpClassWords = packNibbles(iso2022jpClasses);
constexpr auto iso2022jpStateWords = packNibbles(iso2022jpStates);
constexpr auto iso2022krClassWords = packNibbles(iso2022krClasses);
constexpr auto iso2022krStateWords = packNibbles(iso2022krStates);
constexpr auto utf16ClassWords = packNibbles(utf16Classes);
constexpr auto utf16beStateWords = packNibbles(utf16beStates);
constexpr auto utf16leStateWords = packNibbles(utf16leStates);
constexpr auto utf8ClassWords = packBytes(utf8Classes);
constexpr auto utf8StateWords = packNibbles(utf8States);

} // namespace

const StateMachineModel HZGB2312Model = {hzClassWords.table(), 6, hzStateWords.table(),
                                         hzCharLengths, "HZ-GB-2312"};
const StateMachineModel ISO2022CNModel = {iso2022cnClassWords.table(), 9,
                                          iso2022cnStateWords.table(), iso2022cnCharLengths,
                                          "ISO-2022-CN"};
const StateMachineModel ISO2022JPModel = {iso2022jpClassWords.table(), 10,
                                          iso2022jpStateWords.table(), iso2022jpCharLengths,
                                          "ISO-2022-JP"};
const StateMachineModel ISO2022KRModel = {iso2022krClassWords.table(), 6,
                                          iso2022krStateWords.table(), iso2022krCharLengths,
                                          "ISO-2022-KR"};
const StateMachineModel UTF16BEModel = {utf16ClassWords.table(), 6, utf16beStateWords.table(),
                                        utf16beCharLengths, "UTF-16BE"};
const StateMachineModel UTF16LEModel = {utf16ClassWords.table(), 6, utf16leStateWords.table(),
                                        utf16leCharLengths, "UTF-16LE"};
const StateMachineModel UTF8Model = {utf8ClassWords.table(), 17, utf8StateWords.table(),
                                     utf8CharLengths, "UTF-8"};

} // namespace velencodingprober
