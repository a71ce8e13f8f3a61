// tarsin detect: the verdict line per file (encoding, "empty", "binary"),
// --verbose, standard input, --kind, --chunk-size, --list-kinds and --decode
// (streamed in constant memory), and the errors of bad use.

#include "clitool.h"
#include "../randombytes.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStringDecoder>
#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <sys/resource.h>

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
    void verdicts_data();
    void verdicts();
    void standardInput();
    void kinds_data();
    void kinds();
    void chunkSizes();
    void listKinds();
    void decode();
    void decodeBinary();
    void decodeLossy();
    void decodeStreams_data();
    void decodeStreams();
    void badUse_data();
    void badUse();
    void unreadableFile();
};

void tst_CliDetect::files()
{
    const QString jp = samples + QStringLiteral("esc-ja.iso-2022-jp");
    const QString kr = samples + QStringLiteral("mbcs-ko.euc-kr.txt");
    const QString ru = samples + QStringLiteral("unicode-ru.utf-16le"); // no byte-order mark
    const Run run = tarsin({jp, kr, ru});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QByteArrayList lines = run.out.split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), jp.toUtf8() + ": ISO-2022-JP");
    QCOMPARE(lines.at(1), kr.toUtf8() + ": EUC-KR");
    QCOMPARE(lines.at(2), ru.toUtf8() + ": UTF-16LE");
    QCOMPARE(lines.at(3), QByteArray());

    // --verbose adds the prober's confidence and state.
    const Run verbose = tarsin({QStringLiteral("--verbose"), jp});
    QCOMPARE(verbose.out, jp.toUtf8() + ": ISO-2022-JP (confidence 0.99, Found)\n");
}

// At the end of the input the verdict is the detector's answer, also while
// it is still Searching, except for empty input and data that is plainly not
// text: NUL and control bytes, unless they read as UTF-16 or UTF-32 code units.
void tst_CliDetect::verdicts_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("verdict");
    QTest::newRow("empty") << QByteArray() << QByteArray("empty");
    // "text": the detector's answer, as --verbose shows it
    QTest::newRow("ASCII, still searching") << QByteArray("plain text\n") << QByteArray("text");
    QTest::newRow("text with TAB, FF, ESC")
        << QByteArray("a\tb\fc\x1b(Bd\r\n") << QByteArray("text");
    QTest::newRow("NUL in text") << QByteArray("plain\0text\n", 11) << QByteArray("binary");
    QTest::newRow("control bytes") << QByteArray("hello\x01\x02 world") << QByteArray("binary");
    QByteArray noise;
    quint32 x = 2463534242u;
    for (int i = 0; i < 20000; ++i) { // xorshift32
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        noise += char(x);
    }
    QTest::newRow("random bytes") << noise << QByteArray("binary");
    // Random bytes without a control byte leave the detector searching at
    // its default answer, "UTF-8", which the bytes are not: binary at every
    // size, as file(1) says.
    QByteArray printableNoise;
    for (const char c : noise) {
        if (uchar(c) >= 0x20)
            printableNoise += c;
    }
    for (int size : {256, 1024, 16384})
        QTest::addRow("random bytes, no controls, %d B", size) << printableNoise.first(size)
                                                               << QByteArray("binary");
    QTest::newRow("UTF-8 text") << QByteArray("Gr\xc3\xbc\xc3\x9f" "e\n") << QByteArray("UTF-8");
    const QString text = QStringLiteral("Grüße, Привет, 你好\n");
    QTest::newRow("UTF-16LE without mark")
        << QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)
        << QByteArray("text");
    QTest::newRow("UTF-16BE with mark") << QByteArray("\xfe\xff\0h\0i", 6) << QByteArray("text");
    QByteArray utf32;
    for (char32_t c : text.toUcs4())
        utf32 += QByteArray(1, char(c >> 24)) + char(c >> 16) + char(c >> 8) + char(c);
    QTest::newRow("UTF-32BE without mark") << utf32 << QByteArray("text");
    QTest::newRow("UTF-16 broken off") << QByteArray("h\0i\0!", 5) << QByteArray("binary");
}

void tst_CliDetect::verdicts()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, verdict);
    if (verdict == "text") {
        const QByteArray verbose = tarsin({QStringLiteral("--verbose")}, input).out;
        QVERIFY2(verbose.contains(" (confidence "), verbose.constData());
        verdict = verbose.mid(3, verbose.indexOf(" (confidence ") - 3);
    }
    const Run run = tarsin({}, input);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.out, "-: " + verdict + '\n');
}

void tst_CliDetect::standardInput()
{
    Run run = tarsin({QStringLiteral("--verbose")}, QByteArray("plain ASCII text\n"));
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("-: UTF-8 (confidence 0.99, Searching)\n"));

    run = tarsin({QStringLiteral("-"), QStringLiteral("--verbose")}, QByteArray("\xFF\xFE" "h\0i\0", 6));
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
    // Kind names match in any letter case.
    QTest::newRow("japanese, lower case") << QStringLiteral("japanese")
                                          << QStringLiteral("mbcs-ja.euc-jp.txt")
                                          << QByteArray("EUC-JP (confidence 0.99, Found)");
    QTest::newRow("UNICODE, upper case") << QStringLiteral("UNICODE")
                                         << QStringLiteral("mbcs-ko.euc-kr.txt")
                                         << QByteArray("UTF-8 (confidence 0.00, Rejected)");
}

