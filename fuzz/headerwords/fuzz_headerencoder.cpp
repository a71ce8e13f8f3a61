// Whole header values: any text encodes to ASCII lines that begin with a
// blank after the first and are at most 78 characters unless a plain word
// is longer, and decodes back to the text after unfolding.

#include "../fuzzsupport.h"

#include <tarsin/codecs.h>

#include <QtCore/QList>

namespace {

constexpr const char *charsets[] = {"UTF-8", "ISO-8859-1", "KOI8-R", "Shift_JIS", "ISO-2022-JP",
                                    "no-such-charset"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    TarsinFuzz::Input in(data, size);
    const QByteArray charset(charsets[in.take(0, 5)]);
    const QByteArray headerName(int(in.take(0, 40)), 'H');
    const bool addresses = in.take(0, 1);
    const QString text = QString::fromUtf8(in.rest());

    const QByteArray value = addresses
        ? Tarsin::encodeRFC2047AddressHeader(text, headerName, charset)
        : Tarsin::encodeRFC2047Header(text, headerName, charset);
    if (addresses)
        return 0; // addresses are kept as they are, in any characters

    const QList<QByteArray> lines = value.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        for (const char c : line)
            TARSIN_FUZZ_CHECK(uchar(c) < 0x7F && (uchar(c) >= 0x20 || c == '\t'));
        if (i > 0)
            TARSIN_FUZZ_CHECK(!line.isEmpty() && (line[0] == ' ' || line[0] == '\t'));
        const qsizetype length = line.size() + (i == 0 && !headerName.isEmpty() ? headerName.size() + 2 : 0);
        // Longer only where one word, plain or encoded, cannot be broken.
        if (length > 78) {
            const QByteArray trimmed = line.trimmed();
            TARSIN_FUZZ_CHECK(!trimmed.contains(' ') && !trimmed.contains('\t'));
        }
    }
    // Adjacent words in one charset are joined as bytes by the decoder, and
    // ICU reads the ISO-2022-JP words joined ("ESC ( B" then "ESC $ B") as
    // an error, though each word stands alone as RFC 1468 asks
    // (tst_headerencoder checks them one by one). A U+FEFF that starts the
    // text becomes an encoded word, whose U+FEFF the decoder keeps. In
    // other charsets than UTF-8 Qt's converters may write U+FEFF as a
    // byte-order mark of their own.
    if (charset != "ISO-2022-JP" && (charset == "UTF-8" || !text.contains(QChar(0xFEFF)))) {
        QByteArray unfolded = value;
        unfolded.replace("\n", "");
        TARSIN_FUZZ_CHECK(Tarsin::decodeRFC2047String(QString::fromLatin1(unfolded)) == text);
    }
    return 0;
}
