#pragma once

// The sizes the top-level windows on an X server take once they are shown,
// from the server's own notifications: a connection of the watch's own, read
// on a thread of its own from before the program starts, so that no change
// between two looks of the test goes unseen.

#include <QSize>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _XDisplay;

class SizeWatch {
public:
    explicit SizeWatch(const std::string& display);
    ~SizeWatch();
    SizeWatch(const SizeWatch&) = delete;
    SizeWatch& operator=(const SizeWatch&) = delete;

    bool Watching() const { return m_display != nullptr; }
    // The sizes window has had since it was first mapped, in order, each
    // change once: one entry for a window that never changed size. Every
    // change the server made before the call is in it.
    std::vector<QSize> SizesSinceMapped(unsigned long window) const;

private:
    // Waits until the watch has read every notification the server sent
    // before the call; false when it did not within the time.
    bool CatchUp() const;
    void Run();
    void Handle(const union _XEvent& event);

    struct Record {
        QSize size;
        bool mapped = false;
        std::vector<QSize> sizes;
    };

    _XDisplay* m_display = nullptr;
    std::atomic<bool> m_stop{false};
    // Written to by CatchUp, so that the watch asks the server for a round
    // trip; each done is counted, as each asked for is.
    int m_wake[2] = {-1, -1};
    mutable std::atomic<unsigned> m_asked{0};
    unsigned m_done = 0;
    mutable std::condition_variable m_caughtUp;
    mutable std::mutex m_mutex;
    std::map<unsigned long, Record> m_windows;
    std::thread m_thread;
};
