// tarsin: every service of the library on the command line.
//
//   tarsin COMMAND [OPTIONS] [ARGUMENTS]
//   tarsin help COMMAND [ACTION]
//
// Each command parses its own options; "tarsin COMMAND --help" describes it.
// The man page and the bash completion are generated from these help texts
// (gen-manpage.py), so a new command appears in both by being listed here.

#include "cliutil.h"
#include "command.h"

#include <tarsin/version.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

#include <cstdlib>

using namespace TarsinCli;

namespace {

QList<Command> allCommands()
{
    QList<Command> commands;
    for (const auto &family : {codecCommands, headerCommands, paramCommands, charsetCommands,
                               addressCommands, detectCommands, messageCommands})
        commands += family();
    return commands;
}

QString usage(const QList<Command> &commands)
{
    QString text = parserUsage()
                       .arg(QStringLiteral("tarsin COMMAND [OPTIONS] [ARGUMENTS]"))
                   + u'\n' + Tool::tr("Text codecs for mail, news and the web.") + u'\n' + u'\n'
                   + Tool::tr("Commands:") + u'\n';
    for (const Command &command : commands)
        text += QStringLiteral("  %1%2\n")
                    .arg(QString::fromLatin1(command.name), -16)
                    .arg(Tool::tr(command.summary));
    text += u'\n' + Tool::tr("Options:") + u'\n';
    text += QStringLiteral("  %1%2\n").arg(QStringLiteral("-h, --help"), -16).arg(Tool::tr("Displays this help."));
    text += QStringLiteral("  %1%2\n").arg(QStringLiteral("--version"), -16).arg(Tool::tr("Displays the version."));
    text += u'\n'
            + Tool::tr("Input comes from the named file, or from standard input when there is none "
                       "or it is \"-\".\nOutput goes to standard output, or with --output FILE to "
                       "FILE (\"-\" is standard output), which is replaced only on success.\n"
                       "With several inputs, each answer line starts with its input and \": \".\n"
                       "Diagnostics go to standard error, one line each, starting with \"tarsin: \".\n")
            + u'\n' + Tool::tr("Exit status:") + u'\n'
            + Tool::tr("  0  success\n"
                       "  1  the answer is \"no\" (an invalid address, addresses that differ), or a\n"
                       "     failure on the data: a missing or unreadable file, a write error,\n"
                       "     input that does not convert\n"
                       "  2  wrong usage: an unknown command or option, a missing or extra argument\n")
            + u'\n'
            + Tool::tr("Run 'tarsin help COMMAND' or 'tarsin COMMAND --help' for the options of a "
                       "command.")
            + u'\n';
    return text;
}

const Command *findCommand(const QList<Command> &commands, const QString &name)
{
    for (const Command &command : commands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

int unknownCommand(const QString &name)
{
    return usageError(Tool::tr("unknown command '%1'; run 'tarsin --help' for the list").arg(name));
}

int run(const QStringList &args)
{
    const QList<Command> commands = allCommands();
    if (args.size() < 2)
        return usageError(Tool::tr("no command given; run 'tarsin --help' for the list"));

    const QString first = args.at(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-h")
        || (first == QLatin1String("help")
            && (args.size() == 2 || args.at(2).startsWith(u'-')))) {
        writeOutput(usage(commands).toUtf8());
        return ExitOk;
    }
    if (first == QLatin1String("--version")) {
        writeLine(QStringLiteral("tarsin " TARSIN_VERSION_STRING));
        return ExitOk;
    }
    if (first == QLatin1String("help")) {
        // "tarsin help header decode" is "tarsin header decode --help".
        const Command *command = findCommand(commands, args.at(2));
        if (!command)
            return unknownCommand(args.at(2));
        QStringList commandArgs = args.mid(3);
        commandArgs.prepend(QStringLiteral("tarsin ") + args.at(2));
        commandArgs.append(QStringLiteral("--help"));
        return command->run(commandArgs);
    }
    if (const Command *command = findCommand(commands, first)) {
        QStringList commandArgs = args.mid(2);
        commandArgs.prepend(QStringLiteral("tarsin ") + first);
        return command->run(commandArgs);
    }
    return unknownCommand(first);
}

// What the library logs (a word that names no codec, say) goes to standard
// error as every other diagnostic of the tool does: one line that starts
// with "tarsin: ".
void logMessage(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    printError(message);
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace

int main(int argc, char **argv)
{
    qInstallMessageHandler(logMessage);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarsin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARSIN_VERSION_STRING));

    // The library installed its own catalogue (and so the tool's texts) when
    // app was made; QCommandLineParser's texts ("Usage:", "Unknown option")
    // come from Qt's, where it is installed.
    auto *qtTranslator = new QTranslator(&app);
    if (qtTranslator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTranslator);
    else
        delete qtTranslator;

    return finishOutput(run(QCoreApplication::arguments()));
}
