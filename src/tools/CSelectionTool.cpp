// The selection tool's settings, its property list, its local data block,
// its data messages and the two buttons of its pane.
#include "tools/CSelectionTool.h"

#include <algorithm>
#include <cmath>

#include "app/CCursorHost.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "raster/CImNav16.h"
#include "widgets/CWidget.h"

namespace {

constexpr int kIdNudge = int(0xFF001137);
constexpr int kIdSetting = int(0xFF001078);
constexpr int kIdPropertiesChanged = int(0xFF00107C);
constexpr int kIdToolSettingsChanged = int(0xFF00105C);
constexpr int kIdSize = int(0xFF00002A);
// The text lists of the shape and mode choices.
constexpr int kShapeCount = 6, kShapeNames = 105000, kShapeIcons = 105005;
// The counts match the six EShape and five EMode values; a choice added there needs its count
// raised here and its limit in LoadLocalToolData widened.
constexpr int kModeCount = 5, kModeNames = 105015, kModeIcons = 105016;

// Anything but zero counts as on, so 0.5 and -1 both give 1.
int32_t Flag(float value) { return value != 0 ? 1 : 0; }
// Halves round away from zero, so 2.5 becomes 3.
int32_t Nearest(float value) { return int32_t(std::lround(value)); }

} // namespace

CSelectionTool::CSelectionTool() : CToolBase(kType)
{
    // ResetTool does not touch the wand's match values, so what is set here survives a reset.
    m_WandMatch.m_rTolerance = 1.0f;
    m_WandMatch.m_fSoft = 1;
    m_WandMatch.m_nAlpha = 255;
    m_WandMatch.m_rRed = m_WandMatch.m_rGreen = m_WandMatch.m_rBlue = 1.0f;
    // Inside the constructor this virtual call resolves to this class's ResetTool, which also runs
    // the base's reset.
    ResetTool();
    InitializeTool();
}

CSelectionTool::~CSelectionTool() = default;

void CSelectionTool::ResetTool()
{
    // The shape is assigned directly and not through SetShape, so a reset by itself sends no pane
    // message and removes no outline.
    m_nShape = kRectangle;
    m_nAdditionMode = kReplace;
    m_rFeather = 0;
    m_rWandTolerance = 0.1f;
    m_fWandSoftEdge = 1;
    m_fWandActiveLayerOnly = 0;
    m_fFlowRegulation = 0;
    m_rSoftness = 0.5f;
    m_rBrushDiameter = 0;
    CToolBase::ResetTool();
}

// Every setting arrives as a float, so choices are rounded and toggles reduced to 0 or 1. The
// shape goes through SetShape for its side effects. The two buttons act on the active canvas at
// once and store nothing, which is why GetLocalToolProperty answers 0 for them.
int CSelectionTool::SetLocalToolProperty(int id, float value)
{
    switch (uint32_t(id)) {
    case kPropShape: return SetShape(Nearest(value));
    case kPropMode: m_nAdditionMode = Nearest(value); break;
    case kPropFeather: m_rFeather = value; break;
    case kPropTolerance: m_rWandTolerance = value; break;
    case kPropSoftEdge: m_fWandSoftEdge = Flag(value); break;
    case kPropActiveLayerOnly: m_fWandActiveLayerOnly = Flag(value); break;
    case kPropOpacity: m_aStrokeBlendParams[0] = value; break;
    case kPropSoftness: m_rSoftness = value; break;
    // Shown inverted: only exactly 1 switches regulation off.
    case kPropFlowOff: m_fFlowRegulation = value == 1.0f ? 0 : 1; break;
    case kPropDeselect: return DeselectAll(ActiveCanvas());
    case kPropInvert: return InvertSelection(ActiveCanvas());
    default: break;
    }
    return kErrNone;
}

