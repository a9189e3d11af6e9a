#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "Sandbox.h"

namespace {

const std::string Company = "config/Local AppWizard-Generated Applications";
const std::string ProfileFile = std::string("config/") + Sandbox::Profile;

std::string Garbage(std::size_t size)
{
    std::mt19937 bytes(7);
    std::string text(size, '\0');
    for (char& c : text)
        c = static_cast<char>(bytes());
    return text;
}

enum class After { Written, LeftAlone };

struct ProfileCase {
    const char* what;
    std::function<void(const Sandbox&)> make;
    After after;
    bool unprivileged = false;
};

}  // namespace

// Whatever stands where the profile belongs (an empty file, binary garbage,
// 50 MB of it, a folder, a file or folder the user may not change), a run that
// opens a document ends in time with exit code 0. A profile it can write gets
// the document as File1, and keeps what it holds besides; one it cannot is
// left byte for byte as it was; nothing else of the user's changes. Guards
// against a hang or a crash on a profile that is not what the program wrote,
// and against a write that loses what the user had.
TEST(ProfileFile, WhateverStandsThereTheRunEndsAndLosesNothing)
{
    const std::string big = "[Other]\nbig=" + std::string(50'000'000, 'y') + "\n";
    const ProfileCase cases[] = {
        {"empty", [](const Sandbox& box) { box.Write(ProfileFile, ""); }, After::Written},
        {"binary garbage",
         // What the garbage hides (an open quote runs on to the end) is
         // lost with it; the value before it is not.
         [](const Sandbox& box) { box.Write(ProfileFile, "[Other]\nkeep=this\n" + Garbage(65536)); },
         After::Written},
        {"50 MB", [&big](const Sandbox& box) { box.Write(ProfileFile, big); }, After::Written},
        {"a folder",
         [](const Sandbox& box) {
             std::filesystem::create_directory(box.Root() + "/" + ProfileFile);
             box.Write(ProfileFile + "/inside", "kept\n");
         },
         After::LeftAlone},
        {"read-only",
         [](const Sandbox& box) { box.Write(ProfileFile, "[Other]\nkeep=this\n", 0444); },
         After::LeftAlone, true},
        {"in a read-only folder",
         [](const Sandbox& box) {
             box.Write(ProfileFile, "[Other]\nkeep=this\n");
             ::chmod((box.Root() + "/" + Company).c_str(), 0555);
         },
         After::LeftAlone, true},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Sandbox box;
        c.make(box);
        const std::string content = box.Read(ProfileFile);
        const FolderSnapshot before = box.Snapshot();
        const Ending ending = box.PrintRun("~/home", "~/config", c.unprivileged);
        EXPECT_TRUE(EndedWithExitCodeZero(ending));
        std::vector<std::string> allowed = {"runtime", "runtime/"};
        if (c.after == After::Written) {
            allowed.push_back(ProfileFile);
            const std::string after = box.Read(ProfileFile);
            EXPECT_NE(after.find("File1=" + box.Document() + "\n"), std::string::npos);
            if (content.find("keep=this") != std::string::npos) {
                EXPECT_NE(after.find("keep=this\n"), std::string::npos) << "the user's value was lost";
            }
            if (content == big) {
                EXPECT_NE(after.find(big.substr(8)), std::string::npos) << "the big value was lost";
            }
        }
        const std::vector<std::string> changes = before.ChangesIn(box.Snapshot(), allowed);
        EXPECT_TRUE(changes.empty()) << changes.front();
        ::chmod((box.Root() + "/" + Company).c_str(), 0755);
    }
}
