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

// The layout, in interface units: the picker page on the left, the slider page on the right.
constexpr float kMargin = 12, kField = 200, kPageGap = 16;
constexpr float kSliderPageX = kMargin + CPV3PreciseColourPane::kSliderWidth + kPageGap;
// The auto-trace toggle beside the slider swatch; the notice over the field
// and strip.
constexpr float kToggleY = kMargin + 6 * 30 + 6, kToggleWidth = 100, kToggleHeight = 30;
constexpr float kNoticeWidth = 260, kNoticeTextSize = 13;
constexpr uint32_t kNoticeColour = 0xFFF4F4F4u, kNoticeBorder = 0xFF9A9A9Au;

void ShowIfChanged(CWidget* widget, int show)
{
    if (widget && widget->Visible() != show)
        widget->SetVisibility(show, 0);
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

CPV4Slider* CPV3FloatingPreciseColourPane::MetalSlider() const
{
    return dynamic_cast<CPV4Slider*>(GetControl(kMetalSlider));
}

int CPV3FloatingPreciseColourPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrNone;
    if (const int rc = BuildPickers(content, kMargin, kMargin))
        return rc;
    CPV4SliderCreator metal(-1, 1, 1, 0.0f, 1.0f, 1);
    metal.m_sLabel = AppString(kStrMetalLabel);
    if (!AddRowSlider(content, kMetalSlider, kMargin, kMargin + kField + 10, metal))
        return kErrCreateObject;
    if (const int rc = BuildSliders(content, kSliderPageX, kMargin))
        return rc;
    ChainSliders({MetalSlider()});
    m_pSliderSwatch = PlaceRoundedBox(content, uint32_t(kSliderSwatch), kSliderPageX + 110, kMargin + 6 * 30 + 6, 120,
                                      30, 6, CPixel(0xFF000000), 0xFF787878);
    if (!m_pSliderSwatch)
        return kErrCreateObject;
    if (const int rc = BuildTraceControls())
        return rc;
    if (const int rc = SetContentSize(int(kSliderPageX + kSliderWidth + kMargin),
                                      int(kMargin + kField + 10 + kRowHeight + kMargin), 0, 0))
        return rc;
    return FinishSetup({int32_t(kMargin - 6), int32_t(kMargin + 9), int32_t(kMargin + kField + 6),
                        int32_t(kMargin + kField + 21)});
}

// The toggle, and the notice laid over the field and strip (hidden until
// colours come from a tracing image), made once with the pane.
int CPV3FloatingPreciseColourPane::BuildTraceControls()
{
    CWidget* content = Content();
    CRoRectWidget* toggle = Pressable(PlaceRoundedBox(content, kAutoTraceToggle, kSliderPageX, kToggleY, kToggleWidth,
                                                      kToggleHeight, 6, CPixel(0xFFFFFFFFu), kNoticeBorder));
    if (!toggle || !PlaceTextLabel(toggle, 0, TextOf(u"Auto Trace"), 8, 0, kToggleWidth - 16, kToggleHeight, 12) ||
        !AddBorderlessButton(toggle, kAutoTraceToggle, 0, 0, -1))
        return kErrCreateObject;
    CRoRectWidget* notice = Pressable(
        PlaceRoundedBox(content, kTraceNotice, kMargin, kMargin, kNoticeWidth, kField, 8, CPixel(kNoticeColour),
                        kNoticeBorder));
    if (!notice)
        return kErrCreateObject;
    notice->SetVisibility(0, 0);
    const gCString text = TextOf(u"Colours come from the tracing image.\nClick here to choose them yourself.");
    if (!PlaceTextLabel(notice, kTraceNoticeText, text, 12, 0, kNoticeWidth - 24, kField, kNoticeTextSize, 1) ||
        !AddBorderlessButton(notice, kTraceOffButton, 0, 0, -1))
        return kErrCreateObject;
    return kErrNone;
}

