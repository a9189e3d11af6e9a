/*
 * Sorts command-line arguments into switches and plain names and turns them into a shell command,
 * file and printer details and start-up flags. ParseCommandLineArguments feeds the arguments in
 * order to ParseParam, which stores their effect in one object; the call marked last then settles
 * what depends on all of them. With no arguments that last step does not run and the object keeps
 * the values it had.
 */
#include "platform/CCommandLineInfo.h"

#include <algorithm>
#include <string_view>

namespace {

// Invariant, ASCII-only comparison: the switch names are ASCII, and other
// bytes must not match by some locale's rules.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

// Shell verbs are case-sensitive; the registration and automation switches
// are not.
bool IsSwitchName(std::string_view name)
{
    return name == "p" || name == "pt" || name == "dde" ||
           EqualsIgnoringCase(name, "Unregister") || EqualsIgnoringCase(name, "Unregserver") ||
           EqualsIgnoringCase(name, "Embedding") || EqualsIgnoringCase(name, "Automation");
}

}  // namespace

void CCommandLineInfo::ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast)
{
    if (pszParam == nullptr)
        pszParam = "";
    if (bFlag)
        ParseParamFlag(pszParam);
    else
        ParseParamNotFlag(pszParam);
    ParseLast(bLast);
}

void CCommandLineInfo::ParseParamFlag(const char* pszParam)
{
    const std::string_view name(pszParam);
    // A switch that matches no branch, such as PT in capitals, is ignored.
    if (name == "pt") {
        m_nShellCommand = FilePrintTo;
    } else if (name == "p") {
        m_nShellCommand = FilePrint;
    } else if (EqualsIgnoringCase(name, "Unregister") || EqualsIgnoringCase(name, "Unregserver")) {
        m_nShellCommand = AppUnregister;
    } else if (name == "dde") {
        m_nShellCommand = FileDDE;
    } else if (EqualsIgnoringCase(name, "Embedding")) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (EqualsIgnoringCase(name, "Automation")) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const char* pszParam)
{
    // Plain arguments fill the first slot still empty, and the printer slots only once pt has been
    // seen: pt, a.txt, lp1 gives file a.txt and printer lp1, while a second name without pt before
    // it is dropped.
    if (m_strFileName.empty())
        m_strFileName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
        m_strPrinterName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty())
        m_strDriverName = pszParam;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.empty())
        m_strPortName = pszParam;
}

void CCommandLineInfo::ParseLast(BOOL bLast)
{
    if (!bLast)
        return;
    // A file name alone means open; a switch that chose a command keeps it.
    if (m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void ParseCommandLineArguments(CCommandLineInfo& info, const std::vector<std::string>& args)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const BOOL last = (i + 1 == args.size()) ? TRUE : FALSE;
        // substr throws when it starts past the end, so an empty argument starts at 0.
        const std::string_view rest = std::string_view(arg).substr(arg.empty() ? 0 : 1);
        // A slash also begins absolute paths, so it marks a switch only before a known name: /pt
        // is a switch, /home/a.txt a file. A dash marks one whatever follows.
        if (arg.starts_with('-') || (arg.starts_with('/') && IsSwitchName(rest)))
            info.ParseParam(arg.c_str() + 1, TRUE, last);
        else
            info.ParseParam(arg.c_str(), FALSE, last);
    }
}
