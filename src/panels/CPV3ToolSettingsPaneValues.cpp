// The tool settings panel: values between the controls and the tool, the
// buttons with a meaning of their own, the fill tool's previews, the
// preset area and the title bar's menu.
#include "panels/CPV3ToolSettingsPane.h"
#include "app/AppStrings.h"
#include "app/CPV3ShadowEditSetup.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3PresetManager.h"
#include "collections/CPV3ToolPreset.h"
#include "collections/CPV4PatternPicker.h"
#include "collections/CTextureFillManager.h"
#include "panels/FriendsMenu.h"
#include "panels/PaperPanelParts.h"
#include "panels/PresetArea.h"
#include "tools/CToolBase.h"
#include "tools/CToolProperty.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/IToolSettingsControl.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include <cmath>

namespace {

// What the command runs with no data, as the user's.
int Run(uint32_t command, gCCmdTarget* target)
{
    return PaperPanelParts::Run(command, 0, target);
}

// Asks the backbone for the current tool. The request's result is dropped because the pointer
// starts as null and dynamic_cast passes null through, so one null check in the caller covers a
// failed request, no tool at all and a tool that is not a CToolBase.
CToolBase* CurrentTool()
{
    CBackboneTool* tool = nullptr;
    (void)gCCmdTarget::GetBackboneData(CPV3ToolSettingsPane::kDataCurrentTool, &tool, int64_t(sizeof tool));
    return dynamic_cast<CToolBase*>(tool);
}

} // namespace

// --- Controls to the tool -------------------------------------------------------

int CPV3ToolSettingsPane::SetSetting(uint32_t setting, float value)
{
    SSetting record{setting, value};
    // The flag is up just while the setting travels, so code that runs inside the SetBackboneData
    // call can tell that this pane is the sender. It is lowered before the result is returned, on
    // failure as well as on success.
    m_fSending = 1;
    const int rc = SetBackboneData(kDataSetting, &record, int64_t(sizeof record));
    m_fSending = 0;
    return rc;
}

// Carries a control's new value to the tool: the control's id names the setting, SetSetting sends
// it, and then the user's change is announced and the content redrawn. If the setting is refused,
// that failure is returned and neither the announcement nor the redraw happens.
int CPV3ToolSettingsPane::ControlValueChanged(const void* sender, const float* value)
{
    // The sender comes as a void pointer to its gCCmdTarget part, so it must be cast back to that
    // type first and then down to the control. A direct cast to CPV2Control could give a wrong
    // address. The cast checks nothing at run time, so callers have to pass a gCCmdTarget pointer.
    const auto* control = static_cast<const CPV2Control*>(static_cast<const gCCmdTarget*>(sender));
    if (!Mine(control))
        return kErrNone;
    // A missing, infinite or not-a-number value is swallowed as handled: it stops here and the
    // tool keeps its setting.
    if (!value || !std::isfinite(*value))
        return kErrHandled;
    const auto setting = uint32_t(control->ControlID());
    if (const int rc = SetSetting(setting, *value))
        return rc;
    // Reversing changes how the gradient strip looks, so the strip is refreshed too. It is told
    // not to redraw because the redraw below covers it.
    if (setting == kPropReverse)
        UpdateGradientTextureProxy(0);
    (void)SetBackboneData(kDataUserChanged, nullptr, 0);
    if (Content())
        Content()->PassRedraw();
    return kErrHandled;
}

// The colour counterpart of ControlValueChanged. A null colour is answered with kErrNone, so the
// notice counts as not handled, where a bad value there counts as handled.
int CPV3ToolSettingsPane::ControlColourChanged(const void* sender, const CPixel* colour)
{
    const auto* control = static_cast<const CPV2Control*>(static_cast<const gCCmdTarget*>(sender));
    if (!Mine(control) || !colour)
        return kErrNone;
    // A colour goes in a record of its own, as its packed pixel value. It could not go through
    // SetSetting, because a float has 24 significant bits and would round a 32-bit pixel.
    SColourSetting record{uint32_t(control->ControlID()), colour->m_nValue};
    if (const int rc = SetBackboneData(kDataColourSetting, &record, int64_t(sizeof record)))
        return rc;
    (void)SetBackboneData(kDataUserChanged, nullptr, 0);
    if (Content())
        Content()->PassRedraw();
    return kErrHandled;
}

