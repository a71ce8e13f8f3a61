// Reading of MIME header values with parameters:
//
//   Content-Type: text/plain; charset="utf-8" (a comment); format=flowed
//   Content-Disposition: attachment; filename*0*=utf-8'de'Gr%C3%BC%C3%9Fe;
//    filename*1*=%20aus%20K%C3%B6ln.pdf
//
// The grammar is RFC 2045 section 5.1 (type "/" subtype, then ";"
// attribute "=" value, a value being a token or a quoted string, with
// comments and white space between the parts as RFC 822 allows) and RFC
// 2183 for a disposition type without subtype. RFC 2231 adds, by a "*"
// after the name, continuations ("name*0", "name*1", ... in any order) and
// values with a charset and language, "charset'language'" followed by
// percent-encoded bytes (all sections of one value are joined before they
// are converted, so a character may span two).
//
// Reading is lenient, as mail in the wild needs, and never loses the rest of
// the value over one broken parameter: the parser reports the problem and
// goes on behind the next ";".
// - Folded lines are unfolded: CR and LF count as white space, and inside
//   quoted strings they are dropped.
// - A value that is not a token and not quoted ("filename=my file(1).txt")
//   runs to the next ";".
// - Encoded words of RFC 2047 inside a value that is not RFC 2231, which
//   RFC 2047 section 5 forbids but Outlook and others write
//   (filename="=?UTF-8?B?...?="), are decoded.
// - Raw 8-bit bytes are read as UTF-8, or as ISO 8859-1 where they are not
//   UTF-8; so is a value whose RFC 2231 charset Qt does not know.
// - A name given both plainly and in RFC 2231's form (the plain one for old
//   readers) takes the RFC 2231 value.

#include "common/headerchars_p.h"
#include "common/utf8_p.h"
#include "headerwords/charsetconverter_p.h"

#include <tarsin/headerwords.h>
#include <tarsin/mimeparameters.h>

#include <QtCore/QHash>
#include <QtCore/QStringConverter>

#include <algorithm>

namespace Tarsin {

QString MimeHeaderValue::parameter(QStringView name) const
{
    for (const MimeParameter &p : parameters) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return p.value;
    }
    return QString();
}

