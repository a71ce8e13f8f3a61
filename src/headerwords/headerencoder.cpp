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

#include <array>
#include <cstring>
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
    char16_t previous = 0;
    for (QChar c : word) {
        if (needsEncoding(c) || (previous == u'=' && c == u'?'))
            return true;
        previous = c.unicode();
    }
    return false;
}

// RFC 5322 section 3.2.3 specials, which an atom cannot hold.
bool hasSpecials(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return isSpecial(c); });
}

qsizetype qLength(QByteArrayView bytes)
{
    qsizetype n = 0;
    for (const char c : bytes)
        n += isPhraseSafe(uchar(c)) || c == ' ' ? 1 : 3;
    return n;
}

// The "Q" length of a byte: 1 for a phrase-safe one or the space ("_"),
// else 3 ("=XX").
constexpr std::array<quint8, 256> makeQLengths()
{
    std::array<quint8, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[c] = isPhraseSafe(uchar(c)) || c == ' ' ? 1 : 3;
    return t;
}
constexpr std::array<quint8, 256> qLengths = makeQLengths();

inline qsizetype bLength(qsizetype bytes)
{
    return 4 * ((bytes + 2) / 3);
}

// Makes encoded words in one charset.
//
// A stretch of text to encode is converted once; each word then takes the
// characters that fit, its "B" and "Q" lengths counted as they are added.
// That needs the bytes of each character, which a stateless charset gives
// alone, the same as in the stretch: UTF-8's show in the bytes, those of
// other charsets are asked of the converter once per distinct character
// and checked against the stretch's bytes. A stateful charset
// (ISO-2022-JP, HZ), whose bytes for a character depend on those before,
// fails the check; its words are measured by converting each longer start
// of the text again.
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
            mUtf8 = qstrcmp(mEncoder->name(), "UTF-8") == 0;
            // Piece by piece: a converter's buffer for a whole long value
            // would be several times its size.
            for (qsizetype at = 0; !mUtf8 && !unrepresentable && at < wholeText.size();) {
                const QStringView piece = pieceAt(wholeText, at);
                mEncoder->encode(piece, &unrepresentable);
                at += piece.size();
            }
        }
        if (!mEncoder->isValid() || unrepresentable) {
            mEncoder = ownEncoder("UTF-8");
            mLabel = QByteArrayLiteral("UTF-8");
            mUtf8 = true;
        }
    }

    // "=?", the label, "?B?" or "?Q?" and "?=".
    qsizetype overhead() const { return mLabel.size() + 7; }

    // Starts a stretch of text to encode: the words taken next are starts of
    // text and of what each leaves (a stretch's text may stand where an
    // earlier one stood, so the maker never guesses from where it lies).
    void beginStretch(QStringView text) { startRun(text); }

    // The start of a text that one encoded word holds: its units, its
    // bytes in the charset and how the word writes them.
    struct Taken {
        qsizetype units;
        QByteArrayView bytes; // valid up to the next take()
        bool useB;
        qsizetype q; // the "Q" length of the bytes, when !useB
    };

    // Takes the longest start of text, in whole characters, whose encoded
    // word is at most room characters long (at least one character, even if
    // its word is longer).
    Taken take(QStringView text, qsizetype room)
    {
        const qsizetype byteAt = prepare(text);
        if (mMode == Mode::Prefixes)
            return takeByPrefixes(text, room);
        if (mMode == Mode::Utf8)
            return takeUtf8(text, byteAt, room);
        // Characters one at a time, their bytes' lengths summed.
        qsizetype taken = 0;
        qsizetype bytes = 0;
        qsizetype q = 0;
        while (taken < text.size()) {
            int units = 1;
            const int length = characterLength(text, taken, &units);
            const qsizetype qAdd = qLength(QByteArrayView(mRunBytes).sliced(byteAt + bytes, length));
            if (taken > 0 && overhead() + qMin(bLength(bytes + length), q + qAdd) > room)
                break;
            taken += units;
            bytes += length;
            q += qAdd;
        }
        remember(text, byteAt, taken, bytes);
        return chosen(taken, QByteArrayView(mRunBytes).sliced(byteAt, bytes), q);
    }

    // false when no word of at most room characters can hold all of text:
    // its bytes alone are more than the room leaves and more than one
    // character's (a word takes one character however long). true when
    // that is not known without making the word.
    bool mayTakeAll(QStringView text, qsizetype room)
    {
        if (!mUtf8)
            return true;
        const qsizetype n = mRunBytes.size() - prepare(text);
        return n <= 4 || n <= room - overhead();
    }

    // The length of the word for what was taken.
    qsizetype wordLength(const Taken &taken) const
    {
        return overhead() + (taken.useB ? bLength(taken.bytes.size()) : taken.q);
    }

