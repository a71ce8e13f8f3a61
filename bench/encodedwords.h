// RFC 2047 encoded words for the generated header corpora of the benchmarks
// (header decoding, address lists), made with Qt alone rather than with
// Tarsin's own encoder.

#ifndef TARSIN_BENCH_ENCODEDWORDS_H
#define TARSIN_BENCH_ENCODEDWORDS_H

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace TarsinBench {

// "=?UTF-8?B?...?=" of UTF-8 text (RFC 2047 section 4.1).
inline QByteArray bWord(const char *utf8)
{
    return "=?UTF-8?B?" + QByteArray(utf8).toBase64() + "?=";
}

// "=?ISO-8859-1?Q?...?=" of UTF-8 text that Latin-1 can hold: "_" for the
// space, letters and digits as they are, every other byte as "=XX"
// (RFC 2047 section 4.2).
inline QByteArray qWord(const char *utf8)
{
    const QByteArray latin1 = QString::fromUtf8(utf8).toLatin1();
    QByteArray out = "=?ISO-8859-1?Q?";
    for (const char ch : latin1) {
        const uchar c = uchar(ch);
        if (c == ' ')
            out += '_';
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += char(c);
        else
            out += '=' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
    }
    return out + "?=";
}

} // namespace TarsinBench

#endif // TARSIN_BENCH_ENCODEDWORDS_H
