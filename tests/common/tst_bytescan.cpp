// The helpers that look at many bytes at once (src/common/): the needle and
// high-byte scan and the eight-bytes-at-once tests, against plain loops over
// the same bytes, for every length around the SSE2 and word sizes and every
// position of the byte they look for.

#include "common/bytescan_p.h"
#include "common/swar_p.h"

#include <QtCore/QRandomGenerator>
#include <QtTest/QtTest>

#include <cstring>

using namespace Tarsin;

class tst_ByteScan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scanMatchesPlainLoop_data();
    void scanMatchesPlainLoop();
    void wordTestsMatchPlainLoop();
};

void tst_ByteScan::scanMatchesPlainLoop_data()
{
    QTest::addColumn<char>("needle");
    QTest::newRow("=") << '=';
    QTest::newRow("NUL") << '\0';
    QTest::newRow("DEL") << '\x7f';
    QTest::newRow("high byte") << '\xe9';
}

void tst_ByteScan::scanMatchesPlainLoop()
{
    QFETCH(char, needle);
    const char filler = 'a';
    const char high = needle == '\xe9' ? '\x80' : '\xe9';
    for (int length = 0; length <= 40; ++length) {
        // -1: not planted; else its position.
        for (int at = -1; at < length; ++at) {
            for (int highAt = -1; highAt < length; ++highAt) {
                QByteArray bytes(length, filler);
                if (highAt >= 0)
                    bytes[highAt] = high;
                if (at >= 0)
                    bytes[at] = needle;
                const bool found = bytes.contains(needle);
                bool anyHigh = false;
                for (char c : bytes)
                    anyHigh |= uchar(c) >= 0x80;
                const ByteScan scan =
                    scanForByte(bytes.constData(), bytes.constData() + bytes.size(), needle);
                const QByteArray where = "length " + QByteArray::number(length) + ", needle at "
                    + QByteArray::number(at) + ", high byte at " + QByteArray::number(highAt);
                QVERIFY2(scan.found == found, where);
                // Once the needle is found the high bytes are not known.
                QVERIFY2(scan.highBytes == (found || anyHigh), where);
            }
        }
    }
}

void tst_ByteScan::wordTestsMatchPlainLoop()
{
    QRandomGenerator random(20261224);
    const uchar interesting[] = {0x00, 0x01, 0x0d, 0x1f, 0x20, 0x3d, 0x5f, 0x7f, 0x80, 0xff};
    for (int round = 0; round < 20000; ++round) {
        uchar bytes[8];
        for (uchar &b : bytes) {
            const quint32 r = random.generate();
            b = r & 1 ? interesting[(r >> 1) % std::size(interesting)] : uchar(r >> 8);
        }
        quint64 v;
        memcpy(&v, bytes, 8);
        const uchar b = interesting[round % std::size(interesting)];
        const uchar n = uchar(1 + round % 128);

        int firstEqual = 8, firstBelow = 8;
        for (int i = 7; i >= 0; --i) {
            if (bytes[i] == b)
                firstEqual = i;
            if (bytes[i] < n)
                firstBelow = i;
        }
        // Whether any byte is flagged is exact; the first flagged byte is the
        // first byte the test is true for (on little-endian machines).
        QCOMPARE(hasByte(v, b) != 0, firstEqual < 8);
        QCOMPARE(hasByteBelow(v, n) != 0, firstBelow < 8);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        QCOMPARE(firstFlaggedByte(hasByte(v, b)), firstEqual);
        QCOMPARE(firstFlaggedByte(hasByteBelow(v, n)), firstBelow);
#endif
    }
}

QTEST_APPLESS_MAIN(tst_ByteScan)
#include "tst_bytescan.moc"
