#include "platform/CommandLineAnswers.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Resources.h"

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

// As GNU programs answer --version: the name (the program's, whatever it
// was started by), the version, who holds the copyright and the licence.
void PrintVersion()
{
    std::printf(
        "tekrumpalvo %s\n"
        "Copyright (C) 2026 The TekRumPalvo developers\n"
        "License MIT: <https://opensource.org/licenses/MIT>\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        VersionText().c_str());
}

void PrintUsage(const std::string& name)
{
    const char* n = name.c_str();
    std::printf(
        "Usage: %s [file]\n"
        "       %s /p file | /pt file [printer driver port]\n"
        "       %s /dde | /Unregister | /Unregserver\n"
        "       %s --help | --version\n"
        "\n"
        "Tells your PC's fortune by a car race. A file named on the command line is\n"
        "opened as the (always empty) document and enters the recent-file list.\n"
        "\n"
        "  /p file, /pt file ...      open the file without a window, and end\n"
        "  /dde                       end at once\n"
        "  /Unregister, /Unregserver  delete the settings, and end\n"
        "  /Embedding, /Automation    accepted; they change nothing\n"
        "  --help                     show this text\n"
        "  --version                  show the version\n"
        "\n"
        "Switches begin with - or with /; an argument that begins with / and is not a\n"
        "switch name is a file. Other switches are ignored. The display is chosen by\n"
        "the environment (DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM), not by options.\n"
        "\n"
        "Settings: $XDG_CONFIG_HOME/Local AppWizard-Generated Applications/TekRumPalvo.conf\n"
        "(~/.config/... when XDG_CONFIG_HOME is unset), written when the program ends.\n",
        n, n, n, n);
}

}  // namespace

int AnswerCommandLineQuestion(int argc, char** argv)
{
    for (int i = 1; i < argc && argv[i]; ++i) {
        const bool help = std::strcmp(argv[i], "--help") == 0;
        const bool version = std::strcmp(argv[i], "--version") == 0;
        if (!help && !version)
            continue;
        // An answer that did not arrive (a full disk, a closed pipe) is said
        // on stderr and is worth a failing status, as with GNU programs.
        errno = 0;
        if (help)
            PrintUsage(CommandName(argc, argv));
        else
            PrintVersion();
        if (std::fflush(stdout) == 0 && !std::ferror(stdout))
            return 0;
        const int error = errno;
        std::fprintf(stderr, "%s: write error%s%s\n", CommandName(argc, argv).c_str(),
                     error ? ": " : "", error ? std::strerror(error) : "");
        return 1;
    }
    return -1;
}
