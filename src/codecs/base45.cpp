// Base45, RFC 9285: groups of three characters from a 45-character alphabet
// stand for two bytes (c + 45 d + 2025 e, high byte first), a final pair of
// characters for one byte.
//
// Decoding never fails. A character outside the alphabet (lower-case letters
// included) counts as 0 after a warning on "lumo.codecs"; a single character
// left at the end is ignored. A group whose value does not fit its bytes
// (above 65535 for three characters, above 255 for a final pair), which RFC
// 9285 section 4 calls invalid, keeps the low 16 bits of its value, as two
// bytes, but is reported too, so corrupt input does not pass unnoticed. Each
// call logs the first few warnings of each kind and then how many it left
// out.

#include <tarsin/codecs.h>

#include "common/logging_p.h"
#include "common/warninglimiter_p.h"

namespace Tarsin {

namespace {

// RFC 9285 section 4, table 1: digits, upper-case letters, space, "$%*+-./:".
constexpr char base45Alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";

constexpr uchar notBase45 = 0xFF;

struct Base45Values {
    uchar value[256];
    constexpr Base45Values() : value()
    {
        for (int c = 0; c < 256; ++c)
            value[c] = notBase45;
        for (int i = 0; i < 45; ++i)
            value[uchar(base45Alphabet[i])] = uchar(i);
    }
};
constexpr Base45Values base45Values;

constexpr WarningKind invalidCharacter = {codecsLog, "invalid base45 character:"};
constexpr WarningKind groupOutOfRange = {codecsLog, "base45 group out of range:"};

quint32 base45Value(char c, WarningLimiter &warnings)
{
    const uchar value = base45Values.value[uchar(c)];
    if (value != notBase45)
        return value;
    if (warnings.admit(invalidCharacter))
        qCWarning(codecsLog) << invalidCharacter.text << c;
    return 0;
}

} // namespace

QByteArray base45Decode(QByteArrayView in)
{
    const qsizetype n = in.size();
    QByteArray result;
    result.reserve((n / 3) * 2 + 2);
    WarningLimiter warnings;

    for (qsizetype i = 0; i + 1 < n; i += 3) {
        // One statement per character, so the warnings come in input order.
        quint32 v = base45Value(in[i], warnings);
        v += 45 * base45Value(in[i + 1], warnings);
        if (i + 2 < n) {
            v += 2025 * base45Value(in[i + 2], warnings);
            if (v > 0xFFFF && warnings.admit(groupOutOfRange))
                qCWarning(codecsLog) << groupOutOfRange.text << in.sliced(i, 3).toByteArray() << v;
            result.append(char((v >> 8) & 0xFF));
            result.append(char(v & 0xFF));
        } else {
            // A final pair stands for one byte.
            if (v > 0xFF) {
                if (warnings.admit(groupOutOfRange))
                    qCWarning(codecsLog) << groupOutOfRange.text << in.sliced(i, 2).toByteArray()
                                         << v;
                result.append(char((v >> 8) & 0xFF));
            }
            result.append(char(v & 0xFF));
        }
    }
    return result;
}

} // namespace Tarsin
