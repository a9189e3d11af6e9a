#pragma once

// The real program as a separate process, for what only a process shows: its
// command line, its environment, its exit. Every run has a deadline; a
// program that has not ended by then is killed and the run counts as hung.

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct Launch {
    std::vector<std::string> arguments;  // bytes after the program's name
    // The whole environment: nothing of the test's own comes through.
    std::map<std::string, std::string> environment;
    std::string folder;                  // the current folder it starts in
    // As the superuser: run as the user `nobody`, for whom file permissions
    // hold. Anyone else runs as themselves.
    bool unprivileged = false;
    std::chrono::seconds deadline{30};
};

struct Ending {
    bool inTime = false;  // false: it hung and was killed
    bool exited = false;  // ended by exit(), not by a signal
    int code = -1;
    int signal = 0;
    std::string output;   // standard output and standard error
};

// The program to start: as built, or (demoted: run as `nobody` by the
// superuser) a copy that anyone may reach.
const std::string& ProgramFor(bool demoted);

// Runs the program to its end or its deadline; `meanwhile`, when given, runs
// in the test once the program has been started (to answer its windows, say).
Ending RunProgram(const Launch& launch, const std::function<void()>& meanwhile = {});

// An environment with nothing but what a program on the offscreen platform
// needs, and a runtime folder of its own.
std::map<std::string, std::string> BareEnvironment(const std::string& runtimeFolder);
