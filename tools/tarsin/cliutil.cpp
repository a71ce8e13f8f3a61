#include "cliutil.h"

#include "command.h"

#include <QtCore/QCoreApplication>

#include <cstdio>

namespace TarsinCli {

void printError(const QString &message)
{
    const QByteArray line = "tarsin: " + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

bool parseArguments(QCommandLineParser &parser, const QStringList &args, int *exitCode)
{
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on this command."));
    parser.addOption(help);
    if (!parser.parse(args)) {
        printError(parser.errorText() + QStringLiteral(" (see '") + args.value(0)
                   + QStringLiteral(" --help')"));
        *exitCode = ExitFailure;
        return false;
    }
    if (parser.isSet(help)) {
        // helpText() names the program as it was started; name the subcommand.
        QString text = parser.helpText();
        const QString started = QStringLiteral("Usage: ") + QCoreApplication::arguments().value(0);
        if (text.startsWith(started))
            text.replace(0, started.size(), QStringLiteral("Usage: ") + args.value(0));
        writeOutput(text.toUtf8());
        *exitCode = ExitOk;
        return false;
    }
    return true;
}

int runAction(const QStringList &args, const QString &command, const QList<Action> &actions,
              const QString &usage)
{
    const QString action = args.value(1);
    for (const Action &known : actions) {
        if (action == QLatin1String(known.name)) {
            QStringList rest = args.mid(2);
            rest.prepend(QStringLiteral("tarsin %1 %2").arg(command, action));
            return known.run(rest);
        }
    }
    if (action == QLatin1String("--help") || action == QLatin1String("-h")) {
        writeLine(usage);
        return ExitOk;
    }
    // "'decode' or 'encode'", "'a', 'b' or 'c'"
    QStringList names;
    for (const Action &known : actions)
        names << QLatin1Char('\'') + QLatin1String(known.name) + QLatin1Char('\'');
    const QString last = names.takeLast();
    const QString choices = names.isEmpty() ? last : names.join(QLatin1String(", ")) + QLatin1String(" or ") + last;
    if (action.isEmpty())
        printError(QStringLiteral("%1: missing action %2").arg(command, choices));
    else
        printError(QStringLiteral("%1: unknown action '%2'; use %3").arg(command, action, choices));
    return ExitFailure;
}

namespace {

QString inputName(const QString &fileName)
{
    return fileName.isEmpty() ? QStringLiteral("standard input") : fileName;
}

} // namespace

std::unique_ptr<QFile> openInput(const QString &fileName)
{
    auto file = std::make_unique<QFile>();
    bool ok;
    if (fileName.isEmpty() || fileName == QLatin1String("-")) {
        ok = file->open(stdin, QIODevice::ReadOnly);
    } else {
        file->setFileName(fileName);
        ok = file->open(QIODevice::ReadOnly);
    }
    if (!ok) {
        printError(QStringLiteral("cannot read %1: %2").arg(inputName(fileName), file->errorString()));
        return nullptr;
    }
    return file;
}

qint64 readChunk(QFile &input, const QString &fileName, char *buffer, qint64 size)
{
    const qint64 n = input.read(buffer, size);
    if (n < 0)
        printError(QStringLiteral("cannot read %1: %2").arg(inputName(fileName), input.errorString()));
    return n;
}

bool readInput(const QString &fileName, QByteArray *contents)
{
    const std::unique_ptr<QFile> file = openInput(fileName);
    if (!file)
        return false;
    contents->clear();
    char buffer[65536];
    for (;;) {
        const qint64 n = readChunk(*file, fileName, buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        contents->append(buffer, n);
    }
}

QStringList argumentsOrInputLines(const QStringList &positional)
{
    if (!positional.isEmpty())
        return positional;
    QByteArray all;
    if (!readInput(QString(), &all))
        return {};
    QStringList lines = QString::fromUtf8(all).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

bool writeOutput(const char *data, qsizetype size)
{
    if (size > 0 && std::fwrite(data, 1, size_t(size), stdout) != size_t(size)) {
        printError(QStringLiteral("cannot write to standard output"));
        return false;
    }
    return true;
}

bool writeLine(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    return writeOutput(bytes);
}

} // namespace TarsinCli
