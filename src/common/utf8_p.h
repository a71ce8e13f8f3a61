// Validation of UTF-8 byte strings. Not installed.
#ifndef TARSIN_COMMON_UTF8_P_H
#define TARSIN_COMMON_UTF8_P_H

#include <QtCore/QtGlobal>

namespace Tarsin {

// Whether the bytes from p up to end are well-formed UTF-8 as RFC 3629
// section 4 defines it: no overlong forms, no surrogates, nothing above
// U+10FFFF. Such bytes convert to UTF-16 and back unchanged. An empty range
// is well-formed.
bool isWellFormedUtf8(const uchar *p, const uchar *end);

} // namespace Tarsin

#endif
