/*
 * Checks how a list of program arguments ends up in a CCommandLineInfo. One test feeds a table of
 * argument lists to ParseCommandLineArguments and compares the resulting fields with an expected
 * record, which covers what the arguments mean. The other overrides ParseParam to capture the
 * calls the parser makes, which covers how each argument is classified and handed over. The lists
 * hold arguments only, with no program name in front.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/CCommandLineInfo.h"

namespace {

using Command = CCommandLineInfo::ShellCommand;

// The defaults are the outcome of an empty argument list, so a table row names only the fields
// that its arguments change. Designated initialisers must follow declaration order, so moving a
// field here breaks rows that name it.
struct Expected {
    Command command = CCommandLineInfo::FileNew;
    std::string file{};
    std::string printer{};
    std::string driver{};
    std::string port{};
    BOOL embedded = FALSE;
    BOOL automated = FALSE;
    BOOL splash = TRUE;
};

struct Case {
    std::vector<std::string> args;
    Expected expected;
};

// The brackets show where each argument ends, even one with spaces: {"-p", "a"} gives "args: [-p]
// [a]".
std::string Describe(const std::vector<std::string>& args)
{
    std::string text = "args:";
    for (const std::string& arg : args)
        text += " [" + arg + "]";
    return text;
}

// Guards against switches read with the wrong letter-case rule, absolute paths
// taken for switches, names that land in the wrong field, and a command that a
// file name after it overrides.
TEST(CommandLineInfo, ArgumentListsGiveTheirRecord)
{
    // The prefixes differ when a switch is not recognised: "/P" becomes the file name, while "-P"
    // is dropped, so the "a" after it is opened. The letters of p and dde must match exactly, but
    // Unregister and Embedding match in either case. A file name turns only the default FileNew
    // into FileOpen, so "-p" wins before or after "a". After "-pt" the names fill file, printer,
    // driver and port in that order, and a fifth is ignored.
    const Case cases[] = {
        {{}, {}},
        {{"doc.tkr"}, {.command = CCommandLineInfo::FileOpen, .file = "doc.tkr"}},
        {{"/home/user/doc.tkr"}, {.command = CCommandLineInfo::FileOpen, .file = "/home/user/doc.tkr"}},
        {{"/home/user/a file.tkr"}, {.command = CCommandLineInfo::FileOpen, .file = "/home/user/a file.tkr"}},
        {{"caf\xE9.tkr"}, {.command = CCommandLineInfo::FileOpen, .file = "caf\xE9.tkr"}},
        {{"a", "b"}, {.command = CCommandLineInfo::FileOpen, .file = "a"}},
        {{"/p", "a"}, {.command = CCommandLineInfo::FilePrint, .file = "a"}},
        {{"-p", "a"}, {.command = CCommandLineInfo::FilePrint, .file = "a"}},
        {{"a", "-p"}, {.command = CCommandLineInfo::FilePrint, .file = "a"}},
        {{"-p"}, {.command = CCommandLineInfo::FilePrint}},
        {{"/P", "a"}, {.command = CCommandLineInfo::FileOpen, .file = "/P"}},
        {{"-P", "a"}, {.command = CCommandLineInfo::FileOpen, .file = "a"}},
        {{"-pt", "a", "printer", "driver", "port", "more"},
         {.command = CCommandLineInfo::FilePrintTo, .file = "a", .printer = "printer",
          .driver = "driver", .port = "port"}},
        {{"a", "/pt", "printer"},
         {.command = CCommandLineInfo::FilePrintTo, .file = "a", .printer = "printer"}},
        {{"/pt/a"}, {.command = CCommandLineInfo::FileOpen, .file = "/pt/a"}},
        {{"/dde"}, {.command = CCommandLineInfo::FileDDE}},
        {{"-dde", "a"}, {.command = CCommandLineInfo::FileDDE, .file = "a"}},
        {{"/DDE"}, {.command = CCommandLineInfo::FileOpen, .file = "/DDE"}},
        {{"-DDE"}, {}},
        {{"/Unregister"}, {.command = CCommandLineInfo::AppUnregister}},
        {{"/UNREGSERVER"}, {.command = CCommandLineInfo::AppUnregister}},
        {{"-unregister", "a"}, {.command = CCommandLineInfo::AppUnregister, .file = "a"}},
        {{"/Embedding"}, {.embedded = TRUE, .splash = FALSE}},
        {{"-automation"}, {.automated = TRUE, .splash = FALSE}},
        {{"-Embedding", "/Unregister"},
         {.command = CCommandLineInfo::AppUnregister, .embedded = TRUE, .splash = FALSE}},
        {{"/embedding", "a"},
         {.command = CCommandLineInfo::FileOpen, .file = "a", .embedded = TRUE, .splash = FALSE}},
        {{"-Register", "-x", "--p", "-"}, {}},
        {{"/"}, {.command = CCommandLineInfo::FileOpen, .file = "/"}},
        {{"/Embeddingx"}, {.command = CCommandLineInfo::FileOpen, .file = "/Embeddingx"}},
    };
    for (const Case& c : cases) {
        // A new record for each row, since parsing leaves unnamed fields alone and earlier results
        // would carry over.
        CCommandLineInfo info;
        ParseCommandLineArguments(info, c.args);
        const Expected& e = c.expected;
        EXPECT_EQ(info.m_nShellCommand, e.command) << Describe(c.args);
        EXPECT_EQ(info.m_strFileName, e.file) << Describe(c.args);
        EXPECT_EQ(info.m_strPrinterName, e.printer) << Describe(c.args);
        EXPECT_EQ(info.m_strDriverName, e.driver) << Describe(c.args);
        EXPECT_EQ(info.m_strPortName, e.port) << Describe(c.args);
        EXPECT_EQ(info.m_bRunEmbedded, e.embedded) << Describe(c.args);
        EXPECT_EQ(info.m_bRunAutomated, e.automated) << Describe(c.args);
        EXPECT_EQ(info.m_bShowSplash, e.splash) << Describe(c.args);
    }
}

// Guards against a record of the program's own that never sees the arguments
// through its override, or sees them with the wrong prefix, kind or end mark.
TEST(CommandLineInfo, EachArgumentReachesTheOverride)
{
    // The base ParseParam is not called, so only the calls are recorded and no switch is
    // interpreted.
    struct Recorder : CCommandLineInfo {
        std::vector<std::tuple<std::string, BOOL, BOOL>> calls;
        void ParseParam(const char* pszParam, BOOL bFlag, BOOL bLast) override
        {
            calls.emplace_back(pszParam, bFlag, bLast);
        }
    };
    Recorder recorder;
    ParseCommandLineArguments(recorder, {"-custom", "/p", "/usr/a", "b"});
    // Switches arrive without their prefix, even the unknown "custom", while "/usr/a" keeps its
    // slash and is no flag. Only the final argument has bLast set.
    const std::vector<std::tuple<std::string, BOOL, BOOL>> expected = {
        {"custom", TRUE, FALSE}, {"p", TRUE, FALSE}, {"/usr/a", FALSE, FALSE}, {"b", FALSE, TRUE}};
    EXPECT_EQ(recorder.calls, expected);
}

}  // namespace
