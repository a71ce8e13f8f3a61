// The writers of header syntax that several layers share: quoted strings
// (RFC 5322 section 3.2.4) and lines folded at 78 characters (section
// 2.2.3).

#include "common/headerchars_p.h"

#include <cstring>

namespace Tarsin {

QByteArray quotedString(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

// mLineHasText starts false, so the first piece stays on the current line, however long it is.
HeaderFolder::HeaderFolder(qsizetype firstColumn, bool crlf)
    : mColumn(firstColumn), mNewline(crlf ? "\r\n" : "\n")
{
}

void HeaderFolder::fold()
{
    const qsizetype at = mOut.size();
    // The second character of "\n" is its terminating NUL, so LF gives 1 and CR LF 2.
    const qsizetype length = mNewline[1] ? 2 : 1;
    mOut.resize(at + length);
    memcpy(mOut.data() + at, mNewline, size_t(length));
    // The whitespace appended next opens the new line; a cleared mLineHasText bars another fold
    // before it.
    mColumn = 0;
    mLineHasText = false;
}

void HeaderFolder::append(QByteArrayView whitespace, QByteArrayView bytes, qsizetype reserve)
{
    // With no reserve, at column 70 a space and 7 bytes reach 78 and stay; 8 bytes make 79 and
    // fold.
    if (canFold(whitespace) && !bytes.isEmpty()
        && mColumn + whitespace.size() + bytes.size() + reserve > maxLineLength)
        fold();
    mOut += whitespace;
    mOut += bytes;
    mColumn += whitespace.size() + bytes.size();
    mLineHasText = true;
}

char *HeaderFolder::appendSpace(QByteArrayView whitespace, qsizetype size)
{
    if (canFold(whitespace) && mColumn + whitespace.size() + size > maxLineLength)
        fold();
    // Taken after fold(), which grows mOut; the pointer returned holds only until mOut changes
    // again.
    const qsizetype at = mOut.size();
    mOut.resize(at + whitespace.size() + size);
    char *const d = mOut.data() + at;
    if (whitespace.size() == 1)
        *d = whitespace[0];
    else if (!whitespace.isEmpty())
        memcpy(d, whitespace.data(), size_t(whitespace.size()));
    mColumn += whitespace.size() + size;
    mLineHasText = true;
    return d + whitespace.size();
}

} // namespace Tarsin
