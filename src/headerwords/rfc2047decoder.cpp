// Decoding of RFC 2047 encoded words, "=?charset?encoding?encoded-text?=", in
// header values.
//
// The decoder is lenient, as mail in the wild needs:
// - words are recognised anywhere, also inside other text, and every codec of
//   the registry serves as encoding: besides "B" and "Q" (RFC 2047 section 4)
//   also "base64", "quoted-printable", "x-mesk-rfc2231" and "x-uuencode";
// - the charset field runs to the next "?" whatever it holds, and an RFC 2231
//   language tag ("charset*lang", RFC 2231 section 5) is ignored;
// - the encoded text runs to the first "?=" and may hold spaces and "?";
// - a charset that Qt does not know is replaced by the caller's default;
// - a word that cannot be decoded is copied unchanged, starting with its "=".
// Whitespace between two decoded words is not text (RFC 2047 section 6.2) and
// is dropped, and so is whitespace that follows the last word and ends the
// value. Text outside the words is taken as UTF-8; if the result is not clean
// UTF-8 (it holds U+FFFD), the whole value is read with the system charset.
//
// Each word is transfer-decoded with a streaming decoder of its codec, then
// converted from its charset with a stateless QStringDecoder, so that an
// incomplete character at the end of a word gives U+FFFD instead of vanishing.

#include "common/bytescan_p.h"
#include "common/utf8_p.h"
#include "headerwords/charsetnamecache_p.h"
#include "headerwords/rfc2047decoder_p.h"
#include "headerwords/systemcharset_p.h"

#include <QtCore/QDebug>
#include <QtCore/QStringConverter>

#include <cstring>
#include <memory>

