#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AppHarness.h"
#include "StartupFixture.h"
#include "app/CTekRumPalvoApp.h"
#include "platform/CDocTemplate.h"
#include "platform/CDocument.h"
#include "tests/support/FifoGuard.h"
#include "tests/support/ModalDriver.h"

namespace {

const char* const Recent = "Recent File List";

// Counts the top-level windows shown while it lives.
class ShowCounter : public QObject {
public:
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            ++shown;
        return false;
    }
};

class CommandLine : public StartupFixture {
protected:
    static CDocument* Document(AppHarness& h)
    {
        const auto& templates = h.App().GetDocTemplates();
        return templates.empty() ? nullptr : templates.front()->GetOnlyDocument();
    }
};

}  // namespace

// No file, only the automation switches, or switches that are not the shell
// verbs in their exact letter case: a new document and the window, shown.
TEST_F(CommandLine, WithoutAFileTheProgramStartsWithANewDocument)
{
    const std::vector<std::vector<std::string>> rows = {
        {}, {"-Embedding"}, {"/Automation"}, {"-EMBEDDING"}, {"/automation"}, {"-DDE"},
        {"-P"}, {"-unknown"},
    };
    for (const auto& args : rows) {
        const std::string shown = args.empty() ? "(nothing)" : args.front();
        const modal::BoxWatch watch;
        AppHarness h(args);
        EXPECT_EQ(h.InitInstanceResult(), std::optional<bool>(true)) << shown;
        ASSERT_NE(h.FrameWidget(), nullptr) << shown;
        EXPECT_TRUE(h.FrameWidget()->isVisible()) << shown;
        ASSERT_NE(Document(h), nullptr) << shown;
        EXPECT_EQ(Document(h)->GetTitle(), "\x96\xb3\x91\xe8") << shown;  // 無題 in CP932
        EXPECT_EQ(Document(h)->GetPathName(), "") << shown;
        EXPECT_EQ(watch.Texts(), QStringList()) << shown;
    }
}

// A file name, absolute, relative, with blanks (the shell hands it over
// whole) or after a slash that is not a switch: the file is the document,
// the window is shown, and the full path is File1 after exit.
TEST_F(CommandLine, AFileNameOpensThatFile)
{
    const QString spaced = MakeDocument(QStringLiteral("my race.txt"), "content");
    const QString plain = MakeDocument(QStringLiteral("plain"));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_documents.path()));
    struct Row {
        std::vector<std::string> args;
        QString opened;
    };
    const Row rows[] = {
        {{Bytes(spaced)}, spaced},
        {{"plain"}, plain},
        {{"./sub/../plain"}, plain},
        {{"-Embedding", Bytes(plain)}, plain},
        {{Bytes(plain), "second name is ignored"}, plain},
    };
    for (const Row& row : rows) {
        RemoveProfile();
        {
            const modal::BoxWatch watch;
            AppHarness h(row.args);
            EXPECT_EQ(h.InitInstanceResult(), std::optional<bool>(true)) << row.args.front();
            ASSERT_NE(h.FrameWidget(), nullptr);
            EXPECT_TRUE(h.FrameWidget()->isVisible());
            ASSERT_NE(Document(h), nullptr);
            EXPECT_EQ(Document(h)->GetPathName(), Bytes(row.opened));
            EXPECT_EQ(Document(h)->GetTitle(), Bytes(QFileInfo(row.opened).fileName()));
            EXPECT_EQ(watch.Texts(), QStringList());
        }
        EXPECT_EQ(ProfileValue(Recent, "File1"), Bytes(row.opened)) << row.args.front();
    }
    QDir::setCurrent(previous);
}

// File names are bytes: one that is not valid UTF-8 opens that very file and
// comes back from the profile byte for byte.
TEST_F(CommandLine, ANameThatIsNotUtf8OpensTheRightFile)
{
    const std::string name = Bytes(m_documents.path()) + "/caf\xe9-\xff.txt";
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    {
        AppHarness h({name});
        EXPECT_EQ(h.InitInstanceResult(), std::optional<bool>(true));
        ASSERT_NE(Document(h), nullptr);
        EXPECT_EQ(Document(h)->GetPathName(), name);
    }
    EXPECT_EQ(ProfileValue(Recent, "File1"), name);
    // The temporary folder cannot remove a name it cannot spell.
    ::unlink(name.c_str());
}