int CPV3FloatingPreciseColourPane::PrepareForShow(int, int, int64_t value)
{
    if (!GetControl(kCleanButton) && !AddButtonToRootControlArea(kAreaTitlebar, kCleanButton, 0, 1, 0, 0))
        return kErrCreateObject;
    UpdateWaterGlassIcon(0);
    SetPickerType(LastPickerType());
    UpdateForTraceMode(nullptr, 0);
    const auto* given = reinterpret_cast<const CColourHi::CColourPoint*>(intptr_t(value));
    SetColour(given ? *given : CurrentColour(), 0);
    UpdateMetalSlider(-1, 0);
    if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        m_DiamondPicker.SetComplementaryColourMode(ui->ComplementaryMode(), 0);
    return kErrNone;
}

int CPV3FloatingPreciseColourPane::UpdateMetalSlider(float value, int redraw)
{
    if (value == -1.0f)
        GetBackboneData(kDataMetallic, &value, sizeof value);
    if (CPV4Slider* slider = MetalSlider())
        slider->UpdateValue(ClampUnit(value), redraw, nullptr);
    return kErrNone;
}

int CPV3FloatingPreciseColourPane::UpdateWaterGlassIcon(int redraw)
{
    CPV3Control* button = GetControl(kCleanButton);
    CWidget* holder = button ? button->Widget() : nullptr;
    if (!holder)
        return kErrNone;
    int32_t cleanable = 0, autoClean = 0;
    (void)GetBackboneData(kDataCleanable, &cleanable, sizeof cleanable);
    (void)GetBackboneData(kDataAutoClean, &autoClean, sizeof autoClean);
    const int show = cleanable && !autoClean ? 1 : 0;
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
    on = on && image ? 1 : 0;
    for (const int32_t id : std::initializer_list<int32_t>{kHueSlider, kLightnessSlider, kSaturationSlider, kRedSlider, kGreenSlider, kBlueSlider,
                                                          kMetalSlider})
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
        RunCommand(kCmdSetAutoTrace, int64_t(intptr_t(&off)));
        return kErrNone;
    }
    case kAutoTraceToggle:
        RunCommand(kCmdToggleAutoTrace, 0);
        return kErrNone;
    case kCleanButton:
        RunCommand(kCmdCleanBrush, 0);
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV3FloatingPreciseColourPane::DoAppColourUpdate(const CColourHi::CColourPoint& colour)
{
    m_fSettingColour = 1;
    const int rc = SetBackboneData(kDataMainColour, &colour, sizeof colour);
    m_fSettingColour = 0;
    return rc;
}

int CPV3FloatingPreciseColourPane::HandleDerivedSliderChange(int32_t id, float value, int)
{
    if (id != kMetalSlider)
        return kErrNone;
    const float metallic = ClampUnit(value);
    m_fSettingColour = 1;
    SetBackboneData(kDataMetallic, &metallic, sizeof metallic);
    m_fSettingColour = 0;
    return kErrNone;
}

void CPV3FloatingPreciseColourPane::LocalSetColour(const CColourHi::CColourPoint& colour)
{
    if (m_pSliderSwatch)
        m_pSliderSwatch->SetClientColour(CPixel(colour.Pixel() | 0xFF000000u), 1, 0);
}

int CPV3FloatingPreciseColourPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kDataColourRecord:
        if (!m_fSettingColour && data && size >= int64_t(sizeof(CColourHi)))
            SetColour(static_cast<const CColourHi*>(data)->m_cPrimary, 1);
        return kErrNone;
    case kDataMetallic:
        if (!m_fSettingColour && set && data && size >= int64_t(sizeof(float)))
            UpdateMetalSlider(*static_cast<const float*>(data), 1);
        return kErrNone;
    case kDataAutoClean:
    case kDataToolChanged:
    case kDataCleanState:
    case kDataPresetActivated:
        UpdateWaterGlassIcon(1);
        return kErrNone;
    case kDataTraceSet:
    case kDataTraceRemoved:
        UpdateForTraceMode(nullptr, 1);
        return kErrNone;
    case kDataTraceMode:
        if (set && data && size >= int64_t(sizeof(int32_t)))
            UpdateForTraceMode(static_cast<const int32_t*>(data), 1);
        return kErrNone;
    case kDataMenuChoice:
        if (uint32_t(intptr_t(data)) != kTypeMenu)
            return kErrNone;
        SetPickerType(cidPV3Commands::GetColourPickerForCommand(uint32_t(size)));
        return kErrCompleted;
    default:
        return CPV3PreciseColourPane::ProcessLocalData(id, data, size, set);
    }
}
