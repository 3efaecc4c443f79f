#include "cli_commands.h"

#include <cstdio>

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

int usageError(const char* command, const char* usage, const QString& complaint)
{
    if (!complaint.isEmpty())
        std::fprintf(stderr, "quillet-cli %s: %s\n", command, complaint.toUtf8().constData());
    std::fputs(usage, stderr);
    return 2;
}

QByteArray oneLine(const QString& text)
{
    QByteArray out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

}  // namespace quillet::cli
