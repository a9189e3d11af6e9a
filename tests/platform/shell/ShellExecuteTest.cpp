#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/CWnd.h"
#include "platform/MessageMap.h"
#include "platform/ShellExecute.h"
#include "platform/text/ShiftJis.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/UrlOpenRecorder.h"

namespace {

// A window that writes down the opener failures it is told of, and what its
// timer does meanwhile.
class OpenerOwner : public CWnd {
public:
    std::vector<WPARAM> m_failures;
    int m_ticks = 0;

    LRESULT OnOpenerFailed(WPARAM wParam, LPARAM)
    {
        m_failures.push_back(wParam);
        return 0;
    }
    void OnTimer(UINT_PTR nIDEvent)
    {
        ++m_ticks;
        CWnd::OnTimer(nIDEvent);
    }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(OpenerOwner, CWnd)
    ON_MESSAGE(WM_SHELLEXECUTEFAILED, &OpenerOwner::OnOpenerFailed)
    ON_WM_TIMER()
END_MESSAGE_MAP()

// What the process writes on its standard error meanwhile, kept off the
// test's own output.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        if (m_file.open()) {
            m_saved = ::dup(STDERR_FILENO);
            ::dup2(m_file.handle(), STDERR_FILENO);
        }
    }
    ~StderrCapture() { Restore(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    std::string Text()
    {
        Restore();
        QFile file(m_file.fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("?");
    }

private:
    void Restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

std::unique_ptr<OpenerOwner> MakeOwner()
{
    auto owner = std::make_unique<OpenerOwner>();
    owner->CreateEx(0, nullptr, "owner", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr,
                    0);
    return owner;
}

// A folder of its own as the current directory, with page.html in it and in
// its subfolder docs/.
class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
        ASSERT_TRUE(QDir().mkdir("docs"));
        Touch("page.html");
        Touch("docs/page.html");
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    static void Touch(const QString& name)
    {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    }
    QUrl UrlOf(const QString& relative) const
    {
        return QUrl::fromLocalFile(m_dir.path() + "/" + relative);
    }

    QTemporaryDir m_dir;
    QString m_previous;
};

}  // namespace

// Where the name is looked for and what reaches the handler: a name resolved
// against the wrong folder, or handed over unresolved, opens another file or none.
TEST_F(ShellExecuteTest, OpensTheResolvedFileOrSaysWhyNot)
{
    const std::string absolute = (m_dir.path() + "/docs/page.html").toStdString();
    struct Case {
        const char* verb;
        const char* file;
        const char* dir;
        INT_PTR result;  // 0: any success
        const char* opened;  // relative to the folder; nullptr: nothing opened
    };
    const Case cases[] = {
        {"open", "page.html", nullptr, 0, "page.html"},
        {nullptr, "page.html", nullptr, 0, "page.html"},
        {"open", "page.html", "", 0, "page.html"},
        {"open", "page.html", "docs", 0, "docs/page.html"},
        {"open", "docs/../page.html", nullptr, 0, "page.html"},
        {"open", absolute.c_str(), nullptr, 0, "docs/page.html"},
        {"open", "missing.html", nullptr, ERROR_FILE_NOT_FOUND, nullptr},
        {"open", "page.html", "nowhere", ERROR_PATH_NOT_FOUND, nullptr},
        {"open", "nowhere/page.html", nullptr, ERROR_PATH_NOT_FOUND, nullptr},
        {"open", "", nullptr, ERROR_FILE_NOT_FOUND, nullptr},
        {"open", nullptr, nullptr, ERROR_FILE_NOT_FOUND, nullptr},
        {"print", "page.html", nullptr, SE_ERR_NOASSOC, nullptr},
        {"edit", "page.html", nullptr, SE_ERR_NOASSOC, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.verb ? c.verb : "(no verb)") + " " +
                     (c.file ? c.file : "(no file)") + " in " + (c.dir ? c.dir : "(no dir)"));
        UrlOpenRecorder recorder;
        const INT_PTR result = ShellExecuteA(nullptr, c.verb, c.file, nullptr, c.dir, SW_SHOW);
        if (c.result == 0)
            EXPECT_GT(result, 32);
        else
            EXPECT_EQ(result, c.result);
        if (c.opened) {
            ASSERT_EQ(recorder.Urls().size(), 1);
            EXPECT_EQ(recorder.Urls().front(), UrlOf(c.opened));
        } else {
            EXPECT_TRUE(recorder.Urls().isEmpty());
        }
    }
}

