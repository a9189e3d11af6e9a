/*
 * Keeps one process-wide list of switch names and their functions; lookup scans it in registration
 * order without locking, and the first match wins.
 */
#include "platform/ConsoleCommand.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Registered {
    std::string switchName;
    ConsoleCommand command = nullptr;
};

// Made on first use, so that an application object made before main() can
// register its commands whatever the order of static construction.
std::vector<Registered>& Commands()
{
    static std::vector<Registered> commands;
    return commands;
}

bool Asks(const std::string& switchName, const char* argument)
{
    const std::size_t length = switchName.size();
    // Equal first characters prove the argument is at least that long, so reading argument[length]
    // stays in bounds. For "--size", "--size=3" matches and "--sizes" does not.
    return std::strncmp(argument, switchName.c_str(), length) == 0 &&
           (argument[length] == '\0' || argument[length] == '=');
}

}  // namespace

void AfxRegisterConsoleCommand(const char* switchName, ConsoleCommand command)
{
    if (!switchName || !*switchName)
        return;
    for (Registered& registered : Commands()) {
        // A repeated name keeps its place and takes the new command; a null one makes lookup pass
        // over the entry.
        if (registered.switchName == switchName) {
            registered.command = command;
            return;
        }
    }
    Commands().push_back({switchName, command});
}

ConsoleCommand AfxFindConsoleCommand(const char* argument)
{
    if (!argument)
        return nullptr;
    for (const Registered& registered : Commands())
        if (registered.command && Asks(registered.switchName, argument))
            return registered.command;
    return nullptr;
}
