// The keyword lines of a yEnc 1.3 post: writing "=ybegin", "=ypart" and
// "=yend" for the encoder, reading their fields for the decoder, and the
// checks of YencInfo that compare what the lines announce with the data.
//
// Reading is lenient: fields come in any order, unknown ones are skipped,
// name= of "=ybegin" runs to the end of its line (blanks included), and a
// value that is not a number reads as absent.

#include "codecs/yencpost_p.h"

#include "common/headerchars_p.h"

#include <optional>

namespace Tarsin {

namespace Yenc {

namespace {

void appendNumber(QByteArray &out, const char *key, qint64 value)
{
    out += key;
    out += QByteArray::number(value);
}

void appendHex(QByteArray &out, const char *key, quint32 value)
{
    out += key;
    out += QByteArray::number(value, 16).rightJustified(8, '0');
}

void appendLineEnd(QByteArray &out, Codec::NewlineType newline)
{
    if (newline == Codec::NewlineCRLF)
        out += '\r';
    out += '\n';
}

// The value of a decimal field, or -1 when it is empty, holds another
// character or is implausibly large.
qint64 decimalValue(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

int intValue(QByteArrayView text)
{
    const qint64 value = decimalValue(text);
    return value >= 0 && value <= std::numeric_limits<int>::max() ? int(value) : 0;
}

std::optional<quint32> hexValue(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 8)
        return std::nullopt;
    quint32 value = 0;
    for (const char c : text) {
        const quint8 digit = Tarsin::hexValue[uchar(c)];
        if (digit == Tarsin::noHexValue)
            return std::nullopt;
        value = value << 4 | digit;
    }
    return value;
}

// Calls field(key, value) for each "key=value" of a keyword line (the text
// behind the keyword). In "=ybegin", name= is the last field and runs to
// the end of the line, blanks included; trailing blanks and the CR go.
template<typename Field>
void forEachField(QByteArrayView line, bool nameRunsToEnd, Field field)
{
    while (!line.isEmpty() && (line.back() == '\r' || isBlank(line.back())))
        line.chop(1);
    qsizetype pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && isBlank(line[pos]))
            ++pos;
        qsizetype end = pos;
        while (end < line.size() && !isBlank(line[end]))
            ++end;
        const QByteArrayView token = line.sliced(pos, end - pos);
        const qsizetype equals = token.indexOf('=');
        if (equals > 0) {
            const QByteArrayView key = token.first(equals);
            if (nameRunsToEnd && key == "name") {
                field(key, line.sliced(pos + equals + 1));
                return;
            }
            field(key, token.sliced(equals + 1));
        }
        pos = end;
    }
}

} // namespace

int effectiveLineLength(int lineLength)
{
    return lineLength >= 1 && lineLength <= maxLineLength ? lineLength : defaultLineLength;
}

QByteArray headerLines(const YencFields &fields, Codec::NewlineType newline)
{
    QByteArray out("=ybegin");
    if (fields.part > 0) {
        appendNumber(out, " part=", fields.part);
        if (fields.total > 0)
            appendNumber(out, " total=", fields.total);
    }
    appendNumber(out, " line=", effectiveLineLength(fields.lineLength));
    if (fields.size >= 0)
        appendNumber(out, " size=", fields.size);
    out += " name=";
    QByteArray name = fields.name;
    for (char &c : name) {
        if (c == '\r' || c == '\n' || c == '\0')
            c = '_';
    }
    out += name;
    appendLineEnd(out, newline);
    if (fields.part > 0 && (fields.partBegin > 0 || fields.partEnd > 0)) {
        appendNumber(out, "=ypart begin=", fields.partBegin);
        appendNumber(out, " end=", fields.partEnd);
        appendLineEnd(out, newline);
    }
    return out;
}

QByteArray trailerLine(qint64 size, int part, quint32 crc, std::optional<quint32> fileCrc32,
                       Codec::NewlineType newline)
{
    QByteArray out("=yend");
    appendNumber(out, " size=", size);
    if (part > 0) {
        appendNumber(out, " part=", part);
        appendHex(out, " pcrc32=", crc);
        if (fileCrc32)
            appendHex(out, " crc32=", *fileCrc32);
    } else {
        appendHex(out, " crc32=", crc);
    }
    appendLineEnd(out, newline);
    return out;
}

void readBeginFields(QByteArrayView line, YencInfo &info)
{
    forEachField(line, true, [&info](QByteArrayView key, QByteArrayView value) {
        if (key == "line")
            info.lineLength = intValue(value);
        else if (key == "size")
            info.size = decimalValue(value);
        else if (key == "part")
            info.part = intValue(value);
        else if (key == "total")
            info.total = intValue(value);
        else if (key == "name")
            info.name = value.toByteArray();
    });
}

void readPartFields(QByteArrayView line, YencInfo &info)
{
    forEachField(line, false, [&info](QByteArrayView key, QByteArrayView value) {
        if (key == "begin")
            info.partBegin = qMax<qint64>(0, decimalValue(value));
        else if (key == "end")
            info.partEnd = qMax<qint64>(0, decimalValue(value));
    });
}

void readEndFields(QByteArrayView line, YencInfo &info)
{
    forEachField(line, false, [&info](QByteArrayView key, QByteArrayView value) {
        if (key == "size")
            info.endSize = decimalValue(value);
        else if (key == "part")
            info.endPart = intValue(value);
        else if (key == "pcrc32")
            info.partCrc32 = hexValue(value);
        else if (key == "crc32")
            info.crc32 = hexValue(value);
    });
}

} // namespace Yenc

// The checks

bool YencInfo::sizeMatches() const
{
    if (!foundEnd || endSize != decodedSize)
        return false;
    if (part == 0)
        return size < 0 || size == decodedSize;
    if (partBegin > 0 || partEnd > 0)
        return partBegin > 0 && partEnd >= partBegin - 1 && partEnd - partBegin + 1 == decodedSize;
    return true;
}

namespace {

// crc32= speaks of the whole file; it applies when this post holds all of it.
bool holdsWholeFile(const YencInfo &info)
{
    return info.part == 0 || (info.partBegin == 1 && info.size >= 0 && info.partEnd == info.size);
}

} // namespace

bool YencInfo::hasCrc() const
{
    return partCrc32.has_value() || (crc32.has_value() && holdsWholeFile(*this));
}

bool YencInfo::crcMatches() const
{
    if (!hasCrc())
        return false;
    if (partCrc32 && *partCrc32 != decodedCrc32)
        return false;
    if (crc32 && holdsWholeFile(*this) && *crc32 != decodedCrc32)
        return false;
    return true;
}

} // namespace Tarsin
