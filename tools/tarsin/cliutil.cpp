/*
 * Keeps one process-wide record of where output goes and what has failed, and builds the argument,
 * input, output and error helpers of the subcommands around it. parseArguments() may point that
 * record at a file, writeOutput() and the functions built on it consult it before each write, and
 * failure() and reportWriteError() mark it. finishOutput() has to come last, because it alone
 * decides from those marks whether the file is kept and what the process returns. Input takes a
 * separate path: openInput() and readChunk() report their own errors, and the whole-input, line
 * and header readers sit on top of them.
 */
#include "cliutil.h"

#include <tarsin/headerwords.h>

#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStringEncoder>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace TarsinCli {

namespace {

// Where writeOutput() sends its bytes, and what went wrong so far.
struct Output {
    // The --output file; null for standard output. A QSaveFile for a regular
    // file (or a new one), so that the file changes only on commit; a plain
    // QFile for a device or pipe, which cannot be replaced by a rename.
    std::unique_ptr<QFileDevice> file;
    // The name as the user gave it, for messages; for a symbolic link the file actually opened has
    // another name.
    QString fileName;
    bool failed = false;      // failure() was reported: the --output file is dropped
    bool writeFailed = false; // "write error" was printed
};

// A function-local static is built on first use, and every caller gets the same object by
// reference.
Output &output()
{
    static Output state;
    return state;
}

const QString outputOptionName = QStringLiteral("output");

// The first reason wins: later calls return without printing, so a full disk gives one message
// however many writes follow. Since failure() is called here, writeFailed also implies failed.
void reportWriteError(const QString &reason)
{
    Output &out = output();
    if (out.writeFailed)
        return;
    out.writeFailed = true;
    failure(out.file ? Tool::tr("write error: %1: %2").arg(out.fileName, reason)
                     : Tool::tr("write error: %1").arg(reason));
}

// Sends the rest of the output to fileName. false after the failure message.
bool openOutput(const QString &fileName)
{
    const QFileInfo info(fileName);
    std::unique_ptr<QFileDevice> file;
    bool opened;
    // exists() and isFile() follow links, so a link to a missing file counts as absent and takes
    // the QSaveFile branch.
    if (info.exists() && !info.isFile()) {
        // /dev/null, /dev/stdout, a FIFO: written in place.
        file = std::make_unique<QFile>(fileName);
        opened = file->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    } else {
        // A symbolic link stays one: its target is what gets replaced.
        QString target = fileName;
        if (info.isSymLink()) {
            // canonicalFilePath() follows a whole chain of links, but is empty when the file at
            // its end does not exist.
            target = info.canonicalFilePath();
            if (target.isEmpty()) // a link to a file yet to be made
                target = info.symLinkTarget();
        }
        file = std::make_unique<QSaveFile>(target);
        opened = file->open(QIODevice::WriteOnly);
    }
    if (!opened) {
        failure(Tool::tr("cannot write %1: %2").arg(fileName, file->errorString()));
        return false;
    }
    // The shared state changes only after a successful open, so a failed open leaves no half-set
    // file behind.
    Output &out = output();
    out.file = std::move(file);
    out.fileName = fileName;
    return true;
}

} // namespace

QString parserUsage()
{
    // Not a literal, so that lupdate leaves Qt's own text to Qt's catalogue.
    static const char context[] = "QCommandLineParser";
    return QCoreApplication::translate(context, "Usage: %1");
}

