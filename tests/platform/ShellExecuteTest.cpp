#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/ShellExecute.h"
#include "platform/ShiftJis.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/UrlOpenRecorder.h"

namespace {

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
    ASSERT_TRUE(QFile::remove("page.html"));
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "page.html", nullptr, nullptr, SW_SHOW),
              ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(QDir::setCurrent("docs"));
    EXPECT_GT(ShellExecuteA(nullptr, "open", "page.html", nullptr, nullptr, SW_SHOW), 32);
    ASSERT_EQ(recorder.Urls().size(), 2);
    EXPECT_EQ(recorder.Urls()[1], UrlOf("docs/page.html"));
}

// A file the user may not read would only make the handler fail later.
TEST_F(ShellExecuteTest, UnreadableFileIsAccessDenied)
{
    // Made out here: the recorder is a widget, and the unprivileged part
    // leaves the toolkit's windows alone. A URL opened there still lands in
    // its copy of the recorder.
    UrlOpenRecorder recorder;
    RunUnprivileged(m_dir.path().toStdString(), [&] {
        ASSERT_TRUE(QFile::setPermissions("page.html", QFileDevice::WriteOwner));
        EXPECT_EQ(ShellExecuteA(nullptr, "open", "page.html", nullptr, nullptr, SW_SHOW),
                  ERROR_ACCESS_DENIED);
        EXPECT_TRUE(recorder.Urls().isEmpty());
    });
}

// Without a handler for the type the desktop opens nothing; reporting success
// would leave the user without the page and without the message.
TEST_F(ShellExecuteTest, NoHandlerIsNoAssociation)
{
    // Elsewhere the desktop may well have a handler, and would start it.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "the offscreen platform has no handlers";
    EXPECT_EQ(ShellExecuteA(nullptr, "open", "page.html", nullptr, nullptr, SW_SHOW),
              SE_ERR_NOASSOC);
}
