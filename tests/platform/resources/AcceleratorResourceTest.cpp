#include <gtest/gtest.h>

#include <QKeySequence>

#include "platform/FrameworkIds.h"
#include "platform/resources/ResourceTextAndKeys.h"
#include "platform/ResourceLookup.h"
#include "res/resource.h"

// The fourteen keys in resource order with their commands and the Qt key
// each becomes; a wrong modifier or a swapped row changes what a key does.
TEST(AcceleratorResource, MainFrameTableHasTheFourteenKeysInOrder)
{
    struct Expected {
        BYTE modifiers;
        WORD key;
        WORD command;
        const char* sequence;
    };
    const Expected expected[] = {
        {FCONTROL, 'C', 57634, "Ctrl+C"},
        {FCONTROL, 'N', 57600, "Ctrl+N"},
        {FCONTROL, 'O', 57601, "Ctrl+O"},
        {FCONTROL, 'S', 57603, "Ctrl+S"},
        {FCONTROL, 'V', 57637, "Ctrl+V"},
        {FALT, VK_BACK, 57643, "Alt+Backspace"},
        {FSHIFT, VK_DELETE, 57635, "Shift+Del"},
        {0, VK_F1, 32772, "F1"},
        {0, VK_F6, 57680, "F6"},
        {FSHIFT, VK_F6, 57681, "Shift+F6"},
        {FCONTROL, VK_INSERT, 57634, "Ctrl+Ins"},
        {FSHIFT, VK_INSERT, 57637, "Shift+Ins"},
        {FCONTROL, 'X', 57635, "Ctrl+X"},
        {FCONTROL, 'Z', 57643, "Ctrl+Z"},
    };

    const AcceleratorResource* table = FindAcceleratorResource(IDR_MAINFRAME);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const AcceleratorEntry& entry = table->entries[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.sequence);
        // Virtual-key entries that do not flash the menu bar.
        EXPECT_EQ(entry.flags, FVIRTKEY | FNOINVERT | e.modifiers);
        EXPECT_EQ(entry.key, e.key);
        EXPECT_EQ(entry.command, e.command);
        const QKeySequence sequence = AcceleratorKeySequence(entry);
        EXPECT_EQ(sequence.toString(QKeySequence::PortableText), QString(e.sequence));
        EXPECT_EQ(sequence, QKeySequence::fromString(e.sequence, QKeySequence::PortableText));
    }
}

// Entries the table does not hold: a character entry has no key to map, and
// a virtual key without a Qt counterpart must not become some other key.
TEST(AcceleratorResource, KeySequenceOfOtherEntries)
{
    struct Case {
        AcceleratorEntry entry;
        const char* sequence;
    };
    const Case cases[] = {
        {{FVIRTKEY | FCONTROL | FSHIFT | FALT, 'Q', 0}, "Ctrl+Alt+Shift+Q"},
        {{FVIRTKEY, '7', 0}, "7"},
        {{FVIRTKEY, VK_F24, 0}, "F24"},
        {{FVIRTKEY | FALT, VK_RETURN, 0}, "Alt+Return"},
        {{FVIRTKEY, VK_ESCAPE, 0}, "Esc"},
        {{FCONTROL, 'C', 0}, ""},
        {{FVIRTKEY, 0x5B, 0}, ""},
        {{FVIRTKEY, 0x88, 0}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceleratorKeySequence(c.entry).toString(QKeySequence::PortableText),
                  QString(c.sequence))
            << c.entry.key;
}

TEST(AcceleratorResource, OnlyTheMainFrameHasATable)
{
    for (UINT id : {0u, 1u, 100u, 129u})
        EXPECT_EQ(FindAcceleratorResource(id), nullptr) << id;
}
