// The tool settings panel: its set-up, the rebuild for the current tool,
// the rows stacked in a column and what the interface's bus tells it.
#include "panels/CPV3ToolSettingsPane.h"
#include "app/AppStrings.h"
#include "app/CPV3ShadowEditSetup.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3ToolPreset.h"
#include "text/CTxWidget.h"
#include "tools/CToolBase.h"
#include "tools/CToolProperty.h"
#include "ui/CPV2Control.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV5PanePositioner.h"
#include "ui/WidgetPlacing.h"
#include "framework/CWindowBase.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"
#include <algorithm>

namespace {

constexpr float kNoticeHeight = 40, kNoticeSize = 13;

// The setting a message's record names: its first 32 bits, or 0 without one.
uint32_t SettingOfMessage(const void* data, int64_t size)
{
    return data && size >= int64_t(sizeof(uint32_t)) ? *static_cast<const uint32_t*>(data) : 0u;
}

template <class T> const T* RecordOf(const void* data, int64_t size)
{
    // The result points into the message's own data and lasts no longer than that; a missing or
    // too short record gives null.
    return data && size >= int64_t(sizeof(T)) ? static_cast<const T*>(data) : nullptr;
}

} // namespace

CPV3ToolSettingsPane::CPV3ToolSettingsPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_fTitlebarMenu = 1;
    m_fOKCancel = 0;
}

// The controls go before the widgets they drive, which the base deletes.
CPV3ToolSettingsPane::~CPV3ToolSettingsPane() = default;

int CPV3ToolSettingsPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    (void)SetContentSize(int(kContentWidth), -1, 0, 0);
    // The notice is made once and kept hidden. SetupToolSettings shows it when a tool has no
    // settings to list and hides it again otherwise.
    CTxWidget* notice = PlaceTextLabel(content, kNotice, AppString(uint32_t(kNotice)), 2 * kSpacing, 0,
                                       kContentWidth - 4 * kSpacing, kNoticeHeight, kNoticeSize, 1);
    if (!notice)
        return kErrCreateObject;
    (void)notice->SetVisibility(0, 0);
    (void)m_aStyledWidgets.Add(notice);
    return BuildPresetArea(content);
}

int CPV3ToolSettingsPane::PrepareForShow(int, int, int64_t)
{
    // The preset area is brought up to date before the rows, which LayOut stacks below it.
    UpdatePreset(nullptr, 0, 1, nullptr);
    return SetupToolSettings(0);
}

int CPV3ToolSettingsPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    if (!set)
        return kErrNone;
    // What size means depends on the message: a byte count for the setting records, the address of
    // a float, colour or shadow record for others, and a tool pointer when a preset is applied.
    // Each case must read it in its own way.
    switch (id) {
    case kDataToolSelected:
    case kDataDocumentChanged:
        UpdatePreset(nullptr, 0, 1, nullptr);
        // The comma drops the rebuild's result, so the sender gets kErrNone even if the rebuild
        // fails.
        return SetupToolSettings(1), kErrNone;
    case kDataToolReset:
    case kDataSettingsReplaced:
        return SetupToolSettings(1), kErrNone;
    case kDataSheetAdded:
        // A new sheet concerns only the sticker spray's settings, so other tools are spared the
        // rebuild.
        if (commands::GetInt(kDataToolType) == kToolStickerSpray)
            (void)SetupToolSettings(1);
        return kErrNone;
    case kDataListChanged:
        // The message may name the setting being worked with, whose control must outlive the
        // rebuild. Without a record the ID is 0, which leads to a full rebuild.
        return SwitchToolSettings(SettingOfMessage(data, size), 1), kErrNone;
    case kDataSetting:
        // Settings that arrive while m_fSending is set are ignored.
        if (const auto* setting = RecordOf<SSetting>(data, size); setting && !m_fSending)
            UpdatePropertyControl(*setting, 1);
        return kErrNone;
    case kDataColourSetting:
        if (const auto* colour = RecordOf<SColourSetting>(data, size))
            UpdatePropertyColourControl(*colour, 1);
        return kErrNone;
    case kDataValueChanged:
        return ControlValueChanged(data, reinterpret_cast<const float*>(intptr_t(size)));
    case kDataColourChanged:
        return ControlColourChanged(data, reinterpret_cast<const CPixel*>(intptr_t(size)));
    case kDataPresetApplied:
        // A hidden panel can skip this, since PrepareForShow calls UpdatePreset again.
        if (Visible())
            PresetApplied(static_cast<gCCmdTarget*>(const_cast<void*>(data)), size);
        return kErrNone;
    case kDataFileLoaded:
        if (Visible())
            UpdatePreset(nullptr, 1, 1, nullptr);
        return kErrNone;
    case kDataShadowEdited:
        if (const auto* shadow = reinterpret_cast<const SShadowSettings*>(intptr_t(size)))
            (void)SetBackboneData(kDataShadow, shadow, int64_t(sizeof *shadow));
        return kErrHandled;
    case kDataColourRecord:
    case kDataGradientChanged:
    case kDataTextureChanged:
        return UpdateGradientTextureProxy(1), kErrNone;
    default:
        // The picker messages form one run of IDs, so they are matched as a range and not case by
        // case.
        if (id >= kDataPickerClicked && id <= kDataPickerLast)
            return PickerNotice(id, data);
        return kErrNone;
    }
}

