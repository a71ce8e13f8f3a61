#include "command.h"

namespace TarsinCli {

QList<Command> detectCommands()
{
    return {};
}

} // namespace TarsinCli
