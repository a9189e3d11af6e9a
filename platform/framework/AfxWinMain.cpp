#include <QApplication>
#include <QFileInfo>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/desktop/BusProbe.h"
#include "platform/CWinApp.h"
#include "platform/desktop/CommandLineAnswers.h"
#include "platform/desktop/ConsoleOutput.h"
#include "platform/desktop/DescriptorLimit.h"
#include "platform/desktop/ExitDescriptors.h"
#include "platform/boxes/ToolkitSettings.h"
#include "platform/desktop/ToolkitStyle.h"
#include "platform/desktop/ToolkitTranslation.h"
#include "platform/CWnd.h"
#include "platform/desktop/StartupFailure.h"
#include "platform/desktop/TerminationSignals.h"
#include "platform/desktop/ToolkitBuses.h"

namespace {

// How long start-up waits for the buses to answer, at most: a bus answers in
// a few milliseconds, and the look goes on while the toolkit starts.
constexpr std::chrono::milliseconds BusPatience{2000};

bool g_startingToolkit = false;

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
    const std::string name = QFileInfo(QString::fromStdString(g_programPath))
                                 .completeBaseName()
                                 .toStdString();
    WriteToStandardError(name + ": " + why +
                         "; run it on a desktop, or where there is none under a virtual X "
                         "server: xvfb-run -a " + g_programPath + "\n");
    ::_exit(1);
}

// The toolkit's messages as its own handler would print them, but never
// waiting for room on standard error.
void WriteMessage(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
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

// Without a platform of its own choosing and without any display variable the
// toolkit could only fail; say why before it tries.
void CheckDisplayIsSet()
{
    if (!EnvironmentValue("QT_QPA_PLATFORM").empty())
        return;
    if (EnvironmentValue("DISPLAY").empty() && EnvironmentValue("WAYLAND_DISPLAY").empty())
        ExitWithoutDisplay("no display to show its window on (neither DISPLAY nor "
                           "WAYLAND_DISPLAY is set)");
}

}  // namespace

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;

    KeepStandardStreamsFromBlocking();
    if (std::string why; !RaiseDescriptorLimit(why)) {
        const std::string name = argc > 0 && argv[0] && *argv[0]
                                     ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString()
                                     : std::string("tekrumpalvo");
        WriteToStandardError(name + ": " + why + "\n");
        return 1;
    }
    ReserveExitDescriptors();
    if (const int answered = AnswerCommandLineQuestion(argc, argv); answered >= 0)
        return answered;

    g_programPath = argc > 0 && argv[0] ? argv[0] : "tekrumpalvo";
    CheckDisplayIsSet();
    BusProbe buses;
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
    QGuiApplication::setDesktopFileName(QStringLiteral(TEKRUM_APP_ID));
    QCoreApplication::setApplicationName(QStringLiteral(TEKRUM_APP_ID));
    qInstallMessageHandler(StartupMessageHandler);
    // Presented through shared memory, the X connection waits for the server
    // to finish each image before a paint may overlap it: a blocking round
    // trip every race tick. The program's window is small and presents a few
    // squares a tick, which cost the server less to read from the connection.
    // The toolkit reads the choice when it connects; the program's children
    // get the environment as it was. A user's own choice stands.
    const bool shmChosen = qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM");
    if (!shmChosen)
        qputenv("QT_XCB_NO_MITSHM", "1");
    g_startingToolkit = true;
    QApplication qapp(toolkitArgc, toolkitArgv);
    g_startingToolkit = false;
    if (!shmChosen)
        qunsetenv("QT_XCB_NO_MITSHM");
    g_toolkitMessages.clear();
    qInstallMessageHandler(WriteMessage);
    // The toolkit first uses the buses with the first window.
    GiveToolkitTheBuses(buses.Wait(BusPatience));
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
    return app->Run();
}