// A picker's notice reaches the tool as its setting's value: the notice's id
// as a signed number, which a float holds exactly.
int CPV3ToolSettingsPane::PickerNotice(int id, const void* sender)
{
    const auto* control = static_cast<const CPV2Control*>(static_cast<const gCCmdTarget*>(sender));
    if (!Mine(control))
        return kErrNone;
    // The signed conversion matters. An id such as 0xFF001161 is 4278194529 when unsigned, which a
    // float rounds to 4278194432. As a signed number it is -16772767, whose size is below 2^24
    // (16777216), so it arrives unchanged.
    const int rc = SetSetting(uint32_t(control->ControlID()), float(int32_t(id)));
    return rc ? rc : int(kErrHandled);
}

// --- The tool to the controls ---------------------------------------------------

void CPV3ToolSettingsPane::UpdatePropertyControl(const SSetting& setting, int redraw)
{
    // The control is handed the address of this local copy as an integer, so the address is good
    // just for the length of the ProcessData call.
    float value = setting.rValue;
    // The size and the pointer are read afresh on each pass, so the loop tolerates a row list that
    // changes while a control handles its value. It does not stop at the first match: several rows
    // may share one setting id.
    for (size_t i = 0; i < m_aRowControls.size(); ++i)
        if (CPV2Control* control = m_aRowControls[i].get(); control && uint32_t(control->ControlID()) == setting.nId)
            (void)control->ProcessData(kDataValue, this, int64_t(intptr_t(&value)), 1);
    if (setting.nId == kPropReverse)
        UpdateGradientTextureProxy(0);
    if (redraw && Content())
        Content()->PassRedraw();
}

// Shows a colour of the tool in the rows. Besides the id, the control's type is checked, so a row
// that shares the id but is neither of the two sample types does not receive colour data.
void CPV3ToolSettingsPane::UpdatePropertyColourControl(const SColourSetting& setting, int redraw)
{
    CPixel colour(setting.nColour);
    for (const auto& control : m_aRowControls)
        if (control && uint32_t(control->ControlID()) == setting.nId &&
            (control->ControlType() == CPV2Control::kTypeSample ||
             control->ControlType() == CPV2Control::kTypeFillBorderSample))
            (void)control->ProcessData(kDataColourChanged, this, int64_t(intptr_t(&colour)), 1);
    if (redraw && Content())
        Content()->PassRedraw();
}

// Refreshes the rows that preview what the fill tool will use: the border colour, the texture and
// the gradient. It does nothing while the pane is hidden or another tool is current, so callers
// may call it freely.
void CPV3ToolSettingsPane::UpdateGradientTextureProxy(int redraw)
{
    if (!Visible() || commands::GetInt(kDataToolType) != kToolFill)
        return;
    for (const auto& control : m_aRowControls) {
        // An empty slot takes id 0. The dereferences below rely on none of the property ids tested
        // here being 0.
        const auto id = control ? uint32_t(control->ControlID()) : 0u;
        if (id == kPropBorderColour) {
            // The record goes out with the id filled in and comes back with the colour. If the
            // request fails, the sample keeps the colour it shows.
            SColourSetting colour{id, 0};
            if (GetBackboneData(kDataColourSetting, &colour, int64_t(sizeof colour)) == kErrNone) {
                CPixel pixel(colour.nColour);
                (void)control->ProcessData(kDataColourChanged, this, int64_t(intptr_t(&pixel)), 1);
            }
        } else if (auto* picker = dynamic_cast<CPV4PatternPicker*>(control.get()); picker && id == kPropTexture) {
            // Stays null when the request fails. The picker then gets the stock title followed by
            // three dots, as it does for a texture without an image.
            CTextureFillManager::CTexture* texture = nullptr;
            (void)GetBackboneData(CTextureFillManager::kIdCurrentTexture, &texture, int64_t(sizeof texture));
            if (texture && texture->Image()) {
                (void)picker->SetTitle(texture->m_Name, 0);
                (void)picker->SetImage(texture->Image(), 1);
            } else {
                (void)picker->SetTitle(AppString(150950u) + TextOf(u"..."), 0);
            }
        } else if (id == kPropGradient) {
            ShowGradient(*control);
        }
    }
    if (redraw && Content())
        Content()->PassRedraw();
}

