// The public encoding prober: one internal prober chosen by kind, a
// byte-order-mark check on the first chunk, and the mapping of the internal
// Undecided / Detected / Excluded onto Searching / Found / Rejected.
//
// Byte-order marks (Unicode 15, section 23.8; UCS-4 orders of ISO/IEC 10646):
// EF BB BF is UTF-8, FE FF UTF-16 big endian, FF FE UTF-16 little endian,
// 00 00 FE FF UCS-4 big endian and 00 00 FF FE UCS-4 in the unusual octet
// order 2143. The mark's encoding is recorded and reported with confidence
// 0.99 until the prober starts over; the chunk that carries it does not reach
// the internal prober. Only a first chunk of at least four bytes is checked.

#include <tarsin/velencodingprober.h>

#include "encodingprober/charsetprober_p.h"
#include "encodingprober/probers/languagegroupprobers_p.h"
#include "encodingprober/probers/mbcsgroupprober_p.h"
#include "encodingprober/probers/sbcsgroupprober_p.h"
#include "encodingprober/probers/unicodegroupprober_p.h"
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

} // namespace

class VelEncodingProber::Private
{
public:
    ProberType proberType = Disabled;
    ProberState state = Searching;
    std::unique_ptr<dxCharSetProber> prober;
    bool atStreamStart = true;
    const char *markEncoding = nullptr; // set by a byte-order mark
};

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
    d->state = Searching;
    d->atStreamStart = true;
    d->markEncoding = nullptr;
}

VelEncodingProber::ProberType VelEncodingProber::proberType() const
{
    return d->proberType;
}

void VelEncodingProber::reset()
{
    d->state = Searching;
    d->atStreamStart = true;
    d->markEncoding = nullptr;
}

VelEncodingProber::ProberState VelEncodingProber::feed(QByteArrayView data)
{
    // An empty chunk changes nothing, not even the byte-order-mark check,
    // which waits for the first chunk with data.
    if (!d->prober || d->state != Searching || data.isEmpty())
        return d->state;

    if (d->atStreamStart) {
        d->atStreamStart = false;
        if (data.size() >= 4) {
            if (const char *encoding = byteOrderMark(data)) {
                d->markEncoding = encoding;
                d->state = Found;
                return d->state;
            }
        }
    }

    // The probers take unsigned int lengths; a larger chunk goes in slices.
    // Where qsizetype is 32 bits (ARMv7) every chunk fits: the limit must not
    // be the unsigned maximum converted, which is -1 there.
    constexpr qsizetype maxSlice = sizeof(qsizetype) > sizeof(unsigned int)
        ? qsizetype(std::numeric_limits<unsigned int>::max())
        : std::numeric_limits<qsizetype>::max();
    const char *p = data.data();
    qsizetype left = data.size();
    do {
        const qsizetype n = qMin(left, maxSlice);
        d->prober->handleData(p, static_cast<unsigned int>(n));
        p += n;
        left -= n;
    } while (left > 0);

    switch (d->prober->state()) {
    case Detected:
        d->state = Found;
        break;
    case Excluded:
        d->state = Rejected;
        break;
    case Undecided:
        d->state = Searching;
        break;
    }
    return d->state;
}

VelEncodingProber::ProberState VelEncodingProber::state() const
{
    return d->state;
}

QByteArray VelEncodingProber::encoding() const
{
    if (d->markEncoding)
        return QByteArray(d->markEncoding);
    if (!d->prober)
        return QByteArray("UTF-8");
    const char *name = d->prober->charSetName();
    return QByteArray(name ? name : "UTF-8");
}

float VelEncodingProber::confidence() const
{
    if (d->markEncoding)
        return SureYes;
    return d->prober ? d->prober->confidence() : 0.0f;
}

VelEncodingProber::ProberType VelEncodingProber::proberTypeForName(const QString &name)
{
    if (name.isEmpty())
        return Universal;
    for (ProberType type : nameLookupOrder) {
        if (name == nameForProberType(type))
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
