#pragma once

// The installed program as a user starts it from the desktop's menu entry,
// on a virtual X server of the test's own with no window manager (unless the
// test starts one), a private home, and a stand-in for the desktop's file
// opener that writes down what it was asked to open. Everything started here
// ends with the object.

#include <QImage>
#include <QPoint>
#include <QRect>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "PrivateHome.h"
#include "XScreen.h"
#include "XvfbServer.h"

// What the installed menu entry says: the program, and the folder beside its
// installed help page to start it in.
struct MenuEntry {
    std::string program;
    std::string folder;
};
std::optional<MenuEntry> ReadMenuEntry(const std::string& desktopFile);
// The menu entry installed in the test prefix; nothing, and what is wrong in
// problem, when there is none.
std::optional<MenuEntry> InstalledMenuEntry(std::string& problem);

// Skips the test, saying so, where the machine lacks a tool it needs beyond
// the X server and xdotool (a window manager, a Wayland compositor).
#define SkipWithoutTool(tool)                                                    \
    do {                                                                          \
        if (!ToolSucceeds({"/bin/sh", "-c", "command -v " tool}, CurrentEnvironment(), \
                          std::chrono::seconds(10)))                              \
            GTEST_SKIP() << "no " tool " on this machine";                       \
    } while (false)

// Long enough for a sanitizer build on a slow, busy machine; a passing test
// waits only as long as the program takes.
inline constexpr std::chrono::seconds Patience{60};

// Waits, polling, until condition holds or Patience runs out; false then.
bool WaitPatiently(const std::function<bool()>& condition);

class DesktopSession {
public:
    // serverOptions go on the X server's command line.
    explicit DesktopSession(const std::vector<std::string>& serverOptions = {});
    ~DesktopSession();

    // Empty when the server, the connection to it and the menu entry are there.
    const std::string& Problem() const { return m_problem; }
    const MenuEntry& Entry() const { return m_entry; }
    // The server's display name, for connections of the test's own.
    const std::string& DisplayName() const { return m_server.Display(); }
    // A folder of the test's own, without help.html.
    std::string PrivateFolder() const { return m_home.Path() + "/work"; }
    // The program's profile in the private settings folder.
    std::string ProfilePath() const { return m_home.ProfilePath(); }

    // The environment the program and the tools start with; a test may add
    // to it before Start.
    Environment& ProgramEnvironment() { return m_env; }

    // A window manager on the server, with an openbox configuration file
    // (empty: its default one); true once it manages the screen.
    bool StartWindowManager(const std::string& configFile = {});
    // Has the window manager read its configuration file again, as a user's
    // change of theme does.
    bool ReconfigureWindowManager();

    // Starts the installed program in folder, with the arguments given
    // (and, when program is not empty, that copy of it instead); true once
    // its window shows the top of the track, which fixes where the view lies
    // on the screen. patience bounds the wait for the window.
    bool Start(const std::string& folder, const std::vector<std::string>& arguments = {},
               const std::string& program = {},
               std::chrono::milliseconds patience = Patience);
    // The installed program copied alone into a prefix of the session's own,
    // without the data folder beside it, so that no help page is anywhere.
    std::string ProgramWithoutData() const;
    // Finds the view on the screen again, after the window has moved.
    bool LocateView(std::chrono::milliseconds patience = Patience);
    // Where the top of the track shows inside window (a rectangle on the
    // screen), as the screen shows it now.
    std::optional<QPoint> FindTrack(const QRect& window) const;
    ChildProcess& Program() { return *m_program; }
    unsigned long MainWindow() const { return m_mainWindow; }
    std::string ProgramOutput() const;

    const XScreen& Screen() const { return m_screen; }
    // Where the view's pixel (0, 0) is on the screen.
    QPoint ViewOrigin() const { return m_viewOrigin; }
    QRect ViewToScreen(const QRect& r) const { return r.translated(m_viewOrigin); }
    QRect ScreenToView(const QRect& r) const { return r.translated(-m_viewOrigin); }
    // The track rectangle of the view as the screen shows it now.
    QImage View() const;
    // Polls the view until check passes; nothing when the time is up or the
    // program ended.
    std::optional<QImage> WaitForView(const std::function<bool(const QImage&)>& check,
                                      std::chrono::milliseconds timeout = Patience);
    bool WaitUntil(const std::function<bool()>& condition,
                   std::chrono::milliseconds timeout = Patience);

    // Real input through the server's test extension.
    bool ClickView(QPoint viewPoint);
    // Gives window the keyboard (nothing else would, without a window
    // manager) and presses keys, each like "alt+f" or "Return"; window 0:
    // to whatever has the keyboard now.
    bool PressKeys(unsigned long window, const std::vector<std::string>& keys);
    // The window that has the keyboard; 0 when none has.
    unsigned long FocusedWindow() const;
    // Presses a menu's key ("alt+f") in the main window and waits until the
    // menu's window shows beside it.
    bool OpenMenu(const std::string& key);

    // Mapped windows whose name matches the pattern (extended regex), with
    // their rectangles.
    std::vector<std::pair<unsigned long, QRect>> Windows(const std::string& namePattern) const;
    // Mapped windows of the program (the main window, menus, boxes).
    std::vector<unsigned long> ProgramWindows() const;
    // Mapped windows captioned like the main window, other than it: the
    // program's message boxes.
    std::vector<std::pair<unsigned long, QRect>> MessageBoxes() const;
    // The URLs the desktop's opener has been asked to open, in order.
    std::vector<std::string> OpenedUrls() const;
    // The program's profile as it lies in the private home; empty when none.
    std::string ProfileText() const { return ReadWholeFile(ProfilePath()); }
    // The user's config folder the program is given, and its environment.
    std::string ConfigFolder() const { return m_env.at("XDG_CONFIG_HOME"); }
    const Environment& ProgramEnvironment() const { return m_env; }
    // Changes the environment of the programs started from now on.
    void SetEnvironment(const std::string& name, const std::string& value) { m_env[name] = value; }
    // Types text into window through the keyboard, as a user would.
    bool TypeText(unsigned long window, const std::string& text);

    // Kills the X server, as a server that dies does, after closing the
    // session's own connection to it. The screen, the windows and the tools
    // are gone with it.
    void KillServer();

    // A tool (xdotool, xprop) run against the server; true when it succeeded.
    bool Tool(const std::vector<std::string>& argv, std::string* output = nullptr) const;

private:
    std::vector<unsigned long> Search(const std::vector<std::string>& criteria) const;

    // Members go in reverse order: the program first, then the test's own
    // connection, the server last.
    XvfbServer m_server;
    PrivateHome m_home;
    Environment m_env;
    XScreen m_screen;
    MenuEntry m_entry;
    std::string m_problem;
    std::unique_ptr<ChildProcess> m_windowManager;
    std::unique_ptr<ChildProcess> m_program;
    unsigned long m_mainWindow = 0;
    QPoint m_viewOrigin;
};
