/// \file
/// VelEncodingProber guesses the encoding of a byte stream fed in chunks.
///
/// Create one per stream with the kind of prober wanted (Universal tries
/// everything the detector knows), feed() chunks until the state is no longer
/// Searching or the stream ends, then read encoding() and confidence(). A
/// byte-order mark at the start of the stream decides at once. Objects are not
/// copyable and are used by one thread at a time; separate objects share
/// nothing.
#ifndef TARSIN_VELENCODINGPROBER_H
#define TARSIN_VELENCODINGPROBER_H

#include <tarsin/tarsin_export.h>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <memory>

/// Guesses the encoding of one byte stream fed in chunks; see the file
/// comment for the calling pattern.
class TARSIN_EXPORT VelEncodingProber
{
public:
    /// What to look for. The single-byte kinds (Arabic ... WesternEuropean,
    /// Unlisted12 to Unlisted14) all run the same single-byte models: Cyrillic
    /// (Russian, Bulgarian, Ukrainian, Belarusian), Greek, Hebrew, Central
    /// European, Turkish, Baltic, Estonian, Arabic, Persian, Thai, Vietnamese
    /// and Western European, so each answers its own script's code pages.
    /// Both Chinese kinds run the same Chinese group, and Korean every
    /// East-Asian multi-byte encoding. Universal and Unicode also recognise
    /// UTF-16 without a byte-order mark ("UTF-16LE", "UTF-16BE"). Any value
    /// outside 0 to 18 behaves like Disabled (the type is based on int, so
    /// such values are kept as set).
    enum ProberType : int {
        Disabled = 0, ///< looks at nothing, stays Searching
        Universal = 1,
        Arabic = 2,
        Baltic = 3,
        CentralEuropean = 4,
        ChineseSimplified = 5,
        ChineseTraditional = 6,
        Cyrillic = 7,
        Greek = 8,
        Hebrew = 9,
        Japanese = 10,
        Korean = 11,
        Unlisted12 = 12, ///< no display name
        Unlisted13 = 13, ///< no display name
        Unlisted14 = 14, ///< no display name
        Thai = 15,
        Turkish = 16,
        Unicode = 17,
        WesternEuropean = 18,
    };

    /// What feed() and state() report.
    enum ProberState {
        Found = 0,    ///< sure of the answer (or a byte-order mark was seen); chunks are ignored
        Rejected = 1, ///< every encoding this kind tests is ruled out; chunks are ignored
        Searching = 2, ///< no decision yet; more data is welcome
    };

    /// A prober of the given kind, Searching, ready for the first chunk.
    explicit VelEncodingProber(ProberType type = Universal);
    ~VelEncodingProber();

    /// Starts over with a fresh internal prober of the given kind, also when
    /// the kind is the current one.
    void setProberType(ProberType type);
    /// The kind as last set, also when it is out of range.
    ProberType proberType() const;

    /// Back to Searching, with the byte-order-mark check armed for the next
    /// chunk. The internal prober keeps what it has learnt: a prober that had
    /// decided gives the same decision after the next chunk.
    void reset();

    /// Feeds one chunk of the stream and returns the state after it. Once the
    /// state is Found or Rejected, chunks are ignored until reset() or
    /// setProberType(). An empty (or null) chunk changes nothing; the
    /// byte-order-mark check waits for the first chunk with data.
    ProberState feed(QByteArrayView data);
    /// The state after the last chunk (Searching before the first).
    ProberState state() const;

    /// The best guess so far: "UTF-8" when there is nothing to ask. After a
    /// byte-order mark, the mark's encoding ("UTF-8", "UTF-16BE", "UTF-16LE",
    /// "UTF-32BE" or "X-ISO-10646-UCS-4-2143") with confidence 0.99 until
    /// reset() or setProberType().
    QByteArray encoding() const;
    /// 0.0 (no idea) to 0.99 (sure); some statistics report slightly more.
    float confidence() const;

    /// The kind whose translated display name is name, compared exactly;
    /// Universal for an empty or unknown name.
    static ProberType proberTypeForName(const QString &name);
    /// The translated display name of a kind, for a list of choices; a null
    /// string for Unlisted12 to Unlisted14 and values outside 0 to 18.
    static QString nameForProberType(ProberType type);

private:
    VelEncodingProber(const VelEncodingProber &) = delete;
    VelEncodingProber &operator=(const VelEncodingProber &) = delete;

    class Private;
    const std::unique_ptr<Private> d;
};

#endif
