#include "command.h"

namespace TarsinCli {

QList<Command> charsetCommands()
{
    return {};
}

} // namespace TarsinCli
