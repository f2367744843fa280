// The size entry's pages and buttons: the sliding page switch, the units and
// size preset popups, the aspect lock, the size buttons and the inactive
// veil.
#include "app/AppStrings.h"
#include "base/CTimeTrack.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CPV4XYMeasure.h"
#include "ui/CPV5Label.h"
#include "ui/CPV5Pane.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

constexpr CPixel kLockOn{0xFF3A78D8}, kLockOff{0xFFFFFFFF};
constexpr uint32_t kOverlayOpacity = 160;
constexpr CPixel kOverlayDark{0xFF303030}, kOverlayLight{0xFFFFFFFF};

void MoveTo(CWidget* widget, int x)
{
    if (widget)
        widget->SetXPos(x, 0);
}

} // namespace

int CPV4XYMeasure::ProcessData(int id, const void* data, int64_t value, int set)
{
    // A field's key taken here stops there, so the answer goes back whole.
    if (id == kDataKey)
        return FieldKey(static_cast<const CPV3Control*>(data), uint32_t(value));
    // Return and Escape in a field are the owner's to close its pane with.
    if (id == int(CTxEdWidget::kEnterID) || id == int(CTxEdWidget::kEscapeID))
        return m_pOwner ? m_pOwner->ProcessData(id, data, value, set) : int(kErrNone);
    return CPV3Control::ProcessData(id, data, value, set);
}

int CPV4XYMeasure::ProcessLocalData(int id, const void* data, int64_t value, int)
{
    // The add-to-category dialog names the new preset's file.
    if (id == CPV4AddToCategorySetup::kDataAnswer) {
        const auto* request = static_cast<const CPV4AddToCategorySetup*>(data);
        CSizePresetLibrary* library = CSizePresetLibrary::Current();
        if (request && request->m_nRequestID == kItemSavePreset && value && library)
            (void)library->SavePreset(CurrentPreset(), *reinterpret_cast<const gCFRef*>(intptr_t(value)));
        return kErrNone;
    }
    const auto* sender = static_cast<const CPV2Control*>(data);
    if (id == kDataClick && sender)
        return HandleButtonClick(uint32_t(sender->ControlID()));
    if (id == kDataValueChanged && sender && sender->ControlID() == int32_t(kTabs) && value) {
        const float tab = *reinterpret_cast<const float*>(intptr_t(value));
        return SetSizingType(tab == 0.0f ? 1 : 0, 0, 1);
    }
    return kErrNone;
}

int CPV4XYMeasure::SetSizingType(int pixelPage, int immediate, int redraw)
{
    pixelPage = pixelPage ? 1 : 0;
    if (pixelPage == m_fPixelPage) {
        Redraw(redraw);
        return kErrNone;
    }
    CWidget* to = Part(pixelPage ? kPixelPage : kUnitPage);
    CWidget* from = Part(pixelPage ? kUnitPage : kPixelPage);
    if (!to || !from)
        return kErrBadParam;
    // The keyboard goes over to the same field of the other page.
    uint32_t focused = 0;
    for (uint32_t id : {kPixelWidth, kPixelHeight, kPixelWidthPercent, kPixelHeightPercent, kPixelResolution}) {
        CTxEdWidget* edit = EditWidget(ShownField(id));
        if (edit && edit->Parent() && edit->Parent()->ChildWithFocus() == edit && edit->IsInHierarchy(from))
            focused = id;
    }
    ApplyTyped(0);
    if (CPV3Control* tabs = GetLocalControl(kTabs)) {
        float tab = pixelPage ? 0.0f : 1.0f;
        tabs->ProcessData(kDataValue, this, int64_t(intptr_t(&tab)), 1);
    }
    to->SetVisibility(1, 0);
    if (!immediate)
        SlidePages(from, to);
    MoveTo(to, 0);
    from->SetVisibility(0, 0);
    m_fPixelPage = pixelPage;
    if (CTxEdWidget* edit = focused ? EditWidget(ShownField(focused)) : nullptr) {
        edit->SetFocus(1);
        edit->SelectText(0);
    }
    Redraw(redraw);
    return kErrNone;
}

// The new page comes in from the right over the slide's time, the old one
// going out to the left beside it, while the program keeps running.
void CPV4XYMeasure::SlidePages(CWidget* from, CWidget* to)
{
    CAppBase* app = CAppBase::m_pApp;
    const int width = from->Width();
    if (!app || width <= 0)
        return;
    CTimeTrack slide(float(width), 0.0f, float(kSlideMillis), 0.0f, CTimeTrack::kOnce, 1);
    const CTimer cap;
    while (slide.m_fRunning && cap.ElapsedMilliSeconds() <= kSlideCapMillis) {
        const int x = int(std::lround(slide.CalcVal()));
        MoveTo(to, x);
        MoveTo(from, x - width);
        Redraw(1);
        app->LoopHeart(1);
    }
}

