// The transform overlay's life: attaching an object, applying its changes,
// showing and hiding, and ending the edit.
#include "canvas/CXFormOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/CLine.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/CTabletPoint.h"
#include "framework/gCCmdTarget.h"
#include "raster/CColourSpace.h"
#include "widgets/CBackdrop.h"
#include "widgets/CWidget.h"

namespace {

// The outline's colour for an interface colour, with the alpha of `line`.
CPixel LineColourFor(CPixel colour, CPixel line)
{
    float h = 0, l = 0, s = 0, r = 0, g = 0, b = 0;
    CColourSpace::RGBtoHLS(colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f, h, l, s);
    uint32_t rgb = 0xCCCCCCu;
    // A grey has no hue to keep, so zero saturation leaves the fixed CCCCCC. Any other colour
    // keeps its hue and saturation at lightness 0.8: pure red FF0000 gives FF9999.
    if (s != 0) {
        CColourSpace::HLStoRGB(h, 0.8f, s, r, g, b);
        // Clamped before rounding, since a value a little above 1 would spill out of its eight
        // bits into the next channel.
        const auto byte = [](float c) { return uint32_t(RoundToInt(std::clamp(c, 0.0f, 1.0f) * 255)); };
        rgb = byte(r) << 16 | byte(g) << 8 | byte(b);
    }
    return CPixel((line.m_nValue & 0xFF000000u) | rgb);
}

} // namespace

void CXFormOverlay::SetInterfaceColour(CPixel colour)
{
    m_pxLine = LineColourFor(colour, m_pxLine);
    if (IsShown())
        InvalidateCurrentOverlayPosition(1);
}

CWidget* CXFormOverlay::Host() const
{
    return m_pCanvas ? m_pCanvas->CanvasWidget() : nullptr;
}

// --- Attaching and detaching ------------------------------------------------

int CXFormOverlay::AttachToObject(const CXFormParams& params, XFormCallback callback, void* object, int64_t value)
{
    // The interface keeps its colour opaque: no alpha, no answer.
    uint32_t colour = 0;
    (void)gCCmdTarget::GetUIData(kDataInterfaceColour, &colour, sizeof colour);
    if (colour >> 24)
        m_pxLine = LineColourFor(CPixel(colour), m_pxLine);
    // Another object is detached first, which gives back its saved tool before the tool is read
    // anew for this one.
    if (m_pObject && m_pObject != object)
        DetachFrom(m_pObject, 0);
    // Read only for a fresh attachment. When the same object attaches again, the current tool may
    // be the move tool this overlay selected, and saving that would lose the one to go back to.
    if (!m_pObject) {
        m_nSavedTool = 0;
        (void)gCCmdTarget::GetBackboneData(kDataCurrentToolType, &m_nSavedTool, sizeof m_nSavedTool);
    }
    CCanvas* canvas = nullptr;
    (void)gCCmdTarget::GetBackboneData(int(kCanvasItself), &canvas, sizeof canvas);
    if (canvas)
        m_pCanvas = canvas;
    m_pObject = object;
    m_nContext = value;
    m_pfnCallback = callback;
    if (m_nSavedTool != kMoveTool)
        (void)gCCmdTarget::SetBackboneData(kDataSelectTool, nullptr, kMoveTool);
    CXFormParams p = params;
    const gCRRect& b = p.m_rcBounds;
    const gCRPoint corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    // Without the corners flag the caller's corners are replaced by the bounds moved by the
    // offset, clockwise from the top left: bounds 0,0 to 100,50 with offset 10,5 give 10,5, 110,5,
    // 110,55 and 10,55.
    if (!(p.m_nFlags & CXFormParams::kFlagCorners))
        for (int k = 0; k < 4; ++k)
            p.m_aCorners[k] = gCRPoint{corners[k].x + p.m_ptOffset.x, corners[k].y + p.m_ptOffset.y};
    const int fNotAll = (p.m_nFlags & CXFormParams::kFlagAllLayers) ? 0 : 1;
    (void)gCCmdTarget::SetBackboneData(kDataOverlayAttached, nullptr, fNotAll);
    // Both records are set, corners included, before the first callback, because Cancel goes back
    // to m_sStartParams.
    m_sStartParams = m_sParams = p;
    (void)DoXFormProc(kStateDragStart);
    m_nVisible = 255;
    m_fChanging = false;
    const int rc = UpdateHostWithChangedParams(1);
    // DoXFormProc raises this flag during the update, so it is lowered once more; left up, the new
    // outline would be drawn dim.
    m_fChanging = false;
    if (CWidget* host = Host())
        host->SetFocus(0);
    (void)gCCmdTarget::SetUIData(kDataOverlayShown, nullptr, 0);
    InvalidateCurrentOverlayPosition(1);
    return rc;
}

