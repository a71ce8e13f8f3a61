// ChunkEncoder and ChunkDecoder: the cursor loops that every caller feeding an
// Encoder or Decoder chunk by chunk would otherwise write, written once.
//
// Each call makes its result at the codec's bound for the chunk, plus a little
// room for output that earlier chunks left pending, and lets the streaming
// object write straight into it. Should a codec still need more, the array
// grows and the call goes on where it stopped; the result is cut to the bytes
// written and keeps no room beyond them.

#include <tarsin/chunkcodecs.h>

#include "codecs/uucodec_p.h"
#include "codecs/yenccodec_p.h"
#include "common/saturating_p.h"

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
            out.resize(saturatingMul(out.size(), qsizetype(2)));
            d = out.data() + written;
        }
    }
    // Give back the room the bound kept and the output did not take (for
    // quoted-printable text most of four times the chunk); shrinking a block
    // in place copies nothing.
    out.truncate(d - out.constData());
    if (out.isEmpty())
        out = QByteArray();
    else if (out.capacity() - out.size() > pendingRoom)
        out.squeeze();
    return s != send;
}

// The state both classes share: the streaming object and how far it got.
template<typename Streamer>
struct ChunkState {
    ChunkState(const Codec *c, Codec::NewlineType nl, Streamer *s)
        : codec(c), newline(nl), streamer(s)
    {
    }

    // Runs step over the chunk into a result sized from bound. true when
    // the last step left input behind.
    template<typename Step>
    bool feed(QByteArrayView chunk, qsizetype bound, QByteArray &out, Step step)
    {
        // The bounds saturate at the largest size; so does the room.
        return runInto(out, saturatingAdd(bound, pendingRoom), chunk.data(),
                       chunk.data() + chunk.size(),
                       [this, step](const char *&s, const char *send, char *&d, const char *dend) {
                           return (streamer.get()->*step)(s, send, d, dend);
                       });
    }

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

    const Codec *const codec;
    const Codec::NewlineType newline;
    const std::unique_ptr<Streamer> streamer;
    bool finished = false;
    bool ended = false; // a decoder saw the end of its data with input left
};

// The decoders that consume everything after the end of their data (the
// "end" line of uuencode, "=yend" of yEnc) say so themselves.
bool decoderAtEnd(const Decoder *decoder)
{
    if (const auto *uu = dynamic_cast<const UUDecoder *>(decoder))
        return uu->atEnd();
    if (const auto *yenc = dynamic_cast<const YencDecoder *>(decoder))
        return yenc->atEnd();
    return false;
}

} // namespace

class ChunkEncoderPrivate : public ChunkState<Encoder>
{
public:
    using ChunkState::ChunkState;

    qsizetype bound(qsizetype size) const
    {
        return yencFields ? YencEncoder::maxEncodedSizeFor(size, *yencFields, newline)
                          : codec->maxEncodedSizeFor(size, newline);
    }

    std::optional<YencFields> yencFields; // a yEnc post with fields of the caller's
};

class ChunkDecoderPrivate : public ChunkState<Decoder>
{
public:
    using ChunkState::ChunkState;
};

ChunkEncoder::ChunkEncoder(const Codec *codec, Codec::NewlineType newline)
    : d(new ChunkEncoderPrivate(codec, newline, codec ? codec->makeEncoder(newline) : nullptr))
{
}

ChunkEncoder::ChunkEncoder(const YencFields &fields, Codec::NewlineType newline)
    : d(new ChunkEncoderPrivate(Codec::codecForName("x-yencode"), newline,
                                new YencEncoder(fields, newline)))
{
    d->yencFields = fields;
}

ChunkEncoder::~ChunkEncoder() = default;

bool ChunkEncoder::isValid() const
{
    return d->streamer != nullptr;
}

QByteArray ChunkEncoder::feed(QByteArrayView chunk)
{
    QByteArray out;
    if (d->streamer && !d->finished && !chunk.isEmpty())
        d->feed(chunk, d->bound(chunk.size()), out, &Encoder::encode);
    return out;
}

QByteArray ChunkEncoder::finish()
{
    return d->finish();
}

ChunkDecoder::ChunkDecoder(const Codec *codec, Codec::NewlineType newline)
    : d(new ChunkDecoderPrivate(codec, newline, codec ? codec->makeDecoder(newline) : nullptr))
{
}

ChunkDecoder::~ChunkDecoder() = default;

bool ChunkDecoder::isValid() const
{
    return d->streamer != nullptr;
}

QByteArray ChunkDecoder::feed(QByteArrayView chunk)
{
    QByteArray out;
    // Input left behind by a step that returned true is not data any more:
    // the decoder has seen the end (base64 padding, uuencode's "end").
    if (d->streamer && !d->finished && !d->ended && !chunk.isEmpty())
        d->ended = d->feed(chunk, d->codec->maxDecodedSizeFor(chunk.size(), d->newline), out,
                           &Decoder::decode)
            || decoderAtEnd(d->streamer.get());
    return out;
}

bool ChunkDecoder::atEnd() const
{
    return d->ended;
}

std::optional<YencInfo> ChunkDecoder::yencInfo() const
{
    if (const auto *yenc = dynamic_cast<const YencDecoder *>(d->streamer.get()))
        return yenc->info();
    return std::nullopt;
}

QByteArray ChunkDecoder::finish()
{
    return d->finish();
}

} // namespace Tarsin
