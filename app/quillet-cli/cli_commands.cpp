#include "cli_commands.h"

namespace quillet::cli {

std::span<const Command> commands()
{
    static const Command table[] = {
        {"list", runList},
        {"copy", runCopy},
        {"devices", runDevices},
    };
    return table;
}

}  // namespace quillet::cli