void printError(const QString &message)
{
    const QByteArray line = "tarsin: " + message.toUtf8() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

// Nothing clears the flag again, so a failure counts in finishOutput() even when the caller
// ignores the returned status and goes on.
int failure(const QString &message)
{
    output().failed = true;
    printError(message);
    return ExitFailure;
}

// Unlike failure() this leaves no mark in the output state. The caller has to pass ExitUsage on,
// since finishOutput() recognises a usage error by the status alone.
int usageError(const QString &message)
{
    printError(message);
    return ExitUsage;
}

// The text begins with a blank, so callers append it directly to their message.
QString seeHelp(const QString &command)
{
    return Tool::tr(" (see '%1 --help')").arg(command);
}

void addOutputOption(QCommandLineParser &parser)
{
    parser.addOption(QCommandLineOption(
        QStringList{QStringLiteral("o"), outputOptionName},
        Tool::tr("Write the output to FILE instead of standard output (\"-\"). FILE is "
                 "replaced only when the command succeeds; a device or pipe gets nothing "
                 "more once a failure is known."),
        QStringLiteral("FILE")));
}

// The order matters: the output file is opened last, so neither a parse error nor --help touches
// it, and help text goes to standard output even when -o is given. args[0] is the command's name,
// which the parser skips as it would a program name.
bool parseArguments(QCommandLineParser &parser, const QStringList &args, int *exitCode)
{
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
                                  Tool::tr("Displays help on this command."));
    parser.addOption(help);
    if (!parser.parse(args)) {
        *exitCode = usageError(parser.errorText() + seeHelp(args.value(0)));
        return false;
    }
    if (parser.isSet(help)) {
        // helpText() names the program as it was started; name the subcommand.
        QString text = parser.helpText();
        // Only an exactly matching start is replaced. With args[0] "tarsin header decode" and the
        // program started as "/usr/bin/tarsin", "Usage: /usr/bin/tarsin ..." becomes "Usage:
        // tarsin header decode ..."; text that starts otherwise stays as it is.
        const QString usage = parserUsage();
        const QString started = usage.arg(QCoreApplication::arguments().value(0));
        if (text.startsWith(started))
            text.replace(0, started.size(), usage.arg(args.value(0)));
        writeOutput(text.toUtf8());
        *exitCode = ExitOk;
        return false;
    }
    // optionNames() lists the options as given, "o" or "output"; both names
    // belong to addOutputOption(). "-o -" is standard output, as for input.
    const QStringList given = parser.optionNames();
    // The given names are checked first because a command without addOutputOption() has no such
    // option, and asking the parser for its value would log a warning. When the option is
    // repeated, value() gives the last one, so only that file is opened.
    if ((given.contains(outputOptionName) || given.contains(QLatin1String("o")))
        && parser.value(outputOptionName) != QLatin1String("-")
        && !openOutput(parser.value(outputOptionName))) {
        *exitCode = ExitFailure;
        return false;
    }
    return true;
}

bool oneInputFile(const QStringList &files, const QString &command, QString *fileName)
{
    // The status from usageError() is dropped here, so the caller must return ExitUsage itself.
    // *fileName is left untouched in this case.
    if (files.size() > 1) {
        usageError(Tool::tr("too many input files (%1): %2 reads one file or standard input")
                       .arg(files.size())
                       .arg(command)
                   + seeHelp(command));
        return false;
    }
    *fileName = files.value(0);
    return true;
}

int runActions(const QStringList &args, const QString &description, const QList<Command> &actions)
{
    const QString command = args.value(0);
    const QString name = args.value(1);
    if (name == QLatin1String("--help") || name == QLatin1String("-h")
        || name == QLatin1String("help")) {
        QString text = parserUsage()
                           .arg(command + Tool::tr(" ACTION [OPTIONS] [ARGUMENTS]"))
                       + u'\n' + description + QStringLiteral("\n\n") + Tool::tr("Actions:")
                       + u'\n';
        // The negative width pads on the right: "decode" gets ten blanks to fill 16 columns. A
        // longer name is not cut and pushes its summary to the right.
        for (const Command &action : actions)
            text += QStringLiteral("  %1%2\n")
                        .arg(QString::fromLatin1(action.name), -16)
                        .arg(Tool::tr(action.summary));
        text += u'\n'
                + Tool::tr("Run '%1 ACTION --help' for the options of an action.").arg(command)
                + u'\n';
        // The result can be ignored: a failed write is remembered, and finishOutput() then
        // replaces ExitOk with ExitFailure.
        writeOutput(text.toUtf8());
        return ExitOk;
    }
    for (const Command &action : actions) {
        if (name == QLatin1String(action.name)) {
            // The action gets the same shape of list that a plain command does: {"tarsin header",
            // "decode", "x"} becomes {"tarsin header decode", "x"}, ready for parseArguments().
            QStringList actionArgs = args.mid(2);
            actionArgs.prepend(command + u' ' + name);
            return action.run(actionArgs);
        }
    }
    QStringList names;
    for (const Command &action : actions)
        names << QLatin1String(action.name);
    const QString known = names.join(QLatin1String(", "));
    // The two-argument arg() fills both places in one pass, so a "%2" typed as part of the action
    // name is not taken for a placeholder.
    return usageError((name.isEmpty() ? Tool::tr("missing action; use %1").arg(known)
                                      : Tool::tr("unknown action '%1'; use %2").arg(name, known))
                      + seeHelp(command));
}

