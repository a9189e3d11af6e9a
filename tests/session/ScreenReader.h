#pragma once

// The test's own screen reader: a client of the accessibility bus, through
// the accessibility library as screen readers use it. It finds a program's
// focused object and reads it, and hears what the program announces. One per
// process at a time. Texts are UTF-8.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ScreenReader {
public:
    explicit ScreenReader(const std::string& busAddress);
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Waits until the program with this process id is on the bus with an
    // object that has the keyboard focus, and takes that object as the one to
    // read.
    bool FindFocused(pid_t pid, std::chrono::milliseconds timeout);

    struct Reading {
        std::string role;  // the bus's role name, such as "filler"
        std::string name;
        std::string description;
        bool focused = false;
        bool busy = false;
        // The language its texts are in, such as "en_US": its own, or where it
        // names none its program's.
        std::string locale;
    };
    // The focused object as it reads now, asked afresh on the bus.
    Reading Read();
    // The focused object's text, line by line as a reader's review steps
    // through it (each line with its \n, as the bus gives it); empty where
    // the object has no text.
    std::vector<std::string> ReadLines();

    // An event about the focused object, as the event itself carries it: a
    // reader speaks what an event says, without asking the program again.
    struct Heard {
        std::string type;  // such as "object:property-change:accessible-description"
        int detail1 = 0;   // for a state change: 1 set, 0 cleared
        bool carriesText = false;
        std::string text;  // the new text, when the event carries one
    };
    const std::vector<Heard>& HeardSoFar() const;

    // The activations and focus gains of every program on the bus, in the
    // order they came, each with the process it came from: what a reader
    // follows to know where the user is.
    struct Arrival {
        std::string type;  // "window:activate" or "object:state-changed:focused"
        pid_t pid = -1;
        std::string role;
        std::string name;
    };
    const std::vector<Arrival>& ArrivalsSoFar() const;
    // Listens until a window of the process was heard activated and then an
    // object of it heard focused; false after timeout.
    bool HearActivationThenFocus(pid_t pid, std::chrono::milliseconds timeout);
    // Listens (handling the bus's messages) until condition holds.
    bool ListenUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

    struct Private;

private:
    std::unique_ptr<Private> m_d;
};
