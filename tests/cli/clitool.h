// The tool the CLI tests run: the tarsin built beside them, or the command
// named by the environment variable TARSIN_CLI_TOOL. The cross build uses
// the latter: its tool runs in an emulator, started by these tests built for
// the host (user-mode emulators cannot start processes from emulated Qt).
// runTool() runs it once as a separate process.
#ifndef TARSIN_TESTS_CLITOOL_H
#define TARSIN_TESTS_CLITOOL_H

#include <QtCore/QByteArray>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QString>
#include <QtCore/QStringList>

inline QString tarsinTool()
{
    const QString overridden = qEnvironmentVariable("TARSIN_CLI_TOOL");
    return overridden.isEmpty() ? QStringLiteral(TARSIN_TOOL) : overridden;
}

// What one run of the tool gave. exitCode is -1 when the tool did not start,
// crashed or was killed after the time limit.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool with args, writes input to its standard input and closes it,
// and waits at most a minute. An empty environment means the tests' own.
// With standardOutputFile, standard output goes to that file (or device)
// and run.out stays empty.
inline ToolRun runTool(const QStringList &args, const QByteArray &input = QByteArray(),
                       const QProcessEnvironment &environment = QProcessEnvironment(),
                       const QString &standardOutputFile = QString())
{
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    if (!standardOutputFile.isEmpty())
        process.setStandardOutputFile(standardOutputFile);
    process.start(tarsinTool(), args);
    ToolRun run;
    if (!process.waitForStarted())
        return run;
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    if (process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

#endif
