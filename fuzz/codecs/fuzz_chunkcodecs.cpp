// ChunkEncoder and ChunkDecoder of every registry codec, fed in chunks whose
// sizes the fuzzer picks from a short list (empty chunks and single bytes
// among them): the joined results are exactly the one-shot result, each
// result keeps no more than a little room beyond its bytes, and nothing
// comes after finish().

#include "../fuzzsupport.h"

#include <tarsin/codecs.h>

#include <iterator>
#include <vector>

namespace {

using Tarsin::Codec;

constexpr const char *codecNames[] = {"b", "base64", "q", "quoted-printable", "x-mesk-rfc2231",
                                      "x-uuencode", "x-yencode"};
// Chunk sizes, 0 being an empty chunk.
constexpr qsizetype chunkSizes[] = {0, 1, 1, 2, 3, 4, 7, 16, 57, 76, 1000};

template <typename Chunker>
QByteArray fed(Chunker &chunker, QByteArrayView payload, const std::vector<qsizetype> &sizes)
{
    QByteArray out;
    qsizetype at = 0;
    for (size_t i = 0; at < payload.size(); ++i) {
        qsizetype size = sizes.empty() ? payload.size() : sizes[i % sizes.size()];
        size = qMin(size, payload.size() - at);
        if (i > 4 * size_t(payload.size()) + 16)
            size = payload.size() - at; // only empty chunks asked for
        const QByteArray piece = chunker.feed(payload.sliced(at, size));
        TARSIN_FUZZ_CHECK(piece.capacity() <= piece.size() + 64);
        out += piece;
        at += size;
    }
    out += chunker.finish();
    TARSIN_FUZZ_CHECK(chunker.feed(payload).isEmpty());
    TARSIN_FUZZ_CHECK(chunker.finish().isEmpty());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    TarsinFuzz::Input in(data, size);
    const char *name = codecNames[in.take(0, std::size(codecNames) - 1)];
    const auto newline = in.take(0, 1) ? Codec::NewlineCRLF : Codec::NewlineLF;
    std::vector<qsizetype> sizes(in.take(1, 6));
    for (qsizetype &s : sizes)
        s = chunkSizes[in.take(0, std::size(chunkSizes) - 1)];
    const QByteArrayView payload = in.rest();
    const Codec *codec = Codec::codecForName(name);
    TARSIN_FUZZ_CHECK(codec);

    Tarsin::ChunkDecoder decoder(codec, newline);
    TARSIN_FUZZ_CHECK(decoder.isValid());
    TARSIN_FUZZ_CHECK(fed(decoder, payload, sizes) == codec->decode(payload, newline));

    Tarsin::ChunkEncoder encoder(codec, newline);
    if (encoder.isValid())
        TARSIN_FUZZ_CHECK(fed(encoder, payload, sizes) == codec->encode(payload, newline));
    return 0;
}
