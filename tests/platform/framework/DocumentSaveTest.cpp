#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/CDocument.h"
#include "tests/support/FolderFixture.h"

namespace {

// A document whose save-as dialog is only counted: the test sees whether
// Save went straight to the file or asked for a name first.
class CountingDocument : public CDocument {
public:
    BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE) override
    {
        if (!lpszPathName || !*lpszPathName) {
            ++m_askedForName;
            return FALSE;
        }
        return CDocument::DoSave(lpszPathName, bReplace);
    }
    int m_askedForName = 0;
};

class DocumentSave : public FolderFixture {};

}  // namespace

// What the user sees of Save on the document's own file: an empty file is
// rewritten without a word; a file with content, a missing or read-only one
// goes to the save-as dialog and is left as it was. A link at the name is
// never written through, not even to an empty file: Save asks.
TEST_F(DocumentSave, SaveRewritesOnlyAnEmptyFileAndAsksForAnyOther)
{
    const std::string other = PathOf("other");
    WriteFile(other, std::string(9500, 'x'));
    const std::string emptyOther = PathOf("empty-other");
    WriteFile(emptyOther, "");

    struct Case {
        const char* name;
        const char* content;  // nullptr: made by prepare
        mode_t mode;
        bool asks;
        off_t sizeAfter;      // of what the name stands for; -1: nothing there
    };
    const Case cases[] = {
        {"empty", "", 0644, false, 0},
        {"full", "twelve bytes", 0644, true, 12},
        {"missing", nullptr, 0, true, -1},
        {"marked-read-only", "", 0444, true, 0},
        {"link-to-full", nullptr, 0, true, 9500},
        {"link-to-empty", nullptr, 0, true, 0},
    };
    ASSERT_EQ(::symlink(other.c_str(), PathOf("link-to-full").c_str()), 0);
    ASSERT_EQ(::symlink(emptyOther.c_str(), PathOf("link-to-empty").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = PathOf(c.name);
        if (c.content)
            WriteFile(path, c.content, c.mode);
        CountingDocument doc;
        doc.SetPathName(path, FALSE);
        const BOOL saved = doc.DoFileSave();
        EXPECT_EQ(doc.m_askedForName, c.asks ? 1 : 0);
        EXPECT_EQ(saved, c.asks ? FALSE : TRUE);
        EXPECT_EQ(SizeOf(path), c.sizeAfter);
    }
    EXPECT_EQ(SizeOf(other), 9500);
}

// Guards against Save judging the name and then emptying whatever the name
// stands for a moment later: another thread keeps swapping the document's
// name between an empty file and a link to a file with content. However the
// swaps fall between Save's steps, the other file never loses a byte.
TEST_F(DocumentSave, NameSwappedForALinkMeanwhileNeverEmptiesTheOtherFile)
{
    const std::string other = PathOf("other");
    const std::string content(9500, 'x');
    WriteFile(other, content);
    const std::string name = PathOf("doc");
    const std::string spare = PathOf("spare");
    WriteFile(name, "");
    ASSERT_EQ(::symlink(other.c_str(), spare.c_str()), 0);

    std::atomic<bool> stop = false;
    std::atomic<long> swaps = 0;
    // One exchange puts the whole other thing in place at once, so the name is
    // always either the empty file or the link, never missing.
    std::thread swapper([&] {
        while (!stop.load(std::memory_order_relaxed))
            if (::renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE) == 0)
                swaps.fetch_add(1, std::memory_order_relaxed);
    });

    CountingDocument doc;
    doc.SetPathName(name, FALSE);
    constexpr int Trials = 20000;
    int emptied = 0;
    int saved = 0;
    for (int trial = 0; trial < Trials; ++trial) {
        if (doc.DoFileSave())
            ++saved;
        if (SizeOf(other) != static_cast<off_t>(content.size())) {
            ++emptied;
            WriteFile(other, content);
        }
    }
    stop = true;
    swapper.join();

    std::printf("%d trials, %ld swaps: %d saved, %d asked for a name, the other file emptied %d "
                "times\n",
                Trials, swaps.load(), saved, doc.m_askedForName, emptied);
    EXPECT_GT(swaps.load(), 0);
    EXPECT_EQ(emptied, 0);
}
