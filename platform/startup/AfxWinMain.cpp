#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/CCommandLineInfo.h"
#include "platform/CWinApp.h"
#include "platform/CWnd.h"
#include "platform/MessageBox.h"
#include "platform/ProgramName.h"
#include "platform/boxes/ToolkitSettingsFolder.h"
#include "platform/process/BrokenConnections.h"
#include "platform/process/ConsoleOutput.h"
#include "platform/process/DescriptorLimit.h"
#include "platform/process/EndingSignals.h"
#include "platform/process/ExitDescriptors.h"
#include "platform/process/ToolkitOnlyEnvironment.h"
#include "platform/startup/BusProbe.h"
#include "platform/startup/ConsoleAnswers.h"
#include "platform/startup/StartupFailure.h"
#include "platform/startup/TerminationSignals.h"
#include "platform/startup/ToolkitBuses.h"
#include "platform/startup/ToolkitStyle.h"
#include "platform/startup/ToolkitTranslation.h"
#include "platform/startup/WaylandProbe.h"
#include "platform/window/wayland/WaylandTitleBars.h"

namespace {

// How long start-up waits for the buses to answer, at most: a bus answers in
// a few milliseconds, and the look goes on while the toolkit starts.
constexpr std::chrono::milliseconds BusPatience{2000};

// How long start-up waits for a Wayland compositor's first answer.
constexpr std::chrono::seconds WaylandPatience{2};

bool g_startingToolkit = false;
// The main window has come: from here on the profile holds what this run did.
bool g_windowCame = false;

void SaveProfileAtProcessExit()
{
    // A process whose application object is gone has nothing left to write.
    if (CWinApp* app = AfxGetApp())
        app->SaveProfileAtProcessExit();
}
std::string g_programPath;

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// One line on standard error, then status 1: a missing display is the user's
// set-up, not a crash, so there is no abort and no core dump.
[[noreturn]] void ExitWithoutDisplay(const std::string& why)
{
    WriteToStandardError(AfxCommandName(g_programPath.c_str()) + ": " + why +
                         "; run it on a desktop, or where there is none under a virtual X "
                         "server: xvfb-run -a " + g_programPath + "\n");
    ::_exit(1);
}

// The toolkit goes on after a thread it could not make, and then waits for
// that thread for ever (its bus connection's, on the first window): at the
// user's process limit nothing it would do can end well. The program says so
// and ends, with the profile written when the window had come.
void EndWhereNoThreadCanBeMade(const QString& msg)
{
    if (!msg.startsWith(QLatin1String("QThread::start: Thread creation error")))
        return;
    WriteToStandardError(AfxCommandName(g_programPath.c_str()) +
                         ": cannot start a thread: the user's process limit (ulimit -u) is "
                         "reached\n");
    if (g_windowCame)
        SaveProfileAtProcessExit();
    ::_exit(1);
}

// The toolkit's messages as its own handler would print them, but never
// waiting for room on standard error.
void WriteMessage(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    EndWhereNoThreadCanBeMade(msg);
    WriteToStandardError((qFormatLogMessage(type, context, msg) + QLatin1Char('\n')).toLocal8Bit().toStdString());
    if (type == QtFatalMsg)
        std::abort();
}

// What the toolkit says while it starts: kept, to be shown with the program's
// own line should the start fail.
std::vector<std::string> g_toolkitMessages;

StartupFailure FailureHere()
{
    StartupFailure failure;
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY", "XDG_SESSION_TYPE"}) {
        const std::string value = EnvironmentValue(name);
        if (!value.empty())
            failure.environment[name] = value;
    }
    failure.toolkitMessages = g_toolkitMessages;
    return failure;
}

// Started where no display can be reached, the toolkit's platform plugin fails
// with a fatal message (after a few warnings) while the application object is
// built. Those are the only messages worth catching there.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (g_startingToolkit) {
        if (type == QtDebugMsg)
            return;
        EndWhereNoThreadCanBeMade(msg);
        const std::string category = context.category && std::strcmp(context.category, "default") != 0
                                         ? std::string(context.category) + ": "
                                         : std::string();
        g_toolkitMessages.push_back(category + msg.toStdString());
        if (type == QtFatalMsg)
            ExitWithoutDisplay(DescribeStartupFailure(FailureHere()));
        return;
    }
    WriteMessage(type, context, msg);
}

