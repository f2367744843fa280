#pragma once
#include "ui/CPV5Pane.h"
#include <cstdint>

class CPV3YesNoDialogSetup;
class CTxWidget;

// The modal question with up to three buttons on behalf of another object.
// It is shown with a CPV3YesNoDialogSetup as show value; when its hide has
// finished it tells its target the answer (kDataAnswer, the answer as
// value): 1 for the first button, Return or Enter, 0 for the second, 2 for
// the third. Escape closes it without an answer. While it is up it belongs
// to the hub 'YsNo', so a target that goes away is forgotten, never answered.
class CPV3YesNoDialog : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 124800;
    enum EWidget : int32_t { kButton1 = 124801, kButton2 = 124802, kButton3 = 124803, kMessage = 124804 };
    static constexpr int kDataAnswer = int(0xFF001145);
    // The title-bar menu and its Copy item.
    static constexpr int32_t kMenuID = 100150;
    static constexpr int32_t kCmdCopy = int32_t(3001000113u);
    static constexpr uint32_t kKeyReturn = 13, kKeyEnter = 3, kKeyEscape = 27;

    CPV3YesNoDialog();
    ~CPV3YesNoDialog() override;

    int32_t DialogID() const { return m_nDialogID; }
    int32_t Result() const { return m_nResult; }
    CTxWidget* MessageLabel() const;

    int ProcessData(uint32_t id, const void* data, int64_t size, int64_t extra, int set) override;
    using CPV5Pane::ProcessData;

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostHideOperations(int64_t value) override;
    int HideAnimationComplete() override;
    int DoPostShowOperations() override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalTitlebarMenuClicked(CPV3Control* control, gCPoint* point) override;

    int32_t m_nDialogID = -1;
    int32_t m_nResult = -1;

private:
    void ShowTitle(const CPV3YesNoDialogSetup& setup);
    void ShowButtons(const CPV3YesNoDialogSetup& setup);
};