private:
    enum class Mode { Utf8, Stateless, Prefixes };

    static bool isContinuation(uchar c) { return (c & 0xC0) == 0x80; }
    static qsizetype qAdd(uchar c) { return qLengths[c]; }

    // take() in UTF-8, whose character boundaries the bytes show. Both
    // lengths grow with the bytes taken, so the longest start that fits is
    // the longer of the longest in "B" (its length is arithmetic) and the
    // longest in "Q" (counted byte by byte up to the room).
    Taken takeUtf8(QStringView text, qsizetype byteAt, qsizetype room)
    {
        const auto *const p = reinterpret_cast<const uchar *>(mRunBytes.constData()) + byteAt;
        const qsizetype n = mRunBytes.size() - byteAt;
        const qsizetype payload = room - overhead();
        qsizetype bBytes = qMin(n, payload >= 4 ? payload / 4 * 3 : 0);
        while (bBytes > 0 && bBytes < n && isContinuation(p[bBytes]))
            --bBytes;
        if (bBytes == n && n > 0) {
            // The rest fits in "B" (its length is at most the payload): "Q"
            // only where it is no longer, so its count stops once it is.
            const qsizetype b = bLength(n);
            qsizetype q = 0;
            for (qsizetype i = 0; i < n && q <= b; ++i)
                q += qAdd(p[i]);
            remember(text, byteAt, text.size(), n);
            return {text.size(), QByteArrayView(p, n), b < q, q};
        }
        qsizetype q = 0;
        qsizetype qBytes = 0;
        while (qBytes < n && q + qAdd(p[qBytes]) <= payload)
            q += qAdd(p[qBytes++]);
        while (qBytes > 0 && qBytes < n && isContinuation(p[qBytes]))
            q -= qAdd(p[--qBytes]);
        qsizetype bytes = qMax(bBytes, qBytes);
        bool useB = bytes > qBytes;
        if (bytes == 0) {
            // One character, however long its word.
            bytes = 1;
            while (bytes < n && isContinuation(p[bytes]))
                ++bytes;
            q = 0;
            for (qsizetype i = 0; i < bytes; ++i)
                q += qAdd(p[i]);
            qBytes = bytes;
            useB = false;
        }
        if (!useB)
            useB = bLength(bytes) < q;
        // Units: one per character, two for one of four bytes (a pair); all
        // that is left when the word takes the rest of the stretch.
        qsizetype units = 0;
        if (bytes == n) {
            units = text.size();
        } else {
            for (qsizetype i = 0; i < bytes; ++i)
                units += !isContinuation(p[i]) + (p[i] >= 0xF0);
        }
        remember(text, byteAt, units, bytes);
        return {units, QByteArrayView(p, bytes), useB, q};
    }

    // What was taken, in "B" where that is shorter than "Q".
    static Taken chosen(qsizetype units, QByteArrayView bytes, qsizetype q)
    {
        return {units, bytes, bLength(bytes.size()) < q, q};
    }

    void remember(QStringView text, qsizetype byteAt, qsizetype units, qsizetype bytes)
    {
        const qsizetype unit = text.data() - mRun.data();
        mKnown[0] = {unit, byteAt};
        mKnown[1] = {unit + units, byteAt + bytes};
    }

    // The offset in the stretch's bytes at which text starts. A text that is
    // not the rest of the current stretch from where a word taken started or
    // ended starts a new stretch (a safety net: appendEncoded() begins each).
    qsizetype prepare(QStringView text)
    {
        if (mRunValid && text.data() >= mRun.data()
            && text.data() + text.size() == mRun.data() + mRun.size()) {
            const qsizetype unit = text.data() - mRun.data();
            for (const Known &known : mKnown) {
                if (known.unit == unit)
                    return known.byte;
            }
        }
        startRun(text);
        return 0;
    }

    void startRun(QStringView text)
    {
        mRunValid = true;
        mRun = text;
        mKnown[0] = mKnown[1] = {0, 0};
        if (mUtf8) {
            if (!toUtf8(text, mRunBytes))
                mRunBytes = text.toUtf8();
            mMode = Mode::Utf8;
            return;
        }
        // Converted piece by piece, each checked: in a stateless charset the
        // pieces' bytes joined are the stretch's.
        mRunBytes.clear();
        mMode = Mode::Stateless;
        for (qsizetype at = 0; at < text.size();) {
            const QStringView piece = pieceAt(text, at);
            const QByteArray bytes = encode(piece);
            qsizetype sum = 0;
            int units = 1;
            for (qsizetype i = 0; i < piece.size(); i += units)
                sum += characterLength(piece, i, &units);
            if (sum != bytes.size()) {
                mMode = Mode::Prefixes;
                mRunBytes = QByteArray();
                return;
            }
            mRunBytes += bytes;
            at += piece.size();
        }
    }

    // text in UTF-8, into the kept buffer out; false for a surrogate that is
    // not half of a pair, whose bytes are left to Qt's converter.
    static bool toUtf8(QStringView text, QByteArray &out)
    {
        // Room for three bytes a unit when the buffer has it, else for the
        // bytes the text needs (a surrogate counted two), made to size: a
        // growing array would round a long stretch's room up.
        qsizetype room = 3 * text.size();
        if (room > out.capacity() && room <= 3 * 1024) {
            out = QByteArray();
            out.reserve(3 * 1024); // a short stretch: room for the next ones too
        } else if (room > out.capacity()) {
            room = 0;
            for (const QChar c : text) {
                const char16_t u = c.unicode();
                room += u < 0x80 ? 1 : u < 0x800 || QChar::isSurrogate(u) ? 2 : 3;
            }
            if (room > out.capacity()) {
                out = QByteArray();
                out.reserve(room);
            }
        }
        out.resize(room);
        auto *d = reinterpret_cast<uchar *>(out.data());
        const char16_t *p = text.utf16();
        const char16_t *const end = p + text.size();
        while (p != end) {
            const char16_t u = *p++;
            if (u < 0x80) {
                *d++ = uchar(u);
            } else if (u < 0x800) {
                *d++ = uchar(0xC0 | u >> 6);
                *d++ = uchar(0x80 | (u & 0x3F));
            } else if (!QChar::isSurrogate(u)) {
                *d++ = uchar(0xE0 | u >> 12);
                *d++ = uchar(0x80 | (u >> 6 & 0x3F));
                *d++ = uchar(0x80 | (u & 0x3F));
            } else if (QChar::isHighSurrogate(u) && p != end && QChar::isLowSurrogate(*p)) {
                const char32_t c = QChar::surrogateToUcs4(u, *p++);
                *d++ = uchar(0xF0 | c >> 18);
                *d++ = uchar(0x80 | (c >> 12 & 0x3F));
                *d++ = uchar(0x80 | (c >> 6 & 0x3F));
                *d++ = uchar(0x80 | (c & 0x3F));
            } else {
                return false;
            }
        }
        out.resize(d - reinterpret_cast<uchar *>(out.data()));
        return true;
    }

    // The piece of text from at that is converted in one go: at most 16 Ki
    // units, whole characters.
    static QStringView pieceAt(QStringView text, qsizetype at)
    {
        qsizetype size = qMin<qsizetype>(16 << 10, text.size() - at);
        if (at + size < text.size() && text[at + size - 1].isHighSurrogate())
            --size;
        return text.sliced(at, size);
    }

    // The length of the character at text[i] alone in the charset, from a
    // small cache by code point.
    int characterLength(QStringView text, qsizetype i, int *units)
    {
        char32_t c = text[i].unicode();
        *units = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            *units = 2;
        }
        CachedLength &cached = mLengths[c % std::size(mLengths)];
        if (cached.character != c || cached.length < 0) {
            cached.character = c;
            cached.length = int(encode(text.sliced(i, *units)).size());
        }
        return cached.length;
    }

    Taken takeByPrefixes(QStringView text, qsizetype room)
    {
        qsizetype taken = 0;
        QByteArray &takenBytes = mPrefixBytes;
        takenBytes.clear();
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
        remember(text, 0, taken, 0); // the next word goes on in this stretch
        return chosen(taken, takenBytes, qLength(takenBytes));
    }

    // The bytes of text alone, in the charset's initial state at both ends.
    // A stateful charset (ISO-2022-JP, HZ) switches back to ASCII only in
    // front of an ASCII character, and Qt's encoders write nothing when the
    // text ends; so text goes in with an ASCII sentinel behind it, whose own
    // bytes are then dropped.
    QByteArray encode(QStringView text)
    {
        bool unrepresentable = false;
        if (!mSentinelKnown) {
            mSentinel = mEncoder->encode(QStringView(&sentinel, 1), &unrepresentable);
            mSentinelKnown = true;
        }
        QString withSentinel;
        withSentinel.reserve(text.size() + 1);
        withSentinel.append(text);
        withSentinel.append(sentinel);
        QByteArray bytes = mEncoder->encode(withSentinel, &unrepresentable);
        if (bytes.endsWith(mSentinel))
            bytes.chop(mSentinel.size());
        return bytes;
    }