bool DisplayIsSet()
{
    return !EnvironmentValue("QT_QPA_PLATFORM").empty() || !EnvironmentValue("DISPLAY").empty() ||
           !EnvironmentValue("WAYLAND_DISPLAY").empty();
}

// The Wayland client library tells why it could not connect (no runtime
// folder, say) on standard error itself, past the toolkit's messages. That
// line is kept with them while the toolkit starts; later ones are printed as
// the library would.
void WaylandLibraryLog(const char* format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == ' '))
        line.pop_back();
    if (g_startingToolkit)
        g_toolkitMessages.push_back(line);
    else
        WriteToStandardError(line + "\n");
}

// Only where the toolkit may try Wayland; the toolkit's Wayland plugin loads
// this same library when it starts, so it takes the handler from here.
void CatchWaylandLibraryLog()
{
    const std::string platform = EnvironmentValue("QT_QPA_PLATFORM");
    if (EnvironmentValue("WAYLAND_DISPLAY").empty() && platform.find("wayland") == std::string::npos)
        return;
    void* library = ::dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        return;
    using Handler = void (*)(const char*, va_list);
    if (auto setHandler = reinterpret_cast<void (*)(Handler)>(
            ::dlsym(library, "wl_log_set_handler_client")))
        setHandler(WaylandLibraryLog);
}

// Without a platform of its own choosing and without any display variable the
// toolkit could only fail; say why before it tries.
void CheckDisplayIsSet()
{
    if (!DisplayIsSet())
        ExitWithoutDisplay("no display to show its window on (neither DISPLAY nor "
                           "WAYLAND_DISPLAY is set)");
}

// The platforms the toolkit is told to try, in order; empty: its own choice.
std::vector<std::string> PlatformsAsked()
{
    std::vector<std::string> platforms;
    const std::string value = EnvironmentValue("QT_QPA_PLATFORM");
    for (std::size_t start = 0; start < value.size();) {
        std::size_t end = value.find(';', start);
        if (end == std::string::npos)
            end = value.size();
        if (end > start)
            platforms.push_back(value.substr(start, end - start));
        start = end + 1;
    }
    return platforms;
}

bool IsWayland(const std::string& platform) { return platform.rfind("wayland", 0) == 0; }

// The toolkit tries Wayland first when told to, and by its own choice
// whenever a Wayland display is named or the session calls itself Wayland,
// an X display beside it or not.
bool ToolkitTriesWaylandFirst()
{
    const std::vector<std::string> platforms = PlatformsAsked();
    if (!platforms.empty())
        return IsWayland(platforms.front());
    return !EnvironmentValue("WAYLAND_DISPLAY").empty() ||
           EnvironmentValue("XDG_SESSION_TYPE") == "wayland";
}

// Whether the toolkit may go to the X display instead.
bool XDisplayAllowed()
{
    if (EnvironmentValue("DISPLAY").empty())
        return false;
    const std::vector<std::string> platforms = PlatformsAsked();
    return platforms.empty() ||
           std::find(platforms.begin(), platforms.end(), "xcb") != platforms.end();
}

// A compositor that accepts and never answers would hold the toolkit's first
// round trip for ever. Then the X display is used where one is given and
// allowed; otherwise the program says which Wayland display did not answer.
// Returns whether the toolkit will be on the X display.
bool KeepOffSilentWayland(bool& waylandAnswered)
{
    if (!ToolkitTriesWaylandFirst())
        return XDisplayAllowed();
    switch (LookAtWaylandDisplay(WaylandPatience)) {
    case WaylandDisplay::Answered:
        waylandAnswered = true;
        return false;
    case WaylandDisplay::Silent:
        if (!XDisplayAllowed())
            ExitWithoutDisplay(DescribeSilentWayland(FailureHere(), static_cast<int>(WaylandPatience.count())));
        SetForToolkitOnly("QT_QPA_PLATFORM", "xcb");
        return true;
    case WaylandDisplay::Absent:
    case WaylandDisplay::Unknown:
        break;
    }
    return XDisplayAllowed();
}

