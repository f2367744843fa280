#pragma once
#include "base/CTimeStep.h"
#include "base/gCString.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3MenuManager.h"
#include <cstdint>
#include <memory>

class CTextList;
class CTxWidget;
class CWidgetEffectGradient;

// A box that shows its caption and one entry of a text list; a click pops
// the list up as a menu under it, and the entry chosen is shown (unless
// m_fAutoUpdate is cleared) and reported as its index (kDataValueChanged,
// a float). Holders set the index with kDataValue (rounded half away).
// The highlight (over-effect 1) fades in over 180 ms under the pointer.
class CPV3PopupListControl : public CPV3Control, public CPopupMenuTarget {
public:
    static constexpr uint32_t kLabelID = 130426;
    static constexpr float kLargest = 14.0f, kSmallest = 10.0f, kHighlight = 180.0f;

    CPV3PopupListControl();
    ~CPV3PopupListControl() override;

    // The data is the text list's resource id: 0, or 24 without the list.
    int LocalSetup(int64_t data) override;
    int ResetAnimations() override;
    int UpdateForSizeChange(int redraw) override { return RebuildContents(redraw); }
    int LockState(int lock, int apply, int redraw) override;
    int UnlockState() override;
    int SetActive(int active, int apply, int redraw) override;
    int Active() override { return WidgetActive(); }
    int ProcessLocalData(int id, const void* data, int64_t value, int set) override;
    int UpdateCustomColourItems(CPixel colour, int redraw) override;
    int LocalUpdateControlForLightingStyle(int style) override;
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override;

    int UpdateValue(int32_t index, int redraw);
    int SetValueByIndex(int32_t index, int redraw) { return UpdateValue(index, redraw); }
    int SetValueByID(int32_t id, int redraw);
    int SelectItemByName(const gCString& name, int notify);
    CTextList* List() const;
    gCString CurrentValueString() const;
    int HandlePopupSelection(int64_t menuID, int64_t itemID);
    const gCString& Caption() const { return m_sCaption; }
    int32_t CurrentIndex() const { return m_nCurrentIndex; }
    CTxWidget* Label() const;

    static int RootClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int ButtonHeart(void* user, CWidget* widget);

    int32_t m_fAutoUpdate = 1;
    gCString m_sInactiveText;

private:
    int HandleClick();
    int Heartbeat();
    void ShowText(const gCString& text, int redraw);
    CWidgetEffectGradient* Highlight() const;

    int32_t m_nListID = 0;
    gCString m_sCaption;
    int32_t m_nCurrentIndex = 0;
    std::unique_ptr<CTimeStep> m_pAnimation; // the hover fade, with a highlight only
};
