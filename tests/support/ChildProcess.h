#pragma once

// A program a test or a measurement starts: its own environment, its output
// in files, a deadline to wait against, and gone when the object goes (or
// when the starting program dies), so that no server or window outlives a
// test on any path. The one place here that forks and executes a program.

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

// An account to run a program as; only the superuser can change to one.
struct Account {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

struct ChildOptions {
    std::string workingDir;         // empty: this process's current folder
    int extraFd = -1;               // stays open in the child under the same number
    bool mergeOutput = false;       // standard error goes into standard output, in order
    bool passThrough = false;       // standard input, output and error stay this process's
    std::optional<Account> account; // the program runs as this account
};

class ChildProcess {
public:
    // Starts argv[0] (looked up on PATH unless it holds a slash) with env.
    // Standard input is /dev/null; standard output and standard error go to
    // files of the object's own.
    ChildProcess(const std::vector<std::string>& argv, const Environment& env,
                 const ChildOptions& options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

    // Waits until the program ends or the time is up.
    std::optional<ExitStatus> Wait(std::chrono::milliseconds timeout);
    bool Running();
    // Ends the program and anything it started (politely, then for sure)
    // and reaps it.
    void Stop();

    std::string Stdout() const;
    std::string Stderr() const;
    // Both, standard output first (with mergeOutput: as the program wrote them).
    std::string Output() const { return Stdout() + Stderr(); }

private:
    pid_t m_pid = -1;
    std::optional<ExitStatus> m_status;
    std::string m_dir;
};

// Runs a short-lived tool to its end; nullopt when it did not end in time (it
// is then stopped).
std::optional<ExitStatus> RunTool(const std::vector<std::string>& argv, const Environment& env,
                                  std::chrono::milliseconds timeout, std::string* output = nullptr);
// The same, true only when the tool ended in time with exit code 0.
bool ToolSucceeds(const std::vector<std::string>& argv, const Environment& env,
                  std::chrono::milliseconds timeout, std::string* output = nullptr);

// A file's bytes, as a program left them; empty when it cannot be read.
std::string ReadWholeFile(const std::string& path);
// Writes a file for a program to find, with these permissions; false when it
// could not be written.
bool WriteWholeFile(const std::string& path, const std::string& text, mode_t mode = 0600);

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
