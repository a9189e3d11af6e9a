// Linked into the tests of a library that says the program's name: the name
// handed to the layer before the first test, as the program hands it over
// when it starts.
#include <gtest/gtest.h>

#include "platform/ProgramName.h"
#include "res/ProgramNames.h"

namespace {

class ProgramNameGiven : public ::testing::Environment {
public:
    void SetUp() override { AfxSetProgramName(TheProgramName()); }
};

// Registered before main() runs: gtest keeps its environments in an object
// made on first use.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new ProgramNameGiven);

}  // namespace
