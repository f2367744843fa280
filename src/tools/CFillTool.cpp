// The fill tool's settings by id and its property list.
#include "tools/CFillTool.h"
#include "base/ErrorCodes.h"
#include "tools/BlendModeChoice.h"
#include "tools/CFillGradient.h"
#include "tools/IFillSources.h"
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// The property list changed (data: the setting that changed it).
constexpr int kIdPropertyListChanged = int(0xFF00107C);

int32_t Flag(float v) { return v != 0 ? 1 : 0; }
// std::clamp would hand NaN back unchanged, so it is tested first. Infinities end at 0 or 1.
float Unit(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
// A whole number from a setting's float, halves away from zero; what no
// int32 holds (NaN too) is 0.
int32_t Whole(float v) { return std::isfinite(v) && std::fabs(v) < 2e9f ? int32_t(std::lround(v)) : 0; }

// When a row of the property list is listed.
enum EWhen { kAlways, kFlood, kFloodBorder, kFloodTolerance, kGradient, kTexture };

// One row of the property list: the setting, its control, when it is listed, and three values
// handed on to AddPropertyToList, -1 where a row gives none.
struct SRow {
    int nId;
    int nType;
    EWhen when;
    int p1 = -1, p2 = -1, p3 = -1;
};

constexpr int kSep = CToolProperty::kSeparatorId;
// Rows are listed in this order. Each separator has its own condition, so it disappears together
// with the group it belongs to.
constexpr SRow kRows[] = {
    {CFillTool::kPropFillMode, CToolProperty::kCtlTabs, kAlways, 3, 150100, 150101},
    {CFillTool::kPropBlendMode, CToolProperty::kCtlChoiceGrid, kAlways, 23, blendchoice::kNamesList, 50145},
    {CFillTool::kPropOpacity, CToolProperty::kCtlSlider2, kAlways},
    {kSep, CToolProperty::kCtlSeparator, kAlways},
    {CFillTool::kPropBorderMode, CToolProperty::kCtlTabs, kFlood, 2, 50199},
    {CFillTool::kPropBorderColour, CToolProperty::kCtlBorderSample, kFloodBorder},
    {CFillTool::kPropTolerance, CToolProperty::kCtlSlider2, kFloodTolerance},
    {CFillTool::kPropActiveLayerOnly, CToolProperty::kCtlToggle, kFlood},
    {kSep, CToolProperty::kCtlSeparator, kFlood},
    {CFillTool::kPropSoftEdges, CToolProperty::kCtlToggle, kFlood},
    {kSep, CToolProperty::kCtlSeparator, kFlood},
    {CFillTool::kPropGapSize, CToolProperty::kCtlSlider2, kFlood},
    {CFillTool::kPropSlowFill, CToolProperty::kCtlSlider2, kFlood},
    {CFillTool::kPropGradient, CToolProperty::kCtlGradient, kGradient},
    {CFillTool::kPropGradientType, CToolProperty::kCtlChoiceGrid, kGradient, 5, 150110, 150111},
    {CFillTool::kPropReverse, CToolProperty::kCtlToggle, kGradient},
    {kSep, CToolProperty::kCtlSeparator, kGradient},
    {CFillTool::kPropGradientSmoothing, CToolProperty::kCtlSlider2, kGradient},
    {CFillTool::kPropTexture, CToolProperty::kCtlPattern, kTexture},
    {kSep, CToolProperty::kCtlSeparator, kTexture},
    {CFillTool::kPropTextureScale, CToolProperty::kCtlSlider2, kTexture},
    {CFillTool::kPropUseTextureScale, CToolProperty::kCtlToggle, kTexture},
    {kSep, CToolProperty::kCtlSeparator, kTexture},
    {CFillTool::kPropFlipX, CToolProperty::kCtlToggle, kTexture},
    {CFillTool::kPropFlipY, CToolProperty::kCtlToggle, kTexture},
};

} // namespace

CFillTool::CFillTool() : CToolBase(kType)
{
    m_tpPress.tilt = m_tpRelease.tilt = 1.0f;
    InitializeTool();
}

CFillTool::~CFillTool() = default;

// Leaves out the blend mode, the opacity and the current gradient, which are not among the
// settings restored here.
void CFillTool::RestoreDefaults()
{
    m_nFillMode = kModeFlood;
    m_rTolerance = 0.99f;
    m_fSoftEdges = 1;
    m_fActiveLayerOnly = 0;
    // A gap size below 2 builds no gap map, so gap analysis is off by default.
    m_nGapSize = 1;
    m_nBorderColour = CPixel(0xff000000u);
    m_rSlowFill = 0;
    m_fFillToBorder = 0;
    m_nGradientType = 0;
    m_fReverseGradient = 0;
    m_fFlipTextureX = m_fFlipTextureY = 0;
    m_fScaleTexture = 1;
    m_rTextureScale = 4.0f / 19.0f;
    m_fGradientUsed = m_fTextureUsed = 0;
}

// The current gradient goes back to the default one with the settings.
void CFillTool::ResetTool()
{
    RestoreDefaults();
    IFillSources::Current().SetCurrentGradient(CFillGradient());
    CToolBase::ResetTool();
}

