// Byte classes of ASCII, tested one byte at a time and independent of the
// locale (unlike <cctype>). Not installed.
#ifndef TARSIN_COMMON_ASCII_P_H
#define TARSIN_COMMON_ASCII_P_H

#include <QtCore/QByteArrayView>
#include <QtCore/QtGlobal>

namespace Tarsin {

// A byte outside ASCII (0x80 to 0xFF).
constexpr bool isHighByte(uchar c)
{
    return c >= 0x80;
}

// "A" to "Z" and "a" to "z".
constexpr bool isAsciiLetter(uchar c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// c with "A" to "Z" made "a" to "z"; every other byte as it is.
constexpr uchar toAsciiLower(uchar c)
{
    return (c >= 'A' && c <= 'Z') ? uchar(c | 0x20) : c;
}

// "0" to "9".
constexpr bool isAsciiDigit(uchar c)
{
    return c >= '0' && c <= '9';
}

// An ASCII letter or digit.
constexpr bool isAsciiAlphanumeric(uchar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c);
}

// Whether any byte of bytes is outside ASCII.
constexpr bool containsHighByte(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (isHighByte(uchar(c)))
            return true;
    }
    return false;
}

} // namespace Tarsin

#endif