// The strip shows the current gradient while the fill fills with one, the
// way round the fill's reverse setting has it.
void CPV3ToolSettingsPane::ShowGradient(CPV2Control& control)
{
    const IToolSettingsControl* maker = IToolSettingsControl::Installed(CToolProperty::kCtlGradient);
    // Each record names the setting it asks for. The mode must be readable and be the gradient
    // mode, or the strip is left alone. A reverse setting that cannot be read stays 0, so the
    // gradient is then shown forwards.
    SSetting mode{kPropFillMode, 0}, reverse{kPropReverse, 0};
    if (!maker || GetBackboneData(kDataSetting, &mode, int64_t(sizeof mode)) != kErrNone ||
        mode.rValue != kFillModeGradient)
        return;
    (void)GetBackboneData(kDataSetting, &reverse, int64_t(sizeof reverse));
    (void)maker->ShowCurrentGradient(control, reverse.rValue != 0 ? 1 : 0, 0);
}

// --- Buttons --------------------------------------------------------------------

int CPV3ToolSettingsPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    // Buttons of other panes are refused first. After that the button's id selects a command, the
    // shadow dialog or, by default, a setting of the tool.
    if (!Mine(control))
        return kErrNone;
    switch (uint32_t(control->ControlID())) {
    // These two ids are left to others. Without their cases they would fall to the default and be
    // sent to the tool as settings.
    case 123010u:
    case 123014u:
        return kErrNone;
    // The comma drops the command's own result, so a command that fails does not change how the
    // click is answered. The font picker and brush designer cases answer kErrNone, which leaves
    // the click unclaimed.
    case kPropResetTool: return Run(kCmdResetTool, this), kErrHandled;
    case kPropFont: return Run(kCmdShowFontPicker, this), kErrNone;
    case kPropVariants: return Run(kCmdToggleVariants, this), kErrHandled;
    case kPropShadow: return ShowShadowSettings(), kErrHandled;
    case kPropBrushDesigner: return Run(kCmdBrushDesigner, this), kErrNone;
    default: {
        // A button without a case of its own is a setting that is sent as 1 when clicked. A
        // failure returns before the user's change is announced.
        if (const int rc = SetSetting(uint32_t(control->ControlID()), 1.0f))
            return rc;
        (void)SetBackboneData(kDataUserChanged, nullptr, 0);
        return kErrHandled;
    }
    }
}

// The shadow dialog edits the tool's shadow, from the defaults the tool
// fills in; its OK comes back as kDataShadowEdited.
int CPV3ToolSettingsPane::ShowShadowSettings()
{
    CToolBase* tool = CurrentTool();
    if (!tool)
        return kErrNone;
    // The settings and the set-up that points at them are locals, so both addresses passed to the
    // command end with this method. What is needed later, such as for the edited answer, cannot
    // rely on them.
    SShadowSettings shadow;
    (void)tool->ProcessData(kDataShadow, &shadow, int64_t(sizeof shadow), 0);
    CPV3ShadowEditSetup setup;
    setup.m_pSettings = &shadow;
    return PaperPanelParts::Run(kCmdShowShadow, int64_t(intptr_t(&setup)), this);
}

