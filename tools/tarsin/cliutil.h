// Helpers every subcommand uses: argument parsing with --help, input from a
// file or standard input, output to standard output or to the file of
// --output, one-line error messages and the exit statuses of command.h.
//
// Output is checked as coreutils checks it: the first failed write prints
// "tarsin: write error: REASON" and makes the exit status 1, and so does a
// failure when main() flushes standard output at the end (finishOutput()).
// With --output FILE the bytes go to a temporary file beside FILE that
// replaces FILE only when the command succeeds, so an error never leaves a
// half-written FILE behind; a device or pipe named by --output is written in
// place and gets nothing more once a failure is reported. "--output -" is
// standard output.
#ifndef TARSIN_CLI_CLIUTIL_H
#define TARSIN_CLI_CLIUTIL_H

#include "command.h"

#include <QtCore/QByteArray>
#include <QtCore/QCommandLineParser>
#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <utility>

namespace TarsinCli {

// The tool's own texts: Tool::tr("...") translates under the context
// "tarsin", from the same catalogue as the library's texts.
struct Tool {
    Q_DECLARE_TR_FUNCTIONS(tarsin)
};

// QCommandLineParser's own "Usage: %1", translated by Qt's catalogue where
// it is installed, so that the usage lines the tool writes itself match.
QString parserUsage();

// Prints "tarsin: " + message and a line end on standard error. For a
// warning; failure() and usageError() also set the exit status.
void printError(const QString &message);

// Prints the message as printError() does and returns ExitFailure. The
// failure is remembered: finishOutput() then discards the --output file.
int failure(const QString &message);

// Prints the message as printError() does and returns ExitUsage.
int usageError(const QString &message);
// " (see 'COMMAND --help')", the hint that usage errors end with.
QString seeHelp(const QString &command);

// Adds "-o, --output FILE" to a command whose output is one file's worth:
// parseArguments() then sends writeOutput() there.
void addOutputOption(QCommandLineParser &parser);

// Parses args with parser, which gets a --help option added. Returns true
// when the command should run. Otherwise *exitCode is set: ExitOk after
// printing the help text, ExitUsage after printing the parser's error, and
// ExitFailure when the --output file cannot be created.
bool parseArguments(QCommandLineParser &parser, const QStringList &args, int *exitCode);

// For a command that reads at most one file: true with *fileName set to the
// only name (empty for none). Several names are a usage error with a message;
// the caller returns ExitUsage.
bool oneInputFile(const QStringList &files, const QString &command, QString *fileName);

// A command made of actions, like "tarsin header decode": runs the action
// named by args[1] with args[0] + " " + the action as its own name. For
// --help, -h or "help" it prints the list of actions; a missing or unknown
// action is a usage error.
int runActions(const QStringList &args, const QString &description, const QList<Command> &actions);

// The name that messages use for an input: the file name, or "standard
// input" for an empty name or "-".
QString inputName(const QString &fileName);

// Opens a file for reading, or standard input for an empty name or "-".
// Returns null after failure() with "cannot read NAME: REASON".
std::unique_ptr<QFile> openInput(const QString &fileName);

// Reads up to size bytes of an input opened by openInput(). Returns the
// count (0 at the end), or -1 after failure() with "cannot read NAME: REASON".
qint64 readChunk(QFile &input, const QString &fileName, char *buffer, qint64 size);

// Reads a whole input as openInput() does; false after the failure message.
bool readInput(const QString &fileName, QByteArray *contents);

// The positional arguments, or else each line of standard input (line ends
// removed, a final empty line dropped).
QStringList argumentsOrInputLines(const QStringList &positional);

// The charset name that encoded words carry for name: its preferred MIME
// name (preferredMimeCharsetName()) when that is a MIME charset name that Qt
// converts to; otherwise empty, and *notMime tells why: true when name is no
// MIME charset name at all (blanks, specials), false when Qt knows no such
// charset.
QByteArray acceptedMimeCharset(const QString &name, bool *notMime = nullptr);

// Reads standard input one header value at a time, in memory bounded by the
// longest value: the lines, without their line ends (LF or CR LF), where a
// line that begins with a space or tab continues the value before it (a
// folded header, RFC 5322 section 2.2.3: the line break is removed, the
// blank stays). A final empty line is dropped. The bytes are not decoded:
// header bytes need not be UTF-8.
class HeaderValueReader
{
public:
    HeaderValueReader();
    // The next value into *value, its capacity trimmed to its size. false at
    // the end of the input, or after a failure message (failed() is then
    // true).
    bool next(QByteArray *value);
    bool failed() const { return m_failed; }

private:
    // Makes m_buffer hold a byte at m_position, reading more if needed;
    // false at the end or after a failure.
    bool fill();

    std::unique_ptr<QFile> m_input;
    QByteArray m_buffer;
    qsizetype m_position = 0;
    bool m_failed = false;
    bool m_ended = false;
};

// Writes bytes to the output: standard output (buffered by stdio) or the
// --output file. Returns false when the output failed, now or before; the
// first failure prints "write error: REASON".
bool writeOutput(const char *data, qsizetype size);
inline bool writeOutput(const QByteArray &bytes) { return writeOutput(bytes.constData(), bytes.size()); }
// Writes text as UTF-8 followed by a line end.
bool writeLine(const QString &text);
// The same for long text: converted in slices, so that no UTF-8 copy of the
// whole text is made.
bool writeLongLine(QStringView text);

// The results of a command with several inputs, one line each. With more
// than one input every line starts with the input and ": ", as file(1) and
// grep(1) name theirs, so that a script can tell which input a line answers.
// Line breaks inside a result become blanks: a line is one result.
class ResultLines
{
public:
    explicit ResultLines(qsizetype inputCount) : m_prefixed(inputCount > 1) {}
    bool prefixed() const { return m_prefixed; }
    // false after a write error, as writeLine().
    bool write(const QString &input, const QString &result) const;

private:
    bool m_prefixed;
};

// A failure on one input of several: "tarsin: INPUT: message" through
// failure(). The command goes on with the next input; the exit status is 1.
int inputFailure(const QString &input, const QString &message);

// Called by main() once the command returned status: flushes standard
// output, then keeps the --output file if the command succeeded (status is
// not ExitUsage and no failure() was reported) and drops it otherwise.
// Returns the exit status of the process: status, or ExitFailure after a
// write error.
int finishOutput(int status);

// Calls handle(value) for each positional argument as UTF-8, or else for
// each value of standard input as HeaderValueReader gives it (raw bytes, one
// at a time). handle returns false after a write error. Returns the exit
// status: ExitFailure after a write error or a failed read.
template<typename Handle>
int forEachValue(const QStringList &positional, Handle handle)
{
    if (!positional.isEmpty()) {
        for (const QString &text : positional) {
            if (!handle(text.toUtf8()))
                return ExitFailure;
        }
        return ExitOk;
    }
    HeaderValueReader reader;
    QByteArray value;
    while (reader.next(&value)) {
        // Moved: a handler that takes the value by value can free it early.
        if (!handle(std::move(value)))
            return ExitFailure;
    }
    return reader.failed() ? ExitFailure : ExitOk;
}

// The --output file when one was given and is a regular file (or a new
// one), which can be written at any offset; null for standard output, a
// device or a pipe. For commands that place their output by offset; a
// write error there is reported with reportOutputError().
QFileDevice *seekableOutput();
// Reports a write error on the --output file once, as writeOutput() does.
void reportOutputError(const QString &reason);

} // namespace TarsinCli

#endif
