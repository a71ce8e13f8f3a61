// The public encoding prober: one internal prober chosen by kind, a
// byte-order-mark check at the start of the stream, and the mapping of the
// internal Undecided / Detected / Excluded onto Searching / Found / Rejected.
//
// Byte-order marks (Unicode 15, section 23.8; UCS-4 orders of ISO/IEC 10646):
// EF BB BF is UTF-8, FE FF UTF-16 big endian, FF FE UTF-16 little endian,
// 00 00 FE FF UCS-4 big endian and 00 00 FF FE UCS-4 in the unusual octet
// order 2143. The mark's encoding is recorded and reported with confidence
// 0.99 until the prober starts over; the bytes that carry it do not reach
// the internal prober. The check reads the first four bytes of the stream,
// however many chunks bring them; a stream of fewer bytes has no mark.
//
// Blocks. The internal probers take decisions at the end of the data they
// are given (a model that has counted enough pairs becomes sure, a group
// weighs its sure members), and their input filters see one piece of data at
// a time; so what they answer would depend on where the caller cut the
// stream. They are therefore given the stream in blocks of BlockSize bytes,
// always at the same stream offsets, whatever the chunks: a block is given
// once it is complete, and the bytes of a block not yet complete when the
// answer is asked (state(), encoding(), confidence(), reset()). The same
// bytes so give the same answer at every chunking, as long as it is asked
// after the last chunk; asking in between cuts the stream there.

#include <tarsin/velencodingprober.h>

#include "encodingprober/charsetprober_p.h"
#include "encodingprober/probers/languagegroupprobers_p.h"
#include "encodingprober/probers/mbcsgroupprober_p.h"
#include "encodingprober/probers/sbcsgroupprober_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"
#include "encodingprober/probers/utf16screen_p.h"
#include "encodingprober/universaldetector_p.h"

#include <QtCore/QCoreApplication>

#include <cstring>
#include <limits>

using namespace velencodingprober;

namespace {

constexpr char nameContext[] = "VelEncodingProber";

struct DisplayName {
    const char *source;
    const char *comment;
};

// Display names by kind; null for the kinds without one.
const DisplayName displayNames[] = {
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Disabled", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Universal", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Arabic", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Baltic", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Central European", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Chinese Simplified", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Chinese Traditional", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Cyrillic", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Greek", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Hebrew", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Japanese", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Korean", "@item Text character set"),
    {nullptr, nullptr},
    {nullptr, nullptr},
    {nullptr, nullptr},
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Thai", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Turkish", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Unicode", "@item Text character set"),
    QT_TRANSLATE_NOOP3("VelEncodingProber", "Western European", "@item Text character set"),
};
constexpr int kindCount = int(sizeof(displayNames) / sizeof(displayNames[0]));

// The order in which proberTypeForName() tries the names.
constexpr VelEncodingProber::ProberType nameLookupOrder[] = {
    VelEncodingProber::Disabled,          VelEncodingProber::Universal,
    VelEncodingProber::Unicode,           VelEncodingProber::Cyrillic,
    VelEncodingProber::WesternEuropean,   VelEncodingProber::CentralEuropean,
    VelEncodingProber::Greek,             VelEncodingProber::Hebrew,
    VelEncodingProber::Turkish,           VelEncodingProber::Japanese,
    VelEncodingProber::Baltic,            VelEncodingProber::ChineseTraditional,
    VelEncodingProber::ChineseSimplified, VelEncodingProber::Korean,
    VelEncodingProber::Thai,              VelEncodingProber::Arabic,
};

dxCharSetProber *createProber(VelEncodingProber::ProberType type)
{
    switch (type) {
    case VelEncodingProber::Universal:
        return new dxUniversalDetector;
    case VelEncodingProber::Arabic:
    case VelEncodingProber::Baltic:
    case VelEncodingProber::CentralEuropean:
    case VelEncodingProber::Cyrillic:
    case VelEncodingProber::Greek:
    case VelEncodingProber::Hebrew:
    case VelEncodingProber::Unlisted12:
    case VelEncodingProber::Unlisted13:
    case VelEncodingProber::Unlisted14:
    case VelEncodingProber::Thai:
    case VelEncodingProber::Turkish:
    case VelEncodingProber::WesternEuropean:
        return new dxSBCSGroupProber;
    case VelEncodingProber::ChineseSimplified:
    case VelEncodingProber::ChineseTraditional:
        return new ChineseGroupProber;
    case VelEncodingProber::Japanese:
        return new JapaneseGroupProber;
    case VelEncodingProber::Korean:
        return new dxMBCSGroupProber;
    case VelEncodingProber::Unicode:
        return new UnicodeGroupProber(true);
    case VelEncodingProber::Disabled:
        break;
    }
    return nullptr; // Disabled and values out of range
}