int CPV4XYMeasure::HandleButtonClick(uint32_t id)
{
    switch (id) {
    case kUnitsButton: return ShowUnitsMenu();
    case kPresetButton: return ShowPresetMenu();
    case kLockToggle:
        ApplyTyped(0);
        SetAspectLock(!m_fAspectLock);
        ShowLock();
        Redraw(1);
        return kErrNone;
    case kTraceButton:
        if (SizeToTracingImage() == kErrNone)
            UpdateSizeEdits(1);
        return kErrNone;
    case kAreaButton:
        if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current()) {
            const gCRect area = ui->AvailableCanvasArea();
            SetPixelSize(area.right - area.left, area.bottom - area.top);
            UpdateSizeEdits(1);
        }
        return kErrNone;
    default: return kErrNone;
    }
}

// A popup of the items at the control's button, ticked where given.
int CPV4XYMeasure::ShowUnitsMenu()
{
    CTextList list;
    size_t count = 0;
    const uint32_t* labels = UnitLabels(count);
    for (size_t i = 0; i < count; ++i)
        list.Add(AppString(labels[i]), int32_t(labels[i]));
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = kUnitsMenu;
    CPV3Control* button = GetLocalControl(kUnitsButton);
    info.m_ptAt = button && button->Widget() ? CPV5Pane::MenuPointBelow(button->Widget()) : gCPoint{0, 0};
    info.m_aTicked.push_back(int32_t(UnitLabel(m_nUnits)));
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

// The built-in sizes; with a library, the item that saves the size and the
// saved presets, a submenu a category.
int CPV4XYMeasure::ShowPresetMenu()
{
    CTextList list;
    for (uint32_t id : {kItemWindowSize, kItem640, kItem800, kItem1024})
        list.Add(AppString(id), int32_t(id));
    CSizePresetLibrary* library = CSizePresetLibrary::Current();
    if (library)
        list.Add(AppString(kItemSavePreset), int32_t(kItemSavePreset));
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    info.m_nMenuID = kPresetMenu;
    if (library)
        (void)library->AddPresetMenus(info);
    CPV3Control* button = GetLocalControl(kPresetButton);
    info.m_ptAt = button && button->Widget() ? CPV5Pane::MenuPointBelow(button->Widget()) : gCPoint{0, 0};
    const int rc = CPV3MenuManager::DoPopupMenu(&info, this);
    if (CSizePresetLibrary* still = CSizePresetLibrary::Current())
        still->EndPresetMenus();
    return rc;
}

int CPV4XYMeasure::AskForPresetFile()
{
    CSizePresetLibrary* library = CSizePresetLibrary::Current();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!library || !ui)
        return kErrNone;
    CPV4AddToCategorySetup request;
    request.m_nLocationID = CSizePresetLibrary::kLocation;
    request.m_nRequestID = kItemSavePreset;
    request.m_csPrompt = AppString(kItemSavePreset);
    request.m_csExtension = AppString(kStrPresetExtension);
    request.m_pCategories = library->PresetCategories();
    return ui->ExecuteCommand(kCmdShowAddToCategory, int64_t(intptr_t(&request)), this, ECommandOrigin::kUser);
}

CSizePresetLibrary::SPreset CPV4XYMeasure::CurrentPreset() const
{
    const bool pixels = m_fPixelPage || m_nUnits == kPixels;
    return CSizePresetLibrary::SPreset{pixels ? float(m_nWidth) : WidthInUnits(),
                                       pixels ? float(m_nHeight) : HeightInUnits(), m_rResolution,
                                       pixels ? int32_t(kPixels) : m_nUnits, m_fPixelPage};
}

void CPV4XYMeasure::ApplySavedPreset(const CSizePresetLibrary::SPreset& preset)
{
    m_rResolution = std::isfinite(preset.rResolution)
                        ? std::clamp(preset.rResolution, kMinResolution, kMaxResolution)
                        : kBuiltInResolution;
    if (preset.nUnits >= kInches && preset.nUnits <= kCentimetres)
        m_nUnits = preset.nUnits;
    m_fAspectLock = 0;
    m_nWidth = ClampWidth(ToPixels(preset.rWidth, m_Setup.m_nMinWidth, preset.nUnits));
    m_nHeight = ClampHeight(ToPixels(preset.rHeight, m_Setup.m_nMinHeight, preset.nUnits));
    ShowLock();
    UpdateSizeEdits(0);
    SetSizingType(preset.nSizingType ? 1 : 0, 0, 1);
}

