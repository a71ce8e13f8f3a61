// MIME header values: parsing arbitrary bytes reports problems inside the
// value; formatting the result gives ASCII that parses back to the same
// type and parameters (where the names and languages can be written as
// they are).

#include "../fuzzsupport.h"

#include "common/headerchars_p.h"

#include <tarsin/mimeparameters.h>

namespace {

bool isAttributeText(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x80 || !Tarsin::isAttributeChar(uchar(c.unicode())))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    QList<Tarsin::MimeParameterProblem> problems;
    const Tarsin::MimeHeaderValue parsed = Tarsin::parseMimeHeaderValue(input, &problems);
    for (const Tarsin::MimeParameterProblem &p : std::as_const(problems))
        TARSIN_FUZZ_CHECK(p.offset >= 0 && p.offset <= input.size());

    const QByteArray formatted = Tarsin::formatMimeHeaderValue(parsed, "Content-Type");
    for (const char c : formatted)
        TARSIN_FUZZ_CHECK(uchar(c) < 0x7F && (uchar(c) >= 0x20 || c == '\n'));

    const Tarsin::MimeHeaderValue again = Tarsin::parseMimeHeaderValue(formatted);
    TARSIN_FUZZ_CHECK(again.type == parsed.type);
    // Names with characters a name may not hold are written with "_" for
    // them, and may then meet another parameter's name.
    for (const Tarsin::MimeParameter &p : parsed.parameters) {
        if (!isAttributeText(p.name))
            return 0;
    }
    TARSIN_FUZZ_CHECK(again.parameters.size() == parsed.parameters.size());
    for (qsizetype i = 0; i < parsed.parameters.size(); ++i) {
        const Tarsin::MimeParameter &before = parsed.parameters[i];
        const Tarsin::MimeParameter &after = again.parameters[i];
        TARSIN_FUZZ_CHECK(after.name == before.name);
        if (!isAttributeText(QString::fromLatin1(before.language)))
            continue;
        TARSIN_FUZZ_CHECK(after.value == before.value);
        TARSIN_FUZZ_CHECK(after.language == before.language);
    }
    return 0;
}
