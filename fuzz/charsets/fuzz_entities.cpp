// Character entities on arbitrary text: resolving never grows a text and
// leaves text without "&" alone, the prefix form reports a length that fits
// its answer, and every character survives toEntity and fromEntity.

#include "../fuzzsupport.h"

#include <tarsin/velcharsets.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));

    const QString resolved = VelCharsets::resolveEntities(text);
    TARSIN_FUZZ_CHECK(resolved.size() <= text.size());
    if (!text.contains(QLatin1Char('&')))
        TARSIN_FUZZ_CHECK(resolved == text);

    const QChar whole = VelCharsets::fromEntity(text);
    (void)whole;
    int len = -1;
    const QChar prefix = VelCharsets::fromEntity(text, len);
    TARSIN_FUZZ_CHECK(len >= 0 && len <= 8);
    TARSIN_FUZZ_CHECK(prefix.isNull() == (len == 0));

    for (const QChar c : text) {
        const QString entity = VelCharsets::toEntity(c);
        // fromEntity takes the reference without its ";".
        TARSIN_FUZZ_CHECK(entity.endsWith(QLatin1Char(';')));
        TARSIN_FUZZ_CHECK(VelCharsets::fromEntity(QStringView(entity).chopped(1)) == c);
        TARSIN_FUZZ_CHECK(c.isNull() || VelCharsets::resolveEntities(entity) == QString(c));
    }
    return 0;
}
