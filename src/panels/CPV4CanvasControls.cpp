// The canvas settings panel: its controls laid out, the preview canvas,
// the modes and the pages.
#include "panels/PaperPanelParts.h"
#include "panels/CPV4CanvasControls.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CProxyCanvas.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV4PatternPicker.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4TabControl.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV6AngleSlider.h"
#include "ui/WidgetPlacing.h"
#include "ui/cidPV3Commands.h"
#include <memory>

namespace {

constexpr float kWidth = 400, kMargin = 12, kRowHeight = 26, kRowStep = 30, kTextSize = 12;
constexpr float kPreviewSide = 72, kPickerHeight = 40, kSwatchWidth = 60, kRadius = 3;
// One picker, a gap of 6 and two slider rows: 40 + 6 + 60 = 106. Both pages have this height, and
// BuildPage must place its rows to match.
constexpr float kPageHeight = kPickerHeight + 6 + 2 * kRowStep;
constexpr uint32_t kBorder = 0xFF505050;
// Labels of the controls.
constexpr uint32_t kStrNoPreset = 3000000606u, kStrOpacity = 3000000101u, kStrReflect = 3000000283u,
                   kStrLightAmount = 3000000805u, kStrGrainScale = 3000000386u, kStrGrainDepth = 3000000385u,
                   kStrPatternScale = 3000000148u, kStrPaperColour = 150860u;
constexpr uint32_t kCmdToggleLighting = 3001000096u;
// The tabs' text list.
constexpr int32_t kTabTexts = 150861;

} // namespace

CPV4CanvasControls::CPV4CanvasControls()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_nTitleStringID = 150864;
    m_fAltOKCancel = 1;
    m_fDestroyOnHide = 1;
}

CPV4CanvasControls::~CPV4CanvasControls() = default;

void CPV4CanvasControls::SetPickerMode()
{
    // Must run before LocalSetup, because BuildPage reads m_fModal to decide whether the grain can
    // be cleared. The flag alone does not make PickerMode() true: that also needs the preset copy
    // from SetLocalCanvasInfo.
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
}

int CPV4CanvasControls::SetLocalCanvasInfo(CPV3CanvasPreset* preset)
{
    if (!preset || !m_fModal)
        return kErrNone;
    // The copy is filled on the side and moved in once it has succeeded, so a failure leaves the
    // panel with the preset it had before.
    auto copy = std::make_unique<CPV3CanvasPreset>();
    if (const int rc = copy->InitialiseFromPreset(preset))
        return rc;
    m_pPreset = std::move(copy);
    return UpdateControls(0, 0);
}

int CPV4CanvasControls::LocalSetup(int64_t)
{
    // Builds first, then fills the controls, then picks the page. Control id 0 asks UpdateControls
    // for the whole panel.
    if (const int rc = BuildContent())
        return rc;
    (void)UpdateControls(0, 0);
    // m_nPage starts as uint32_t(-1), so this first call is not taken for a repeat of the current
    // page. It is what links the sliders and gives the content its size.
    return SelectContentPage(kGrainPage, 0);
}

int CPV4CanvasControls::BuildContent()
{
    CWidget* content = Content();
    if (!content)
        return kErrCreateObject;
    // The running height of the layout. BuildTop moves it down past its own rows: 12 + 80 for the
    // picker, 30 each for the swatch, toggle, three sliders and dial, and 34 for the tabs, which
    // gives 306.
    float y = kMargin;
    if (const int rc = BuildTop(content, y))
        return rc;
    // Both pages are placed at the same spot, one over the other, so at most one may be visible.
    // The pattern page is hidden here and SelectContentPage swaps them later.
    CWidget* grain = PlaceWidget<CWidget>(content, kGrainPage, 0, y, kWidth, kPageHeight);
    CWidget* pattern = PlaceWidget<CWidget>(content, kPatternPage, 0, y, kWidth, kPageHeight);
    if (!grain || !pattern)
        return kErrCreateObject;
    (void)pattern->SetVisibility(0, 0);
    using namespace PaperPanelParts;
    if (const int rc = BuildPage(grain, kGrainPicker, m_GrainSample,
                                 {ScaleRow(kGrainScale, kStrGrainScale), DepthRow(kGrainDepth, kStrGrainDepth)}))
        return rc;
    return BuildPage(pattern, kPatternPicker, m_PatternSample,
                     {SSliderRow{kPatternAmount, kStrOpacity}, ScaleRow(kPatternScale, kStrPatternScale)});
}