// A file that cannot be opened (missing, a folder, below a file, a dangling
// or looping link, a name too long for the file system, a name that is not
// UTF-8): the file-error message with its reason, captioned with the
// application's title; then start-up ends without a window, and the profile
// is still written.
TEST_F(CommandLine, AFileThatCannotBeOpenedEndsWithoutAWindow)
{
    const QString missing = DocumentPath(QStringLiteral("missing.txt"));
    const QString folder = m_documents.path();
    const QString file = MakeDocument(QStringLiteral("file"));
    const QString dangling = DocumentPath(QStringLiteral("dangling"));
    ASSERT_TRUE(QFile::link(missing, dangling));
    const QString loop = DocumentPath(QStringLiteral("loop"));
    ASSERT_TRUE(QFile::link(loop, loop));
    // Names the file system refuses: one step longer than a name may be, and a
    // path longer than a path may be.
    const std::string longStep = Bytes(folder) + "/" + std::string(NAME_MAX + 1, 'n');
    std::string longPath = Bytes(folder);
    while (longPath.size() <= PATH_MAX)
        longPath += "/" + std::string(200, 'p');
    const QString failed = QStringLiteral("ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。");
    struct Row {
        std::string path;
        QString message;
    };
    const Row rows[] = {
        {Bytes(missing), missing + QStringLiteral(" が見つかりません。")},
        {Bytes(folder), folder + QStringLiteral(" はﾃﾞｨﾚｸﾄﾘです。ﾌｧｲﾙとして開くことはできません。")},
        {Bytes(file) + "/below", file + QStringLiteral("/below が見つかりません。")},
        {Bytes(dangling), dangling + QStringLiteral(" が見つかりません。")},
        {Bytes(loop), loop + QStringLiteral(" が見つかりません。")},
        {longStep, failed},
        {longPath, failed},
        // Each byte that is no UTF-8 shows as the substitute character.
        {Bytes(folder) + "/caf\xe9-\xff",
         folder + QStringLiteral("/caf\uFFFD-\uFFFD が見つかりません。")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path.substr(0, 300));
        RemoveProfile();
        const modal::BoxWatch watch;
        {
            AppHarness h({row.path});
            EXPECT_EQ(h.InitInstanceResult(), std::optional<bool>(false));
            EXPECT_EQ(h.Frame(), nullptr);
            EXPECT_EQ(Document(h), nullptr);
        }
        ASSERT_EQ(watch.Seen().size(), 1u);
        EXPECT_EQ(watch.Seen().front().title, QStringLiteral("TekRumPalvo"));
        EXPECT_EQ(watch.Seen().front().text, row.message);
        EXPECT_TRUE(ProfileExists());
        EXPECT_EQ(ProfileValue(Recent, "File1"), std::nullopt);
    }
}

// Files that are no regular files open as any file does, since nothing is
// read: a FIFO without a writer (a guard releases an open that waits for one,
// so that the test fails instead of hanging) and a device.
TEST_F(CommandLine, AFifoOrADeviceOpensWithoutWaiting)
{
    const QString fifo = DocumentPath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(Bytes(fifo).c_str(), 0600), 0);
    for (const std::string& path : {Bytes(fifo), std::string("/dev/null")}) {
        RemoveProfile();
        const modal::BoxWatch watch;
        std::optional<bool> started;
        std::string opened;
        const bool returnedAtOnce = ReturnsWithoutWaitingOnFifo(Bytes(fifo), O_WRONLY, [&] {
            AppHarness h({path});
            started = h.InitInstanceResult();
            opened = Document(h) ? Document(h)->GetPathName() : "";
        });
        EXPECT_TRUE(returnedAtOnce) << path;
        EXPECT_EQ(started, std::optional<bool>(true)) << path;
        EXPECT_EQ(opened, path);
        EXPECT_EQ(watch.Texts(), QStringList()) << path;
        EXPECT_EQ(ProfileValue(Recent, "File1"), path);
    }
}

