#include "platform/desktop/HelpAndVersion.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/desktop/ConsoleOutput.h"
#include "platform/ResourceLookup.h"
#include "platform/TerminalRaceHook.h"

namespace {

// The name the program was started by, as a user would type it again.
std::string CommandName(int argc, char** argv)
{
    if (argc < 1 || !argv[0] || !*argv[0])
        return "tekrumpalvo";
    const char* slash = std::strrchr(argv[0], '/');
    return slash && slash[1] ? slash + 1 : argv[0];
}

std::string VersionText()
{
    const auto& v = ProgramVersion().productVersion;
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
           std::to_string(v[3]);
}

// As GNU programs answer --version: the name, the version, who holds the
// copyright and the licence.
std::string VersionAnswer(const std::string& name)
{
    return name + " " + VersionText() + "\n"
           "Copyright (C) 2026 The TekRumPalvo developers\n"
           "License MIT: <https://opensource.org/licenses/MIT>\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string UsageText(const std::string& n)
{
    return "Usage: " + n + " [file]\n"
           "       " + n + " /p file | /pt file [printer driver port]\n"
           "       " + n + " /dde | /Unregister | /Unregserver\n"
           "       " + n + " --help | --version\n"
           "\n"
           "Tells your PC's fortune by a car race. A file named on the command line is\n"
           "opened as the (always empty) document and enters the recent-file list.\n"
           "\n"
           "  /p file, /pt file ...      open the file without a window, and end\n"
           "  /dde                       end at once\n"
           "  /Unregister, /Unregserver  delete the settings, and end\n"
           "  /Embedding, /Automation    accepted; they change nothing\n"
           "  --race K                   race with car K (1-6) in the terminal, no window\n"
           "  --help                     show this text\n"
           "  --version                  show the version\n"
           "\n"
           "Switches begin with - or with /; an argument that begins with / and is not a\n"
           "switch name is a file. Other switches are ignored. The display is chosen by\n"
           "the environment (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM), not by options.\n"
           "\n"
           "Settings: $XDG_CONFIG_HOME/Local AppWizard-Generated Applications/TekRumPalvo.conf\n"
           "(~/.config/... when XDG_CONFIG_HOME is unset), written when the program ends.\n";
}

}  // namespace

int AnswerHelpOrVersion(int argc, char** argv)
{
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (std::strcmp(argv[i], "--race") == 0 || std::strncmp(argv[i], "--race=", 7) == 0) {
            if (const TerminalRace race = AfxGetTerminalRace())
                return race(argc, argv, i);
        }
        const bool help = std::strcmp(argv[i], "--help") == 0;
        const bool version = std::strcmp(argv[i], "--version") == 0;
        if (!help && !version)
            continue;
        const std::string name = CommandName(argc, argv);
        const std::string answer = help ? UsageText(name) : VersionAnswer(name);
        // The answer waits for a slow reader (a terminal held with Ctrl+S, a
        // full pipe read later). One that did not arrive (a full disk, a
        // closed pipe) is said on stderr and is worth a failing status, as
        // with GNU programs.
        errno = 0;
        if (WriteWholeToStandardOutput(answer))
            return 0;
        const int error = errno;
        WriteToStandardError(name + ": write error" + (error ? std::string(": ") + std::strerror(error) : "") + "\n");
        return 1;
    }
    return -1;
}