void CXFormOverlay::DetachFrom(void* object, int redraw)
{
    if (!object || !m_pObject)
        return;
    // Must come while m_pObject is still set, since InvalidateOldOverlayPosition does nothing
    // without it.
    if (m_fOldValid)
        InvalidateOldOverlayPosition();
    // Hidden before the end is reported, so IsShown is false inside that callback and a nested
    // Commit, Cancel or EndEdit does not call the object again.
    m_nVisible = 0;
    if (object == m_pObject) {
        (void)DoXFormProc(kStateEnd);
        m_pObject = nullptr;
        m_pfnCallback = nullptr;
    }
    if (CWidget* host = Host()) {
        if (CBackdrop* backdrop = host->Backdrop())
            backdrop->SetFocus(0);
        if (redraw)
            host->PassRedraw();
    }
    m_fOldValid = false;
    m_fChanging = false;
    m_Drag.nComponent = xformgeometry::kNone;
    RestoreTool();
}

void CXFormOverlay::RestoreTool()
{
    // With the move tool current at attachment no tool was switched, so only the detachment is
    // announced. Zero means that no tool was saved.
    if (m_nSavedTool == kMoveTool)
        (void)gCCmdTarget::SetBackboneData(kDataOverlayAttached, nullptr, 1);
    else if (m_nSavedTool != 0)
        (void)gCCmdTarget::SetBackboneData(kDataSelectTool, nullptr, m_nSavedTool);
    // Cleared so that a later call without a new attachment selects nothing.
    m_nSavedTool = 0;
}

void CXFormOverlay::Commit()
{
    (void)gCCmdTarget::SetUIData(kDataOverlayEnded, nullptr, 1);
    if (!IsShown())
        return;
    (void)DoXFormProc(kStateApply);
    // The apply callback may have detached the overlay already; m_pObject is then null and this
    // returns at once.
    DetachFrom(m_pObject, 1);
}

void CXFormOverlay::Cancel()
{
    (void)gCCmdTarget::SetUIData(kDataOverlayEnded, nullptr, 0);
    if (!IsShown())
        return;
    // The callback gets a copy, because it can write to the record it is handed and m_sStartParams
    // is still needed afterwards.
    CXFormParams start = m_sStartParams;
    (void)DoXFormProc(kStateCancel, &start);
    m_sParams = m_sStartParams;
    DetachFrom(m_pObject, 1);
}

// Unlike Commit and Cancel this sends no kDataOverlayEnded, which tells of ends the overlay itself
// brings about.
void CXFormOverlay::EndEdit(bool apply)
{
    if (!IsShown() || m_fInCallback)
        return;
    (void)DoXFormProc(apply ? kStateApply : kStateCancel);
    if (m_pObject)
        DetachFrom(m_pObject, 1);
}

