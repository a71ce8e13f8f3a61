// Validation of UTF-8 byte strings. Not installed.
#ifndef TARSIN_COMMON_UTF8_P_H
#define TARSIN_COMMON_UTF8_P_H

#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace Tarsin {

// Whether the bytes from p up to end are well-formed UTF-8 as RFC 3629
// section 4 defines it: no overlong forms, no surrogates, nothing above
// U+10FFFF. Such bytes convert to UTF-16 and back unchanged. An empty range
// is well-formed.
bool isWellFormedUtf8(const uchar *p, const uchar *end);

// UTF-8 bytes that are a piece of a text (a parameter value, an encoded
// word) as text. QString::fromUtf8() takes EF BB BF at the start for a
// byte-order mark and drops it; here it is U+FEFF, a character of the
// piece like any other, so that text written as UTF-8 reads back whole.
QString utf8PieceToText(QByteArrayView bytes);

} // namespace Tarsin

#endif
