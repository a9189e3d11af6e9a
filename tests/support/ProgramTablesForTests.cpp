// Linked into the tests of a library that looks resources up: the program's
// tables handed to the layer before the first test, as the program hands them
// over when it starts.
#include <gtest/gtest.h>

#include "platform/ResourceLookup.h"
#include "res/ResourceTables.h"

namespace {

class ProgramTables : public ::testing::Environment {
public:
    void SetUp() override { AfxSetResourceTables(ProgramResourceTables()); }
};

// Registered before main() runs: gtest keeps its environments in an object
// made on first use.
[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new ProgramTables);

}  // namespace
