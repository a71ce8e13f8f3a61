// tarsin detect: the result line per file, standard input, --kind,
// --chunk-size, --list-kinds and --decode, and the errors of bad use.

#include "clitool.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringDecoder>
#include <QtTest/QtTest>

namespace {

// The detector's own samples, made from the LibreOffice help with iconv.
const QString samples =
    QDir::cleanPath(QStringLiteral(TARSIN_TEST_DATA "/../../encodingprober/data")) + u'/';

using Run = ToolRun;

// Runs "tarsin detect" with args.
Run tarsin(const QStringList &args, const QByteArray &input = QByteArray())
{
    return runTool(QStringList{QStringLiteral("detect")} + args, input);
}

QByteArray readSample(const QString &name)
{
    QFile f(samples + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing sample %s", qPrintable(name));
    return f.readAll();
}

} // namespace

class tst_CliDetect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void files();
    void standardInput();
    void kinds_data();
    void kinds();
    void chunkSizes();
    void listKinds();
    void decode();
    void decodeLossy();
    void badUse_data();
    void badUse();
    void unreadableFile();
};

void tst_CliDetect::files()
{
    const QString jp = samples + QStringLiteral("esc-ja.iso-2022-jp");
    const QString kr = samples + QStringLiteral("mbcs-ko.euc-kr.txt");
    const Run run = tarsin({jp, kr});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QByteArrayList lines = run.out.split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(0), jp.toUtf8() + ": ISO-2022-JP (confidence 0.99, Found)");
    QCOMPARE(lines.at(1), kr.toUtf8() + ": EUC-KR (confidence 0.99, Found)");
    QCOMPARE(lines.at(2), QByteArray());
}

void tst_CliDetect::standardInput()
{
    Run run = tarsin({}, QByteArray("plain ASCII text\n"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("-: UTF-8 (confidence 0.99, Searching)\n"));

    run = tarsin({QStringLiteral("-")}, QByteArray("\xFF\xFE" "h\0i\0", 6));
    QCOMPARE(run.out, QByteArray("-: UTF-16LE (confidence 0.99, Found)\n"));
}

void tst_CliDetect::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sample");
    QTest::addColumn<QByteArray>("result");
    QTest::newRow("Japanese on EUC-JP") << QStringLiteral("Japanese")
                                        << QStringLiteral("mbcs-ja.euc-jp.txt")
                                        << QByteArray("EUC-JP (confidence 0.99, Found)");
    QTest::newRow("Unicode on 8-bit text") << QStringLiteral("Unicode")
                                           << QStringLiteral("mbcs-ko.euc-kr.txt")
                                           << QByteArray("UTF-8 (confidence 0.00, Rejected)");
    QTest::newRow("Disabled") << QStringLiteral("Disabled") << QStringLiteral("esc-ja.iso-2022-jp")
                              << QByteArray("UTF-8 (confidence 0.00, Searching)");
    QTest::newRow("Chinese Traditional on Big5") << QStringLiteral("Chinese Traditional")
                                                 << QStringLiteral("mbcs-zh-tw.big5.txt")
                                                 << QByteArray("Big5 (confidence 0.99, Found)");
}

void tst_CliDetect::kinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, sample);
    QFETCH(QByteArray, result);
    const Run run = tarsin({QStringLiteral("--kind"), kind, samples + sample});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, (samples + sample).toUtf8() + ": " + result + '\n');
}

// The answer for a file is the same whatever the chunk size, as long as the
// chunks split characters (here 1 and 7 bytes) and no byte-order mark or
// pre-screen depends on the first chunk.
void tst_CliDetect::chunkSizes()
{
    const QString file = samples + QStringLiteral("esc-zh.hz");
    for (const char *size : {"1", "7", "100000"}) {
        const Run run = tarsin({QStringLiteral("--chunk-size"), QLatin1String(size), file});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, file.toUtf8() + ": HZ-GB-2312 (confidence 0.99, Found)\n");
    }
}

