/*
 * Checks how platform key codes become framework key codes and back, and how OSEntry offers a key
 * press to a shortcut handler. OSEntry first looks at the top of the shared modal list, then
 * translates the key, adds the application's modifier state, calls ProcessShortcut and notes
 * whether the answer was kErrHandled. ModifierApp supplies the modifiers and RecordingShortcuts
 * shows what got through, so a test needs both, the application first.
 */
#include "framework/CShortcutManagerBase.h"
#include "widgets/CBackdrop.h"
#include "TestApp.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Several platform keys may share one framework key: 0xF704 and 0xF746 both give 0xFFFFFF08. A
// code without a pair, such as 'a' or 0xF718, passes unchanged.
TEST(KeyboardMap, PlatformToFramework) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {'a', 'a'},           {0xF704, 0xFFFFFF08}, {0xF746, 0xFFFFFF08}, {0xF717, 0xFFFFFF1B},
        {0x7F, 8},            {0xF728, 8},          {0xF73E, 8},          {0xF702, 0xFFFFFF00},
        {0xF701, 0xFFFFFF03}, {0xF72D, 0xFFFFFF07}, {0xF718, 0xF718},     {8, 8},
        {0xF706, 0xFFFFFF0A}, // F3
    };
    for (auto [platformKey, frameworkKey] : cases)
        EXPECT_EQ(CShortcutManagerBase::OSKeyToTrevikKey(platformKey), frameworkKey) << std::hex << platformKey;
}

// Since the forward map is many to one, the way back has to settle on one key: 0xFFFFFF08 gives
// 0xF746 and not 0xF704. A code without a pair comes back as it is.
TEST(KeyboardMap, FrameworkToPlatformTakesTheFirstPair) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0xFFFFFF08, 0xF746}, {0xFFFFFF09, 0xF705}, {8, 0x7F},           {0xFFFFFF1B, 0xF717},
        {0xFFFFFF04, 0xF729}, {'a', 'a'},           {0xFFFFFF1C, 0xFFFFFF1C},
    };
    for (auto [frameworkKey, platformKey] : cases)
        EXPECT_EQ(CShortcutManagerBase::TrevikKeyToOSKey(frameworkKey), platformKey) << std::hex << frameworkKey;
}

// The round trip starts from the framework key, because one from the platform key need not close:
// 0xF704 would return as 0xF746.
TEST(KeyboardMap, EveryFrameworkKeyGoesBackToAKeyThatGivesIt) {
    for (const auto& pair : CShortcutManagerBase::m_nKeyMap) {
        uint32_t back = CShortcutManagerBase::TrevikKeyToOSKey(pair.m_nFrameworkKey);
        EXPECT_EQ(CShortcutManagerBase::OSKeyToTrevikKey(back), pair.m_nFrameworkKey) << std::hex << pair.m_nPlatformKey;
    }
}

// An application whose modifier keys the test sets.
class ModifierApp : public TestApp {
public:
    int IsShiftKeyDown() const override { return m_nShift; }
    int IsCtrlKeyDown() const override { return m_nCtrl; }
    int IsAltKeyDown() const override { return m_nAlt; }
    // Returned as they stand, so a test can also use values other than 0 and 1.
    int m_nShift = 0, m_nCtrl = 0, m_nAlt = 0;
};

// A shortcut handler that records what it was offered and answers as told.
class RecordingShortcuts : public CShortcutManagerBase {
public:
    int ProcessShortcut(unsigned key, int shift, int control, int alt) override {
        // Recorded before answering; an empty list therefore proves that OSEntry stopped before it
        // asked the handler.
        m_aCalls.push_back({key, shift, control, alt});
        return m_nAnswer;
    }
    struct Call {
        unsigned key;
        int shift, control, alt;
    };
    std::vector<Call> m_aCalls;
    int m_nAnswer = 0;
};

