#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QVariant>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The program, run with the given argument bytes, a settings folder of the
// test's own and the offscreen platform. nullopt when it did not end in time
// (it is then killed) or did not end normally.
std::optional<int> RunProgram(const std::vector<std::string>& arguments, const QString& config,
                              const QString& runtime)
{
    std::vector<std::string> words{TEKRUM_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        if (!entry.starts_with("XDG_CONFIG_HOME=") && !entry.starts_with("XDG_RUNTIME_DIR=") &&
            !entry.starts_with("QT_QPA_PLATFORM="))
            env.push_back(entry);
    }
    env.push_back("XDG_CONFIG_HOME=" + QFile::encodeName(config).toStdString());
    env.push_back("XDG_RUNTIME_DIR=" + QFile::encodeName(runtime).toStdString());
    env.push_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (child < 0)
        return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return std::nullopt;
        }
        ::poll(nullptr, 0, 10);  // until the child has ended
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(Config());
        QDir().mkpath(Runtime());
        QFile::setPermissions(Runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString Config() const { return m_home.filePath(QStringLiteral("config")); }
    QString Runtime() const { return m_home.filePath(QStringLiteral("runtime")); }
    QString CompanyFolder() const
    {
        return Config() + QStringLiteral("/Local AppWizard-Generated Applications");
    }
    QString Profile() const { return CompanyFolder() + QStringLiteral("/TekRumPalvo.conf"); }

    std::optional<int> Run(const std::vector<std::string>& arguments) const
    {
        return RunProgram(arguments, Config(), Runtime());
    }

    // A value from the profile file as bytes; nullopt when it is not there.
    std::optional<QByteArray> Value(const QString& key) const
    {
        QSettings settings(Profile(), QSettings::IniFormat);
        const QVariant value = settings.value(key);
        if (!value.isValid())
            return std::nullopt;
        return value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                       : value.toString().toUtf8();
    }

    std::string MakeFile(const std::string& name) const
    {
        const std::string path = QFile::encodeName(m_home.path()).toStdString() + "/" + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
        EXPECT_GE(fd, 0) << path;
        ::close(fd);
        return path;
    }

    void WriteProfile(const QByteArray& content) const
    {
        QDir().mkpath(CompanyFolder());
        QFile file(Profile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir m_home;
};

}  // namespace

// dde: no window at all; the program ends at once with exit code 0 and
// leaves the profile as any run does.
TEST_F(ProgramRun, DdeEndsAtOnceWithExitCodeZero)
{
    EXPECT_EQ(Run({"-dde"}), std::optional<int>(0));
    EXPECT_TRUE(QFileInfo::exists(Profile()));
    EXPECT_EQ(QSettings(Profile(), QSettings::IniFormat).childGroups(), QStringList());
}

// Print, with and without the printer's names: no window, exit code 0, and
// the file is File1 afterwards, byte for byte even when its name is not UTF-8.
TEST_F(ProgramRun, PrintEndsAndRemembersTheFile)
{
    const std::string plain = MakeFile("to print.txt");
    const std::string odd = MakeFile("caf\xe9\xff");
    const std::vector<std::vector<std::string>> rows = {
        {"/p", plain},
        {"-pt", plain, "printer", "driver", "port"},
        {"-p", odd},
    };
    for (const auto& args : rows) {
        QFile::remove(Profile());
        EXPECT_EQ(Run(args), std::optional<int>(0)) << args[1];
        EXPECT_EQ(Value(QStringLiteral("Recent File List/File1")),
                  std::optional<QByteArray>(QByteArray::fromStdString(args[1])))
            << args[1];
    }
    // The temporary folder cannot remove a name it cannot spell.
    ::unlink(odd.c_str());
}

// Unregister with Embedding: no message, the profile and its company folder
// gone, nothing written back, exit code 0.
TEST_F(ProgramRun, UnregisterRemovesTheProfileAndEnds)
{
    WriteProfile("[Recent%20File%20List]\nFile1=/tmp/x\n[Settings]\nPreviewPages=3\n");
    EXPECT_EQ(Run({"/Unregister", "/Embedding"}), std::optional<int>(0));
    EXPECT_FALSE(QFileInfo::exists(Profile()));
    EXPECT_FALSE(QFileInfo::exists(CompanyFolder()));
}

// The command line is the program's alone: what the toolkit would take as
// its own options (and act on: a caption, a mirrored menu, a position, a
// style, a platform) are the program's arguments, parsed by its rules. The
// unknown switch is ignored and the word after it is the file.
TEST_F(ProgramRun, ToolkitOptionsAreThePrograms)
{
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"-title", "f1"},      {"-reverse", "f2"},          {"-geometry", "10x10"},
        {"-style", "fusion"},  {"-platform", "offscreen"},  {"-qwindowtitle", "f3"},
    };
    for (const auto& [option, word] : rows) {
        const std::string doc = MakeFile(word);
        QFile::remove(Profile());
        EXPECT_EQ(Run({"/p", option, doc}), std::optional<int>(0)) << option;
        EXPECT_EQ(Value(QStringLiteral("Recent File List/File1")),
                  std::optional<QByteArray>(QByteArray::fromStdString(doc)))
            << option;
    }
}
