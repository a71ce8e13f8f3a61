// CRC-32 (ISO-HDLC): known values (Python's zlib.crc32), any split of the
// input, combining the CRCs of two pieces, and every folding kernel the
// processor has against the tables at every length around its block sizes,
// from unaligned starts, with running registers.

#include <tarsin/codecs.h>

#include "codecs/crc32_p.h"

#include "streamcompare.h"

#include <QtTest/QTest>

#include <random>

using namespace Tarsin;

namespace {

using StreamCompare::randomBytes;

// Names a kernel for the row tags, the skip message and the closing log line. The switch has no
// default, so a compiler that checks enum switches can point out an enumerator added without a
// name; a value outside the enum gets "?".
const char *kernelName(Crc32Kernel kernel)
{
    switch (kernel) {
    case Crc32Kernel::Tables:
        return "tables";
    case Crc32Kernel::Pclmul:
        return "PCLMULQDQ";
    case Crc32Kernel::Vpclmul256:
        return "AVX2 VPCLMULQDQ";
    case Crc32Kernel::Vpclmul512:
        return "AVX-512 VPCLMULQDQ";
    }
    return "?";
}

} // namespace

class tst_Crc32 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void knownValues_data();
    void knownValues();
    void combining();
    void kernelsMatchTables_data();
    void kernelsMatchTables();
};

void tst_Crc32::knownValues_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint32>("crc");
    QTest::newRow("empty") << QByteArray() << quint32(0);
    QTest::newRow("check value") << QByteArray("123456789") << quint32(0xCBF43926);
    QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog")
                         << quint32(0x414FA339);
    // Zeros still move the CRC: the length of a run of them shows in the result, unlike in a plain
    // remainder that starts at 0.
    QTest::newRow("1000 zeros") << QByteArray(1000, '\0') << quint32(0x060B1780);
    QTest::newRow("4096 x 0xff") << QByteArray(4096, '\xff') << quint32(0xF154670A);
}

void tst_Crc32::knownValues()
{
    QFETCH(QByteArray, data);
    QFETCH(quint32, crc);
    QCOMPARE(crc32Update(0, data.constData(), data.size()), crc);
    QCOMPARE(Tarsin::crc32(data), crc);
    // Any split gives the same running value.
    for (qsizetype split = 0; split <= data.size(); split += split < 300 ? 1 : 97) {
        const quint32 head = crc32Update(0, data.constData(), split);
        QCOMPARE(crc32Update(head, data.constData() + split, data.size() - split), crc);
        // The inner call's CRC of the head is the start value for the tail.
        QCOMPARE(Tarsin::crc32(QByteArrayView(data).sliced(split), Tarsin::crc32(QByteArrayView(data).first(split))), crc);
    }
}

void tst_Crc32::combining()
{
    std::mt19937 random(7);
    const QByteArray data = randomBytes(random, 5000);
    const quint32 whole = crc32Update(0, data.constData(), data.size());
    // Splits 0 and 5000 leave one piece empty, with CRC 0, so combining has to return the other
    // piece's CRC unchanged.
    for (qsizetype split : {0, 1, 2, 3, 4, 5, 7, 8, 16, 63, 64, 65, 1000, 4999, 5000}) {
        const quint32 a = crc32Update(0, data.constData(), split);
        const quint32 b = crc32Update(0, data.constData() + split, data.size() - split);
        QCOMPARE(crc32Combine(a, b, data.size() - split), whole);
    }
    // A long second piece: one of zeros, moved through every power of two.
    const QByteArray zeros(1 << 20, '\0');
    const quint32 z = crc32Update(0, zeros.constData(), zeros.size());
    const quint32 abc = crc32Update(0, "abc", 3);
    // The combined value must equal running on from the CRC of "abc" through the 1048576 zeros.
    QCOMPARE(crc32Combine(abc, z, zeros.size()), crc32Update(abc, zeros.constData(), zeros.size()));
}

void tst_Crc32::kernelsMatchTables_data()
{
    QTest::addColumn<int>("kernel");
    // Tables is left out because it is the reference the others are compared with.
    for (Crc32Kernel kernel : {Crc32Kernel::Pclmul, Crc32Kernel::Vpclmul256, Crc32Kernel::Vpclmul512})
        QTest::addRow("%s", kernelName(kernel)) << int(kernel);
}

void tst_Crc32::kernelsMatchTables()
{
    QFETCH(int, kernel);
    const auto k = Crc32Kernel(kernel);
    // Must come before the first call of the kernel, whose instructions the processor may lack.
    if (!crc32KernelAvailable(k))
        QSKIP(qPrintable(QStringLiteral("this processor (or build) cannot run the %1 kernel")
                             .arg(QLatin1String(kernelName(k)))));
    std::mt19937 random(3926);
    // The furthest read in the loops ends at 33 + 2200 = 2233, well inside these 8256 bytes.
    const QByteArray data = randomBytes(random, 8192 + 64);
    for (int offset : {0, 1, 7, 33}) {
        // Each length from 0 to 600, then every 37th up to 2191.
        for (int size = 0; size <= 2200; size += size < 600 ? 1 : 37) {
            // A fresh start register each time shows whether a kernel carries earlier state into
            // its result; the fixed seed makes a failure repeatable.
            const quint32 c = quint32(random());
            QCOMPARE(crc32Register(k, c, data.constData() + offset, size),
                     crc32RegisterTables(c, data.constData() + offset, size));
        }
    }
    QCOMPARE(crc32Register(k, 0, data.constData(), data.size()),
             crc32RegisterTables(0, data.constData(), data.size()));
    qInfo("%s kernel checked; the default is %s", kernelName(k), kernelName(bestCrc32Kernel()));
}

QTEST_APPLESS_MAIN(tst_Crc32)
#include "tst_crc32.moc"
