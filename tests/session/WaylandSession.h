#pragma once

// The installed program on Wayland, under a compositor of the test's own: a
// headless weston (its screenshooter let in, no panel, a black background),
// or GNOME's mutter nested on a virtual X server; the program started as the
// desktop's menu entry starts it, and what the compositor shows read back
// (through weston's screenshooter, or from the X server mutter shows its
// output on). Everything started here ends with the object.

#include <QImage>
#include <QRect>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ChildProcess.h"
#include "DesktopSession.h"
#include "MutterServer.h"
#include "PrivateHome.h"
#include "WestonServer.h"
#include "XScreen.h"
#include "XvfbServer.h"

class WaylandSession {
public:
    // Where the compositor takes its input from: nowhere, or a virtual X
    // server of the session's own, through which Input sends real pointer
    // events.
    enum class Input { None, ThroughX };
    // weston with its desktop shell, weston with its kiosk shell (every
    // window full screen), or mutter, which always takes its input through X.
    enum class Compositor { Weston, WestonKiosk, Mutter };
    explicit WaylandSession(Input input = Input::None, Compositor compositor = Compositor::Weston);
    ~WaylandSession();

    // Empty when the compositor runs and the menu entry is there.
    const std::string& Problem() const { return m_problem; }

    // Starts the installed program with extra environment; true once it runs.
    bool Start(const std::map<std::string, std::string>& extraEnv = {});
    std::string ProgramOutput() const;
    ChildProcess& Program() { return *m_program; }
    // The program's profile in the private settings folder.
    std::string ProfilePath() const { return m_home.ProfilePath(); }
    // Starts the program with these settings for the session's bus (the
    // test's own, such as a fake desktop portal's); the default: none.
    void SetEnvironment(const std::string& name, const std::string& value) { m_env[name] = value; }
    const Environment& ProgramEnvironment() const { return m_env; }
    // The private home, for sockets and files of the test's own.
    std::string HomeFolder() const { return m_home.Path(); }
    // xdotool with these arguments on the X server that gives the compositor
    // its input (Input::ThroughX); the compositor's output lies at the X
    // screen's origin, pixel for pixel. The pointer first leaves the output,
    // so the arguments start with a move, which brings it back in. True when
    // it succeeded.
    // With Entry::AsItIs the pointer stays where it is, for the rest of a
    // drag whose button is held.
    enum class Entry { Fresh, AsItIs };
    bool Pointer(const std::vector<std::string>& xdotoolArguments, Entry entry = Entry::Fresh) const;

    // The whole output as the compositor composes it now.
    std::optional<QImage> Screenshot() const;
    // The output once the compositor shows its desktop (weston's black at
    // once, mutter's coloured background after its first frame).
    std::optional<QImage> Desktop() const;
    // Polls the screen until check passes on the view's track rectangle or
    // the time is up: the last screenshot that showed the view, with where
    // the view's pixel (0, 0) lay on it (check may have failed on it);
    // nothing when the view never showed.
    struct Seen {
        QImage screen;
        QPoint viewOrigin;
        QImage View() const;
    };
    std::optional<Seen> WaitForView(const std::function<bool(const QImage&)>& check);

private:
    // Members go in reverse order: the program first, the compositor after.
    PrivateHome m_home;
    std::unique_ptr<XvfbServer> m_input;
    std::unique_ptr<XScreen> m_inputScreen;
    std::unique_ptr<WestonServer> m_weston;
    std::unique_ptr<MutterServer> m_mutter;
    Environment m_env;
    MenuEntry m_entry;
    std::string m_problem;
    std::unique_ptr<ChildProcess> m_program;
};

// The smallest rectangle that holds every pixel of image that is not the
// background colour: on a black desktop, a window with its decoration.
QRect NonBackground(const QImage& image, QRgb background);
