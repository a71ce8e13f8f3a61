// Raw 8-bit bytes in header fields. RFC 5322 allows only ASCII, RFC 6532
// allows UTF-8; old mailers wrote their own charset unencoded. Valid UTF-8
// is taken as UTF-8 (a legacy charset rarely forms it by chance); anything
// else is read in a charset the caller names or, lacking one, the one the
// encoding detector guesses, with windows-1252 (the usual superset of
// ISO 8859-1 in mail) as the last resort.
//
// Encoded words are left alone, 8-bit bytes inside them included: those
// belong to the word's own charset, which the RFC 2047 decoder applies.
#include <tarsin/headerwords.h>
#include <tarsin/velencodingprober.h>

#include "common/ascii_p.h"
#include "common/utf8_p.h"

#include <QtCore/QList>
#include <QtCore/QStringDecoder>

namespace Tarsin {

namespace {

// The end of the encoded word "=?charset?encoding?text?=" that starts at
// from (at its "="), or -1 when none starts there (RFC 2047 section 2, read
// as the decoder reads it: the text runs to the first "?=").
qsizetype encodedWordEnd(QByteArrayView bytes, qsizetype from)
{
    if (from + 1 >= bytes.size() || bytes[from] != '=' || bytes[from + 1] != '?')
        return -1;
    const qsizetype q1 = bytes.indexOf('?', from + 2);
    if (q1 < 0)
        return -1;
    const qsizetype q2 = bytes.indexOf('?', q1 + 1);
    if (q2 < 0)
        return -1;
    const qsizetype close = bytes.indexOf("?=", q2 + 1);
    return close < 0 ? -1 : close + 2;
}

struct Span {
    qsizetype begin;
    qsizetype end;
    bool word;
};

// The bytes cut into text and encoded words; a failed scan is text.
QList<Span> spans(QByteArrayView bytes)
{
    QList<Span> out;
    qsizetype text = 0;
    qsizetype i = bytes.indexOf("=?");
    while (i >= 0) {
        const qsizetype end = encodedWordEnd(bytes, i);
        if (end < 0) {
            i = bytes.indexOf("=?", i + 1);
            continue;
        }
        if (i > text)
            out.append({text, i, false});
        out.append({i, end, true});
        text = end;
        i = bytes.indexOf("=?", end);
    }
    if (text < bytes.size())
        out.append({text, bytes.size(), false});
    return out;
}

// The text converted in charset; false when Qt does not know the charset.
// *clean tells whether every byte converted without error.
bool convertIn(QByteArrayView text, const QByteArray &charset, QString *out, bool *clean)
{
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return false;
    *out = decoder.decode(text);
    *clean = !decoder.hasError();
    return true;
}

QByteArray chooseCharset(QByteArrayView text, const QByteArrayList &charsets)
{
    QString converted;
    bool clean = false;
    if (!charsets.isEmpty()) {
        QByteArray firstKnown;
        for (const QByteArray &charset : charsets) {
            if (!convertIn(text, charset, &converted, &clean))
                continue;
            if (clean)
                return charset;
            if (firstKnown.isEmpty())
                firstKnown = charset;
        }
        if (!firstKnown.isEmpty())
            return firstKnown;
    } else {
        VelEncodingProber prober(VelEncodingProber::Universal);
        prober.feed(text);
        const QByteArray guess = prober.encoding();
        if (guess != "UTF-8" && convertIn(text, guess, &converted, &clean) && clean)
            return guess;
    }
    return QByteArrayLiteral("windows-1252");
}

} // namespace

QByteArray decodeRawHeaderBytes(QByteArrayView bytes, const QByteArrayList &charsets,
                                QByteArray *usedCharset)
{
    if (usedCharset)
        usedCharset->clear();
    if (!containsHighByte(bytes))
        return bytes.toByteArray();
    const QList<Span> parts = spans(bytes);
    QByteArray text; // the 8-bit text outside the words, for the charset choice
    bool utf8 = true;
    for (const Span &span : parts) {
        if (span.word)
            continue;
        const QByteArrayView piece = bytes.sliced(span.begin, span.end - span.begin);
        if (!containsHighByte(piece))
            continue;
        const auto *p = reinterpret_cast<const uchar *>(piece.data());
        utf8 = utf8 && isWellFormedUtf8(p, p + piece.size());
        if (!text.isEmpty())
            text.append(' ');
        text.append(piece);
    }
    if (text.isEmpty())
        return bytes.toByteArray(); // 8-bit bytes only inside encoded words
    if (utf8) {
        if (usedCharset)
            *usedCharset = QByteArrayLiteral("UTF-8");
        return bytes.toByteArray();
    }
    const QByteArray charset = chooseCharset(text, charsets);
    if (usedCharset)
        *usedCharset = charset;
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    QByteArray out;
    out.reserve(bytes.size() * 2);
    for (const Span &span : parts) {
        const QByteArrayView piece = bytes.sliced(span.begin, span.end - span.begin);
        if (span.word || !containsHighByte(piece))
            out.append(piece);
        else
            out.append(QString(decoder.decode(piece)).toUtf8());
    }
    return out;
}

} // namespace Tarsin