bool UnregisterAsked(int argc, char** argv)
{
    CCommandLineInfo info;
    ParseCommandLineArguments(info, std::vector<std::string>(argv + 1, argv + argc));
    return info.m_nShellCommand == CCommandLineInfo::AppUnregister;
}

}  // namespace

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;

    UnblockEndingSignals();
    KeepStandardStreamsFromBlocking();
    if (std::string why; !RaiseDescriptorLimit(why)) {
        WriteToStandardError(AfxCommandName(argc > 0 ? argv[0] : nullptr) + ": " + why + "\n");
        return 1;
    }
    ReserveExitDescriptors();
    if (const int answered = AnswerOnConsole(argc, argv); answered >= 0)
        return answered;

    g_programPath = argc > 0 && argv[0] ? argv[0] : AfxGetProgramName().command;
    // Deleting the settings needs no window: without a display the program
    // does it all the same, on the toolkit's platform without a screen, and
    // what its box would say goes to standard output.
    if (!DisplayIsSet() && argc > 0 && UnregisterAsked(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        AnswerMessageBoxesOnStandardOutput(WriteToStandardOutput);
    }
    CheckDisplayIsSet();
    TakeBrokenConnectionsAsErrors();
    bool waylandAnswered = false;
    const bool mayUseX = KeepOffSilentWayland(waylandAnswered);
    // Where the program draws its own title bars, the toolkit must draw none;
    // it reads that from its environment once, as it starts. Only a
    // compositor that answered is asked: where there is none, the toolkit
    // alone says why it cannot connect.
    if (waylandAnswered && ChooseOwnTitleBarsBeforeToolkit())
        SetForToolkitOnly("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    BusProbe buses(mayUseX);
    // The command line is the program's alone: the toolkit would take -title,
    // -reverse, -geometry, -style, -platform and more out of it and act on
    // them. It gets the program's name only; its environment variables still
    // choose the platform, the display and the scale.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {g_programPath.data(), nullptr};
    // The desktop entry this program's windows belong to, which docks and task
    // bars match them against: the toolkit gives it as the Wayland app_id, and
    // takes the X11 class from the application's name. The profile's place
    // does not depend on either.
    if (const char* entry = AfxGetProgramName().desktopEntry; *entry) {
        QGuiApplication::setDesktopFileName(QString::fromUtf8(entry));
        QCoreApplication::setApplicationName(QString::fromUtf8(entry));
    }
    qInstallMessageHandler(StartupMessageHandler);
    CatchWaylandLibraryLog();
    g_startingToolkit = true;
    QApplication qapp(toolkitArgc, toolkitArgv);
    g_startingToolkit = false;
    g_toolkitMessages.clear();
    qInstallMessageHandler(WriteMessage);
    // The toolkit first uses the buses with the first window. What the
    // display names counts only where the toolkit is on it.
    BusAnswers answers = buses.Wait(BusPatience);
    if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb")))
        answers.displayAddressGiven = false;
    GiveToolkitTheBuses(answers);
    InstallToolkitTranslation();
    InstallToolkitStyle();
    // From here on the profile holds what this run did; a logout must not lose it.
    CatchTerminationSignals();
    RemoveAbandonedToolkitFolders();

    // The arguments as the process received them, bytes and all.
    app->SetCurrentHandles(argc, argv);

    if (!app->InitApplication() || !app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    // The toolkit's X11 platform ends the process with exit(1) from inside the
    // event loop when the connection to the display breaks (the server died,
    // the session ended): the exit's profile write runs from exit()'s handlers
    // then, once, unless ExitInstance got there first. Installed this late so
    // that what the toolkit set up before still stands when it runs.
    std::atexit(SaveProfileAtProcessExit);
    g_windowCame = true;
    return app->Run();
}
