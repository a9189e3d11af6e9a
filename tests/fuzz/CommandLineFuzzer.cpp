// The command line as the program receives it: the input is the argument
// vector, its arguments separated by NUL bytes (the one byte an argument
// cannot hold), handed to the application and parsed into its record.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CCommandLineInfo.h"
#include "platform/CWinApp.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool IsOneOf(const std::string& name, const std::vector<std::string>& args)
{
    for (const std::string& arg : args)
        if (arg == name)
            return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> args;
    if (size > 0) {
        args.emplace_back();
        for (std::size_t i = 0; i < size; ++i) {
            if (data[i] == 0)
                args.emplace_back();
            else
                args.back().push_back(static_cast<char>(data[i]));
        }
    }

    std::string program = "/usr/games/tekrumpalvo";
    std::vector<char*> argv{program.data()};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    CWinApp app;
    app.SetCurrentHandles(static_cast<int>(argv.size() - 1), argv.data());
    CCommandLineInfo info;
    app.ParseCommandLine(info);

    // Every name the record holds is one whole argument, never a piece of one.
    for (const std::string* name : {&info.m_strFileName, &info.m_strPrinterName,
                                    &info.m_strDriverName, &info.m_strPortName})
        Check(name->empty() || IsOneOf(*name, args));
    Check(info.m_nShellCommand != CCommandLineInfo::FileOpen || !info.m_strFileName.empty());
    Check(info.m_nShellCommand != CCommandLineInfo::FileNew || info.m_strFileName.empty());
    if (!args.empty())
        Check(info.m_bShowSplash == !(info.m_bRunEmbedded || info.m_bRunAutomated));
    return 0;
}
