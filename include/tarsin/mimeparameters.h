// Tarsin MIME header parameters: the values of Content-Type and
// Content-Disposition (RFC 2045 section 5.1, RFC 2183), "type; name=value;
// ...", with RFC 2231's parameter continuations, charsets and languages.
//
// parseMimeHeaderValue() reads a value as mail in the wild writes it, and
// formatMimeHeaderValue() writes one that strict readers take.
#ifndef TARSIN_MIMEPARAMETERS_H
#define TARSIN_MIMEPARAMETERS_H

#include <tarsin/codec.h>
#include <tarsin/tarsin_export.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

namespace Tarsin {

/// One parameter of a MIME header value, its RFC 2231 sections joined and
/// its value decoded.
struct MimeParameter {
    QString name;        ///< as first written, without RFC 2231 markers ("title" for "title*0*")
    QString value;       ///< the value as Unicode text
    QByteArray charset;  ///< the RFC 2231 charset, or that of encoded words in the value;
                         ///< empty for a plain value. Formatting always writes UTF-8.
    QByteArray language; ///< the RFC 2231 language tag ("en-GB"); empty when none
};

/// Something wrong in a header value; parsing goes on past each, and a
/// broken parameter never costs the others.
struct MimeParameterProblem {
    /// What went wrong, and what the parser did about it.
    enum Kind {
        MissingType,        ///< the value does not start with a type ("text/plain", "inline")
        UnexpectedText,     ///< text where ";" should come; skipped up to the next ";"
        MalformedParameter, ///< a parameter without a name, "=", or with a bad RFC 2231 name; skipped
        Unterminated,       ///< a quoted string or comment runs to the end; taken as closed there
        MissingSection,     ///< RFC 2231 sections with a gap; those there are joined in order
        DuplicateSection,   ///< an RFC 2231 section given twice; the first is kept
        DuplicateParameter, ///< a parameter given twice; the first is kept
        MissingCharset,     ///< an RFC 2231 value without "charset'language'"; read as it stands
        UnknownCharset,     ///< an RFC 2231 charset Qt cannot convert; read as UTF-8, or as
                            ///< ISO 8859-1 where it is not UTF-8
    };
    Kind kind;            ///< what went wrong
    QString parameter;    ///< the parameter's name; empty where no parameter is concerned
    qsizetype offset = 0; ///< byte offset in the value where it was found
};

} // namespace Tarsin

// Both move in memory as their members do: a list of them grows in place.
Q_DECLARE_TYPEINFO(Tarsin::MimeParameter, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(Tarsin::MimeParameterProblem, Q_RELOCATABLE_TYPE);

namespace Tarsin {

/// A Content-Type or Content-Disposition value: its type and its parameters.
struct TARSIN_EXPORT MimeHeaderValue {
    QString type;                    ///< "text/plain", "attachment"; lower-case when parsed
    QList<MimeParameter> parameters; ///< in the order of their first appearance

    /// The value of the parameter called name, compared without regard to
    /// case; a null string when there is none.
    QString parameter(QStringView name) const;
    /// Whether there is a parameter called name (without regard to case).
    bool hasParameter(QStringView name) const;
    /// Sets the parameter called name (without regard to case) to value,
    /// or appends it when there is none.
    void setParameter(const QString &name, const QString &value);
};

/// Parses a header value (the bytes after "Content-Type:"; folded lines
/// are unfolded). Reads tokens and quoted strings with their escapes, skips
/// comments, joins RFC 2231 continuations in any order, percent-decodes and
/// converts RFC 2231 values from their charset, and decodes the RFC 2047
/// encoded words that many mailers put into quoted values. Values in raw
/// 8-bit are read as UTF-8, or as ISO 8859-1 where they are not UTF-8. An
/// unquoted value that runs on with characters a token may not hold
/// ("my file(1).txt") is taken up to the next ";". A parameter given both
/// plainly and in the RFC 2231 form (as a fallback for old readers) gives
/// the RFC 2231 value. A value given as "" is an empty string, not a null
/// one. Never fails; problems, when asked for, are appended to *problems, at
/// most 16 of each kind, in the order of their offsets. Time and memory
/// grow linearly with the value, whatever it holds.
TARSIN_EXPORT MimeHeaderValue parseMimeHeaderValue(QByteArrayView value,
                                                   QList<MimeParameterProblem> *problems = nullptr);

/// Writes a header value: the type, then each parameter behind "; ". A value
/// of token characters stands as it is (quoted if it holds "*", "'" or "%",
/// at which RFC 2231 readers stop), other ASCII text is quoted ("\"" and
/// "\\" escaped), and a value with other characters, a language, or "=?"
/// (which readers would take for an RFC 2047 encoded word) is written in
/// RFC 2231's form, UTF-8 and percent-encoded. Lines are folded with a line
/// end and a blank between parameters so that none is longer than 78
/// characters, headerName and ": " counted on the first; a parameter too
/// long for a line is split into RFC 2231 continuations, never inside a
/// character or an escape. The result is ASCII, without the name and
/// without a final line end. Characters of a name that a token may not hold
/// (and "*", "'" and "%") are written as "_".
TARSIN_EXPORT QByteArray formatMimeHeaderValue(const MimeHeaderValue &value,
                                               QByteArrayView headerName = {},
                                               Codec::NewlineType newline = Codec::NewlineLF);

} // namespace Tarsin

#endif // TARSIN_MIMEPARAMETERS_H
