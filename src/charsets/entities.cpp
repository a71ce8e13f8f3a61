// HTML/SGML character references (HTML 4.01 section 5.3, ISO 8879): named
// ones ("eacute", looked up in the generated entity table), decimal ones
// ("#233") and hexadecimal ones ("#xE9", "#XE9").
//
// Where it is lenient or strict:
// - fromEntity() takes a named entity only bare ("amp", not "&amp" or
//   "amp;"); a numeric one may carry the leading "&" ("&#233").
// - Digits are read by Qt's integer parsing for the base, so what it accepts
//   counts: leading zeros, a "+", surrounding white space, and "0x" after
//   "#x". Zero, negative values and values beyond the range of a signed
//   32-bit integer are not characters.
// - A QChar holds one UTF-16 code unit, so fromEntity() gives the null
//   character for values above U+FFFF, while resolveEntities() writes the
//   surrogate pair for U+10000 to U+10FFFF.
// - resolveEntities() leaves everything it does not recognise as it stood:
//   "&;", "& amp;", "&nosuch;", "&#0x41;".

#include <tarsin/velcharsets.h>

#include "charsets/entitytable_p.h"

#include <algorithm>
#include <string_view>

namespace Tarsin {

const EntityEntry *lookupEntity(QByteArrayView name)
{
    if (name.size() < 2 || name.size() > 8)
        return nullptr;
    const std::string_view key(name.data(), size_t(name.size()));
    const EntityEntry *const end = entityTable + entityTableSize;
    const EntityEntry *const it = std::lower_bound(
        entityTable, end, key,
        [](const EntityEntry &entry, std::string_view k) { return std::string_view(entry.name) < k; });
    if (it == end || std::string_view(it->name) != key)
        return nullptr;
    return it;
}

} // namespace Tarsin

namespace {

using Tarsin::lookupEntity;

// The longest entity name; also the longest prefix fromEntity(str, len) tries.
constexpr int maxEntityLength = 8;
constexpr char32_t lastBmpCharacter = 0xFFFF;
constexpr char32_t lastCodePoint = 0x10FFFF;

// The value that str names as an entity, or 0 when it names none. Numeric
// references give their full value, which may lie beyond U+10FFFF.
char32_t entityValue(QStringView str)
{
    if (str.isEmpty())
        return 0;
    const qsizetype p = str.front() == u'&' ? 1 : 0;
    if (str.size() >= p + 2 && str.at(p) == u'#') {
        // Setting bit 0x20 folds "X" to "x".
        const bool hex = (str.at(p + 1).unicode() | 0x20) == u'x';
        bool ok = false;
        const int value = str.mid(hex ? p + 2 : p + 1).toInt(&ok, hex ? 16 : 10);
        return ok && value > 0 ? char32_t(value) : 0;
    }
    // Named: the whole text, "&" included, as Latin-1 bytes (a character
    // beyond Latin-1 becomes "?", as QString::toLatin1 writes it; no name
    // holds one).
    if (str.size() > maxEntityLength)
        return 0;
    char name[maxEntityLength];
    for (qsizetype i = 0; i < str.size(); ++i) {
        const char16_t c = str.at(i).unicode();
        name[i] = c <= 0xFF ? char(c) : '?';
    }
    const Tarsin::EntityEntry *entry = lookupEntity(QByteArrayView(name, str.size()));
    return entry ? entry->codePoint : 0;
}

} // namespace

QChar VelCharsets::fromEntity(QStringView str)
{
    const char32_t value = entityValue(str);
    return value <= lastBmpCharacter ? QChar(char16_t(value)) : QChar();
}

QChar VelCharsets::fromEntity(QStringView str, int &len)
{
    // Longest prefix first. The limit, not the prefix size, is reported, so
    // a match on a text shorter than the limit gives the limit.
    for (len = maxEntityLength; len > 0; --len) {
        const char32_t value = entityValue(str.left(std::min<qsizetype>(len, str.size())));
        if (value == 0)
            continue;
        if (value <= lastBmpCharacter)
            return QChar(char16_t(value));
        // A numeric reference too large for a QChar: cutting digits off it
        // would name some other character, so the search ends here.
        break;
    }
    len = 0;
    return QChar();
}

QString VelCharsets::toEntity(const QChar &ch)
{
    // Hexadecimal character reference, HTML 4.01 section 5.3.1.
    return QString::asprintf("&#x%x;", unsigned(ch.unicode()));
}

QString VelCharsets::resolveEntities(const QString &text)
{
    qsizetype i = text.indexOf(u'&');
    if (i < 0)
        return text;

    // The result is never longer than text: a reference of at least three
    // code units becomes one or two.
    QString out;
    out.reserve(text.size());
    out.append(QStringView(text).left(i));

    // Position in out of the "&" that may start an entity, or -1. A later "&"
    // moves it; a ";" ends the attempt, whether it resolves or not, so the
    // replacement is never looked at again.
    qsizetype mark = -1;
    const QChar *const s = text.constData();
    const qsizetype size = text.size();
    while (i < size) {
        const QChar c = s[i];
        if (c == u'&') {
            mark = out.size();
            out.append(c);
            ++i;
        } else if (c == u';' && mark >= 0) {
            const QStringView name = QStringView(out).mid(mark + 1);
            const char32_t value = name.isEmpty() ? 0 : entityValue(name);
            if (value != 0 && value <= lastCodePoint) {
                out.truncate(mark);
                if (QChar::requiresSurrogates(value)) {
                    out.append(QChar(QChar::highSurrogate(value)));
                    out.append(QChar(QChar::lowSurrogate(value)));
                } else {
                    out.append(QChar(char16_t(value)));
                }
            } else {
                out.append(c);
            }
            mark = -1;
            ++i;
        } else {
            // Copy the run up to the next "&" or ";" in one step.
            qsizetype j = i + 1;
            while (j < size && s[j] != u'&' && s[j] != u';')
                ++j;
            out.append(s + i, j - i);
            i = j;
        }
    }
    return out;
}
