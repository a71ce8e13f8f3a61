// Converters for the charsets of encoded words, kept per thread (see
// charsetconverter_p.h).

#include "headerwords/charsetconverter_p.h"

#include "common/ascii_p.h"

#include "headerwords/charsetnamecache_p.h"
#include "headerwords/systemcharset_p.h"

namespace Tarsin {

namespace {

// True for the encodings whose converters keep a shift state between bytes:
// ISO-2022-JP/-KR/-CN (ICU calls them "ISO_2022,locale=..."), HZ and UTF-7.
// (Letter case folded for ASCII only, as qstrnicmp() does.)
bool isStatefulEncoding(QByteArrayView name)
{
    const auto startsWith = [name](const char *prefix) {
        qsizetype i = 0;
        for (; prefix[i]; ++i) {
            if (i == name.size())
                return false;
            if (toAsciiLower(uchar(name[i])) != toAsciiLower(uchar(prefix[i])))
                return false;
        }
        return true;
    };
    // All of them begin with "HZ" or hold a "2" (ISO-2022) or a "7" (UTF-7);
    // UTF-8 and ISO-8859-1, the usual ones, hold neither.
    if (name.isEmpty())
        return false;
    if ((name[0] | 0x20) != 'h') {
        bool digit = false;
        for (const char c : name)
            digit |= c == '2' || c == '7';
        if (!digit)
            return false;
    }
    switch (name[0] | 0x20) {
    case 'i':
        return startsWith("ISO-2022") || startsWith("ISO_2022") || startsWith("ISO2022");
    case 'c':
        return startsWith("csISO2022");
    case 'h':
        return startsWith("HZ");
    case 'u':
        return startsWith("UTF-7") || startsWith("UTF7");
    default:
        return false;
    }
}

} // namespace

void CharsetDecoder::open(QByteArrayView charset, QStringConverter::Flags flags)
{
    mCharset = charset.toByteArray(); // NUL-terminated, as the converter wants it
    mFlags = flags;
    mDecoder.emplace(mCharset.constData(), flags);
    const char *const name = mDecoder->isValid() ? mDecoder->name() : "";
    // Qt 6.4 accepts its own pseudo-name for the system converter.
    mTakenName = qstrcmp(name, "Locale") == 0 ? systemCharsetName() : mCharset;
    if (qstrcmp(name, "UTF-8") == 0)
        mKind = Utf8;
    else if (qstrcmp(name, "ISO-8859-1") == 0)
        mKind = Latin1;
    else
        mKind = Other;
    mStateful = isStatefulEncoding(mTakenName) || isStatefulEncoding(name);
    mEntryLooked = false;
    mEntry = QByteArrayView();
}

bool CharsetDecoder::isOpenFor(QByteArrayView charset) const
{
    return mDecoder && QByteArrayView(mCharset) == charset;
}

QString CharsetDecoder::convert(QByteArrayView bytes)
{
    // A stateless converter still remembers whether it has seen the start
    // of its input (which decides whether a byte-order mark is dropped), and
    // an ICU converter keeps shift states, another also a cut character;
    // back to the beginning.
    mDecoder->resetState();
    // The bytes are a piece of a text (an encoded word, a parameter value):
    // EF BB BF at their start is U+FEFF, a character of the piece, not a
    // byte-order mark to drop. Rare enough for a converter of its own.
    if (mKind == Utf8 && bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder keeping(QStringConverter::Utf8, mFlags | QStringConverter::Flag::ConvertInitialBom);
        return keeping.decode(bytes);
    }
    return mDecoder->decode(bytes);
}

QByteArrayView CharsetDecoder::usedNameEntry()
{
    // A name the cache cannot store now it never stores later, so null is
    // kept as well.
    if (!mEntryLooked) {
        mEntry = cachedCharsetEntry(mTakenName);
        mEntryLooked = true;
    }
    return mEntry;
}

void CharsetEncoder::open(QByteArrayView charset)
{
    mCharset = charset.toByteArray();
    mEncoder.emplace(mCharset.constData());
}

bool CharsetEncoder::isOpenFor(QByteArrayView charset) const
{
    return mEncoder && QByteArrayView(mCharset) == charset;
}

QByteArray CharsetEncoder::encode(QStringView text, bool *error)
{
    // Back to the beginning: no half surrogate pair or shift state from the
    // last text, no byte-order mark written yet.
    mEncoder->resetState();
    mEncoder->clearErrors();
    QByteArray bytes = mEncoder->encode(text);
    *error = mEncoder->hasError();
    return bytes;
}

namespace {

// No charset name in use is longer; longer ones are not kept.
constexpr qsizetype keptNameLength = 64;

// A few converters, found by spelling; a miss replaces them in turn, but
// never one of the two returned last. A header value names one or two
// charsets, a mailbox a handful.
template<class Converter, int Flags = 0>
class ThreadConverters
{
public:
    Converter &find(QByteArrayView charset)
    {
        int found = -1;
        if (mSlots[mRecent[0]].isOpenFor(charset)) {
            found = mRecent[0];
        } else {
            for (int i = 0; i < slotCount && found < 0; ++i) {
                if (mSlots[i].isOpenFor(charset))
                    found = i;
            }
        }
        if (found < 0) {
            while (mNext == mRecent[0] || mNext == mRecent[1])
                mNext = (mNext + 1) % slotCount;
            found = mNext;
            mNext = (mNext + 1) % slotCount;
            open(mSlots[found], charset);
        }
        if (found != mRecent[0]) {
            mRecent[1] = mRecent[0];
            mRecent[0] = found;
        }
        return mSlots[found];
    }

private:
    static void open(CharsetDecoder &converter, QByteArrayView charset)
    {
        converter.open(charset, QStringConverter::Flags(Flags));
    }
    static void open(CharsetEncoder &encoder, QByteArrayView charset) { encoder.open(charset); }

    static constexpr int slotCount = 8;
    Converter mSlots[slotCount];
    int mRecent[2] = {0, 1}; // the slots returned last, latest first
    int mNext = 2;
};

} // namespace

CharsetDecoder *threadCharsetDecoder(QByteArrayView charset)
{
    if (charset.size() > keptNameLength)
        return nullptr;
    thread_local ThreadConverters<CharsetDecoder, int(QStringConverter::Flag::Stateless)> converters;
    return &converters.find(charset);
}

CharsetDecoder *threadDefaultFlagsDecoder(QByteArrayView charset)
{
    if (charset.size() > keptNameLength)
        return nullptr;
    thread_local ThreadConverters<CharsetDecoder, int(QStringConverter::Flag::Default)> converters;
    return &converters.find(charset);
}

CharsetEncoder *threadCharsetEncoder(QByteArrayView charset)
{
    if (charset.size() > keptNameLength)
        return nullptr;
    thread_local ThreadConverters<CharsetEncoder> encoders;
    return &encoders.find(charset);
}

} // namespace Tarsin
