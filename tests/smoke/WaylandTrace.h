#pragma once

// Reading a Wayland client's protocol trace (WAYLAND_DEBUG=client) and waiting
// for it: the record of what the program asked the compositor for.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

inline bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds patience)
{
    const auto end = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The arguments of the last request of that name in the trace, "" if none.
inline std::string LastArguments(const std::string& trace, const std::string& request)
{
    const auto at = trace.rfind(request);
    if (at == std::string::npos)
        return {};
    const auto start = at + request.size();
    const auto end = trace.find(')', start);
    return end == std::string::npos ? std::string() : trace.substr(start, end - start);
}
