#pragma once

// The desktop's own screen reader, Orca, running on a test's session with
// its voice's language set to Japanese: its speech goes to a file through
// speech-dispatcher, and what it decided to
// speak is read from its debug log once it has ended. Everything started
// here ends with the object.

#include <memory>
#include <string>
#include <vector>

#include "ChildProcess.h"

class OrcaSpeech {
public:
    // Where Orca is not installed, Problem says so and nothing starts.
    // env: the session's environment with its accessibility bus; dir: a
    // private folder for the log and speech-dispatcher's settings.
    // voiceLanguage: the language Orca's voice speaks ("ja"), or "" for its default.
    OrcaSpeech(const Environment& env, const std::string& dir, const std::string& voiceLanguage);
    ~OrcaSpeech();

    const std::string& Problem() const { return m_problem; }
    bool Installed() const { return m_installed; }

    // Ends Orca, which writes out its log, and returns what it spoke, each
    // utterance as one string (lines joined by \n), in order.
    std::vector<std::string> StopAndListen();
    // What speech-dispatcher was given, one line an utterance with its
    // language; for failure messages.
    std::string SpokenFile() const;

private:
    std::string m_dir;
    std::string m_problem;
    bool m_installed = false;
    std::unique_ptr<ChildProcess> m_speech;
    std::unique_ptr<ChildProcess> m_orca;
};