public:
    // Writes the word for what was taken at d, wordLength(taken) bytes.
    void writeWord(char *d, const Taken &taken) const
    {
        static constexpr char base64[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        [[maybe_unused]] char *const start = d;
        const QByteArrayView bytes = taken.bytes;
        *d++ = '=';
        *d++ = '?';
        memcpy(d, mLabel.constData(), size_t(mLabel.size()));
        d += mLabel.size();
        *d++ = '?';
        const auto *p = reinterpret_cast<const uchar *>(bytes.data());
        const auto *const end = p + bytes.size();
        if (taken.useB) {
            *d++ = 'B';
            *d++ = '?';
            for (; end - p >= 3; p += 3) {
                *d++ = base64[p[0] >> 2];
                *d++ = base64[(p[0] & 3) << 4 | p[1] >> 4];
                *d++ = base64[(p[1] & 15) << 2 | p[2] >> 6];
                *d++ = base64[p[2] & 63];
            }
            if (end - p == 1) {
                *d++ = base64[p[0] >> 2];
                *d++ = base64[(p[0] & 3) << 4];
                *d++ = '=';
                *d++ = '=';
            } else if (end - p == 2) {
                *d++ = base64[p[0] >> 2];
                *d++ = base64[(p[0] & 3) << 4 | p[1] >> 4];
                *d++ = base64[(p[1] & 15) << 2];
                *d++ = '=';
            }
        } else {
            *d++ = 'Q';
            *d++ = '?';
            for (; p != end; ++p) {
                if (isPhraseSafe(*p)) {
                    *d++ = char(*p);
                } else if (*p == ' ') {
                    *d++ = '_';
                } else {
                    d = writeHexEscape(d, '=', *p);
                }
            }
        }
        *d++ = '?';
        *d++ = '=';
        Q_ASSERT(d == start + wordLength(taken));
    }

private:
    CharsetEncoder *ownEncoder(QByteArrayView name)
    {
        mOwnEncoder.emplace();
        mOwnEncoder->open(name);
        return &*mOwnEncoder;
    }

    static constexpr QChar sentinel = QLatin1Char('x');

    struct CachedLength {
        char32_t character = 0;
        int length = -1;
    };

    CharsetEncoder *mEncoder = nullptr; // the thread's or mOwnEncoder
    std::optional<CharsetEncoder> mOwnEncoder;
    QByteArray mLabel;
    QByteArray mSentinel; // the sentinel's bytes in the charset, once needed
    bool mSentinelKnown = false;
    QByteArray mPrefixBytes; // the bytes of the last word taken by prefixes
    bool mUtf8 = false;
    // The stretch being encoded, its bytes, and the byte offsets of the
    // start and end of the last word taken.
    struct Known {
        qsizetype unit;
        qsizetype byte;
    };
    Mode mMode = Mode::Utf8;
    bool mRunValid = false;
    QStringView mRun;
    QByteArray mRunBytes;
    Known mKnown[2] = {};
    CachedLength mLengths[256];
};

