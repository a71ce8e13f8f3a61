// The codec framework: the whole-buffer and one-shot conversions that every
// codec inherits, and the overflow buffer that lets an encoder finish a step
// it started when the destination filled up in the middle of it.

#include <tarsin/codec.h>

#include <QtCore/QDebug>

#include <cstring>

namespace Tarsin {

// Encoder and decoder state kept behind the exported objects.
class EncoderPrivate
{
public:
    explicit EncoderPrivate(Codec::NewlineType nl) : newline(nl) {}

    // Output of the current step written while the destination was full. No
    // step of the library's encoders writes more than six bytes.
    static constexpr quint8 capacity = 8;
    char outputBuffer[capacity];
    quint8 outputBufferCursor = 0;
    const Codec::NewlineType newline;
};

class DecoderPrivate
{
public:
    explicit DecoderPrivate(Codec::NewlineType nl) : newline(nl) {}
    const Codec::NewlineType newline;
};

Codec::~Codec() = default;

bool Codec::encode(const char *&scursor, const char *const send, char *&dcursor,
                   const char *const dend, NewlineType newline) const
{
    const std::unique_ptr<Encoder> enc(makeEncoder(newline));
    if (!enc) {
        qWarning() << "makeEncoder failed for" << name();
        return false;
    }

    // Run until the input is used up or the destination is full.
    while (!enc->encode(scursor, send, dcursor, dend)) {
        if (dcursor == dend)
            return false;
    }
    // Then flush what the encoder still holds.
    bool done;
    while (!(done = enc->finish(dcursor, dend)) && dcursor != dend) {
    }
    return done;
}

bool Codec::decode(const char *&scursor, const char *const send, char *&dcursor,
                   const char *const dend, NewlineType newline) const
{
    const std::unique_ptr<Decoder> dec(makeDecoder(newline));
    Q_ASSERT(dec);

    while (!dec->decode(scursor, send, dcursor, dend)) {
        if (dcursor == dend)
            return false;
    }
    bool done;
    while (!(done = dec->finish(dcursor, dend)) && dcursor != dend) {
    }
    return done;
}

QByteArray Codec::encode(QByteArrayView src, NewlineType newline) const
{
    // Size once from the bound, write through cursors, truncate.
    QByteArray result(maxEncodedSizeFor(src.size(), newline), Qt::Uninitialized);
    const char *scursor = src.data();
    const char *const send = scursor + src.size();
    char *const start = result.data();
    char *dcursor = start;
    const char *const dend = start + result.size();

    if (!encode(scursor, send, dcursor, dend, newline))
        qCritical() << name() << "codec lies about it's mEncodedSizeFor()";

    result.truncate(dcursor - start);
    return result;
}

QByteArray Codec::decode(QByteArrayView src, NewlineType newline) const
{
    QByteArray result(maxDecodedSizeFor(src.size(), newline), Qt::Uninitialized);
    const char *scursor = src.data();
    const char *const send = scursor + src.size();
    char *const start = result.data();
    char *dcursor = start;
    const char *const dend = start + result.size();

    if (!decode(scursor, send, dcursor, dend, newline))
        qCritical() << name() << "codec lies about it's maxDecodedSizeFor()";

    result.truncate(dcursor - start);
    return result;
}

Encoder::Encoder(Codec::NewlineType newline) : d(new EncoderPrivate(newline)) {}

Encoder::~Encoder() = default;

Codec::NewlineType Encoder::newline() const
{
    return d->newline;
}

bool Encoder::write(char c, char *&dcursor, const char *const dend)
{
    if (dcursor != dend) {
        *dcursor++ = c;
        return true;
    }
    if (d->outputBufferCursor < EncoderPrivate::capacity) {
        d->outputBuffer[d->outputBufferCursor++] = c;
        return false;
    }
    qCritical() << "Tarsin::Encoder: internal buffer overflow!";
    return false;
}

bool Encoder::flushOutputBuffer(char *&dcursor, const char *const dend)
{
    const qsizetype room = dend - dcursor;
    const int count = d->outputBufferCursor;
    const int copied = room < count ? int(room) : count;
    if (copied > 0) {
        std::memcpy(dcursor, d->outputBuffer, size_t(copied));
        dcursor += copied;
        std::memmove(d->outputBuffer, d->outputBuffer + copied, size_t(count - copied));
        d->outputBufferCursor = quint8(count - copied);
    }
    return d->outputBufferCursor == 0;
}

bool Encoder::writeCRLF(char *&dcursor, const char *const dend)
{
    if (d->newline == Codec::NewlineCRLF)
        write('\r', dcursor, dend);
    return write('\n', dcursor, dend);
}

Decoder::Decoder(Codec::NewlineType newline) : d(new DecoderPrivate(newline)) {}

Decoder::~Decoder() = default;

Codec::NewlineType Decoder::newline() const
{
    return d->newline;
}

} // namespace Tarsin
