// The main of the session tests: the toolkit for this process's own
// reference drawings (offscreen, private settings), and CTest's skip code when
// the machine has no virtual X server or no input tool to run them with.
#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "platform/startup/ToolkitTranslation.h"
#include "tests/support/PrivateHome.h"

namespace {

constexpr int SkipCode = 77;

bool OnPath(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::error_code ignored;
        const auto candidate = std::filesystem::path(dir.empty() ? "." : dir) / tool;
        if (std::filesystem::is_regular_file(candidate, ignored) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    const PrivateHome home;
    home.UseInThisProcess();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    ::testing::InitGoogleTest(&argc, argv);
    if (!GTEST_FLAG_GET(list_tests)) {
        for (const char* tool : {"Xvfb", "xdotool", "xprop"})
            if (!OnPath(tool)) {
                std::cout << "session tests: no " << tool << " on this machine, skipped\n";
                return SkipCode;
            }
    }
    QApplication app(argc, argv);
    InstallToolkitTranslation();
    return RUN_ALL_TESTS();
}