using Piece = HeaderPiece;

// Writes a stretch of text as encoded words, as many as it needs.
void appendEncoded(HeaderFolder &folder, WordMaker &maker, QByteArrayView whitespace, QStringView text)
{
    maker.beginStretch(text);
    while (!text.isEmpty()) {
        const auto room = [&] {
            return qMin(maxEncodedWordLength, maxLineLength - folder.column() - whitespace.size());
        };
        // Folded first where the room left is short and the word made
        // in it would not hold all of text; known without making it when
        // the text's bytes are more than the room.
        const bool short_ = room() < maker.overhead() + minUsefulPayload && folder.canFold(whitespace);
        if (short_ && !maker.mayTakeAll(text, room()))
            folder.fold();
        WordMaker::Taken taken = maker.take(text, room());
        if (taken.units < text.size() && short_ && folder.canFold(whitespace)) {
            folder.fold();
            taken = maker.take(text, room());
        }
        maker.writeWord(folder.appendSpace(whitespace, maker.wordLength(taken)), taken);
        text = text.sliced(taken.units);
        whitespace = QByteArrayView(" ", 1); // dropped by readers between two encoded words
    }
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

namespace {

// A word of the value: where it starts behind the blanks in front of it,
// where it ends, and whether it needs encoding, found in one pass.
struct ScannedWord {
    qsizetype start;
    qsizetype end;
    bool encode;
};

ScannedWord scanWord(QStringView text, qsizetype pos)
{
    const char16_t *const p = text.utf16();
    const qsizetype n = text.size();
    while (pos < n && isBlank(p[pos]))
        ++pos;
    const qsizetype start = pos;
    // Visible ASCII ('!' to '~') stays plain but for "=?"; a space or tab
    // ends the word; anything else is encoded.
    char16_t previous = 0;
    for (; pos < n; ++pos) {
        const char16_t c = p[pos];
        if (char16_t(c - u'!') <= u'~' - u'!') {
            if (c == u'?' && previous == u'=')
                break;
        } else if (c == u' ' || c == u'\t') {
            return {start, pos, false};
        } else {
            break;
        }
        previous = c;
    }
    if (pos == n)
        return {start, pos, false};
    // Encoded: the rest of the word is only looked through for its end.
    while (pos < n && p[pos] != u' ' && p[pos] != u'\t')
        ++pos;
    return {start, pos, true};
}

// Printable ASCII and blanks, one byte a unit.
void narrow(char *d, const char16_t *from, const char16_t *to)
{
    while (from != to)
        *d++ = char(*from++);
}

} // namespace

QByteArray encodeRFC2047Header(QStringView text, QByteArrayView headerName,
                               const QByteArray &charset, Codec::NewlineType newline)
{
    // The words as they come, without a list of pieces: a value of a
    // million one-letter words costs its output and little more. Each word
    // is scanned once, and plain words and encoded words are written
    // straight into the output.
    HeaderFolder folder(headerName.isEmpty() ? 0 : headerName.size() + 2,
                        newline == Codec::NewlineCRLF);
    WordMaker maker(charset, text);
    // Encoded words take more than the text, plain words about as much:
    // room for the common case at once, not grown step by step.
    folder.reserve(2 * text.size() + 64);
    const char16_t *const p = text.utf16();
    const qsizetype n = text.size();
    ScannedWord word = scanWord(text, 0);
    if (word.start == n && n > 0) {
        // Blanks alone
        folder.append(text.toLatin1(), QByteArrayView());
        return folder.result();
    }
    char shortBlanks[32];
    QByteArray longBlanks;
    qsizetype pos = 0;
    while (pos < n) {
        char *blanks = shortBlanks;
        if (word.start - pos > qsizetype(sizeof shortBlanks)) {
            longBlanks.resize(word.start - pos);
            blanks = longBlanks.data();
        }
        narrow(blanks, p + pos, p + word.start);
        const QByteArrayView whitespace(blanks, word.start - pos);
        ScannedWord next = scanWord(text, word.end);
        if (!word.encode) {
            // Blanks at the end go with the last plain word, so that they
            // fold with it.
            pos = next.start == n ? n : word.end;
            narrow(folder.appendSpace(whitespace, pos - word.start), p + word.start, p + pos);
            word = next;
            continue;
        }
        // A run of words to encode, with the blanks between them, and those
        // at the end, which would be lost behind the last encoded word.
        qsizetype runEnd = word.end;
        for (;;) {
            if (next.start == n) {
                runEnd = n;
                break;
            }
            if (!next.encode)
                break;
            runEnd = next.end;
            next = scanWord(text, runEnd);
        }
        appendEncoded(folder, maker, whitespace, text.sliced(word.start, runEnd - word.start));
        pos = runEnd;
        word = next;
    }
    if (folder.result().capacity() - folder.result().size() > folder.result().size() / 8 + 64)
        folder.squeeze();
    return folder.result();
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
