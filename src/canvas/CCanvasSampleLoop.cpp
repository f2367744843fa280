// The colour sample loop (the sampler's press, or the sampling key held)
// and Shift-drag sizing of the current tool.
#include "canvas/CCanvasSampler.h"
#include "app/CCursorHost.h"
#include "canvas/CStrokeTool.h"
#include "canvas/CanvasPressSupport.h"
#include "cells/CPaintCell.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

using namespace canvaspress;

namespace {

enum : int {
    kIdSelectTool = int(0xFF000039),
    kIdToolSize = int(0xFF00002A),
    kIdSetting = int(0xFF001078),
    kIdSettingsChanged = int(0xFF00105C),
};
constexpr uint32_t kPropSize = 3000000100u;
// The pointer must leave this many pixels each way before sizing starts.
constexpr int32_t kDeadZone = 2;
// Size gained per two pixels of drag, and the sizes a drag keeps within.
constexpr float kSizePerStep = 0.01f;
// A drag from size 0 reaches this after 500 steps, which is 1000 pixels.
constexpr float kMaxDragSize = 5.0f;

// Sent as raw bytes with its size, so the order and types of the fields are part of the message
// and can't be changed here alone.
struct SSettingRecord {
    uint32_t nId = 0;
    float rValue = 0;
};

// Selects the tool type for the scope and the one that was current after it.
class CToolSwap {
public:
    CToolSwap(int32_t type, int32_t previous) : m_nPrevious(previous)
    {
        gCCmdTarget::SetBackboneData(kIdSelectTool, &type, sizeof type);
    }
    // Runs on each way out of the scope, so an early return on an error also brings the former
    // tool back.
    ~CToolSwap() { gCCmdTarget::SetBackboneData(kIdSelectTool, &m_nPrevious, sizeof m_nPrevious); }
    // A copy would select the former tool a second time when it was destroyed, possibly in the
    // middle of the drag.
    CToolSwap(const CToolSwap&) = delete;
    CToolSwap& operator=(const CToolSwap&) = delete;

private:
    int32_t m_nPrevious;
};

} // namespace

uint32_t CCanvas::m_nSampleKey = 131;

// Samples for as long as the button is held, or passes over to sizing when Shift is down and the
// sampler is the current tool.
int CCanvas::HandleCanvasSampleLoop()
{
    CAppBase& app = *CAppBase::m_pApp;
    if (app.IsShiftKeyDown() && m_pCurrentTool && m_pCurrentTool->Type() == CStrokeTool::kTypeSampler)
        return HandleBrushScaleLoop();
    CTabletServices* services = Services();
    const gCPoint pointer = ViewPointer();
    CTabletPoint at;
    at.x = float(pointer.x), at.y = float(pointer.y);
    Translate(at);
    // The press must start on the painting. The last column and row are left out: at a width of
    // 100 an x of 98.9 is accepted and 99 is not. A refused press returns without the closing
    // notice.
    if (!services || !(at.x >= 0 && at.x < float(m_nWidth - 1) && at.y >= 0 && at.y < float(m_nHeight - 1)))
        return kErrNone;
    const SSampler sampler = ReadSampler();
    if (m_pRenderer) {
        SetUIData(kIdStrokeStart, this, 0);
        const gCPoint offset = WidgetSampleOffset();
        // No real pixel equals this, so the first round takes a sample even if the pointer doesn't
        // move. The test at the loop's end likewise lets a short click take its colour.
        gCPoint last{INT_MIN, INT_MIN};
        do {
            CTabletPoint point;
            ReadSample(*services, point, offset);
            Translate(point);
            if (sampler.pTool)
                sampler.pTool->MouseMove(this, point);
            if (m_nType == kDocument)
                CCursorHost::Get().Rollover(m_pCanvasWidget, &point, 0);
            // A copy is turned back into widget coordinates, because movement is judged in whole
            // screen pixels. At a high zoom, many screen pixels can fall in one canvas pixel.
            CTabletPoint view = point;
            UnTranslate(view);
            const gCPoint pixel{int32_t(std::lround(view.x)), int32_t(std::lround(view.y))};
            if (pixel.x != last.x || pixel.y != last.y) {
                SampleAtViewPixel(sampler, pixel);
                last = pixel;
            }
            app.LoopHeart(1);
        } while (services->ButtonDown());
    }
    SetBackboneData(kIdLayerChanged, nullptr, -1);
    return kErrNone;
}

