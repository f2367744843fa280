#include "panels/CPV5LayerEffectsPane.h"
#include "panels/LayerEffectBindings.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3ResourcePane.h"
#include "richlayers/CLayerEffectManager.h"
#include "text/CTextList.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5SampleControl.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>

namespace {

using Effects = CLayerEffectManager;
using layereffects::BindingOf;
using layereffects::EValue;
using layereffects::SBinding;

bool IsColourControl(uint32_t id) { return id == layereffects::kColour || id == layereffects::kLightColour; }
// Controls that stand in a group with their label, which dims with them.
bool IsGroupedControl(uint32_t id) { return IsColourControl(id) || id == layereffects::kTexture; }

} // namespace

CPV5LayerEffectsPane::CPV5LayerEffectsPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = kPanelID;
    m_fModal = 1;
    m_fDestroyOnHide = 1;
    m_fOKCancel = 1;
}

CPV5LayerEffectsPane::~CPV5LayerEffectsPane() = default;

int CPV5LayerEffectsPane::LocalSetup(int64_t)
{
    return SetupEffectList();
}

int CPV5LayerEffectsPane::ReadSetting(int dataID, int64_t& value) const
{
    Effects::SParam param{m_nLayer, 0, value};
    const int rc = gCCmdTarget::GetBackboneData(dataID, &param, sizeof param);
    if (rc == kErrNone)
        value = param.m_nValue;
    return rc;
}

int CPV5LayerEffectsPane::SendSetting(int dataID, int64_t value) const
{
    Effects::SParam param{m_nLayer, 0, value};
    return gCCmdTarget::SetBackboneData(dataID, &param, sizeof param);
}

// The effect manager keeps the layer's effects as they are now, to return
// to them on Cancel.
int CPV5LayerEffectsPane::PrepareForShow(int, int, int64_t value)
{
    m_nLayer = int32_t(value);
    (void)SendSetting(Effects::kDataPreserve, 0);
    for (int32_t i = 0; i < kEffects; ++i) {
        int64_t on = 0;
        (void)ReadSetting(Effects::kDataVisible + i, on);
        (void)SetEffectActiveLockState(int32_t(on) == 1, i, 0);
    }
    return SelectEffectPage(0, 0);
}

int CPV5LayerEffectsPane::LocalCloseModalPane(int result)
{
    (void)SendSetting(Effects::kDataFinalize, result == kResultOK ? 1 : 0);
    return kErrNone;
}

