#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <functional>
#include <optional>

// The program itself on a virtual X server of its own: real key events through
// the server, the desktop's handler found on the path, and a stand-in for a
// window manager's decoration.

namespace {

constexpr int TimeoutMs = 15000;

bool Eventually(const std::function<bool()>& cond)
{
    const QDeadlineTimer deadline(TimeoutMs);
    while (!cond()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);  // the server and the program are other processes
    }
    return true;
}

class XvfbFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The server picks a free display and writes its number when ready.
        // -noreset: the server would reset each time its last client leaves,
        // and drop a program that connects meanwhile; the test's tools come and
        // go while a slow program (a sanitizer build) is still starting.
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1024x400x24", "-nolisten",
                                "tcp", "-noreset"});
        ASSERT_TRUE(m_server.waitForStarted()) << "Xvfb: " << m_server.errorString().toStdString();
        QByteArray number;
        ASSERT_TRUE(Eventually([&] {
            m_server.waitForReadyRead(50);
            number += m_server.readAllStandardOutput();
            return number.contains('\n');
        }));
        m_display = ":" + QString::fromLatin1(number.trimmed());

        m_env = QProcessEnvironment::systemEnvironment();
        m_env.remove("QT_QPA_PLATFORM");
        m_env.remove("WAYLAND_DISPLAY");
        m_env.insert("DISPLAY", m_display);
        // The desktop's handler for the page: a script that writes down what
        // it was given.
        ASSERT_TRUE(QDir(m_home.path()).mkdir("bin"));
        QFile opener(m_home.path() + "/bin/xdg-open");
        ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + OpenedLog() + "'\n").toUtf8());
        opener.close();
        ASSERT_TRUE(opener.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner));
        m_env.insert("PATH", m_home.path() + "/bin:" + m_env.value("PATH"));

        QFile page(m_home.path() + "/help.html");
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html></html>\n");
    }

    void TearDown() override
    {
        for (QProcess* p : {&m_program, &m_server}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QString OpenedLog() const { return m_home.path() + "/opened.log"; }

    // A tool run against the server: its output, or nothing when it failed.
    std::optional<QString> Tool(const QString& program, const QStringList& args) const
    {
        QProcess tool;
        tool.setProcessEnvironment(m_env);
        tool.start(program, args);
        if (!tool.waitForFinished(TimeoutMs) || tool.exitStatus() != QProcess::NormalExit ||
            tool.exitCode() != 0)
            return std::nullopt;
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }

    // Starts the program in the folder that holds help.html and returns its
    // main window once it shows.
    QString StartProgram()
    {
        m_program.setProcessEnvironment(m_env);
        m_program.setWorkingDirectory(m_home.path());
        m_program.start(QCoreApplication::applicationDirPath() + "/../../app/tekrumpalvo");
        if (!m_program.waitForStarted())
            return {};
        QString window;
        Eventually([&] {
            const auto found = Tool("xdotool", {"search", "--onlyvisible", "--name", "^TekRumPalvo$"});
            if (found && !found->isEmpty())
                window = found->split('\n').front();
            return !window.isEmpty() || m_program.state() == QProcess::NotRunning;
        });
        return window;
    }

    QString ProgramOutput() { return QString::fromLocal8Bit(m_program.readAllStandardError()); }

    QTemporaryDir m_home;
    QProcess m_server;
    QProcess m_program;
    QString m_display;
    QProcessEnvironment m_env;
};

}  // namespace

// F1 pressed on the keyboard reaches the Help command: the window has the
// keyboard from the start, with no window manager to give it, and the page in
// the current folder goes to the desktop's handler as a file URL.
TEST_F(XvfbFrame, F1OnTheKeyboardOpensTheHelpPage)
{
    const QString window = StartProgram();
    ASSERT_FALSE(window.isEmpty()) << ProgramOutput().toStdString();
    ASSERT_TRUE(Eventually([&] { return Tool("xdotool", {"getwindowfocus"}) == window; }))
        << "the window never took the keyboard";

    ASSERT_TRUE(Tool("xdotool", {"key", "F1"}).has_value());
    QFile log(OpenedLog());
    ASSERT_TRUE(Eventually([&] { return log.exists(); })) << ProgramOutput().toStdString();
    ASSERT_TRUE(Eventually([&] {
        log.open(QIODevice::ReadOnly);
        const QByteArray text = log.readAll();
        log.close();
        return text.endsWith('\n');
    }));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(log.readAll()).trimmed(),
              QUrl::fromLocalFile(m_home.path() + "/help.html").toString());
}

