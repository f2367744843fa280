// The preview's strokes: a tool's sample stroke along a fixed path, and the
// paper preview's crayon stroke.
#include "app/CColourHi.h"
#include "app/CHFMBackbone.h"
#include "canvas/CLayer.h"
#include "canvas/CPressNavs.h"
#include "canvas/CProxyCanvas.h"
#include "canvas/CRedrawHold.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int kIdPrimaryPoint = int(0xFF001192);
constexpr int kIdMetallic = int(0xFF001081);
// The tool's size setting, and its size as a data message.
constexpr uint32_t kSettingSize = 3000000100u;
constexpr int kIdToolSize = int(0xFF00002A);
constexpr int32_t kTypeInkPen = 4917;
constexpr int32_t kTypeCrayon = 4902;
constexpr uint32_t kBlack = 0xFF000000u;

// Both strokes' path after the press: positions in percent of the path
// with their pressure factors.
struct SPathPoint {
    float t;
    float factor;
};
constexpr SPathPoint kPath[] = {{3, 1}, {7, 1}, {15, 1}, {20, 1}, {50, 0.8f},
                                {77, 0.6f}, {94, 0.4f}, {98, 0.25f}, {100, 0.1f}};
// The sample stroke's tail: a larger tool's last points lie further along.
constexpr float kTailPerSize = 800.0f;
constexpr float kTailStart = 102.0f;
constexpr float kTailPressure = 0.1f;
// The crayon leaves the canvas this far below its bottom edge.
constexpr float kCrayonExit = 50.0f;
constexpr float kCrayonStepX = -0.58f;
constexpr float kCrayonSize = 0.5f;

CBackdrop* MainBackdrop()
{
    return CAppBase::m_pMainWnd ? dynamic_cast<CBackdrop*>(CAppBase::m_pMainWnd->Backdrop()) : nullptr;
}

// The path's points reach the tool as points that are not live: a live point
// closer than the stylus's sampling interval to the last one would be
// dropped, and the whole path is handed over at once.
constexpr int kNotLive = 0;

// A hand-made sample: upright, finger wheel 1, the rest 0.
CTabletPoint SampleAt(float x, float y, float pressure)
{
    CTabletPoint point;
    point.x = x;
    point.y = y;
    point.pressure = pressure;
    point.tilt = 1.0f;
    point.wheel = 1.0f;
    return point;
}

// The preview strokes' time guard: on while it lives, off on every way out.
class CWatchdogOn {
public:
    CWatchdogOn()
    {
        CStrokeTool::m_fUseWatchdog = 1;
        // A timer left from long ago would cut the stroke short at its press.
        CStrokeTool::m_timWatchdog.StartTimer();
    }
    ~CWatchdogOn() { CStrokeTool::m_fUseWatchdog = 0; }
    CWatchdogOn(const CWatchdogOn&) = delete;
    CWatchdogOn& operator=(const CWatchdogOn&) = delete;
};

// The tool's stroke state, set aside for the sample stroke and put back.
class CSampleStrokeState {
public:
    CSampleStrokeState(CStrokeTool& tool, int32_t reversed) : m_Tool(tool) { m_Tool.BeginSampleStroke(reversed); }
    ~CSampleStrokeState() { m_Tool.EndSampleStroke(); }
    CSampleStrokeState(const CSampleStrokeState&) = delete;
    CSampleStrokeState& operator=(const CSampleStrokeState&) = delete;

private:
    CStrokeTool& m_Tool;
};