namespace Tarsin {

namespace {

// HT, LF, VT, FF, CR and SPACE.
inline bool isHeaderSpace(uchar c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

constexpr char16_t replacementCharacter = 0xFFFD;

// Decoded words up to this size need no heap buffer.
constexpr qsizetype stackBufferSize = 512;

// A converter for a charset name taken from the input, which is not
// NUL-terminated there.
QStringDecoder converterFor(QByteArrayView name)
{
    char buffer[96];
    if (name.size() < qsizetype(sizeof buffer)) {
        memcpy(buffer, name.data(), size_t(name.size()));
        buffer[name.size()] = '\0';
        return QStringDecoder(buffer, QStringConverter::Flag::Stateless);
    }
    return QStringDecoder(name.toByteArray().constData(), QStringConverter::Flag::Stateless);
}

// The state of one call: the input, the caller's choices and the output.
class HeaderValueDecoder
{
public:
    HeaderValueDecoder(Rfc2047DecodePath path, QByteArrayView src, QByteArray *usedCharset,
                       const QByteArray &defaultCharset, CharsetOption option)
        : m_path(path),
          m_begin(src.data()),
          m_end(src.data() + src.size()),
          m_usedCharset(usedCharset),
          m_defaultCharset(defaultCharset),
          m_option(option)
    {
    }

    QString run();

private:
    void scanFast();
    void scanPlain();
    bool decodeEncodedWord(const char *cursor, const char **wordEnd);
    const char *findClosingDelimiter(const char *textBegin);
    void appendConverted(QStringDecoder &converter, const char *data, qsizetype size);
    void appendLatin1(const char *data, qsizetype size);
    void ensureRoom(qsizetype size);
    QString finalText(QByteArrayView bytes);

    const Rfc2047DecodePath m_path;
    const char *const m_begin;
    const char *const m_end;
    QByteArray *const m_usedCharset;
    const QByteArray &m_defaultCharset;
    const CharsetOption m_option;

    QByteArray m_out;     // UTF-8
    QByteArray m_scratch; // decoded words too large for the stack buffer

    // The last search for "?=": from where it looked and what it found (null:
    // none up to the end). A later search from a position in between has the
    // same answer, which keeps failing words from making the scan quadratic.
    const char *m_closeSearchFrom = nullptr;
    const char *m_closeFound = nullptr;
};

QString HeaderValueDecoder::run()
{
    if (m_begin == m_end)
        return QString();
    if (m_path == Rfc2047DecodePath::Fast) {
        // One pass for an "=" that might start a word and for high bytes.
        const ByteScan contents = scanForByte(m_begin, m_end, '=');
        if (!contents.found) {
            // No word can start: the output is the input. ASCII cannot
            // convert to U+FFFD, so the test for it is left out.
            const QByteArrayView input(m_begin, m_end - m_begin);
            return contents.highBytes ? finalText(input) : QString::fromLatin1(input);
        }
    }
    m_out.reserve((m_end - m_begin) + (m_end - m_begin) / 2 + 16);
    if (m_path == Rfc2047DecodePath::Fast)
        scanFast();
    else
        scanPlain();
    return finalText(m_out);
}

// The reference scanner: one byte per round, whitespace after a word held back
// until the next item shows whether it separates two words.
void HeaderValueDecoder::scanPlain()
{
    QByteArray heldBack;
    bool afterWord = false;
    const char *p = m_begin;
    while (p != m_end) {
        const uchar c = uchar(*p);
        if (afterWord && isHeaderSpace(c)) {
            heldBack += char(c);
            ++p;
            continue;
        }
        if (c == '=') {
            const char *wordEnd;
            if (decodeEncodedWord(p + 1, &wordEnd)) {
                heldBack.clear();
                afterWord = true;
                p = wordEnd;
                continue;
            }
        }
        if (afterWord) {
            m_out += heldBack;
            heldBack.clear();
        }
        m_out += char(c);
        afterWord = false;
        ++p;
    }
    // Whitespace held back at the end is dropped.
}

// The same rules, with plain text copied in runs up to the next "=" and the
// whitespace after a word kept as a range of the input.
void HeaderValueDecoder::scanFast()
{
    const char *p = m_begin;
    bool afterWord = false;
    while (p != m_end) {
        if (afterWord) {
            const char *q = p;
            while (q != m_end && isHeaderSpace(uchar(*q)))
                ++q;
            if (q == m_end)
                return; // whitespace after the last word ends the value
            if (*q == '=') {
                const char *wordEnd;
                if (decodeEncodedWord(q + 1, &wordEnd)) {
                    p = wordEnd; // the whitespace between the words is dropped
                    continue;
                }
                m_out.append(p, q + 1 - p);
                p = q + 1;
            } else {
                m_out.append(p, q - p);
                p = q;
            }
            afterWord = false;
            continue;
        }
        const char *const eq = static_cast<const char *>(memchr(p, '=', size_t(m_end - p)));
        if (!eq) {
            m_out.append(p, m_end - p);
            return;
        }
        m_out.append(p, eq - p);
        const char *wordEnd;
        if (decodeEncodedWord(eq + 1, &wordEnd)) {
            afterWord = true;
            p = wordEnd;
        } else {
            m_out += '=';
            p = eq + 1;
        }
    }
}

// The "?" of the first "?=" at or behind textBegin, or null.
const char *HeaderValueDecoder::findClosingDelimiter(const char *textBegin)
{
    if (m_closeSearchFrom && textBegin >= m_closeSearchFrom
        && (!m_closeFound || textBegin <= m_closeFound)) {
        return m_closeFound;
    }
    const char *found = nullptr;
    for (const char *p = textBegin; p != m_end; ++p) {
        p = static_cast<const char *>(memchr(p, '?', size_t(m_end - p)));
        if (!p || p + 1 == m_end)
            break; // a "?" as the last byte closes nothing
        if (p[1] == '=') {
            found = p;
            break;
        }
    }
    m_closeSearchFrom = textBegin;
    m_closeFound = found;
    return found;
}

// Parses, decodes and appends one word; cursor stands behind its "=". On
// success *wordEnd is set behind the closing "?=". On failure nothing is
// appended (the used charset may have been merged already).
bool HeaderValueDecoder::decodeEncodedWord(const char *cursor, const char **wordEnd)
{
    // "=?" and at least one byte more.
    if (cursor == m_end || *cursor != '?' || cursor + 1 == m_end)
        return false;
    const char *const charsetBegin = cursor + 1;
    const char *const charsetEnd =
        static_cast<const char *>(memchr(charsetBegin, '?', size_t(m_end - charsetBegin)));
    if (!charsetEnd)
        return false;
    const char *const encodingBegin = charsetEnd + 1;
    const char *const encodingEnd =
        static_cast<const char *>(memchr(encodingBegin, '?', size_t(m_end - encodingBegin)));
    if (!encodingEnd)
        return false;
    const char *const textBegin = encodingEnd + 1;
    const char *const textEnd = findClosingDelimiter(textBegin);
    if (!textEnd)
        return false;

    QByteArrayView charset(charsetBegin, charsetEnd - charsetBegin);
    if (const char *const star =
            static_cast<const char *>(memchr(charset.data(), '*', size_t(charset.size())))) {
        charset = charset.first(star - charset.data()); // RFC 2231 section 5 language tag
    }

    const Codec *const codec =
        Codec::codecForName(QByteArrayView(encodingBegin, encodingEnd - encodingBegin));
    if (!codec)
        return false;

    // The word's own charset when Qt knows it, else the caller's default.
    QStringDecoder converter;
    QByteArrayView takenName;
    if (m_option != DefaultCharsetOnly && !charset.isEmpty()) {
        converter = converterFor(charset);
        if (converter.isValid())
            takenName = charset;
    }
    if (!converter.isValid()) {
        converter = QStringDecoder(m_defaultCharset.constData(), QStringConverter::Flag::Stateless);
        takenName = m_defaultCharset;
    }
    // Qt 6.4 accepts its own pseudo-name for the system converter.
    QByteArray systemName;
    if (converter.isValid() && qstrcmp(converter.name(), "Locale") == 0) {
        systemName = systemCharsetName();
        takenName = systemName;
    }
    // The charset counts as used even when its conversion then fails.
    const QByteArray canonicalName = cachedCharsetName(takenName);
    if (m_usedCharset)
        *m_usedCharset = mergeUsedCharset(*m_usedCharset, canonicalName);
    if (!converter.isValid())
        return false;

    const std::unique_ptr<Decoder> decoder(codec->makeDecoder(Codec::NewlineLF));
    const qsizetype textSize = textEnd - textBegin;
    const qsizetype bound = codec->maxDecodedSizeFor(textSize, Codec::NewlineLF);
    char stackBuffer[stackBufferSize];
    char *buffer = stackBuffer;
    if (bound > stackBufferSize) {
        if (m_scratch.size() < bound)
            m_scratch.resize(qMax(bound, 2 * m_scratch.size()));
        buffer = m_scratch.data();
    }
    const char *source = textBegin;
    char *dest = buffer;
    char *const destEnd = buffer + qMax<qsizetype>(bound, 0);
    // decode() may stop early where its format says the data ends (base64
    // padding); finish() then writes what the decoder still holds, such as
    // the pieces of a broken "=" escape at the end of a Q word.
    const bool decoded = decoder->decode(source, textEnd, dest, destEnd);
    const bool finished = decoder->finish(dest, destEnd);
    if ((!decoded || !finished) && dest == destEnd) {
        qWarning() << codec->name() << "codec lies about its maxDecodedSizeFor(" << textSize
                   << ")\nresult may be truncated";
    }
    appendConverted(converter, buffer, dest - buffer);
    *wordEnd = textEnd + 2;
    return true;
}

void HeaderValueDecoder::appendConverted(QStringDecoder &converter, const char *data,
                                         qsizetype size)
{
    if (m_path == Rfc2047DecodePath::Fast) {
        const char *const name = converter.name();
        if (qstrcmp(name, "UTF-8") == 0) {
            // The converter drops a byte-order mark at the start; leave that
            // case to it.
            const bool bom = size >= 3 && memcmp(data, "\xEF\xBB\xBF", 3) == 0;
            if (!bom && isWellFormedUtf8(reinterpret_cast<const uchar *>(data),
                                         reinterpret_cast<const uchar *>(data + size))) {
                m_out.append(data, size);
                return;
            }
        } else if (qstrcmp(name, "ISO-8859-1") == 0) {
            appendLatin1(data, size);
            return;
        }
    }
    const QString text = converter.decode(QByteArrayView(data, size));
    m_out += text.toUtf8();
}

// ISO-8859-1 maps each byte to the code point of the same value.
void HeaderValueDecoder::appendLatin1(const char *data, qsizetype size)
{
    ensureRoom(2 * size);
    const qsizetype oldSize = m_out.size();
    m_out.resize(oldSize + 2 * size);
    char *d = m_out.data() + oldSize;
    for (qsizetype i = 0; i < size; ++i) {
        const uchar c = uchar(data[i]);
        if (c < 0x80) {
            *d++ = char(c);
        } else {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        }
    }
    m_out.truncate(d - m_out.constData());
}

// Grows the output geometrically, so that appends never reallocate per word.
void HeaderValueDecoder::ensureRoom(qsizetype size)
{
    if (m_out.capacity() - m_out.size() < size)
        m_out.reserve(qMax(2 * m_out.capacity(), m_out.size() + size));
}

QString HeaderValueDecoder::finalText(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (!QStringView(text).contains(QChar(replacementCharacter)))
        return text;
    // Not clean UTF-8: read the whole value in the system charset.
    QStringDecoder system(QStringConverter::System, QStringConverter::Flag::Stateless);
    text = QString(system.decode(bytes));
    if (m_usedCharset) {
        *m_usedCharset = mergeUsedCharset(*m_usedCharset,
                                          cachedCharsetName(realCharsetName(system.name())));
    }
    return text;
}

} // namespace

QString decodeRFC2047StringWithPath(Rfc2047DecodePath path, QByteArrayView src,
                                    QByteArray *usedCharset, const QByteArray &defaultCharset,
                                    CharsetOption option)
{
    if (usedCharset)
        usedCharset->clear();
    return HeaderValueDecoder(path, src, usedCharset, defaultCharset, option).run();
}

QString decodeRFC2047String(QByteArrayView src, QByteArray *usedCharset,
                            const QByteArray &defaultCharset, CharsetOption option)
{
    return decodeRFC2047StringWithPath(Rfc2047DecodePath::Fast, src, usedCharset, defaultCharset,
                                       option);
}

QString decodeRFC2047String(QStringView src)
{
    const QByteArray utf8 = src.toUtf8();
    QByteArray usedCharset; // discarded
    return decodeRFC2047StringWithPath(Rfc2047DecodePath::Fast, utf8, &usedCharset,
                                       QByteArrayLiteral("UTF-8"), WordCharsetFirst);
}

} // namespace Tarsin
