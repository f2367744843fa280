// The canvas settings panel: its controls and what they change in the preset.
#include "panels/CPV4CanvasControls.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3CanvasPreset.h"
#include "ui/WidgetPlacing.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV6AngleSlider.h"
#include <memory>
#include <algorithm>
#include <cmath>

namespace {

constexpr float kWidth = 400, kMargin = 12, kRowHeight = 26, kRowGap = 4, kTextSize = 12;
constexpr float kBoxSide = 18, kSwatchWidth = 60, kBoxRadius = 3;
constexpr CPixel kBoxOn{0xFF4A7FD0}, kBoxOff{0xFFFFFFFF};
constexpr uint32_t kBoxBorder = 0xFF505050;

uint8_t Byte(float position)
{
    return uint8_t(std::clamp(position, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// One slider: the record field it edits as a 0..1 position, and its range.
struct SSliderField {
    uint32_t m_nID;
    float m_rMin, m_rMax;
    float (*m_pGet)(const CCanvasInfo&);
    void (*m_pSet)(CCanvasInfo&, float);
};

// The paper colour's channel at the bit shift.
template <int Shift>
float Channel(const CCanvasInfo& info)
{
    return float((info.m_pxPaperColour.m_nValue >> Shift) & 0xFF) / 255.0f;
}

template <int Shift>
void SetChannel(CCanvasInfo& info, float position)
{
    const uint32_t others = info.m_pxPaperColour.m_nValue & ~(0xFFu << Shift);
    info.m_pxPaperColour = CPixel(others | uint32_t(Byte(position)) << Shift);
}

template <float CCanvasInfo::*Field>
float Unit(const CCanvasInfo& info)
{
    return std::clamp(info.*Field, 0.0f, 1.0f);
}

template <float CCanvasInfo::*Field>
void SetUnit(CCanvasInfo& info, float position)
{
    info.*Field = position;
}

// The depth runs from -1 to 1 along the slider.
const SSliderField kSliders[] = {
    {CPV4CanvasControls::kRed, 0, 255, &Channel<16>, &SetChannel<16>},
    {CPV4CanvasControls::kGreen, 0, 255, &Channel<8>, &SetChannel<8>},
    {CPV4CanvasControls::kBlue, 0, 255, &Channel<0>, &SetChannel<0>},
    {CPV4CanvasControls::kOpacity, 0, 1, [](const CCanvasInfo& i) { return float(std::clamp(i.m_nPaperOpacity, 0, 255)) / 255.0f; },
     [](CCanvasInfo& i, float p) { i.m_nPaperOpacity = Byte(p); }},
    {CPV4CanvasControls::kGrainScale, 0, 1, &Unit<&CCanvasInfo::m_rGrainScale>, &SetUnit<&CCanvasInfo::m_rGrainScale>},
    {CPV4CanvasControls::kDepth, -1, 1, [](const CCanvasInfo& i) { return std::clamp((i.m_rGrainDepth + 1.0f) / 2.0f, 0.0f, 1.0f); },
     [](CCanvasInfo& i, float p) { i.m_rGrainDepth = p * 2.0f - 1.0f; }},
    {CPV4CanvasControls::kShine, 0, 1, &Unit<&CCanvasInfo::m_rShine>, &SetUnit<&CCanvasInfo::m_rShine>},
    {CPV4CanvasControls::kReflect, 0, 1, &Unit<&CCanvasInfo::m_rReflect>, &SetUnit<&CCanvasInfo::m_rReflect>},
    {CPV4CanvasControls::kLightParameter, 0, 1, &Unit<&CCanvasInfo::m_rLightParameter>,
     &SetUnit<&CCanvasInfo::m_rLightParameter>},
    {CPV4CanvasControls::kLightAngle, 0, 1, &Unit<&CCanvasInfo::m_rLightAngle>, &SetUnit<&CCanvasInfo::m_rLightAngle>},
};

const SSliderField* FieldOf(int32_t id)
{
    const auto found = std::find_if(std::begin(kSliders), std::end(kSliders),
                                    [id](const SSliderField& field) { return int32_t(field.m_nID) == id; });
    return found == std::end(kSliders) ? nullptr : found;
}

// The swatch and the toggle box: white until the settings are shown.
CRoRectWidget* PlaceBox(CWidget* parent, uint32_t id, float x, float y, float w, float h)
{
    return PlaceRoundedBox(parent, id, x, y, w, h, kBoxRadius, kBoxOff, kBoxBorder);
}

} // namespace

CPV4CanvasControls::CPV4CanvasControls()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_fModal = 1;
    m_fOKCancel = 1;
}

CPV4CanvasControls::~CPV4CanvasControls() = default;

int CPV4CanvasControls::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrNone;
    float y = kMargin;
    PlaceTextLabel(content, 0, AppString(kSwatch), kMargin, y, CPV4Slider::kLabelWidth, kRowHeight, kTextSize);
    m_pSwatch = PlaceBox(content, kSwatch, kMargin + CPV4Slider::kLabelWidth, y, kSwatchWidth, kRowHeight);
    if (!m_pSwatch)
        return kErrCreateObject;
    y += kRowHeight + kRowGap;
    if (const int rc = BuildSliders(content, y))
        return rc;
    return SetContentSize(int(kWidth), int(y + kMargin), 0, 0);
}

// The toggle sits between the shine sliders and the two lighting values.
int CPV4CanvasControls::BuildSliders(CWidget* content, float& y)
{
    for (const SSliderField& field : kSliders) {
        if (field.m_nID == kLightParameter) {
            if (const int rc = BuildToggle(content, y))
                return rc;
            y += kRowHeight + kRowGap;
        }
        CWidget* row = PlaceWidget<CWidget>(content, field.m_nID, kMargin, y, kWidth - 2 * kMargin, kRowHeight);
        // The colour channels show 0 to 255 without a unit, the rest percentages.
        const int32_t percent = field.m_rMax == 255 ? 0 : 1;
        CPV4SliderCreator creator(-1, percent, 1, field.m_rMin, field.m_rMax, 1);
        if (!percent)
            creator.m_sUnit = TextOf(u"_");
        if (!row || !AddFieldSlider(row, field.m_nID, creator))
            return kErrCreateObject;
        y += kRowHeight + kRowGap;
    }
    return kErrNone;
}

// The light's direction is an angle; the other values are plain sliders.
bool CPV4CanvasControls::AddFieldSlider(CWidget* row, uint32_t id, CPV4SliderCreator& creator)
{
    if (id != kLightAngle)
        return CPV4Slider::BuildWidgets(row) == kErrNone && AddSlider(row, int32_t(id), &creator, 0);
    auto angle = std::make_unique<CPV6AngleSlider>();
    return CPV6AngleSlider::BuildWidgets(row) == kErrNone &&
           angle->SetupRoot(row, this, int64_t(reinterpret_cast<intptr_t>(&creator)), int32_t(id)) == kErrNone &&
           Adopt(std::move(angle));
}

int CPV4CanvasControls::BuildToggle(CWidget* content, float y)
{
    PlaceTextLabel(content, 0, AppString(kLighting), kMargin, y, CPV4Slider::kLabelWidth, kRowHeight, kTextSize);
    m_pToggleBox = PlaceBox(content, kLighting, kMargin + CPV4Slider::kLabelWidth, y + (kRowHeight - kBoxSide) / 2,
                            kBoxSide, kBoxSide);
    // The box itself is the button; it has no caption.
    return m_pToggleBox && AddPushButton(m_pToggleBox, int32_t(kLighting), -1, 0, -1) ? kErrNone : kErrCreateObject;
}

int CPV4CanvasControls::SetLocalCanvasInfo(CPV3CanvasPreset* preset)
{
    if (!preset)
        return kErrBadParam;
    auto copy = std::make_unique<CPV3CanvasPreset>();
    if (const int rc = copy->InitialiseFromPreset(preset))
        return rc;
    m_pPreset = std::move(copy);
    ShowSettings();
    return kErrNone;
}

CPV4Slider* CPV4CanvasControls::Slider(uint32_t id) const
{
    return dynamic_cast<CPV4Slider*>(GetControl(int32_t(id)));
}

void CPV4CanvasControls::ShowSettings()
{
    if (!m_pPreset)
        return;
    const CCanvasInfo& info = *m_pPreset->CanvasInfo();
    for (const SSliderField& field : kSliders)
        if (CPV4Slider* slider = Slider(field.m_nID))
            slider->UpdateValue(field.m_pGet(info), 1, nullptr);
    ShowSwatch(info);
    ShowLighting();
}

void CPV4CanvasControls::ShowLighting()
{
    if (m_pToggleBox && m_pPreset)
        m_pToggleBox->SetClientColour(m_pPreset->CanvasInfo()->m_fLighting ? kBoxOn : kBoxOff, 1, 1);
}

// Every step of a drag shows at once in the swatch.
int CPV4CanvasControls::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    const SSliderField* field = control ? FieldOf(control->ControlID()) : nullptr;
    if (!field || !m_pPreset)
        return kErrNone;
    CCanvasInfo& info = *m_pPreset->CanvasInfo();
    field->m_pSet(info, std::clamp(value, 0.0f, 1.0f));
    ShowSwatch(info);
    return kErrHandled;
}

