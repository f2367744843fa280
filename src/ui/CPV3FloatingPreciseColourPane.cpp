/*
 * Builds and runs the precise colour panel in its floating and docked layouts. BuildPages creates
 * the widgets of both layouts up front, and later dock changes only move, show or hide them. User
 * changes go out to the backbone or as commands to the interface manager; changes made elsewhere
 * come back through ProcessLocalData, which updates the controls. m_fSettingColour marks the
 * pane's own writes so that their announcements are not applied again. PrepareForShow brings
 * layout, picker type, trace state, colour and metallic value up to date before the pane appears.
 */
#include "ui/CPV3FloatingPreciseColourPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTxWidget.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CRoRectWidget.h"
#include <initializer_list>

namespace {

// The layout, in interface units. Floating, the picker page is on the left
// and the slider page on the right; docked, both pages are one column wide
// and the metal page lies under the picker page, the footer under the sliders.
constexpr float kMargin = 12, kField = 200, kPageGap = 16;
// One slider with a margin on either side; the pages share this width, so docking needs no
// resizing of them.
constexpr float kPageWidth = 2 * kMargin + CPV3PreciseColourPane::kSliderWidth;
// Where the sliders themselves start, not their page. The page is placed kMargin further left,
// because its contents are inset by kMargin, and this leaves kPageGap between the two columns of
// controls.
constexpr float kSliderPageX = kPageWidth - kMargin + kPageGap;
constexpr float kPickerPageHeight = kMargin + kField + 10;
constexpr float kButtonWidth = 120, kButtonHeight = 28;
// One slider row, a gap of 8, the button and the bottom margin.
constexpr float kMetalPageHeight = CPV3PreciseColourPane::kRowHeight + 8 + kButtonHeight + kMargin;
// The auto-trace toggle beside the slider swatch; the notice over the field
// and strip.
constexpr float kToggleY = kMargin + 6 * 30 + 6, kToggleWidth = 100, kToggleHeight = 30;
// The toggle starts at 12 + 180 + 6 = 198, so the page is 198 + 30 + 10 = 238 high. With the
// footer of 40 the docked sliders need 278, which has to fit the docked height of 222 +
// kMetalPageHeight.
constexpr float kSliderPageHeight = kToggleY + kToggleHeight + 10, kFooterHeight = kButtonHeight + kMargin;
constexpr float kNoticeWidth = 260, kNoticeTextSize = 13;
constexpr uint32_t kNoticeColour = 0xFFF4F4F4u, kNoticeBorder = 0xFF9A9A9Au;
constexpr CPixel kButtonFill{0xFFE0E0E0};

// Show must be exactly 0 or 1, as it is compared with Visible(). A null widget is ignored, so
// callers can pass the result of a lookup directly.
void ShowIfChanged(CWidget* widget, int show)
{
    if (widget && widget->Visible() != show)
        widget->SetVisibility(show, 0);
}

// Changes only the position and then has the widget recalculate; nothing is redrawn here.
void MoveTo(CWidget* widget, float x, float y)
{
    if (!widget)
        return;
    widget->Positioner().m_rX = x;
    widget->Positioner().m_rY = y;
    widget->RecalcSizePosition(0);
}

} // namespace

CPV3FloatingPreciseColourPane::CPV3FloatingPreciseColourPane()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = CPV3PreciseColourPane::kPanelID;
    m_nPersistencyID = kPersistencyID;
    m_fDestroyOnHide = 1;
    m_fModal = 0;
    m_fOKCancel = 0;
    m_nPickerType = kDefaultType;
}

CPV3FloatingPreciseColourPane::~CPV3FloatingPreciseColourPane() = default;

// Finds the slider of the floating layout; null before LocalSetup has made it.
CPV4Slider* CPV3FloatingPreciseColourPane::MetalSlider() const
{
    return dynamic_cast<CPV4Slider*>(GetControl(kMetalSlider));
}