float CSelectionTool::GetLocalToolProperty(int id)
{
    switch (uint32_t(id)) {
    case kPropShape: return float(m_nShape);
    case kPropMode: return float(m_nAdditionMode);
    case kPropFeather: return m_rFeather;
    case kPropTolerance: return m_rWandTolerance;
    case kPropSoftEdge: return float(m_fWandSoftEdge);
    case kPropActiveLayerOnly: return float(m_fWandActiveLayerOnly);
    case kPropOpacity: return m_aStrokeBlendParams[0];
    case kPropSoftness: return m_rSoftness;
    // Mirrors the inversion in the setter: setting 1 stores regulation 0, which reads back as 1.
    case kPropFlowOff: return m_fFlowRegulation ? 0.0f : 1.0f;
    default: return 0;
    }
}

// A new shape drops the settings pane's list; the brush's overlay comes or
// goes with it.
int CSelectionTool::SetShape(int32_t shape)
{
    if (shape == m_nShape)
        return kErrNone;
    // The old shape is kept because the steps below depend on what is being left, while the new
    // one must already be in place when the pane is told, since GetPropertyList chooses its
    // entries by m_nShape.
    const int32_t nOld = m_nShape;
    m_nShape = shape;
    // An outline in progress ends with its shape.
    if (nOld == kPolygon || nOld == kFreehand)
        CCursorHost::Get().RemoveLineProxy(1);
    (void)SetUIData(kIdPropertiesChanged, this, int64_t(kPropShape));
    // Equal shapes have already returned, so this holds just when the change enters or leaves the
    // brush; rectangle to ellipse needs no redraw.
    if (nOld == kBrush || shape == kBrush)
        if (CCanvas* pCanvas = ActiveCanvas(); pCanvas && pCanvas->CanvasWidget())
            pCanvas->CanvasWidget()->InvalidateClient(1);
    return kErrNone;
}

// The list depends on the current shape, so a list built earlier is out of date once SetShape
// changes it.
int CSelectionTool::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    const auto add = [list](uint32_t id, int type, int p1 = -1, int p2 = -1, int p3 = -1) {
        AddPropertyToList(list, int(id), type, p1, p2, p3);
    };
    const auto separator = [&] { add(uint32_t(CToolProperty::kSeparatorId), CToolProperty::kCtlSeparator); };
    add(kPropShape, CToolProperty::kCtlTabs, kShapeCount, kShapeNames, kShapeIcons);
    add(kPropMode, CToolProperty::kCtlChoiceGrid, kModeCount, kModeNames, kModeIcons);
    separator();
    // Relies on the enum order: kRectangle (0) to kWand (4) take a feather, and kBrush (5) falls
    // outside. The wand therefore gets the feather as well as its own group below.
    if (m_nShape >= kRectangle && m_nShape <= kWand) {
        add(kPropFeather, CToolProperty::kCtlSlider2);
        separator();
    }
    if (m_nShape == kWand) {
        add(kPropTolerance, CToolProperty::kCtlSlider2);
        add(kPropSoftEdge, CToolProperty::kCtlToggle);
        add(kPropActiveLayerOnly, CToolProperty::kCtlToggle);
        separator();
    }
    if (m_nShape == kBrush) {
        add(kPropWeight, CToolProperty::kCtlSlider2);
        add(kPropOpacity, CToolProperty::kCtlSlider2);
        add(kPropSoftness, CToolProperty::kCtlSlider2);
        separator();
        add(kPropFlowOff, CToolProperty::kCtlToggle);
        separator();
    }
    add(kPropDeselect, CToolProperty::kCtlButton);
    add(kPropInvert, CToolProperty::kCtlButton);
    if (m_nShape == kBrush)
        add(kPropSize, CToolProperty::kCtlHidden);
    return kErrNone;
}

