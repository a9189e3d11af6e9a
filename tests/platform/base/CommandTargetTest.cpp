// A command target's route through its own message map and its base's: the
// class's own table first, then each base's; a command nobody handles does
// nothing; the update query decides whether a command is enabled.
#include <gtest/gtest.h>

#include <string>

#include "platform/CCmdTarget.h"
#include "platform/CCmdUI.h"
#include "platform/MessageMap.h"

namespace {

// Each id stands for one mix of command and update entries in the two maps below, so the values
// need only differ from one another; NobodyHandles must stay out of both maps.
constexpr UINT BothHandle = 100;
constexpr UINT BaseHandles = 200;
constexpr UINT HandledButDisabled = 300;
constexpr UINT EnabledByQueryAlone = 400;
constexpr UINT QueryLeavesItOpen = 500;
constexpr UINT OnlyAQueryLeavingItOpen = 600;
constexpr UINT NobodyHandles = 999;

class BaseTarget : public CCmdTarget {
public:
    // Each handler appends its own word and a trailing space, so a second handler running for the
    // same command would show as extra text, such as "derived:both base:both ".
    std::string ran;

protected:
    void OnBoth() { ran += "base:both "; }
    void OnBaseOnly() { ran += "base:only "; }
    void OnDisabled() { ran += "base:disabled "; }
    void OnLeftOpen() { ran += "base:open "; }
    void OnUpdateDisabled(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnUpdateEnabled(CCmdUI* ui) { ui->Enable(TRUE); }
    // Makes no Enable call, so the result rests on whether a command handler exists: 500 has one
    // and is expected enabled, 600 has none and is expected disabled.
    void OnUpdateLeavesOpen(CCmdUI*) {}
    // Returns 1 where the derived handler returns 2, so the result alone tells which entry was
    // found.
    LRESULT OnTimerMessage(WPARAM, LPARAM)
    {
        ran += "base:timer ";
        return 1;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseTarget, CCmdTarget)
    ON_COMMAND(BothHandle, &BaseTarget::OnBoth)
    ON_COMMAND(BaseHandles, &BaseTarget::OnBaseOnly)
    ON_COMMAND(HandledButDisabled, &BaseTarget::OnDisabled)
    ON_UPDATE_COMMAND_UI(HandledButDisabled, &BaseTarget::OnUpdateDisabled)
    ON_UPDATE_COMMAND_UI(EnabledByQueryAlone, &BaseTarget::OnUpdateEnabled)
    ON_COMMAND(QueryLeavesItOpen, &BaseTarget::OnLeftOpen)
    ON_UPDATE_COMMAND_UI(QueryLeavesItOpen, &BaseTarget::OnUpdateLeavesOpen)
    ON_UPDATE_COMMAND_UI(OnlyAQueryLeavingItOpen, &BaseTarget::OnUpdateLeavesOpen)
    ON_MESSAGE(WM_TIMER, &BaseTarget::OnTimerMessage)
END_MESSAGE_MAP()

class DerivedTarget : public BaseTarget {
protected:
    // Neither virtual nor named like the base's handler, so C++ overriding plays no part: only the
    // order of the map search can choose it over OnBoth.
    void OnBothHere() { ran += "derived:both "; }
    LRESULT OnTimerHere(WPARAM, LPARAM)
    {
        ran += "derived:timer ";
        return 2;
    }
    DECLARE_MESSAGE_MAP()
};

// Naming BaseTarget here links the two maps; without that link BaseHandles, which has no entry in
// this map, would not reach OnBaseOnly.
BEGIN_MESSAGE_MAP(DerivedTarget, BaseTarget)
    ON_COMMAND(BothHandle, &DerivedTarget::OnBothHere)
    ON_MESSAGE(WM_TIMER, &DerivedTarget::OnTimerHere)
END_MESSAGE_MAP()

TEST(CommandTarget, ACommandRunsTheFirstHandlerAlongTheChainOrNothing)
{
    struct Case {
        UINT id;
        bool queryOnly;
        BOOL handled;
        const char* ran;
    };
    const Case cases[] = {
        {BothHandle, false, TRUE, "derived:both "},
        {BaseHandles, false, TRUE, "base:only "},
        {NobodyHandles, false, FALSE, ""},
        // Looked for, not run: the answer to "would anyone take it?".
        {BothHandle, true, TRUE, ""},
        {NobodyHandles, true, FALSE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "command " << c.id << (c.queryOnly ? " looked for" : ""));
        // A new target for each case keeps text recorded by an earlier command out of this
        // comparison.
        DerivedTarget target;
        EXPECT_EQ(target.OnCmdMsg(c.id, CN_COMMAND, nullptr, c.queryOnly), c.handled);
        EXPECT_EQ(target.ran, c.ran);
    }
}

TEST(CommandTarget, TheUpdateQueryDecidesAndWithoutAnAnswerAHandledCommandIsEnabled)
{
    struct Case {
        UINT id;
        bool enabled;
    };
    // A handler is neither enough nor required: 300 has one but its query disables it, while 400
    // has none and its query enables it.
    const Case cases[] = {
        {BothHandle, true},         {BaseHandles, true},        {NobodyHandles, false},
        {HandledButDisabled, false}, {EnabledByQueryAlone, true}, {QueryLeavesItOpen, true},
        {OnlyAQueryLeavingItOpen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.id);
        DerivedTarget target;
        EXPECT_EQ(QueryCommandEnabled(target, c.id), c.enabled);
        EXPECT_EQ(target.ran, "") << "asking ran the command";
    }
}

TEST(CommandTarget, AWindowMessageFindsTheClassesOwnEntryAndNeverACommandsEntry)
{
    DerivedTarget derived;
    const AFX_MSGMAP_ENTRY* entry = derived.FindMessageEntry(WM_TIMER);
    ASSERT_NE(entry, nullptr);
    // The entry is called with its target passed in, since it comes from the class's map; 2 and
    // the recorded text both point to the derived handler.
    EXPECT_EQ(entry->pfn(&derived, MessageArgs{WM_TIMER, 0, 0, nullptr}), 2);
    EXPECT_EQ(derived.ran, "derived:timer ");

    // With a plain BaseTarget the search starts at the base's own map, so the derived timer entry
    // must not turn up and the result is 1.
    BaseTarget base;
    entry = base.FindMessageEntry(WM_TIMER);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->pfn(&base, MessageArgs{WM_TIMER, 0, 0, nullptr}), 1);

    // Commands arrive through the command route, with their id and code, not
    // as a window message that any command entry would answer.
    EXPECT_EQ(derived.FindMessageEntry(WM_COMMAND), nullptr);
    EXPECT_EQ(derived.FindMessageEntry(0x0201), nullptr) << "a message nobody handles";
}

}  // namespace
