#include "OrcaSpeech.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// What the test's Orca is called among the user's processes: not "orca".
constexpr const char* OwnProcessName = "tekrum-orca";

// The first folder of PATH that holds an executable name, or empty.
std::string OnPath(const std::string& name, const Environment& env)
{
    const auto path = env.find("PATH");
    std::istringstream folders(path == env.end() ? std::string("/usr/bin:/bin") : path->second);
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + name;
        struct stat st {};
        if (::stat(candidate.c_str(), &st) == 0 && (st.st_mode & S_IXUSR))
            return candidate;
    }
    return {};
}

// Orca's log line "HH:MM:SS.micro - SPEECH OUTPUT: 'text'voice" and, for a
// text of several lines, the lines after it, indented.
std::vector<std::string> SpokenInLog(const std::string& log)
{
    const std::string marker = " - SPEECH OUTPUT: '";
    std::vector<std::string> spoken;
    std::size_t at = 0;
    while ((at = log.find(marker, at)) != std::string::npos) {
        at += marker.size();
        // The utterance ends at the quote before its voice: "{...}", " {...}",
        // "[{...}]" for a review's line, or "None" where the voice is the
        // default one.
        std::size_t end = at;
        for (;;) {
            end = log.find('\'', end);
            if (end == std::string::npos || log.compare(end + 1, 1, "{") == 0 ||
                log.compare(end + 1, 2, " {") == 0 || log.compare(end + 1, 2, "[{") == 0 ||
                log.compare(end + 1, 5, "None\n") == 0)
                break;
            ++end;
        }
        if (end == std::string::npos)
            break;
        std::string text = log.substr(at, end - at);
        // Continuation lines are indented by the log.
        std::string joined;
        std::istringstream lines(text);
        bool first = true;
        for (std::string line; std::getline(lines, line);) {
            if (!first) {
                joined += '\n';
                line.erase(0, line.find_first_not_of(' '));
            }
            joined += line;
            first = false;
        }
        spoken.push_back(joined);
        at = end;
    }
    return spoken;
}

}  // namespace

OrcaSpeech::OrcaSpeech(const Environment& env, const std::string& dir,
                       const std::string& voiceLanguage)
    : m_dir(dir)
{
    const std::string orca = OnPath("orca", env);
    if (orca.empty() || OnPath("speech-dispatcher", env).empty()) {
        m_problem = "Orca or speech-dispatcher is not installed";
        return;
    }
    m_installed = true;
    // speech-dispatcher reads its settings from the private config folder:
    // one output module that writes each utterance and its language to a
    // file. Its modules open a sound device all the same: libao's null
    // device, which plays nothing and needs no sound server.
    const std::string config = env.at("XDG_CONFIG_HOME") + "/speech-dispatcher";
    ::mkdir(config.c_str(), 0700);
    ::mkdir((config + "/modules").c_str(), 0700);
    WriteWholeFile(config + "/speechd.conf",
                   "LogDir \"" + dir + "\"\nAudioOutputMethod \"libao\"\n"
                   "AddModule \"tofile\" \"sd_generic\" \"tofile.conf\"\nDefaultModule tofile\n");
    WriteWholeFile(env.at("HOME") + "/.libao", "default_driver=null\n");
    WriteWholeFile(config + "/modules/tofile.conf",
                   "GenericExecuteSynth \"printf '%s\\\\t%s\\\\n' \\$LANGUAGE \\'\\$DATA\\' >> " + dir +
                       "/spoken.txt\"\n"
                       "AddVoice \"en\" \"MALE1\" \"en\"\nAddVoice \"ja\" \"MALE1\" \"ja\"\n"
                       "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
                       "GenericLanguage \"ja\" \"ja\" \"utf-8\"\n");
    // The test's own speech server, on the default socket of the private
    // runtime folder, where Orca looks for one before it would start its own:
    // one the test can end by its process, not one that lingers after Orca.
    const std::string socket = env.at("XDG_RUNTIME_DIR") + "/speech-dispatcher/speechd.sock";
    m_speech = std::make_unique<ChildProcess>(
        std::vector<std::string>{"speech-dispatcher", "--run-single", "--communication-method",
                                 "unix_socket", "--socket-path", "default", "--timeout", "0",
                                 "--pid-file", dir + "/speech-dispatcher.pid"},
        env);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    struct stat st {};
    while (::stat(socket.c_str(), &st) != 0) {
        if (!m_speech->Running() || std::chrono::steady_clock::now() >= deadline) {
            m_problem = "speech-dispatcher did not start: " + m_speech->Stderr();
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    // Orca's voice speaks the program's language where it is asked to: for
    // Japanese the only way Orca 43 speaks a program's Japanese texts in a
    // Japanese voice.
    const std::string prefs = dir + "/orca-prefs";
    ::mkdir(prefs.c_str(), 0700);
    const std::string voice =
        voiceLanguage.empty()
            ? std::string("{}")
            : "{\"default\": {\"established\": true,\n"
              "     \"family\": {\"lang\": \"" + voiceLanguage + "\", \"dialect\": \"\"}}}";
    WriteWholeFile(prefs + "/user-settings.conf",
                   "{\"general\": {\"startingProfile\": [\"Default\", \"default\"]},\n"
                   " \"pronunciations\": {}, \"keybindings\": {},\n"
                   " \"profiles\": {\"default\": {\"profile\": [\"Default\", \"default\"],\n"
                   "   \"pronunciations\": {}, \"keybindings\": {},\n"
                   "   \"voices\": " + voice + "}}}\n");
    // Never "orca --replace", which SIGKILLs every process of the user named
    // orca: the installed Orca is run under a name of the test's own, so that
    // a screen reader the user runs meanwhile goes on undisturbed.
    m_orca = std::make_unique<ChildProcess>(
        std::vector<std::string>{"/usr/bin/python3", TEKRUM_OWN_ORCA, orca, OwnProcessName,
                                 "--user-prefs=" + prefs, "--debug-file=" + dir + "/orca.log"},
        env);
    if (!m_orca->Started())
        m_problem = "Orca did not start";
}

OrcaSpeech::~OrcaSpeech()
{
    if (m_orca)
        m_orca->Stop();
    if (m_speech)
        m_speech->Stop();
}

std::vector<std::string> OrcaSpeech::StopAndListen()
{
    if (!m_orca)
        return {};
    // Orca writes its log through a buffer that it empties when it ends on
    // a signal of its own handling.
    ::kill(m_orca->Pid(), SIGTERM);
    if (!m_orca->Wait(15s))
        m_orca->Stop();
    return SpokenInLog(ReadWholeFile(m_dir + "/orca.log"));
}

std::string OrcaSpeech::SpokenFile() const { return ReadWholeFile(m_dir + "/spoken.txt"); }
