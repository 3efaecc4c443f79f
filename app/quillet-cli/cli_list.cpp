#include "cli_commands.h"

#include <cstdio>

namespace quillet::cli {

int runList(const QStringList& /*args*/)
{
    std::fputs("quillet-cli list: not built yet\n", stderr);
    return 1;
}

}  // namespace quillet::cli
