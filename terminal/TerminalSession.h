#pragma once

// The terminal while a race is drawn on it: echo and line editing off (keys
// typed during the race would scribble over the lanes), the cursor hidden,
// and all of it put back however the race ends. The signals that end or stop
// the program are caught for that: the race loop asks after them, puts the
// terminal back and then ends by the same signal, so that the shell sees
// what ended it.

#include <ctime>
#include <string_view>
#include <termios.h>

class TerminalSession {
public:
    // tty: the terminal's descriptor for its modes; out: where the cursor's
    // sequences go (the same terminal).
    TerminalSession(int tty, int out);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Echo and line editing off; the cursor hidden when hideCursor is set.
    void Enter(bool hideCursor);
    // The modes and the cursor as they were; harmless when already so. The
    // cursor's sequence waits at most a second for a terminal that holds
    // its output, or until the deadline given.
    void Restore();
    void Restore(const std::timespec& deadline);

    // A signal that ends the program (interrupt, hang-up, termination,
    // quit) since the session began, or 0.
    static int EndingSignal();
    // Whether the program was started with the signal ignored (nohup): the
    // session leaves it so.
    static bool IgnoredAtStart(int signal);
    // Whether the terminal asked the program to stop (Ctrl+Z) or changed
    // its size since the last ask; each clears its flag.
    static bool TakeStopRequest();
    static bool TakeSizeChange();

    // Puts the terminal back and ends the process by the signal.
    [[noreturn]] void EndBy(int signal);
    // Puts the terminal back, stops the process as the terminal asked, and
    // on continuing takes the terminal again as it was taken.
    void StopAndContinue();

private:
    int m_tty = -1;
    int m_out = -1;
    bool m_saved = false;
    bool m_entered = false;
    bool m_cursorHidden = false;
    struct termios m_original {};
};

// Writes all of text to fd, waiting for a reader that is slow to take it
// (fd may be non-blocking); false on an error, or when a signal that ends the
// program came meanwhile, which also ends any wait.
bool WriteAll(int fd, std::string_view text);