// A preset sends the tool as the value; a tool sends itself.
void CPV3ToolSettingsPane::PresetApplied(gCCmdTarget* sender, int64_t value)
{
    auto* preset = dynamic_cast<CPV3ToolPreset*>(sender);
    // The value is read as a pointer only once the sender has proved to be a preset. A sender of
    // neither kind leaves both pointers null.
    auto* tool = preset ? reinterpret_cast<CBackboneTool*>(intptr_t(value)) : dynamic_cast<CBackboneTool*>(sender);
    UpdatePreset(preset, 1, 0, dynamic_cast<CToolBase*>(tool));
}

// --- Building -------------------------------------------------------------------

int CPV3ToolSettingsPane::SetupToolSettings(int redraw)
{
    CWidget* content = Content();
    if (!content)
        return kErrNone;
    const int32_t toolType = commands::GetInt(kDataToolType);
    // The properties in this list are freed here: hidden ones are deleted in the loop below, and
    // the rest go through FreeList on both ways out.
    gCArray<CToolProperty*> list;
    (void)GetBackboneData(kDataPropertyList, &list, int64_t(sizeof list));
    ClearControlArray();
    // Going backwards, RemoveAt shifts only entries already looked at. Hidden properties have to
    // go before LayOut, which picks its gaps by neighbouring types, and before the test for an
    // empty list.
    for (int32_t i = list.GetSize(); i-- > 0;)
        if (list[i] && list[i]->m_nType == CToolProperty::kCtlHidden) {
            delete list[i];
            (void)list.RemoveAt(i);
        }
    if (list.GetSize() == 0) {
        CToolProperty::FreeList(list);
        if (CWidget* notice = content->FindByID(kNotice)) {
            notice->Positioner().m_rY = m_pPresetArea ? float(m_pPresetArea->UIHeight() + 11) : 0.0f;
            (void)notice->RecalcSizePosition(0);
            (void)notice->SetVisibility(1, 0);
            // With a preset area 60 high, the notice sits at 71; at its height of 40, the content
            // becomes 71 + 40 + 10 = 121 high.
            content->Positioner().m_rHeight = notice->Positioner().m_rY + notice->Positioner().m_rHeight + 10;
        }
        // No rows were built, so -1 is passed as the tool type and the gradient and texture proxy
        // is not updated.
        return FinishBuild(-1, redraw), kErrNone;
    }
    if (CWidget* notice = content->FindByID(kNotice))
        (void)notice->SetVisibility(0, 0);
    // The rows are built from the properties, so the list is freed only afterwards, and the
    // sliders can be linked only once they exist.
    LayOut(list);
    LinkSliders();
    CToolProperty::FreeList(list);
    FinishBuild(toolType, redraw);
    return kErrNone;
}

void CPV3ToolSettingsPane::FinishBuild(int32_t toolType, int redraw)
{
    // The rows are new, so the style colour is applied to the panel again. This step and the proxy
    // update pass 0 for redraw, leaving any redraw to the final SetContentSize.
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        (void)UpdatePanelStyle(ui->StyleColour(), 0);
    if (toolType == kToolFill)
        UpdateGradientTextureProxy(0);
    (void)SetContentSize(-1, int(Content()->Positioner().m_rHeight), redraw, 0);
}

