// Header unfolding (RFC 5322 section 2.2.3) of arbitrary bytes and text: the
// result is what removing every CR LF or LF that a blank follows gives,
// never longer than the input, and the byte and text forms agree (bytes
// read as ISO 8859-1, one unit each).

#include "../fuzzsupport.h"

#include <tarsin/headerwords.h>

#include <QtCore/QString>

namespace {

template <typename Char>
bool isWsp(Char c)
{
    return c == Char(' ') || c == Char('\t');
}

// The rule written out plainly, one unit at a time.
template <typename Text>
Text reference(const Text &in)
{
    Text out;
    const qsizetype n = in.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (in[i] == '\r' && i + 2 < n && in[i + 1] == '\n' && isWsp(in[i + 2])) {
            ++i;
            continue;
        }
        if (in[i] == '\n' && i + 1 < n && isWsp(in[i + 1]))
            continue;
        out.append(in[i]);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    const QByteArray unfolded = Tarsin::unfoldHeaderValue(QByteArrayView(bytes));
    TARSIN_FUZZ_CHECK(unfolded.size() <= bytes.size());
    TARSIN_FUZZ_CHECK(unfolded == reference(bytes));

    const QString latin1 = QString::fromLatin1(bytes);
    const QString text = Tarsin::unfoldHeaderValue(QStringView(latin1));
    TARSIN_FUZZ_CHECK(text == QString::fromLatin1(unfolded));

    // Any UTF-16 units, two bytes each.
    const QString units(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    const QString unfoldedUnits = Tarsin::unfoldHeaderValue(QStringView(units));
    TARSIN_FUZZ_CHECK(unfoldedUnits == reference(units));
    return 0;
}
