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

#include "common/ascii_p.h"
#include "common/headerchars_p.h"
#include "common/utf8_p.h"
#include "common/warninglimiter_p.h"
#include "headerwords/charsetconverter_p.h"
#include "headerwords/rfc2047decoder_p.h"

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

// Problems of one kind reported per call: a hostile value may hold
// millions, and a reader needs the first few.
constexpr int maxProblemsPerKind = 16;
constexpr int problemKinds = Problem::UnknownCharset + 1;

// A value given as "" is there and empty, not absent.
QString present(QString text)
{
    return text.isNull() ? QString::fromLatin1("") : text;
}

// Bytes as text: UTF-8 where they are well-formed UTF-8 (EF BB BF at the
// start being U+FEFF, a character of the value), else ISO 8859-1.
QString fromRawBytes(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    if (isWellFormedUtf8(p, p + bytes.size()))
        return present(utf8PieceToText(bytes));
    return present(QString::fromLatin1(bytes));
}

class Lexer
{
public:
    // problems null: a lexer that reports nothing (one that reads again
    // what was read before).
    Lexer(QByteArrayView text, QList<Problem> *problems) : mText(text), mProblems(problems) {}

    bool atEnd() const { return mPos >= mText.size(); }
    char peek() const { return atEnd() ? '\0' : mText[mPos]; }
    qsizetype pos() const { return mPos; }
    void setPos(qsizetype pos) { mPos = pos; }
    void advance() { ++mPos; }
    QByteArrayView text() const { return mText; }

    void report(Problem::Kind kind, QByteArrayView parameter, qsizetype offset)
    {
        if (mProblems && mReported[kind]++ < maxProblemsPerKind)
            mProblems->append({kind, QString::fromLatin1(parameter), offset});
    }

    // White space and comments. With stopAtSemicolon a ";" inside a
    // comment ends the skipping there; the result tells whether it did.
    bool skipCfws(bool stopAtSemicolon = false)
    {
        while (!atEnd()) {
            const uchar c = uchar(peek());
            if (isFoldingSpace(c))
                advance();
            else if (c == '(' && !skipComment(stopAtSemicolon))
                return false;
            else if (c != '(')
                return true;
        }
        return true;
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
        QByteArray text("");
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
        report(Problem::Unterminated, QByteArrayView(), start);
        return text;
    }

    // At a '"': the text of the quoted string as a view of the value, where
    // it holds no quoted-pair and no line end (*copy then stays null), else
    // in *copy.
    QByteArrayView quotedText(QByteArray *copy)
    {
        const qsizetype end = mPos + 1 + quotedLength();
        if (end < mText.size() && mText[end] == '"') {
            const QByteArrayView text = mText.sliced(mPos + 1, end - mPos - 1);
            mPos = end + 1;
            return text;
        }
        *copy = quotedString();
        return *copy;
    }

    // Up to the next ';' outside quoted strings and comments, or the end.
    void skipToSemicolon()
    {
        while (!atEnd() && peek() != ';') {
            if (peek() == '"')
                quotedString();
            else if (peek() == '(')
                skipComment(false);
            else
                advance();
        }
    }

    // An unquoted value: a token followed by nothing but white space and
    // comments up to ';' or the end, or else everything up to the next ';'
    // (*ranOn set) with line ends dropped and white space at its end
    // trimmed.
    //
    // A comment may hold ';', so the look past the token may end far behind
    // the ';' at which a value that runs on stops, and the text between is
    // then read again as the next parameters. Text that one look has
    // covered is not looked through again beyond a ';' (the look stops
    // there, as at text), which keeps reading linear whatever the nesting of
    // comments and semicolons.
    // The token is a view of the value; a value that runs on is made in
    // *copy.
    QByteArrayView bareValue(bool *ranOn, QByteArray *copy)
    {
        const qsizetype start = mPos;
        const QByteArrayView word = token();
        const bool whole = skipCfws(mPos < mLookedAhead);
        mLookedAhead = qMax(mLookedAhead, mPos);
        *ranOn = !whole || !(atEnd() || peek() == ';');
        if (!*ranOn)
            return word;
        mPos = start;
        *copy = runOn();
        return *copy;
    }

