#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "platform/PlatformPopupMenu.h"
#include "platform/PlatformWindow.h"
#include <cstdint>
#include <vector>

class CTextList;

// A value a menu's choice handler will need, under a key: the id of the
// menu it belongs to, or a data key from 3001000509 up.
struct CPV3MenuCustomData {
    uint32_t m_nKey = 0;
    int64_t m_nValue = 0;
};

// What a popup menu is made of: its texts with their item ids (a "-" text
// is a separator), the menu's id, the items shown ticked and those shown
// disabled, and where it opens (a point of the main window's backdrop).
// Submenus follow the list's items, each titled and with a menu id of its
// own; a choice in one reaches the target with that id.
struct CPV3MenuInfo {
    CTextList* m_pTextList = nullptr; // not owned
    uint32_t m_nMenuID = 0;
    std::vector<int32_t> m_aTicked;
    std::vector<int32_t> m_aDisabled;
    gCPoint m_ptAt;
    gCString m_sTitle;                    // a submenu's title
    std::vector<CPV3MenuInfo> m_aSubmenus;
    std::vector<CPV3MenuCustomData> m_aCustomData;
};

// Whoever pops up a menu hears which item was chosen first.
class CPopupMenuTarget {
public:
    virtual ~CPopupMenuTarget() = default;
    // kErrHandled when the choice was handled here, 0 to leave it to the menu manager.
    virtual int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) = 0;
};

// The menus: the main window's menu bar, built from the menu list 100013,
// and the popup menus of the panes; how each item shows (ticked, disabled)
// by menu and item, and where a choice goes.
class CPV3MenuManager {
public:
    static constexpr int32_t kMainMenuList = 100013;
    // The menus whose items the program makes: the languages, the recent
    // files and the layer blend modes (100016: the bump blend modes).
    static constexpr int32_t kLanguagesMenu = 100010;
    static constexpr int32_t kRecentFilesMenu = 100011;
    // The filters menu, and its categories' submenus from kFirstFilterCategoryMenu on.
    static constexpr int32_t kFiltersMenu = 100012;
    static constexpr int32_t kFirstFilterCategoryMenu = 0x17000000, kLastFilterCategoryMenu = 0x1700FFFF;
    static constexpr uint32_t kRepeatFilterItem = 3001000258u;
    static constexpr int32_t kFirstBlendMenu = 100014, kBumpBlendMenu = 100016, kLastBlendMenu = 100018;
    // The friends to paint with (the online friends, kept by the UI manager)
    // and the friends to remove (all of them, listed as the menu opens);
    // their items' ids are the friends' ids.
    static constexpr int32_t kOnlineFriendsMenu = 160132, kAllFriendsMenu = 160133;
    // A language's item is its folder's index from here on, so that no
    // item's id is 0 (the id of no choice).
    static constexpr uint32_t kFirstLanguageItem = 3002000000u;
    // The recent files' items, the most recent first.
    static constexpr uint32_t kFirstRecentFileItem = 295, kLastRecentFileItem = 314;
    // The menu id that stands for any menu: a shortcut's command.
    static constexpr int32_t kAnyMenu = -1;
    // The custom data key whose value is the index of the layer a layer menu is for.
    static constexpr uint32_t kKeyMenuLayer = 3001000516u;
    static constexpr uint32_t kSeparatorItem = 3001000509u;
    static constexpr uint32_t kStrMenuMissing = 3000000229u, kStrMainMenuMissing = 3000000230u;

    // Shows the menu and waits for the user's choice, which goes to the
    // target (may be null), else runs as a command when it is the id of a
    // row of the command table: kErrNone, the target's
    // or the command's result, or kErrBadParam without a text list. The
    // request's lists rule every menu's ticks and disabled items until the
    // next popup; its custom data last until the menu closes.
    static int DoPopupMenu(const CPV3MenuInfo* info, CPopupMenuTarget* target);
    // The online friends as a submenu under the title (3000000973 shown,
    // disabled, while nobody is online): false without their list.
    static bool FriendsSubmenu(const gCString& title, CPV3MenuInfo& submenu);
    // A popup's "Send to" item (kOnlineFriendsMenu) leaves the list and
    // becomes the submenu of the friends online; a choice in it comes to
    // the target under kOnlineFriendsMenu with the friend's id.
    static void TakeFriendsSubmenu(CTextList& list, CPV3MenuInfo& info);
    // The same for the menu list resource (its id the menu's) at the point,
    // with those items disabled: kErrNone without the list.
    static int DoPopupList(int32_t listID, gCPoint at, CPopupMenuTarget* target, std::vector<int32_t> disabled = {});
    // The desktop menu's entries for the info's texts.
    static std::vector<platform::PopupMenuItem> Items(const CPV3MenuInfo& info);

