#include "command.h"

namespace TarsinCli {

QList<Command> addressCommands()
{
    return {};
}

} // namespace TarsinCli
