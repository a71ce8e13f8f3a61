// yEnc decoding of arbitrary bytes: the fast runs give what the byte loop
// gives, at a fuzzer-chosen split of input and output, within the bound;
// the size and CRC-32 reported are those of the bytes written; and the
// payload encoded as a post (fields chosen by the fuzzer) decodes back to
// itself with matching size and CRC.

#include "../fuzzsupport.h"

#include "codecs/crc32_p.h"
#include "codecs/yenccodec_p.h"

#include <tarsin/codecs.h>

namespace {

using Tarsin::YencDecoderPrivate;

QByteArray decode(QByteArrayView input, YencDecoderPrivate::Path path, unsigned chunk,
                  unsigned room, bool emptyChunks, Tarsin::YencInfo *info)
{
    YencDecoderPrivate decoder(path);
    const QByteArray out = TarsinFuzz::runStreaming(
        decoder,
        [](YencDecoderPrivate &d, const char *&s, const char *e, char *&o, const char *oe) {
            return d.decode(s, e, o, oe);
        },
        input, chunk, room, emptyChunks);
    *info = decoder.info();
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    TarsinFuzz::Input in(data, size);
    const unsigned chunk = in.take(1, 64);
    const unsigned room = in.take(1, 64);
    const int lineLength = int(in.take(1, 200));
    const bool crlf = in.take(0, 1);
    const bool emptyChunks = in.take(0, 1);
    const QByteArrayView payload = in.rest();

    Tarsin::YencInfo info;
    const QByteArray oneShot = Tarsin::yencDecode(payload, &info);
    TARSIN_FUZZ_CHECK(oneShot.size() <= payload.size());
    TARSIN_FUZZ_CHECK(info.decodedSize == oneShot.size());
    TARSIN_FUZZ_CHECK(info.decodedCrc32 == Tarsin::crc32Update(0, oneShot.constData(), oneShot.size()));

    Tarsin::YencInfo fastInfo, plainInfo;
    TARSIN_FUZZ_CHECK(decode(payload, YencDecoderPrivate::Path::Fast, chunk, room, emptyChunks, &fastInfo) == oneShot);
    TARSIN_FUZZ_CHECK(decode(payload, YencDecoderPrivate::Path::Plain, chunk, room, emptyChunks, &plainInfo) == oneShot);
    TARSIN_FUZZ_CHECK(fastInfo.name == info.name && plainInfo.name == info.name);
    TARSIN_FUZZ_CHECK(fastInfo.foundEnd == info.foundEnd && plainInfo.foundEnd == info.foundEnd);

    Tarsin::YencInfo fields;
    fields.name = payload.first(qMin<qsizetype>(payload.size(), 40)).toByteArray();
    fields.lineLength = lineLength;
    const QByteArray post = Tarsin::yencEncode(
        payload, fields, crlf ? Tarsin::Codec::NewlineCRLF : Tarsin::Codec::NewlineLF);
    Tarsin::YencInfo back;
    TARSIN_FUZZ_CHECK(Tarsin::yencDecode(post, &back) == payload);
    TARSIN_FUZZ_CHECK(back.sizeMatches() && back.crcMatches());
    return 0;
}
