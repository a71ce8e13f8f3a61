// Charset converters for encoded words, and the names the words report as
// their used charset.
//
// Building a QStringDecoder or QStringEncoder for a charset that Qt does not
// convert itself (anything but UTF-8, UTF-16, UTF-32 and ISO-8859-1) opens
// an ICU converter, and ICU opens and closes converters under one
// process-wide mutex. Threads therefore keep their converters: each thread
// holds a few, found by the charset's spelling, and resets one before each
// use, which leaves it as a new one would be.
#ifndef TARSIN_HEADERWORDS_CHARSETCONVERTER_P_H
#define TARSIN_HEADERWORDS_CHARSETCONVERTER_P_H

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QStringConverter>

#include <optional>

namespace Tarsin {

// The decoding side: bytes in a charset to text, for the decoders of
// encoded words and MIME parameters.
class CharsetDecoder
{
public:
    // What the decoder may do without the converter.
    enum Kind {
        Utf8,   // bytes that are well-formed UTF-8 already are the text
        Latin1, // each byte is the code point of the same value
        Other,
    };

    // Makes the converter for charset, a name as Qt's converters take it (it
    // ends at its first NUL byte, if any): stateless, so that a character
    // cut off at the end gives U+FFFD, or with Qt's default flags, which
    // drop it.
    void open(QByteArrayView charset,
              QStringConverter::Flags flags = QStringConverter::Flag::Stateless);

    // Whether open() was last called with exactly these bytes.
    bool isOpenFor(QByteArrayView charset) const;

    // Whether Qt knows the charset.
    bool isValid() const { return mDecoder && mDecoder->isValid(); }

    Kind kind() const { return mKind; }

    // Whether the charset as taken or as Qt names it is an encoding whose
    // converter keeps a shift state between bytes (ISO-2022-*, HZ, UTF-7);
    // decided once per open().
    bool isStateful() const { return mStateful; }

    // The name Qt gives the converter. Only for a valid converter.
    const char *name() const { return mDecoder->name(); }

    // The bytes converted as by a converter made for them alone, except that
    // a UTF-8 converter reads EF BB BF at the start as U+FEFF (the bytes are
    // a piece of a text). Only for a valid converter.
    QString convert(QByteArrayView bytes);

    // The name a word converted here reports as used: the charset as
    // spelled, or the real name of Qt's system charset for its pseudo-name
    // "Locale".
    QByteArrayView takenName() const { return mTakenName; }

    // takenName()'s entry in the process-wide charset-name cache, looked up
    // (and stored) on the first call; null when the cache cannot store it.
    QByteArrayView usedNameEntry();

private:
    QByteArray mCharset;
    QByteArray mTakenName;
    QStringConverter::Flags mFlags;
    std::optional<QStringDecoder> mDecoder; // made in place: it stays where ICU saw it
    Kind mKind = Other;
    bool mStateful = false;
    bool mEntryLooked = false;
    QByteArrayView mEntry;
};

// The encoding side, for encodeRFC2047String().
class CharsetEncoder
{
public:
    // Makes the converter (Qt's default flags) for charset, a name as Qt's
    // converters take it.
    void open(QByteArrayView charset);
    bool isOpenFor(QByteArrayView charset) const;
    bool isValid() const { return mEncoder && mEncoder->isValid(); }
    const char *name() const { return mEncoder->name(); }

    // text encoded as by a converter made for it alone; *error tells
    // whether a character could not be represented. Only for a valid
    // converter.
    QByteArray encode(QStringView text, bool *error);

private:
    // ICU's reset leaves Qt's count of unrepresentable characters alone;
    // this clears it, so that hasError() speaks of one text only.
    class Encoder : public QStringEncoder
    {
    public:
        using QStringEncoder::QStringEncoder;
        void clearErrors() { state.invalidChars = 0; }
    };

    QByteArray mCharset;
    std::optional<Encoder> mEncoder; // made in place, as the decoder above
};

// The calling thread's encoder for charset, opened if the thread has none
// for these bytes yet; it stays valid through the thread's next two calls.
// Null for a name longer than 64 bytes.
CharsetEncoder *threadCharsetEncoder(QByteArrayView charset);

// The calling thread's decoder for charset, opened if the thread has none
// for these bytes yet; it stays valid through the thread's next two calls
// (a word looks up its own charset and then perhaps the default). Null for a
// name longer than any real charset name (more than 64 bytes), which the
// caller converts with a CharsetDecoder of its own.
CharsetDecoder *threadCharsetDecoder(QByteArrayView charset);
// The same with Qt's default flags (see CharsetDecoder::open()).
CharsetDecoder *threadDefaultFlagsDecoder(QByteArrayView charset);

} // namespace Tarsin

#endif
