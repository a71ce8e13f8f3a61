// Internal entry point of the RFC 2047 decoder: for tests that hold the fast
// paths against the plain, byte-by-byte scanner, and for callers that decode
// many header values in one call of their own and limit the warnings of all
// of them together. decodeRFC2047String() takes the fast path unless
// TARSIN_KERNEL=byteloop forces every byte loop (kernelchoice_p.h).
#ifndef TARSIN_HEADERWORDS_RFC2047DECODER_P_H
#define TARSIN_HEADERWORDS_RFC2047DECODER_P_H

#include <tarsin/codecs.h>

namespace Tarsin {

class WarningLimiter;

enum class Rfc2047DecodePath {
    Fast,  // memchr-driven scanning, direct UTF-8 and Latin-1 appends
    Plain, // every byte through the scanner, every word through QStringDecoder
};

// warnings limits the warnings of this call; null: a limiter of its own.
QString decodeRFC2047StringWithPath(Rfc2047DecodePath path, QByteArrayView src,
                                    QByteArray *usedCharset, const QByteArray &defaultCharset,
                                    CharsetOption option, WarningLimiter *warnings = nullptr);

} // namespace Tarsin

#endif