// A unit keeps the size in pixels and shows it in that unit; the size
// presets show their size in pixels.
int CPV4XYMeasure::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    if (menuID == kPresetMenu) {
        if (itemID == kItemSavePreset)
            (void)AskForPresetFile();
        else if (ApplySizePreset(itemID))
            SetSizingType(1, 0, 1);
        return kErrHandled;
    }
    CSizePresetLibrary::SPreset preset;
    if (CSizePresetLibrary* library = CSizePresetLibrary::Current();
        library && menuID != kUnitsMenu && library->PresetForChoice(menuID, itemID, preset) == kErrNone) {
        ApplySavedPreset(preset);
        return kErrHandled;
    }
    if (menuID != kUnitsMenu)
        return kErrNone;
    size_t count = 0;
    const uint32_t* labels = UnitLabels(count);
    const uint32_t* at = std::find(labels, labels + count, itemID);
    if (at == labels + count)
        return kErrHandled;
    ApplyTyped(0);
    SetUnits(int32_t(at - labels));
    UpdateSizeEdits(1);
    return kErrHandled;
}

bool CPV4XYMeasure::ApplySizePreset(uint32_t item)
{
    struct SSize {
        uint32_t nItem;
        int32_t nWidth, nHeight;
    };
    constexpr SSize kSizes[] = {{kItem640, 640, 480}, {kItem800, 800, 600}, {kItem1024, 1024, 768}};
    gCPoint size{-1, -1};
    for (const SSize& preset : kSizes)
        if (preset.nItem == item)
            size = gCPoint{preset.nWidth, preset.nHeight};
    if (item == kItemWindowSize)
        if (const CBackdrop* backdrop = ZER3AVAzoride::Current() ? ZER3AVAzoride::Current()->Backdrop() : nullptr)
            size = gCPoint{backdrop->BackdropWidth(), backdrop->BackdropHeight()};
    if (size.x <= 0 || size.y <= 0)
        return false;
    ApplyBuiltInSize(size.x, size.y);
    ShowLock();
    UpdateSizeEdits(0);
    return true;
}

void CPV4XYMeasure::ShowLock()
{
    if (auto* lock = dynamic_cast<CRoRectWidget*>(Part(kLockToggle)))
        lock->SetClientColour(m_fAspectLock ? kLockOn : kLockOff, 1, 0);
}

// The tracing size button looks and acts usable only with an image.
void CPV4XYMeasure::SetTraceButtonActive(int active, int redraw)
{
    m_fTraceActive = active ? 1 : 0;
    if (CWidget* button = Part(kTraceButton)) {
        button->SetActive(m_fTraceActive);
        button->SetOpacity(m_fTraceActive ? 255 : 110, 0);
    }
    Redraw(redraw);
}

int CPV4XYMeasure::SetActive(int active, int, int redraw)
{
    if (!m_pRoot)
        return kErrNone;
    m_pRoot->SetActive(active ? 1 : 0);
    const gCString name = TextOf(kInactiveOverlay);
    CWidget* overlay = m_pRoot->FindByName(name);
    if (active) {
        if (overlay)
            m_pRoot->RemoveChild(overlay, redraw);
        return kErrNone;
    }
    if (!overlay) {
        auto veil = std::unique_ptr<CRoRectWidget>(new (std::nothrow) CRoRectWidget);
        if (!veil)
            return kErrOutOfMemory;
        const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        veil->SetResourceName(name);
        veil->SetClientColour(ui && ui->LightingMode() != 0 ? kOverlayDark : kOverlayLight, 1, 0);
        CWidget::SPositioner& at = veil->Positioner();
        at.m_rWidth = at.m_rHeight = 1;
        at.m_fWidthFraction = at.m_fHeightFraction = 1;
        veil->SetOpacity(kOverlayOpacity, 0);
        if (m_pRoot->InsertChildAt(veil.get(), 0, 0) != kErrNone)
            return kErrOutOfMemory;
        overlay = veil.release();
    }
    overlay->SetVisibility(1, redraw);
    return kErrNone;
}

int CPV4XYMeasure::Active()
{
    return m_pRoot ? m_pRoot->Active() : 1;
}

void CPV4XYMeasure::Redraw(int redraw)
{
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
}

int CPV4XYMeasure::LocalUpdateControlForLightingStyle(int style)
{
    for (const auto& control : m_aControls)
        control->UpdateControlForLightingStyle(style, 0);
    for (CTxWidget* text : m_aTextWidgets)
        CPV5Label::UpdateForLightingMode(text, style, 0);
    if (auto* row = dynamic_cast<CRoRectWidget*>(Part(kButtonRow)))
        row->SetClientColour(CPixel(style != 0 ? kButtonRowDark : kButtonRowLight), 1, 0);
    return kErrNone;
}

int CPV4XYMeasure::UpdateCustomColourItems(CPixel colour, int)
{
    for (const auto& control : m_aControls)
        control->UpdateCustomColourItems(colour, 0);
    return kErrNone;
}
