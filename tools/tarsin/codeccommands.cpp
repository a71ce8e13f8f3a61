#include "command.h"

namespace TarsinCli {

QList<Command> codecCommands()
{
    return {};
}

} // namespace TarsinCli