// The name comes as the program's CP932 bytes; read as anything else it names
// a file that does not exist.
TEST_F(ShellExecuteTest, JapaneseNameIsDecodedFromCp932)
{
    const QString name = QString::fromUtf8("ヘルプ.html");
    Touch(name);
    UrlOpenRecorder recorder;
    EXPECT_GT(ShellExecuteA(nullptr, "open", EncodeShiftJis(name).c_str(), nullptr, nullptr,
                            SW_SHOW),
              32);
    ASSERT_EQ(recorder.Urls().size(), 1);
    EXPECT_EQ(recorder.Urls().front(), UrlOf(name));
}

// The current directory is read at each call: a program that changes folder
// (or a test that removes the file) sees the change at once.
TEST_F(ShellExecuteTest, EachCallLooksAgain)
{
    UrlOpenRecorder recorder;
    EXPECT_GT(ShellExecuteA(nullptr, "open", "page.html", nullptr, nullptr, SW_SHOW), 32);
    // Read (and so waited for) before the next opener starts: two openers
    // running at once write their lines in whichever order they get to it.
    EXPECT_EQ(recorder.Urls(), QList<QUrl>{UrlOf("page.html")});
    ASSERT_TRUE(QFile::remove("page.html"));
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "page.html", nullptr, nullptr, SW_SHOW),
              ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(QDir::setCurrent("docs"));
    EXPECT_GT(ShellExecuteA(nullptr, "open", "page.html", nullptr, nullptr, SW_SHOW), 32);
    EXPECT_EQ(recorder.Urls(), (QList<QUrl>{UrlOf("page.html"), UrlOf("docs/page.html")}));
}

// A file the user may not read would only make the handler fail later.
TEST_F(ShellExecuteTest, UnreadableFileIsAccessDenied)
{
    // Made out here: the unprivileged part could not write the stand-in.
    UrlOpenRecorder recorder;
    RunUnprivileged(m_dir.path().toStdString(), [&] {
        ASSERT_TRUE(QFile::setPermissions("page.html", QFileDevice::WriteOwner));
        EXPECT_EQ(ShellExecuteA(nullptr, "open", "page.html", nullptr, nullptr, SW_SHOW),
                  ERROR_ACCESS_DENIED);
        EXPECT_TRUE(recorder.Urls().isEmpty());
    });
}

// Without the desktop's opener there is nobody to show the file: a failure at
// once, not a success that never shows anything.
TEST_F(ShellExecuteTest, NoOpenerOnThePathIsNoAssociation)
{
    const QTemporaryDir empty;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(empty.path()));
    const INT_PTR result = ShellExecuteA(nullptr, "open", "page.html", nullptr, nullptr, SW_SHOW);
    qputenv("PATH", path);
    EXPECT_EQ(result, SE_ERR_NOASSOC);
    EXPECT_TRUE(UrlOpenRecorder::NoChildLeft());
}