void CPV3ToolSettingsPane::LayOut(gCArray<CToolProperty*>& list)
{
    CWidget* content = Content();
    // y is the top of the next row, and after the last row it becomes the content height. With a
    // preset area 60 high, the first ordinary row starts at 71; if it is 30 high it ends at 101
    // and the next one starts at 111.
    float y = m_pPresetArea ? float(m_pPresetArea->UIHeight() + 11) : 0.0f;
    int32_t previous = -1;
    bool first = true;
    for (int32_t j = 0; j < list.GetSize(); ++j) {
        CToolProperty* property = list[j];
        if (!property)
            continue;
        const int32_t type = property->m_nType;
        // This takes back the usual gap of 10. A pattern after an ordinary row touches that row,
        // and tabs at the head of the list sit 1 below the preset area.
        if ((first && type == CToolProperty::kCtlTabs) || type == CToolProperty::kCtlPattern)
            y -= 10;
        first = false;
        // Of several separators in a row only the first is shown, which matters when the settings
        // between them were hidden.
        if (type == CToolProperty::kCtlSeparator && previous == CToolProperty::kCtlSeparator)
            continue;
        previous = type;
        CWidget* made = CreateControl(*property);
        // CreateControl returns the control's widget, but it is the row around it that is placed.
        // A property without a row takes up no height.
        CWidget* row = made ? made->Parent() : nullptr;
        if (!row)
            continue;
        // A choice grid is raised by 5, and its bottom is measured from the raised top, so the
        // rows after it move up as well.
        const float top = property->m_nType == CToolProperty::kCtlChoiceGrid ? y - 5 : y;
        row->Positioner().m_rY = top;
        (void)row->RecalcSizePosition(0);
        const float bottom = top + row->Positioner().m_rHeight;
        // The next type is needed because a separator directly before tabs leaves no gap below it;
        // -1 stands for the end of the list or an empty entry.
        const int32_t next = j + 1 < list.GetSize() && list[j + 1] ? list[j + 1]->m_nType : -1;
        if (property->m_nType == CToolProperty::kCtlFontSize)
            y = bottom + 5;
        else if (property->m_nType == CToolProperty::kCtlPattern ||
                 (property->m_nType == CToolProperty::kCtlSeparator && next == CToolProperty::kCtlTabs))
            y = bottom;
        else
            y = bottom + 10;
    }
    content->Positioner().m_rHeight = y;
}

CWidget* CPV3ToolSettingsPane::NewRow(int32_t type)
{
    CWidget* row = PlaceWidget<CWidget>(Content(), 0, 0, 0, 1, 0);
    if (!row)
        return nullptr;
    // RemoveControl recognises a row by this name. Without it, only the control's widget would be
    // removed and the empty row would stay in the panel.
    row->SetResourceName(TextOf(kRowName));
    CWidget::SPositioner& at = row->Positioner();
    at.m_fWidthFraction = 1;
    at.m_fCentreH = 1;
    (void)row->RecalcSizePosition(0);
    row->SetOpaqueBlit(0);
    row->EnableEvent(0x55, 1);
    (void)row->SetUserData(0, uint64_t(int64_t(type)));
    return row;
}

// Slider rings: Tab in a slider's value field goes on to the next slider of
// the column, Shift-Tab back, round from the last to the first.
void CPV3ToolSettingsPane::LinkSliders()
{
    std::vector<CPV4Slider*> sliders;
    for (const auto& control : m_aRowControls)
        if (auto* slider = dynamic_cast<CPV4Slider*>(control.get()))
            sliders.push_back(slider);
    const size_t count = sliders.size();
    if (count < 2)
        return;
    for (size_t i = 0; i < count; ++i) {
        // Of three sliders, the last has (2 + 1) % 3 = 0 as its next, and the first has (0 + 3 -
        // 1) % 3 = 2 as its previous. Adding count first keeps the unsigned index from wrapping
        // below zero.
        sliders[i]->m_pNextControl = sliders[(i + 1) % count];
        sliders[i]->m_pPrevControl = sliders[(i + count - 1) % count];
    }
}

int CPV3ToolSettingsPane::RemoveControl(int32_t index)
{
    if (index < 0 || size_t(index) >= m_aRowControls.size() || !m_aRowControls[size_t(index)])
        return kErrBadParam;
    // The slot stays in the array, now empty, so that other indices remain valid; the caller
    // erases it. Loops over the array therefore test for null.
    std::unique_ptr<CPV2Control> control = std::move(m_aRowControls[size_t(index)]);
    CWidget* widget = control->Widget();
    CWidget* row = widget ? widget->Parent() : nullptr;
    const bool inRow = row && row->ResourceName() == TextOf(kRowName);
    CWidget* removed = inRow ? row : widget;
    // The widget and row were looked up beforehand because the control is gone after this. It has
    // to go before the widget it drives.
    control.reset();
    if (!removed || !removed->Parent())
        return kErrNone;
    return removed->Parent()->RemoveChild(removed, 0);
}

void CPV3ToolSettingsPane::ClearControlArray()
{
    for (int32_t i = int32_t(m_aRowControls.size()); i-- > 0;)
        (void)RemoveControl(i);
    // RemoveControl has only emptied the slots; this drops them.
    m_aRowControls.clear();
    m_aRowControls.shrink_to_fit();
}

int32_t CPV3ToolSettingsPane::IndexOf(const CPV2Control* control) const
{
    // Null gives -1, so the result of ControlForSetting can be passed straight in even when no
    // control was found.
    if (!control)
        return -1;
    for (size_t i = 0; i < m_aRowControls.size(); ++i)
        if (m_aRowControls[i].get() == control)
            return int32_t(i);
    return -1;
}

