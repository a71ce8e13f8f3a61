// Internal entry point of the RFC 2047 decoder, for tests that hold the fast
// paths against the plain, byte-by-byte scanner.
#ifndef TARSIN_HEADERWORDS_RFC2047DECODER_P_H
#define TARSIN_HEADERWORDS_RFC2047DECODER_P_H

#include <tarsin/codecs.h>

namespace Tarsin {

enum class Rfc2047DecodePath {
    Fast,  // memchr-driven scanning, direct UTF-8 and Latin-1 appends
    Plain, // every byte through the scanner, every word through QStringDecoder
};

QString decodeRFC2047StringWithPath(Rfc2047DecodePath path, QByteArrayView src,
                                    QByteArray *usedCharset, const QByteArray &defaultCharset,
                                    CharsetOption option);

} // namespace Tarsin

#endif