// The opener's verdict comes when it ends: success at once for an opener
// that ends well, the failure told to the owner once when it ends badly (no
// handler for the type, a handler that failed, no such file), and always
// after it has been reaped.
TEST_F(ShellExecuteTest, OpenerThatEndsBadlyIsToldToTheOwnerOnce)
{
    struct Row {
        int exitCode;
        std::vector<WPARAM> failures;
    };
    const Row rows[] = {
        {0, {}},
        {2, {static_cast<WPARAM>(ERROR_FILE_NOT_FOUND)}},
        {3, {static_cast<WPARAM>(SE_ERR_NOASSOC)}},
        {4, {static_cast<WPARAM>(SE_ERR_NOASSOC)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exitCode);
        const UrlOpenRecorder recorder(row.exitCode);
        auto owner = MakeOwner();
        EXPECT_GT(ShellExecuteA(owner.get(), "open", "page.html", nullptr, nullptr, SW_SHOW), 32);
        EXPECT_TRUE(owner->m_failures.empty()) << "told before the opener could end";
        ASSERT_EQ(recorder.Urls(), QList<QUrl>{UrlOf("page.html")});
        QTest::qWait(50);  // anything told twice would come now
        EXPECT_EQ(owner->m_failures, row.failures);
        owner->DestroyWindow();
    }
}

// An opener that takes its time (or waits for the browser it started): no
// failure, the program goes on meanwhile (its timers tick), and the opener
// is reaped when it ends. An owner gone meanwhile is not told at all.
TEST_F(ShellExecuteTest, OpenerStillRunningIsSuccessAndIsReapedWhenItEnds)
{
    const UrlOpenRecorder recorder(3, 2);
    auto owner = MakeOwner();
    owner->SetTimer(1, 10);
    QElapsedTimer clock;
    clock.start();
    EXPECT_GT(ShellExecuteA(owner.get(), "open", "page.html", nullptr, nullptr, SW_SHOW), 32);
    EXPECT_LT(clock.elapsed(), 1500) << "the call waited for the opener";
    QTest::qWait(300);
    EXPECT_GT(owner->m_ticks, 5) << "the program stood still while the opener ran";
    EXPECT_TRUE(owner->m_failures.empty());
    EXPECT_FALSE(UrlOpenRecorder::NoChildLeft()) << "the opener is not running";
    owner->DestroyWindow();
    owner.reset();
    ASSERT_TRUE(UrlOpenRecorder::WaitForOpeners()) << "the opener was left a zombie";
    EXPECT_EQ(recorder.Urls(), QList<QUrl>{UrlOf("page.html")});
}

// Guards against an opener that hangs gaining a twin at every press: while
// one runs for a page, pressing again starts none for that page (and says
// nothing is wrong); another page gets its own, and once the opener has
// ended the next press starts a new one.
TEST_F(ShellExecuteTest, OneOpenerAtATimePerPage)
{
    const UrlOpenRecorder recorder(0, 2);
    for (int press = 0; press < 30; ++press)
        EXPECT_GT(ShellExecuteA(nullptr, "open", "page.html", nullptr, nullptr, SW_SHOW), 32);
    EXPECT_GT(ShellExecuteA(nullptr, "open", "docs/page.html", nullptr, nullptr, SW_SHOW), 32);
    QList<QUrl> opened = recorder.Urls();
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, (QList<QUrl>{UrlOf("docs/page.html"), UrlOf("page.html")}));

    EXPECT_GT(ShellExecuteA(nullptr, "open", "page.html", nullptr, nullptr, SW_SHOW), 32);
    EXPECT_EQ(recorder.Urls().size(), 3);
}

// The desktop's opener names each browser it tried and did not find, one
// line each, before it gives up: that list stays off the program's standard
// error, and only the opener's last line, which says why it failed, gets
// there; an opener that succeeds leaves nothing there at all.
TEST_F(ShellExecuteTest, OnlyTheOpenersLastLineReachesStandardErrorAndOnlyWhenItFailed)
{
    QByteArray tried;
    for (const char* browser : {"x-www-browser", "firefox", "chromium", "www-browser", "w3m"})
        tried += QByteArray("/usr/bin/xdg-open: 882: ") + browser + ": not found\n";
    const QByteArray verdict = "xdg-open: no method available for opening 'page.html'\n";
    struct Row {
        int exitCode;
        QByteArray said;
        std::string expected;
    };
    const Row rows[] = {
        {3, tried + verdict, verdict.toStdString()},
        {4, "one line without its newline", "one line without its newline\n"},
        {3, {}, ""},
        {0, tried + "opened it after all\n", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exitCode);
        const UrlOpenRecorder recorder(row.exitCode, 0, row.said);
        auto owner = MakeOwner();
        StderrCapture err;
        EXPECT_GT(ShellExecuteA(owner.get(), "open", "page.html", nullptr, nullptr, SW_SHOW), 32);
        ASSERT_EQ(recorder.Urls(), QList<QUrl>{UrlOf("page.html")});
        QTest::qWait(50);
        EXPECT_EQ(err.Text(), row.expected);
        EXPECT_EQ(owner->m_failures.size(), row.exitCode == 0 ? 0u : 1u);
        owner->DestroyWindow();
    }
}
