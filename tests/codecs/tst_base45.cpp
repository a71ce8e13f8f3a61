// Base45 decoding (RFC 9285): results and the warnings on "lumo.codecs" for
// invalid characters and for groups whose value does not fit their bytes.

#include <tarsin/codecs.h>

#include "../messagelog.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>
#include <QtTest/QTest>

class tst_Base45 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decode_data();
    void decode();
    void warningsCanBeDisabled();
    void warningsInInputOrder();
    void warningFloodIsLimited_data();
    void warningFloodIsLimited();
};

void tst_Base45::decode_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("warnings"); // regular expressions, in order

    const QStringList none;
    // RFC 9285 section 4.3 examples
    QTest::newRow("AB") << QByteArray("BB8") << QByteArray("AB") << none;
    QTest::newRow("Hello!!") << QByteArray("%69 VD92EX0") << QByteArray("Hello!!") << none;
    QTest::newRow("base-45") << QByteArray("UJCLQE7W581") << QByteArray("base-45") << none;
    QTest::newRow("ietf!") << QByteArray("QED8WEX0") << QByteArray("ietf!") << none;
    // lengths
    QTest::newRow("empty") << QByteArray() << QByteArray() << none;
    QTest::newRow("single character") << QByteArray("B") << QByteArray() << none;
    QTest::newRow("tail of one byte") << QByteArray("0EC72") << QByteArray("aba") << none;
    QTest::newRow("trailing single character") << QByteArray("BB8A") << QByteArray("AB") << none;
    QTest::newRow("largest group") << QByteArray("FGW") << QByteArray("\xff\xff") << none;
    QTest::newRow("largest tail") << QByteArray("U5") << QByteArray("\xff") << none;

    // invalid characters count as 0, one warning each
    QTest::newRow("tilde") << QByteArray("BB~") << QByteArray("\x01\xfa")
                           << QStringList{QStringLiteral("^invalid base45 character: ~$")};
    QTest::newRow("lower case") << QByteArray("bb8") << QByteArray("\x3f\x48")
                                << QStringList{QStringLiteral("^invalid base45 character: b$"),
                                               QStringLiteral("^invalid base45 character: b$")};
    QTest::newRow("zero byte") << QByteArray("A\0B", 3) << QByteArray("W\r")
                               << QStringList{QStringLiteral("^invalid base45 character: \\x{0}$")};

    // values out of range keep their low bits, with a warning (RFC 9285
    // section 4 calls such groups invalid)
    QTest::newRow("tail above 255") << QByteArray("::") << QByteArray("\x07\xe8")
                                    << QStringList{QStringLiteral(
                                           "^base45 group out of range: \"::\" 2024$")};
    QTest::newRow("tail of 256") << QByteArray("V5") << QByteArray("\x01\x00", 2)
                                 << QStringList{QStringLiteral(
                                        "^base45 group out of range: \"V5\" 256$")};
    QTest::newRow("group above 65535") << QByteArray(":::") << QByteArray("\x63\xf4")
                                       << QStringList{QStringLiteral(
                                              "^base45 group out of range: \":::\" 91124$")};
    QTest::newRow("group of 65536") << QByteArray("BB8GGW") << QByteArray("AB\0\0", 4)
                                    << QStringList{QStringLiteral(
                                           "^base45 group out of range: \"GGW\" 65536$")};
}

void tst_Base45::decode()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, warnings);

    for (const QString &warning : warnings)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
    QCOMPARE(Tarsin::base45Decode(input), expected);
}

void tst_Base45::warningsCanBeDisabled()
{
    // The warnings go to "lumo.codecs", not to Qt's default category, so an
    // application can switch them off with a filter rule.
    static int seen;
    seen = 0;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &) {
            if (qstrcmp(context.category, "lumo.codecs") == 0)
                ++seen;
        });
    QCOMPARE(Tarsin::base45Decode("BB~"), QByteArray("\x01\xfa"));
    QCOMPARE(seen, 1);
    QLoggingCategory::setFilterRules(QStringLiteral("lumo.codecs.warning=false"));
    QCOMPARE(Tarsin::base45Decode(":::"), QByteArray("\x63\xf4"));
    QCOMPARE(seen, 1);
    QLoggingCategory::setFilterRules(QString());
    qInstallMessageHandler(previous);
}

void tst_Base45::warningsInInputOrder()
{
    // One warning per invalid character, in the order of the input, also
    // within one group (QTest::ignoreMessage does not check the order).
    QStringList seen;
    {
        const MessageLog log(QtWarningMsg, "lumo.codecs");
        QCOMPARE(Tarsin::base45Decode("a~bc!"), QByteArray(3, '\0'));
        seen = log.messages();
    }
    QCOMPARE(seen, (QStringList{QStringLiteral("invalid base45 character: a"),
                                QStringLiteral("invalid base45 character: ~"),
                                QStringLiteral("invalid base45 character: b"),
                                QStringLiteral("invalid base45 character: c"),
                                QStringLiteral("invalid base45 character: !")}));
}

void tst_Base45::warningFloodIsLimited_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("invalid");    // invalid characters in the input
    QTest::addColumn<int>("outOfRange"); // groups out of range
    QTest::newRow("3000 invalid characters") << QByteArray(3000, '~') << 3000 << 0;
    QTest::newRow("1000 groups out of range") << QByteArray(":::").repeated(1000) << 0 << 1000;
    QTest::newRow("both, interleaved") << QByteArray("~~~:::").repeated(500) << 1500 << 500;
    // [~~~] [:::] [~~:] [:::] [:::] [::]: the last pair is out of range as a byte
    QTest::newRow("five of each") << QByteArray("~~~:::~~").append(":::::::::") << 5 << 5;
    QTest::newRow("six invalid") << QByteArray("~~~~~~") << 6 << 0;
}

// Per call, the first five warnings of each kind in full, then one line with
// the number left out; the result is what it would be without the limit.
void tst_Base45::warningFloodIsLimited()
{
    QFETCH(QByteArray, input);
    QFETCH(int, invalid);
    QFETCH(int, outOfRange);
    QStringList firstCall, secondCall;
    {
        MessageLog log(QtWarningMsg, "lumo.codecs");
        const QByteArray once = Tarsin::base45Decode(input);
        firstCall = log.messages();
        log.clear();
        QCOMPARE(Tarsin::base45Decode(input), once);
        secondCall = log.messages();
    }
    QCOMPARE(secondCall, firstCall); // every call has its own limit

    const struct {
        int count;
        QString prefix;
    } kinds[] = {{invalid, QStringLiteral("invalid base45 character: ")},
                 {outOfRange, QStringLiteral("base45 group out of range: ")}};
    int lines = 0;
    for (const auto &kind : kinds) {
        const QString summary =
            kind.prefix + QStringLiteral("... %1 more left out").arg(kind.count - 5);
        int full = 0;
        int summaries = 0;
        for (const QString &message : firstCall) {
            if (message == summary)
                ++summaries;
            else if (message.startsWith(kind.prefix))
                ++full;
        }
        QCOMPARE(full, qMin(kind.count, 5));
        QCOMPARE(summaries, kind.count > 5 ? 1 : 0);
        lines += full + summaries;
    }
    QCOMPARE(firstCall.size(), lines);
    if (!firstCall.isEmpty() && (invalid > 5 || outOfRange > 5))
        QVERIFY(firstCall.constLast().contains(QLatin1String("more left out")));
}

QTEST_APPLESS_MAIN(tst_Base45)
#include "tst_base45.moc"
