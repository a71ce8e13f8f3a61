// Encoding of whole header values as RFC 2047 sections 2 and 5 ask, folded
// as RFC 5322 section 2.2.3 describes, for readers that follow the rules:
//
// - only the words that need it are encoded: those with a character outside
//   printable ASCII, and those that hold "=?", which a reader could take for
//   the start of an encoded word; plain ASCII text is only folded;
// - words that need encoding and stand next to each other become one
//   encoded word together with the blanks between them, since a reader drops
//   the white space between two encoded words; where one word cannot hold
//   them, the next goes on, and blanks at the end of the value go in too,
//   for the same reason;
// - an encoded word is at most 75 characters (section 2) and holds whole
//   characters only: a word never ends inside a character's bytes, so also
//   never between the two halves of a surrogate pair;
// - each encoded word is "B" or "Q", whichever is shorter for its text; "Q"
//   keeps only letters, digits and "!*+-/" literal and writes a space as
//   "_", the rules of section 5 (3) that hold in every place of a header;
// - lines are folded before a blank so that none is longer than 78
//   characters (RFC 5322 section 2.1.1), the header name and ": " counted
//   on the first; a line is never left holding only white space, so a word
//   too long for any line makes a longer one.
//
// Address headers are written by the e-mail layer (addressheaderencoder.cpp)
// from the pieces made here.
//
// The text is converted to the requested charset, or to UTF-8 when Qt does
// not know the charset or it cannot represent the text. Each encoded word
// is converted on its own and brought back to the charset's initial state at
// its end, so that words in stateful charsets (ISO 2022, RFC 1468) stand
// alone, as section 5 asks.

#include "common/headerchars_p.h"
#include "headerwords/charsetconverter_p.h"
#include "headerwords/headerencoder_p.h"

#include <tarsin/codecs.h>

#include <QtCore/QList>
#include <QtCore/QStringConverter>

#include <optional>

namespace Tarsin {

namespace {

constexpr qsizetype maxLineLength = HeaderFolder::maxLineLength;
constexpr qsizetype maxEncodedWordLength = 75;
// Folding first is better than starting an encoded word with less room.
constexpr qsizetype minUsefulPayload = 20;

// A character that cannot stand in a header as it is.
inline bool needsEncoding(QChar c)
{
    return !isPrintableAscii(c);
}

// A word to encode: a character above, or "=?".
bool wordNeedsEncoding(QStringView word)
{
    for (QChar c : word) {
        if (needsEncoding(c))
            return true;
    }
    return word.contains(QLatin1String("=?"));
}

// RFC 5322 section 3.2.3 specials, which an atom cannot hold.
bool hasSpecials(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return isSpecial(c); });
}

qsizetype qLength(const QByteArray &bytes)
{
    qsizetype n = 0;
    for (const char c : bytes)
        n += isPhraseSafe(uchar(c)) || c == ' ' ? 1 : 3;
    return n;
}

inline qsizetype bLength(qsizetype bytes)
{
    return 4 * ((bytes + 2) / 3);
}

// Makes encoded words in one charset.
class WordMaker
{
public:
    WordMaker(const QByteArray &charset, QStringView wholeText)
    {
        // The thread's kept encoder, as opening one for a charset that Qt
        // does not convert itself takes ICU's process-wide lock; nothing
        // else on the thread looks one up while this maker lives.
        const QByteArrayView name = charset.isEmpty() ? QByteArrayView("UTF-8") : charset;
        mEncoder = threadCharsetEncoder(name);
        if (!mEncoder)
            mEncoder = ownEncoder(name);
        bool unrepresentable = false;
        if (mEncoder->isValid()) {
            mLabel = charset.isEmpty() ? QByteArrayLiteral("UTF-8") : charset;
            mEncoder->encode(wholeText, &unrepresentable);
        }
        if (!mEncoder->isValid() || unrepresentable) {
            mEncoder = ownEncoder("UTF-8");
            mLabel = QByteArrayLiteral("UTF-8");
        }
        mSentinel = mEncoder->encode(QStringView(&sentinel, 1), &unrepresentable);
    }