void tst_CliDetect::kinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, sample);
    QFETCH(QByteArray, result);
    const Run run = tarsin({QStringLiteral("--verbose"), QStringLiteral("--kind"), kind, samples + sample});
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
        const Run run = tarsin({QStringLiteral("--verbose"), QStringLiteral("--chunk-size"),
                                QLatin1String(size), file});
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

// Binary input is refused before anything is written, from a file and from
// a pipe alike.
void tst_CliDetect::decodeBinary()
{
    QByteArray high;
    for (int c = 0x80; c <= 0xff; ++c)
        high += char(c);
    const QByteArray noise = TarsinTest::randomBytes(3000, high);
    const Run piped = tarsin({QStringLiteral("--decode")}, noise);
    QCOMPARE(piped.exitCode, 1);
    QCOMPARE(piped.out, QByteArray());
    QCOMPARE(piped.err, QByteArray("tarsin: -: binary data, not text in an encoding: nothing decoded\n"));
    const QString tool = QStringLiteral(TARSIN_TOOL);
    const Run file = tarsin({QStringLiteral("--decode"), tool});
    QCOMPARE(file.exitCode, 1);
    QCOMPARE(file.out, QByteArray());
    QCOMPARE(file.err, "tarsin: " + tool.toUtf8() + ": binary data, not text in an encoding: nothing decoded\n");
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

void tst_CliDetect::decodeStreams_data()
{
    QTest::addColumn<bool>("fromPipe");
    QTest::newRow("regular file, read twice") << false;
    QTest::newRow("standard input, spooled") << true;
}

// --decode converts as it reads: the memory it takes does not grow with the
// input. Held whole, 36 MiB more of Shift_JIS would take over 100 MiB more
// (the bytes, the UTF-16 text, the UTF-8 result). getrusage() gives the
// largest resident size of the children waited for so far, so the second,
// larger run may raise it only by a little. The test keeps no large buffer
// while it starts the tool, whose resident size would count from the fork.
void tst_CliDetect::decodeStreams()
{
    QFETCH(bool, fromPipe);
    const QByteArray sample = readSample(QStringLiteral("mbcs-ja.shift_jis.txt"));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString in = dir.filePath(QStringLiteral("big.txt"));
    const QString out = dir.filePath(QStringLiteral("big.out"));
    const auto quoted = [](const QString &word) { return u'\'' + word + u'\''; };
    const QString decode = quoted(tarsinTool()) + QStringLiteral(" detect --decode");
    const QString command = fromPipe
        ? QStringLiteral("cat %1 | %2 > %3").arg(quoted(in), decode, quoted(out))
        : QStringLiteral("%2 %1 > %3").arg(quoted(in), decode, quoted(out));

    constexpr qint64 mebibyte = 1024 * 1024;
    qint64 peak[2];
    for (int run = 0; run < 2; ++run) {
        QFile file(in);
        QVERIFY(file.open(QIODevice::WriteOnly));
        while (file.size() < (run ? 48 : 12) * mebibyte)
            QCOMPARE(file.write(sample), sample.size());
        file.close();
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        QVERIFY(shell.waitForFinished(300000));
        QCOMPARE(shell.readAllStandardError(), QByteArray());
        QCOMPARE(shell.exitCode(), 0);
        rusage usage{};
        QCOMPARE(getrusage(RUSAGE_CHILDREN, &usage), 0);
        peak[run] = qint64(usage.ru_maxrss) * 1024;
    }
    QVERIFY2(peak[1] - peak[0] < 12 * mebibyte,
             qPrintable(QStringLiteral("peak %1 MiB, then %2 MiB")
                            .arg(peak[0] / mebibyte)
                            .arg(peak[1] / mebibyte)));

    QFile input(in);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QStringDecoder decoder("Shift_JIS");
    const QByteArray expected = QString(decoder(input.readAll())).toUtf8();
    QVERIFY(!decoder.hasError());
    QFile result(out);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QCOMPARE(result.size(), expected.size());
    QVERIFY(result.readAll() == expected);
}

void tst_CliDetect::badUse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("unknown kind") << QStringList{QStringLiteral("--kind"), QStringLiteral("Klingon")}
                                  << QByteArray("tarsin: unknown prober kind 'Klingon'");
    QTest::newRow("empty kind") << QStringList{QStringLiteral("--kind"), QString()}
                                << QByteArray("tarsin: unknown prober kind ''");
    QTest::newRow("chunk size 0") << QStringList{QStringLiteral("--chunk-size"), QStringLiteral("0")}
                                  << QByteArray("tarsin: invalid chunk size '0'");
    QTest::newRow("chunk size text")
        << QStringList{QStringLiteral("--chunk-size"), QStringLiteral("lots")}
        << QByteArray("tarsin: invalid chunk size 'lots'");
    QTest::newRow("decode two files")
        << QStringList{QStringLiteral("--decode"), QStringLiteral("a"), QStringLiteral("b")}
        << QByteArray("tarsin: too many input files (2): tarsin detect --decode reads one file");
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
    QCOMPARE(run.exitCode, 1);
    QVERIFY(run.err.startsWith("tarsin: cannot read /nonexistent/file.txt: "));
    // The other files are still examined.
    QCOMPARE(run.out, jp.toUtf8() + ": ISO-2022-JP\n");
}

QTEST_GUILESS_MAIN(tst_CliDetect)
#include "tst_cli_detect.moc"