// Print, with or without the printer's names: the document opens in a frame
// that is never shown, nothing handles the print command, start-up ends, and
// the file is File1 afterwards. A file that cannot be opened still gets its
// message.
TEST_F(CommandLine, PrintOpensTheFileUnseenAndEnds)
{
    const QString doc = MakeDocument(QStringLiteral("print me"));
    const std::vector<std::vector<std::string>> rows = {
        {"-p", Bytes(doc)},
        {"/p", Bytes(doc)},
        {"/pt", Bytes(doc), "printer", "driver", "port"},
        {"-pt", Bytes(doc), "printer", "driver", "port"},
    };
    for (const auto& args : rows) {
        RemoveProfile();
        const ShowCounter windows;
        const modal::BoxWatch watch;
        {
            AppHarness h(args);
            EXPECT_EQ(h.InitInstanceResult(), std::optional<bool>(false)) << args.front();
            EXPECT_EQ(h.Frame(), nullptr);
        }
        EXPECT_EQ(windows.shown, 0) << args.front();
        EXPECT_EQ(watch.Texts(), QStringList()) << args.front();
        EXPECT_EQ(ProfileValue(Recent, "File1"), Bytes(doc)) << args.front();
    }

    const modal::BoxWatch watch;
    {
        AppHarness h({"-p", Bytes(DocumentPath(QStringLiteral("missing")))});
        EXPECT_EQ(h.InitInstanceResult(), std::optional<bool>(false));
    }
    EXPECT_EQ(watch.Seen().size(), 1);
}

// Unregister: the profile file goes (and the company folder with it when
// nothing else is left there), the message says so unless Embedding is also
// given, and exit writes nothing back.
TEST_F(CommandLine, UnregisterRemovesTheProfileForGood)
{
    const QString done = QStringLiteral(
        "ｼｽﾃﾑ ﾚｼﾞｽﾄﾘ ｴﾝﾄﾘは削除されています。また、INI ﾌｧｲﾙがある場合は、INI ﾌｧｲﾙも削除されました。");
    struct Row {
        std::vector<std::string> args;
        bool message;
    };
    const Row rows[] = {
        {{"/Unregister"}, true},
        {{"-UNREGSERVER"}, true},
        {{"-unregister", "-Embedding"}, false},
        {{"/Embedding", "/Unregserver"}, false},
    };
    for (const Row& row : rows) {
        WriteProfile("[Recent%20File%20List]\nFile1=/tmp/x\n[Settings]\nPreviewPages=3\n");
        const modal::BoxWatch watch;
        {
            AppHarness h(row.args);
            EXPECT_EQ(h.InitInstanceResult(), std::optional<bool>(false));
            EXPECT_EQ(h.Frame(), nullptr);
            EXPECT_FALSE(ProfileExists());
        }
        EXPECT_FALSE(ProfileExists()) << row.args.front();
        EXPECT_FALSE(QFileInfo::exists(CompanyFolder())) << row.args.front();
        if (row.message) {
            ASSERT_EQ(watch.Seen().size(), 1) << row.args.front();
            EXPECT_EQ(watch.Seen().front().title, QStringLiteral("TekRumPalvo"));
            EXPECT_EQ(watch.Seen().front().text, done);
        } else {
            EXPECT_EQ(watch.Texts(), QStringList()) << row.args.front();
        }
    }
}

// Another program's profile in the same company folder keeps the folder.
TEST_F(CommandLine, UnregisterLeavesOtherProfilesOfTheCompany)
{
    WriteProfile("[Settings]\nPreviewPages=3\n");
    QFile other(CompanyFolder() + QStringLiteral("/Other.conf"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("[a]\nb=c\n");
    other.close();
    {
        const modal::BoxWatch watch;
        AppHarness h({"-Unregister", "-Embedding"});
    }
    EXPECT_FALSE(ProfileExists());
    EXPECT_TRUE(other.exists());
}

// dde: no document and no window; start-up ends, and the profile is written
// back as after any run, with nothing in it.
TEST_F(CommandLine, DdeEndsWithoutDocumentOrWindow)
{
    const modal::BoxWatch watch;
    {
        AppHarness h({"/dde"});
        EXPECT_EQ(h.InitInstanceResult(), std::optional<bool>(false));
        EXPECT_EQ(h.Frame(), nullptr);
        EXPECT_EQ(Document(h), nullptr);
    }
    EXPECT_EQ(watch.Texts(), QStringList());
    EXPECT_TRUE(ProfileExists());
    EXPECT_EQ(ProfileGroups(), QStringList());
}
