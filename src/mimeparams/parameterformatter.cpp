// Writing of MIME header values with parameters, in the forms that strict
// readers take:
//
// - a value of token characters stands as it is (RFC 2045 section 5.1),
//   unless it holds "*", "'" or "%", at which RFC 2231 readers stop;
// - other printable ASCII is a quoted string, "\"" and "\\" escaped;
// - a value with any other character, with a language, or with "=?" (which
//   readers would take for the start of an RFC 2047 encoded word, see the
//   parser) is written as RFC 2231 section 4 asks: name*=utf-8'language'value, the value's UTF-8
//   bytes percent-encoded except for the characters RFC 2231 calls
//   attribute-char;
// - a parameter too long for one line (78 characters, RFC 5322 section
//   2.1.1) is split into continuations, name*0*=, name*1*= ... (section 3),
//   each on a line of its own; a section holds whole characters, so it
//   never ends inside an escape or a UTF-8 sequence, and the charset and
//   language stand in the first section only.
//
// Parameters are separated by ";" and a blank, or by ";", a line end and a
// blank where the next one would not fit on the line.

#include "common/headerchars_p.h"

#include <tarsin/mimeparameters.h>

namespace Tarsin {

namespace {

constexpr qsizetype maxLineLength = HeaderFolder::maxLineLength;
// A parameter on a line of its own: a blank in front, ";" behind.
constexpr qsizetype maxParameterLength = maxLineLength - 2;

// Characters other than those allowed written as "_".
QByteArray sanitized(QStringView text, bool (*allowed)(uchar), bool slash = false)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        out += (u < 0x80 && (allowed(uchar(u)) || (slash && u == '/'))) ? char(u) : '_';
    }
    return out;
}

bool isPrintableText(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return isPrintableAscii(c); });
}

// The quoted form of printable ASCII text: its length, and the text.
qsizetype quotedLength(QStringView text)
{
    qsizetype length = 2;
    for (QChar c : text)
        length += c == QLatin1Char('"') || c == QLatin1Char('\\') ? 2 : 1;
    return length;
}

void appendQuoted(QByteArray &out, QStringView text)
{
    out += '"';
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            out += '\\';
        out += char(c.unicode());
    }
    out += '"';
}

// The percent-encoded UTF-8 of the character at text[i] into buffer (room
// for 12 bytes); returns its length and sets *units to the UTF-16 units it
// took. A lone surrogate is written as "?", as QString::toUtf8() writes it.
int encodedCharacter(QStringView text, qsizetype i, char *buffer, int *units)
{
    char32_t u = text[i].unicode();
    *units = 1;
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        u = QChar::surrogateToUcs4(char16_t(u), text[i + 1].unicode());
        *units = 2;
    } else if (QChar::isSurrogate(u)) {
        u = '?';
    }
    uchar bytes[4];
    int count = 0;
    if (u < 0x80) {
        bytes[count++] = uchar(u);
    } else if (u < 0x800) {
        bytes[count++] = uchar(0xC0 | u >> 6);
        bytes[count++] = uchar(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        bytes[count++] = uchar(0xE0 | u >> 12);
        bytes[count++] = uchar(0x80 | (u >> 6 & 0x3F));
        bytes[count++] = uchar(0x80 | (u & 0x3F));
    } else {
        bytes[count++] = uchar(0xF0 | u >> 18);
        bytes[count++] = uchar(0x80 | (u >> 12 & 0x3F));
        bytes[count++] = uchar(0x80 | (u >> 6 & 0x3F));
        bytes[count++] = uchar(0x80 | (u & 0x3F));
    }
    int length = 0;
    for (int k = 0; k < count; ++k) {
        if (isAttributeChar(bytes[k]))
            buffer[length++] = char(bytes[k]);
        else
            length = int(writeHexEscape(buffer + length, '%', bytes[k]) - buffer);
    }
    return length;
}

// "name*N" + marker + "=": the start of section N.
QByteArray sectionStart(const QByteArray &name, int number, const char *marker)
{
    return name + '*' + QByteArray::number(number) + marker;
}

// Writes the pieces that must each stand on one line, each behind ";" and
// a blank, or behind ";", a line end and a blank where it would not fit.
// A piece is held until the next comes, as whether a ";" follows it counts.
class Writer
{
public:
    Writer(HeaderFolder &folder) : mFolder(folder) {}