void CXFormOverlay::SetVisibility(int visible, int redraw)
{
    CWidget* host = Host();
    if (!host)
        return;
    // Only a real change is reported to the object; showing a shown overlay or hiding a hidden one
    // at most redraws.
    if (visible && m_pObject && m_pfnCallback && !m_nVisible) {
        m_nVisible = 255;
        m_fChanging = false;
        InvalidateCurrentOverlayPosition(0);
        (void)DoXFormProc(kStateVisibility);
    } else if (!visible && m_nVisible) {
        // The area is marked while m_fOldValid still holds. The flag then drops, so that later
        // changes do not mark an outline that is no longer there.
        InvalidateOldOverlayPosition();
        m_nVisible = 0;
        m_fOldValid = false;
        if (m_pObject && m_pfnCallback)
            (void)DoXFormProc(kStateVisibility);
    }
    if (redraw)
        host->PassRedraw();
}

// --- Changes ------------------------------------------------------------------------

int CXFormOverlay::DoXFormProc(int code, CXFormParams* params)
{
    if (!m_pObject || !m_pfnCallback)
        return 0;
    m_fInCallback = true;
    // The first report of a run of changes marks the old outline and raises m_fChanging, which
    // dims the drawing. The end of the drag lowers it and redraws at full strength.
    if (!m_fChanging) {
        InvalidateOldOverlayPosition();
        m_fChanging = true;
    } else if (code == kStateDragEnd) {
        m_fChanging = false;
        InvalidateCurrentOverlayPosition(1);
    }
    // Without a record of its own the call hands over m_sParams itself, so the object can correct
    // the live record in place.
    const int rc = m_pfnCallback(m_pObject, m_nContext, params ? *params : m_sParams, code);
    m_fInCallback = false;
    return rc;
}

int CXFormOverlay::Change(const CXFormParams& params, int state)
{
    if (!m_pObject || !m_pfnCallback)
        return 0;
    m_sParams = params;
    // The callback may end the transform and detach the overlay under us.
    const int rc = DoXFormProc(state);
    if (m_pObject)
        InvalidateCurrentOverlayPosition(1);
    return rc;
}

int CXFormOverlay::UpdateHostWithChangedParams(int redraw)
{
    if (!m_pObject || !m_pfnCallback)
        return 0;
    // The offset is rounded and its sub-pixel part then added back: 10.6 with a part of 0.25
    // becomes 11.25. While that part is under one half, a second pass gives 11.25 again.
    if (m_fPixelSnap) {
        m_sParams.m_ptOffset.x = float(RoundToInt(m_sParams.m_ptOffset.x)) + m_sParams.m_ptSubPixel.x;
        m_sParams.m_ptOffset.y = float(RoundToInt(m_sParams.m_ptOffset.y)) + m_sParams.m_ptSubPixel.y;
    }
    CXFormParams before = m_sParams;
    // Old and new positions are marked without a redraw, so the single PassRedraw below paints
    // both together.
    InvalidateOldOverlayPosition();
    InvalidateCurrentOverlayPosition(0);
    const int rc = DoXFormProc(kStateChanged);
    // The object may have corrected the record or detached the overlay. A corrected record moves
    // the outline, so its place is marked a second time.
    if (m_pObject && std::memcmp(&before, &m_sParams, sizeof before) != 0) {
        InvalidateOldOverlayPosition();
        InvalidateCurrentOverlayPosition(0);
    }
    if (CWidget* host = Host(); redraw && host)
        host->PassRedraw();
    (void)gCCmdTarget::SetUIData(kDataOverlayChanged, nullptr, int64_t(reinterpret_cast<intptr_t>(&m_sParams)));
    // Restarts the wait after which Heartbeat brightens the outline.
    m_timLastChange.StartTimer();
    return rc;
}

// --- The outline in the view ------------------------------------------------------

gCRPoint CXFormOverlay::ViewOf(gCRPoint canvasPoint) const
{
    // Needs m_pCanvas: InvalidateCurrentOverlayPosition gets here only after Host has found a
    // canvas.
    CTabletPoint p;
    p.x = canvasPoint.x;
    p.y = canvasPoint.y;
    m_pCanvas->UnTranslate(p);
    return gCRPoint{p.x, p.y};
}

