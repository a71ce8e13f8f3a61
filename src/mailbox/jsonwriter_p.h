// Writing JSON (RFC 8259) into a byte array, always well-formed UTF-8: text
// is converted from UTF-16 (a lone surrogate becomes U+FFFD), byte strings
// are checked as UTF-8 (each byte of a broken sequence becomes U+FFFD), and
// the control characters, DEL, U+2028 and U+2029 are written as escapes so
// that a line of output is one line to every reader. Not installed.
#ifndef TARSIN_MAILBOX_JSONWRITER_P_H
#define TARSIN_MAILBOX_JSONWRITER_P_H

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QStringView>

namespace Tarsin {

// Appends the JSON string (quotes included) of text to out.
void appendJsonString(QByteArray &out, QStringView text);
// Appends the JSON string of bytes read as UTF-8.
void appendJsonString(QByteArray &out, QByteArrayView bytes);

// Appends "key": (the key is ASCII without characters to escape).
inline void appendJsonKey(QByteArray &out, const char *key)
{
    out += '"';
    out += key;
    out += "\":";
}

} // namespace Tarsin

#endif
