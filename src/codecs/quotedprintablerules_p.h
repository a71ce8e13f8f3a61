// The rules of quoted-printable (RFC 2045 section 6.7) that the byte loops
// of quotedprintablecodec.cpp and the block loops of the SSSE3 kernel
// (quotedprintable_ssse3.cpp) share: the encoder's byte classes and how it
// writes a byte. Not installed.
#ifndef TARSIN_QUOTEDPRINTABLERULES_P_H
#define TARSIN_QUOTEDPRINTABLERULES_P_H

#include "common/headerchars_p.h"

#include <QtCore/QtGlobal>

#include <array>

namespace Tarsin {
namespace QuotedPrintableRules {

// Encoder byte classes.
enum : quint8 {
    Literal = 0,   // TAB and 32 to 126 except "=": may stay as it is
    Escaped = 1,   // always written as "=XX"
    LineBreak = 2, // CR or LF: ends a line or is escaped, depending on what follows
};

constexpr std::array<quint8, 256> makeEncoderClasses(bool binary)
{
    std::array<quint8, 256> t{};
    for (int c = 0; c < 256; ++c) {
        if (c == '\r' || c == '\n')
            t[c] = binary ? Escaped : LineBreak;
        else if (c == '\t' || c == ' ' || isQpLiteral(c)) // rules 2 and 3
            t[c] = Literal;
        else
            t[c] = Escaped;
    }
    return t;
}
inline constexpr std::array<quint8, 256> encoderClass = makeEncoderClasses(false);
// Binary data (rule 4): CR and LF are data like any other control byte, and
// the output's only line ends are soft line breaks.
inline constexpr std::array<quint8, 256> binaryEncoderClass = makeEncoderClasses(true);

// The classes of the text or the binary encoding.
constexpr const std::array<quint8, 256> &encoderClasses(bool binary)
{
    return binary ? binaryEncoderClass : encoderClass;
}

// "-" (MIME boundaries), "." (SMTP end of data) and "F" ("From ") are
// encoded where they begin an output line.
constexpr bool isLineStartSensitive(uchar c)
{
    return c == '-' || c == '.' || c == 'F';
}

// How the encoder writes a byte.
enum Decision : quint8 {
    NeverEncode = 0,       // as it is
    EncodeAtLineStart = 1, // as "=XX" when it is the first character of an output line
    AlwaysEncode = 2,      // as "=XX"
};

constexpr Decision classify(uchar c, bool lastOfLine)
{
    if (encoderClass[c] != Literal)
        return AlwaysEncode;
    if (isLineStartSensitive(c))
        return EncodeAtLineStart;
    // Rule 3: whitespace must not end an encoded line.
    if (lastOfLine && (c == ' ' || c == '\t'))
        return AlwaysEncode;
    return NeverEncode;
}

// The line length above which a soft line break comes before the byte: an
// escape needs three characters, a literal one, and unless the byte ends
// its line a soft break's "=" may still have to follow it within 76.
constexpr int lineLimit(Decision decision, bool lastOfLine)
{
    return (decision == AlwaysEncode ? 73 : 75) - (lastOfLine ? 0 : 1);
}

// Encodes the byte at s straight from the source, with the three bytes after
// it in sight, as the encoder's byte loop would (the byte loop goes through
// a read-ahead ring; this is for the loops that read the source directly):
// an LF or CR LF is a hard line end (but binary data has none); any other
// byte gets a soft line break before it where the line is full, then is
// written as it is or as "=XX". Writes at most six bytes at d.
inline void encodeByteDirect(const uchar *&s, char *&d, int &lineLength, bool crlf,
                             bool binary)
{
    const uchar c = s[0];
    const auto &classes = encoderClasses(binary);
    if (classes[c] == LineBreak && (c == '\n' || s[1] == '\n')) {
        s += c == '\n' ? 1 : 2;
        if (crlf)
            *d++ = '\r';
        *d++ = '\n';
        lineLength = 0;
        return;
    }
    const bool lastOfLine = classes[s[1]] == LineBreak && (s[1] == '\n' || s[2] == '\n');
    const Decision decision = classify(c, lastOfLine);
    if (lineLength > lineLimit(decision, lastOfLine)) {
        *d++ = '=';
        if (crlf)
            *d++ = '\r';
        *d++ = '\n';
        lineLength = 0;
    }
    if (decision == NeverEncode || (decision == EncodeAtLineStart && lineLength != 0)) {
        *d++ = char(c);
        lineLength += 1;
    } else {
        d = writeHexEscape(d, '=', c);
        lineLength += 3;
    }
    ++s;
}

} // namespace QuotedPrintableRules
} // namespace Tarsin

#endif // TARSIN_QUOTEDPRINTABLERULES_P_H