TEST(KeyboardMap, OSEntryTranslatesAndPassesModifiers) {
    ModifierApp app;
    app.m_nShift = 4; // any non-zero answer counts as down
    app.m_nAlt = 1;
    RecordingShortcuts shortcuts;
    shortcuts.m_nAnswer = kErrGeneric;
    // The handler's answer comes back unchanged, while its arguments are converted: 0xF700 arrives
    // as 0xFFFFFF02 and the shift state 4 as 1.
    EXPECT_EQ(shortcuts.OSEntry(0xF700), kErrGeneric);
    ASSERT_EQ(shortcuts.m_aCalls.size(), 1u);
    const auto& call = shortcuts.m_aCalls[0];
    EXPECT_EQ(call.key, 0xFFFFFF02u);
    EXPECT_EQ(call.shift, 1);
    EXPECT_EQ(call.control, 0);
    EXPECT_EQ(call.alt, 1);
    // A non-zero answer is not enough, the flag stands for kErrHandled alone.
    EXPECT_EQ(shortcuts.Handled(), 0);
}

TEST(KeyboardMap, HandledFlagFollowsTheLastAnswer) {
    ModifierApp app;
    RecordingShortcuts shortcuts;
    // The 0 between two handled answers shows that the flag is written anew on every call and does
    // not stick.
    const std::pair<int, int> answers[] = {{kErrHandled, 1}, {0, 0}, {kErrHandled, 1}, {kErrGeneric, 0}};
    for (auto [answer, handled] : answers) {
        shortcuts.m_nAnswer = answer;
        EXPECT_EQ(shortcuts.OSEntry('s'), answer);
        EXPECT_EQ(shortcuts.Handled(), handled) << answer;
    }
    shortcuts.ClearHandled();
    EXPECT_EQ(shortcuts.Handled(), 0);
    EXPECT_EQ(CShortcutManagerBase().OSEntry('s'), 0); // the base class handles nothing
}

TEST(KeyboardMap, ModalWidgetBlocksShortcuts) {
    ModifierApp app;
    RecordingShortcuts shortcuts;
    shortcuts.m_nAnswer = kErrHandled;
    CBackdrop modal;
    // The entry on top of the modal list blocks the handler: OSEntry returns 0 without calling it,
    // although it would have answered kErrHandled.
    CBackdrop::m_aModality.Add(&modal);
    EXPECT_EQ(shortcuts.OSEntry('s'), 0);
    EXPECT_TRUE(shortcuts.m_aCalls.empty());
    EXPECT_EQ(shortcuts.Handled(), 0);
    // A handler marked as active under a modal widget is asked in spite of the entry on top.
    shortcuts.SetActiveUnderModal(1);
    EXPECT_EQ(shortcuts.OSEntry('s'), kErrHandled);
    shortcuts.SetActiveUnderModal(0);
    CBackdrop::m_aModality.Add(nullptr); // a null top entry blocks nothing
    EXPECT_EQ(shortcuts.OSEntry('s'), kErrHandled);
    // The list is static and holds the address of a local widget, so it must not keep that entry
    // for later tests.
    CBackdrop::m_aModality.RemoveAll();
    EXPECT_EQ(shortcuts.OSEntry('s'), kErrHandled);
    // Three of the four situations got through: active under the modal widget, a null top entry
    // and an empty list.
    EXPECT_EQ(shortcuts.m_aCalls.size(), 3u);
}

TEST(KeyboardMap, DestructorClearsTheApplicationsKeyMap) {
    ModifierApp app;
    auto* mine = new RecordingShortcuts;
    app.SetKeyMap(mine);
    // The application keeps a plain pointer to its key map, which would dangle if the destructor
    // did not reset it. It may do so only for its own object, as the unrelated handler below
    // shows.
    delete mine;
    EXPECT_EQ(app.KeyMap(), nullptr);
    app.SetKeyMap(mine = new RecordingShortcuts);
    { RecordingShortcuts unrelated; }
    EXPECT_EQ(app.KeyMap(), mine);
    app.SetKeyMap(nullptr);
    delete mine;
}

} // namespace