    // "=?", the label, "?B?" or "?Q?" and "?=".
    qsizetype overhead() const { return mLabel.size() + 7; }

    // Takes the longest start of text, in whole characters, whose encoded
    // word is at most room characters long (at least one character, even if
    // its word is longer) and returns its length; *word receives the word.
    qsizetype take(QStringView text, qsizetype room, QByteArray *word)
    {
        qsizetype taken = 0;
        QByteArray takenBytes;
        while (taken < text.size()) {
            qsizetype next = taken + 1;
            if (text[taken].isHighSurrogate() && next < text.size() && text[next].isLowSurrogate())
                ++next;
            QByteArray bytes = encode(text.first(next));
            if (taken > 0 && overhead() + qMin(bLength(bytes.size()), qLength(bytes)) > room)
                break;
            taken = next;
            takenBytes = std::move(bytes);
        }
        *word = makeWord(takenBytes);
        return taken;
    }

private:
    // The bytes of text alone, in the charset's initial state at both ends.
    // A stateful charset (ISO-2022-JP, HZ) switches back to ASCII only in
    // front of an ASCII character, and Qt's encoders write nothing when the
    // text ends; so text goes in with an ASCII sentinel behind it, whose own
    // bytes are then dropped.
    QByteArray encode(QStringView text)
    {
        bool unrepresentable = false;
        QByteArray bytes = mEncoder->encode(text.toString() + sentinel, &unrepresentable);
        if (bytes.endsWith(mSentinel))
            bytes.chop(mSentinel.size());
        return bytes;
    }

    QByteArray makeWord(const QByteArray &bytes) const
    {
        QByteArray word = "=?" + mLabel;
        if (bLength(bytes.size()) < qLength(bytes)) {
            word += "?B?";
            word += bytes.toBase64();
        } else {
            word += "?Q?";
            for (const char c : bytes) {
                const uchar u = uchar(c);
                if (isPhraseSafe(u)) {
                    word += c;
                } else if (c == ' ') {
                    word += '_';
                } else {
                    appendHexEscape(word, '=', u);
                }
            }
        }
        word += "?=";
        return word;
    }

    CharsetEncoder *ownEncoder(QByteArrayView name)
    {
        mOwnEncoder.emplace();
        mOwnEncoder->open(name);
        return &*mOwnEncoder;
    }

    static constexpr QChar sentinel = QLatin1Char('x');

    CharsetEncoder *mEncoder = nullptr; // the thread's or mOwnEncoder
    std::optional<CharsetEncoder> mOwnEncoder;
    QByteArray mLabel;
    QByteArray mSentinel; // the sentinel's bytes in the charset
};

using Piece = HeaderPiece;

// Writes a stretch of text as encoded words, as many as it needs.
void appendEncoded(HeaderFolder &folder, WordMaker &maker, QByteArray whitespace, QStringView text)
{
    while (!text.isEmpty()) {
        const auto room = [&] {
            return qMin(maxEncodedWordLength, maxLineLength - folder.column() - whitespace.size());
        };
        QByteArray word;
        qsizetype taken = maker.take(text, room(), &word);
        if (taken < text.size() && room() < maker.overhead() + minUsefulPayload
            && folder.canFold(whitespace)) {
            folder.fold();
            taken = maker.take(text, room(), &word);
        }
        folder.append(whitespace, word);
        text = text.sliced(taken);
        whitespace = QByteArrayLiteral(" "); // dropped by readers between two encoded words
    }
}

QByteArray writePieces(const QList<Piece> &pieces, QByteArrayView headerName,
                       const QByteArray &charset, QStringView wholeText,
                       Codec::NewlineType newline)
{
    HeaderValueWriter writer(headerName, charset, wholeText, newline);
    for (const Piece &piece : pieces)
        writer.write(piece);
    return writer.result();
}

// Splits text into words and the blanks in front of each; blanks at the
// end come back in *trailing.
struct Word {
    QStringView whitespace;
    QStringView word;
};

