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

// A value that may stand unquoted. "*", "'" and "%" are token characters,
// but readers that take values by RFC 2231's rules stop at them.
bool standsUnquoted(QByteArrayView text)
{
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](char c) { return isAttributeChar(uchar(c)); });
}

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
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return isPrintableAscii(c.unicode()); });
}

// The percent-encoded UTF-8 of each character of text, one entry each.
QList<QByteArray> encodedCharacters(QStringView text)
{
    QList<QByteArray> characters;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        QByteArray encoded;
        for (const char c : text.sliced(i, length).toUtf8()) {
            const uchar u = uchar(c);
            if (isAttributeChar(u))
                encoded += c;
            else
                appendHexEscape(encoded, '%', u);
        }
        characters.append(encoded);
        i += length - 1;
    }
    return characters;
}

// "name*N" + marker + "=": the start of section N.
QByteArray sectionStart(const QByteArray &name, int number, const char *marker)
{
    return name + '*' + QByteArray::number(number) + marker;
}

// One parameter as the pieces that each must stand on one line.
QList<QByteArray> formatParameter(const MimeParameter &parameter)
{
    const QByteArray name = parameter.name.isEmpty()
        ? QByteArrayLiteral("_")
        : sanitized(parameter.name, isAttributeChar);

    // Text that looks like an RFC 2047 encoded word would be decoded by
    // readers that decode them in quoted values; RFC 2231 escapes it.
    if (parameter.language.isEmpty() && isPrintableText(parameter.value)
        && !parameter.value.contains(QLatin1String("=?"))) {
        const QByteArray text = parameter.value.toLatin1();
        const QByteArray whole = name + '=' + (standsUnquoted(text) ? text : quotedString(text));
        if (whole.size() <= maxParameterLength || text.isEmpty())
            return {whole};
        // Continuations of quoted strings, as many characters as fit each.
        QList<QByteArray> sections;
        qsizetype pos = 0;
        while (pos < text.size()) {
            const QByteArray start = sectionStart(name, int(sections.size()), "=");
            QByteArray chunk;
            qsizetype length = start.size() + 2;
            while (pos < text.size()) {
                const qsizetype add = text[pos] == '"' || text[pos] == '\\' ? 2 : 1;
                if (!chunk.isEmpty() && length + add > maxParameterLength)
                    break;
                chunk += text[pos++];
                length += add;
            }
            sections.append(start + quotedString(chunk));
        }
        return sections;
    }

    const QByteArray head = "utf-8'" + sanitized(QString::fromLatin1(parameter.language),
                                                 isAttributeChar) + '\'';
    const QList<QByteArray> characters = encodedCharacters(parameter.value);
    QByteArray whole = name + "*=" + head;
    for (const QByteArray &c : characters)
        whole += c;
    if (whole.size() <= maxParameterLength)
        return {whole};
    QList<QByteArray> sections;
    qsizetype next = 0;
    do {
        QByteArray section = sectionStart(name, int(sections.size()), "*=");
        if (sections.isEmpty())
            section += head;
        const qsizetype empty = section.size();
        while (next < characters.size()
               && (section.size() == empty
                   || section.size() + characters[next].size() <= maxParameterLength))
            section += characters[next++];
        sections.append(section);
    } while (next < characters.size());
    return sections;
}

} // namespace

QByteArray formatMimeHeaderValue(const MimeHeaderValue &value, QByteArrayView headerName,
                                 Codec::NewlineType newline)
{
    QList<QByteArray> pieces;
    for (const MimeParameter &parameter : value.parameters)
        pieces += formatParameter(parameter);

    HeaderFolder folder(headerName.isEmpty() ? 0 : headerName.size() + 2,
                        newline == Codec::NewlineCRLF);
    folder.append({}, sanitized(value.type, isTokenChar, true));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The ";" behind the piece must stand on its line too.
        const qsizetype semicolon = i + 1 < pieces.size() ? 1 : 0;
        folder.append({}, ";");
        folder.append(" ", pieces[i], semicolon);
    }
    return folder.result();
}

} // namespace Tarsin