    // The text up to the next ';' or the end, line ends dropped and white
    // space at its end trimmed.
    QByteArray runOn()
    {
        const qsizetype end = qMax(mPos, mText.indexOf(';', mPos) < 0 ? mText.size()
                                                                        : mText.indexOf(';', mPos));
        QByteArray text;
        text.reserve(end - mPos);
        for (const char c : mText.sliced(mPos, end - mPos)) {
            if (c != '\r' && c != '\n')
                text += c;
        }
        mPos = end;
        while (!text.isEmpty() && isFoldingSpace(uchar(text.back())))
            text.chop(1);
        return text;
    }

private:
    // At a '"': the length of its text up to the first '"', '\\', CR or
    // LF (or the end).
    qsizetype quotedLength() const
    {
        qsizetype end = mPos + 1;
        while (end < mText.size() && mText[end] != '"' && mText[end] != '\\' && mText[end] != '\r'
               && mText[end] != '\n')
            ++end;
        return end - mPos - 1;
    }

    // At a '(': comments nest and hold quoted-pairs (RFC 822 section 3.4.3).
    // false when stopAtSemicolon and a ';' came first; the position is then
    // at the ';'.
    bool skipComment(bool stopAtSemicolon)
    {
        const qsizetype start = mPos;
        int depth = 0;
        while (!atEnd()) {
            const char c = peek();
            if (c == ';' && stopAtSemicolon)
                return false;
            advance();
            if (c == '\\') {
                if (!atEnd())
                    advance();
            } else if (c == '(') {
                ++depth;
            } else if (c == ')' && --depth == 0) {
                return true;
            }
        }
        report(Problem::Unterminated, QByteArrayView(), start);
        return true;
    }

    QByteArrayView mText;
    QList<Problem> *mProblems;
    qsizetype mPos = 0;
    qsizetype mLookedAhead = 0; // how far a look past a value got
    int mReported[problemKinds] = {};
};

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

// "charset'language'data" of an RFC 2231 value.
struct Extended {
    QByteArray charset;
    QByteArray language;
    QByteArray bytes;
};

// One RFC 2231 section, by where its parameter starts; its value is read
// again from there when the sections are joined, which keeps a section as
// small as the shortest one can be written ("a*1=b;").
struct Section {
    qsizetype offset;
    quint32 group;
    quint32 numberAndFlags; // the number, and:
    static constexpr quint32 Encoded = 1u << 31; // "name*N*="
    static constexpr quint32 RanOn = 1u << 30;   // a bare value that ran on to the ';'
    quint32 number() const { return numberAndFlags & ~(Encoded | RanOn); }
};

// The distinct names (without regard to case) of a value's parameters, by
// where each first stands, in an open table like the parser's: a first
// reading of a long value counts them, so that the second makes its list of
// parameters at its size once instead of growing it.
class NameCounter
{
public:
    explicit NameCounter(QByteArrayView text) : mText(text) {}

    qsizetype count() const { return mStarts.size(); }

    void add(QByteArrayView base)
    {
        if (2 * (mStarts.size() + 1) > mSlots.size())
            rehash(qMax<qsizetype>(16, 2 * mSlots.size()));
        const size_t mask = size_t(mSlots.size() - 1);
        for (size_t i = nameHash(base) & mask;; i = (i + 1) & mask) {
            const quint32 slot = mSlots[qsizetype(i)];
            if (slot == 0) {
                mSlots[qsizetype(i)] = quint32(mStarts.size() + 1);
                mStarts.append(base.data() - mText.data());
                return;
            }
            if (QLatin1StringView(nameAt(slot - 1)).compare(QLatin1StringView(base), Qt::CaseInsensitive) == 0)
                return;
        }
    }

    // The hash of a name in lower case, seeded per process.
    static size_t nameHash(QByteArrayView name)
    {
        char small[64];
        QByteArray large;
        char *lower = small;
        if (name.size() > qsizetype(sizeof small)) {
            large.resize(name.size());
            lower = large.data();
        }
        for (qsizetype i = 0; i < name.size(); ++i)
            lower[i] = char(toAsciiLower(uchar(name[i])));
        return qHashBits(lower, size_t(name.size()), qGlobalQHashSeed());
    }

private:
    // The name without its RFC 2231 marker, read again where it stands.
    QByteArrayView nameAt(quint32 index) const
    {
        const qsizetype start = mStarts[index];
        qsizetype end = start;
        while (end < mText.size() && isTokenChar(mText[end]) && mText[end] != '*')
            ++end;
        return mText.sliced(start, end - start);
    }