// Takes a widget pixel and uses it in three forms: as it is for the stroke notice, in backdrop
// coordinates to find the widget there, and in canvas coordinates for the sample. The notice must
// go out before Translate changes the point.
void CCanvas::SampleAtViewPixel(const SSampler& sampler, gCPoint pixel)
{
    CTabletPoint point;
    point.x = float(pixel.x), point.y = float(pixel.y);
    SetUIData(kIdStrokePoint, &point, sizeof point);
    gCPoint inBackdrop = pixel;
    CBackdrop* backdrop = m_pCanvasWidget ? m_pCanvasWidget->Backdrop() : nullptr;
    if (backdrop)
        m_pCanvasWidget->LocalToBackdrop(inBackdrop);
    // False where another widget lies over the canvas, so the colour seen on that widget is taken
    // and not the paint hidden beneath it.
    const bool onCanvas = backdrop && backdrop->WidgetAtPoint(inBackdrop) == m_pCanvasWidget;
    Translate(point);
    if (onCanvas && point.x >= 0 && point.x < float(m_nWidth - 1) && point.y >= 0 && point.y < float(m_nHeight - 1)) {
        TakeSample(sampler, SampleCell(sampler, gCRPoint{point.x, point.y}, sampler.nArea));
        return;
    }
    // Off the painting the colour on screen is taken as it is.
    if (!backdrop)
        return;
    SetCurrentColourRGB(backdrop->GetColourAtPoint(inBackdrop));
}

// Sideways movement sets the size of the tool until the button is released. An error from reading
// or setting the size ends the drag early.
int CCanvas::HandleBrushScaleLoop()
{
    CTabletServices* services = Services();
    if (!m_pCurrentTool || !services)
        return kErrNone;
    const int32_t type = m_pCurrentTool->Type();
    // The eraser end sizes the eraser.
    std::unique_ptr<CToolSwap> swap;
    // The swap comes before the size is read, so the drag starts from the eraser's size and not
    // from that of the tool in hand. It lasts until the function returns.
    if (type != CStrokeTool::kTypeEraser && type != CStrokeTool::kTypeWarp && CTabletPoint::m_fInverted)
        swap = std::make_unique<CToolSwap>(CStrokeTool::kTypeEraser, type);
    float start = 0;
    if (int rc = GetBackboneData(kIdToolSize, &start, sizeof start))
        return rc;
    const int32_t startX = ViewPointer().x;
    int32_t origin = 0, lastX = startX;
    bool sizing = false;
    while (services->ButtonDown()) {
        CAppBase::m_pApp->LoopHeart(1);
        const int32_t x = ViewPointer().x;
        if (!sizing) {
            // Both tests are strict, so a press at 200 starts sizing at 203 or 197. The origin
            // moves to that point, which keeps the size from jumping when the drag begins.
            sizing = x < startX - kDeadZone || x > startX + kDeadZone;
            origin = lastX = x;
            continue;
        }
        if (x == lastX)
            continue;
        lastX = x;
        // Worked out from the starting size each time, so rounding doesn't build up and dragging
        // back restores it. From 1.00 with the origin at 203, an x of 223 gives 20 / 2 = 10 steps
        // and a size of 1.10. The whole-number division drops a single odd pixel in either
        // direction.
        SSettingRecord record{kPropSize, std::clamp(start + float((x - origin) / 2) * kSizePerStep, 0.0f, kMaxDragSize)};
        int rc = SetBackboneData(kIdSetting, &record, sizeof record);
        // The change notice is sent only if the setting was accepted, and the first error is the
        // one returned.
        rc = rc ? rc : SetBackboneData(kIdSettingsChanged, nullptr, 0);
        if (rc)
            return rc;
    }
    return kErrNone;
}
