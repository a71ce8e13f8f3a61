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
// Each word is transfer-decoded with a streaming decoder of its codec. RFC 2047
// section 5 wants every word to hold whole characters, but many mailers cut a
// UTF-8, Shift_JIS or GB2312 sequence at the end of a word and go on in the
// next. So the bytes of adjacent words (only whitespace between them) in the
// same charset are collected into one run, and the run is converted as a
// whole with a stateless QStringDecoder when something else follows: a word
// in another charset, other text, or the end. A character left incomplete at
// the end of a run gives U+FFFD instead of vanishing. Words in a stateful
// encoding (ISO-2022-*, HZ, UTF-7) are not joined: each must end in the
// initial state, and joined they would read as a broken shift sequence.
//
// A value may hold millions of would-be words that name no codec ("=?=?..."):
// a call logs the first few warnings of each kind and then how many it left
// out.

#include "codecs/base64codec_p.h"
#include "codecs/kernelchoice_p.h"
#include "codecs/quotedprintablecodec_p.h"
#include "codecs/registry_p.h"
#include "common/bytescan_p.h"
#include "common/utf8_p.h"
#include "common/warninglimiter_p.h"
#include "headerwords/charsetconverter_p.h"
#include "headerwords/charsetnamecache_p.h"
#include "headerwords/plainvaluetext_p.h"
#include "headerwords/rfc2047decoder_p.h"
#include "headerwords/systemcharset_p.h"

#include <QtCore/QDebug>
#include <QtCore/QStringConverter>
#include <QtCore/QVarLengthArray>

#include <cstring>
#include <memory>
#include <optional>

