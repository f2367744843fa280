#pragma once
#include "base/gCString.h"
#include "base/gCGeometry.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3Control;
class CWidget;
class gCCmdTarget;

// The layer over the painting area where live painting's notices show: a
// popup at its top right with the newest notice's message and up to two
// buttons for its actions, and a button that lists the notices while there
// are any. The layer takes no press itself, so the canvas gets every press
// that misses them. Presses reach the owner as clicks of controls of the
// ids below.
class CCollabNotificationPopup {
public:
    static constexpr uint32_t kLayer = 160350, kListButton = 160355, kPopup = 160360, kMessage = 160362,
                              kFirstAction = 160363, kSecondAction = 160364;
    static constexpr size_t kMaxActions = 2;
    // The list button's caption.
    static constexpr uint32_t kStrList = 160588;
    // The popup's fill in the light and in the dark interface.
    static constexpr uint32_t kLightFill = 0xFFFFFFFF, kDarkFill = 0xFF000000;

    struct SAction {
        int32_t nItem = 0;
        gCString sCaption;
    };

    CCollabNotificationPopup();
    // Takes the layer out of the backdrop while the backdrop lives.
    ~CCollabNotificationPopup();
    CCollabNotificationPopup(const CCollabNotificationPopup&) = delete;
    CCollabNotificationPopup& operator=(const CCollabNotificationPopup&) = delete;

    // The layer, frontmost in the backdrop over the area (backdrop
    // pixels), its controls told to the owner: 0 or kErrCreateObject.
    int Setup(gCCmdTarget* owner, CWidget* backdrop, const gCRect& area);
    // The layer over the area anew.
    void Place(const gCRect& area);
    // Shows the notice's message and its first actions over the last one
    // shown: 0, or kErrCreateObject when the popup cannot be made.
    int Show(uint32_t uid, const gCString& message, const std::vector<SAction>& actions, int dark, int redraw);
    void Hide(int redraw);
    bool Showing() const;
    uint32_t ShownUID() const { return m_nShownUID; }
    // The action of an action button; 0 for any other control.
    int32_t ActionOf(const CPV3Control* control) const;
    void ShowListButton(int show, int redraw);
    void SetDark(int dark, int redraw);

    CWidget* Layer() const { return m_pLayer; }
    CWidget* Popup() const { return m_pPopup; }
    CWidget* ListButton() const { return m_pListButton; }
    CWidget* ActionButton(size_t index) const { return index < kMaxActions ? m_apActions[index] : nullptr; }
    // The control of the id (kPopup, an action's or the list button's).
    CPV3Control* Control(uint32_t id) const;

private:
    int MakePopup();
    void Redraw(int redraw);

    gCCmdTarget* m_pOwner = nullptr;
    CWidget* m_pBackdrop = nullptr;
    CWidget* m_pLayer = nullptr;
    CWidget* m_pPopup = nullptr;
    CWidget* m_pListButton = nullptr;
    CWidget* m_apActions[kMaxActions] = {};
    std::vector<std::unique_ptr<CPV3Control>> m_aControls;
    uint32_t m_nShownUID = 0;
};
