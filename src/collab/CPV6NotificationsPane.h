#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <map>
#include <memory>

class CPV3ScrollBar;
class CTextList;
class CWidget;
class CPV6CollabNotificationManager;

// The notifications of live painting, one item each from top to bottom in
// the order they came: an item new at its first listing is white (dark
// grey in the dark interface), one already seen light grey (near black).
// Clicking an item offers its actions and Dismiss; the title bar's menu
// removes them all.
class CPV6NotificationsPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 160575;
    static constexpr uint32_t kItem = 160580, kMessage = 160581, kMarker = 150206, kTitlebarMenu = 160578,
                              kScrollBar = 155043, kClip = 155041;
    static constexpr int32_t kItemDismiss = 160598, kItemRemoveAll = 160599;
    static constexpr uint32_t kStrTitle = 160575, kStrDismiss = 160598;
    static constexpr uint32_t kSeenLight = 0xFFEFEFEF, kNewLight = 0xFFFFFFFF, kSeenDark = 0xFF101010,
                              kNewDark = 0xFF303030;

    CPV6NotificationsPane();
    ~CPV6NotificationsPane() override;

    // Lists the manager's notifications anew. 0.
    int UpdateNotificationsList(int redraw);
    // Colours every item for the lighting mode (0 light, else dark).
    void AdjustNotificationForLightingMode(int mode);
    // The item widgets, top to bottom, and the notification of one.
    size_t ItemCount() const { return m_aItems.size(); }
    // The items' list, which scrolls in its window, and its scroll bar.
    CWidget* List() const { return m_pList; }
    CPV3ScrollBar* ScrollBar() const { return m_pScrollBar; }
    CWidget* Item(size_t index) const { return index < m_aItems.size() ? m_aItems[index].pWidget : nullptr; }
    uint32_t ItemNotification(size_t index) const { return index < m_aItems.size() ? m_aItems[index].nID : 0; }

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;

private:
    struct SItem {
        CWidget* pWidget = nullptr;
        uint32_t nID = 0;
        int32_t fSeen = 0;
    };
    CWidget* AddNotification(class CPV6CollabNotification& notice, float top);
    int m_nLighting = 0;
    CWidget* m_pList = nullptr;
    CPV3ScrollBar* m_pScrollBar = nullptr; // owned by the pane's controls
    std::vector<SItem> m_aItems;
    // Whether each notification listed in this showing had been seen when
    // it was first listed.
    std::map<uint32_t, int32_t> m_aSeenWhenListed;
    std::unique_ptr<CTextList> m_pItemMenuList;
    uint32_t m_nMenuNotification = 0;
};