// The preset picker with the preview, the paper colour, the lighting and
// its values, and the tabs of the two pages.
int CPV4CanvasControls::BuildTop(CWidget* content, float& y)
{
    // The picker, the preview canvas and the swatch are required, and a failure of one ends the
    // build. The results of the toggle, sliders, dial and tabs are dropped, so the panel still
    // opens without them.
    if (const int rc = AddPicker(content, kPresetPicker, y, kPreviewSide, 0, 0, 1))
        return rc;
    // The picker is used unchecked since AddPicker has just succeeded. The preview image takes the
    // size of the picker's image widget, and the proxy canvas takes the size of the preview, so
    // the three must be made in this order.
    const CWidget* image = Picker(kPresetPicker)->ImageWidget();
    if (m_Preview.SetSize(image->Width(), image->Height()) != kErrNone)
        return kErrCreateObject;
    m_pPreviewCanvas = PaperPanelParts::MakePreviewCanvas(m_Preview.Width(), m_Preview.Height());
    if (!m_pPreviewCanvas)
        return kErrCreateObject;
    y += kPreviewSide + 8;
    if (const int rc = AddSwatch(content, y))
        return rc;
    y += kRowStep;
    (void)AddToggle(content, y);
    y += kRowStep;
    for (auto [id, label] : {std::pair{kOpacity, kStrOpacity}, {kReflect, kStrReflect}, {kLightAmount, kStrLightAmount}}) {
        (void)PaperPanelParts::AddSliderRow(*this, content, {id, label}, kMargin, y, kWidth - 2 * kMargin);
        y += kRowStep;
    }
    CWidget* dial = PlaceWidget<CWidget>(content, kLightAngle, kMargin, y, kWidth - 2 * kMargin, kRowHeight);
    CPV4SliderCreator creator(-1, 1, 1, 0, 1, 0);
    auto angle = std::make_unique<CPV6AngleSlider>();
    // The creator data is a local whose address is passed as an integer, so it has to outlive
    // SetupRoot. The dial is adopted just when its widgets and its set-up succeeded; otherwise the
    // unique_ptr frees it.
    if (dial && CPV6AngleSlider::BuildWidgets(dial) == kErrNone &&
        angle->SetupRoot(dial, this, int64_t(intptr_t(&creator)), int32_t(kLightAngle)) == kErrNone)
        (void)Adopt(std::move(angle));
    y += kRowStep;
    // The tabs report through LocalSliderAdjusted under this same id, where 0 selects the grain
    // page and another value the pattern page.
    CWidget* tabs = PlaceWidget<CWidget>(content, kTabs, kMargin, y, kWidth - 2 * kMargin, kRowHeight);
    if (tabs)
        (void)AddTabControl(tabs, int32_t(kTabs), kTabTexts, -1, 0, 1);
    y += kRowStep + 4;
    return kErrNone;
}

// A page: its picker with the sample made to its image's size, then its two sliders.
int CPV4CanvasControls::BuildPage(CWidget* page, uint32_t pickerID, CImage& sample, const SPageRows& rows)
{
    const int variant = pickerID == kPatternPicker ? 1 : 0;
    if (const int rc = AddPicker(page, pickerID, 0, kPickerHeight, 1, variant, 0))
        return rc;
    CPV4PatternPicker* picker = Picker(pickerID);
    // m_fModal is tested instead of PickerMode(), which stays false until the preset copy has been
    // given. Disabling the item agrees with ClearImage, which refuses to remove the grain in
    // picker mode.
    if (pickerID == kGrainPicker && m_fModal)
        picker->SetDisabledItems({int32_t(CPV4PatternPicker::kItemClear)});
    const CWidget* image = picker->ImageWidget();
    if (sample.SetSize(image->Width(), image->Height()) != kErrNone)
        return kErrCreateObject;
    // The rows start at 46 and 76, and the second row's step ends at 106, the page's height.
    // Another row would need a larger kPageHeight.
    float y = kPickerHeight + 6;
    for (const PaperPanelParts::SSliderRow& row : rows) {
        (void)PaperPanelParts::AddSliderRow(*this, page, row, kMargin, y, kWidth - 2 * kMargin);
        y += kRowStep;
    }
    return kErrNone;
}

// A required picker: 24 when it cannot be made.
int CPV4CanvasControls::AddPicker(CWidget* parent, uint32_t id, float y, float h, int menu, int variant, int compact)
{
    CWidget* root = CPV4PatternPicker::PlaceWidgets(parent, id, kMargin, y, kWidth - 2 * kMargin, h);
    CPV4PatternPickerData data(menu, 0);
    data.m_nMenuVariant = variant;
    data.m_fCompact = compact;
    data.m_fSpare = 0;
    if (id == kPresetPicker)
        data.m_sDefaultTitle = AppString(kStrNoPreset) + TextOf(u"...");
    auto picker = std::make_unique<CPV4PatternPicker>();
    // The picker reads its options from the local data during set-up. A null root is caught here,
    // and the unique_ptr frees the unused picker on this path.
    if (!root || picker->SetupRoot(root, this, int64_t(intptr_t(&data)), int32_t(id)) != kErrNone)
        return kErrCreateObject;
    return Adopt(std::move(picker)) ? int(kErrNone) : int(kErrCreateObject);
}

int CPV4CanvasControls::AddToggle(CWidget* content, float y)
{
    // The label is the lighting command's own text, so the toggle and the command read the same.
    const gCString label = cidPV3Commands::GetCommandStringForCommandID(kCmdToggleLighting);
    CWidget* row = CPV4ToggleControl::PlaceRow(content, kLighting, label, kMargin, y, kWidth - 2 * kMargin,
                                               kRowHeight, kTextSize);
    auto toggle = std::make_unique<CPV4ToggleControl>();
    if (!row || toggle->SetupRoot(row, this, 0, int32_t(kLighting)) != kErrNone)
        return kErrCreateObject;
    toggle->SetString(label, 0, 0);
    return Adopt(std::move(toggle)) ? int(kErrNone) : int(kErrCreateObject);
}

