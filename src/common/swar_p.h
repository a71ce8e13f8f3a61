// Tests on eight bytes at once held in a quint64 ("SIMD within a register").
// Each test sets the high bit of the bytes it is true for and is nonzero when
// it is true for any byte. Load the word with memcpy, which makes no demand
// on alignment. Not installed.
#ifndef TARSIN_COMMON_SWAR_P_H
#define TARSIN_COMMON_SWAR_P_H

#include <QtCore/QtAlgorithms>
#include <QtCore/QtGlobal>

namespace Tarsin {

// 0x01 and 0x80 in every byte. v & highBits flags the bytes above 127.
constexpr quint64 lowBits = 0x0101010101010101ULL;
constexpr quint64 highBits = 0x8080808080808080ULL;

// Sets the high bit of the bytes of v that are below n (n at most 128). A
// borrow from a flagged byte may flag bytes above it too, so only the lowest
// flagged byte is sure; that is the only one to look at. Whether any byte is
// flagged is always exact.
inline quint64 hasByteBelow(quint64 v, uchar n)
{
    return (v - lowBits * n) & ~v & highBits;
}

// Flags the bytes of v equal to b, with the same caveat as hasByteBelow().
inline quint64 hasByte(quint64 v, uchar b)
{
    return hasByteBelow(v ^ (lowBits * b), 1);
}

// Index (in memory order) of the first byte flagged by the tests above, 8
// for none. On big-endian machines, where the first byte is the highest, it
// gives 0 unless nothing is flagged, and the byte-wise code takes over.
inline int firstFlaggedByte(quint64 flags)
{
    if (!flags)
        return 8;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return int(qCountTrailingZeroBits(flags) / 8);
#else
    return 0;
#endif
}

} // namespace Tarsin

#endif
