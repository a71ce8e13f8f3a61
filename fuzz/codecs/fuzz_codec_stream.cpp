// Every registry codec's streaming encoder and decoder, fed in chunks of a
// fuzzer-chosen size (with empty chunks between them, if the fuzzer says so)
// into destination windows of a fuzzer-chosen size, must give exactly the
// one-shot result, stay within the codec's size bound, never write past a
// window and never stall. Round trips through the encodings that have an
// encoder must give the input back. The size bounds of every codec, at two
// fuzzer-chosen sizes that may be huge or negative, saturate instead of
// overflowing, give 0 below 0 and grow with the size.

#include "../fuzzsupport.h"

#include <tarsin/codecs.h>

#include <iterator>
#include <limits>
#include <memory>
#include <utility>

namespace {

using Tarsin::Codec;
using TarsinFuzz::runStreaming;

constexpr const char *codecNames[] = {"b", "base64", "q", "quoted-printable", "x-mesk-rfc2231", "x-uuencode",
                                      "x-yencode"};
// Both bounds of a codec at n and m, for both line-end conventions.
void checkSizeBounds(const Codec &codec, qsizetype n, qsizetype m)
{
    if (m < n)
        std::swap(n, m);
    for (auto newline : {Codec::NewlineLF, Codec::NewlineCRLF}) {
        const qsizetype encoded[] = {codec.maxEncodedSizeFor(n, newline),
                                     codec.maxEncodedSizeFor(m, newline)};
        const qsizetype decoded[] = {codec.maxDecodedSizeFor(n, newline),
                                     codec.maxDecodedSizeFor(m, newline)};
        for (const qsizetype *bounds : {encoded, decoded}) {
            TARSIN_FUZZ_CHECK(bounds[0] >= 0);
            TARSIN_FUZZ_CHECK(n >= 0 || bounds[0] == 0);
            TARSIN_FUZZ_CHECK(bounds[0] <= bounds[1]);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    TarsinFuzz::Input in(data, size);
    const char *name = codecNames[in.take(0, std::size(codecNames) - 1)];
    const unsigned chunk = in.take(1, 64);
    const unsigned room = in.take(1, 64);
    const auto newline = in.take(0, 1) ? Codec::NewlineCRLF : Codec::NewlineLF;
    const bool emptyChunks = in.take(0, 1);
    const qsizetype sizes[] = {in.takeSize(), in.takeSize()};
    const QByteArrayView payload = in.rest();

    const Codec *codec = Codec::codecForName(name);
    TARSIN_FUZZ_CHECK(codec);
    for (const char *other : codecNames)
        checkSizeBounds(*Codec::codecForName(other), sizes[0], sizes[1]);

    // Decoding
    const QByteArray decoded = codec->decode(payload, newline);
    TARSIN_FUZZ_CHECK(decoded.size() <= codec->maxDecodedSizeFor(payload.size(), newline));
    {
        std::unique_ptr<Tarsin::Decoder> decoder(codec->makeDecoder(newline));
        TARSIN_FUZZ_CHECK(decoder);
        const QByteArray streamed = runStreaming(
            *decoder,
            [](Tarsin::Decoder &dec, const char *&s, const char *e, char *&d, const char *de) {
                return dec.decode(s, e, d, de);
            },
            payload, chunk, room, emptyChunks);
        TARSIN_FUZZ_CHECK(streamed == decoded);
    }

    // Encoding, where the codec has an encoder
    std::unique_ptr<Tarsin::Encoder> encoder(codec->makeEncoder(newline));
    if (!encoder)
        return 0;
    const QByteArray encoded = codec->encode(payload, newline);
    TARSIN_FUZZ_CHECK(encoded.size() <= codec->maxEncodedSizeFor(payload.size(), newline));
    const QByteArray streamed = runStreaming(
        *encoder,
        [](Tarsin::Encoder &enc, const char *&s, const char *e, char *&d, const char *de) {
            return enc.encode(s, e, d, de);
        },
        payload, chunk, room, emptyChunks);
    TARSIN_FUZZ_CHECK(streamed == encoded);

    // With LF line ends every encoding gives its input back, except that
    // quoted-printable reads CR LF as a line end and writes it as LF.
    const bool crlfRewritten = qstrcmp(name, "quoted-printable") == 0 && payload.contains("\r\n");
    if (newline == Codec::NewlineLF && !crlfRewritten)
        TARSIN_FUZZ_CHECK(codec->decode(encoded, newline) == payload);
    return 0;
}
