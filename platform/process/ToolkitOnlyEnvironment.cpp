/*
 * Records a variable's value just before its first change here, then builds a child's environment
 * from the live one with the recorded values put back. Variables changed by other means reach the
 * child as they currently stand.
 */
#include "platform/process/ToolkitOnlyEnvironment.h"

#include <cstdlib>
#include <cstring>
#include <optional>

extern char** environ;

namespace {

struct Original {
    std::string name;
    std::optional<std::string> value;  // nothing: it was unset
};

// Set up before the toolkit starts, read when a child is started: the GUI
// thread's alone.
std::vector<Original>& Originals()
{
    static std::vector<Original> originals;
    return originals;
}

void Remember(const char* name)
{
    // The first record wins: on a second change the environment already holds the toolkit's value,
    // which must not pass for the original.
    for (const Original& original : Originals())
        if (original.name == name)
            return;
    const char* value = std::getenv(name);
    Originals().push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
}

}  // namespace

void SetForToolkitOnly(const char* name, const char* value)
{
    Remember(name);
    ::setenv(name, value, 1);
}

void UnsetForToolkitOnly(const char* name)
{
    Remember(name);
    ::unsetenv(name);
}

EnvironmentForChildren::EnvironmentForChildren()
{
    for (char** entry = environ; entry && *entry; ++entry) {
        bool changed = false;
        for (const Original& original : Originals()) {
            const std::size_t length = original.name.size();
            // The '=' test makes the whole name match: a recorded LANG does not drop LANGUAGE=en.
            if (std::strncmp(*entry, original.name.c_str(), length) == 0 && (*entry)[length] == '=')
                changed = true;
        }
        if (!changed)
            m_entries.emplace_back(*entry);
    }
    for (const Original& original : Originals())
        if (original.value)
            m_entries.push_back(original.name + "=" + *original.value);
    // Pointers are taken only once m_entries is complete, because growing it could move the
    // strings.
    for (std::string& entry : m_entries)
        m_pointers.push_back(entry.data());
    m_pointers.push_back(nullptr);
}
