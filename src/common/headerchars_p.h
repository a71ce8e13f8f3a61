// The character classes of mail header syntax, one flag table over all 256
// byte values, and the writers that share them: hex escapes, quoted strings
// and the folding of lines at 78 characters. Not installed.
//
// Each class is the list of its RFC, bit for bit:
// - RFC 5322 section 3.2.3: specials, atext; section 3.2.2: WSP (blanks)
//   and folding white space;
// - RFC 2045 section 5.1: tspecials and token characters; section 6.7
//   rule 2: the characters quoted-printable writes as they are;
// - RFC 2231 section 7: attribute characters;
// - RFC 2047 section 5 (3): the characters an encoded word in a phrase may
//   hold as they are ("Q" text);
// - RFC 2978 section 2.3: the characters of a charset name (mime-charset);
// - hex digits, with their values.
// Only ASCII bytes have a class: no byte of a UTF-8 sequence is special.
#ifndef TARSIN_COMMON_HEADERCHARS_P_H
#define TARSIN_COMMON_HEADERCHARS_P_H

#include "common/ascii_p.h"
#include "common/hexdigits_p.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QChar>

#include <array>

namespace Tarsin {

namespace HeaderChars {

enum : quint16 {
    Special = 0x0001,       // RFC 5322 specials: ( ) < > [ ] : ; @ \ , . DQUOTE
    Atext = 0x0002,         // RFC 5322 atext: ALPHA DIGIT ! # $ % & ' * + - / = ? ^ _ ` { | } ~
    Blank = 0x0004,         // RFC 5322 WSP: SP HTAB
    LineBreak = 0x0008,     // CR LF: with Blank the white space of folding
    TSpecial = 0x0010,      // RFC 2045 tspecials: ( ) < > @ , ; : \ DQUOTE / [ ] ? =
    Token = 0x0020,         // RFC 2045 token: printable ASCII but SP and tspecials
    AttributeChar = 0x0040, // RFC 2231 attribute-char: token but * ' %
    PhraseSafe = 0x0080,    // RFC 2047 5 (3): ALPHA DIGIT ! * + - /
    QpLiteral = 0x0100,     // RFC 2045 6.7 (2): 33 to 60 and 62 to 126
    HexDigit = 0x0200,      // 0-9 A-F a-f
    AsciiSpace = 0x0400,    // SP HT LF VT FF CR: what QByteArray::trimmed() removes
    Printable = 0x0800,     // SP and VCHAR (32 to 126)
    MimeCharsetChar = 0x1000, // RFC 2978 mime-charset-chars: ALPHA DIGIT ! # $ % & ' + - ^ _ ` { } ~
};

constexpr std::array<quint16, 256> makeTable()
{
    std::array<quint16, 256> t{};
    const auto mark = [&t](const char *chars, quint16 bit) {
        for (; *chars; ++chars)
            t[uchar(*chars)] |= bit;
    };
    for (int c = 0; c < 256; ++c) {
        if (isAsciiAlphanumeric(uchar(c)))
            t[c] |= Atext | PhraseSafe | MimeCharsetChar;
        if (c >= 32 && c <= 126)
            t[c] |= Printable;
        if ((c >= 33 && c <= 60) || (c >= 62 && c <= 126))
            t[c] |= QpLiteral;
    }
    mark("()<>[]:;@\\,.\"", Special);
    mark("!#$%&'*+-/=?^_`{|}~", Atext);
    mark(" \t", Blank);
    mark("\r\n", LineBreak);
    mark("()<>@,;:\\\"/[]?=", TSpecial);
    for (int c = 33; c <= 126; ++c) {
        if (!(t[c] & TSpecial))
            t[c] |= Token;
    }
    for (int c = 33; c <= 126; ++c) {
        if ((t[c] & Token) && c != '*' && c != '\'' && c != '%')
            t[c] |= AttributeChar;
    }
    mark("!*+-/", PhraseSafe);
    mark("!#$%&'+-^_`{}~", MimeCharsetChar);
    mark("0123456789ABCDEFabcdef", HexDigit);
    mark(" \t\n\v\f\r", AsciiSpace);
    return t;
}

inline constexpr std::array<quint16, 256> table = makeTable();

// The class bits of c; none for a value above 0xFF (a UTF-16 code unit or a
// negative char widened), so text and bytes can be tested alike.
constexpr quint16 classOf(char32_t c)
{
    return c < 256 ? table[c] : 0;
}

} // namespace HeaderChars

// A char widened without sign extension; a QChar or char16_t as it is.
constexpr char32_t headerChar(char c) { return uchar(c); }
constexpr char32_t headerChar(uchar c) { return c; }
constexpr char32_t headerChar(char16_t c) { return c; }
constexpr char32_t headerChar(QChar c) { return c.unicode(); }
constexpr char32_t headerChar(char32_t c) { return c; }
constexpr char32_t headerChar(int c) { return c >= 0 ? char32_t(c) : char32_t(0x100); }

template <typename C>
constexpr bool hasHeaderClass(C c, quint16 bits)
{
    return HeaderChars::classOf(headerChar(c)) & bits;
}

template <typename C> constexpr bool isSpecial(C c) { return hasHeaderClass(c, HeaderChars::Special); }
template <typename C> constexpr bool isAtext(C c) { return hasHeaderClass(c, HeaderChars::Atext); }
// SP or HTAB (RFC 5322 WSP).
template <typename C> constexpr bool isBlank(C c) { return hasHeaderClass(c, HeaderChars::Blank); }
// SP, HTAB, CR or LF: the white space that folding leaves or removes.
template <typename C> constexpr bool isFoldingSpace(C c)
{
    return hasHeaderClass(c, HeaderChars::Blank | HeaderChars::LineBreak);
}
// The white space that Qt's trimmed() removes from bytes.
template <typename C> constexpr bool isAsciiSpace(C c) { return hasHeaderClass(c, HeaderChars::AsciiSpace); }
template <typename C> constexpr bool isTSpecial(C c) { return hasHeaderClass(c, HeaderChars::TSpecial); }
template <typename C> constexpr bool isTokenChar(C c) { return hasHeaderClass(c, HeaderChars::Token); }
template <typename C> constexpr bool isAttributeChar(C c) { return hasHeaderClass(c, HeaderChars::AttributeChar); }
template <typename C> constexpr bool isPhraseSafe(C c) { return hasHeaderClass(c, HeaderChars::PhraseSafe); }
template <typename C> constexpr bool isMimeCharsetChar(C c) { return hasHeaderClass(c, HeaderChars::MimeCharsetChar); }
template <typename C> constexpr bool isQpLiteral(C c) { return hasHeaderClass(c, HeaderChars::QpLiteral); }
template <typename C> constexpr bool isHexDigit(C c) { return hasHeaderClass(c, HeaderChars::HexDigit); }
// SP and the visible characters 33 to 126: what may stand in a header as it is.
template <typename C> constexpr bool isPrintableAscii(C c) { return hasHeaderClass(c, HeaderChars::Printable); }

// The value of a hex digit of either case, or noHexValue.
inline constexpr quint8 noHexValue = 0xff;
constexpr std::array<quint8, 256> makeHexValues()
{
    std::array<quint8, 256> t{};
    for (int c = 0; c < 256; ++c) {
        t[c] = c >= '0' && c <= '9'   ? quint8(c - '0')
            : c >= 'A' && c <= 'F'    ? quint8(c - 'A' + 10)
            : c >= 'a' && c <= 'f'    ? quint8(c - 'a' + 10)
                                      : noHexValue;
    }
    return t;
}
inline constexpr std::array<quint8, 256> hexValue = makeHexValues();

// Writes escape and the two hex digits of c at d; returns the end.
constexpr char *writeHexEscape(char *d, char escape, uchar c)
{
    d[0] = escape;
    d[1] = hexDigits[c >> 4];
    d[2] = hexDigits[c & 0x0f];
    return d + 3;
}

// Appends escape and the two hex digits of c.
inline void appendHexEscape(QByteArray &out, char escape, uchar c)
{
    char buffer[3];
    writeHexEscape(buffer, escape, c);
    out.append(buffer, 3);
}

// RFC 5322 section 3.2.4 quoted-string: text between double quotes, with a
// backslash before each '"' and '\'.
QByteArray quotedString(QByteArrayView text);

// Writes a header value in pieces, each behind the white space that
// separates it from the one before, and folds (RFC 5322 section 2.2.3) in
// that white space where the line would grow longer than 78 characters
// (section 2.1.1). A line is never left holding white space alone, so a
// piece too long for any line makes a longer one.
class HeaderFolder
{
public:
    static constexpr qsizetype maxLineLength = 78;

    // firstColumn: what the line holds before the value ("Subject: ").
    HeaderFolder(qsizetype firstColumn, bool crlf);

    qsizetype column() const { return mColumn; }
    // Whether a piece behind whitespace may go on a line of its own.
    bool canFold(QByteArrayView whitespace) const { return mLineHasText && !whitespace.isEmpty(); }
    // Ends the line here.
    void fold();
    // Appends whitespace and bytes, folding first where canFold() and the
    // line would then be longer than 78 characters with reserve more
    // characters that must follow on the same line.
    void append(QByteArrayView whitespace, QByteArrayView bytes, qsizetype reserve = 0);
    // The same for size bytes (at least one) that the caller writes at the
    // place returned, before the next call.
    char *appendSpace(QByteArrayView whitespace, qsizetype size);

    const QByteArray &result() const { return mOut; }
    // Room for size bytes of output, made at once; squeeze() gives back
    // what the output did not take.
    void reserve(qsizetype size) { mOut.reserve(size); }
    void squeeze() { mOut.squeeze(); }

private:
    QByteArray mOut;
    qsizetype mColumn;
    bool mLineHasText = false;
    const char *const mNewline;
};

} // namespace Tarsin

#endif