// The encoding of the byte-order mark that data starts with, or null.
const char *byteOrderMark(QByteArrayView data)
{
    struct Mark {
        const char *bytes;
        int length;
        const char *encoding;
    };
    // UCS-4 first: 00 00 FE FF must not be read as anything shorter.
    static const Mark marks[] = {
        {"\x00\x00\xFE\xFF", 4, "UTF-32BE"},
        {"\x00\x00\xFF\xFE", 4, "X-ISO-10646-UCS-4-2143"},
        {"\xEF\xBB\xBF", 3, "UTF-8"},
        {"\xFE\xFF", 2, "UTF-16BE"},
        {"\xFF\xFE", 2, "UTF-16LE"},
    };
    for (const Mark &mark : marks) {
        if (std::memcmp(data.data(), mark.bytes, size_t(mark.length)) == 0)
            return mark.encoding;
    }
    return nullptr;
}

// The controls that text does not use: 00-06, 10-1A and 1C-1F. Bell,
// backspace, tab, line feed, vertical tab, form feed, carriage return, SO, SI
// (ISO-2022) and ESC are text.
constexpr quint32 TextControls = 0x0800FF80;

bool isBinaryControl(uchar c)
{
    return c < 0x20 && !(TextControls & (1u << c));
}

// Whether data holds a control byte that text does not use. Eight bytes at a
// time are passed over while none of them is below 20.
bool holdsBinaryControl(QByteArrayView data)
{
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    const uchar *const end = p + data.size();
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    while (end - p >= 8) {
        quint64 word;
        std::memcpy(&word, p, sizeof word);
        // A byte below 20 sets its high bit here (the exact test for bytes
        // without their own high bit).
        if (((word - 0x20 * ones) & ~word & highs) != 0) {
            for (int i = 0; i < 8; ++i) {
                if (isBinaryControl(p[i]))
                    return true;
            }
        }
        p += 8;
    }
    for (; p != end; ++p) {
        if (isBinaryControl(*p))
            return true;
    }
    return false;
}

} // namespace

class VelEncodingProber::Private
{
public:
    // The probers see the stream in blocks of this many bytes (see above):
    // texts up to this size are judged as a whole.
    static constexpr qsizetype BlockSize = 4096;
    static constexpr qsizetype MarkLength = 4; // the longest byte-order mark

    void startStream();
    // Gives the prober what the block under way holds, and takes its state.
    void flush();
    void feedProber(const char *data, qsizetype length);
    void takeProberState();

    ProberType proberType = Disabled;
    ProberState state = Searching;
    std::unique_ptr<dxCharSetProber> prober;
    const char *markEncoding = nullptr; // set by a byte-order mark
    // The first bytes of the stream, for the byte-order-mark check, which
    // is done once MarkLength of them have come.
    char head[MarkLength] = {};
    qsizetype headLength = 0;
    bool markChecked = false;
    // The block under way: the bytes since the last block boundary.
    QByteArray block;
    // A control byte that text does not use has been fed.
    bool binaryControl = false;
    // Whether the bytes can be UTF-16 or UTF-32 (which hold NULs and other
    // controls) without a mark, from the start of the stream.
    Utf16Screen utf16;
    quint32 utf32Unit[2] = {}; // little and big endian, as far as read
    bool utf32Plausible[2] = {true, true};
    qint64 streamBytes = 0;
    // The internal prober when it is the universal detector, else null.
    dxUniversalDetector *universal = nullptr;
    void screenUnicode(QByteArrayView data);
    const Utf16Screen &utf16Screen() const;
};

const Utf16Screen &VelEncodingProber::Private::utf16Screen() const
{
    // The universal detector screens the same blocks itself.
    if (universal)
        return universal->utf16Screen();
    return utf16;
}

void VelEncodingProber::Private::screenUnicode(QByteArrayView data)
{
    if (!universal)
        utf16.feed(data.data(), unsigned(qMin<qsizetype>(data.size(), Utf16Screen::MaximumBytes)));
    // streamBytes counts the bytes before this chunk.
    for (qsizetype i = 0; i < data.size() && (utf32Plausible[0] || utf32Plausible[1]); ++i) {
        const quint32 c = uchar(data[i]);
        const int at = int((streamBytes + i) & 3);
        utf32Unit[0] |= c << (8 * at);
        utf32Unit[1] = (utf32Unit[1] << 8) | c;
        if (at == 3) {
            for (int order = 0; order < 2; ++order) {
                const quint32 unit = utf32Unit[order];
                if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF)
                    || (unit < 0x20 && isBinaryControl(uchar(unit))))
                    utf32Plausible[order] = false;
                utf32Unit[order] = 0;
            }
        }
    }
}

void VelEncodingProber::Private::startStream()
{
    state = Searching;
    binaryControl = false;
    utf16.reset();
    utf32Unit[0] = utf32Unit[1] = 0;
    utf32Plausible[0] = utf32Plausible[1] = true;
    streamBytes = 0;
    markEncoding = nullptr;
    headLength = 0;
    markChecked = false;
    block.clear();
}

void VelEncodingProber::Private::feedProber(const char *p, qsizetype left)
{
    // The probers take unsigned int lengths; blocks are far shorter.
    static_assert(quint64(BlockSize) <= std::numeric_limits<unsigned int>::max());
    if (left <= 0)
        return;
    // The screens for isBinary() see the blocks too, so that their verdicts
    // do not depend on the chunking either.
    const QByteArrayView data(p, left);
    if (!binaryControl)
        binaryControl = holdsBinaryControl(data);
    if ((!universal && utf16.verdict() == Utf16Screen::Undecided) || utf32Plausible[0]
        || utf32Plausible[1])
        screenUnicode(data);
    streamBytes += left;
    prober->handleData(p, static_cast<unsigned int>(left));
}

