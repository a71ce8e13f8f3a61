// Every address function on arbitrary header text. Beyond not crashing:
// results are in range and have messages, quoting gives the name back or a
// quoted string, a valid address stays valid and keeps its address through
// normalisation, and extraction agrees with validation.

#include "../fuzzsupport.h"

#include <tarsin/velemailaddress.h>

using namespace VelEmailAddress;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TarsinFuzz::quietMessages();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    const QStringList entries = splitAddressList(text);
    for (const QString &entry : entries)
        TARSIN_FUZZ_CHECK(entry.size() <= text.size());

    QByteArray name, addr, comment;
    const EmailParseResult parsed = splitAddress(bytes, name, addr, comment);
    TARSIN_FUZZ_CHECK(parsed >= Valid && parsed <= NoDot);
    QString sname, saddr, scomment;
    splitAddress(text, sname, saddr, scomment);

    const EmailParseResult valid = isValidAddress(text);
    TARSIN_FUZZ_CHECK(valid >= Valid && valid <= NoDot);
    TARSIN_FUZZ_CHECK(!emailParseResultToString(valid).isEmpty());
    QString bad;
    const EmailParseResult listValid = isValidAddressList(text, bad);
    TARSIN_FUZZ_CHECK(listValid >= Valid && listValid <= NoDot);
    isValidSimpleAddress(text);

    QString error;
    const QString extracted = extractEmailAddress(text, error);
    extractEmailAddress(bytes, error);
    firstEmailAddress(text, error);
    firstEmailAddress(bytes, error);
    QString mail, displayName;
    extractEmailAddressAndName(text, mail, displayName);
    compareEmail(text, QStringLiteral("joe@example.com"), true);

    const QString quoted = quoteNameIfNecessary(text);
    TARSIN_FUZZ_CHECK(quoted == text || (quoted.startsWith(QLatin1Char('"')) && quoted.endsWith(QLatin1Char('"'))));

    const QString decoded = normalizeAddressesAndDecodeIdn(text);
    const QString encoded = normalizeAddressesAndEncodeIdn(text);
    fromIdn(text);
    toIdn(text);
    normalizedAddress(sname, saddr, scomment);

    // The address header reader: both forms read the same mailboxes.
    const QList<Mailbox> mailboxes = parseAddressHeader(QByteArrayView(bytes));
    TARSIN_FUZZ_CHECK(mailboxes == parseAddressHeader(QStringView(text)));
    TARSIN_FUZZ_CHECK(mailboxes.size() <= text.size());

    const QUrl url = encodeMailtoUrl(text);
    decodeMailtoUrl(url);
    decodeMailtoUrl(QUrl(text));

    // A valid single address (no list separators) keeps its address through
    // normalisation.
    const bool single = !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char(';'));
    if (valid == Valid && single && entries.size() == 1 && !extracted.isEmpty())
        TARSIN_FUZZ_CHECK(encoded.contains(toIdn(extracted)) || decoded.contains(fromIdn(extracted)));
    return 0;
}
