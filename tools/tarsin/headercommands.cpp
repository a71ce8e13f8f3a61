#include "command.h"

namespace TarsinCli {

QList<Command> headerCommands()
{
    return {};
}

} // namespace TarsinCli