    void rehash(qsizetype size)
    {
        QList<quint32> table(size, 0);
        const size_t mask = size_t(size - 1);
        for (qsizetype index = 0; index < mStarts.size(); ++index) {
            size_t i = nameHash(nameAt(quint32(index))) & mask;
            while (table[qsizetype(i)] != 0)
                i = (i + 1) & mask;
            table[qsizetype(i)] = quint32(index + 1);
        }
        mSlots = std::move(table);
    }

    QByteArrayView mText;
    QList<quint32> mSlots;
    QList<qsizetype> mStarts;
};

// Reads a value and puts its parameters together as they come: a name's
// first appearance gives its place among the parameters, its value is set
// from the plain form, replaced by the RFC 2231 form when that comes, and
// by the joined sections at the end. Besides the result, each name costs
// its slot in the table of names and one word of state; each section, a
// Section.
class Parser
{
public:
    // With names, the parser only counts the names and reports nothing.
    Parser(QByteArrayView text, QList<Problem> *problems, NameCounter *names = nullptr)
        : mLexer(text, names ? nullptr : problems), mNames(names)
    {
    }

    // names: how many distinct names the value holds, when counted first.
    MimeHeaderValue run(qsizetype names = -1)
    {
        MimeHeaderValue value;
        mValue = &value;
        if (names >= 0) {
            value.parameters.reserve(names);
            mStates.reserve(names);
            qsizetype tableSize = 16;
            while (tableSize < 2 * (names + 1))
                tableSize *= 2;
            rehash(tableSize);
        }
        value.type = readType();
        readParameters();
        joinSections();
        return value;
    }

private:
    // What a name has been given so far, with the offset of its RFC 2231
    // form, "name*=", above the flags.
    enum : qsizetype { HasPlain = 1, HasExtended = 2, HasSections = 4, FlagBits = 3 };

    QString readType()
    {
        Lexer &lexer = mLexer;
        lexer.skipCfws();
        const qsizetype typeStart = lexer.pos();
        QByteArray type = lexer.token().toByteArray();
        lexer.skipCfws();
        mParameterFirst = false;
        if (!type.isEmpty() && lexer.peek() == '=') {
            // "charset=utf-8" with no type in front
            lexer.report(Problem::MissingType, QByteArrayView(), typeStart);
            lexer.setPos(typeStart);
            type.clear();
            mParameterFirst = true;
        } else {
            if (type.isEmpty())
                lexer.report(Problem::MissingType, QByteArrayView(), typeStart);
            if (lexer.peek() == '/') {
                lexer.advance();
                lexer.skipCfws();
                type += '/' + lexer.token().toByteArray();
                lexer.skipCfws();
            }
            if (!lexer.atEnd() && lexer.peek() != ';') {
                lexer.report(Problem::UnexpectedText, QByteArrayView(), lexer.pos());
                lexer.skipToSemicolon();
            }
        }
        return QString::fromLatin1(type).toLower();
    }

    void readParameters()
    {
        Lexer &lexer = mLexer;
        for (bool first = true;; first = false) {
            if (!(first && mParameterFirst)) {
                if (lexer.atEnd())
                    break;
                lexer.advance(); // the ';'
            }
            lexer.skipCfws();
            if (lexer.atEnd())
                break;
            if (lexer.peek() == ';')
                continue; // an empty parameter, as in "a;;b" or a ";" at the end
            const qsizetype offset = lexer.pos();
            const QByteArrayView name = lexer.token();
            lexer.skipCfws();
            if (name.isEmpty() || lexer.peek() != '=') {
                lexer.report(Problem::MalformedParameter, name, offset);
                lexer.skipToSemicolon();
                continue;
            }
            lexer.advance(); // the '='
            lexer.skipCfws();
            // The value read as a view of the text where it can be: a long
            // value is then held once, in the text, until it is converted.
            QByteArray copy;
            QByteArrayView value;
            bool ranOn = false;
            if (lexer.peek() == '"') {
                value = lexer.quotedText(&copy);
                lexer.skipCfws();
                if (!lexer.atEnd() && lexer.peek() != ';') {
                    lexer.report(Problem::UnexpectedText, name, lexer.pos());
                    lexer.skipToSemicolon();
                }
            } else {
                value = lexer.bareValue(&ranOn, &copy);
            }
            add(name, offset, value, ranOn);
        }
    }

