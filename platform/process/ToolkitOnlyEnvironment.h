#pragma once

// Environment variables this process changes for the toolkit alone: the
// toolkit and the libraries under it read them from the process's
// environment, at times of their own choosing, so the change stays for the
// whole run; programs the process starts get the variables as they were.

#include <string>
#include <vector>

void SetForToolkitOnly(const char* name, const char* value);
void UnsetForToolkitOnly(const char* name);

// The process's environment as it would be without those changes, for a
// child's exec. The pointers live as long as the object.
class EnvironmentForChildren {
public:
    EnvironmentForChildren();
    char** Get() { return m_pointers.data(); }

private:
    std::vector<std::string> m_entries;
    std::vector<char*> m_pointers;
};