bool MimeHeaderValue::hasParameter(QStringView name) const
{
    return std::any_of(parameters.cbegin(), parameters.cend(), [name](const MimeParameter &p) {
        return p.name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void MimeHeaderValue::setParameter(const QString &name, const QString &value)
{
    for (MimeParameter &p : parameters) {
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) {
            p.value = value;
            return;
        }
    }
    parameters.append({name, value, QByteArray(), QByteArray()});
}

namespace {

using Problem = MimeParameterProblem;

// Bytes as text: UTF-8 where they are well-formed UTF-8, else ISO 8859-1.
QString fromRawBytes(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    if (isWellFormedUtf8(p, p + bytes.size()))
        return QString::fromUtf8(bytes);
    return QString::fromLatin1(bytes);
}

// One "name=value" as written, before RFC 2231 sections are put together.
struct RawParameter {
    QByteArray name;
    QByteArray value; // quotes and escapes removed
    qsizetype offset;
};

class Lexer
{
public:
    Lexer(QByteArrayView text, QList<Problem> *problems) : mText(text), mProblems(problems) {}

    bool atEnd() const { return mPos >= mText.size(); }
    char peek() const { return atEnd() ? '\0' : mText[mPos]; }
    qsizetype pos() const { return mPos; }
    void setPos(qsizetype pos) { mPos = pos; }
    void advance() { ++mPos; }

    void report(Problem::Kind kind, const QByteArray &parameter, qsizetype offset) const
    {
        if (mProblems)
            mProblems->append({kind, QString::fromLatin1(parameter), offset});
    }

    // White space and comments.
    void skipCfws()
    {
        while (!atEnd()) {
            const uchar c = uchar(peek());
            if (isFoldingSpace(c))
                advance();
            else if (c == '(')
                skipComment();
            else
                return;
        }
    }

    QByteArrayView token()
    {
        const qsizetype start = mPos;
        while (!atEnd() && isTokenChar(uchar(peek())))
            advance();
        return mText.sliced(start, mPos - start);
    }

    // At a '"': the text of the quoted string, quoted-pairs resolved.
    QByteArray quotedString()
    {
        const qsizetype start = mPos;
        advance();
        QByteArray text;
        while (!atEnd()) {
            const char c = peek();
            advance();
            if (c == '"')
                return text;
            if (c == '\\' && !atEnd()) {
                text += peek();
                advance();
            } else if (c != '\r' && c != '\n') {
                text += c;
            }
        }
        report(Problem::Unterminated, QByteArray(), start);
        return text;
    }

    // Up to the next ';' outside quoted strings and comments, or the end.
    void skipToSemicolon()
    {
        while (!atEnd() && peek() != ';') {
            if (peek() == '"')
                quotedString();
            else if (peek() == '(')
                skipComment();
            else
                advance();
        }
    }

    // An unquoted value: a token, or else everything up to the next ';'
    // with line ends dropped and white space at its end trimmed.
    QByteArray bareValue()
    {
        const qsizetype start = mPos;
        const QByteArrayView word = token();
        skipCfws();
        if (atEnd() || peek() == ';')
            return word.toByteArray();
        mPos = start;
        QByteArray text;
        while (!atEnd() && peek() != ';') {
            if (peek() != '\r' && peek() != '\n')
                text += peek();
            advance();
        }
        while (!text.isEmpty() && isFoldingSpace(uchar(text.back())))
            text.chop(1);
        return text;
    }

private:
    // At a '(': comments nest and hold quoted-pairs (RFC 822 section 3.4.3).
    void skipComment()
    {
        const qsizetype start = mPos;
        int depth = 0;
        while (!atEnd()) {
            const char c = peek();
            advance();
            if (c == '\\') {
                if (!atEnd())
                    advance();
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return;
            }
        }
        report(Problem::Unterminated, QByteArray(), start);
    }

    QByteArrayView mText;
    QList<Problem> *mProblems;
    qsizetype mPos = 0;
};

// The type and the raw parameters of a value.
QString readValue(Lexer &lexer, QList<RawParameter> *raw)
{
    lexer.skipCfws();
    const qsizetype typeStart = lexer.pos();
    QByteArray type = lexer.token().toByteArray();
    lexer.skipCfws();
    bool parameterFirst = false;
    if (!type.isEmpty() && lexer.peek() == '=') {
        // "charset=utf-8" with no type in front
        lexer.report(Problem::MissingType, QByteArray(), typeStart);
        lexer.setPos(typeStart);
        type.clear();
        parameterFirst = true;
    } else {
        if (type.isEmpty())
            lexer.report(Problem::MissingType, QByteArray(), typeStart);
        if (lexer.peek() == '/') {
            lexer.advance();
            lexer.skipCfws();
            type += '/' + lexer.token().toByteArray();
            lexer.skipCfws();
        }
        if (!lexer.atEnd() && lexer.peek() != ';') {
            lexer.report(Problem::UnexpectedText, QByteArray(), lexer.pos());
            lexer.skipToSemicolon();
        }
    }

    for (;;) {
        if (!parameterFirst) {
            if (lexer.atEnd())
                break;
            lexer.advance(); // the ';'
        }
        parameterFirst = false;
        lexer.skipCfws();
        if (lexer.atEnd())
            break;
        if (lexer.peek() == ';')
            continue; // an empty parameter, as in "a;;b" or a ";" at the end
        const qsizetype offset = lexer.pos();
        const QByteArray name = lexer.token().toByteArray();
        lexer.skipCfws();
        if (name.isEmpty() || lexer.peek() != '=') {
            lexer.report(Problem::MalformedParameter, name, offset);
            lexer.skipToSemicolon();
            continue;
        }
        lexer.advance(); // the '='
        lexer.skipCfws();
        QByteArray value;
        if (lexer.peek() == '"') {
            value = lexer.quotedString();
            lexer.skipCfws();
            if (!lexer.atEnd() && lexer.peek() != ';') {
                lexer.report(Problem::UnexpectedText, name, lexer.pos());
                lexer.skipToSemicolon();
            }
        } else {
            value = lexer.bareValue();
        }
        raw->append({name, value, offset});
    }
    return QString::fromLatin1(type).toLower();
}

// RFC 2231 section 4: "%" and two hex digits; a "%" without them stays.
QByteArray percentDecoded(QByteArrayView text)
{
    const auto hex = [](char c) { return isHexDigit(c) ? int(hexValue[uchar(c)]) : -1; };
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0
            && hex(text[i + 2]) >= 0) {
            bytes += char(hex(text[i + 1]) << 4 | hex(text[i + 2]));
            i += 2;
        } else {
            bytes += text[i];
        }
    }
    return bytes;
}

// One RFC 2231 section.
struct Section {
    int number;
    bool encoded;
    QByteArray value;
    qsizetype offset;
};

// Everything given under one name.
struct Group {
    QByteArray name; // as first written, markers removed
    qsizetype offset = 0;
    bool hasPlain = false;
    QByteArray plain;
    bool hasExtended = false;
    QByteArray extended;
    qsizetype extendedOffset = 0;
    QList<Section> sections;
};

// "charset'language'data" of an RFC 2231 value.
struct Extended {
    QByteArray charset;
    QByteArray language;
    QByteArray bytes;
};

Extended splitExtended(const QByteArray &value, const QByteArray &name, qsizetype offset,
                       const Lexer &lexer)
{
    const qsizetype first = value.indexOf('\'');
    const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
    if (second < 0) {
        lexer.report(Problem::MissingCharset, name, offset);
        return {QByteArray(), QByteArray(), percentDecoded(value)};
    }
    return {value.first(first), value.sliced(first + 1, second - first - 1),
            percentDecoded(QByteArrayView(value).sliced(second + 1))};
}

QString converted(const QByteArray &bytes, const QByteArray &charset, const QByteArray &name,
                  qsizetype offset, const Lexer &lexer)
{
    if (!charset.isEmpty()) {
        // The thread's kept converter: opening one for a charset that Qt
        // does not convert itself takes ICU's process-wide lock.
        if (CharsetDecoder *const kept = threadDefaultFlagsDecoder(charset)) {
            if (kept->isValid())
                return kept->convert(bytes);
        } else {
            QStringDecoder decoder(charset.constData());
            if (decoder.isValid())
                return decoder.decode(bytes);
        }
        lexer.report(Problem::UnknownCharset, name, offset);
    }
    return fromRawBytes(bytes);
}

MimeParameter resolve(Group &group, const Lexer &lexer)
{
    MimeParameter parameter;
    parameter.name = QString::fromLatin1(group.name);
    if (!group.sections.isEmpty()) {
        if (group.hasExtended)
            lexer.report(Problem::DuplicateParameter, group.name, group.extendedOffset);
        std::stable_sort(group.sections.begin(), group.sections.end(),
                         [](const Section &a, const Section &b) { return a.number < b.number; });
        QByteArray bytes;
        int expected = 0;
        bool gapReported = false;
        for (qsizetype i = 0; i < group.sections.size(); ++i) {
            const Section &section = group.sections[i];
            if (i > 0 && section.number == group.sections[i - 1].number) {
                lexer.report(Problem::DuplicateSection, group.name, section.offset);
                continue;
            }
            if (section.number != expected && !gapReported) {
                lexer.report(Problem::MissingSection, group.name, section.offset);
                gapReported = true;
            }
            expected = section.number + 1;
            if (section.number == 0 && section.encoded) {
                Extended extended = splitExtended(section.value, group.name, section.offset, lexer);
                parameter.charset = extended.charset;
                parameter.language = extended.language;
                bytes += extended.bytes;
            } else {
                bytes += section.encoded ? percentDecoded(section.value) : section.value;
            }
        }
        parameter.value = converted(bytes, parameter.charset, group.name, group.offset, lexer);
    } else if (group.hasExtended) {
        Extended extended = splitExtended(group.extended, group.name, group.extendedOffset, lexer);
        parameter.charset = extended.charset;
        parameter.language = extended.language;
        parameter.value = converted(extended.bytes, extended.charset, group.name,
                                    group.extendedOffset, lexer);
    } else if (group.plain.contains("=?")) {
        parameter.value = decodeRFC2047String(group.plain, &parameter.charset);
    } else {
        parameter.value = fromRawBytes(group.plain);
    }
    return parameter;
}

} // namespace

