// Helpers every subcommand uses: argument parsing with --help, input from a
// file or standard input, output to standard output, one-line error messages.
#ifndef TARSIN_CLI_CLIUTIL_H
#define TARSIN_CLI_CLIUTIL_H

#include <QtCore/QByteArray>
#include <QtCore/QCommandLineParser>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace TarsinCli {

// Prints "tarsin: " + message and a line end on standard error.
void printError(const QString &message);

// Parses args with parser, which gets a --help option added. Returns true
// when the command should run. Otherwise *exitCode is set: 0 after printing
// the help text, ExitFailure after printing the parser's error.
bool parseArguments(QCommandLineParser &parser, const QStringList &args, int *exitCode);

// One action of a command made of actions, as "decode" in "tarsin header
// decode". run() gets "tarsin COMMAND ACTION" and the words after it.
struct Action {
    const char *name;
    int (*run)(const QStringList &args);
};

// Runs the action that args[1] names (args[0] being "tarsin COMMAND"). For
// "--help" or "-h" prints usage; for a missing or unknown action prints an
// error naming the actions and returns ExitFailure.
int runAction(const QStringList &args, const QString &command, const QList<Action> &actions,
              const QString &usage);

// Opens a file for reading, or standard input for an empty name or "-".
// Returns null after printing "cannot read NAME: REASON".
std::unique_ptr<QFile> openInput(const QString &fileName);

// Reads up to size bytes of an input opened by openInput(). Returns the
// count (0 at the end), or -1 after printing "cannot read NAME: REASON".
qint64 readChunk(QFile &input, const QString &fileName, char *buffer, qint64 size);

// Reads a whole input as openInput() does; false after an error message.
bool readInput(const QString &fileName, QByteArray *contents);

// The positional arguments, or else each line of standard input (line ends
// removed, a final empty line dropped).
QStringList argumentsOrInputLines(const QStringList &positional);

// Writes bytes to standard output (unbuffered by Qt; stdio buffers).
// Returns false after an error message when the write fails.
bool writeOutput(const char *data, qsizetype size);
inline bool writeOutput(const QByteArray &bytes) { return writeOutput(bytes.constData(), bytes.size()); }
// Writes text as UTF-8 followed by a line end.
bool writeLine(const QString &text);

} // namespace TarsinCli

#endif