    void piece(QByteArray &&piece)
    {
        if (mHasPending)
            write(true);
        mPending = std::move(piece);
        mHasPending = true;
    }

    void finish()
    {
        if (mHasPending)
            write(false);
        mHasPending = false;
    }

private:
    void write(bool more)
    {
        // The ";" behind the piece must stand on its line too.
        mFolder.append({}, ";");
        mFolder.append(" ", mPending, more ? 1 : 0);
    }

    HeaderFolder &mFolder;
    QByteArray mPending;
    bool mHasPending = false;
};

// One parameter as the pieces that each must stand on one line. Each piece
// is made at its size; nothing the size of the whole value is made besides
// the output.
void formatParameter(const MimeParameter &parameter, Writer &writer)
{
    const QByteArray name = parameter.name.isEmpty()
        ? QByteArrayLiteral("_")
        : sanitized(parameter.name, isAttributeChar);
    const QStringView value = parameter.value;

    // Text that looks like an RFC 2047 encoded word would be decoded by
    // readers that decode them in quoted values; RFC 2231 escapes it.
    if (parameter.language.isEmpty() && isPrintableText(value)
        && !value.contains(QLatin1String("=?"))) {
        const bool unquoted = !value.isEmpty()
            && std::all_of(value.begin(), value.end(),
                           [](QChar c) { return isAttributeChar(uchar(c.unicode())); });
        const qsizetype valueLength = unquoted ? value.size() : quotedLength(value);
        if (name.size() + 1 + valueLength <= maxParameterLength || value.isEmpty()) {
            QByteArray whole;
            whole.reserve(name.size() + 1 + valueLength);
            whole += name;
            whole += '=';
            if (unquoted)
                whole += value.toLatin1();
            else
                appendQuoted(whole, value);
            writer.piece(std::move(whole));
            return;
        }
        // Continuations of quoted strings, as many characters as fit each.
        qsizetype pos = 0;
        for (int number = 0; pos < value.size(); ++number) {
            QByteArray section = sectionStart(name, number, "=");
            qsizetype length = section.size() + 2;
            const qsizetype from = pos;
            while (pos < value.size()) {
                const qsizetype add = value[pos] == QLatin1Char('"') || value[pos] == QLatin1Char('\\') ? 2 : 1;
                if (pos > from && length + add > maxParameterLength)
                    break;
                ++pos;
                length += add;
            }
            appendQuoted(section, value.sliced(from, pos - from));
            writer.piece(std::move(section));
        }
        return;
    }

    const QByteArray head = "utf-8'" + sanitized(QString::fromLatin1(parameter.language),
                                                 isAttributeChar) + '\'';
    char buffer[12];
    int units = 1;
    qsizetype encodedLength = 0;
    for (qsizetype i = 0; i < value.size(); i += units)
        encodedLength += encodedCharacter(value, i, buffer, &units);
    if (name.size() + 2 + head.size() + encodedLength <= maxParameterLength) {
        QByteArray whole = name + "*=" + head;
        for (qsizetype i = 0; i < value.size(); i += units)
            whole.append(buffer, encodedCharacter(value, i, buffer, &units));
        writer.piece(std::move(whole));
        return;
    }
    qsizetype next = 0;
    int number = 0;
    do {
        QByteArray section = sectionStart(name, number, "*=");
        if (number++ == 0)
            section += head;
        const qsizetype empty = section.size();
        while (next < value.size()) {
            const int length = encodedCharacter(value, next, buffer, &units);
            if (section.size() != empty && section.size() + length > maxParameterLength)
                break;
            section.append(buffer, length);
            next += units;
        }
        writer.piece(std::move(section));
    } while (next < value.size());
}

} // namespace

QByteArray formatMimeHeaderValue(const MimeHeaderValue &value, QByteArrayView headerName,
                                 Codec::NewlineType newline)
{
    HeaderFolder folder(headerName.isEmpty() ? 0 : headerName.size() + 2,
                        newline == Codec::NewlineCRLF);
    folder.append({}, sanitized(value.type, isTokenChar, true));
    Writer writer(folder);
    for (const MimeParameter &parameter : value.parameters)
        formatParameter(parameter, writer);
    writer.finish();
    return folder.result();
}

} // namespace Tarsin
