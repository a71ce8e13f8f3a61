// Helpers every subcommand uses: argument parsing with --help, input from a
// file or standard input, output to standard output or to the file of
// --output, one-line error messages and the exit statuses of command.h.
//
// Output is checked as coreutils checks it: the first failed write prints
// "tarsin: write error: REASON" and makes the exit status 1, and so does a
// failure when main() flushes standard output at the end (finishOutput()).
// With --output FILE the bytes go to a temporary file beside FILE that
// replaces FILE only when the command succeeds, so an error never leaves a
// half-written FILE behind.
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

// Writes bytes to the output: standard output (buffered by stdio) or the
// --output file. Returns false when the output failed, now or before; the
// first failure prints "write error: REASON".
bool writeOutput(const char *data, qsizetype size);
inline bool writeOutput(const QByteArray &bytes) { return writeOutput(bytes.constData(), bytes.size()); }
// Writes text as UTF-8 followed by a line end.
bool writeLine(const QString &text);

// Called by main() once the command returned status: flushes standard
// output, then keeps the --output file if the command succeeded (status is
// not ExitUsage and no failure() was reported) and drops it otherwise.
// Returns the exit status of the process: status, or ExitFailure after a
// write error.
int finishOutput(int status);

// The --output file when one was given and is a regular file (or a new
// one), which can be written at any offset; null for standard output, a
// device or a pipe. For commands that place their output by offset; a
// write error there is reported with reportOutputError().
QFileDevice *seekableOutput();
// Reports a write error on the --output file once, as writeOutput() does.
void reportOutputError(const QString &reason);

} // namespace TarsinCli

#endif
