#pragma once

// Running the event loop in tests: until a condition holds, or until nothing
// is pending. Tests wait for conditions, never for a fixed time.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>

namespace testloop {

inline bool WaitFor(const std::function<bool()>& cond, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!cond()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline void Settle(int rounds = 5)
{
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace testloop
