// Popup menus of the panes: their entries, the target's first say, and
// commands for what the target leaves.
#include "UiAppTest.h"
#include "app/AppStrings.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"

namespace {

// Checks how a popup menu's text list becomes items and who acts on a choice. The target records
// each menu and item pair it is told of and claims only item 7, by returning kErrHandled. The
// second test queues one choice before each DoPopupMenu call, then compares the target's record
// with the commands that ran.
class Target : public CPopupMenuTarget {
public:
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override
    {
        m_aChosen.push_back({menuID, itemID});
        return itemID == 7 ? kErrHandled : kErrNone;
    }
    std::vector<std::pair<uint32_t, uint32_t>> m_aChosen;
};

TEST(MenuItemsTest, EntriesCarryTicksDisabledStatesAndSeparators) {
    CTextList list;
    list.Add(TextOf(u"One"), 7);
    list.Add(TextOf(u"-"), 3000000026);
    list.Add(TextOf(u"Two"), 8);
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_aTicked = {7};
    info.m_aDisabled = {8};
    const auto items = CPV3MenuManager::Items(info);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].label, "One");
    EXPECT_TRUE(items[0].ticked && items[0].enabled && !items[0].separator);
    EXPECT_TRUE(items[1].separator);
    EXPECT_EQ(items[2].id, 8u);
    EXPECT_FALSE(items[2].enabled);
    EXPECT_FALSE(items[2].ticked);
}

using MenuManagerTest = UiAppTest;

} // namespace

TEST_F(MenuManagerTest, TheTargetHearsFirstAndCommandsRunWhenItLeavesThem) {
    CTextList list;
    list.Add(TextOf(u"Handled"), 7);
    list.Add(TextOf(u"Command"), 3001000002);
    list.Add(TextOf(u"Plain"), 9);
    list.Add(TextOf(u"Off"), 3001000012);
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = 42;
    // The disabled ids are signed, so 3001000012 wraps to -1293967284; the cast is explicit
    // because braces refuse a narrowing conversion.
    info.m_aDisabled = {int32_t(3001000012)};
    Target target;
    for (uint32_t choice : {7u, 3001000002u, 9u, 3001000012u, 0u}) {
        Desktop().QueuePopupChoice(choice);
        // Handled, run, disabled and dismissed choices all return kErrNone, so the result cannot
        // tell them apart.
        EXPECT_EQ(CPV3MenuManager::DoPopupMenu(&info, &target), kErrNone) << choice;
    }
    // The disabled item cannot be chosen; dismissing chooses nothing.
    const std::vector<std::pair<uint32_t, uint32_t>> heard{{42, 7}, {42, 3001000002}, {42, 9}};
    EXPECT_EQ(target.m_aChosen, heard);
    // Item 7 stopped at the target and 9 passed it without running a command, which leaves one of
    // the three heard.
    EXPECT_EQ(m_Commands.m_aCommands, std::vector<uint32_t>{3001000002u});
    EXPECT_EQ(CPV3MenuManager::DoPopupMenu(nullptr, &target), kErrBadParam);
}
