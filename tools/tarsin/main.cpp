// tarsin: every service of the library on the command line.
//
//   tarsin COMMAND [OPTIONS] [ARGUMENTS]
//
// Each command parses its own options; "tarsin COMMAND --help" describes it.

#include "cliutil.h"
#include "command.h"

#include <QtCore/QCoreApplication>

#include <cstdio>

using namespace TarsinCli;

namespace {

QList<Command> allCommands()
{
    QList<Command> commands;
    for (const auto &family : {codecCommands, headerCommands, paramCommands, charsetCommands,
                               addressCommands, detectCommands})
        commands += family();
    return commands;
}

QString usage(const QList<Command> &commands)
{
    QString text = QStringLiteral("Usage: tarsin COMMAND [OPTIONS] [ARGUMENTS]\n\n"
                                  "Text codecs for mail, news and the web.\n\nCommands:\n");
    for (const Command &command : commands)
        text += QStringLiteral("  %1%2\n")
                    .arg(QString::fromLatin1(command.name), -16)
                    .arg(QString::fromLatin1(command.summary));
    text += QStringLiteral("\nRun 'tarsin COMMAND --help' for the options of a command.\n");
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarsin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARSIN_VERSION));

    const QStringList args = QCoreApplication::arguments();
    const QList<Command> commands = allCommands();

    if (args.size() < 2) {
        printError(QStringLiteral("no command given; run 'tarsin --help' for the list"));
        return ExitFailure;
    }
    const QString first = args.at(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-h")
        || first == QLatin1String("help")) {
        writeOutput(usage(commands).toUtf8());
        return ExitOk;
    }
    if (first == QLatin1String("--version")) {
        writeLine(QStringLiteral("tarsin ") + QCoreApplication::applicationVersion());
        return ExitOk;
    }
    for (const Command &command : commands) {
        if (first == QLatin1String(command.name)) {
            QStringList commandArgs = args.mid(2);
            commandArgs.prepend(QStringLiteral("tarsin ") + first);
            const int status = command.run(commandArgs);
            std::fflush(stdout);
            return status;
        }
    }
    printError(QStringLiteral("unknown command '%1'; run 'tarsin --help' for the list").arg(first));
    return ExitFailure;
}
