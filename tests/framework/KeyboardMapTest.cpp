#include "framework/CShortcutManagerBase.h"
#include "platform/PlatformKeys.h"
#include "widgets/CBackdrop.h"
#include "TestApp.h"
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(KeyboardMap, PlatformToFramework) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {'a', 'a'},           {0xF704, 0xFFFFFF08}, {0xF746, 0xFFFFFF08}, {0xF717, 0xFFFFFF1B},
        {0x7F, 8},            {0xF728, 8},          {0xF73E, 8},          {0xF702, 0xFFFFFF00},
        {0xF701, 0xFFFFFF03}, {0xF72D, 0xFFFFFF07}, {0xF718, 0xF718},     {8, 8},
    };
    for (auto [platformKey, frameworkKey] : cases)
        EXPECT_EQ(CShortcutManagerBase::OSKeyToTrevikKey(platformKey), frameworkKey) << std::hex << platformKey;
}

TEST(KeyboardMap, FrameworkToPlatformTakesTheFirstPair) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {0xFFFFFF08, 0xF746}, {0xFFFFFF09, 0xF705}, {8, 0x7F},           {0xFFFFFF1B, 0xF717},
        {0xFFFFFF04, 0xF729}, {'a', 'a'},           {0xFFFFFF1C, 0xFFFFFF1C},
    };
    for (auto [frameworkKey, platformKey] : cases)
        EXPECT_EQ(CShortcutManagerBase::TrevikKeyToOSKey(frameworkKey), platformKey) << std::hex << frameworkKey;
}

TEST(KeyboardMap, EveryFrameworkKeyGoesBackToAKeyThatGivesIt) {
    for (const auto& pair : CShortcutManagerBase::m_nKeyMap) {
        uint32_t back = CShortcutManagerBase::TrevikKeyToOSKey(pair.m_nFrameworkKey);
        EXPECT_EQ(CShortcutManagerBase::OSKeyToTrevikKey(back), pair.m_nFrameworkKey) << std::hex << pair.m_nPlatformKey;
    }
}

TEST(KeyboardMap, GdkKeyvalsBecomePlatformKeys) {
    const std::pair<uint32_t, uint32_t> cases[] = {
        {GDK_KEY_Left, 0xF702},      {GDK_KEY_Right, 0xF703},    {GDK_KEY_Up, 0xF700},
        {GDK_KEY_Down, 0xF701},      {GDK_KEY_KP_Left, 0xF702},  {GDK_KEY_Home, 0xF729},
        {GDK_KEY_End, 0xF72B},       {GDK_KEY_Page_Up, 0xF72C},  {GDK_KEY_KP_Page_Down, 0xF72D},
        {GDK_KEY_F1, 0xF704},        {GDK_KEY_F12, 0xF70F},      {GDK_KEY_F20, 0xF717},
        {GDK_KEY_Help, 0xF746},      {GDK_KEY_BackSpace, 0x7F},  {GDK_KEY_Delete, 0xF728},
        {GDK_KEY_KP_Delete, 0xF728}, {GDK_KEY_Escape, 0x1B},     {GDK_KEY_Return, 0x0D},
        {GDK_KEY_KP_Enter, 0x03},    {GDK_KEY_Tab, 0x09},        {GDK_KEY_ISO_Left_Tab, 0x09},
        {GDK_KEY_a, 'a'},            {GDK_KEY_A, 'A'},           {GDK_KEY_KP_5, '5'},
        {GDK_KEY_eacute, 0xE9},      {GDK_KEY_Shift_L, 0},       {GDK_KEY_F21, 0},
    };
    for (auto [keyval, platformKey] : cases)
        EXPECT_EQ(platform::KeyvalToPlatformKey(keyval), platformKey) << std::hex << keyval;
    // End to end: F3 reaches the framework as F1 + 2, BackSpace as 8.
    EXPECT_EQ(CShortcutManagerBase::OSKeyToTrevikKey(platform::KeyvalToPlatformKey(GDK_KEY_F3)), 0xFFFFFF0Au);
    EXPECT_EQ(CShortcutManagerBase::OSKeyToTrevikKey(platform::KeyvalToPlatformKey(GDK_KEY_BackSpace)), 8u);
}

// An application whose modifier keys the test sets.
class ModifierApp : public TestApp {
public:
    int IsShiftKeyDown() const override { return m_nShift; }
    int IsCtrlKeyDown() const override { return m_nCtrl; }
    int IsAltKeyDown() const override { return m_nAlt; }
    int m_nShift = 0, m_nCtrl = 0, m_nAlt = 0;
};

// A shortcut handler that records what it was offered and answers as told.
class RecordingShortcuts : public CShortcutManagerBase {
public:
    int ProcessShortcut(unsigned key, int shift, int control, int alt) override {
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
    EXPECT_EQ(shortcuts.OSEntry(0xF700), kErrGeneric);
    ASSERT_EQ(shortcuts.m_aCalls.size(), 1u);
    const auto& call = shortcuts.m_aCalls[0];
    EXPECT_EQ(call.key, 0xFFFFFF02u);
    EXPECT_EQ(call.shift, 1);
    EXPECT_EQ(call.control, 0);
    EXPECT_EQ(call.alt, 1);
    EXPECT_EQ(shortcuts.Handled(), 0);
}

TEST(KeyboardMap, HandledFlagFollowsTheLastAnswer) {
    ModifierApp app;
    RecordingShortcuts shortcuts;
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
    CBackdrop::m_aModality.Add(&modal);
    EXPECT_EQ(shortcuts.OSEntry('s'), 0);
    EXPECT_TRUE(shortcuts.m_aCalls.empty());
    EXPECT_EQ(shortcuts.Handled(), 0);
    shortcuts.SetActiveUnderModal(1);
    EXPECT_EQ(shortcuts.OSEntry('s'), kErrHandled);
    shortcuts.SetActiveUnderModal(0);
    CBackdrop::m_aModality.Add(nullptr); // a null top entry blocks nothing
    EXPECT_EQ(shortcuts.OSEntry('s'), kErrHandled);
    CBackdrop::m_aModality.RemoveAll();
    EXPECT_EQ(shortcuts.OSEntry('s'), kErrHandled);
    EXPECT_EQ(shortcuts.m_aCalls.size(), 3u);
}

TEST(KeyboardMap, DestructorClearsTheApplicationsKeyMap) {
    ModifierApp app;
    auto* mine = new RecordingShortcuts;
    app.SetKeyMap(mine);
    delete mine;
    EXPECT_EQ(app.KeyMap(), nullptr);
    app.SetKeyMap(mine = new RecordingShortcuts);
    { RecordingShortcuts unrelated; }
    EXPECT_EQ(app.KeyMap(), mine);
    app.SetKeyMap(nullptr);
    delete mine;
}

} // namespace
