/*
 * Lets the user pick a cursor style from a row of buttons, a large cursor by toggle, and the
 * precise cursor's opacity by slider. PrepareForShow loads the controls from the cursor manager,
 * and clicks pass through HandleLocalButton to ActivateItem, which keeps one button highlighted
 * and remembers it. Nothing reaches the program until ApplyChanges sends the settings as commands.
 */
#include "menus/CPV3PrefCursorEntry.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "menus/CPV2CursorManager.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include <cmath>

namespace {

constexpr uint32_t kActiveOpacity = 255, kGreyedOpacity = 128;

CPV2CursorManager* Cursors()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? dynamic_cast<CPV2CursorManager*>(ui->SubManager(ZER3AVAzoride::kCursorManager)) : nullptr;
}

} // namespace

int CPV3PrefCursorEntry::LocalSetup(int)
{
    for (int i = 0; i < kButtons; ++i) {
        CPV3PushButton* button = AddPushButton(uint32_t(kPreciseButton + i));
        CWidget* label = m_pContent->FindByID(kFirstLabel + uint32_t(i));
        // Buttons and labels are paired by the same offset from their first IDs. If either is
        // missing, only the centring is skipped.
        if (!button || !label)
            continue;
        // The label's middle under the button's.
        const CWidget* widget = button->Widget();
        // A button at 40, 100 wide, with a label 60 wide gives 40 + (100 - 60) / 2 = 60. A label
        // wider than the button starts to its left.
        label->Positioner().m_rX = float(int(widget->Positioner().m_rX) + (UIUnits::Width(widget) - UIUnits::Width(label)) / 2);
        label->RecalcSizePosition(0);
    }
    AddToggle(uint32_t(kLargeToggle), AppString(uint32_t(kLargeToggle)));
    CPV4SliderCreator creator(-1, 1, 1, 0.0f, 1.0f);
    creator.m_sLabel = AppString(kStrOpacity);
    AddSlider(uint32_t(kOpacitySlider), creator);
    return kErrNone;
}

int CPV3PrefCursorEntry::PrepareForShow()
{
    const CPV2CursorManager* cursors = Cursors();
    if (!cursors)
        return kErrNone;
    const int32_t style = cursors->CursorStyle();
    // A style outside 0 to 2 becomes -1: no button is highlighted, the slider is greyed, and
    // ApplyChanges sends no style.
    ActivateItem(style >= 0 && style <= 2 ? kPreciseButton + style : -1, 0);
    SetControlValue(kLargeToggle, cursors->MagnifyPreciseCursor() ? 1.0f : 0.0f);
    SetControlValue(kOpacitySlider, float(cursors->PreciseCursorOpacity()) / 255.0f);
    return kErrNone;
}

int CPV3PrefCursorEntry::ActivateItem(int32_t buttonID, int redraw)
{
    // What remains after the skipped IDs is treated as a style button, so a new control of another
    // kind must be excluded here too.
    for (const auto& control : m_aControls) {
        const int32_t id = control->ControlID();
        if (id == kLargeToggle || id == kOpacitySlider || id == int32_t(kHeaderID))
            continue;
        // A freed button drops its highlight at once, then follows the pointer again.
        control->LockState(id == buttonID ? 1 : 0, 1, 0);
        if (id != buttonID)
            control->UnlockState();
    }
    if (CPV2Control* slider = GetControl(kOpacitySlider)) {
        // The opacity applies to the precise cursor alone, so the slider works only with that
        // style.
        const bool precise = buttonID == kPreciseButton;
        slider->SetActive(precise ? 1 : 0, 1, 0);
        if (CWidget* widget = slider->Widget())
            widget->SetOpacity(precise ? kActiveOpacity : kGreyedOpacity, 0);
    }
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    m_nSelectedStyleButton = buttonID;
    return kErrNone;
}

int CPV3PrefCursorEntry::HandleLocalButton(CPV2Control* control, int64_t)
{
    const int32_t id = control ? control->ControlID() : -1;
    if (id >= kPreciseButton && id <= kIconsButton)
        ActivateItem(id, 1);
    return kErrNone;
}

// Every confirmation sends all three settings, changed or not.
int CPV3PrefCursorEntry::ApplyChanges()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    if (m_nSelectedStyleButton >= kPreciseButton && m_nSelectedStyleButton <= kIconsButton)
        ui->ExecuteCommand(kCmdStyle, m_nSelectedStyleButton - kPreciseButton, this, ECommandOrigin::kUser);
    if (GetControl(kLargeToggle))
        ui->ExecuteCommand(kCmdMagnify, ControlValue(kLargeToggle) != 0.0f ? 1 : 0, this, ECommandOrigin::kUser);
    // The slider's 0 to 1 is turned back into 0 to 255. Rounding matters: 128 is shown as about
    // 0.502 and returns as 128, where cutting off could give 127.
    if (GetControl(kOpacitySlider))
        ui->ExecuteCommand(kCmdOpacity, std::lround(ControlValue(kOpacitySlider) * 255.0f), nullptr,
                           ECommandOrigin::kUser);
    return kErrNone;
}