void tst_CliDetect::listKinds()
{
    const Run run = tarsin({QStringLiteral("--list-kinds")});
    QCOMPARE(run.exitCode, 0);
    const QByteArrayList lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 16);
    QCOMPARE(lines.first(), QByteArray("Disabled"));
    QVERIFY(lines.contains("Western European"));
    // Every listed name is accepted by --kind.
    for (const QByteArray &name : lines) {
        const Run check = tarsin({QStringLiteral("--kind"), QString::fromUtf8(name)}, "x");
        QCOMPARE(check.exitCode, 0);
    }
}

void tst_CliDetect::decode()
{
    for (const char *sample : {"esc-ja.iso-2022-jp", "mbcs-zh-cn.gb18030.txt", "mbcs-ja.shift_jis.txt"}) {
        const QByteArray bytes = readSample(QLatin1String(sample));
        const Run run = tarsin({QStringLiteral("--decode"), samples + QLatin1String(sample)});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        const QString line = QString::fromUtf8(tarsin({samples + QLatin1String(sample)}).out);
        const QString detected = line.section(QStringLiteral(": "), -1).section(u' ', 0, 0);
        QStringDecoder decoder(detected.toLatin1().constData());
        QVERIFY(decoder.isValid());
        QCOMPARE(run.out, QString(decoder(bytes)).toUtf8());
        QVERIFY(!run.out.contains("\xEF\xBF\xBD")); // no U+FFFD
    }
    // A byte-order mark is not part of the text.
    const Run bom = tarsin({QStringLiteral("--decode")}, QByteArray("\xFE\xFF\0h\0i", 6));
    QCOMPARE(bom.exitCode, 0);
    QCOMPARE(bom.out, QByteArray("hi"));
}

void tst_CliDetect::decodeLossy()
{
    // The Unicode kind rejects 8-bit text but still answers "UTF-8": the
    // bytes that do not fit are replaced, and the exit status says so.
    const Run run = tarsin({QStringLiteral("--decode"), QStringLiteral("--kind"),
                            QStringLiteral("Unicode")},
                           QByteArray("caf\xE9 noir"));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray("caf\xEF\xBF\xBD noir"));
    QVERIFY(run.err.startsWith("tarsin: -: bytes that are not valid UTF-8"));
}

void tst_CliDetect::badUse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unknown kind") << QStringList{QStringLiteral("--kind"), QStringLiteral("Klingon")}
                                  << QByteArray("tarsin: unknown prober kind 'Klingon'");
    QTest::newRow("kind in wrong case")
        << QStringList{QStringLiteral("--kind"), QStringLiteral("cyrillic")}
        << QByteArray("tarsin: unknown prober kind 'cyrillic'");
    QTest::newRow("empty kind") << QStringList{QStringLiteral("--kind"), QString()}
                                << QByteArray("tarsin: unknown prober kind ''");
    QTest::newRow("chunk size 0") << QStringList{QStringLiteral("--chunk-size"), QStringLiteral("0")}
                                  << QByteArray("tarsin: invalid chunk size '0'");
    QTest::newRow("chunk size text")
        << QStringList{QStringLiteral("--chunk-size"), QStringLiteral("lots")}
        << QByteArray("tarsin: invalid chunk size 'lots'");
    QTest::newRow("decode two files")
        << QStringList{QStringLiteral("--decode"), QStringLiteral("a"), QStringLiteral("b")}
        << QByteArray("tarsin: --decode takes one file");
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--frobnicate")}
                                    << QByteArray("tarsin: Unknown option 'frobnicate'");
}

void tst_CliDetect::badUse()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    const Run run = tarsin(args, "x");
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith(message), run.err.constData());
    QCOMPARE(run.err.count('\n'), 1);
}

void tst_CliDetect::unreadableFile()
{
    const QString missing = QStringLiteral("/nonexistent/file.txt");
    const QString jp = samples + QStringLiteral("esc-ja.iso-2022-jp");
    const Run run = tarsin({missing, jp});
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.err.startsWith("tarsin: cannot read /nonexistent/file.txt: "));
    // The other files are still examined.
    QCOMPARE(run.out, jp.toUtf8() + ": ISO-2022-JP (confidence 0.99, Found)\n");
}

QTEST_GUILESS_MAIN(tst_CliDetect)
#include "tst_cli_detect.moc"
