// Every registry codec's streaming encoder and decoder, fed in chunks of a
// fuzzer-chosen size into destination windows of a fuzzer-chosen size, must
// give exactly the one-shot result, stay within the codec's size bound,
// never write past a window and never stall. Round trips through the
// encodings that have an encoder must give the input back.

#include "../fuzzsupport.h"

#include <tarsin/codecs.h>

#include <iterator>
#include <memory>

namespace {

using Tarsin::Codec;
using TarsinFuzz::runStreaming;

constexpr const char *codecNames[] = {"b", "base64", "q", "quoted-printable", "x-mesk-rfc2231", "x-uuencode",
                                      "x-yencode"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    TarsinFuzz::Input in(data, size);
    const char *name = codecNames[in.take(0, std::size(codecNames) - 1)];
    const unsigned chunk = in.take(1, 64);
    const unsigned room = in.take(1, 64);
    const auto newline = in.take(0, 1) ? Codec::NewlineCRLF : Codec::NewlineLF;
    const QByteArrayView payload = in.rest();

    const Codec *codec = Codec::codecForName(name);
    TARSIN_FUZZ_CHECK(codec);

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
            payload, chunk, room);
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
        payload, chunk, room);
    TARSIN_FUZZ_CHECK(streamed == encoded);

    // With LF line ends every encoding gives its input back, except that
    // quoted-printable reads CR LF as a line end and writes it as LF.
    const bool crlfRewritten = qstrcmp(name, "quoted-printable") == 0 && payload.contains("\r\n");
    if (newline == Codec::NewlineLF && !crlfRewritten)
        TARSIN_FUZZ_CHECK(codec->decode(encoded, newline) == payload);
    return 0;
}
