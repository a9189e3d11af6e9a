#pragma once

// The program on a pseudo-terminal of the test's own: its standard input,
// output and error are the terminal's slave side, the test holds the master
// side, reads everything the program draws and types keys to it. Ended and
// reaped with the object.

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "ChildProcess.h"

struct TerminalOptions {
    unsigned short columns = 100;
    unsigned short rows = 30;
    // The terminal is the program's controlling terminal (it gets the
    // hang-up and Ctrl+C's signal); otherwise only its standard streams, as
    // for output sent to another terminal's device.
    bool controlling = true;
    // Signals the program is started ignoring, as nohup starts it.
    std::vector<int> ignoredSignals;
    // Signals blocked in the mask the program inherits.
    std::vector<int> blockedSignals;
    // The program cannot open its terminal again by the terminal's name, as
    // with another user's terminal after su: the terminal's mode is taken
    // away, and where the test is the superuser so is its power to ignore it.
    bool foreignTerminal = false;
};

class PseudoTerminal {
public:
    PseudoTerminal(const std::vector<std::string>& argv, const Environment& env,
                   unsigned short columns = 100, unsigned short rows = 30);
    PseudoTerminal(const std::vector<std::string>& argv, const Environment& env,
                   const TerminalOptions& options);
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // The terminal's modes as the program found them.
    const struct termios& ModesAtStart() const { return m_modesAtStart; }
    // Its modes now (read on the master side); nullopt once it is gone.
    std::optional<struct termios> Modes() const;

    // Reads what the program wrote until text has appeared (counted from
    // offset), the program ended or the time is up; true when it appeared.
    bool ReadUntil(const std::string& text, std::chrono::milliseconds timeout,
                   std::size_t offset = 0);
    // Reads until the program has ended and everything it wrote is in.
    std::optional<ExitStatus> ReadToEnd(std::chrono::milliseconds timeout);
    const std::string& Output() const { return m_output; }

    void Type(const std::string& keys);
    // Ctrl+S and Ctrl+Q: the terminal holds its output, and lets it go.
    void HoldOutput() { Type("\x13"); }
    void ReleaseOutput() { Type("\x11"); }
    // Closes the master side: the terminal hangs up.
    void HangUp();

private:
    bool ReadSome(std::chrono::milliseconds timeout);
    bool Reap(bool wait);

    pid_t m_pid = -1;
    int m_master = -1;
    struct termios m_modesAtStart {};
    std::string m_output;
    std::optional<ExitStatus> m_status;
};

// Two sets of terminal modes alike in every flag and control character.
bool SameModes(const struct termios& a, const struct termios& b);
