/// \file
/// VelEncodingProber guesses the encoding of a byte stream fed in chunks.
///
/// Create one per stream with the kind of prober wanted (Universal tries
/// everything the detector knows), feed() chunks until the state is no longer
/// Searching or the stream ends, then read encoding() and confidence(). A
/// byte-order mark at the start of the stream decides at once.
///
/// The answer does not depend on how the stream is cut into chunks: the
/// detector examines the stream in blocks of 4 KiB at fixed offsets, and the
/// bytes of the last, incomplete block when it is asked (state(), encoding(),
/// confidence(), isBinary() or reset()). So feed() may report Searching for a
/// short stream that state() then reports Found, and asking between two chunks
/// cuts the stream there.
///
/// Objects are not copyable and are used by one thread at a time; separate
/// objects share nothing.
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

    /// Feeds one chunk of the stream and returns the state after the blocks
    /// completed so far (see the file comment). Once the state is Found or
    /// Rejected, chunks are ignored until reset() or setProberType(). An
    /// empty (or null) chunk changes nothing; the byte-order-mark check reads
    /// the first four bytes of the stream, whatever chunks bring them.
    ProberState feed(QByteArrayView data);
    /// The state after all the chunks fed (Searching before the first).
    ProberState state() const;

    /// The best guess so far: "UTF-8" when there is nothing to ask. After a
    /// byte-order mark, the mark's encoding ("UTF-8", "UTF-16BE", "UTF-16LE",
    /// "UTF-32BE" or "X-ISO-10646-UCS-4-2143") with confidence 0.99 until
    /// reset() or setProberType().
    QByteArray encoding() const;
    /// 0.0 (no idea) to 0.99 (sure); some statistics report slightly more.
    /// An answer given with 0.9 or more is meant to be right at least 99
    /// times in 100.
    float confidence() const;
    /// True when the bytes fed are no text, as `file` judges: they hold a
    /// control byte that text does not use (00-06, 10-1A or 1C-1F; bell,
    /// backspace, tab, line breaks, form feed, SO, SI and ESC are text), and
    /// they are neither UTF-16 or UTF-32 with a byte-order mark nor UTF-16
    /// without one. For the Universal kind also when the bytes beyond ASCII
    /// are no UTF-8 and read as no language (random data). encoding() still
    /// names the best reading (never "UTF-8" for bytes that are not valid
    /// UTF-8) and confidence() says how little that is worth.
    bool isBinary() const;

    /// The kind whose translated display name or English display name is
    /// name, compared exactly (the translated names first); Universal for an
    /// empty or unknown name.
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
