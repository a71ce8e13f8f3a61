// base45 decoding of arbitrary bytes: never more output than the bound the
// decoder reserves, and text from the base45 alphabet gives two bytes per
// group of three characters.

#include "../fuzzsupport.h"

#include <tarsin/codecs.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray decoded = Tarsin::base45Decode(input);
    const qsizetype n = input.size();
    TARSIN_FUZZ_CHECK(decoded.size() <= n / 3 * 2 + 2);
    // Whole groups of three give exactly two bytes each.
    if (n % 3 == 0)
        TARSIN_FUZZ_CHECK(decoded.size() == n / 3 * 2);
    return 0;
}
