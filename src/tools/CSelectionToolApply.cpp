// The pipeline that writes a finished shape into the canvas's selection
// mask, for the drag and for script playback: the addition modes, the
// temporary coverage image, feathering and the has-selection flag.
#include "tools/CSelectionTool.h"
#include "tools/CStrokeRecorder.h"
#include "tools/CSelectionUtils.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/CCursorHost.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "raster/CBlur.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "tools/CSelectionRowWriter.h"
#include "widgets/CWidget.h"

namespace {

constexpr int kIdCommitStencilEdit = int(0xFF0010B6);
constexpr float kHalfPi = kTwoPi / 4;

// A value a shared script may carry as a coordinate or a radius.
bool Sane(float v) { return std::isfinite(v) && std::fabs(v) <= CSelectionTool::kMaxCoordinate; }
// Both coordinates must pass. NaN and infinity fail the finite test, so no later arithmetic on a
// script's point starts from them.
bool Sane(const gCRPoint& p) { return Sane(p.x) && Sane(p.y); }

} // namespace

// The marquee's edge map is the selection utilities' to rebuild; what the
// tool itself owes the screen is a redraw of the canvas.
int CSelectionTool::ShowSelection(CCanvas* pCanvas)
{
    // The result is held while the redraw is requested, so the canvas is repainted even when the
    // edge map update fails and the caller still gets the error.
    const int rc = CSelectionUtils::UpdateBackdropSelectionEdgeMap(pCanvas, CSelectionUtils::BackdropOf(pCanvas));
    if (CWidget* pWidget = pCanvas ? pCanvas->CanvasWidget() : nullptr)
        pWidget->InvalidateClient(1);
    return rc;
}

// Combines new coverage n with existing coverage e, both 0 to 255; a larger e would wrap the
// unsigned 255 - e. With n and e both 128, add gives 128 + 128 * 127 / 255 = 191 and intersect
// gives 64. Subtract stops at 0, and an unknown mode yields 0.
uint16_t CSelectionTool::CombineCoverage(int32_t mode, uint32_t n, uint32_t e)
{
    switch (mode) {
    case kReplace: return uint16_t(n);
    case kAdd: return uint16_t(e + n * (255 - e) / 255);
    case kSubtract: return uint16_t(e > n ? e - n : 0);
    case kDifference: return uint16_t(n > e ? n - e : e - n);
    case kIntersect: return uint16_t(e * n / 255);
    default: return 0;
    }
}

// Uses m_pCanvas without a null test, so callers check it first, as SetSelection does. Translate
// rewrites the sample in place.
gCRPoint CSelectionTool::ViewToCanvas(gCRPoint pt) const
{
    CTabletPoint sample;
    sample.x = pt.x;
    sample.y = pt.y;
    m_pCanvas->Translate(sample);
    return gCRPoint{sample.x, sample.y};
}