int CPV3FloatingPreciseColourPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrNone;
    // The pages come first, because the layout step and FinishSetup below look them up by id.
    if (const int rc = BuildPages(content))
        return rc;
    CPV4SliderCreator metal(-1, 1, 1, 0.0f, 1.0f, 1);
    metal.m_sLabel = AppString(kStrMetalLabel);
    // This slider sits directly on the content, at the same height as the metal page. The two
    // never show together: floating shows this one, docked shows the page with its own slider.
    if (!AddRowSlider(content, kMetalSlider, kMargin, kPickerPageHeight, metal))
        return kErrCreateObject;
    ChainSliders({MetalSlider()});
    // Starts with the floating layout, which also sets m_nLaidOutDocked to 0; PrepareForShow lays
    // out again if the pane turns out to be docked.
    if (const int rc = LocalUpdateRootForDockStateChange(0))
        return rc;
    return FinishSetup(Page(kPickerPage), {int32_t(kMargin - 6), int32_t(kMargin + 9), int32_t(kMargin + kField + 6),
                                           int32_t(kMargin + kField + 21)});
}

// The four pages and what each holds; the second metal slider is not in
// the Tab ring.
int CPV3FloatingPreciseColourPane::BuildPages(CWidget* content)
{
    CWidget* pickers = PlaceWidget<CWidget>(content, kPickerPage, 0, 0, kPageWidth, kPickerPageHeight);
    // Placed for the floating layout; docking moves this page to x = 0.
    CWidget* sliders = PlaceWidget<CWidget>(content, kSliderPage, kSliderPageX - kMargin, 0, kPageWidth,
                                            kSliderPageHeight);
    CWidget* metalPage = PlaceWidget<CWidget>(content, kMetalPage, 0, kPickerPageHeight, kPageWidth, kMetalPageHeight);
    CWidget* footer = PlaceWidget<CWidget>(content, kSliderFooter, 0, kSliderPageHeight, kPageWidth, kFooterHeight);
    // One check covers all four pages, before anything is placed in them.
    if (!pickers || !sliders || !metalPage || !footer)
        return kErrCreateObject;
    if (const int rc = BuildPickers(pickers, kMargin, kMargin))
        return rc;
    if (const int rc = BuildSliders(sliders, kMargin, kMargin))
        return rc;
    m_pSliderSwatch = PlaceRoundedBox(sliders, uint32_t(kSliderSwatch), kMargin + 110, kToggleY, 120, 30, 6,
                                      CPixel(0xFF000000), 0xFF787878);
    if (!m_pSliderSwatch)
        return kErrCreateObject;
    CPV4SliderCreator metal(-1, 1, 1, 0.0f, 1.0f, 1);
    metal.m_sLabel = AppString(kStrMetalLabel);
    CWidget* toSliders = PlaceButton(metalPage, kShowSlidersButton, kMargin, kRowHeight + 8, kButtonWidth,
                                     kButtonHeight, 6, kButtonFill);
    CWidget* toPicker = PlaceButton(footer, kShowPickerButton, kMargin, 0, kButtonWidth, kButtonHeight, 6, kButtonFill);
    // The null tests stand before the AddPushButton calls, so a button holder that could not be
    // made is never used.
    if (!AddRowSlider(metalPage, kMetalPageSlider, kMargin, 0, metal) || !toSliders || !toPicker ||
        !AddPushButton(toSliders, kShowSlidersButton, kStrShowSliders, 0, -1) ||
        !AddPushButton(toPicker, kShowPickerButton, kStrShowPicker, 0, -1))
        return kErrCreateObject;
    return BuildTraceControls(pickers, sliders);
}

// Finds any widget of the content by its id, not just pages; null without content or when the id
// is not there.
CWidget* CPV3FloatingPreciseColourPane::Page(int32_t id) const
{
    return Content() ? Content()->FindByID(uint32_t(id)) : nullptr;
}

int CPV3FloatingPreciseColourPane::PageShown(int32_t id) const
{
    const CWidget* page = Page(id);
    return page && page->Visible() ? 1 : 0;
}