namespace Tarsin {

namespace {

// HT, LF, VT, FF, CR and SPACE.
inline bool isHeaderSpace(uchar c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

constexpr char16_t replacementCharacter = 0xFFFD;

// The codecs of "B" and "Q" words (nearly all), found once.
const Codec *bCodec()
{
    static const Codec *const codec = findCodec("b");
    return codec;
}

const Codec *qCodec()
{
    static const Codec *const codec = findCodec("q");
    return codec;
}

// The codec a word's encoding field names, or null.
const Codec *wordCodec(QByteArrayView encoding)
{
    if (encoding.size() == 1) {
        const char letter = char(encoding[0] | 0x20);
        if (letter == 'b')
            return bCodec();
        if (letter == 'q')
            return qCodec();
    }
    return findCodec(encoding);
}

// The decoders of "B" and "Q" words (nearly all): the registry's decoders
// of "b" and "q", made on the first word of a call and reset for each next
// one (a decoder's construction allocates).
struct KeptWordDecoders {
    std::optional<Base64Decoder> base64;
    std::optional<QuotedPrintableDecoder> q;
};

// The decoder of a word's transfer encoding: a kept one for "B" and "Q",
// else one the codec makes.
class WordDecoder
{
public:
    WordDecoder(const Codec *codec, KeptWordDecoders &kept)
    {
        if (codec == bCodec()) {
            if (kept.base64)
                kept.base64->reset();
            else
                kept.base64.emplace(Codec::NewlineLF);
            mDecoder = &*kept.base64;
        } else if (codec == qCodec()) {
            if (kept.q)
                kept.q->reset();
            else
                kept.q.emplace(Codec::NewlineLF, '=', true); // RFC 2047 section 4.2: "=" escapes, "_" is a space
            mDecoder = &*kept.q;
        } else {
            mOther.reset(codec->makeDecoder(Codec::NewlineLF));
            mDecoder = mOther.get();
        }
    }
    Q_DISABLE_COPY(WordDecoder)

    Decoder *operator->() const { return mDecoder; }

private:
    std::unique_ptr<Decoder> mOther;
    Decoder *mDecoder = nullptr;
};

// The run of adjacent words in one charset: their transfer-decoded bytes and
// the converter that reads them, that of the run's latest word (all its
// words' converters have one name, so any of them reads the run alike).
// Converters are the thread's kept ones, which stay valid through the next
// two look-ups, as many as a word makes; or, on the plain path and for names
// too long to keep, made for one word in one of two local slots: a word
// takes the slot that the open run does not use, so that no converter is
// ever moved or copied. Made only for values that may hold a word.
struct WordRun {
    static constexpr qsizetype stackSize = 512; // runs up to this need no heap

    bool open = false;
    CharsetDecoder *converter = nullptr;
    std::optional<CharsetDecoder> locals[2];
    int runLocal = -1; // the local slot of converter, if it is one
    char stack[stackSize];
    QByteArray heap; // the bytes when they outgrow stack
    char *data = stack;
    qsizetype size = 0;
    qsizetype capacity = stackSize;

    // The local slot for the next word: any but the open run's.
    int nextLocal() const { return open && runLocal == 0 ? 1 : 0; }

    // Room for more bytes at the end; grows geometrically.
    char *reserve(qsizetype more)
    {
        if (capacity - size < more) {
            const qsizetype grownCapacity = qMax(size + more, 2 * capacity);
            QByteArray grown(grownCapacity, Qt::Uninitialized);
            memcpy(grown.data(), data, size_t(size));
            heap = std::move(grown);
            data = heap.data();
            capacity = grownCapacity;
        }
        return data + size;
    }
};

constexpr WarningKind unknownCodec = {defaultLog, "Unknown codec"};
constexpr WarningKind truncatedWord = {defaultLog, "codec lies about its maxDecodedSizeFor()"};

// The state of one call: the input, the caller's choices and the output.
class HeaderValueDecoder
{
public:
    HeaderValueDecoder(Rfc2047DecodePath path, QByteArrayView src, QByteArray *usedCharset,
                       const QByteArray &defaultCharset, CharsetOption option,
                       WarningLimiter *warnings)
        : mPath(path),
          mBegin(src.data()),
          mEnd(src.data() + src.size()),
          mUsedCharset(usedCharset),
          mDefaultCharset(defaultCharset),
          mOption(option),
          mWarnings(warnings ? *warnings : mOwnWarnings)
    {
    }

    // contents: on the fast path, the value's scan for "=" (scanForByte).
    QString run(ByteScan contents);

    // The used-charset result: a canonical name or empty.
    QByteArrayView usedCharset() const { return mUsed; }

private:
    void scanFast();
    void scanPlain();
    bool decodeEncodedWord(const char *cursor, const char **wordEnd);
    const char *findClosingDelimiter(const char *textBegin);
    CharsetDecoder *converterFor(QByteArrayView charset, int *local);
    void mergeUsed(QByteArrayView entry, QByteArrayView takenName);
    void endWordRun();
    void appendConverted(CharsetDecoder &converter, const char *data, qsizetype size);
    void appendLatin1(const char *data, qsizetype size);
    void ensureRoom(qsizetype size);
    QString finalText(QByteArrayView bytes);

    const Rfc2047DecodePath mPath;
    const char *const mBegin;
    const char *const mEnd;
    QByteArray *const mUsedCharset;
    const QByteArray &mDefaultCharset;
    const CharsetOption mOption;

    // UTF-8; a header value (most are short) needs no heap for it.
    QVarLengthArray<char, 512> mOut;
    // The used charset so far: a view of a cache entry, of static data or of
    // mUsedUnstored, copied for the caller once at the end. Nothing on the
    // way writes memory that other threads read.
    QByteArrayView mUsed;
    QByteArray mUsedUnstored; // a canonical name the cache could not store
    WarningLimiter mOwnWarnings;
    WarningLimiter &mWarnings; // mOwnWarnings or the caller's

    KeptWordDecoders mWordDecoders;

    // The latest look-up of a kept converter and the name it was for (a
    // view of the input or of the default charset).
    CharsetDecoder *mLastKept = nullptr;
    QByteArrayView mLastKeptCharset;

    // Every item that is not a word of the open run ends it (endWordRun)
    // before it reaches the output.
    WordRun *mRun = nullptr;

    // The last search for "?=": from where it looked and what it found (null:
    // none up to the end). A later search from a position in between has the
    // same answer, which keeps failing words from making the scan quadratic.
    const char *mCloseSearchFrom = nullptr;
    const char *mCloseFound = nullptr;
};

QString HeaderValueDecoder::run(ByteScan contents)
{
    if (mBegin == mEnd)
        return QString();
    if (mPath == Rfc2047DecodePath::Fast && !contents.found) {
        // No word can start: the output is the input. ASCII cannot convert
        // to U+FFFD, so the test for it is left out.
        const QByteArrayView input(mBegin, mEnd - mBegin);
        return contents.highBytes ? finalText(input) : QString::fromLatin1(input);
    }
    mOut.reserve((mEnd - mBegin) + (mEnd - mBegin) / 2 + 16);
    WordRun run;
    mRun = &run;
    if (mPath == Rfc2047DecodePath::Fast)
        scanFast();
    else
        scanPlain();
    endWordRun();
    mRun = nullptr;
    return finalText(QByteArrayView(mOut.constData(), mOut.size()));
}

// The reference scanner: one byte per round, whitespace after a word held back
// until the next item shows whether it separates two words.
void HeaderValueDecoder::scanPlain()
{
    QByteArray heldBack;
    bool afterWord = false;
    const char *p = mBegin;
    while (p != mEnd) {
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
            endWordRun();
            mOut.append(heldBack.constData(), heldBack.size());
            heldBack.clear();
        }
        mOut.append(char(c));
        afterWord = false;
        ++p;
    }
    // Whitespace held back at the end is dropped.
}

// The same rules, with plain text copied in runs up to the next "=" and the
// whitespace after a word kept as a range of the input.
void HeaderValueDecoder::scanFast()
{
    const char *p = mBegin;
    bool afterWord = false;
    while (p != mEnd) {
        if (afterWord) {
            const char *q = p;
            while (q != mEnd && isHeaderSpace(uchar(*q)))
                ++q;
            if (q == mEnd)
                return; // whitespace after the last word ends the value
            if (*q == '=') {
                const char *wordEnd;
                if (decodeEncodedWord(q + 1, &wordEnd)) {
                    p = wordEnd; // the whitespace between the words is dropped
                    continue;
                }
                endWordRun();
                mOut.append(p, q + 1 - p);
                p = q + 1;
            } else {
                endWordRun();
                mOut.append(p, q - p);
                p = q;
            }
            afterWord = false;
            continue;
        }
        const char *const eq = static_cast<const char *>(memchr(p, '=', size_t(mEnd - p)));
        if (!eq) {
            mOut.append(p, mEnd - p);
            return;
        }
        mOut.append(p, eq - p);
        const char *wordEnd;
        if (decodeEncodedWord(eq + 1, &wordEnd)) {
            afterWord = true;
            p = wordEnd;
        } else {
            mOut.append('=');
            p = eq + 1;
        }
    }
}

// The "?" of the first "?=" at or behind textBegin, or null.
const char *HeaderValueDecoder::findClosingDelimiter(const char *textBegin)
{
    if (mCloseSearchFrom && textBegin >= mCloseSearchFrom
        && (!mCloseFound || textBegin <= mCloseFound)) {
        return mCloseFound;
    }
    const char *found = nullptr;
    for (const char *p = textBegin; p != mEnd; ++p) {
        p = static_cast<const char *>(memchr(p, '?', size_t(mEnd - p)));
        if (!p || p + 1 == mEnd)
            break; // a "?" as the last byte closes nothing
        if (p[1] == '=') {
            found = p;
            break;
        }
    }
    mCloseSearchFrom = textBegin;
    mCloseFound = found;
    return found;
}

// Parses and decodes one word into the run; cursor stands behind its "=". A
// word in another charset than the open run ends that run first. On success
// *wordEnd is set behind the closing "?=". On failure nothing is added (the
// used charset may have been merged already).
bool HeaderValueDecoder::decodeEncodedWord(const char *cursor, const char **wordEnd)
{
    // "=?" and at least one byte more.
    if (cursor == mEnd || *cursor != '?' || cursor + 1 == mEnd)
        return false;
    const char *const charsetBegin = cursor + 1;
    const char *const charsetEnd =
        static_cast<const char *>(memchr(charsetBegin, '?', size_t(mEnd - charsetBegin)));
    if (!charsetEnd)
        return false;
    const char *const encodingBegin = charsetEnd + 1;
    const char *const encodingEnd =
        static_cast<const char *>(memchr(encodingBegin, '?', size_t(mEnd - encodingBegin)));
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

    const QByteArrayView encoding(encodingBegin, encodingEnd - encodingBegin);
    const Codec *const codec = wordCodec(encoding);
    if (!codec) {
        if (mWarnings.admit(unknownCodec))
            warnUnknownCodec(encoding);
        return false;
    }

    // The word's own charset when Qt knows it, else the caller's default.
    int local = -1;
    CharsetDecoder *converter = nullptr;
    if (mOption != DefaultCharsetOnly && !charset.isEmpty()) {
        converter = converterFor(charset, &local);
        if (!converter->isValid())
            converter = nullptr;
    }
    if (!converter)
        converter = converterFor(mDefaultCharset, &local);
    // The charset counts as used even when its conversion then fails.
    mergeUsed(converter->usedNameEntry(), converter->takenName());
    if (!converter->isValid())
        return false;

    // The scanner ends the run at anything but whitespace, so an open run
    // holds the words right before this one. Words belong to one run when one
    // conversion reads them: Qt names its converters canonically.
    // Words in a stateful encoding (ISO-2022-*, HZ, UTF-7) each end in their
    // initial state, as RFC 1468 and RFC 1843 require, and the converter
    // rejects the shift back to ASCII followed by the next word's shift out
    // of it; such words are converted one by one.
    WordRun &run = *mRun;
    const bool joinable = !converter->isStateful();
    if (run.open && (!joinable || qstrcmp(run.converter->name(), converter->name()) != 0))
        endWordRun();
    run.open = true;
    run.converter = converter;
    run.runLocal = local;

    const WordDecoder decoder(codec, mWordDecoders);
    const qsizetype textSize = textEnd - textBegin;
    const qsizetype bound =
        qMax<qsizetype>(codec->maxDecodedSizeFor(textSize, Codec::NewlineLF), 0);
    const char *source = textBegin;
    char *const buffer = run.reserve(bound);
    char *dest = buffer;
    char *const destEnd = buffer + bound;
    // decode() may stop early where its format says the data ends (base64
    // padding); finish() then writes what the decoder still holds, such as
    // the pieces of a broken "=" escape at the end of a Q word.
    const bool decoded = decoder->decode(source, textEnd, dest, destEnd);
    const bool finished = decoder->finish(dest, destEnd);
    if ((!decoded || !finished) && dest == destEnd && mWarnings.admit(truncatedWord)) {
        qWarning() << codec->name() << "codec lies about its maxDecodedSizeFor(" << textSize
                   << ")\nresult may be truncated";
    }
    run.size = dest - run.data;
    if (!joinable)
        endWordRun();
    *wordEnd = textEnd + 2;
    return true;
}

// Converts the open run, if any, to the output.
void HeaderValueDecoder::endWordRun()
{
    WordRun &run = *mRun;
    if (!run.open)
        return;
    appendConverted(*run.converter, run.data, run.size);
    run.size = 0;
    run.open = false;
}

// On the fast path the thread's kept converter (opening one costs ICU's
// process-wide lock); else, and for names too long to keep, one made for
// this word alone in a local slot of the run, whose index goes to *local.
CharsetDecoder *HeaderValueDecoder::converterFor(QByteArrayView charset, int *local)
{
    if (mPath == Rfc2047DecodePath::Fast) {
        // The words of a value mostly name one charset: the latest look-up
        // answers again without a new one (so it stays valid).
        if (mLastKept && charset == mLastKeptCharset) {
            *local = -1;
            return mLastKept;
        }
        if (CharsetDecoder *const kept = threadCharsetDecoder(charset)) {
            mLastKept = kept;
            mLastKeptCharset = charset;
            *local = -1;
            return kept;
        }
    }
    mLastKept = nullptr; // a local converter is no look-up, but keep it simple
    *local = mRun->nextLocal();
    std::optional<CharsetDecoder> &slot = mRun->locals[*local];
    slot.emplace();
    slot->open(charset);
    return &*slot;
}

// Merges the canonical name of takenName, given as its cache entry or, when
// the cache cannot store it (a null entry), made here: the name upper-cased.
void HeaderValueDecoder::mergeUsed(QByteArrayView entry, QByteArrayView takenName)
{
    if (!entry.isNull()) {
        mUsed = mergeUsedCharset(mUsed, entry);
        return;
    }
    QByteArray canonical = takenName.toByteArray().toUpper();
    const QByteArrayView merged = mergeUsedCharset(mUsed, canonical);
    if (merged.data() == canonical.constData() && !merged.isEmpty()) {
        mUsedUnstored = std::move(canonical);
        mUsed = mUsedUnstored;
    } else {
        mUsed = merged;
    }
}

void HeaderValueDecoder::appendConverted(CharsetDecoder &converter, const char *data,
                                         qsizetype size)
{
    if (mPath == Rfc2047DecodePath::Fast) {
        if (converter.kind() == CharsetDecoder::Utf8) {
            // A word's bytes are a piece of the text: EF BB BF at their
            // start is U+FEFF, which the converter keeps too.
            if (isWellFormedUtf8(reinterpret_cast<const uchar *>(data),
                                 reinterpret_cast<const uchar *>(data + size))) {
                mOut.append(data, size);
                return;
            }
        } else if (converter.kind() == CharsetDecoder::Latin1) {
            appendLatin1(data, size);
            return;
        }
    }
    const QByteArray text = converter.convert(QByteArrayView(data, size)).toUtf8();
    mOut.append(text.constData(), text.size());
}

// ISO-8859-1 maps each byte to the code point of the same value.
void HeaderValueDecoder::appendLatin1(const char *data, qsizetype size)
{
    ensureRoom(2 * size);
    const qsizetype oldSize = mOut.size();
    mOut.resize(oldSize + 2 * size);
    char *d = mOut.data() + oldSize;
    for (qsizetype i = 0; i < size; ++i) {
        const uchar c = uchar(data[i]);
        if (c < 0x80) {
            *d++ = char(c);
        } else {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        }
    }
    mOut.resize(d - mOut.constData());
}

// Grows the output geometrically, so that appends never reallocate per word.
void HeaderValueDecoder::ensureRoom(qsizetype size)
{
    if (mOut.capacity() - mOut.size() < size)
        mOut.reserve(qMax(2 * mOut.capacity(), mOut.size() + size));
}

QString HeaderValueDecoder::finalText(QByteArrayView bytes)
{
    // Clean UTF-8 (no U+FFFD, no byte-order mark to decide about) in one
    // pass where the processor allows.
    if (mPath == Rfc2047DecodePath::Fast && plainValueKernelAvailable()) {
        QString text;
        if (cleanUtf8ToText(bytes, &text))
            return text;
    }
    // A byte-order mark at the start of the value is not text (the text
    // form, converted to UTF-8 for decoding, drops a leading U+FEFF alike);
    // U+FEFF that a word starts with is a character of the text.
    const bool inputBom = mEnd - mBegin >= 3 && memcmp(mBegin, "\xEF\xBB\xBF", 3) == 0;
    QString text = inputBom ? QString::fromUtf8(bytes) : utf8PieceToText(bytes);
    if (!QStringView(text).contains(QChar(replacementCharacter)))
        return text;
    // Not clean UTF-8: read the whole value in the system charset, which
    // keeps a U+FEFF that a word starts with as the UTF-8 reading does.
    QStringDecoder system(QStringConverter::System,
                          inputBom ? QStringConverter::Flag::Stateless
                                   : QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    text = QString(system.decode(bytes));
    if (mUsedCharset) {
        const QByteArray name = realCharsetName(system.name());
        mergeUsed(cachedCharsetEntry(name), name);
    }
    return text;
}

} // namespace

QString decodeRFC2047StringWithPath(Rfc2047DecodePath path, QByteArrayView src,
                                    QByteArray *usedCharset, const QByteArray &defaultCharset,
                                    CharsetOption option, WarningLimiter *warnings)
{
    if (usedCharset)
        usedCharset->clear();
    ByteScan contents;
    if (path == Rfc2047DecodePath::Fast) {
        // Most header values hold no encoded word; without an "=" none can
        // start, and clean text goes straight out, as QString::fromUtf8 would
        // give it, without setting up a decoder.
        contents = scanForByte(src.data(), src.data() + src.size(), '=');
        if (!contents.found) {
            // ASCII cannot convert to U+FFFD, so the test for it is left out.
            if (!contents.highBytes)
                return QString::fromLatin1(src);
            QString text = QString::fromUtf8(src);
            if (!QStringView(text).contains(QChar(replacementCharacter)))
                return text;
        }
    }
    HeaderValueDecoder decoder(path, src, usedCharset, defaultCharset, option, warnings);
    QString text = decoder.run(contents);
    if (usedCharset && !decoder.usedCharset().isEmpty())
        *usedCharset = decoder.usedCharset().toByteArray(); // a copy of its own
    return text;
}

namespace {

// The fast scanner, unless the process runs every codec's byte loop
// (TARSIN_KERNEL=byteloop).
Rfc2047DecodePath defaultPath()
{
    static const Rfc2047DecodePath path =
        bestKernel() == Kernel::ByteLoop ? Rfc2047DecodePath::Plain : Rfc2047DecodePath::Fast;
    return path;
}

} // namespace

QString decodeRFC2047String(QByteArrayView src, QByteArray *usedCharset,
                            const QByteArray &defaultCharset, CharsetOption option)
{
    // Most header values hold no encoded word: plain UTF-8 in one pass
    // where the processor allows.
    static const bool plainKernel =
        defaultPath() == Rfc2047DecodePath::Fast && plainValueKernelAvailable();
    if (plainKernel) {
        QString text;
        if (plainValueToText(src, &text)) {
            if (usedCharset)
                usedCharset->clear();
            return text;
        }
    }
    return decodeRFC2047StringWithPath(defaultPath(), src, usedCharset, defaultCharset,
                                       option);
}

QString decodeRFC2047String(QStringView src)
{
    const QByteArray utf8 = src.toUtf8();
    // The used charset would be discarded, so none is made.
    return decodeRFC2047StringWithPath(defaultPath(), utf8, nullptr,
                                       QByteArrayLiteral("UTF-8"), WordCharsetFirst);
}

} // namespace Tarsin
