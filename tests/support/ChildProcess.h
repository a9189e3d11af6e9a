#pragma once

// A program a test starts: its own environment, its output in a file,
// and gone when the object goes (or when the test program dies), so that no
// server or window outlives a test on any path.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

using Environment = std::map<std::string, std::string>;

// This process's environment, as a map to edit.
Environment CurrentEnvironment();

struct ExitStatus {
    bool exited = false;    // ended by exit(), not by a signal
    int code = -1;          // exit code when exited
    int signal = 0;         // the signal otherwise
    bool coreDumped = false;
};

class ChildProcess {
public:
    // Starts argv[0] (looked up on PATH) with env, in workingDir unless that
    // is empty. Standard output and standard error go to files; extraFd, when
    // not -1, stays open in the child under the same number.
    ChildProcess(const std::vector<std::string>& argv, const Environment& env,
                 int extraFd = -1, const std::string& workingDir = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // Waits until the program ends or the time is up.
    std::optional<ExitStatus> Wait(std::chrono::milliseconds timeout);
    bool Running();
    // Ends the program (politely, then for sure) and reaps it.
    void Stop();

    std::string Stdout() const;
    std::string Stderr() const;

private:
    pid_t m_pid = -1;
    std::optional<ExitStatus> m_status;
    std::string m_dir;
};

// Runs a short-lived tool to its end; nullopt when it did not end in time.
std::optional<ExitStatus> RunTool(const std::vector<std::string>& argv, const Environment& env,
                                  std::chrono::milliseconds timeout, std::string* output = nullptr);

// A fresh private folder under the temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
