// ChunkEncoder and ChunkDecoder: the cursor loops that every caller feeding an
// Encoder or Decoder chunk by chunk would otherwise write, written once.
//
// Each call makes its result at the codec's bound for the chunk, plus a little
// room for output that earlier chunks left pending, and lets the streaming
// object write straight into it. Should a codec still need more, the array
// grows and the call goes on where it stopped; the result is cut to the bytes
// written.

#include <tarsin/codecs.h>

#include <memory>

namespace Tarsin {

namespace {

// Room for output held back from earlier chunks (a base64 quantum and line
// end, a quoted-printable soft break): more than any codec keeps.
constexpr qsizetype pendingRoom = 64;

// Runs step(s, send, d, dend) until it returns true, growing out whenever the
// destination filled up. Returns whether the last step left input behind.
template<typename Step>
bool runInto(QByteArray &out, qsizetype initialRoom, const char *s, const char *const send, Step step)
{
    out.resize(initialRoom);
    char *d = out.data();
    for (;;) {
        const bool done = step(s, send, d, out.constData() + out.size());
        if (done)
            break;
        if (d == out.constData() + out.size()) {
            const qsizetype written = d - out.constData();
            out.resize(out.size() * 2);
            d = out.data() + written;
        }
    }
    out.truncate(d - out.constData());
    return s != send;
}

// The state both classes share: the streaming object and how far it got.
template<typename Streamer>
struct ChunkState {
    const Codec *codec;
    Codec::NewlineType newline;
    std::unique_ptr<Streamer> streamer;
    bool finished = false;
    bool ended = false; // a decoder saw the end of its data with input left

    QByteArray finish()
    {
        QByteArray out;
        if (!streamer || finished)
            return out;
        finished = true;
        runInto(out, pendingRoom, nullptr, nullptr,
                [this](const char *&, const char *, char *&d, const char *dend) {
                    return streamer->finish(d, dend);
                });
        return out;
    }
};

} // namespace

class ChunkEncoderPrivate : public ChunkState<Encoder>
{
};

class ChunkDecoderPrivate : public ChunkState<Decoder>
{
};

ChunkEncoder::ChunkEncoder(const Codec *codec, Codec::NewlineType newline)
    : d(new ChunkEncoderPrivate)
{
    d->codec = codec;
    d->newline = newline;
    if (codec)
        d->streamer.reset(codec->makeEncoder(newline));
}

ChunkEncoder::~ChunkEncoder()
{
    delete d;
}

bool ChunkEncoder::isValid() const
{
    return d->streamer != nullptr;
}

QByteArray ChunkEncoder::feed(QByteArrayView chunk)
{
    QByteArray out;
    if (!d->streamer || d->finished || chunk.isEmpty())
        return out;
    runInto(out, d->codec->maxEncodedSizeFor(chunk.size(), d->newline) + pendingRoom,
            chunk.data(), chunk.data() + chunk.size(),
            [this](const char *&s, const char *send, char *&dc, const char *dend) {
                return d->streamer->encode(s, send, dc, dend);
            });
    return out;
}

QByteArray ChunkEncoder::finish()
{
    return d->finish();
}

ChunkDecoder::ChunkDecoder(const Codec *codec, Codec::NewlineType newline)
    : d(new ChunkDecoderPrivate)
{
    d->codec = codec;
    d->newline = newline;
    if (codec)
        d->streamer.reset(codec->makeDecoder(newline));
}

ChunkDecoder::~ChunkDecoder()
{
    delete d;
}

bool ChunkDecoder::isValid() const
{
    return d->streamer != nullptr;
}

QByteArray ChunkDecoder::feed(QByteArrayView chunk)
{
    QByteArray out;
    if (!d->streamer || d->finished || d->ended || chunk.isEmpty())
        return out;
    // Input left behind by a step that returned true is not data any more:
    // the decoder has seen the end (base64 padding, uuencode's "end").
    d->ended = runInto(out, d->codec->maxDecodedSizeFor(chunk.size(), d->newline) + pendingRoom,
                       chunk.data(), chunk.data() + chunk.size(),
                       [this](const char *&s, const char *send, char *&dc, const char *dend) {
                           return d->streamer->decode(s, send, dc, dend);
                       });
    return out;
}

bool ChunkDecoder::atEnd() const
{
    return d->ended;
}

QByteArray ChunkDecoder::finish()
{
    return d->finish();
}

} // namespace Tarsin
