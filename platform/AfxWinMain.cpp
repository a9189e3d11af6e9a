#include <QApplication>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/CWinApp.h"
#include "platform/CWnd.h"

namespace {

bool g_startingToolkit = false;

// While the toolkit starts, a display that cannot be reached is a fatal
// error inside it; say so in one line and leave without a core dump.
void StartupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (g_startingToolkit) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr,
                         "TekRumPalvo: cannot open a display (%s); run it on a desktop or "
                         "under a virtual X server: xvfb-run ./TekRumPalvo\n",
                         qPrintable(msg.section('\n', 0, 0)));
            std::fflush(stderr);
            ::_exit(1);
        }
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(msg));
    if (type == QtFatalMsg)
        std::abort();
}

}  // namespace

int AfxWinMain(int argc, char** argv)
{
    CWinApp* app = AfxGetApp();
    if (!app)
        return 1;

    qInstallMessageHandler(StartupMessageHandler);
    g_startingToolkit = true;
    QApplication qapp(argc, argv);
    g_startingToolkit = false;
    qInstallMessageHandler(nullptr);

    // The arguments as the process received them, bytes and all, once the
    // toolkit has taken its own options out of them.
    app->SetCurrentHandles(argc, argv);

    if (!app->InitApplication() || !app->InitInstance()) {
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
