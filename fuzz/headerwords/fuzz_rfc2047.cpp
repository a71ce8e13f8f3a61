// RFC 2047 header words: both decoding forms on arbitrary header bytes, and
// encoding of arbitrary text, whose result must be ASCII and decode back to
// the text wherever the format can carry it.

#include "../fuzzsupport.h"

#include <tarsin/codecs.h>

namespace {

constexpr const char *charsets[] = {"UTF-8", "ISO-8859-1", "iso-8859-15", "windows-1252",
                                    "Shift_JIS", "KOI8-R", "no-such-charset", ""};

bool isHeaderWhitespace(char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    TarsinFuzz::Input in(data, size);
    const QByteArray charset(charsets[in.take(0, 7)]);
    const auto option = in.take(0, 1) ? Tarsin::DefaultCharsetOnly : Tarsin::WordCharsetFirst;
    const QByteArrayView bytes = in.rest();

    // Decoding never fails; the used charset is empty or a charset name.
    QByteArray used("stale");
    const QString text = Tarsin::decodeRFC2047String(bytes, &used, charset, option);
    TARSIN_FUZZ_CHECK(used != "stale");
    Tarsin::decodeRFC2047String(bytes, nullptr, charset, option);
    const QString viaString = Tarsin::decodeRFC2047String(QString::fromUtf8(bytes));
    (void)text;
    (void)viaString;

    // Encoding: ASCII out for an ASCII label.
    const QString source = QString::fromUtf8(bytes);
    const QByteArray label = charset.isEmpty() || charset == "no-such-charset" ? QByteArray("UTF-8") : charset;
    const QByteArray encoded = Tarsin::encodeRFC2047String(source, label);
    for (char c : encoded)
        TARSIN_FUZZ_CHECK(uchar(c) < 128);

    // Round trip for valid UTF-8 text that holds no "=" (which could open an
    // encoded word in the plain text around the word) and does not end in
    // whitespace (dropped after the last word by design). A U+FEFF that
    // starts a word is kept; one that starts the bytes is a byte-order mark
    // and was never text (fromUtf8() drops it, and the test below fails).
    const bool validUtf8 = source.toUtf8() == bytes;
    if (validUtf8 && !bytes.contains('=') && (bytes.isEmpty() || !isHeaderWhitespace(bytes.back()))
        && (label == "UTF-8" || label == "ISO-8859-1"))
        TARSIN_FUZZ_CHECK(Tarsin::decodeRFC2047String(encoded, nullptr) == source);
    return 0;
}
