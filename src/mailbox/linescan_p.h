// The scan behind the mbox split: the next line that begins with "F" or
// ">", the only lines that can be From lines or quoted ones. Sixteen bytes
// a step with SSE2, else a line at a time with memchr. Not installed.
#ifndef TARSIN_MAILBOX_LINESCAN_P_H
#define TARSIN_MAILBOX_LINESCAN_P_H

namespace Tarsin {

// The first q in [from, end) such that q[-1] is '\n' and *q is 'F' or '>';
// end when there is none. from[-1] must be readable.
const char *findMarkedLineStart(const char *from, const char *end);

// The same a byte at a time: the reference the tests hold the scan to.
const char *findMarkedLineStartBytewise(const char *from, const char *end);

} // namespace Tarsin

#endif