void VelEncodingProber::Private::takeProberState()
{
    switch (prober->state()) {
    case Detected:
        state = Found;
        break;
    case Excluded:
        state = Rejected;
        break;
    case Undecided:
        state = Searching;
        break;
    }
}

void VelEncodingProber::Private::flush()
{
    if (!prober || state != Searching || block.isEmpty())
        return;
    feedProber(block.constData(), block.size());
    block.clear();
    takeProberState();
}

VelEncodingProber::VelEncodingProber(ProberType type)
    : d(new Private)
{
    setProberType(type);
}

VelEncodingProber::~VelEncodingProber() = default;

void VelEncodingProber::setProberType(ProberType type)
{
    d->proberType = type;
    d->prober.reset(createProber(type));
    d->universal = dynamic_cast<dxUniversalDetector *>(d->prober.get());
    d->startStream();
}

VelEncodingProber::ProberType VelEncodingProber::proberType() const
{
    return d->proberType;
}

void VelEncodingProber::reset()
{
    // What came before belongs to the internal prober's experience.
    d->flush();
    d->startStream();
}

VelEncodingProber::ProberState VelEncodingProber::feed(QByteArrayView data)
{
    // An empty chunk changes nothing, not even the byte-order-mark check,
    // which waits for the first bytes of data.
    if (!d->prober || d->state != Searching || data.isEmpty())
        return d->state;

    if (!d->markChecked) {
        const qsizetype n = qMin(data.size(), Private::MarkLength - d->headLength);
        std::memcpy(d->head + d->headLength, data.data(), size_t(n));
        d->headLength += n;
        if (d->headLength == Private::MarkLength) {
            d->markChecked = true;
            if (const char *encoding = byteOrderMark(QByteArrayView(d->head, d->headLength))) {
                d->markEncoding = encoding;
                d->state = Found;
                d->block.clear();
                return d->state;
            }
        }
    }


    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0 && d->state == Searching) {
        if (d->block.isEmpty() && left >= Private::BlockSize) {
            // A whole block in the caller's chunk needs no copy.
            d->feedProber(p, Private::BlockSize);
            p += Private::BlockSize;
            left -= Private::BlockSize;
        } else {
            const qsizetype n = qMin(left, Private::BlockSize - d->block.size());
            d->block.append(p, n);
            p += n;
            left -= n;
            if (d->block.size() < Private::BlockSize)
                continue;
            d->feedProber(d->block.constData(), d->block.size());
            d->block.clear();
        }
        d->takeProberState();
    }
    return d->state;
}

VelEncodingProber::ProberState VelEncodingProber::state() const
{
    d->flush();
    return d->state;
}

QByteArray VelEncodingProber::encoding() const
{
    d->flush();
    if (d->markEncoding)
        return QByteArray(d->markEncoding);
    if (!d->prober)
        return QByteArray("UTF-8");
    const char *name = d->prober->charSetName();
    return QByteArray(name ? name : "UTF-8");
}

float VelEncodingProber::confidence() const
{
    d->flush();
    if (d->markEncoding)
        return SureYes;
    return d->prober ? d->prober->confidence() : 0.0f;
}

bool VelEncodingProber::isBinary() const
{
    d->flush();
    if (d->markEncoding)
        return false;
    if (!d->binaryControl) {
        // Random data without control bytes: high bytes that read as nothing.
        return d->universal && d->universal->readsAsNothing();
    }
    // NULs and controls are binary unless the bytes may be UTF-16 or UTF-32
    // code units (a broken last unit counts against them).
    const Utf16Screen &screen = d->utf16Screen();
    const bool utf16 = d->streamBytes % 2 == 0
        && (screen.verdict() == Utf16Screen::LittleEndian
            || screen.verdict() == Utf16Screen::BigEndian || screen.mayBeText());
    const bool utf32 = d->streamBytes % 4 == 0 && (d->utf32Plausible[0] || d->utf32Plausible[1]);
    return !utf16 && !utf32;
}

VelEncodingProber::ProberType VelEncodingProber::proberTypeForName(const QString &name)
{
    if (name.isEmpty())
        return Universal;
    // The translated names first, then the English ones, which a user may
    // type whatever the language (a translation that equals the English
    // name of another kind keeps its meaning).
    for (ProberType type : nameLookupOrder) {
        if (name == nameForProberType(type))
            return type;
    }
    for (ProberType type : nameLookupOrder) {
        if (name == QLatin1String(displayNames[type].source))
            return type;
    }
    return Universal;
}

QString VelEncodingProber::nameForProberType(ProberType type)
{
    if (int(type) < 0 || int(type) >= kindCount || !displayNames[type].source)
        return QString();
    const DisplayName &name = displayNames[type];
    return QCoreApplication::translate(nameContext, name.source, name.comment, -1);
}