int CPV3ToolSettingsPane::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    // The preset area opens its menu on the press of the left button, and on the click of the
    // right one. The two handlers differ in the moveUp they pass.
    if (!control || control->ControlID() != int32_t(kPresetArea))
        return kErrNone;
    return PopPresetMenu(control, 1);
}

int CPV3ToolSettingsPane::LocalButtonRightClicked(CPV3Control* control, gCPoint*)
{
    if (!control || control->ControlID() != int32_t(kPresetArea))
        return kErrNone;
    return PopPresetMenu(control, 0);
}

int CPV3ToolSettingsPane::PopPresetMenu(CPV3Control* control, int moveUp)
{
    // The control must not be null, which both callers have checked. Without a manager or a widget
    // no menu opens, yet the press still counts as handled.
    CPV3PresetManager* presets = CPV3PresetManager::Current();
    CWidget* area = control->Widget();
    if (!presets || !area)
        return kErrHandled;
    gCPoint at = MenuPointAt(area, gCPoint{area->Width(), 0});
    // The menu hangs from the area's top right corner. A left press lifts it by one unit, so a y
    // of 200 becomes 199; a right click leaves it at 200.
    at.y -= moveUp;
    (void)presets->DoPresetPopupMenu(&at, nullptr);
    return kErrHandled;
}

// --- The title bar's menu -------------------------------------------------------

int CPV3ToolSettingsPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    (void)FriendsMenu::PopTitlebarMenu(*this, control, uint32_t(kTitlebarMenu));
    return kErrHandled;
}

// A friend chosen: the collaboration module sends the tool's settings.
int CPV3ToolSettingsPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    // Choices from other menus are left unhandled, since an item id has a meaning just within its
    // own menu.
    if (menuID != int(FriendsMenu::kFriendsMenu))
        return kErrNone;
    (void)FriendsMenu::SendToFriend(itemID, kKindTool, commands::GetInt(kDataToolType));
    return kErrHandled;
}

// --- The preset area ------------------------------------------------------------

int CPV3ToolSettingsPane::BuildPresetArea(CWidget* content)
{
    CWidget* area = presetarea::Build(content, kContentWidth);
    if (!area || !AddBorderlessButton(area, -1, 0, 0, int32_t(kPresetName)))
        return kErrCreateObject;
    // Stored once the name button exists as well, so a failed build does not leave the pane
    // pointing at a half-made area.
    m_pPresetArea = area;
    return kErrNone;
}

gCString CPV3ToolSettingsPane::PresetName() const
{
    return presetarea::Name(m_pPresetArea);
}

// Shows the given preset, or the one looked up, in the preset area. A call that names a tool other
// than the current one is ignored, so a late notice from a tool just left cannot overwrite the
// area; a null tool skips that test.
void CPV3ToolSettingsPane::UpdatePreset(CPV3ToolPreset* preset, int redraw, int lookUp, const CToolBase* tool)
{
    CToolBase* current = CurrentTool();
    if (!m_pPresetArea || (tool && tool != current))
        return;
    // Owns a looked-up preset. It is declared out here, not in the block below, so that the preset
    // is still alive when Show reads it.
    std::unique_ptr<CPV3ToolPreset> looked;
    const uint32_t command = CPV3PresetManager::CurrentToolCommand();
    if (!preset && lookUp) {
        // A tool that cannot create presets, or no tool, dims the area to 80 of 255 and makes it
        // inactive. No look-up is made then, and Show gets a null preset. A preset passed in by
        // the caller skips this block and leaves the area's state as it was.
        const bool can = current && current->CanCreatePresets();
        (void)m_pPresetArea->SetOpacity(can ? 255 : 80, 0);
        m_pPresetArea->SetActive(can ? 1 : 0);
        if (can)
            looked = presetarea::LookUp(command);
        preset = looked.get();
    }
    presetarea::Show(m_pPresetArea, preset, command, redraw);
}
