// The codec registry: lookup by name without regard to case, the warning for
// unknown names, one instance per codec also when the first lookups race,
// the one-shot functions on top of it, and the size bounds of every codec.

#include <tarsin/codecs.h>

#include <QtTest/QTest>

#include <atomic>
#include <memory>
#include <limits>
#include <thread>
#include <vector>

using namespace Tarsin;

class tst_Registry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // First: it must see the registry before anything else has built it.
    void concurrentFirstLookup();
    void lookup_data();
    void lookup();
    void unknownName_data();
    void unknownName();
    void uuencodeEncodes();
    void oneShotFunctions();
    void referenceForms_data();
    void referenceForms();
    void sizeBounds_data();
    void sizeBounds();
};

void tst_Registry::concurrentFirstLookup()
{
    constexpr int threadCount = 8;
    std::atomic<int> waiting{threadCount};
    std::vector<const Codec *> found(threadCount);
    std::vector<QByteArray> encoded(threadCount);
    std::vector<std::thread> threads;
    for (int i = 0; i < threadCount; ++i) {
        threads.emplace_back([&, i] {
            // Start together, as far as a spin can arrange it.
            --waiting;
            while (waiting.load() > 0) {
            }
            found[i] = Codec::codecForName(i % 2 ? "BASE64" : "base64");
            encoded[i] = found[i]->encode(QByteArrayView("abc"));
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    for (int i = 0; i < threadCount; ++i) {
        QCOMPARE(found[i], found[0]);
        QCOMPARE(encoded[i], QByteArray("YWJj\n"));
    }
    QCOMPARE(found[0], Codec::codecForName("base64"));
}

void tst_Registry::lookup_data()
{
    QTest::addColumn<QByteArray>("requested");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("base64") << QByteArray("base64") << QByteArray("base64");
    QTest::newRow("BASE64") << QByteArray("BASE64") << QByteArray("base64");
    QTest::newRow("Base64") << QByteArray("Base64") << QByteArray("base64");
    QTest::newRow("b") << QByteArray("b") << QByteArray("b");
    QTest::newRow("B") << QByteArray("B") << QByteArray("b");
    QTest::newRow("Q") << QByteArray("Q") << QByteArray("q");
    QTest::newRow("Quoted-Printable") << QByteArray("Quoted-Printable")
                                      << QByteArray("quoted-printable");
    QTest::newRow("x-mesk-rfc2231") << QByteArray("x-mesk-rfc2231") << QByteArray("x-mesk-rfc2231");
    QTest::newRow("X-UUENCODE") << QByteArray("X-UUENCODE") << QByteArray("x-uuencode");
}

void tst_Registry::lookup()
{
    QFETCH(QByteArray, requested);
    QFETCH(QByteArray, name);

    const Codec *codec = Codec::codecForName(requested);
    QVERIFY(codec);
    QCOMPARE(QByteArray(codec->name()), name);
    // One instance per codec.
    QCOMPARE(Codec::codecForName(name), codec);
    QCOMPARE(Codec::codecForName(requested), codec);
}

void tst_Registry::unknownName_data()
{
    QTest::addColumn<QByteArray>("requested");
    QTest::addColumn<QByteArray>("warning");

    // Qt's debug stream quotes the name and separates the items with blanks.
    QTest::newRow("prefix of an entry") << QByteArray("base")
                                        << QByteArray("Unknown codec \" \"base\" \" requested!");
    QTest::newRow("trailing blank") << QByteArray("base64 ")
                                    << QByteArray("Unknown codec \" \"base64 \" \" requested!");
    QTest::newRow("empty") << QByteArray() << QByteArray("Unknown codec \" \"\" \" requested!");
    QTest::newRow("after every entry") << QByteArray("zzz")
                                       << QByteArray("Unknown codec \" \"zzz\" \" requested!");
    QTest::newRow("between entries") << QByteArray("c")
                                     << QByteArray("Unknown codec \" \"c\" \" requested!");
    QTest::newRow("before every entry") << QByteArray("a")
                                        << QByteArray("Unknown codec \" \"a\" \" requested!");
    QTest::newRow("entry with a suffix")
        << QByteArray("x-uuencoded") << QByteArray("Unknown codec \" \"x-uuencoded\" \" requested!");
    QTest::newRow("NUL inside") << QByteArray("b\0", 2)
                                << QByteArray("Unknown codec \" \"b\\x00\" \" requested!");
}

void tst_Registry::unknownName()
{
    QFETCH(QByteArray, requested);
    QFETCH(QByteArray, warning);

    QTest::ignoreMessage(QtWarningMsg, warning.constData());
    QCOMPARE(Codec::codecForName(requested), nullptr);
}

// The registry's uuencoder writes mode 644 and the name "-".
void tst_Registry::uuencodeEncodes()
{
    const Codec *codec = Codec::codecForName("x-uuencode");
    QVERIFY(codec);
    std::unique_ptr<Encoder> encoder(codec->makeEncoder());
    QVERIFY(encoder);
    QCOMPARE(codec->encode(QByteArrayView("Cat")), QByteArray("begin 644 -\n#0V%T\n`\nend\n"));
}

void tst_Registry::oneShotFunctions()
{
    // base64: always LF line ends, the bool makes no difference.
    const QByteArray data(58, 'x');
    const QByteArray mime = QByteArray("eHh4").repeated(19) + "\neA==\n";
    QCOMPARE(base64Encode(data), mime);
    QByteArray out;
    base64Encode(data, out, true);
    QCOMPARE(out, mime);
    base64Encode(data, out, false);
    QCOMPARE(out, mime);
    QCOMPARE(base64Decode(mime), data);

    // quoted-printable: the bool selects CR LF line ends.
    QCOMPARE(quotedPrintableEncode("a\nb", true), QByteArray("a\r\nb"));
    QCOMPARE(quotedPrintableEncode("a\nb", false), QByteArray("a\nb"));
    QCOMPARE(quotedPrintableDecode("=41=\nb"), QByteArray("Ab"));

    QCOMPARE(uudecode("begin 644 cat.txt\n#0V%T\n`\nend\n"), QByteArray("Cat"));
}

void tst_Registry::referenceForms_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("Caf\xc3\xa9 = 5\n");
    QTest::newRow("uuencoded") << QByteArray("begin 644 cat.txt\n#0V%T\n`\nend\n");
}

void tst_Registry::referenceForms()
{
    // The referenced array ends up holding exactly the value form's result,
    // whatever it held before.
    QFETCH(QByteArray, input);
    const QByteArray old("previous contents, longer than any result here");
    QByteArray out;

    out = old;
    base64Encode(input, out, false);
    QCOMPARE(out, base64Encode(input));
    out = old;
    base64Decode(input, out);
    QCOMPARE(out, base64Decode(input));
    out = old;
    quotedPrintableEncode(input, out, true);
    QCOMPARE(out, quotedPrintableEncode(input, true));
    out = old;
    quotedPrintableDecode(input, out);
    QCOMPARE(out, quotedPrintableDecode(input));
    out = old;
    uudecode(input, out);
    QCOMPARE(out, uudecode(input));
}

namespace {

constexpr qsizetype maxSize = std::numeric_limits<qsizetype>::max();
constexpr qsizetype minSize = std::numeric_limits<qsizetype>::min();

// Every codec the registry holds.
const char *const codecNames[] = {"b", "base64", "q", "quoted-printable", "x-mesk-rfc2231",
                                  "x-uuencode"};

// Twice as wide as qsizetype, so that the bounds' formulas never overflow.
#ifdef __SIZEOF_INT128__
using Wide = __int128;
#else
using Wide = qint64;
#endif
static_assert(sizeof(Wide) >= 2 * sizeof(qsizetype));

// The bound each codec documents, for n >= 0; -1 for a codec without one here.
Wide documentedBound(const QByteArray &name, bool encoding, Codec::NewlineType newline, Wide n)
{
    const Wide crlf = newline == Codec::NewlineCRLF;
    if (name == "base64")
        return encoding ? 4 * ((n + 2) / 3) + ((n + 2) / 57 + 1) * (1 + crlf)
                        : ((n + 3) / 4) * 3 * (1 + crlf);
    if (name == "b")
        return encoding ? 4 * ((n + 2) / 3) : ((n + 3) / 4) * 3;
    if (name == "quoted-printable")
        return encoding ? 3 * n + (n / 25) * (2 + crlf) : (1 + crlf) * n + 2;
    if (name == "q" || name == "x-mesk-rfc2231")
        return encoding ? 3 * n : (1 + crlf) * n + 2;
    if (name == "x-uuencode")
        return encoding ? (n + 44) / 45 * (62 + crlf) + 15 + 3 * (1 + crlf)
                        : ((n + 3) / 4) * 3 * (1 + crlf);
    return -1;
}

} // namespace

void tst_Registry::sizeBounds_data()
{
    // Where qsizetype has 64 bits, "max >> 2" is just below 2^61 and "max" is
    // 2^63 - 1; with 32 bits (ARMv7) the same rows sit just below 2^29 and 2^31.
    QTest::addColumn<qsizetype>("size");
    for (qsizetype n : {0, 1, 2, 3, 4, 5, 24, 25, 56, 57, 58, 1000})
        QTest::newRow(qPrintable(QString::number(n))) << n;
    QTest::newRow("max >> 3") << (maxSize >> 3);
    QTest::newRow("max >> 2") << (maxSize >> 2);
    QTest::newRow("(max >> 2) + 1") << (maxSize >> 2) + 1;
    QTest::newRow("max / 3") << maxSize / 3;
    QTest::newRow("max / 3 + 1") << maxSize / 3 + 1;
    QTest::newRow("max >> 1") << (maxSize >> 1);
    QTest::newRow("(max >> 1) + 1") << (maxSize >> 1) + 1;
    QTest::newRow("max - 57") << maxSize - 57;
    QTest::newRow("max - 1") << maxSize - 1;
    QTest::newRow("max") << maxSize;
    QTest::newRow("-1") << qsizetype(-1);
    QTest::newRow("-3") << qsizetype(-3);
    QTest::newRow("-57") << qsizetype(-57);
    QTest::newRow("min + 1") << minSize + 1;
    QTest::newRow("min") << minSize;
}

// Every codec's bounds: its formula where the result fits, the largest
// qsizetype where it does not, and 0 for a negative size.
void tst_Registry::sizeBounds()
{
    QFETCH(qsizetype, size);
    for (const char *name : codecNames) {
        const Codec *codec = Codec::codecForName(name);
        QVERIFY2(codec, name);
        for (auto newline : {Codec::NewlineLF, Codec::NewlineCRLF}) {
            for (bool encoding : {true, false}) {
                const Wide exact =
                    documentedBound(name, encoding, newline, size < 0 ? 0 : size);
                QVERIFY2(exact >= 0, name); // a new codec needs its bound above
                const qsizetype expected =
                    size < 0 ? 0 : exact > maxSize ? maxSize : qsizetype(exact);
                const qsizetype bound = encoding ? codec->maxEncodedSizeFor(size, newline)
                                                 : codec->maxDecodedSizeFor(size, newline);
                QVERIFY2(bound == expected,
                         qPrintable(QStringLiteral("%1 %2 %3: %4, expected %5")
                                        .arg(QLatin1String(name),
                                             QLatin1String(encoding ? "encoding" : "decoding"),
                                             QLatin1String(newline ? "CRLF" : "LF"))
                                        .arg(bound)
                                        .arg(expected)));
            }
        }
    }
}

QTEST_APPLESS_MAIN(tst_Registry)
#include "tst_registry.moc"