QList<Word> splitWords(QStringView text, QStringView *trailing)
{
    QList<Word> words;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype blanks = pos;
        while (pos < text.size() && isBlank(text[pos]))
            ++pos;
        if (pos == text.size()) {
            *trailing = text.sliced(blanks);
            return words;
        }
        const qsizetype start = pos;
        while (pos < text.size() && !isBlank(text[pos]))
            ++pos;
        words.append({text.sliced(blanks, start - blanks), text.sliced(start, pos - start)});
    }
    *trailing = QStringView();
    return words;
}

// Pieces of free text: plain words as they are, runs of words to encode
// joined with the blanks between them. With encodeAll every word is encoded.
void appendText(QList<Piece> &pieces, QStringView text, QByteArray firstWhitespace, bool encodeAll)
{
    QStringView trailing;
    const QList<Word> words = splitWords(text, &trailing);
    for (qsizetype i = 0; i < words.size(); ++i) {
        Piece piece;
        piece.whitespace = i == 0 && !firstWhitespace.isNull() ? firstWhitespace
                                                                : words[i].whitespace.toLatin1();
        if (!encodeAll && !wordNeedsEncoding(words[i].word)) {
            piece.bytes = words[i].word.toUtf8();
            pieces.append(piece);
            continue;
        }
        // A run of words to encode.
        const QChar *const start = words[i].word.data();
        qsizetype last = i;
        while (last + 1 < words.size() && (encodeAll || wordNeedsEncoding(words[last + 1].word)))
            ++last;
        const QChar *end = words[last].word.data() + words[last].word.size();
        if (last == words.size() - 1)
            end += trailing.size(); // blanks after the last encoded word would be lost
        piece.text = QStringView(start, end).toString();
        piece.encode = true;
        pieces.append(piece);
        i = last;
    }
    // Blanks at the end go with the last plain word, so that they fold with it.
    if (words.isEmpty() && !trailing.isEmpty())
        pieces.append({trailing.toLatin1(), QByteArray(), QString(), false});
    else if (!trailing.isEmpty() && !pieces.constLast().encode)
        pieces.last().bytes += trailing.toLatin1();
}

} // namespace

QByteArray encodeRFC2047Header(QStringView text, QByteArrayView headerName,
                               const QByteArray &charset, Codec::NewlineType newline)
{
    QList<Piece> pieces;
    appendText(pieces, text, QByteArray(), false);
    return writePieces(pieces, headerName, charset, text, newline);
}

// The pieces for the address-header encoder of the e-mail layer, which
// writes the names and comments of its scan with them.

void appendHeaderText(QList<HeaderPiece> &pieces, QStringView text, const QByteArray &firstWhitespace,
                      bool encodeAll)
{
    appendText(pieces, text, firstWhitespace, encodeAll);
}

class HeaderValueWriter::Private
{
public:
    Private(QByteArrayView headerName, const QByteArray &charset, QStringView wholeText,
            Codec::NewlineType newline)
        : folder(headerName.isEmpty() ? 0 : headerName.size() + 2, newline == Codec::NewlineCRLF),
          maker(charset, wholeText)
    {
    }

    HeaderFolder folder;
    WordMaker maker;
};

HeaderValueWriter::HeaderValueWriter(QByteArrayView headerName, const QByteArray &charset,
                                     QStringView wholeText, Codec::NewlineType newline)
    : d(std::make_unique<Private>(headerName, charset, wholeText, newline))
{
}

HeaderValueWriter::~HeaderValueWriter() = default;

void HeaderValueWriter::write(const HeaderPiece &piece)
{
    if (piece.encode)
        appendEncoded(d->folder, d->maker, piece.whitespace, piece.text);
    else
        d->folder.append(piece.whitespace, piece.bytes);
}

QByteArray HeaderValueWriter::result() const
{
    return d->folder.result();
}

bool headerWordNeedsEncoding(QStringView word)
{
    return wordNeedsEncoding(word);
}

bool hasHeaderSpecials(QStringView text)
{
    return hasSpecials(text);
}

} // namespace Tarsin
