// The SSSE3 base64 kernel: the group loops of base64_x86_p.h over blocks of
// 16 characters, for x86 processors that have SSSE3 (nearly all since 2006;
// the x86-64 baseline does not promise it) but not AVX2.

#include "codecs/base64kernels_p.h"

#ifdef TARSIN_X86_KERNELS

#define TARSIN_BASE64_TARGET __attribute__((target("ssse3")))
#include "codecs/base64_x86_p.h"

namespace Tarsin {
namespace Base64Kernels {

TARSIN_BASE64_TARGET void encodeSsse3(const uchar *&s, const uchar *sEnd, char *&d,
                                      const char *dEnd, quint32 *groupsOnLine, bool crlf)
{
    encodeBlocks<Block16>(s, sEnd, d, dEnd, groupsOnLine, crlf);
}

TARSIN_BASE64_TARGET void decodeSsse3(const uchar *&s, const uchar *sEnd, uchar *&d,
                                      const uchar *dEnd)
{
    decodeBlocks<Block16>(s, sEnd, d, dEnd);
}

} // namespace Base64Kernels
} // namespace Tarsin

#endif // TARSIN_X86_KERNELS