// The swatch shows the paper colour opaque, whatever the paper's opacity.
void CPV4CanvasControls::ShowSwatch(const CCanvasInfo& info)
{
    if (m_pSwatch)
        m_pSwatch->SetClientColour(CPixel(info.m_pxPaperColour.m_nValue | 0xFF000000u), 1, 1);
}

int CPV4CanvasControls::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control || control->ControlID() != int32_t(kLighting) || !m_pPreset)
        return kErrNone;
    int32_t& lighting = m_pPreset->CanvasInfo()->m_fLighting;
    lighting = lighting ? 0 : 1;
    ShowLighting();
    return kErrHandled;
}

int CPV4CanvasControls::DoPostHideOperations(int64_t result)
{
    if (result == kResultOK && m_pPreset && Target())
        Target()->ProcessData(kDataPresetChosen, this, int64_t(reinterpret_cast<intptr_t>(m_pPreset.get())), 1);
    return kErrNone;
}

// The owner may delete the panel in answer: nothing of it is touched after,
// and the owner's answer (handled or not) is no failure of the closing.
int CPV4CanvasControls::DestroyPane()
{
    gCCmdTarget* owner = Target();
    if (const int rc = CPV5Pane::DestroyPane())
        return rc;
    if (owner)
        owner->ProcessData(kDataPanelClosing, this, 0, 1);
    return kErrNone;
}