// The swatch: a button whose rounded box shows the paper colour.
int CPV4CanvasControls::AddSwatch(CWidget* content, float y)
{
    CTxWidget* label = PlaceTextLabel(content, kSwatchLabel, AppString(kStrPaperColour), kMargin, y,
                                      CPV4Slider::kLabelWidth, kRowHeight, kTextSize);
    CWidget* button = PlaceWidget<CWidget>(content, kSwatch, kMargin + CPV4Slider::kLabelWidth, y, kSwatchWidth,
                                           kRowHeight);
    // The label, the button and its box are needed together: if one is missing the swatch fails,
    // and BuildTop passes that failure on.
    if (!label || !button || !PlaceRoundedBox(button, kSwatchFill, 0, 0, kSwatchWidth, kRowHeight, kRadius,
                                              CPixel(0xFFFFFFFF), kBorder))
        return kErrCreateObject;
    m_aStyledWidgets.Add(label);
    // The button carries the id kSwatch, which LocalButtonMouseLDown and LocalButtonClicked
    // compare against to recognise a press on the colour.
    return AddBorderlessButton(Pressable(button), int32_t(kSwatch), 0, 0, -1) ? int(kErrNone)
                                                                              : int(kErrCreateObject);
}

CPV4Slider* CPV4CanvasControls::Slider(uint32_t id) const
{
    // A missing control and one of another type both come back as null, so LinkSliders can use the
    // result as a plain test.
    return dynamic_cast<CPV4Slider*>(GetControl(int32_t(id)));
}

CPV4PatternPicker* CPV4CanvasControls::Picker(uint32_t id) const
{
    return dynamic_cast<CPV4PatternPicker*>(GetControl(int32_t(id)));
}

int CPV4CanvasControls::SelectContentPage(uint32_t page, int animate)
{
    CWidget* content = Content();
    if (page == m_nPage || !content)
        return kErrNone;
    // The new page is looked up before the old one is hidden, so an unknown id changes nothing and
    // the current page stays on show.
    CWidget* shown = content->FindByID(page);
    if (!shown)
        return kErrNone;
    if (CWidget* current = content->FindByID(m_nPage))
        (void)current->SetVisibility(0, 0);
    (void)shown->SetVisibility(1, 0);
    // Has to be set before LinkSliders, which chooses the last two sliders of its chain by
    // m_nPage.
    m_nPage = page;
    LinkSliders();
    // With the page at 306 the bottom is 306 + 106 + 12 = 424, so the content becomes 400 by 424.
    const float bottom = shown->Positioner().m_rY + kPageHeight + kMargin;
    return SetContentSize(int(kWidth), int(bottom), animate, 0);
}

// Tab and Shift-Tab run through the sliders of the page shown.
void CPV4CanvasControls::LinkSliders()
{
    const bool grain = m_nPage == kGrainPage;
    // Three shared sliders followed by the two of the page shown. The angle dial is not part of
    // the chain.
    const uint32_t chain[] = {kOpacity, kReflect, kLightAmount, grain ? kGrainScale : kPatternAmount,
                              grain ? kGrainDepth : kPatternScale};
    constexpr size_t count = std::size(chain);
    for (size_t i = 0; i < count; ++i)
        if (CPV4Slider* slider = Slider(chain[i])) {
            // The chain is a ring of five: after index 4 comes 0, and before index 0 comes (0 + 5
            // - 1) % 5 = 4. Adding count before subtracting keeps the unsigned index from wrapping
            // below zero. A neighbour that was not built gives a null link.
            slider->m_pNextControl = Slider(chain[(i + 1) % count]);
            slider->m_pPrevControl = Slider(chain[(i + count - 1) % count]);
        }
}

int CPV4CanvasControls::DoPostHideOperations(int64_t result)
{
    // The owner gets a bare pointer to a preset that the panel still owns, so it must copy what it
    // wants to keep past the panel's life. Cancel sends nothing, and the owner's answer does not
    // affect the hiding.
    if (result == kResultOK && PickerMode() && Target())
        Target()->ProcessData(kDataPresetChosen, this, int64_t(intptr_t(m_pPreset.get())), 1);
    return kErrNone;
}

// The owner may delete the panel in answer: nothing of it is touched after,
// and the owner's answer (handled or not) is no failure of the closing.
int CPV4CanvasControls::DestroyPane()
{
    // The owner and the mode are read before the base class closes the pane, so the test below
    // does not depend on what closing leaves behind. If the base class fails, the owner is not
    // told of a closing.
    gCCmdTarget* owner = Target();
    const bool picker = PickerMode();
    if (const int rc = CPV5Pane::DestroyPane())
        return rc;
    if (owner && picker)
        owner->ProcessData(kDataPanelClosing, this, 0, 1);
    return kErrNone;
}