int CPV5LayerEffectsPane::SelectEffectPage(int32_t index, int redraw)
{
    if (index < 0 || index >= kEffects || index == m_nCurrentPage)
        return kErrNone;
    for (CPV5BorderlessButton* button : m_aRowButtons)
        if (auto* select = dynamic_cast<CRoRectWidget*>(button->Widget()))
            select->SetClientColour(CPixel(int32_t(select->GetUserData(0)) == index ? kRowChosen : kRowPlain), 1, 0);
    CWidget* shown = EffectPage(index, 1);
    for (CWidget* page : m_aPages) {
        if (page == shown)
            (void)UpdatePageControls(page, 0);
        (void)page->SetVisibility(page == shown ? 1 : 0, 0);
    }
    m_nCurrentPage = index;
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

CPV3Control* CPV5LayerEffectsPane::RowIndicator(int32_t index) const
{
    for (CPV5BorderlessButton* indicator : m_aIndicators)
        if (CWidget* widget = indicator->Widget(); widget && int32_t(widget->GetUserData(0)) == index)
            return indicator;
    return nullptr;
}

bool CPV5LayerEffectsPane::IndicatorShowsOn(int32_t index) const
{
    const CPV3Control* indicator = RowIndicator(index);
    return indicator && indicator->Widget() && indicator->Widget()->GetUserData(1) != 0;
}

int CPV5LayerEffectsPane::SetEffectActiveLockState(int on, int32_t index, int)
{
    if (index < 0)
        index = m_nCurrentPage;
    for (CPV5BorderlessButton* indicator : m_aIndicators) {
        CWidget* widget = indicator->Widget();
        if (!widget || int32_t(widget->GetUserData(0)) != index)
            continue;
        (void)widget->SetUserData(1, on ? 1 : 0);
        if (auto* dot = dynamic_cast<CRoRectWidget*>(widget))
            dot->SetClientColour(CPixel(on ? kIndicatorOn : kIndicatorOff), 1, 1);
    }
    return kErrNone;
}

int CPV5LayerEffectsPane::SetPageControlsActive(int32_t index, int active, int redraw)
{
    const CWidget* page = EffectPage(index, 0);
    if (!page)
        return kErrNone;
    const uint32_t opacity = active ? 255 : kInactiveOpacity;
    for (const auto& control : m_aControls) {
        CWidget* widget = control->Widget();
        const auto id = uint32_t(control->ControlID());
        if (!widget || id == layereffects::kOn || !BindingOf(id) || PageControl(page, id) != control.get())
            continue;
        if (IsGroupedControl(id)) {
            // The colour's or texture's group dims as a whole, its label with it.
            if (CWidget* group = widget->Parent()) {
                (void)group->SetOpacity(opacity, 0);
                group->SetActive(active);
            }
            continue;
        }
        (void)control->SetActive(active, 1, 0);
        (void)widget->SetOpacity(opacity, 0);
    }
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

CPV3Control* CPV5LayerEffectsPane::PageControl(const CWidget* page, uint32_t id) const
{
    for (const auto& control : m_aControls) {
        if (uint32_t(control->ControlID()) != id)
            continue;
        for (const CWidget* w = control->Widget(); w; w = w->Parent())
            if (w == page)
                return control.get();
    }
    return nullptr;
}

int CPV5LayerEffectsPane::ToggleEffect(int32_t index)
{
    int64_t on = 0;
    (void)ReadSetting(Effects::kDataVisible + index, on);
    const int32_t now = int32_t(on) == 1 ? 0 : 1;
    (void)SendSetting(Effects::kDataVisible + index, now);
    if (CWidget* page = EffectPage(index, 0))
        if (auto* toggle = dynamic_cast<CPV4ToggleControl*>(PageControl(page, layereffects::kOn)))
            toggle->SetIndicatorState(now, 1);
    if (index == m_nCurrentPage)
        (void)SetPageControlsActive(index, now, 1);
    return SetEffectActiveLockState(now, index, 1);
}

CColourHi::CColourPoint CPV5LayerEffectsPane::ColourOf(uint32_t control) const
{
    int64_t value = 0;
    (void)ReadSetting(control == layereffects::kColour ? Effects::kDataColour + m_nCurrentPage
                                                        : Effects::kDataEmbossLightColour,
                      value);
    CColourHi::CColourPoint colour;
    colour.SetPixel(uint32_t(uint64_t(value)) | 0xFF000000u);
    colour.a = 1;
    return colour;
}

int CPV5LayerEffectsPane::ApplyColour(const CColourHi::CColourPoint& picked)
{
    CColourHi::CColourPoint colour = picked;
    colour.a = 1;
    const uint32_t pixel = colour.Pixel() | 0xFF000000u;
    (void)SendSetting(m_nColourControl == layereffects::kColour ? Effects::kDataColour + m_nColourPage
                                                                : Effects::kDataEmbossLightColour,
                      int64_t(pixel));
    if (CWidget* page = CurrentPageWidget())
        if (CPV3Control* button = PageControl(page, m_nColourControl))
            ShowValue(*button, m_nCurrentPage);
    if (Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

int CPV5LayerEffectsPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    if (id == CPV3ResourcePane::kDataItemPicked) {
        // A paper grain chosen in the grain pane becomes the emboss texture.
        const auto* pane = dynamic_cast<const CPV5Pane*>(static_cast<const gCCmdTarget*>(data));
        auto* file = reinterpret_cast<gCFRef*>(intptr_t(size));
        if (!pane || pane->PanelID() != PanelID::kGrain || !file)
            return kErrNone;
        (void)LoadTexture(file, 1);
        return kErrHandled;
    }
    const bool picked = id == kDataColourPicked || (id == kDataFloatingColour && data == static_cast<gCCmdTarget*>(this));
    const auto* colour = reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(size));
    if (!picked || !colour || !m_nColourControl)
        return kErrNone;
    return ApplyColour(*colour);
}

// Held past half a second a colour button opens the floating picker and no
// click follows; let go sooner, the click opens the precise one.
int CPV5LayerEffectsPane::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    const auto id = control ? uint32_t(control->ControlID()) : 0;
    if (id == layereffects::kTexture)
        return ShowTextureMenu(*control);
    if (!IsColourControl(id) || m_nCurrentPage < 0)
        return kErrNone;
    m_nColourPage = m_nCurrentPage;
    m_nColourControl = id;
    const std::weak_ptr<int> life = control->LifeToken();
    if (!CPV5SampleControl::HeldDown(control->Widget(), life, CPV5SampleControl::kHoldMicros) || life.expired())
        return kErrNone;
    CColourHi::CColourPoint colour = ColourOf(id);
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        (void)ui->ExecuteCommand(kCmdFloatingColour, int64_t(intptr_t(&colour)), this, ECommandOrigin::kUser);
    return kErrHandled;
}

int CPV5LayerEffectsPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    if (!widget)
        return kErrNone;
    const auto index = int32_t(widget->GetUserData(0));
    switch (uint32_t(widget->ResourceID())) {
    case kRowSelect: return SelectEffectPage(index, 1);
    case kRowIndicator: return ToggleEffect(index);
    default: break;
    }
    const auto id = uint32_t(control->ControlID());
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!IsColourControl(id) || m_nCurrentPage < 0 || !ui)
        return kErrNone;
    m_nColourPage = m_nCurrentPage;
    m_nColourControl = id;
    CColourHi::CColourPoint colour = ColourOf(id);
    return ui->ExecuteCommand(kCmdPreciseColour, int64_t(intptr_t(&colour)), this, ECommandOrigin::kUser);
}

// Values go to the layer while a slider is dragged as well as when it is let go.
int CPV5LayerEffectsPane::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    const SBinding* binding = control ? BindingOf(uint32_t(control->ControlID())) : nullptr;
    if (!binding || m_nCurrentPage < 0 || binding->eValue == EValue::kColour)
        return kErrNone;
    int64_t sent = layereffects::SentValue(binding->eValue, value);
    if (auto* list = dynamic_cast<CPV3PopupListControl*>(control)) {
        // A list reports the chosen entry; the entry's id names the setting.
        CTextList* items = list->List();
        const int32_t at = int32_t(value);
        sent = layereffects::SentItem(binding->eValue, items && at >= 0 && at < items->GetCount() ? items->ID(at) : 0);
    }
    (void)SendSetting(layereffects::DataID(*binding, m_nCurrentPage), sent);
    if (binding->nWidget == layereffects::kOn) {
        (void)SetPageControlsActive(m_nCurrentPage, value != 0.0f, 1);
        (void)SetEffectActiveLockState(value != 0.0f, -1, 1);
    } else if (binding->nWidget == layereffects::kUseGlobal) {
        (void)UpdatePageControls(CurrentPageWidget(), 1);
    }
    return kErrNone;
}
