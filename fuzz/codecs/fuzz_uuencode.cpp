// Uuencoding of arbitrary bytes: the streaming encoder at a fuzzer-chosen
// split of input and output gives the one-shot result, within the bound;
// uudecoding it gives the bytes back; the begin line holds the mode and a
// name without line breaks.

#include "../fuzzsupport.h"

#include <tarsin/codecs.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    TarsinFuzz::Input in(data, size);
    const unsigned chunk = in.take(1, 64);
    const unsigned room = in.take(1, 64);
    const bool crlf = in.take(0, 1);
    const bool emptyChunks = in.take(0, 1);
    const int mode = int(in.take(0, 255) << 1 | in.take(0, 1));
    const unsigned nameLength = in.take(0, 16);
    QByteArrayView rest = in.rest();
    const QByteArrayView name = rest.first(qMin<qsizetype>(nameLength, rest.size()));
    const QByteArrayView payload = rest.sliced(name.size());
    const auto newline = crlf ? Tarsin::Codec::NewlineCRLF : Tarsin::Codec::NewlineLF;

    const QByteArray oneShot = Tarsin::uuencode(payload, name, mode, newline);
    TARSIN_FUZZ_CHECK(oneShot.size() <= Tarsin::UUEncoder::maxEncodedSizeFor(payload.size(), name, newline));
    const QByteArray begin = Tarsin::UUEncoder::beginLine(name, mode, newline);
    TARSIN_FUZZ_CHECK(oneShot.startsWith(begin));
    TARSIN_FUZZ_CHECK(begin.count('\n') == 1 && begin.endsWith('\n'));
    TARSIN_FUZZ_CHECK(oneShot.endsWith(crlf ? "`\r\nend\r\n" : "`\nend\n"));
    TARSIN_FUZZ_CHECK(Tarsin::uudecode(oneShot) == payload);

    Tarsin::UUEncoder encoder(name, mode, newline);
    const QByteArray streamed = TarsinFuzz::runStreaming(
        encoder,
        [](Tarsin::UUEncoder &e, const char *&s, const char *end, char *&o, const char *oe) {
            return e.encode(s, end, o, oe);
        },
        payload, chunk, room, emptyChunks);
    TARSIN_FUZZ_CHECK(streamed == oneShot);
    return 0;
}