// The way back from ViewOf, for pointer positions. It needs m_pCanvas too, which Drag makes sure
// of through Active.
gCRPoint CXFormOverlay::CanvasOf(gCPoint view) const
{
    CTabletPoint p;
    p.x = float(view.x);
    p.y = float(view.y);
    m_pCanvas->Translate(p);
    return gCRPoint{p.x, p.y};
}

// Fills the points that Render and Outline read. Neither works them out again, so a change of the
// record or the view must pass through InvalidateCurrentOverlayPosition before it is drawn or hit.
void CXFormOverlay::ComputeViewPoints()
{
    gCRPoint corners[4];
    xformgeometry::Corners(m_sParams, m_sParams.m_rPerspective, corners);
    for (int k = 0; k < 4; ++k)
        m_aViewPoints[k] = ViewOf(corners[k]);
}

xformgeometry::SOutline CXFormOverlay::Outline() const
{
    xformgeometry::SOutline o;
    std::memcpy(o.aCorners, m_aViewPoints, sizeof o.aCorners);
    // The view's turn adds to the object's, so that hits and cursors follow what is seen: 30 in a
    // view turned by 15 counts as 45.
    o.rTurns = m_sParams.m_rRotation + (m_pCanvas ? m_pCanvas->Rotation() : 0.0f);
    o.rZoom = m_pCanvas ? m_pCanvas->Scale() : 1.0f;
    o.nFlags = m_sParams.m_nFlags;
    o.fFreeCorners = FreeCorners();
    return o;
}

bool CXFormOverlay::FreeCorners() const
{
    // A layer's perspective transform shares the side handles' bit.
    const int32_t f = m_sParams.m_nFlags;
    return (f & CXFormParams::kFlagCorners) && !(f & CXFormParams::kFlagPerspective);
}

// Works out the outline afresh, marks it and keeps it as the old position, so the next move knows
// what to erase. While hidden or detached it only passes on the redraw.
void CXFormOverlay::InvalidateCurrentOverlayPosition(int redraw)
{
    CWidget* host = Host();
    if (!host)
        return;
    if (m_pObject && m_pfnCallback && m_nVisible) {
        ComputeViewPoints();
        InvalidateOutline(m_aViewPoints);
        std::memcpy(m_aOldViewPoints, m_aViewPoints, sizeof m_aOldViewPoints);
        m_fOldValid = true;
    }
    if (redraw)
        host->PassRedraw();
}

void CXFormOverlay::InvalidateOldOverlayPosition()
{
    if (m_fOldValid && m_pObject && Host())
        InvalidateOutline(m_aOldViewPoints);
}

// Each side three pixels wide, and every handle's box, turned any way.
void CXFormOverlay::InvalidateOutline(const gCRPoint points[4])
{
    CWidget* host = Host();
    // The corner of a turned square lies up to 1.414 half-sides from its centre, so 1.5 covers a
    // handle at any angle, with two pixels to spare.
    const float reach = xformgeometry::kHandleHalf * 1.5f + 2;
    for (int k = 0; k < 4; ++k) {
        const gCRPoint a = points[k], b = points[(k + 1) % 4];
        CLine::InvalidateLine(a, b, 3, host, 0);
        // Each round takes a corner and the middle of the side after it, so four rounds reach all
        // eight handle places.
        for (const gCRPoint& c : {a, gCRPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}})
            host->InvalidateArea(gCRect{RoundToInt(c.x - reach), RoundToInt(c.y - reach),
                                           RoundToInt(c.x + reach), RoundToInt(c.y + reach)},
                                    0);
    }
}

void CXFormOverlay::Nudge(gCRPoint by)
{
    // Offset and corners move by the same step, in canvas pixels whatever the zoom; moving one
    // alone would leave the record with two different positions.
    m_sParams.m_ptOffset = gCRPoint{m_sParams.m_ptOffset.x + by.x, m_sParams.m_ptOffset.y + by.y};
    for (gCRPoint& c : m_sParams.m_aCorners)
        c = gCRPoint{c.x + by.x, c.y + by.y};
    (void)UpdateHostWithChangedParams(1);
}