MimeHeaderValue parseMimeHeaderValue(QByteArrayView text, QList<MimeParameterProblem> *problems)
{
    const qsizetype earlierProblems = problems ? problems->size() : 0;
    Lexer lexer(text, problems);
    QList<RawParameter> raw;
    MimeHeaderValue value;
    value.type = readValue(lexer, &raw);

    QList<Group> groups;
    QHash<QByteArray, qsizetype> groupOf; // by lower-case name
    for (const RawParameter &p : std::as_const(raw)) {
        const qsizetype star = p.name.indexOf('*');
        const QByteArray base = star < 0 ? p.name : p.name.first(star);
        // After the "*": nothing (a value with charset), or a section
        // number, itself followed by "*" when the section is encoded.
        QByteArrayView marker = star < 0 ? QByteArrayView() : QByteArrayView(p.name).sliced(star + 1);
        const bool encoded = marker.endsWith('*');
        if (encoded)
            marker.chop(1);
        const bool digits = !marker.isEmpty() && marker.size() <= 9
            && std::all_of(marker.begin(), marker.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (base.isEmpty() || (!marker.isEmpty() && !digits) || (encoded && marker.isEmpty())) {
            lexer.report(Problem::MalformedParameter, p.name, p.offset);
            continue;
        }
        const QByteArray key = base.toLower();
        auto found = groupOf.constFind(key);
        if (found == groupOf.cend()) {
            found = groupOf.insert(key, groups.size());
            Group group;
            group.name = base;
            group.offset = p.offset;
            groups.append(group);
        }
        Group &group = groups[*found];
        if (star < 0) {
            if (group.hasPlain) {
                lexer.report(Problem::DuplicateParameter, p.name, p.offset);
            } else {
                group.hasPlain = true;
                group.plain = p.value;
            }
        } else if (marker.isEmpty()) {
            if (group.hasExtended) {
                lexer.report(Problem::DuplicateParameter, p.name, p.offset);
            } else {
                group.hasExtended = true;
                group.extended = p.value;
                group.extendedOffset = p.offset;
            }
        } else {
            group.sections.append({marker.toByteArray().toInt(), encoded, p.value, p.offset});
        }
    }
    for (Group &group : groups)
        value.parameters.append(resolve(group, lexer));
    // Sections and charsets are checked after reading; report in reading order.
    if (problems) {
        std::stable_sort(problems->begin() + earlierProblems, problems->end(),
                         [](const Problem &a, const Problem &b) { return a.offset < b.offset; });
    }
    return value;
}

} // namespace Tarsin
