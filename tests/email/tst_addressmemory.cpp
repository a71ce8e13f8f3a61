// Memory of the address-header calls on long values: 16 MiB of ordinary
// named mailboxes, read with parseAddressHeader() and written with
// encodeRFC2047AddressHeader(). The bound is on the memory a call takes
// beyond the result it returns, as a multiple of the input's size, counted
// by the counting allocator (every malloc of the process).

#include "../countingallocator.h"

#include <tarsin/headerwords.h>
#include <tarsin/velemailaddress.h>

#include <QtTest/QTest>

using namespace VelEmailAddress;

class tst_AddressMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void parseAddressHeaderBytes();
    void parseAddressHeaderText();
    void encodeAddressHeader_data();
    void encodeAddressHeader();
};

namespace {

constexpr qsizetype inputSize = 16 * 1024 * 1024;

// Named mailboxes as mail carries them: plain, quoted with a comma,
// encoded words, comments, IDN domains in both forms.
QByteArray mailboxList(bool unicode)
{
    static const char *const plain[] = {
        "Joe Bloggs <joe.bloggs@example.org>",
        "\"Doe, Jane\" <jane.doe@example.com>",
        "=?UTF-8?Q?J=C3=B6rg_M=C3=BCller?= <joerg@xn--bcher-kva.de>",
        "Ann Lee (work) <ann@example.net>",
        "bob@example.org (Bob)",
    };
    static const char *const text[] = {
        "Joe Bloggs <joe.bloggs@example.org>",
        "\"Doe, Jane\" <jane.doe@example.com>",
        "J\xc3\xb6rg M\xc3\xbcller <joerg@b\xc3\xbc" "cher.de>",
        "\xd0\x9f\xd1\x91\xd1\x82\xd1\x80 (\xd1\x80\xd0\xb0\xd0\xb1\xd0\xbe\xd1\x82\xd0\xb0) <petr@example.ru>",
        "bob@example.org (Bob)",
    };
    QByteArray list;
    list.reserve(inputSize + 100);
    for (int i = 0; list.size() < inputSize; ++i) {
        if (!list.isEmpty())
            list += ", ";
        list += unicode ? text[i % 5] : plain[i % 5];
    }
    return list;
}

} // namespace

void tst_AddressMemory::initTestCase()
{
    if (!CountingAllocator::isActive())
        QSKIP("the counting allocator is off under a sanitizer");
}

void tst_AddressMemory::parseAddressHeaderBytes()
{
    const QByteArray value = mailboxList(false);
    CountingAllocator::Scope scope;
    QList<Mailbox> mailboxes = parseAddressHeader(QByteArrayView(value));
    const double used = double(scope.peak() - scope.kept()) / double(value.size());
    qInfo("%lld mailboxes; beyond its result the call took %.2f times the input",
          qlonglong(mailboxes.size()), used);
    QVERIFY(mailboxes.size() > 300000);
    QCOMPARE(mailboxes.at(2).displayName, QStringLiteral("Jörg Müller"));
    QVERIFY2(used <= 6.0, qPrintable(QString::number(used)));
}

void tst_AddressMemory::parseAddressHeaderText()
{
    const QString value = QString::fromUtf8(mailboxList(false));
    CountingAllocator::Scope scope;
    QList<Mailbox> mailboxes = parseAddressHeader(QStringView(value));
    // The text form's input is two bytes a character.
    const double used = double(scope.peak() - scope.kept()) / double(value.size() * 2);
    qInfo("beyond its result the call took %.2f times the input", used);
    QVERIFY(mailboxes.size() > 300000);
    QVERIFY2(used <= 6.0, qPrintable(QString::number(used)));
}

void tst_AddressMemory::encodeAddressHeader_data()
{
    QTest::addColumn<bool>("unicode");
    QTest::newRow("ASCII, encoded words as they are") << false;
    QTest::newRow("names and comments to encode") << true;
}

void tst_AddressMemory::encodeAddressHeader()
{
    QFETCH(bool, unicode);
    const QByteArray utf8 = mailboxList(unicode);
    const QString value = QString::fromUtf8(utf8);
    CountingAllocator::Scope scope;
    const QByteArray encoded = Tarsin::encodeRFC2047AddressHeader(value, "To");
    // Measured against the input's UTF-8 size, the smaller of its forms.
    const double used = double(scope.peak() - scope.kept()) / double(utf8.size());
    qInfo("%lld bytes written; beyond its result the call took %.2f times the input",
          qlonglong(encoded.size()), used);
    QVERIFY(encoded.size() > utf8.size() / 2);
    QVERIFY2(used <= 4.0, qPrintable(QString::number(used)));
}

QTEST_APPLESS_MAIN(tst_AddressMemory)
#include "tst_addressmemory.moc"