    void add(QByteArrayView name, qsizetype offset, QByteArrayView value, bool ranOn)
    {
        const qsizetype star = name.indexOf('*');
        const QByteArrayView base = star < 0 ? name : name.first(star);
        // After the "*": nothing (a value with charset), or a section
        // number, itself followed by "*" when the section is encoded.
        QByteArrayView marker = star < 0 ? QByteArrayView() : name.sliced(star + 1);
        const bool encoded = marker.endsWith('*');
        if (encoded)
            marker.chop(1);
        const bool digits = !marker.isEmpty() && marker.size() <= 9
            && std::all_of(marker.begin(), marker.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (base.isEmpty() || (!marker.isEmpty() && !digits) || (encoded && marker.isEmpty())) {
            mLexer.report(Problem::MalformedParameter, name, offset);
            return;
        }
        if (mNames) {
            mNames->add(base);
            return;
        }
        const quint32 group = groupFor(base);
        qsizetype &state = mStates[group];
        MimeParameter &parameter = mValue->parameters[group];
        if (star < 0) {
            if (state & HasPlain) {
                mLexer.report(Problem::DuplicateParameter, name, offset);
                return;
            }
            state |= HasPlain;
            if (state & (HasExtended | HasSections))
                return;
            if (value.contains("=?"))
                parameter.value = present(decodeRFC2047StringWithPath(
                    Rfc2047DecodePath::Fast, value, &parameter.charset, QByteArrayLiteral("UTF-8"),
                    WordCharsetFirst, &mWarnings));
            else
                parameter.value = fromRawBytes(value);
        } else if (marker.isEmpty()) {
            if (state & HasExtended) {
                mLexer.report(Problem::DuplicateParameter, name, offset);
                return;
            }
            state |= HasExtended | offset << FlagBits;
            if (state & HasSections) {
                mLexer.report(Problem::DuplicateParameter, base, offset);
                return;
            }
            Extended extended = splitExtended(value, base, offset);
            parameter.charset = extended.charset;
            parameter.language = extended.language;
            parameter.value = converted(extended.bytes, extended.charset, base, offset);
        } else {
            if ((state & (HasExtended | HasSections)) == HasExtended)
                mLexer.report(Problem::DuplicateParameter, base, state >> FlagBits);
            state |= HasSections;
            mSections.append({offset, group,
                              quint32(marker.toUInt()) | (encoded ? Section::Encoded : 0)
                                  | (ranOn ? Section::RanOn : 0)});
        }
    }

    // The index of base's parameter, which is appended at its first
    // appearance. Names are compared without regard to case, in an open
    // table of indices (plus one; 0 is a free slot) at most half full.
    quint32 groupFor(QByteArrayView base)
    {
        if (2 * (mValue->parameters.size() + 1) > mSlots.size())
            rehash(qMax<qsizetype>(16, 2 * mSlots.size()));
        const size_t mask = size_t(mSlots.size() - 1);
        for (size_t i = hashOf(base) & mask;; i = (i + 1) & mask) {
            const quint32 slot = mSlots[qsizetype(i)];
            if (slot == 0) {
                mSlots[qsizetype(i)] = quint32(mValue->parameters.size() + 1);
                MimeParameter parameter;
                parameter.name = QString::fromLatin1(base);
                mValue->parameters.append(std::move(parameter));
                mStates.append(0);
                return quint32(mValue->parameters.size() - 1);
            }
            if (mValue->parameters[slot - 1].name.compare(QLatin1StringView(base), Qt::CaseInsensitive) == 0)
                return slot - 1;
        }
    }

    void rehash(qsizetype size)
    {
        QList<quint32> table(size, 0);
        const size_t mask = size_t(size - 1);
        for (qsizetype group = 0; group < mValue->parameters.size(); ++group) {
            const QByteArray name = mValue->parameters[group].name.toLatin1();
            size_t i = hashOf(name) & mask;
            while (table[qsizetype(i)] != 0)
                i = (i + 1) & mask;
            table[qsizetype(i)] = quint32(group + 1);
        }
        mSlots = std::move(table);
    }

    static size_t hashOf(QByteArrayView name) { return NameCounter::nameHash(name); }

    Extended splitExtended(QByteArrayView value, QByteArrayView name, qsizetype offset)
    {
        const qsizetype first = value.indexOf('\'');
        const qsizetype second = first < 0 ? -1 : value.indexOf('\'', first + 1);
        if (second < 0) {
            mLexer.report(Problem::MissingCharset, name, offset);
            return {QByteArray(), QByteArray(), percentDecoded(value)};
        }
        return {value.first(first).toByteArray(),
                value.sliced(first + 1, second - first - 1).toByteArray(),
                percentDecoded(value.sliced(second + 1))};
    }

    QString converted(const QByteArray &bytes, const QByteArray &charset, QByteArrayView name,
                      qsizetype offset)
    {
        if (!charset.isEmpty()) {
            // The thread's kept converter: opening one for a charset that Qt
            // does not convert itself takes ICU's process-wide lock.
            if (CharsetDecoder *const kept = threadDefaultFlagsDecoder(charset)) {
                if (kept->isValid())
                    return present(kept->convert(bytes)); // U+FEFF at the start kept
            } else {
                CharsetDecoder own;
                own.open(charset, QStringConverter::Flag::Default);
                if (own.isValid())
                    return present(own.convert(bytes));
            }
            mLexer.report(Problem::UnknownCharset, name, offset);
        }
        return fromRawBytes(bytes);
    }

    // The value of a section, read again from where its parameter starts.
    QByteArray sectionValue(const Section &section) const
    {
        Lexer again(mLexer.text(), nullptr);
        again.setPos(section.offset);
        again.token();
        again.skipCfws();
        again.advance(); // the '='
        again.skipCfws();
        if (again.peek() == '"')
            return again.quotedString();
        if (section.numberAndFlags & Section::RanOn)
            return again.runOn();
        return again.token().toByteArray();
    }

    // RFC 2231 section 3: the sections of each name in the order of their
    // numbers, each number once.
    void joinSections()
    {
        std::sort(mSections.begin(), mSections.end(), [](const Section &a, const Section &b) {
            return a.group != b.group ? a.group < b.group
                : a.number() != b.number() ? a.number() < b.number()
                                           : a.offset < b.offset;
        });
        for (qsizetype i = 0; i < mSections.size();) {
            const quint32 group = mSections[i].group;
            MimeParameter &parameter = mValue->parameters[group];
            const QByteArray name = parameter.name.toLatin1();
            parameter.charset.clear();
            parameter.language.clear();
            QByteArray bytes;
            quint32 expected = 0;
            bool gapReported = false;
            qsizetype firstOffset = mSections[i].offset;
            for (; i < mSections.size() && mSections[i].group == group; ++i) {
                const Section &section = mSections[i];
                firstOffset = qMin(firstOffset, section.offset);
                if (i > 0 && mSections[i - 1].group == group
                    && section.number() == mSections[i - 1].number()) {
                    mLexer.report(Problem::DuplicateSection, name, section.offset);
                    continue;
                }
                if (section.number() != expected && !gapReported) {
                    mLexer.report(Problem::MissingSection, name, section.offset);
                    gapReported = true;
                }
                expected = section.number() + 1;
                const QByteArray value = sectionValue(section);
                if (!(section.numberAndFlags & Section::Encoded)) {
                    bytes += value;
                } else if (section.number() == 0) {
                    Extended extended = splitExtended(value, name, section.offset);
                    parameter.charset = extended.charset;
                    parameter.language = extended.language;
                    bytes += extended.bytes;
                } else {
                    bytes += percentDecoded(value);
                }
            }
            parameter.value = converted(bytes, parameter.charset, name, firstOffset);
        }
    }

    Lexer mLexer;
    NameCounter *const mNames;
    WarningLimiter mWarnings; // for the encoded words of all the values
    MimeHeaderValue *mValue = nullptr;
    bool mParameterFirst = false;
    QList<quint32> mSlots;
    QList<qsizetype> mStates; // per parameter: Has... flags and the offset of "name*="
    QList<Section> mSections;
};

} // namespace

MimeHeaderValue parseMimeHeaderValue(QByteArrayView text, QList<MimeParameterProblem> *problems)
{
    const qsizetype earlierProblems = problems ? problems->size() : 0;
    // A long value is read twice, first for the number of its names.
    constexpr qsizetype longValue = 16 << 10;
    qsizetype names = -1;
    if (text.size() > longValue) {
        NameCounter counter(text);
        Parser(text, nullptr, &counter).run();
        names = counter.count();
    }
    MimeHeaderValue value = Parser(text, problems).run(names);
    // Sections and charsets are checked after reading; report in reading order.
    if (problems) {
        std::stable_sort(problems->begin() + earlierProblems, problems->end(),
                         [](const Problem &a, const Problem &b) { return a.offset < b.offset; });
    }
    return value;
}

} // namespace Tarsin