// Turns the drag's view points into canvas geometry, records it and passes it to WriteShape. A box
// shape takes a and b as opposite corners, the wand uses a alone, and polygon and freehand ignore
// both and read the cursor host's outline.
int CSelectionTool::SetSelection(gCRPoint a, gCRPoint b)
{
    if (!m_pCanvas || m_nShape == kBrush)
        return kErrNone;
    SShape shape;
    shape.nShape = m_nShape;
    switch (m_nShape) {
    case kRectangle: {
        // The corners run row by row, not around the perimeter. Each is translated on its own
        // because a rotated view turns the box into a tilted rectangle on the canvas.
        const gCRPoint view[4] = {{a.x, a.y}, {b.x, a.y}, {a.x, b.y}, {b.x, b.y}};
        for (int i = 0; i < 4; ++i)
            shape.aCorners[i] = ViewToCanvas(view[i]);
        break;
    }
    case kEllipse: {
        shape.ptCentre = ViewToCanvas(gCRPoint{(a.x + b.x) / 2, (a.y + b.y) / 2});
        // View lengths are divided by the scale, then halved into radii: 200 view pixels at scale
        // 2 give a radius of 50 canvas pixels.
        const float w = std::fabs(b.x - a.x) / m_pCanvas->Scale() / 2;
        const float h = std::fabs(b.y - a.y) / m_pCanvas->Scale() / 2;
        shape.r1 = std::max(w, h);
        shape.r2 = std::min(w, h);
        // Rotation is counted in whole turns. As r1 is the larger radius, a box at least as tall
        // as wide needs a quarter turn less: w = 30, h = 50 gives r1 = 50, r2 = 30 and, unrotated,
        // minus a quarter turn.
        float angle = m_pCanvas->Rotation() * kTwoPi - (h >= w ? kHalfPi : 0);
        if (angle >= kTwoPi)
            angle -= kTwoPi;
        else if (angle <= -kTwoPi)
            angle += kTwoPi;
        shape.rAngle = angle;
        break;
    }
    case kWand: shape.ptCentre = ViewToCanvas(a); break;
    case kPolygon:
    case kFreehand:
        // A point that cannot be stored ends the call here, before anything is recorded or the
        // mask is touched.
        for (int i = 0; i < CCursorHost::Get().LineProxy().GetSize(); ++i)
            if (int rc = shape.aOutline.Add(ViewToCanvas(CCursorHost::Get().LineProxy()[i])))
                return rc;
        // Freehand outlines are recorded as polygons too, in canvas coordinates. The recorder's
        // result is dropped so that a failed recording does not stop the selection.
        if (m_pRecorder && m_pRecorder->Recording())
            (void)m_pRecorder->ScriptSelectionPolygon(shape.aOutline, m_nAdditionMode);
        break;
    default: break;
    }
    if (m_pRecorder && m_pRecorder->Recording()) {
        if (m_nShape == kRectangle)
            (void)m_pRecorder->ScriptSelectionRectangle(shape.aCorners, m_nAdditionMode);
        else if (m_nShape == kEllipse)
            (void)m_pRecorder->ScriptSelectionEllipse(shape.ptCentre, shape.r1, shape.r2, shape.rAngle, m_nAdditionMode);
        else if (m_nShape == kWand)
            (void)m_pRecorder->ScriptSelectionWand(shape.ptCentre, m_nAdditionMode);
    }
    return WriteShape(m_pCanvas, shape, m_nAdditionMode, m_rFeather > kMinFeather || m_nShape == kWand);
}

// Draws the shape into a temporary image or straight into the mask, merges the temporary, then
// updates the flag and the marquee. Undo protection opens before the first write to the mask. A
// null canvas counts as success with nothing done.
int CSelectionTool::WriteShape(CCanvas* pCanvas, SShape& shape, int32_t mode, bool fTemporary)
{
    if (!pCanvas)
        return kErrNone;
    (void)SetUIData(kIdCommitStencilEdit, nullptr, 0);
    CImage16* pMask = pCanvas->MaskImage();
    std::unique_ptr<CImage16> pTemporary;
    if (fTemporary && pMask) {
        pTemporary = std::make_unique<CImage16>();
        // Without a temporary, shapes other than the wand are drawn straight into the mask, and
        // DoFeathering returns at once for the null image.
        if (pTemporary->Create(pMask->Width(), pMask->Height()) != kErrNone)
            pTemporary.reset();
    }
    // The wand's raw coverage must never reach the mask itself.
    if (!pTemporary && shape.nShape == kWand)
        return kErrOutOfMemory;
    CImNav16 target(pTemporary ? pTemporary.get() : pMask);
    if (!target.m_pData)
        return kErrOutOfMemory;
    if (int rc = pCanvas->StartProtect(kUndoSelection))
        return rc;
    CCanvas::CCanvasUndoProtector protector(pCanvas);
    const int32_t nSavedMode = m_nAdditionMode;
    // DoFeathering reads the mode from the member, so it is swapped for the length of the drawing
    // and restored on success and failure alike. With no selection in force every mode becomes
    // replace, so the shape is not combined with what the mask still holds.
    m_nAdditionMode = pCanvas->m_fHasSelectionMask ? mode : kReplace;
    int hasSelection = 0;
    int rc = DrawShape(shape, target, pTemporary ? 1 : 0, hasSelection);
    if (rc == kErrNone)
        rc = DoFeathering(pTemporary.get(), target, hasSelection);
    m_nAdditionMode = nSavedMode;
    if (rc == kErrNone) {
        pCanvas->SetHasSelectionMask(hasSelection);
        rc = ShowSelection(pCanvas);
    }
    // End is called on failure as well, and the earlier error takes precedence over its result.
    const int rcEnd = protector.End();
    return rc != kErrNone ? rc : rcEnd;
}

// The wand gets neither raw nor hasSelection: WriteShape always gives it a temporary, and
// DoFeathering then sets the flag.
int CSelectionTool::DrawShape(SShape& shape, CImNav16& target, int raw, int& hasSelection)
{
    switch (shape.nShape) {
    case kRectangle: return SetRectangleSelection(shape.aCorners, target, raw, hasSelection);
    case kEllipse: return SetEllipseSelection(shape.ptCentre, shape.r1, shape.r2, shape.rAngle, target, raw, hasSelection);
    case kPolygon:
    case kFreehand:
        if (shape.aOutline.GetSize() == 0)
            return kErrNone;
        return SetPolygonSelection(shape.aOutline, target, raw, hasSelection);
    case kWand: return SetMagicWandSelection(shape.ptCentre, target);
    default: return kErrNone;
    }
}

