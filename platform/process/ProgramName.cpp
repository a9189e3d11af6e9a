#include "platform/ProgramName.h"

#include <cstring>

namespace {
// Constant-initialised, so that an application object made before main() can
// give the names.
constinit ProgramName g_name{};
}  // namespace

void AfxSetProgramName(const ProgramName& name)
{
    g_name.command = name.command ? name.command : "";
    g_name.desktopEntry = name.desktopEntry ? name.desktopEntry : "";
}

const ProgramName& AfxGetProgramName() { return g_name; }

std::string AfxCommandName(const char* argv0)
{
    if (!argv0 || !*argv0)
        return g_name.command;
    const char* slash = std::strrchr(argv0, '/');
    return slash && slash[1] ? slash + 1 : argv0;
}
