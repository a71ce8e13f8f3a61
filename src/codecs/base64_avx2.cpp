// The AVX2 base64 kernel: the group loops of base64_x86_p.h over its blocks
// of 32 characters, for x86 processors that have AVX2 (Intel since 2013, AMD
// since 2015).

#include "codecs/base64kernels_p.h"

#ifdef TARSIN_X86_KERNELS

#define TARSIN_BASE64_TARGET __attribute__((target("avx2")))
#define TARSIN_BASE64_WITH_AVX2 1
#include "codecs/base64_x86_p.h"

namespace Tarsin {
namespace Base64Kernels {

TARSIN_BASE64_TARGET void encodeAvx2(const uchar *&s, const uchar *sEnd, char *&d,
                                     const char *dEnd, quint32 *groupsOnLine, bool crlf)
{
    // encodeBlocks() goes on to 16-character blocks by itself, so one call is enough here.
    encodeBlocks<Block32>(s, sEnd, d, dEnd, groupsOnLine, crlf);
}

TARSIN_BASE64_TARGET void decodeAvx2(const uchar *&s, const uchar *sEnd, uchar *&d,
                                     const uchar *dEnd)
{
    // If this stops at "=" or at a split group, the second call stops at the same place without
    // writing.
    decodeBlocks<Block32>(s, sEnd, d, dEnd);
    // The last 16 to 31 characters.
    decodeBlocks<Block16>(s, sEnd, d, dEnd);
}

} // namespace Base64Kernels
} // namespace Tarsin

#endif // TARSIN_X86_KERNELS
