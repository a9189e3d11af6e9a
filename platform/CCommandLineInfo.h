#pragma once

// The framework's command-line record: what the process was asked to do at
// start-up, filled argument by argument and carried out by the application.

#include <string>
#include <vector>

#include "platform/WinTypes.h"

class CCommandLineInfo {
public:
    enum ShellCommand {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing = -1,
    };

    virtual ~CCommandLineInfo() = default;

    // One argument. pszParam is a switch's name without its "-" or "/" when
    // bFlag is set, else a name; bLast marks the last argument. Shell switches
    // ("p", "pt", "dde") are case-sensitive, the others are not; unknown
    // switches are ignored. The first name is the file; with "pt" the next
    // three are the printer, the driver and the port; other names are ignored.
    virtual void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast);

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName{};  // bytes, as given
    std::string m_strPrinterName{};
    std::string m_strDriverName{};
    std::string m_strPortName{};

protected:
    void ParseParamFlag(const char* pszParam);
    void ParseParamNotFlag(const char* pszParam);
    void ParseLast(BOOL bLast);
};

// Hands each argument (without the program's own name) to info.ParseParam.
// An argument that begins with "-" is a switch named by the rest. One that
// begins with "/" is a switch only when the rest is one of the switch names
// above, in their letter-case rules; otherwise it is a name, so that absolute
// paths work. Nothing is split or unquoted: the shell has done that.
void ParseCommandLineArguments(CCommandLineInfo& info, const std::vector<std::string>& args);
