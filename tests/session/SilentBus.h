#pragma once

// A bus that is not one: a socket of the test's own that accepts every
// connection and never says a word, as a hung or stopped bus daemon looks to
// its clients. Gone with the object.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class SilentBus {
public:
    explicit SilentBus(const std::string& socketPath);
    ~SilentBus();
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    bool Listening() const { return m_listener >= 0; }
    // The address a client is given, as D-Bus writes it.
    std::string Address() const { return "unix:path=" + m_path; }
    // Connections taken so far.
    int Accepted() const { return m_accepted; }

private:
    void Accept();

    std::string m_path;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    std::atomic<int> m_accepted = 0;
    std::vector<int> m_connections;
    std::thread m_thread;
};
