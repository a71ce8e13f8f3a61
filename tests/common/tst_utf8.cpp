// isWellFormedUtf8 at the boundaries of RFC 3629 section 4's table: the
// first and last byte of each range, the bytes just outside it (overlong
// forms, surrogates, values above U+10FFFF), and truncated sequences, each
// alone, behind an ASCII run that the eight-bytes-at-once path takes, and
// in front of one; then every short sequence against Qt's UTF-8 round trip.

#include "common/utf8_p.h"

#include <QtCore/QString>
#include <QtTest/QtTest>

using namespace Tarsin;

class tst_Utf8 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void boundaries_data();
    void boundaries();
    void shortSequencesMatchQt();
};

namespace {

bool wellFormed(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.constData());
    return isWellFormedUtf8(p, p + bytes.size());
}

} // namespace

void tst_Utf8::boundaries_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ASCII, NUL and DEL") << QByteArray("a\0\x7f", 3) << true;

    // UTF8-2 = %xC2-DF UTF8-tail
    QTest::newRow("U+0080 C2 80") << QByteArray("\xc2\x80") << true;
    QTest::newRow("U+07FF DF BF") << QByteArray("\xdf\xbf") << true;
    QTest::newRow("overlong C0 80") << QByteArray("\xc0\x80") << false;
    QTest::newRow("overlong C1 BF") << QByteArray("\xc1\xbf") << false;
    QTest::newRow("lone continuation 80") << QByteArray("\x80") << false;
    QTest::newRow("lone continuation BF") << QByteArray("\xbf") << false;
    QTest::newRow("C2 with no tail") << QByteArray("\xc2") << false;
    QTest::newRow("C2 tail 7F") << QByteArray("\xc2\x7f") << false;
    QTest::newRow("C2 tail C0") << QByteArray("\xc2\xc0") << false;

    // UTF8-3 = %xE0 %xA0-BF UTF8-tail / %xE1-EC 2( UTF8-tail ) /
    //          %xED %x80-9F UTF8-tail / %xEE-EF 2( UTF8-tail )
    QTest::newRow("U+0800 E0 A0 80") << QByteArray("\xe0\xa0\x80") << true;
    QTest::newRow("overlong E0 80 80") << QByteArray("\xe0\x80\x80") << false;
    QTest::newRow("overlong E0 9F BF") << QByteArray("\xe0\x9f\xbf") << false;
    QTest::newRow("U+1000 E1 80 80") << QByteArray("\xe1\x80\x80") << true;
    QTest::newRow("U+D7FF ED 9F BF") << QByteArray("\xed\x9f\xbf") << true;
    QTest::newRow("surrogate U+D800 ED A0 80") << QByteArray("\xed\xa0\x80") << false;
    QTest::newRow("surrogate U+DFFF ED BF BF") << QByteArray("\xed\xbf\xbf") << false;
    QTest::newRow("surrogate pair ED A0 BD ED B8 80") << QByteArray("\xed\xa0\xbd\xed\xb8\x80") << false;
    QTest::newRow("U+E000 EE 80 80") << QByteArray("\xee\x80\x80") << true;
    QTest::newRow("U+FFFF EF BF BF") << QByteArray("\xef\xbf\xbf") << true;
    QTest::newRow("E1 truncated after one tail") << QByteArray("\xe1\x80") << false;
    QTest::newRow("E1 with no tail") << QByteArray("\xe1") << false;
    QTest::newRow("E1 second tail ASCII") << QByteArray("\xe1\x80\x41") << false;

    // UTF8-4 = %xF0 %x90-BF 2( UTF8-tail ) / %xF1-F3 3( UTF8-tail ) /
    //          %xF4 %x80-8F 2( UTF8-tail )
    QTest::newRow("U+10000 F0 90 80 80") << QByteArray("\xf0\x90\x80\x80") << true;
    QTest::newRow("overlong F0 80 80 80") << QByteArray("\xf0\x80\x80\x80") << false;
    QTest::newRow("overlong F0 8F BF BF") << QByteArray("\xf0\x8f\xbf\xbf") << false;
    QTest::newRow("U+40000 F1 80 80 80") << QByteArray("\xf1\x80\x80\x80") << true;
    QTest::newRow("U+10FFFF F4 8F BF BF") << QByteArray("\xf4\x8f\xbf\xbf") << true;
    QTest::newRow("U+110000 F4 90 80 80") << QByteArray("\xf4\x90\x80\x80") << false;
    QTest::newRow("F4 BF BF BF") << QByteArray("\xf4\xbf\xbf\xbf") << false;
    QTest::newRow("F5 80 80 80") << QByteArray("\xf5\x80\x80\x80") << false;
    QTest::newRow("F7 BF BF BF") << QByteArray("\xf7\xbf\xbf\xbf") << false;
    QTest::newRow("F8 five-byte form") << QByteArray("\xf8\x88\x80\x80\x80") << false;
    QTest::newRow("FE") << QByteArray("\xfe") << false;
    QTest::newRow("FF") << QByteArray("\xff") << false;
    QTest::newRow("F1 truncated after two tails") << QByteArray("\xf1\x80\x80") << false;
    QTest::newRow("F1 third tail ASCII") << QByteArray("\xf1\x80\x80\x41") << false;
}

void tst_Utf8::boundaries()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(wellFormed(bytes), valid);
    const QByteArray ascii(11, 'a');
    QCOMPARE(wellFormed(ascii + bytes), valid);
    QCOMPARE(wellFormed(bytes + ascii), valid);
    QCOMPARE(wellFormed(ascii + bytes + ascii), valid);
}

// Well-formed UTF-8 is exactly what converts to UTF-16 and back unchanged
// (Qt replaces every ill-formed sequence with U+FFFD). Every sequence of one and two
// bytes, and three and four bytes over the lead bytes E0 to FF with every
// second byte and the tails at the edges of their range.
void tst_Utf8::shortSequencesMatchQt()
{
    const auto check = [](const QByteArray &bytes) {
        // Behind an ASCII byte, since Qt drops a byte-order mark at the start.
        const QByteArray behindAscii = 'a' + bytes;
        const bool roundTrips = QString::fromUtf8(behindAscii).toUtf8() == behindAscii;
        if (wellFormed(bytes) != roundTrips) {
            qWarning() << "bytes" << bytes.toHex(' ');
            return false;
        }
        return true;
    };
    const auto bytesOf = [](std::initializer_list<int> values) {
        QByteArray bytes;
        for (const int v : values)
            bytes += char(v);
        return bytes;
    };
    const uchar tails[] = {0x00, 0x41, 0x7f, 0x80, 0x8f, 0x90, 0x9f, 0xa0, 0xbf, 0xc0, 0xff};
    for (int a = 0; a < 256; ++a) {
        QVERIFY(check(QByteArray(1, char(a))));
        for (int b = 0; b < 256; ++b) {
            QVERIFY(check(bytesOf({a, b})));
            if (a < 0xe0)
                continue;
            for (const uchar c : tails) {
                QVERIFY(check(bytesOf({a, b, c})));
                for (const uchar d : tails)
                    QVERIFY(check(bytesOf({a, b, c, d})));
            }
        }
    }
}

QTEST_APPLESS_MAIN(tst_Utf8)
#include "tst_utf8.moc"