// A window manager that frames the window with a 1-pixel border and a
// 20-pixel title: the window shrinks so that, frame included, it is still
// 800 x 230 (the view keeps room for the whole track), and tells the window
// manager that this is its only size.
TEST_F(XvfbFrame, DecorationIsTakenFromTheFixedOuterSize)
{
    const QString window = StartProgram();
    ASSERT_FALSE(window.isEmpty()) << ProgramOutput().toStdString();
    auto geometry = [&] { return Tool("xdotool", {"getwindowgeometry", window}).value_or(""); };
    ASSERT_TRUE(Eventually([&] { return geometry().contains("Geometry: 800x230"); }))
        << geometry().toStdString();

    // What a window manager does when it takes the window over: it announces
    // the frame extents it supports (the toolkit notices the change of the
    // root window's list at once), sets the window's extents (left, right,
    // top, bottom) and moves it into its frame.
    ASSERT_TRUE(Tool("xprop", {"-root", "-f", "_NET_SUPPORTED", "32a", "-set", "_NET_SUPPORTED",
                               "_NET_FRAME_EXTENTS"}).has_value());
    ASSERT_TRUE(Tool("xprop", {"-id", window, "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
                               "_NET_FRAME_EXTENTS", "1,1,20,1"}).has_value());
    ASSERT_TRUE(Tool("xdotool", {"windowmove", window, "10", "30"}).has_value());
    EXPECT_TRUE(Eventually([&] { return geometry().contains("Geometry: 798x209"); }))
        << geometry().toStdString();
    const QString hints = Tool("xprop", {"-id", window, "WM_NORMAL_HINTS"}).value_or("");
    EXPECT_TRUE(hints.contains("minimum size: 798 by 209")) << hints.toStdString();
    EXPECT_TRUE(hints.contains("maximum size: 798 by 209")) << hints.toStdString();
}

// A frame with 4-pixel side borders would leave the view less than the
// track's 790 columns: the window is as wide as the track and the view's
// edges need (794), wider than 800 x 230 outside, and that is again its only
// size.
TEST_F(XvfbFrame, DecorationThatWouldCutTheTrackWidensTheWindow)
{
    const QString window = StartProgram();
    ASSERT_FALSE(window.isEmpty()) << ProgramOutput().toStdString();
    auto geometry = [&] { return Tool("xdotool", {"getwindowgeometry", window}).value_or(""); };
    ASSERT_TRUE(Eventually([&] { return geometry().contains("Geometry: 800x230"); }))
        << geometry().toStdString();

    ASSERT_TRUE(Tool("xprop", {"-root", "-f", "_NET_SUPPORTED", "32a", "-set", "_NET_SUPPORTED",
                               "_NET_FRAME_EXTENTS"}).has_value());
    ASSERT_TRUE(Tool("xprop", {"-id", window, "-f", "_NET_FRAME_EXTENTS", "32c", "-set",
                               "_NET_FRAME_EXTENTS", "4,4,24,4"}).has_value());
    ASSERT_TRUE(Tool("xdotool", {"windowmove", window, "10", "30"}).has_value());
    const QRegularExpression size("Geometry: 794x(\\d+)");
    QRegularExpressionMatch match;
    EXPECT_TRUE(Eventually([&] { return (match = size.match(geometry())).hasMatch(); }))
        << geometry().toStdString();
    const int height = match.captured(1).toInt();
    EXPECT_GE(height, 230 - 28) << "never less than 800 x 230 outside";
    const QString hints = Tool("xprop", {"-id", window, "WM_NORMAL_HINTS"}).value_or("");
    const QString only = QString(" size: 794 by %1").arg(height);
    EXPECT_TRUE(hints.contains("minimum" + only)) << hints.toStdString();
    EXPECT_TRUE(hints.contains("maximum" + only)) << hints.toStdString();
}
