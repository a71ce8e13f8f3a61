// Encoding of header text into one RFC 2047 encoded word.
//
// The text is converted to the requested charset (UTF-8 when the charset
// cannot represent it). The stretch from the first to the last word that
// holds a byte above 127 or an ESC (the ISO 2022 shift, RFC 1468) becomes one
// encoded word; the ASCII words before and after it stay plain. Words are
// separated by spaces only. ISO 8859 charsets get the "Q" encoding, in which
// mostly-ASCII text stays readable, everything else "B" (RFC 2047 section 4).
// The word is not split to respect the 75-character limit of RFC 2047
// section 2; callers fold or split long values themselves.

#include "common/ascii_p.h"
#include "common/headerchars_p.h"
#include "headerwords/charsetconverter_p.h"
#include "headerwords/systemcharset_p.h"

#include <tarsin/codecs.h>

#include <QtCore/QStringConverter>

#include <optional>

namespace Tarsin {

namespace {

// A byte that calls for encoding: non-ASCII, or ESC.
inline bool isMarked(uchar c)
{
    return isHighByte(c) || c == 27;
}

// RFC 2047 section 5 (3) allows more, but letters and digits are safe in
// every position of a header.
inline bool isQLiteral(uchar c)
{
    return isAsciiAlphanumeric(c);
}

void appendQEncoded(QByteArray &out, const char *begin, const char *end)
{
    for (const char *p = begin; p != end; ++p) {
        const uchar c = uchar(*p);
        if (c == ' ') {
            out += '_';
        } else if (isQLiteral(c)) {
            out += char(c);
        } else {
            appendHexEscape(out, '=', c);
        }
    }
}

// The position of the first space at or behind from, or the size.
qsizetype spaceAtOrAfter(const QByteArray &bytes, qsizetype from)
{
    const qsizetype space = bytes.indexOf(' ', from);
    return space < 0 ? bytes.size() : space;
}

} // namespace

QByteArray encodeRFC2047String(QStringView src, const QByteArray &charset)
{
    // Opening a converter for a charset that Qt does not convert itself
    // takes ICU's process-wide lock, so each thread keeps its own. The label
    // is a view: a copy of the caller's array would write its reference
    // count, which other threads may share.
    std::optional<CharsetEncoder> own;
    CharsetEncoder *encoder = threadCharsetEncoder(charset);
    if (!encoder) {
        own.emplace();
        own->open(charset);
        encoder = &*own;
    }
    QStringEncoder system(QStringConverter::System);
    const char *const converterName = encoder->isValid() ? encoder->name() : system.name();
    QByteArrayView label = converterName;
    if (encoder->isValid() && !charset.isEmpty())
        label = charset;
    // Qt 6.4 names its system converter "Locale", which is no charset name.
    QByteArray systemLabel;
    if (qstrcmp(converterName, "Locale") == 0) {
        systemLabel = realCharsetName(converterName);
        label = systemLabel;
    }

    bool unrepresentable = false;
    QByteArray bytes;
    if (encoder->isValid()) {
        bytes = encoder->encode(src, &unrepresentable);
    } else {
        bytes = QByteArray(system.encode(src));
        unrepresentable = system.hasError();
    }
    if (unrepresentable) {
        label = "UTF-8";
        bytes = src.toUtf8();
    }

    const bool useQ = label.contains("8859-");

    // Start: behind the last space before the first marked byte.
    qsizetype start = 0;
    qsizetype firstMarked = -1;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar c = uchar(bytes.at(i));
        if (c == ' ') {
            start = i + 1;
        } else if (isMarked(c)) {
            firstMarked = i;
            break;
        }
    }
    if (firstMarked < 0)
        return bytes;

    // End: the first space behind the last marked byte.
    qsizetype lastMarked = firstMarked;
    for (qsizetype i = bytes.size() - 1; i > firstMarked; --i) {
        if (isMarked(uchar(bytes.at(i)))) {
            lastMarked = i;
            break;
        }
    }
    const qsizetype end = spaceAtOrAfter(bytes, lastMarked);

    const qsizetype wrapped = end - start;
    QByteArray out;
    out.reserve(start + label.size() + 7 + (useQ ? 3 * wrapped : 4 * ((wrapped + 2) / 3))
                + (bytes.size() - end));
    out.append(bytes.constData(), start);
    out += "=?";
    out.append(label);
    if (useQ) {
        out += "?Q?";
        appendQEncoded(out, bytes.constData() + start, bytes.constData() + end);
    } else {
        out += "?B?";
        out += QByteArray::fromRawData(bytes.constData() + start, wrapped).toBase64();
    }
    out += "?=";
    out.append(bytes.constData() + end, bytes.size() - end);
    return out;
}

} // namespace Tarsin
