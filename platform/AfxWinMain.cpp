#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/CWinApp.h"
#include "platform/CommandLineAnswers.h"
#include "platform/ToolkitStyle.h"
#include "platform/ToolkitTranslation.h"
#include "platform/CWnd.h"
#include "platform/TerminationSignals.h"

namespace {

bool g_startingToolkit = false;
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
    std::fprintf(stderr,
                 "%s: %s; run it on a desktop, or where there is none under a virtual X "
                 "server: xvfb-run -a %s\n",
                 name.c_str(), why.c_str(), g_programPath.c_str());
    std::fflush(stderr);
    ::_exit(1);
}

std::string UnreachableDisplay()
{
    std::string which;
    for (const char* name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY"}) {
        const std::string value = EnvironmentValue(name);
        if (!value.empty())
            which += std::string(which.empty() ? "" : ", ") + name + "=" + value;
    }
    return "cannot connect to a display (" + which + ")";
}

// Started where no display can be reached, the toolkit's platform plugin fails
// with a fatal message (after a few warnings) while the application object is
// built. Those are the only messages worth catching there.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (g_startingToolkit) {
        if (type == QtFatalMsg)
            ExitWithoutDisplay(UnreachableDisplay());
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(msg));
    if (type == QtFatalMsg)
        std::abort();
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

    if (const int answered = AnswerCommandLineQuestion(argc, argv); answered >= 0)
        return answered;

    g_programPath = argc > 0 && argv[0] ? argv[0] : "tekrumpalvo";
    CheckDisplayIsSet();
    // The command line is the program's alone: the toolkit would take -title,
    // -reverse, -geometry, -style, -platform and more out of it and act on
    // them. It gets the program's name only; its environment variables still
    // choose the platform, the display and the scale.
    int toolkitArgc = 1;
    char* toolkitArgv[] = {g_programPath.data(), nullptr};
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
    qInstallMessageHandler(nullptr);
    InstallToolkitTranslation();
    InstallToolkitStyle();
    // From here on the profile holds what this run did; a logout must not lose it.
    CatchTerminationSignals();

    // The arguments as the process received them, bytes and all.
    app->SetCurrentHandles(argc, argv);

    if (!app->InitApplication() || !app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
