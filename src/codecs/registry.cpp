// The codec registry: one process-wide instance of each codec, found by name
// without regard to case, and the one-shot functions built on it.
//
// The registry is created in one go on the first lookup (a function-local
// static, so concurrent first callers wait for one thread to build it) and
// destroyed at exit, last entry first.

#include <tarsin/codecs.h>

#include "codecs/base64codec_p.h"
#include "codecs/quotedprintablecodec_p.h"
#include "codecs/registry_p.h"
#include "codecs/rfc2047qcodec_p.h"
#include "codecs/uucodec_p.h"
#include "codecs/yenccodec_p.h"

#include <QtCore/QDebug>

namespace Tarsin {

namespace {

// qstrnicmp(name.data(), name.size(), entry) for the registry's names, which
// are lower-case ASCII: the same order and equality (a byte outside ASCII
// never equals one of theirs, whatever its case), in a few nanoseconds, for
// the one-shot functions that look their codec up on every call.
int compareName(QByteArrayView name, const char *entry)
{
    for (qsizetype i = 0;; ++i) {
        if (i == name.size())
            return entry[i] ? -1 : 0;
        const uchar c = uchar(name[i]);
        const uchar lower = c >= 'A' && c <= 'Z' ? uchar(c | 0x20) : c;
        const uchar e = uchar(entry[i]);
        if (!e)
            return 1; // the entry is a proper prefix of the name
        if (lower != e)
            return lower < e ? -1 : 1;
    }
}

struct RegistryEntry {
    const char *name;
    Codec *codec;
};

// Sorted by name in ascending byte order; the lookup relies on it.
class CodecRegistry
{
public:
    CodecRegistry()
        : entries{
            {"b", new Rfc2047BEncodingCodec},
            {"base64", new Base64Codec},
            {"q", new Rfc2047QEncodingCodec(rfc2047QRules)},
            {"quoted-printable", new QuotedPrintableCodec},
            {"x-mesk-rfc2231", new Rfc2047QEncodingCodec(rfc2231Rules)},
            {"x-uuencode", new UUCodec},
            {"x-yencode", new YencCodec},
        }
    {
    }

    // Runs at exit: the codecs go in reverse table order.
    ~CodecRegistry()
    {
        for (qsizetype i = count - 1; i >= 0; --i) {
            Codec *const codec = entries[i].codec;
            entries[i].codec = nullptr;
            delete codec;
        }
    }

    Q_DISABLE_COPY(CodecRegistry)

    // Lower-bound binary search in qstrnicmp's order, which puts a proper
    // prefix before the longer name; then a test for equality. (An entry
    // found equal on the way is the one the search would end at, since the
    // names differ.)
    Codec *find(QByteArrayView name) const
    {
        const RegistryEntry *first = entries;
        qsizetype n = count;
        while (n > 0) {
            const qsizetype half = n / 2;
            const RegistryEntry *const middle = first + half;
            const int order = compareName(name, middle->name);
            if (order == 0)
                return middle->codec;
            if (order > 0) {
                first = middle + 1;
                n -= half + 1;
            } else {
                n = half;
            }
        }
        if (first == entries + count || compareName(name, first->name) != 0)
            return nullptr;
        return first->codec;
    }

private:
    static constexpr qsizetype count = 7;
    RegistryEntry entries[count];
};

const CodecRegistry &registry()
{
    static const CodecRegistry instance;
    return instance;
}

} // namespace

Codec *findCodec(QByteArrayView name)
{
    return registry().find(name);
}

void warnUnknownCodec(QByteArrayView name)
{
    qWarning() << "Unknown codec \"" << name.toByteArray() << "\" requested!";
}

Codec *Codec::codecForName(QByteArrayView name)
{
    Codec *const codec = findCodec(name);
    if (!codec)
        warnUnknownCodec(name);
    return codec;
}

// One-shot functions. Each looks its codec up on every call.

QByteArray base64Encode(QByteArrayView in)
{
    return Codec::codecForName("base64")->encode(in, Codec::NewlineLF);
}

void base64Encode(QByteArrayView in, QByteArray &out, bool withCRLF)
{
    // Base64 lines always end with LF here, whatever withCRLF says.
    Q_UNUSED(withCRLF);
    out = base64Encode(in);
}

QByteArray base64Decode(QByteArrayView in)
{
    return Codec::codecForName("base64")->decode(in, Codec::NewlineLF);
}

void base64Decode(QByteArrayView in, QByteArray &out)
{
    out = base64Decode(in);
}

QByteArray quotedPrintableEncode(QByteArrayView in, bool useCRLF)
{
    return Codec::codecForName("quoted-printable")
        ->encode(in, useCRLF ? Codec::NewlineCRLF : Codec::NewlineLF);
}

void quotedPrintableEncode(QByteArrayView in, QByteArray &out, bool useCRLF)
{
    out = quotedPrintableEncode(in, useCRLF);
}

const Codec *quotedPrintableBinaryCodec()
{
    static const BinaryQuotedPrintableCodec codec;
    return &codec;
}

QByteArray quotedPrintableEncodeBinary(QByteArrayView in, bool useCRLF)
{
    return quotedPrintableBinaryCodec()->encode(in, useCRLF ? Codec::NewlineCRLF
                                                            : Codec::NewlineLF);
}

void quotedPrintableEncodeBinary(QByteArrayView in, QByteArray &out, bool useCRLF)
{
    out = quotedPrintableEncodeBinary(in, useCRLF);
}

QByteArray quotedPrintableDecode(QByteArrayView in)
{
    return Codec::codecForName("quoted-printable")->decode(in, Codec::NewlineLF);
}

void quotedPrintableDecode(QByteArrayView in, QByteArray &out)
{
    out = quotedPrintableDecode(in);
}

QByteArray uudecode(QByteArrayView in)
{
    return Codec::codecForName("x-uuencode")->decode(in, Codec::NewlineLF);
}

void uudecode(QByteArrayView in, QByteArray &out)
{
    out = uudecode(in);
}

} // namespace Tarsin
