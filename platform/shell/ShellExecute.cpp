#include "platform/ShellExecute.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

#include "platform/shell/ChildWatch.h"
#include "platform/CWnd.h"
#include "platform/ProgramName.h"
#include "platform/text/ShiftJis.h"
#include "platform/window/WindowWidget.h"

namespace {

// Callers only compare the result with 32.
constexpr INT_PTR Launched = 33;

// xdg-open's exit codes: 1 bad arguments, 2 no such file, 3 no tool found for
// the type, 4 the tool failed.
constexpr int OpenerNoSuchFile = 2;

bool IsEmpty(LPCSTR text) { return !text || !*text; }

// Where the page installed with the program lies, from the folder of the
// running executable (the build says how bin and the data folder relate): the
// program's folder in the data folder, named after its command.
QString InstalledDataFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/" TEKRUM_INSTALLED_DATA_FROM_BIN "/") +
                           QString::fromLocal8Bit(AfxGetProgramName().command));
}

QFileInfo Resolve(LPCSTR file, LPCSTR dir)
{
    const QString name = DecodeShiftJis(file);
    if (!IsEmpty(dir))
        return QFileInfo(QDir(DecodeShiftJis(dir)).absoluteFilePath(name));
    const QFileInfo here(QDir::current().absoluteFilePath(name));
    if (here.exists() || QDir::isAbsolutePath(name) || !QCoreApplication::instance())
        return here;
    const QFileInfo installed(QDir(InstalledDataFolder()).absoluteFilePath(name));
    return installed.exists() ? installed : here;
}

// The pages an opener is still running for. A press while one runs starts
// none: an opener that hangs (or waits for its browser) would otherwise gain
// a twin each press, without limit. Its verdict, when it comes, stands.
// Each entry lives as long as the application object, which stops watching
// the openers when it goes.
std::map<std::string, QPointer<QObject>>& PagesBeingOpened()
{
    static std::map<std::string, QPointer<QObject>> pages;
    return pages;
}

bool BeingOpened(const std::string& page)
{
    const auto found = PagesBeingOpened().find(page);
    return found != PagesBeingOpened().end() && !found->second.isNull();
}

INT_PTR FailureOf(const ChildEnd& end)
{
    return end.exited && end.code == OpenerNoSuchFile ? ERROR_FILE_NOT_FOUND : SE_ERR_NOASSOC;
}

// The opener names every program it tried and did not find, one line each,
// and then says in its last line why it gave up: only that line is worth the
// user's terminal.
void TellWhyTheOpenerFailed(const std::string& errorOutput)
{
    std::string_view text = errorOutput;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    if (text.empty())
        return;
    const std::size_t lineStart = text.find_last_of('\n');
    const std::string_view last = lineStart == std::string_view::npos ? text : text.substr(lineStart + 1);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(last.size()), last.data());
}

}  // namespace

INT_PTR ShellExecuteA(CWnd* owner, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR dir, int)
{
    if (!IsEmpty(verb) && std::strcmp(verb, "open") != 0)
        return SE_ERR_NOASSOC;
    if (IsEmpty(file))
        return ERROR_FILE_NOT_FOUND;

    const QFileInfo info = Resolve(file, dir);
    if (!info.exists())
        return info.absoluteDir().exists() ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
    if (!info.isReadable())
        return ERROR_ACCESS_DENIED;

    const QUrl url = QUrl::fromLocalFile(QDir::cleanPath(info.absoluteFilePath()));
    const std::string page = url.toString(QUrl::FullyEncoded).toStdString();
    if (BeingOpened(page))
        return Launched;
    const QPointer<WindowWidget> target = owner ? WidgetOf(owner) : nullptr;
    const bool started = StartWatchedChild(
        {"xdg-open", page},
        [target, page](const ChildEnd& end) {
            if (const auto found = PagesBeingOpened().find(page); found != PagesBeingOpened().end()) {
                delete found->second.data();
                PagesBeingOpened().erase(found);
            }
            if (end.exited && end.code == 0)
                return;
            TellWhyTheOpenerFailed(end.errorOutput);
            // A window that went meanwhile has nobody to tell.
            if (CWnd* window = target ? target->Owner() : nullptr)
                window->SendMessage(WM_SHELLEXECUTEFAILED, static_cast<WPARAM>(FailureOf(end)));
        });
    if (!started)
        return SE_ERR_NOASSOC;
    QPointer<QObject>& running = PagesBeingOpened()[page];
    delete running.data();
    running = new QObject(QCoreApplication::instance());
    return Launched;
}
