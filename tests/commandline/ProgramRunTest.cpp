#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <fcntl.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/PrivateHome.h"
#include "tests/support/SessionFree.h"

// What only the real process shows of a command line that ends the program
// without a window: its exit code, and the arguments as main() receives them,
// every one of them the program's and a file name's bytes untouched.
// What start-up does with each command line (no window, the messages, the
// profile afterwards) is the in-process command-line tests' business.

namespace {

std::string MakeFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    EXPECT_GE(fd, 0) << path;
    ::close(fd);
    return path;
}

struct Row {
    std::vector<std::string> arguments;
    // The file the run must leave as File1 of the profile; empty: not checked.
    std::string file1;
};

}  // namespace

// Each of these command lines ends the program at once with exit code 0; a
// file name reaches the recent-file list byte for byte, and words the toolkit
// would take for its own options are the program's.
TEST(ProgramRun, CommandLinesWithoutAWindowEndWithExitCodeZero)
{
    const PrivateHome home;
    const std::string plain = MakeFile(home.Path() + "/to print.txt");
    const std::string odd = MakeFile(home.Path() + "/caf\xe9\xff");
    std::vector<Row> rows = {
        {{"-dde"}, ""},
        {{"/p", plain}, ""},
        {{"-pt", plain, "printer", "driver", "port"}, ""},
        {{"-p", odd}, odd},
        {{"/Unregister", "/Embedding"}, ""},
    };
    // What the toolkit would take as its own options (and act on: a caption,
    // a mirrored menu, a position, a style, a platform) are the program's
    // arguments, parsed by its rules: the unknown switch is ignored and the
    // word after it is the file.
    for (const auto& [option, word] : std::vector<std::pair<std::string, std::string>>{
             {"-title", "f1"}, {"-reverse", "f2"}, {"-geometry", "10x10"},
             {"-style", "fusion"}, {"-platform", "offscreen"}, {"-qwindowtitle", "f3"}}) {
        const std::string file = MakeFile(home.Path() + "/" + word);
        rows.push_back({{"/p", option, file}, file});
    }
    Environment env = WithoutUsersSession(CurrentEnvironment());
    for (const auto& [name, value] : home.Variables())
        env[name] = value;
    env["QT_QPA_PLATFORM"] = "offscreen";
    for (const Row& row : rows) {
        std::string shown;
        for (const std::string& word : row.arguments)
            shown += " " + word;
        SCOPED_TRACE(shown);
        ::unlink(home.ProfilePath().c_str());
        std::vector<std::string> argv{TEKRUM_PROGRAM};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        ChildProcess program(argv, env);
        ASSERT_TRUE(program.Started());
        const std::optional<ExitStatus> status = program.Wait(std::chrono::seconds(20));
        ASSERT_TRUE(status.has_value()) << "it did not end";
        EXPECT_TRUE(status->exited) << "signal " << status->signal << "\n" << program.Output();
        EXPECT_EQ(status->code, 0) << program.Output();
        if (!row.file1.empty()) {
            const QVariant value =
                QSettings(QString::fromStdString(home.ProfilePath()), QSettings::IniFormat)
                    .value(QStringLiteral("Recent File List/File1"));
            const QByteArray bytes = value.typeId() == QMetaType::QByteArray
                                         ? value.toByteArray()
                                         : value.toString().toUtf8();
            EXPECT_EQ(bytes.toStdString(), row.file1);
        }
    }
    // The temporary folder cannot remove a name it cannot spell.
    ::unlink(odd.c_str());
}

// Deleting the settings needs no window: without any display the program
// still deletes them, says on standard output what its box would have said
// (nothing with /Embedding, which shows no box) and ends with 0. Guards
// against the start-up's no-display exit (status 1, settings left) and
// against a box nobody can see or close.
TEST(ProgramRun, UnregisterWithoutADisplayDeletesTheSettingsAndSaysSoOnStandardOutput)
{
    const std::string boxText =
        "ｼｽﾃﾑ ﾚｼﾞｽﾄﾘ ｴﾝﾄﾘは削除されています。また、INI ﾌｧｲﾙがある場合は、INI ﾌｧｲﾙも削除されました。\n";
    struct UnregisterRow {
        std::vector<std::string> arguments;
        std::string printed;
    };
    const UnregisterRow rows[] = {
        {{"/Unregister"}, boxText},
        {{"-unregserver", "/Embedding"}, ""},
    };
    for (const UnregisterRow& row : rows) {
        SCOPED_TRACE(row.arguments.front());
        const PrivateHome home;
        Environment env = WithoutUsersSession(CurrentEnvironment());
        for (const auto& [name, value] : home.Variables())
            env[name] = value;
        {
            QSettings profile(QString::fromStdString(home.ProfilePath()), QSettings::IniFormat);
            profile.setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("/old"));
        }
        ASSERT_EQ(::access(home.ProfilePath().c_str(), F_OK), 0);

        std::vector<std::string> argv{TEKRUM_PROGRAM};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        ChildProcess program(argv, env);
        ASSERT_TRUE(program.Started());
        const std::optional<ExitStatus> status = program.Wait(std::chrono::seconds(20));
        ASSERT_TRUE(status.has_value()) << "it did not end";
        EXPECT_TRUE(status->exited) << "signal " << status->signal;
        EXPECT_EQ(status->code, 0) << program.Stderr();
        EXPECT_NE(::access(home.ProfilePath().c_str(), F_OK), 0) << "the settings are still there";
        EXPECT_EQ(program.Stdout(), row.printed);
        EXPECT_EQ(program.Stderr(), "");
    }
}