// The one place that ties an id to its on/off member. Setter and getter both ask here first, so a
// flag added here works in both and never reaches their switches. Null means the id is no flag.
int32_t* CFillTool::FlagOf(int id)
{
    switch (id) {
    case kPropReverse: return &m_fReverseGradient;
    case kPropBorderMode: return &m_fFillToBorder;
    case kPropActiveLayerOnly: return &m_fActiveLayerOnly;
    case kPropSoftEdges: return &m_fSoftEdges;
    case kPropFlipX: return &m_fFlipTextureX;
    case kPropFlipY: return &m_fFlipTextureY;
    case kPropUseTextureScale: return &m_fScaleTexture;
    default: return nullptr;
    }
}

int CFillTool::SetLocalToolProperty(int id, float value)
{
    if (int32_t* flag = FlagOf(id)) {
        *flag = Flag(value);
        // The border mode decides whether the border colour or the tolerance row is listed, so the
        // list has to be built again.
        if (id == kPropBorderMode)
            SetUIData(kIdPropertyListChanged, this, kPropBorderMode);
        return kErrNone;
    }
    switch (id) {
    case kPropFillMode:
        // The mode is stored before the notice goes out, so whoever then asks for the property
        // list gets the rows of the new mode.
        m_nFillMode = Whole(value);
        SetUIData(kIdPropertyListChanged, this, kPropFillMode);
        // These marks are only ever added: choosing another mode later keeps them, and
        // RestoreDefaults clears them.
        m_fTextureUsed |= m_nFillMode == kModeTexture ? 1 : 0;
        m_fGradientUsed |= m_nFillMode == kModeGradient ? 1 : 0;
        break;
    case kPropGradientType: m_nGradientType = std::clamp(Whole(value), 0, kGradientTypes - 1); break;
    case kPropSlowFill: m_rSlowFill = Unit(value); break;
    // The setting runs from 0 to 2 for sizes 0 to 100: 0.5 is halved to 0.25 and gives 25. Larger
    // settings end at the top size.
    case kPropGapSize: m_nGapSize = std::clamp(Whole(Unit(value / 2.0f) * 100.0f), 0, kMaxGapSize); break;
    case kPropBlendMode: blendchoice::SetModeFromChoice(value, m_nStrokeBlendMode); break;
    case kPropTolerance: m_rTolerance = Unit(value); break;
    case kPropOpacity: m_aStrokeBlendParams[0] = Unit(value); break;
    case kPropTextureScale: m_rTextureScale = Unit(value); break;
    // The smoothing belongs to the current gradient, not to the tool, so other users of that
    // gradient see the change too.
    case kPropGradientSmoothing: IFillSources::Current().SetGradientSmoothing(Unit(value)); break;
    default: break;
    }
    // An unknown id is ignored and still reports success.
    return kErrNone;
}

float CFillTool::GetLocalToolProperty(int id)
{
    if (const int32_t* flag = FlagOf(id))
        return *flag ? 1.0f : 0.0f;
    switch (id) {
    case kPropFillMode: return float(m_nFillMode);
    case kPropGradientType: return float(m_nGradientType);
    case kPropSlowFill: return m_rSlowFill;
    // The reverse of the setter's scale: size 25 reads back as 0.5.
    case kPropGapSize: return float(m_nGapSize) / 50.0f;
    case kPropBlendMode: return float(blendchoice::IndexOfMode(m_nStrokeBlendMode));
    case kPropTolerance: return m_rTolerance;
    case kPropOpacity: return m_aStrokeBlendParams[0];
    case kPropTextureScale: return Unit(m_rTextureScale);
    case kPropGradientSmoothing: return IFillSources::Current().GradientSmoothing();
    // An unknown id reads as 0, which a caller cannot tell from a setting that is 0.
    default: return 0.0f;
    }
}

int CFillTool::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    // A missing list is no error; there is just nothing to fill.
    if (!list)
        return kErrNone;
    const bool flood = m_nFillMode == kModeFlood;
    // Border colour and tolerance exclude each other: a flood that stops at a border lists the
    // colour, any other flood the tolerance. A mode that is none of the three lists only the
    // kAlways rows.
    const auto listed = [&](EWhen when) {
        switch (when) {
        case kAlways: return true;
        case kFlood: return flood;
        case kFloodBorder: return flood && m_fFillToBorder != 0;
        case kFloodTolerance: return flood && m_fFillToBorder == 0;
        case kGradient: return m_nFillMode == kModeGradient;
        case kTexture: return m_nFillMode == kModeTexture;
        }
        return false;
    };
    for (const SRow& row : kRows)
        if (listed(row.when))
            AddPropertyToList(list, row.nId, row.nType, row.p1, row.p2, row.p3);
    return kErrNone;
}

uint32_t CFillTool::SlowFillStepMs(float delay)
{
    // Squaring gives finer control over short delays: 0.1 gives 1 ms, 0.5 gives 20 and 1 gives 80.
    // The clamp holds the result to 0 to 80, and settings below about 0.08 round to no delay.
    const float s = Unit(delay);
    return uint32_t(std::lround(s * s * 80.0f));
}