    // Builds the main window's menu bar from list 100013 and takes its
    // choices and item states: kErrNone, kErrInvalidObject without a main
    // window, kErrResourceNotFound without the list (reported).
    static int SetupMenuBar();
    // The menu bar's menus for the list: each item "Title>List name" is a
    // menu, the named list its items. kErrResourceNotFound when a list is missing.
    static int BuildMenuBar(CTextList& list, std::vector<platform::MenuBarMenu>& menus);
    // Fills a menu's list whose items the program makes (left as it is for other menus).
    static void HandleSpecialCaseConstruction(int32_t menuID, CTextList& list);
    // Lays out a blend-mode menu's modes, once: only a list that still holds
    // its one placeholder item is filled.
    static void PopulateBlendList(int32_t menuID, CTextList& list);
    // Makes the items of a menu bar submenu whose items change anew as it
    // opens: false for the others, and when its list is missing.
    static bool UpdateMenuBeforeDisplay(int32_t menuID, std::vector<platform::MenuBarItem>& items);
    // One choice of a menu: kErrNone, kErrHandled when nothing could run, or the target's answer.
    static int HandleMenuMessage(int32_t menuID, uint32_t itemID, CPopupMenuTarget* target);

    // Whether the in-window bar shows its menu buttons (off unless the
    // preferences say otherwise); kept in the preferences as record 0xFF003F8E.
    static constexpr uint32_t kPrefMenuBarMenus = 0xFF003F8Eu;
    static int32_t ShowMenuBarMenus() { return s_fShowMenuBarMenus; }
    static void SetShowMenuBarMenus(int32_t show) { s_fShowMenuBarMenus = show ? 1 : 0; }

    // 1 when the item shows a tick, or is greyed out, in that menu (kAnyMenu: for its shortcut).
    static int IsItemTicked(int32_t menuID, uint32_t itemID);
    static int IsItemDisabled(int32_t menuID, uint32_t itemID);
    // Whether a rule may tick the item in that menu: it shows as a check item.
    static bool HasTickRule(int32_t menuID, uint32_t itemID);
    // The text of a separator in a menu's list: the command names' entry
    // for kSeparatorItem, "-" while there is none.
    static gCString SeparatorText();
    // An item of a list that shows as a separator: its text is the
    // separator text (or "-"), or a list made here marks it by its id alone.
    static bool IsSeparator(const gCString& text, int32_t itemID);
    // 0 for the commands this system has no use for.
    static int IsItemValidForThisOS(uint32_t commandID);

    // The first custom data entry with the key, or null.
    static const CPV3MenuCustomData* GetCustomData(uint32_t key);
    static void ClearCustomData();
    // Forgets the last popup's lists and data (a new program state).
    static void ResetPopupState();

private:
    static int PopupListed(const std::vector<int32_t>& ids, uint32_t itemID);
    // Opens the recent file of the item, or tells the user it is gone and drops it from the list.
    static int OpenRecentFile(uint32_t itemID);
    // A filter of the filters menu applied to the active layer (-1: the one
    // applied last); a failure is shown.
    static int ApplyFilter(int32_t filterID);
    // Sets the active layer's blend mode (bump blend mode in 100016) to the item's.
    static int SetBlendMode(int32_t menuID, uint32_t itemID);
    // Paints with, or asks before removing, the friend of the item.
    static int ChooseFriend(int32_t menuID, uint32_t itemID);
    // Stores the language of the item for the next start.
    static int ChooseLanguage(uint32_t itemID);
    static void NumberLanguages(CTextList& list, int32_t folders);
    // The last popup's lists, and the custom data of the menu being shown.
    static inline std::vector<int32_t> s_aPopupTicked, s_aPopupDisabled;
    static inline std::vector<CPV3MenuCustomData> s_aCustomData;
    static inline int32_t s_fShowMenuBarMenus = 0;
};
