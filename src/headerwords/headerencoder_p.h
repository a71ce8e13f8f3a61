// The pieces a header value is written from, for the encoders of whole
// header values: encodeRFC2047Header() here and the address-header encoder
// of the e-mail layer. Not installed.
#ifndef TARSIN_HEADERWORDS_HEADERENCODER_P_H
#define TARSIN_HEADERWORDS_HEADERENCODER_P_H

#include <tarsin/codec.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <memory>

namespace Tarsin {

// One piece of the value, behind the white space that separates it from
// the piece before: either bytes written as they are, or text to encode.
struct HeaderPiece {
    QByteArray whitespace;
    QByteArray bytes;
    QString text;
    bool encode = false;
};

// Pieces of free text: plain words as they are, runs of words that need
// encoding joined with the blanks between them into text to encode (a
// reader drops the white space between two encoded words). The first piece
// goes behind firstWhitespace unless it is null; with encodeAll every word
// is encoded.
void appendHeaderText(QList<HeaderPiece> &pieces, QStringView text, const QByteArray &firstWhitespace,
                      bool encodeAll);

// Writes pieces one by one as RFC 2047 section 2 and RFC 5322 section
// 2.2.3 ask: text to encode as encoded words of at most 75 characters in
// charset (UTF-8 when it cannot represent wholeText), lines folded before
// white space at 78 characters, headerName and ": " counted on the first.
// Pieces need not be kept: a long value costs the output and the piece at
// hand.
class HeaderValueWriter
{
public:
    HeaderValueWriter(QByteArrayView headerName, const QByteArray &charset, QStringView wholeText,
                      Codec::NewlineType newline);
    ~HeaderValueWriter();

    void write(const HeaderPiece &piece);
    // The value written so far.
    QByteArray result() const;

private:
    Q_DISABLE_COPY(HeaderValueWriter)
    class Private;
    const std::unique_ptr<Private> d;
};

// A word to encode: one with a character outside printable ASCII, or "=?".
bool headerWordNeedsEncoding(QStringView word);

// Text holding one of RFC 5322's specials, which an atom cannot hold.
bool hasHeaderSpecials(QStringView text);

} // namespace Tarsin

#endif