// Records the layout first, so PrepareForShow can tell whether it still matches the dock state. It
// can be run repeatedly, since each run sets the positions and visibilities it depends on.
int CPV3FloatingPreciseColourPane::LocalUpdateRootForDockStateChange(int docked)
{
    m_nLaidOutDocked = docked ? 1 : 0;
    MoveTo(Page(kSliderPage), docked ? 0 : kSliderPageX - kMargin, 0);
    ShowIfChanged(Page(kMetalSlider), docked ? 0 : 1);
    if (docked) {
        ShowIfChanged(Page(kSliderPage), 0);
        // ShowDockedPage does nothing unless IsDocked() is true, so the pane must already report
        // itself docked when this runs.
        ShowDockedPage(m_nDockedPage, 0);
        return SetContentSize(int(kPageWidth), int(kPickerPageHeight + kMetalPageHeight), 0, 0);
    }
    // Floating shows both main pages whatever page was kept; m_nDockedPage stays untouched, so
    // docking again returns to it.
    for (int32_t id : std::initializer_list<int32_t>{kPickerPage, kSliderPage, kSwatch})
        ShowIfChanged(Page(id), 1);
    for (int32_t id : {kMetalPage, kSliderFooter})
        ShowIfChanged(Page(id), 0);
    // The width ends at the slider page's right edge: its left edge, kSliderPageX - kMargin, plus
    // kPageWidth comes to the same sum.
    return SetContentSize(int(kSliderPageX + kSliderWidth + kMargin),
                          int(kPickerPageHeight + kRowHeight + kMargin), 0, 0);
}

// An unknown page, or a call while floating, changes nothing and still returns kErrNone.
int CPV3FloatingPreciseColourPane::ShowDockedPage(int32_t page, int redraw)
{
    if (!IsDocked() || (page != kPageField && page != kPageSliders))
        return kErrNone;
    m_nDockedPage = page;
    const int field = page == kPageField ? 1 : 0;
    // The colour swatch goes with the field, as the slider page has its own swatch.
    for (int32_t id : std::initializer_list<int32_t>{kPickerPage, kMetalPage, kSwatch})
        ShowIfChanged(Page(id), field);
    for (int32_t id : {kSliderPage, kSliderFooter})
        ShowIfChanged(Page(id), !field);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// The toggle beside the slider swatch, and the notice laid over the field
// and strip (hidden until colours come from a tracing image), made once
// with the pane.
int CPV3FloatingPreciseColourPane::BuildTraceControls(CWidget* pickerPage, CWidget* sliderPage)
{
    // Widget and button share one id here, while the notice below has its own button id,
    // kTraceOffButton; HandleDerivedButtonClick tells them apart by the button's id.
    CRoRectWidget* toggle = Pressable(PlaceRoundedBox(sliderPage, kAutoTraceToggle, kMargin, kToggleY, kToggleWidth,
                                                      kToggleHeight, 6, CPixel(0xFFFFFFFFu), kNoticeBorder));
    if (!toggle || !PlaceTextLabel(toggle, 0, TextOf(u"Auto Trace"), 8, 0, kToggleWidth - 16, kToggleHeight, 12) ||
        !AddBorderlessButton(toggle, kAutoTraceToggle, 0, 0, -1))
        return kErrCreateObject;
    CRoRectWidget* notice = Pressable(PlaceRoundedBox(pickerPage, kTraceNotice, kMargin, kMargin, kNoticeWidth, kField,
                                                      8, CPixel(kNoticeColour), kNoticeBorder));
    if (!notice)
        return kErrCreateObject;
    // Starts hidden; UpdateForTraceMode shows it when tracing is on and there is an image.
    notice->SetVisibility(0, 0);
    const gCString text = TextOf(u"Colours come from the tracing image.\nClick here to choose them yourself.");
    if (!PlaceTextLabel(notice, kTraceNoticeText, text, 12, 0, kNoticeWidth - 24, kField, kNoticeTextSize, 1) ||
        !AddBorderlessButton(notice, kTraceOffButton, 0, 0, -1))
        return kErrCreateObject;
    return kErrNone;
}

int CPV3FloatingPreciseColourPane::PrepareForShow(int, int, int64_t value)
{
    // The title-bar button is added at the first showing and found by its id at later ones, so no
    // second one appears.
    if (!GetControl(kCleanButton) && !AddButtonToRootControlArea(kAreaTitlebar, kCleanButton, 0, 1, 0, 0))
        return kErrCreateObject;
    UpdateWaterGlassIcon(0);
    // The dock state may have changed since the last layout; when both agree the widgets are left
    // alone.
    if (m_nLaidOutDocked != IsDocked())
        LocalUpdateRootForDockStateChange(IsDocked());
    SetPickerType(LastPickerType());
    UpdateForTraceMode(nullptr, 0);
    // The value is a pointer to the colour to show; with 0 the current colour is taken.
    const auto* given = reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(value));
    SetColour(given ? *given : CurrentColour(), 0);
    UpdateMetalSlider(-1, 0);
    if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        m_DiamondPicker.SetComplementaryColourMode(ui->ComplementaryMode(), 0);
    return kErrNone;
}

