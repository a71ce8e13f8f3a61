// UTF-8 validation after RFC 3629 section 4, with ASCII runs taken eight
// bytes at a time, and pieces of UTF-8 text as QString.

#include "common/utf8_p.h"
#include "common/swar_p.h"

#include <QtCore/QStringConverter>

#include <cstring>

namespace Tarsin {

bool isWellFormedUtf8(const uchar *p, const uchar *const end)
{
    while (p != end) {
        // ASCII runs eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            memcpy(&word, p, 8);
            if (word & highBits)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const uchar c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        qsizetype length;
        uchar low = 0x80;
        uchar high = 0xBF;
        if (c < 0xC2) {
            return false; // continuation byte or overlong two-byte form
        } else if (c < 0xE0) {
            length = 2;
        } else if (c < 0xF0) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0; // overlong
            else if (c == 0xED)
                high = 0x9F; // surrogates
        } else if (c < 0xF5) {
            length = 4;
            if (c == 0xF0)
                low = 0x90; // overlong
            else if (c == 0xF4)
                high = 0x8F; // above U+10FFFF
        } else {
            return false;
        }
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (qsizetype i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
        }
        p += length;
    }
    return true;
}

QString utf8PieceToText(QByteArrayView bytes)
{
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace Tarsin