// The backbone's colour point and metallic value, set for a stroke and put
// back (the metallic value clamped) when it ends.
class CStrokeColour {
public:
    explicit CStrokeColour(uint32_t pixel)
    {
        gCCmdTarget::GetBackboneData(kIdPrimaryPoint, &m_Saved, sizeof m_Saved);
        gCCmdTarget::GetBackboneData(kIdMetallic, &m_rMetallic, sizeof m_rMetallic);
        CColourHi::CColourPoint point;
        point.SetPixel(pixel);
        float metallic = 0;
        gCCmdTarget::SetBackboneData(kIdPrimaryPoint, &point, sizeof point);
        gCCmdTarget::SetBackboneData(kIdMetallic, &metallic, sizeof metallic);
    }
    ~CStrokeColour()
    {
        float metallic = ClampUnit(m_rMetallic);
        gCCmdTarget::SetBackboneData(kIdPrimaryPoint, &m_Saved, sizeof m_Saved);
        gCCmdTarget::SetBackboneData(kIdMetallic, &metallic, sizeof metallic);
    }
    CStrokeColour(const CStrokeColour&) = delete;
    CStrokeColour& operator=(const CStrokeColour&) = delete;

private:
    CColourHi::CColourPoint m_Saved;
    float m_rMetallic = 0;
};

// The tool's head takes up the colour (0 cleans it); the text tool has none.
void TellToolColour(CStrokeTool& tool, uint32_t pixel)
{
    if (tool.Type() != CStrokeTool::kTypeText)
        (void)tool.ProcessData(CProxyCanvas::kIdToolColour, &pixel, sizeof pixel, 1);
}

bool TimedOut()
{
    return CStrokeTool::m_timWatchdog.ElapsedMilliSeconds() > CStrokeTool::kWatchdogMs;
}

} // namespace

float CProxyCanvas::WeightedPressure(float x)
{
    const float a = CTabletServices::EffectiveWeight(CTabletServices::m_rGlobalWeight, CTabletServices::m_rLocalWeight);
    return a < 0.5f ? (1.2f * a + 0.05f) * x : std::min(1.0f, ((2.0f * a - 1.0f) * 0.35f + 0.65f) * x);
}

int CProxyCanvas::RenderBrushProxy(int redraw)
{
    return RenderBrushProxy(CurrentTool(), gCRPoint{0, 0}, redraw);
}

int CProxyCanvas::RenderBrushProxy(CStrokeTool* tool, const gCRPoint& origin, int redraw)
{
    SetCurrentPressure(0);
    CLayer* layer = FirstLayer();
    if (!layer)
        return kErrNone;
    if (const int rc = ClearCanvas(tool))
        return rc;
    if (!tool || !tool->HasToolProp(kSettingSize))
        return kErrNone;
    CPressNavs navs;
    if (const int rc = navs.BuildPreview(*this, *layer, false))
        return rc;
    int32_t timedOut = 0;
    int rc = kErrNone;
    {
        CWatchdogOn watchdog;
        const float weight = tool->ToolWeight();
        CTabletServices::m_rLocalWeight = std::clamp(std::isfinite(weight) ? weight : 0.0f, 0.0f, 1.0f);
        CRedrawHold hold(MainBackdrop());
        const int32_t type = tool->Type();
        CSampleStrokeState state(*tool, type == CStrokeTool::kTypePencil);
        {
            const uint32_t pixel = type == CStrokeTool::kTypePencil ? kBlack : m_StrokeColour.m_nValue | kBlack;
            CStrokeColour colour(pixel);
            TellToolColour(*tool, pixel);
            const bool knife = type == CStrokeTool::kTypePaletteKnife;
            const float length = type == kTypeInkPen ? 120.0f : knife ? 180.0f : 240.0f;
            const float offset = knife ? float(Width()) * 0.3f : 0.0f;
            const gCRPoint start{origin.x + float(Width()) * (knife ? 0.667f : 0.78f), origin.y + (knife ? 0.0f : 30.0f)};
            const gCRPoint step{(offset - length) / 100.0f, length / 100.0f};
            const float pressure = std::min(1.0f, 1.5f * weight) + 0.2f;
            rc = SamplePath(*tool, *navs.Navs(), start, step, pressure, timedOut);
            if (rc == kErrNone)
                rc = RenderPending();
        }
        if (rc == kErrNone && CanvasWidget())
            CanvasWidget()->InvalidateClient(redraw);
    }
    TellToolColour(*tool, 0);
    if (rc != kErrNone)
        return rc;
    (void)SetUIData(kIdPreviewReady, this, timedOut);
    return kErrNone;
}

