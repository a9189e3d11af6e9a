#include "platform/startup/ConsoleAnswers.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/ConsoleCommand.h"
#include "platform/FrameworkIds.h"
#include "platform/ProgramName.h"
#include "platform/ResourceLookup.h"
#include "platform/process/ConsoleOutput.h"

namespace {

// A text of the program's string table as the console shows it; none when the
// table has no such row.
std::optional<QString> ProgramText(UINT id)
{
    const StringResource* row = FindStringResource(id);
    if (!row)
        return std::nullopt;
    return QString::fromUtf16(row->text.data(), static_cast<qsizetype>(row->text.size()));
}

std::string VersionText()
{
    const auto& v = ProgramVersion().productVersion;
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
           std::to_string(v[3]);
}

// As GNU programs answer --version: the name and the version, then what the
// program says of its copyright and licence.
std::string VersionAnswer(const std::string& name)
{
    const QString notice = ProgramText(AFX_IDS_VERSION_NOTICE).value_or(QString());
    return name + " " + VersionText() + "\n" + notice.toLocal8Bit().toStdString();
}

std::optional<std::string> UsageAnswer(const std::string& name)
{
    std::optional<QString> usage = ProgramText(AFX_IDS_USAGE);
    if (!usage)
        return std::nullopt;
    usage->replace(QLatin1String("%1"), QString::fromLocal8Bit(name.c_str()));
    return usage->toLocal8Bit().toStdString();
}

}  // namespace

int AnswerOnConsole(int argc, char** argv)
{
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (const ConsoleCommand command = AfxFindConsoleCommand(argv[i]))
            return command(argc, argv, i);
        const bool help = std::strcmp(argv[i], "--help") == 0;
        const bool version = std::strcmp(argv[i], "--version") == 0;
        if (!help && !version)
            continue;
        const std::string name = AfxCommandName(argv[0]);
        const std::optional<std::string> answer = help ? UsageAnswer(name) : VersionAnswer(name);
        if (!answer)
            continue;
        // The answer waits for a slow reader (a terminal held with Ctrl+S, a
        // full pipe read later). One that did not arrive (a full disk, a
        // closed pipe) is said on stderr and is worth a failing status, as
        // with GNU programs.
        errno = 0;
        if (WriteWholeToStandardOutput(*answer))
            return 0;
        const int error = errno;
        WriteToStandardError(name + ": write error" + (error ? std::string(": ") + std::strerror(error) : "") + "\n");
        return 1;
    }
    return -1;
}
