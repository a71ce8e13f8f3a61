// Two kinds of Latin-1 mail that the detector once took for something else:
// a body whose only high byte is the no-break space A0 (no UTF-8 character
// begins with A0), and pound signs before digits, which the multi-byte
// group's filter joined into a GB18030 four-byte character that the text
// does not hold. And the filter still keeps real four-byte characters whole.

#include "encodingprober/charsetprober_p.h"
#include "encodingprober/probers/mbcsgroupprober_p.h"
#include "encodingprober/probers/mbcsprobers_p.h"
#include "encodingprober/universaldetector_p.h"
#include "proberfixtures.h"

#include <tarsin/velencodingprober.h>

#include <QtTest/QtTest>

#include <cstdlib>

using namespace velencodingprober;
using namespace proberfixtures;

namespace {

QByteArray keptAfterHighBytes(const QByteArray &input)
{
    char *out = nullptr;
    unsigned int length = 0;
    if (!dxCharSetProber::keepAfterHighByte(input.constData(), input.size(), &out, &length))
        qFatal("filter allocation failed");
    const QByteArray result(out, length);
    std::free(out);
    return result;
}

QByteArray universalAnswer(const QByteArrayList &chunks, float *confidence = nullptr)
{
    VelEncodingProber prober(VelEncodingProber::Universal);
    for (const QByteArray &chunk : chunks)
        prober.feed(chunk);
    if (confidence)
        *confidence = prober.confidence();
    return prober.encoding();
}

} // namespace

class tst_RealMail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noBreakSpaceIsNoUtf8_data();
    void noBreakSpaceIsNoUtf8();
    void filterJoinsNoFourByteForm_data();
    void filterJoinsNoFourByteForm();
    void poundSignsAreNoGb18030();
};

void tst_RealMail::noBreakSpaceIsNoUtf8_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArray>("encoding");

    QTest::newRow("name") << QByteArrayList{"By\xa0Jack"} << QByteArray("windows-1252");
    QTest::newRow("amounts") << QByteArrayList{"Total: 100\xa0km in 3\xa0hours.\r\n"}
                             << QByteArray("windows-1252");
    // An A0 in an earlier chunk rules UTF-8 out for the later ones.
    QTest::newRow("then high bytes") << QByteArrayList{"Price:\xa0", "caf\xc3\xa9 cr\xc3\xa8me"}
                                     << QByteArray("windows-1252");
    // No A0: pure ASCII is still UTF-8, and so is UTF-8 with an A0 as a
    // continuation byte (U+00E0 is C3 A0).
    QTest::newRow("ASCII") << QByteArrayList{"By Jack"} << QByteArray("UTF-8");
    QTest::newRow("UTF-8 a grave") << QByteArrayList{"voil\xc3\xa0 tout, d\xc3\xa9j\xc3\xa0"}
                                   << QByteArray("UTF-8");
}

void tst_RealMail::noBreakSpaceIsNoUtf8()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArray, encoding);
    float confidence = 0.0f;
    const QByteArray answer = universalAnswer(chunks, &confidence);
    if (encoding == "windows-1252") {
        // Decoded as windows-1252 the text reads as it was written.
        QVERIFY2(answer == "windows-1252" || answer == "ISO-8859-15", answer.constData());
        QVERIFY(confidence > 0.2f);
    } else {
        QCOMPARE(answer, encoding);
    }
}

void tst_RealMail::filterJoinsNoFourByteForm_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("filtered");

    // A digit kept after a high byte, then dropped text: the last dropped
    // byte stands between it and the next high byte.
    QTest::newRow("pound signs") << QByteArray("Chips cost \xa3" "2 and fish \xa3" "10 here")
                                 << QByteArray("C\xa3" "2 \xa3" "1");
    QTest::newRow("digit, one byte, high byte") << QByteArray("\xa3" "2x\xa3") << QByteArray("\xa3" "2x\xa3");
    QTest::newRow("digit then high byte") << QByteArray("\xa3" "2\xa3") << QByteArray("\xa3" "2\xa3");
    // A GB18030 four-byte character stands together and stays whole.
    QTest::newRow("four-byte form") << QByteArray("ab \x81\x30\x81\x30 cd") << QByteArray("a\x81\x30\x81\x30");
    // A letter kept after a high byte: as before, the next high byte follows it.
    QTest::newRow("letter") << QByteArray("ab\xe4\xb8\xad" "cd \xe4") << QByteArray("a\xe4\xb8\xad" "c\xe4");
}

void tst_RealMail::filterJoinsNoFourByteForm()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, filtered);
    QCOMPARE(keptAfterHighBytes(input), filtered);
}

void tst_RealMail::poundSignsAreNoGb18030()
{
    const QByteArray pounds("Chips cost \xa3" "2 and fish \xa3" "10 here");
    dxMBCSGroupProber group;
    feed(group, pounds);
    QVERIFY(group.state() != Detected);
    QCOMPARE(QByteArray(universalAnswer({pounds})), QByteArray("windows-1252"));

    // A four-byte character in the text still makes GB18030 sure.
    dxGB18030Prober gb;
    const QByteArray filtered = keptAfterHighBytes("Zeichen \x81\x30\x81\x30 hier");
    QCOMPARE(feed(gb, filtered), Detected);
}

QTEST_APPLESS_MAIN(tst_RealMail)
#include "tst_realmail.moc"