// Blurs the temporary when the feather is large enough, then merges it row by row into the mask.
// It finds the mask through m_pCanvas, which must therefore be the canvas WriteShape was given.
int CSelectionTool::DoFeathering(CImage16* pImage, CImNav16& nav, int& hasSelection)
{
    if (!pImage)
        return kErrNone;
    if (m_rFeather > kMinFeather)
        (void)CBlur::GaussianBlur(pImage, m_rFeather * 100);
    CImNav16 mask(m_pCanvas ? m_pCanvas->MaskImage() : nullptr);
    if (!mask.m_pData || mask.m_nWidth != nav.m_nWidth || mask.m_nHeight != nav.m_nHeight)
        return kErrOutOfMemory;
    CSelectionRowWriter writer(m_pCanvas, mask, 0, m_nAdditionMode, false);
    for (int32_t y = 0; y < mask.m_nHeight; ++y)
        writer.Put(y, nav.Row(y));
    // Read after the last row, so the flag reflects the whole merged mask and replaces any value
    // DrawShape left.
    hasSelection = writer.HasSelection();
    return writer.Error();
}

// Script playback acts on the backbone's active canvas, not the tool's.
int CSelectionTool::ScriptShape(SShape& shape, int mode)
{
    // DoFeathering needs the member set. It is null afterwards, so an interactive press must set
    // it again, as HandleCanvasDragLoop does.
    m_pCanvas = ActiveCanvas();
    const int rc = WriteShape(m_pCanvas, shape, mode, m_rFeather > kMinFeather || shape.nShape == kWand);
    m_pCanvas = nullptr;
    return rc;
}

int CSelectionTool::ScriptDoSelectionRectangle(const gCRPoint* corners, int mode)
{
    // The corners must be four points in canvas pixels, in the row-by-row order SetSelection uses.
    // The null test has to precede the walk over them.
    if (!ActiveCanvas() || !corners || !std::all_of(corners, corners + 4, [](const gCRPoint& p) { return Sane(p); }))
        return kErrBadParam;
    SShape shape;
    shape.nShape = kRectangle;
    std::copy(corners, corners + 4, shape.aCorners);
    return ScriptShape(shape, mode);
}

int CSelectionTool::ScriptDoSelectionEllipse(const gCRPoint& centre, float r1, float r2, float angle, int mode)
{
    if (!ActiveCanvas() || !Sane(centre) || !Sane(r1) || !Sane(r2) || !Sane(angle))
        return kErrBadParam;
    SShape shape;
    shape.nShape = kEllipse;
    shape.ptCentre = centre;
    shape.r1 = r1;
    shape.r2 = r2;
    shape.rAngle = angle;
    return ScriptShape(shape, mode);
}

// A shared script's outline is capped and checked, and closed when it is not.
int CSelectionTool::ScriptDoSelectionPolygon(gCArray<gCRPoint>& outline, int mode)
{
    const int32_t nCount = outline.GetSize();
    const gCRPoint* pPoints = outline.GetData();
    // The count is tested before the points are walked. An empty outline passes, since all_of
    // holds for an empty range.
    if (!ActiveCanvas() || nCount > kMaxPolygonPoints ||
        !std::all_of(pPoints, pPoints + nCount, [](const gCRPoint& p) { return Sane(p); }))
        return kErrBadParam;
    SShape shape;
    shape.nShape = kPolygon;
    for (int32_t i = 0; i < nCount; ++i)
        if (int rc = shape.aOutline.Add(pPoints[i]))
            return rc;
    // The comparison is exact: an open triangle of three points becomes four, while a single point
    // equals itself and is not repeated.
    if (nCount > 0 && (pPoints[0].x != pPoints[nCount - 1].x || pPoints[0].y != pPoints[nCount - 1].y))
        if (int rc = shape.aOutline.Add(pPoints[0]))
            return rc;
    return ScriptShape(shape, mode);
}

int CSelectionTool::ScriptDoSelectionWand(const gCRPoint& point, int mode)
{
    if (!ActiveCanvas() || !Sane(point))
        return kErrBadParam;
    SShape shape;
    shape.nShape = kWand;
    shape.ptCentre = point;
    return ScriptShape(shape, mode);
}