int CProxyCanvas::SamplePath(CStrokeTool& tool, CLayerNavs& navs, const gCRPoint& start, const gCRPoint& step,
                             float pressure, int32_t& timedOut)
{
    auto at = [&](float t, float p) { return SampleAt(start.x + step.x * t, start.y + step.y * t, WeightedPressure(p)); };
    CTabletPoint point = at(0, pressure);
    if (int rc = tool.ToolDown(this, &navs, point))
        return rc;
    if (int rc = tool.ToolMove(this, &navs, point, kNotLive))
        return rc;
    CStrokeTool::m_timWatchdog.StartTimer();
    for (const SPathPoint& along : kPath) {
        if ((timedOut = TimedOut()))
            break;
        point = at(along.t, pressure * along.factor);
        if (int rc = tool.ToolMove(this, &navs, point, kNotLive))
            return rc;
    }
    const float size = tool.ToolSetting(kSettingSize);
    float last = kTailStart;
    pressure *= kTailPressure;
    if (size > 1.0f) {
        const float tail = (size - 1.0f) * kTailPerSize + kTailStart;
        for (float t : {tail, tail + 1.0f}) {
            if ((timedOut = timedOut || TimedOut()))
                break;
            point = at(t, pressure);
            if (int rc = tool.ToolMove(this, &navs, point, kNotLive))
                return rc;
        }
        last = tail + 2.0f;
    }
    point = at(last, pressure);
    return tool.ToolUp(this, &navs, point);
}

int CProxyCanvas::RenderCrayonProxy(const gCRPoint& start, CPixel colour)
{
    CLayer* layer = FirstLayer();
    CHFMBackbone* backbone = CHFMBackbone::Registered();
    if (!layer)
        return kErrNone;
    std::unique_ptr<CBackboneTool> made = backbone ? backbone->NewTool(kTypeCrayon) : nullptr;
    auto* crayon = dynamic_cast<CStrokeTool*>(made.get());
    if (!crayon)
        return kErrCreateObject;
    float size = kCrayonSize;
    if (const int rc = crayon->ProcessData(kIdToolSize, &size, sizeof size, 1))
        return rc;
    if (const int rc = ClearCanvas(crayon))
        return rc;
    CPressNavs navs;
    if (const int rc = navs.BuildPreview(*this, *layer, true))
        return rc;
    const float weight = crayon->ToolWeight();
    CTabletServices::m_rLocalWeight = std::clamp(std::isfinite(weight) ? weight : 0.0f, 0.0f, 1.0f);
    CRedrawHold hold(MainBackdrop());
    const uint32_t pixel = colour.m_nValue | kBlack;
    CStrokeColour saved(pixel);
    TellToolColour(*crayon, pixel);
    if (const int rc = CrayonStroke(*crayon, *navs.Navs(), start))
        return rc;
    return RenderFull();
}

int CProxyCanvas::CrayonStroke(CStrokeTool& crayon, CLayerNavs& navs, const gCRPoint& start)
{
    const float pressure = std::min(1.0f, 1.5f * crayon.ToolWeight());
    const float dy = (float(Height()) + kCrayonExit - start.y) / 100.0f;
    auto at = [&](float t, float p) { return SampleAt(start.x + kCrayonStepX * t, start.y + dy * t, WeightedPressure(p)); };
    CTabletPoint point = at(0, pressure);
    if (int rc = crayon.ToolDown(this, &navs, point))
        return rc;
    if (int rc = crayon.ToolMove(this, &navs, point, kNotLive))
        return rc;
    for (const SPathPoint& along : kPath) {
        point = at(along.t, pressure * along.factor);
        if (int rc = crayon.ToolMove(this, &navs, point, kNotLive))
            return rc;
    }
    point = at(kTailStart, pressure * kTailPressure);
    return crayon.ToolUp(this, &navs, point);
}