QString inputName(const QString &fileName)
{
    return fileName.isEmpty() || fileName == QLatin1String("-") ? Tool::tr("standard input")
                                                                : fileName;
}

std::unique_ptr<QFile> openInput(const QString &fileName)
{
    auto file = std::make_unique<QFile>();
    bool ok;
    if (fileName.isEmpty() || fileName == QLatin1String("-")) {
        // A QFile opened on an existing FILE does not own it, so destroying the object leaves
        // stdin open.
        ok = file->open(stdin, QIODevice::ReadOnly);
    } else {
        file->setFileName(fileName);
        ok = file->open(QIODevice::ReadOnly);
    }
    if (!ok) {
        failure(Tool::tr("cannot read %1: %2").arg(inputName(fileName), file->errorString()));
        return nullptr;
    }
    return file;
}

// A count below size is no sign of the end, as a pipe may deliver less; only 0 is.
qint64 readChunk(QFile &input, const QString &fileName, char *buffer, qint64 size)
{
    const qint64 n = input.read(buffer, size);
    if (n < 0)
        failure(Tool::tr("cannot read %1: %2").arg(inputName(fileName), input.errorString()));
    return n;
}

bool readInput(const QString &fileName, QByteArray *contents)
{
    const std::unique_ptr<QFile> file = openInput(fileName);
    if (!file)
        return false;
    // After a failed read, contents holds the part read before the error, so callers must check
    // the result before using it.
    contents->clear();
    char buffer[65536];
    for (;;) {
        const qint64 n = readChunk(*file, fileName, buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0) {
            // Repeated appending can leave spare capacity, which is released here.
            contents->squeeze();
            return true;
        }
        contents->append(buffer, n);
    }
}