CPV2Control* CPV3ToolSettingsPane::ControlForSetting(uint32_t setting) const
{
    for (const auto& control : m_aRowControls)
        if (control && uint32_t(control->ControlID()) == setting)
            return control.get();
    return nullptr;
}

// The control the user works with stays the same object: its row moves to
// where the rebuilt list puts the new one, which goes.
int CPV3ToolSettingsPane::SwitchToolSettings(uint32_t setting, int redraw)
{
    // No setting, or one without a control, leaves nothing to keep, so the whole panel is simply
    // rebuilt.
    const int32_t at = setting ? IndexOf(ControlForSetting(setting)) : -1;
    if (at < 0)
        return SetupToolSettings(redraw);
    CBackdrop* backdrop = nullptr;
    if (CWindowBase* window = CWindowBase::AppWindow())
        backdrop = dynamic_cast<CBackdrop*>(window->Backdrop());
    // Redrawing is held back while old and new rows are both in the panel. It is turned on again
    // near the end, so no return may be added in between.
    if (backdrop)
        backdrop->SetRedrawPrevented(1);
    // The control is taken out of the array first, because SetupToolSettings clears the array and
    // would delete it. Its row stays in the panel meanwhile.
    std::unique_ptr<CPV2Control> kept = std::move(m_aRowControls[size_t(at)]);
    m_aRowControls.erase(m_aRowControls.begin() + at);
    (void)SetupToolSettings(0);
    float top = -1;
    const int32_t fresh = IndexOf(ControlForSetting(setting));
    if (fresh >= 0) {
        CWidget* row = m_aRowControls[size_t(fresh)]->Widget()->Parent();
        // The new row's position is read before RemoveControl deletes that row; it is where the
        // kept row will go.
        top = row ? row->Positioner().m_rY : -1;
        (void)RemoveControl(fresh);
        m_aRowControls.erase(m_aRowControls.begin() + fresh);
    }
    CWidget* keptRow = kept->Widget() ? kept->Widget()->Parent() : nullptr;
    int rc = kErrNone;
    if (top < 0 || !keptRow) {
        // The list no longer shows the setting: the kept control goes too.
        m_aRowControls.push_back(std::move(kept));
        // Back in the array, the kept control can be removed by RemoveControl together with its
        // row; pop_back then drops the emptied slot.
        rc = RemoveControl(int32_t(m_aRowControls.size() - 1));
        m_aRowControls.pop_back();
    } else {
        keptRow->Positioner().m_rY = top;
        (void)keptRow->RecalcSizePosition(0);
        m_aRowControls.push_back(std::move(kept));
        // The rebuild linked the sliders while the kept control was out of the array, so they are
        // linked again with it included.
        LinkSliders();
    }
    if (backdrop)
        backdrop->SetRedrawPrevented(0);
    (void)SetContentSize(-1, int(Content()->Positioner().m_rHeight), redraw, 0);
    return rc;
}

// --- Look and place -------------------------------------------------------------

int CPV3ToolSettingsPane::LocalUpdatePanelStyle(CPixel colour)
{
    for (const auto& control : m_aRowControls)
        if (control)
            (void)control->ProcessData(CPV2Control::kDataStyleColour, nullptr, int64_t(intptr_t(&colour)), 1);
    return kErrNone;
}

int CPV3ToolSettingsPane::LocalUpdatePanelForUILightingModeChange(int mode)
{
    CWidget* tint = m_pPresetArea ? m_pPresetArea->FindByID(kPresetTint) : nullptr;
    // The preset tint turns white for a non-zero mode and black for 0; without a preset area the
    // cast yields null and only the controls are updated.
    if (auto* coloured = dynamic_cast<CCoWidget*>(tint))
        coloured->SetClientColour(CPixel(mode ? 0xFFFFFFFFu : 0xFF000000u), 0);
    for (const auto& control : m_aRowControls)
        if (control)
            (void)control->UpdateControlForLightingStyle(mode, 0);
    return kErrNone;
}

int CPV3ToolSettingsPane::LocalTargetOpacityReached()
{
    // Only the fill tool uses the gradient and texture proxy, so other tools have nothing to
    // refresh here.
    if (commands::GetInt(kDataToolType) == kToolFill)
        UpdateGradientTextureProxy(1);
    return kErrNone;
}

int CPV3ToolSettingsPane::LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    if (!positioner)
        return kErrNone;
    // The pane asks for the cursor area, uncentred and with no offset. Returning kErrHandled marks
    // the positioner as filled in, while kErrNone above means it was not.
    positioner->m_fCentre = 0;
    positioner->m_nX = 0;
    positioner->m_nY = 0;
    positioner->m_nArea = CPV5PanePositioner::kAreaCursor;
    positioner->m_nAlign = 0;
    return kErrHandled;
}
