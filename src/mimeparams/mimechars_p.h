// The character classes of MIME header values: RFC 2045 section 5.1's
// tspecials and tokens, and RFC 2231's attribute characters. Not installed.
#ifndef TARSIN_MIMEPARAMS_MIMECHARS_P_H
#define TARSIN_MIMEPARAMS_MIMECHARS_P_H

#include <QtCore/QtGlobal>

namespace Tarsin {

// "(", ")", "<", ">", "@", ",", ";", ":", "\\", '"', "/", "[", "]", "?", "=".
constexpr bool isTSpecial(uchar c)
{
    switch (c) {
    case '(': case ')': case '<': case '>': case '@': case ',': case ';': case ':':
    case '\\': case '"': case '/': case '[': case ']': case '?': case '=':
        return true;
    default:
        return false;
    }
}

// Printable ASCII other than the space and the tspecials.
constexpr bool isTokenChar(uchar c)
{
    return c > ' ' && c < 0x7F && !isTSpecial(c);
}

// RFC 2231 section 7: a token character other than "*", "'" and "%".
constexpr bool isAttributeChar(uchar c)
{
    return isTokenChar(c) && c != '*' && c != '\'' && c != '%';
}

} // namespace Tarsin

#endif
