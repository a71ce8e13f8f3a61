// A single pass over a byte range that looks for one byte value and for
// bytes above 127 at the same time, sixteen bytes a step with SSE2, else
// eight. Not installed.
#ifndef TARSIN_COMMON_BYTESCAN_P_H
#define TARSIN_COMMON_BYTESCAN_P_H

namespace Tarsin {

struct ByteScan {
    bool found = false;     // the byte looked for occurs
    bool highBytes = false; // a byte above 127 occurs
};

// Scans begin to end for needle. Stops at the first needle found and then
// reports highBytes as true, since the rest is not known: a caller that
// finds the needle reads the bytes again anyway.
ByteScan scanForByte(const char *begin, const char *end, char needle);

} // namespace Tarsin

#endif
