// Raw 8-bit bytes in header fields. RFC 5322 allows only ASCII, RFC 6532
// allows UTF-8; old mailers wrote their own charset unencoded. Valid UTF-8
// is taken as UTF-8 (a legacy charset rarely forms it by chance); anything
// else is read in a charset the caller names or, lacking one, the one the
// encoding detector guesses, with windows-1252 (the usual superset of
// ISO 8859-1 in mail) as the last resort.
#include <tarsin/codecs.h>
#include <tarsin/velencodingprober.h>

#include "common/utf8_p.h"

#include <QtCore/QStringDecoder>

namespace Tarsin {

namespace {

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

// The bytes converted in charset; false when Qt does not know the charset.
// *clean tells whether every byte converted without error.
bool convertIn(QByteArrayView bytes, const QByteArray &charset, QString *text, bool *clean)
{
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return false;
    *text = decoder.decode(bytes);
    *clean = !decoder.hasError();
    return true;
}

} // namespace

QString decodeRawHeaderBytes(QByteArrayView bytes, const QByteArrayList &charsets,
                             QByteArray *usedCharset)
{
    if (usedCharset)
        usedCharset->clear();
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    const auto *begin = reinterpret_cast<const uchar *>(bytes.data());
    if (isWellFormedUtf8(begin, begin + bytes.size())) {
        if (usedCharset)
            *usedCharset = QByteArrayLiteral("UTF-8");
        return QString::fromUtf8(bytes);
    }

    QString text;
    bool clean = false;
    if (!charsets.isEmpty()) {
        QString firstText;
        QByteArray firstKnown;
        for (const QByteArray &charset : charsets) {
            if (!convertIn(bytes, charset, &text, &clean))
                continue;
            if (clean) {
                if (usedCharset)
                    *usedCharset = charset;
                return text;
            }
            if (firstKnown.isEmpty()) {
                firstKnown = charset;
                firstText = text;
            }
        }
        if (!firstKnown.isEmpty()) {
            if (usedCharset)
                *usedCharset = firstKnown;
            return firstText;
        }
    } else {
        VelEncodingProber prober(VelEncodingProber::Universal);
        prober.feed(bytes);
        const QByteArray guess = prober.encoding();
        if (guess != "UTF-8" && convertIn(bytes, guess, &text, &clean) && clean) {
            if (usedCharset)
                *usedCharset = guess;
            return text;
        }
    }
    static const QByteArray lastResort = QByteArrayLiteral("windows-1252");
    convertIn(bytes, lastResort, &text, &clean);
    if (usedCharset)
        *usedCharset = lastResort;
    return text;
}

} // namespace Tarsin
