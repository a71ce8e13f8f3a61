// The tarsin tool is a list of subcommands. Each family of subcommands lives
// in a file of its own and hands its entries to main() through one function.
#ifndef TARSIN_CLI_COMMAND_H
#define TARSIN_CLI_COMMAND_H

#include <QtCore/QList>
#include <QtCore/QStringList>

namespace TarsinCli {

// Exit statuses shared by every subcommand, as "tarsin --help" lists them.
enum ExitStatus {
    ExitOk = 0,
    ExitNegative = 1, // the answer is "no": an invalid address, addresses that differ,
                      // a yEnc post that is missing, truncated or does not match its
                      // size or CRC-32
    ExitFailure = 1,  // failure on the data: unreadable input, write error, bad input;
                      // a message went to stderr (failure() in cliutil.h)
    ExitUsage = 2,    // wrong use: unknown command or option, missing or extra argument;
                      // a message went to stderr (usageError() in cliutil.h)
};

struct Command {
    const char *name;    // first word after "tarsin" (or after the command, for an action)
    const char *summary; // one line for "tarsin --help"; translated when shown
    // args[0] is "tarsin NAME", followed by the words after the name.
    int (*run)(const QStringList &args);
};

// One function per family file.
QList<Command> codecCommands();    // codeccommands.cpp: encode, decode, base45-decode, codecs
QList<Command> headerCommands();   // headercommands.cpp: header
QList<Command> paramCommands();    // paramcommands.cpp: params
QList<Command> charsetCommands();  // charsetcommands.cpp: entities, charsets
QList<Command> addressCommands();  // addresscommands.cpp: address
QList<Command> detectCommands();   // detectcommands.cpp: detect
QList<Command> messageCommands();  // messagecommands.cpp: message

// Actions of "tarsin message" that live in files of their own.
Command messageIndexAction();      // indexcommand.cpp: message index

} // namespace TarsinCli

#endif
