// The tool the CLI tests run: the tarsin built beside them, or the command
// named by the environment variable TARSIN_CLI_TOOL. The cross build uses
// the latter: its tool runs in an emulator, started by these tests built for
// the host (user-mode emulators cannot start processes from emulated Qt).
#ifndef TARSIN_TESTS_CLITOOL_H
#define TARSIN_TESTS_CLITOOL_H

#include <QtCore/QString>

inline QString tarsinTool()
{
    const QString overridden = qEnvironmentVariable("TARSIN_CLI_TOOL");
    return overridden.isEmpty() ? QStringLiteral(TARSIN_TOOL) : overridden;
}

#endif
