// A header value without encoded words as text, in one pass. Not installed.
#ifndef TARSIN_HEADERWORDS_PLAINVALUETEXT_P_H
#define TARSIN_HEADERWORDS_PLAINVALUETEXT_P_H

#include <QtCore/QByteArrayView>
#include <QtCore/QString>

namespace Tarsin {

// Whether this process converts plain values with plainValueToText() (an
// x86 processor with AVX-512 BW, and the kernel choice allowing it).
bool plainValueKernelAvailable();

// For a value without any "=" that is well-formed UTF-8 (RFC 3629), starts
// with no byte-order mark and holds no U+FFFD and no noncharacter, sets
// *text to QString::fromUtf8(src) and returns true, having read the bytes
// once: "=" and high bytes are looked for, ASCII is widened and UTF-8
// sequences are decoded in the same pass, straight into the result. Returns
// false for any other value (text then unspecified), mostly before
// allocating anything when an "=" comes early. Only where
// plainValueKernelAvailable().
bool plainValueToText(QByteArrayView src, QString *text);

// The same for any bytes, "=" included: QString::fromUtf8(src) for clean
// UTF-8 (as above: well-formed, no byte-order mark at the start, no U+FFFD,
// no noncharacter), else false.
bool cleanUtf8ToText(QByteArrayView src, QString *text);

} // namespace Tarsin

#endif
