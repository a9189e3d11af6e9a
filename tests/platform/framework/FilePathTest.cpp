#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/framework/FilePath.h"

// Paths are cleaned lexically, as bytes: no link is followed and nothing is
// decoded, so a name that is not UTF-8 keeps its bytes.
TEST(FilePath, FullPathIsAbsoluteAndClean)
{
    const std::string cwd = std::filesystem::current_path().native();
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"/a/b/c", "/a/b/c"},
        {"/a//b/./c/", "/a/b/c"},
        {"/a/b/../c", "/a/c"},
        {"/../a", "/a"},
        {"/", "/"},
        {"doc.txt", cwd + "/doc.txt"},
        {"./sub/../doc", cwd + "/doc"},
        {"/tmp/ab\xff\xfe", "/tmp/ab\xff\xfe"},
        {"/tmp/with space/File", "/tmp/with space/File"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AfxFullPath(c.in), c.out) << c.in;
}

// The title is the last step of the path.
TEST(FilePath, TitleIsTheFileName)
{
    EXPECT_EQ(AfxGetFileTitle("/tmp/dir/name.txt"), "name.txt");
    EXPECT_EQ(AfxGetFileTitle("/tmp/dir/"), "dir");
    EXPECT_EQ(AfxGetFileTitle("plain"), "plain");
    EXPECT_EQ(AfxGetFileTitle("/"), "/");
}

// Titles are the program's CP932 text, paths are the file system's UTF-8:
// a Japanese name converts both ways, and what CP932 cannot hold (or bytes
// that are no text at all) shows as '?' instead of garbage.
TEST(FilePath, TitlesAndFileNamesConvert)
{
    EXPECT_EQ(AfxTextFromFileName("\xe7\x84\xa1\xe9\xa1\x8c.txt"), "\x96\xb3\x91\xe8.txt");  // 無題.txt
    EXPECT_EQ(AfxFileNameFromText("\x96\xb3\x91\xe8"), "\xe7\x84\xa1\xe9\xa1\x8c");
    EXPECT_EQ(AfxTextFromFileName("caf\xc3\xa9"), "caf?");
    EXPECT_EQ(AfxTextFromFileName("plain-ascii"), "plain-ascii");
}