// An empty list can mean empty input or a failed read; the latter has gone through failure(), so
// the exit status still shows it.
QStringList argumentsOrInputLines(const QStringList &positional)
{
    if (!positional.isEmpty())
        return positional;
    QByteArray all;
    if (!readInput(QString(), &all))
        return {};
    // "a\r\nb\n" splits into "a\r", "b" and "", which ends as "a" and "b". Only one empty item is
    // dropped, so "a\n\n" still gives "a" and an empty line.
    QStringList lines = QString::fromUtf8(all).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

QByteArray acceptedMimeCharset(const QString &name, bool *notMime)
{
    const QByteArray preferred = Tarsin::preferredMimeCharsetName(name.toUtf8());
    if (notMime)
        *notMime = preferred.isEmpty();
    // The encoder is built only to ask whether Qt has a converter; an empty name is rejected
    // before that.
    if (preferred.isEmpty() || !QStringEncoder(preferred.constData()).isValid())
        return QByteArray();
    return preferred;
}

HeaderValueReader::HeaderValueReader()
    : m_input(openInput(QString()))
{
    m_failed = !m_input;
    // Without an open input the reader starts out ended, which keeps fill() from using the null
    // m_input.
    m_ended = !m_input;
}

// The buffer is overwritten only once all its bytes are consumed. Pointers into it do not survive
// a call that reads.
bool HeaderValueReader::fill()
{
    if (m_position < m_buffer.size())
        return true;
    if (m_ended)
        return false;
    m_buffer.resize(64 * 1024);
    const qint64 n = readChunk(*m_input, QString(), m_buffer.data(), m_buffer.size());
    // Cut to what was really read; the -1 of a failed read becomes an empty buffer.
    m_buffer.resize(qMax<qint64>(n, 0));
    m_position = 0;
    if (n <= 0) {
        // The end is remembered, so later calls do not read again, for instance from a terminal.
        m_ended = true;
        m_failed = n < 0;
        return false;
    }
    return true;
}

// "A: b\r\n c\nD" gives "A: b c" and then "D". When this returns false after a failed read, *value
// may hold part of a value and must not be used.
bool HeaderValueReader::next(QByteArray *value)
{
    // Also gives a defined state to a value that forEachValue() has moved from.
    value->clear();
    if (!fill())
        return false;
    for (;;) {
        // The rest of a line.
        for (;;) {
            const char *start = m_buffer.constData() + m_position;
            const qsizetype available = m_buffer.size() - m_position;
            const char *lf = static_cast<const char *>(std::memchr(start, '\n', size_t(available)));
            // The LF is left out of the value but skipped in the buffer; without one, the rest of
            // the buffer is taken and the search goes on in the next.
            const qsizetype take = lf ? lf - start : available;
            value->append(start, take);
            m_position += lf ? take + 1 : take;
            if (lf)
                break;
            if (!fill()) {
                if (m_failed)
                    return false;
                if (value->endsWith('\r'))
                    value->chop(1);
                value->squeeze();
                return true;
            }
        }
        // Tested on the collected value and not on the buffer, because CR and LF may lie in two
        // different reads.
        if (value->endsWith('\r'))
            value->chop(1);
        // A line that begins with a blank continues this value.
        if (!fill()) {
            // At the plain end of input the value is complete and is returned; the next call then
            // finds nothing, so a final line end yields no extra empty value.
            if (m_failed)
                return false;
            break;
        }
        // The byte is only looked at. m_position stays on it, so the blank is appended with its
        // line, or the byte starts the next value.
        const char first = m_buffer.at(m_position);
        if (first != ' ' && first != '\t')
            break;
    }
    value->squeeze();
    return true;
}

bool writeOutput(const char *data, qsizetype size)
{
    Output &out = output();
    // The state is tested before the size, so even an empty write tells a loop to stop once the
    // output has failed. Standard output is blocked only by a write error, not by an earlier
    // failure().
    if (out.writeFailed)
        return false;
    // After a failure the --output file will not be kept; a device or pipe,
    // which cannot be put back, gets nothing more.
    if (out.file && out.failed)
        return false;
    if (size <= 0)
        return true;
    if (out.file) {
        // A short write counts as a failure too; the remainder is not retried.
        if (out.file->write(data, size) != size) {
            reportWriteError(out.file->errorString());
            return false;
        }
        return true;
    }
    if (std::fwrite(data, 1, size_t(size), stdout) != size_t(size)) {
        reportWriteError(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}

bool writeLine(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    return writeOutput(bytes);
}

bool writeLongLine(QStringView text)
{
    // Stateful: a surrogate pair cut between two slices stays one character.
    QStringEncoder utf8(QStringEncoder::Utf8);
    constexpr qsizetype slice = 64 * 1024;
    // 150000 UTF-16 units go out as 65536, 65536 and 18928. Empty text skips the loop and gives
    // just the line end.
    for (qsizetype at = 0; at < text.size(); at += slice) {
        if (!writeOutput(utf8(text.mid(at, slice))))
            return false;
    }
    return writeOutput("\n", 1);
}

bool ResultLines::write(const QString &input, const QString &result) const
{
    QString line = m_prefixed ? input + QStringLiteral(": ") + result : result;
    // Runs after the prefix is added, so line breaks in the input's name are replaced as well; a
    // CR LF turns into two blanks.
    for (QChar &c : line) {
        if (c == u'\n' || c == u'\r')
            c = u' ';
    }
    return writeLine(line);
}

int inputFailure(const QString &input, const QString &message)
{
    return failure(input + QStringLiteral(": ") + message);
}

// The cast gives null both for no file and for the plain QFile of a device. The pointer belongs to
// the output state and is valid until finishOutput(); writes through it bypass the checks of
// writeOutput().
QFileDevice *seekableOutput()
{
    return qobject_cast<QSaveFile *>(output().file.get());
}

void reportOutputError(const QString &reason)
{
    reportWriteError(reason);
}

int finishOutput(int status)
{
    Output &out = output();
    if (out.file) {
        // ExitUsage needs its own test because usageError() sets no flag. Other statuses keep the
        // file if no failure was reported: joinYenc() returns ExitNegative for an incomplete file,
        // and the good parts stay.
        const bool keep = status != ExitUsage && !out.failed && !out.writeFailed;
        if (auto *save = qobject_cast<QSaveFile *>(out.file.get())) {
            if (!keep)
                save->cancelWriting();
            // After cancelWriting(), commit() discards the temporary file and returns false, which
            // is expected; only a commit meant to succeed is reported.
            if (!save->commit() && keep)
                reportWriteError(save->errorString());
        } else if (!out.file->flush() && !out.writeFailed) {
            reportWriteError(out.file->errorString());
        }
        // Released before standard output is checked, so that an error found there is reported
        // without the --output name.
        out.file.reset();
    }
    // Help and --version texts, and anything a command wrote, may still sit
    // in stdio's buffer.
    if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && !out.writeFailed)
        reportWriteError(QString::fromLocal8Bit(std::strerror(errno)));
    // A failure reported on the way (one of several files unreadable) is the
    // exit status even where the command went on.
    return out.writeFailed || (out.failed && status == ExitOk) ? int(ExitFailure) : status;
}

} // namespace TarsinCli