int CPV3FloatingPreciseColourPane::UpdateMetalSlider(float value, int redraw)
{
    // Exactly -1 asks for the backbone's value, so -1 arriving as a real value would be read the
    // same way.
    if (value == -1.0f)
        GetBackboneData(kDataMetallic, &value, sizeof value);
    // Both sliders are set whichever layout is showing, so switching between them shows the same
    // value.
    for (int32_t id : {kMetalSlider, kMetalPageSlider})
        if (auto* slider = dynamic_cast<CPV4Slider*>(GetControl(id)))
            slider->UpdateValue(ClampUnit(value), redraw, nullptr);
    return kErrNone;
}

int CPV3FloatingPreciseColourPane::UpdateWaterGlassIcon(int redraw)
{
    CPV3Control* button = GetControl(kCleanButton);
    CWidget* holder = button ? button->Widget() : nullptr;
    if (!holder)
        return kErrNone;
    // Both start at 0, so if nothing is read the button is hidden. Cleanable 1 with auto clean 0
    // shows it; any other pairing hides it.
    int32_t cleanable = 0, autoClean = 0;
    (void)GetBackboneData(kDataCleanable, &cleanable, sizeof cleanable);
    (void)GetBackboneData(kDataAutoClean, &autoClean, sizeof autoClean);
    const int show = cleanable && !autoClean ? 1 : 0;
    // Many announcements lead here, so an unchanged state skips the title bar's layout and the
    // redraw.
    if (holder->Visible() == show)
        return kErrNone;
    holder->SetVisibility(show, 0);
    LayoutRootControlArea(kAreaTitlebar, 0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV3FloatingPreciseColourPane::UpdateForTraceMode(const int32_t* state, int redraw)
{
    int32_t on = 0;
    if (state)
        on = *state;
    else
        (void)GetBackboneData(kDataTraceMode, &on, sizeof on);
    int64_t image = 0;
    if (on)
        (void)GetBackboneData(kDataTraceImage, &image, sizeof image);
    // Tracing without an image counts as off, so the sliders stay usable and the notice stays
    // hidden.
    on = on && image ? 1 : 0;
    // The metal sliders of both layouts are listed, so docking during tracing does not bring up an
    // active one.
    for (const int32_t id : std::initializer_list<int32_t>{kHueSlider, kLightnessSlider, kSaturationSlider, kRedSlider, kGreenSlider, kBlueSlider,
                                                          kMetalSlider, kMetalPageSlider})
        if (CPV3Control* slider = GetControl(id))
            slider->SetActive(on ? 0 : 1, 1, 0);
    ShowIfChanged(Content() ? Content()->FindByID(kTraceNotice) : nullptr, on);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV3FloatingPreciseColourPane::TraceNoticeShown() const
{
    const CWidget* notice = Content() ? Content()->FindByID(kTraceNotice) : nullptr;
    return notice && notice->Visible() ? 1 : 0;
}

// Runs the command as a user action; without an interface manager it does nothing.
void CPV3FloatingPreciseColourPane::RunCommand(uint32_t command, int64_t value) const
{
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        ui->ExecuteCommand(command, value, nullptr, ECommandOrigin::kUser);
}

int CPV3FloatingPreciseColourPane::HandleDerivedButtonClick(CPV3Control* control, int64_t)
{
    switch (control->ControlID()) {
    case kTraceOffButton: {
        int32_t off = 0;
        // The command gets the address of a local variable, so the value has to be read before
        // ExecuteCommand returns.
        RunCommand(kCmdSetAutoTrace, int64_t(intptr_t(&off)));
        return kErrNone;
    }
    case kAutoTraceToggle:
        RunCommand(kCmdToggleAutoTrace, 0);
        return kErrNone;
    case kCleanButton:
        RunCommand(kCmdCleanBrush, 0);
        return kErrNone;
    case kShowSlidersButton:
        // Page changes are the pane's own affair and redraw at once, whereas the cases above go
        // out as commands.
        return ShowDockedPage(kPageSliders, 1);
    case kShowPickerButton:
        return ShowDockedPage(kPageField, 1);
    default:
        return kErrNone;
    }
}

int CPV3FloatingPreciseColourPane::DoAppColourUpdate(const CColourHi::CColourPoint& colour)
{
    // Announcements that arrive during the write find the flag set and are skipped in
    // ProcessLocalData; otherwise the pane would set its own colour again in the middle of an
    // edit. The result is kept so the flag is cleared before returning.
    m_fSettingColour = 1;
    const int rc = SetBackboneData(kDataMainColour, &colour, sizeof colour);
    m_fSettingColour = 0;
    return rc;
}

int CPV3FloatingPreciseColourPane::HandleDerivedSliderChange(int32_t id, float value, int)
{
    // Either metal slider writes the same backbone value; other sliders are not handled here.
    if (id != kMetalSlider && id != kMetalPageSlider)
        return kErrNone;
    const float metallic = ClampUnit(value);
    m_fSettingColour = 1;
    SetBackboneData(kDataMetallic, &metallic, sizeof metallic);
    m_fSettingColour = 0;
    return kErrNone;
}

// Keeps the slider page's swatch in step with the colour, forcing its alpha to full so it shows as
// solid.
void CPV3FloatingPreciseColourPane::LocalSetColour(const CColourHi::CColourPoint& colour)
{
    if (m_pSliderSwatch)
        m_pSliderSwatch->SetClientColour(CPixel(colour.Pixel() | 0xFF000000u), 1, 0);
}

int CPV3FloatingPreciseColourPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kDataColourRecord:
        // The size check keeps a shorter record from being read as a whole CColourHi.
        if (!m_fSettingColour && data && size >= int64_t(sizeof(CColourHi)))
            SetColour(static_cast<const CColourHi*>(data)->m_cPrimary, 1);
        return kErrNone;
    case kDataMetallic:
        // Only a write carries a new value, so announcements without set are ignored.
        if (!m_fSettingColour && set && data && size >= int64_t(sizeof(float)))
            UpdateMetalSlider(*static_cast<const float*>(data), 1);
        return kErrNone;
    // None of these messages is read for its contents; each may change whether the brush can be
    // cleaned, so the state is fetched again.
    case kDataAutoClean:
    case kDataToolChanged:
    case kDataCleanState:
    case kDataPresetActivated:
        UpdateWaterGlassIcon(1);
        return kErrNone;
    // A tracing image came or went, so both mode and image are read again from the backbone.
    case kDataTraceSet:
    case kDataTraceRemoved:
        UpdateForTraceMode(nullptr, 1);
        return kErrNone;
    case kDataTraceMode:
        // The new mode comes with the message and is used directly; only the image is looked up.
        if (set && data && size >= int64_t(sizeof(int32_t)))
            UpdateForTraceMode(static_cast<const int32_t*>(data), 1);
        return kErrNone;
    case kDataMenuChoice:
        // For this message data holds the menu's id as a number and size the chosen command, so
        // neither is a real pointer or length. Choices from other menus return kErrNone, while a
        // picker type returns kErrCompleted.
        if (uint32_t(intptr_t(data)) != kTypeMenu)
            return kErrNone;
        SetPickerType(cidPV3Commands::GetColourPickerForCommand(uint32_t(size)));
        return kErrCompleted;
    default:
        return CPV3PreciseColourPane::ProcessLocalData(id, data, size, set);
    }
}
