#include "ui/CPV3FloatingPreciseColourPane.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "ui/CPV4Slider.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CRoRectWidget.h"

namespace {

// The layout, in interface units: the picker page on the left, the slider page on the right.
constexpr float kMargin = 12, kField = 200, kPageGap = 16;
constexpr float kSliderPageX = kMargin + CPV3PreciseColourPane::kSliderWidth + kPageGap;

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
    if (const int rc = SetContentSize(int(kSliderPageX + kSliderWidth + kMargin),
                                      int(kMargin + kField + 10 + kRowHeight + kMargin), 0, 0))
        return rc;
    return FinishSetup({int32_t(kMargin - 6), int32_t(kMargin + 9), int32_t(kMargin + kField + 6),
                        int32_t(kMargin + kField + 21)});
}

int CPV3FloatingPreciseColourPane::PrepareForShow(int, int, int64_t value)
{
    SetPickerType(LastPickerType());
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
    case kDataMenuChoice:
        if (uint32_t(intptr_t(data)) != kTypeMenu)
            return kErrNone;
        SetPickerType(cidPV3Commands::GetColourPickerForCommand(uint32_t(size)));
        return kErrCompleted;
    default:
        return CPV3PreciseColourPane::ProcessLocalData(id, data, size, set);
    }
}
