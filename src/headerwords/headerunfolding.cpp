// Unfolding of header values, RFC 5322 section 2.2.3: a long header field may
// be folded by putting a line break before white space, and unfolding simply
// removes every line break that is followed by a space or tab (WSP). The WSP
// itself stays: it is part of the value.
//
// A line break is CR LF or, as mail stored on Unix and text typed or piped in
// has it, a lone LF. A line break followed by anything else is not a fold and
// stays, and so does a lone CR.

#include "common/headerchars_p.h"

#include <tarsin/headerwords.h>

#include <cstring>

namespace Tarsin {

namespace {

// Writes the unfolded [s, end) to d, which has room for end - s units (the
// result is never longer), and returns the end of the written units.
template <typename Char>
Char *unfoldInto(const Char *s, const Char *const end, Char *d)
{
    Char *const begin = d;
    for (; s != end; ++s) {
        if (*s == Char('\n') && s + 1 != end && isBlank(s[1])) {
            // The unit before the LF was copied as it stood; a CR there is
            // the first half of CR LF.
            if (d != begin && d[-1] == Char('\r'))
                --d;
            continue;
        }
        *d++ = *s;
    }
    return d;
}

} // namespace

QByteArray unfoldHeaderValue(QByteArrayView value)
{
    if (value.isEmpty() || !memchr(value.data(), '\n', size_t(value.size())))
        return value.toByteArray();
    QByteArray out(value.size(), Qt::Uninitialized);
    char *const end = unfoldInto(value.data(), value.data() + value.size(), out.data());
    out.truncate(end - out.constData());
    return out;
}

QString unfoldHeaderValue(QStringView value)
{
    if (!value.contains(u'\n'))
        return value.toString();
    QString out(value.size(), Qt::Uninitialized);
    const char16_t *const data = value.utf16();
    char16_t *const end = unfoldInto(data, data + value.size(),
                                     reinterpret_cast<char16_t *>(out.data()));
    out.truncate(end - reinterpret_cast<const char16_t *>(out.constData()));
    return out;
}

} // namespace Tarsin
