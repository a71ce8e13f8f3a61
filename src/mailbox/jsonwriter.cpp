// JSON strings in UTF-8. A string is sized once from its worst case (six
// bytes for an escape, three for a UTF-16 unit of the BMP) and written
// through a cursor; runs of plain ASCII are copied as they are.

#include "mailbox/jsonwriter_p.h"

#include <cstring>

namespace Tarsin {

namespace {

constexpr char hexDigits[] = "0123456789abcdef";

// Whether an ASCII byte stands for itself inside a JSON string.
constexpr bool isPlainJson(uchar c)
{
    return c >= 0x20 && c != '"' && c != '\\' && c != 0x7F;
}

char *writeEscape(char *d, uint c)
{
    *d++ = '\\';
    switch (c) {
    case '"': *d++ = '"'; return d;
    case '\\': *d++ = '\\'; return d;
    case '\n': *d++ = 'n'; return d;
    case '\r': *d++ = 'r'; return d;
    case '\t': *d++ = 't'; return d;
    case '\b': *d++ = 'b'; return d;
    case '\f': *d++ = 'f'; return d;
    default: break;
    }
    *d++ = 'u';
    *d++ = hexDigits[(c >> 12) & 0xF];
    *d++ = hexDigits[(c >> 8) & 0xF];
    *d++ = hexDigits[(c >> 4) & 0xF];
    *d++ = hexDigits[c & 0xF];
    return d;
}

char *writeReplacement(char *d)
{
    *d++ = char(0xEF);
    *d++ = char(0xBF);
    *d++ = char(0xBD);
    return d;
}

// Writes code point c (not ASCII) as UTF-8, or as an escape for the line
// separators that JavaScript takes for line ends.
char *writeCodePoint(char *d, uint c)
{
    if (c == 0x2028 || c == 0x2029)
        return writeEscape(d, c);
    if (c < 0x800) {
        *d++ = char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        *d++ = char(0xE0 | (c >> 12));
        *d++ = char(0x80 | ((c >> 6) & 0x3F));
    } else {
        *d++ = char(0xF0 | (c >> 18));
        *d++ = char(0x80 | ((c >> 12) & 0x3F));
        *d++ = char(0x80 | ((c >> 6) & 0x3F));
    }
    *d++ = char(0x80 | (c & 0x3F));
    return d;
}

// Length of the well-formed UTF-8 sequence at p (RFC 3629 section 4), or 0.
int sequenceLength(const uchar *p, const uchar *end, uint *codePoint)
{
    const uchar c = p[0];
    int length;
    uint value;
    uint lowest;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2, value = c & 0x1F, lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3, value = c & 0x0F, lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, value = c & 0x07, lowest = 0x10000;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    if (value < lowest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

} // namespace

void appendJsonString(QByteArray &out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + 2 + 6 * text.size());
    char *d = out.data() + start;
    *d++ = '"';
    const char16_t *s = text.utf16();
    const char16_t *const end = s + text.size();
    while (s != end) {
        const char16_t c = *s++;
        if (c < 0x80) {
            if (isPlainJson(uchar(c)))
                *d++ = char(c);
            else
                d = writeEscape(d, c);
        } else if (QChar::isHighSurrogate(c) && s != end && QChar::isLowSurrogate(*s)) {
            d = writeCodePoint(d, QChar::surrogateToUcs4(c, *s++));
        } else if (QChar::isSurrogate(c)) {
            d = writeReplacement(d);
        } else {
            d = writeCodePoint(d, c);
        }
    }
    *d++ = '"';
    out.resize(d - out.constData());
}

void appendJsonString(QByteArray &out, QByteArrayView bytes)
{
    // A broken byte may become three, an escape is six.
    const qsizetype start = out.size();
    out.resize(start + 2 + 6 * bytes.size());
    char *d = out.data() + start;
    *d++ = '"';
    const uchar *s = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = s + bytes.size();
    while (s != end) {
        const uchar *run = s;
        while (s != end && *s < 0x80 && isPlainJson(*s))
            ++s;
        std::memcpy(d, run, size_t(s - run));
        d += s - run;
        if (s == end)
            break;
        if (*s < 0x80) {
            d = writeEscape(d, *s++);
            continue;
        }
        uint codePoint = 0;
        const int length = sequenceLength(s, end, &codePoint);
        if (length == 0) {
            d = writeReplacement(d);
            ++s;
        } else if (codePoint == 0x2028 || codePoint == 0x2029) {
            d = writeEscape(d, codePoint);
            s += length;
        } else {
            std::memcpy(d, s, size_t(length));
            d += length;
            s += length;
        }
    }
    *d++ = '"';
    out.resize(d - out.constData());
}

} // namespace Tarsin
