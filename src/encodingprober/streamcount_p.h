// Stream counters of the probers and analyses. A prober is fed a stream of
// any length, chunk after chunk: a file of many gigabytes, or a socket that
// never closes. Its counts of characters, pairs and scores are therefore
// 64-bit, more than any stream a process can feed in its lifetime, and they
// stop at the largest value instead of wrapping, so that no formula built on
// them ever sees a count that went backwards.
#ifndef TARSIN_ENCODINGPROBER_STREAMCOUNT_P_H
#define TARSIN_ENCODINGPROBER_STREAMCOUNT_P_H

#include "common/saturating_p.h"

#include <QtCore/qglobal.h>

namespace velencodingprober {

using StreamCount = quint64;
constexpr StreamCount MaxStreamCount = ~StreamCount(0);

// counter + n, or MaxStreamCount where that would wrap.
inline void addToStreamCount(StreamCount &counter, StreamCount n)
{
    counter = Tarsin::saturatingAdd(counter, n);
}

// White-box tests define this class to set the counters of a prober close to
// their limit (a real stream would take years to get there); the library
// never defines it. Classes with stream counters name it as a friend.
struct StreamCountAccess;

} // namespace velencodingprober

#endif
