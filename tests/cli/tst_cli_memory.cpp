// The commands that read header values hold at most three times the longest
// value, whatever its size: header decode and address split read value by
// value and hand a long value to the library in pieces; params decode reads
// its one value without slack and holds nothing beside what
// parseMimeHeaderValue() needs. Measured
// as the peak resident set of the tool (wait4()'s rusage of that one child)
// for a line of 16 MiB and of 64 MiB: the growth between the two, divided by
// the growth of the line, is the memory a command takes per byte of line.

#include "clitool.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr qint64 mebibyte = 1024 * 1024;

// Runs the tool with args, standard input from inputFile and standard
// output to /dev/null; returns its peak resident set in bytes, or -1 when it
// did not exit with status 0.
qint64 peakMemory(const QStringList &args, const QString &inputFile)
{
    QList<QByteArray> words{QFile::encodeName(tarsinTool())};
    for (const QString &arg : args)
        words.append(arg.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const QByteArray input = QFile::encodeName(inputFile);

    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(input.constData(), O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return qint64(usage.ru_maxrss) * 1024;
}

} // namespace

class tst_CliMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void longLine_data();
    void longLine();
};

void tst_CliMemory::longLine_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QByteArray>("piece"); // repeated to the line's size
    QTest::addColumn<double>("bound");     // bytes held per byte of line

    const QByteArray words = "=?UTF-8?Q?caf=C3=A9?= au lait ";
    QTest::newRow("header decode") << QStringList{QStringLiteral("header"), QStringLiteral("decode")}
                                   << QByteArray() << words << 3.0;
    QTest::newRow("header decode --show-charset")
        << QStringList{QStringLiteral("header"), QStringLiteral("decode"), QStringLiteral("--show-charset")}
        << QByteArray() << words << 3.0;
    QTest::newRow("header decode, plain text")
        << QStringList{QStringLiteral("header"), QStringLiteral("decode")} << QByteArray()
        << QByteArray("plain words and more ") << 3.0;
    QTest::newRow("address split") << QStringList{QStringLiteral("address"), QStringLiteral("split")}
                                   << QByteArray() << QByteArray("Joe <joe@example.org>, ") << 3.0;
    // parseMimeHeaderValue() holds the input and its result (UTF-16, 2
    // bytes a byte), reading the value where it stands: the tool adds
    // nothing to that.
    QTest::newRow("params decode") << QStringList{QStringLiteral("params"), QStringLiteral("decode")}
                                   << QByteArray("attachment; filename=") << QByteArray("abcdefgh") << 3.2;
}

void tst_CliMemory::longLine()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, prefix);
    QFETCH(QByteArray, piece);
    QFETCH(double, bound);
    // An emulator's memory is not the tool's.
    if (!qEnvironmentVariableIsEmpty("TARSIN_CLI_TOOL"))
        QSKIP("the tool runs in an emulator (TARSIN_CLI_TOOL)");

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("line.txt"));
    qint64 peak[2];
    const qint64 sizes[2] = {16 * mebibyte, 64 * mebibyte};
    for (int i = 0; i < 2; ++i) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(prefix);
        const QByteArray block = piece.repeated(mebibyte / piece.size());
        while (file.size() < sizes[i])
            QCOMPARE(file.write(block), block.size());
        file.write("\n");
        file.close();
        peak[i] = peakMemory(args, path);
        QVERIFY2(peak[i] > 0, "the tool failed");
    }
    const double perByte = double(peak[1] - peak[0]) / double(sizes[1] - sizes[0]);
    qInfo("%s: %.2f bytes held per byte of line (peaks %lld and %lld MiB)",
          QTest::currentDataTag(), perByte, peak[0] / mebibyte, peak[1] / mebibyte);
    QVERIFY2(perByte <= bound, qPrintable(QString::number(perByte)));
}

QTEST_GUILESS_MAIN(tst_CliMemory)
#include "tst_cli_memory.moc"