// Writes nine values, which at four bytes each make the 36 of kLocalDataBytes. Order and types
// must stay in step with LoadLocalToolData, as nothing in the block names its fields. The first
// write error ends the save.
int CSelectionTool::SaveLocalToolData(gCStream& stream)
{
    for (int32_t v : {m_nShape, m_nAdditionMode})
        if (int rc = stream.WriteInt32(v))
            return rc;
    for (float v : {m_rFeather, m_rWandTolerance})
        if (int rc = stream.WriteReal(v))
            return rc;
    for (int32_t v : {m_fWandSoftEdge, m_fWandActiveLayerOnly, m_fFlowRegulation})
        if (int rc = stream.WriteInt32(v))
            return rc;
    for (float v : {m_aStrokeBlendParams[0], m_rSoftness})
        if (int rc = stream.WriteReal(v))
            return rc;
    return kErrNone;
}

// The fields in order; the first read error ends the load and later fields
// keep their values.
int CSelectionTool::LoadLocalToolData(gCStream& stream, int64_t)
{
    // The limits are the first and last enum values, 0..5 for the shape and 0..4 for the mode
    // below. The fields are filled directly, so loading does not send SetShape's messages.
    int rc = stream.ReadInt32Clamp(m_nShape, kRectangle, kBrush);
    if (!rc)
        rc = stream.ReadInt32Clamp(m_nAdditionMode, kReplace, kIntersect);
    for (float* p : {&m_rFeather, &m_rWandTolerance})
        if (!rc)
            rc = stream.ReadRealClampTo1(*p);
    for (int32_t* p : {&m_fWandSoftEdge, &m_fWandActiveLayerOnly, &m_fFlowRegulation})
        if (!rc)
            rc = stream.ReadFlagClamp(*p);
    for (float* p : {&m_aStrokeBlendParams[0], &m_rSoftness})
        if (!rc)
            rc = stream.ReadRealClampTo1(*p);
    return rc;
}

int CSelectionTool::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // Nudge reads two floats without checking, so the size is tested here; a shorter record, or a
    // get, is ignored and still answers kErrNone.
    if (id == kIdNudge && set && data && size >= int64_t(2 * sizeof(float)))
        return Nudge(static_cast<const float*>(data));
    return kErrNone;
}

// With the brush the arrows change weight (up and down) and size (left and
// right) in hundredths; the selection stays.
int CSelectionTool::Nudge(const float* pDelta)
{
    const float dx = pDelta[0], dy = pDelta[1];
    if (m_nShape != kBrush)
        return kErrNone;
    if (dy != 0) {
        // The record carries the setting's id with its value, so the same one serves to ask for
        // the weight and to send it back.
        CSettingRecord record{kPropWeight, 0};
        (void)GetBackboneData(kIdSetting, &record, sizeof record);
        // A negative dy raises the weight: 0.50 with dy = -1 becomes 0.51, and with dy = 3 it
        // becomes 0.47. The clamp stops repeated steps at 0 and 1.
        record.rValue = std::clamp(record.rValue - dy / 100, 0.0f, 1.0f);
        (void)SetBackboneData(kIdSetting, &record, sizeof record);
        // Sent after the new weight is stored, so that receivers find it in place. An error here
        // returns before the size step, so a diagonal nudge then changes the weight alone.
        if (int rc = SetBackboneData(kIdToolSettingsChanged, nullptr, 0))
            return rc;
    }
    if (dx != 0) {
        float rSize = 0;
        (void)GetBackboneData(kIdSize, &rSize, sizeof rSize);
        // Here positive dx raises the value; at 0.03 a dx of -5 would give -0.02 and is held at 0.
        rSize = std::clamp(rSize + dx / 100, 0.0f, 1.0f);
        (void)SetBackboneData(kIdSize, &rSize, sizeof rSize);
    }
    return kErrNone;
}

CCanvas* CSelectionTool::ActiveCanvas()
{
    // Starts as null so that a request that fills nothing in yields no canvas; the result of the
    // call is not looked at, and callers have to allow for null, as SetShape does.
    CCanvas* pCanvas = nullptr;
    (void)GetBackboneData(int(kCanvasItself), &pCanvas, sizeof pCanvas);
    return pCanvas;
}
