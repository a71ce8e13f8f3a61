// Whole header values: any text encodes to ASCII lines that begin with a
// blank after the first and are at most 78 characters unless a plain word
// is longer, and decodes back to the text after unfolding. An address list
// encodes to a value that reads back (parseAddressHeader) as the mailboxes
// the list reads as.

#include "../fuzzsupport.h"

#include <tarsin/codecs.h>
#include <tarsin/velemailaddress.h>

#include <QtCore/QList>

namespace {

constexpr const char *charsets[] = {"UTF-8", "ISO-8859-1", "KOI8-R", "Shift_JIS", "ISO-2022-JP",
                                    "no-such-charset"};

// Whether a and b read as the same mailboxes. A domain is compared in its
// ACE form, as the encoder writes it: Unicode domains that differ only in
// what IDNA maps away ("B\u00dcCHER" and "b\u00fccher") read the same once
// encoded.
bool sameMailboxes(const QList<VelEmailAddress::Mailbox> &a, const QList<VelEmailAddress::Mailbox> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].displayName != b[i].displayName)
            return false;
        if (a[i].address != b[i].address
            && VelEmailAddress::toIdn(a[i].address) != VelEmailAddress::toIdn(b[i].address))
            return false;
    }
    return true;
}

// The text of the list outside angle brackets and comments, quotes and
// the backslashes of quoted-pairs removed: where the reader finds the
// display names it decodes, their parts joined (in "a=<b@c>?x" the name is
// "a=" and "?x", read as "a=?x").
QString phraseTexts(const QString &list)
{
    QString out;
    bool quoted = false;
    int angle = 0;
    int comment = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar c = list[i];
        if (c == u'\\' && i + 1 < list.size()) {
            if (!angle && !comment)
                out += list[i + 1];
            ++i;
        } else if (c == u'"' && !comment) {
            quoted = !quoted;
        } else if (quoted) {
            if (!angle)
                out += c;
        } else if (c == u'(') {
            ++comment;
        } else if (c == u')' && comment) {
            --comment;
        } else if (comment) {
            continue; // dropped
        } else if (c == u'<') {
            angle = 1;
        } else if (c == u'>' && angle) {
            angle = 0;
        } else if (!angle) {
            out += c;
        }
    }
    return out;
}

// The address-list checks: the value has no line break but folds, and
// reads back as the list does.
void checkAddresses(const QString &list, const QByteArray &value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        TARSIN_FUZZ_CHECK(value[i] != '\r');
        if (value[i] == '\n')
            TARSIN_FUZZ_CHECK(i + 1 < value.size() && (value[i + 1] == ' ' || value[i + 1] == '\t'));
    }

    // Text that looks like an encoded word is decoded by the reader in the
    // list and encoded (as text) by the encoder, also where it only forms in
    // a display name; Qt's converters read U+FEFF at the start of a word as
    // a byte-order mark.
    if (list.contains(QLatin1String("=?")) || phraseTexts(list).contains(QLatin1String("=?"))
        || list.contains(QChar(0xFEFF)))
        return;
    QList<VelEmailAddress::Mailbox> expected = VelEmailAddress::parseAddressHeader(QStringView(list));
    // An address that reads with a CR or LF in it has no form that a header
    // can carry (an address is never encoded): the encoder leaves it out.
    expected.removeIf([](const VelEmailAddress::Mailbox &m) {
        return m.address.contains(u'\r') || m.address.contains(u'\n');
    });
    // A bare "address" that holds a ':' and a '>' ("x:: a@b>", no address
    // at all) has no form that reads back: bare, the ':' makes a group name;
    // in angle brackets, the '>' ends it.
    for (const VelEmailAddress::Mailbox &m : expected) {
        if (m.address.contains(u':') && m.address.contains(u'>'))
            return;
    }
    TARSIN_FUZZ_CHECK(sameMailboxes(VelEmailAddress::parseAddressHeader(QByteArrayView(value)), expected));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    TarsinFuzz::Input in(data, size);
    const QByteArray charset(charsets[in.take(0, 5)]);
    const QByteArray headerName(int(in.take(0, 40)), 'H');
    const bool addresses = in.take(0, 1);
    QString text = QString::fromUtf8(in.rest());
    if (addresses)
        text = Tarsin::unfoldHeaderValue(text); // the reader unfolds, the encoder takes one line

    const QByteArray value = addresses
        ? Tarsin::encodeRFC2047AddressHeader(text, headerName, charset)
        : Tarsin::encodeRFC2047Header(text, headerName, charset);
    if (addresses) {
        checkAddresses(text, value);
        return 0; // addresses are kept as they are, in any characters
    }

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
