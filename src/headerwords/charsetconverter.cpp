// Converters for the charsets of encoded words, kept per thread (see
// charsetconverter_p.h).

#include "headerwords/charsetconverter_p.h"

#include "headerwords/charsetnamecache_p.h"
#include "headerwords/systemcharset_p.h"

namespace Tarsin {

void CharsetConverter::open(QByteArrayView charset, QStringConverter::Flags flags)
{
    m_charset = charset.toByteArray(); // NUL-terminated, as the converter wants it
    m_flags = flags;
    m_decoder.emplace(m_charset.constData(), flags);
    const char *const name = m_decoder->isValid() ? m_decoder->name() : "";
    // Qt 6.4 accepts its own pseudo-name for the system converter.
    m_takenName = qstrcmp(name, "Locale") == 0 ? systemCharsetName() : m_charset;
    if (qstrcmp(name, "UTF-8") == 0)
        m_kind = Utf8;
    else if (qstrcmp(name, "ISO-8859-1") == 0)
        m_kind = Latin1;
    else
        m_kind = Other;
    m_entryLooked = false;
    m_entry = QByteArrayView();
}

bool CharsetConverter::isOpenFor(QByteArrayView charset) const
{
    return m_decoder && QByteArrayView(m_charset) == charset;
}

QString CharsetConverter::convert(QByteArrayView bytes)
{
    // A stateless converter still remembers whether it has seen the start
    // of its input (which decides whether a byte-order mark is dropped), and
    // an ICU converter keeps shift states, another also a cut character;
    // back to the beginning.
    m_decoder->resetState();
    // The bytes are a piece of a text (an encoded word, a parameter value):
    // EF BB BF at their start is U+FEFF, a character of the piece, not a
    // byte-order mark to drop. Rare enough for a converter of its own.
    if (m_kind == Utf8 && bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder keeping(QStringConverter::Utf8, m_flags | QStringConverter::Flag::ConvertInitialBom);
        return keeping.decode(bytes);
    }
    return m_decoder->decode(bytes);
}

QByteArrayView CharsetConverter::usedNameEntry()
{
    // A name the cache cannot store now it never stores later, so null is
    // kept as well.
    if (!m_entryLooked) {
        m_entry = cachedCharsetEntry(m_takenName);
        m_entryLooked = true;
    }
    return m_entry;
}

void CharsetEncoder::open(QByteArrayView charset)
{
    m_charset = charset.toByteArray();
    m_encoder.emplace(m_charset.constData());
}

bool CharsetEncoder::isOpenFor(QByteArrayView charset) const
{
    return m_encoder && QByteArrayView(m_charset) == charset;
}

QByteArray CharsetEncoder::encode(QStringView text, bool *error)
{
    // Back to the beginning: no half surrogate pair or shift state from the
    // last text, no byte-order mark written yet.
    m_encoder->resetState();
    m_encoder->clearErrors();
    QByteArray bytes = m_encoder->encode(text);
    *error = m_encoder->hasError();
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
        if (m_slots[m_recent[0]].isOpenFor(charset)) {
            found = m_recent[0];
        } else {
            for (int i = 0; i < slotCount && found < 0; ++i) {
                if (m_slots[i].isOpenFor(charset))
                    found = i;
            }
        }
        if (found < 0) {
            while (m_next == m_recent[0] || m_next == m_recent[1])
                m_next = (m_next + 1) % slotCount;
            found = m_next;
            m_next = (m_next + 1) % slotCount;
            open(m_slots[found], charset);
        }
        if (found != m_recent[0]) {
            m_recent[1] = m_recent[0];
            m_recent[0] = found;
        }
        return m_slots[found];
    }

private:
    static void open(CharsetConverter &converter, QByteArrayView charset)
    {
        converter.open(charset, QStringConverter::Flags(Flags));
    }
    static void open(CharsetEncoder &encoder, QByteArrayView charset) { encoder.open(charset); }

    static constexpr int slotCount = 8;
    Converter m_slots[slotCount];
    int m_recent[2] = {0, 1}; // the slots returned last, latest first
    int m_next = 2;
};

} // namespace

CharsetConverter *threadCharsetConverter(QByteArrayView charset)
{
    if (charset.size() > keptNameLength)
        return nullptr;
    thread_local ThreadConverters<CharsetConverter, int(QStringConverter::Flag::Stateless)> converters;
    return &converters.find(charset);
}

CharsetConverter *threadDefaultFlagsConverter(QByteArrayView charset)
{
    if (charset.size() > keptNameLength)
        return nullptr;
    thread_local ThreadConverters<CharsetConverter, int(QStringConverter::Flag::Default)> converters;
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
