/*
 * Shows a container's content scaled and turned about a centre. m_ptCentre, m_rScale and
 * m_rRotation define the mapping, which the conversions apply in both directions. Changes to size,
 * rotation or scale mark m_fNeedsRebuild and lead to RebuildContents, which fits this widget's
 * rectangle round the turned outline, resamples when needed and invalidates the parent. Changes to
 * the content take another path: PassRedraw has the container's dirty areas composited into its
 * image, the pyramid brought up to date and the slices rebuilt for the dirty bounds.
 */
#include "widgets/CXFormWidget.h"
#include "widgets/WidgetRects.h"
#include "widgets/XFormRounding.h"

#include <algorithm>
#include <cmath>

#include "base/CLine.h"
#include "base/gFourCC.h"
#include "base/gMaths.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav.h"

using XForm::Round;
using XForm::Trunc;

namespace {

// Rotations are kept as fractions of a turn, so 0.25 times this is a quarter turn in radians.
constexpr double kTwoPi = 6.283185307179586;



// Rotates about the origin, with the angle in radians. As y grows downwards, a positive angle
// turns clockwise on screen: a quarter turn takes (1, 0) to (0, 1).
gCRPoint Turn(gCRPoint p, double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return gCRPoint{float(c * p.x - s * p.y), float(s * p.x + c * p.y)};
}

void Bounds(const gCRPoint* corners, float& minX, float& minY, float& maxX, float& maxY)
{
    minX = maxX = corners[0].x;
    minY = maxY = corners[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y), maxY = std::max(maxY, corners[i].y);
    }
}

} // namespace

CXFormWidget::CXFormWidget()
{
    InitSinCosLut();
    m_pImage = new CImage;
    SetClientColour(CPixel(0x00FFFFFF), 0);
    EnableEvent(0xFFFFFFFF, 0);
    m_wgContainer.m_pOwner = this;
    m_wgContainer.SetClientColour(CPixel(0x00FFFFFF), 0);
    m_wgContainer.EnableEvent(0xFFFFFFFF, 0);
    m_wgContainer.SetCanGetFocus(0);
    m_wgContainer.SetVisibility(1, 0);
}

// The content goes with the container, before the image widget.
CXFormWidget::~CXFormWidget()
{
    m_wgContainer.DestroyChildren();
}

uint32_t CXFormWidget::TypeID() const
{
    return gFourCC("xfwg");
}

// --- The transform

gCRPoint CXFormWidget::LocalCentre() const
{
    // Outside Managing() the centre shares the coordinates of m_rRect, so the rectangle's corner
    // is taken off: a centre at (150, 80) in a rectangle starting at (100, 50) is locally (50,
    // 30).
    if (Managing())
        return m_ptCentre;
    return gCRPoint{m_ptCentre.x - float(m_rRect.left), m_ptCentre.y - float(m_rRect.top)};
}

// Scales about the container's middle, turns, then shifts to the local centre. In a 100 by 100
// container at scale 2 and a quarter turn, (75, 50) is 25 right of the middle, scales to (50, 0),
// turns to (0, 50) and lands 50 below the centre.
gCRPoint CXFormWidget::ContainerToLocal(const gCRPoint& p) const
{
    const gCRPoint c = LocalCentre();
    const gCRPoint q = Turn(gCRPoint{m_rScale * (p.x - float(m_wgContainer.Width()) / 2),
                                     m_rScale * (p.y - float(m_wgContainer.Height()) / 2)},
                            kTwoPi * m_rRotation);
    return gCRPoint{q.x + c.x, q.y + c.y};
}

// Undoes ContainerToLocal in reverse order: shift, turn back, divide. The scale must not be 0; the
// lower limit in SetScale keeps it above that.
gCRPoint CXFormWidget::LocalToContainer(const gCRPoint& p) const
{
    const gCRPoint c = LocalCentre();
    const gCRPoint q = Turn(gCRPoint{p.x - c.x, p.y - c.y}, -kTwoPi * m_rRotation);
    return gCRPoint{q.x / m_rScale + float(m_wgContainer.Width()) / 2, q.y / m_rScale + float(m_wgContainer.Height()) / 2};
}

namespace {

template <class F>
void MapCorners(gCRPoint* corners, const gCRRect& r, F map)
{
    // The corners go round the rectangle, so neighbours in the array remain joined by an edge
    // after mapping.
    const gCRPoint in[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (int i = 0; i < 4; ++i)
        corners[i] = map(in[i]);
}

gCRRect BoundingBox(const gCRPoint* corners)
{
    gCRRect r;
    Bounds(corners, r.left, r.top, r.right, r.bottom);
    return r;
}

} // namespace

void CXFormWidget::ContainerToLocal(gCRPoint* corners, const gCRRect& rect) const
{
    MapCorners(corners, rect, [this](gCRPoint p) { return ContainerToLocal(p); });
}

void CXFormWidget::LocalToContainer(gCRPoint* corners, const gCRRect& rect) const
{
    MapCorners(corners, rect, [this](gCRPoint p) { return LocalToContainer(p); });
}

// Gives the upright box round the turned corners, which can be larger than the area itself, so a
// round trip need not restore the rectangle: at an eighth of a turn and scale 1, a 10 by 10 square
// gives a box about 14.1 wide, and mapping that back gives 20.
gCRRect CXFormWidget::ContainerToLocal(const gCRRect& rect) const
{
    gCRPoint corners[4];
    ContainerToLocal(corners, rect);
    return BoundingBox(corners);
}

gCRRect CXFormWidget::LocalToContainer(const gCRRect& rect) const
{
    gCRPoint corners[4];
    LocalToContainer(corners, rect);
    return BoundingBox(corners);
}

// The pin is stored as its scaled and turned offset from the centre. This undoes both and returns
// a fraction of the container, with (0.5, 0.5) as the middle. The container must have a size,
// since the result is divided by it.
gCRPoint CXFormWidget::TransformationPin() const
{
    const gCRPoint q = Turn(m_ptPinOffset, -kTwoPi * m_rRotation);
    const float w = float(m_wgContainer.Width()), h = float(m_wgContainer.Height());
    return gCRPoint{q.x / m_rScale / w + 0.5f, q.y / m_rScale / h + 0.5f};
}

// Moves the pin without moving the content. For an unturned 200 by 100 container at scale 2, (1,
// 0.5) is stored as the offset (200, 0).
void CXFormWidget::SetTransformationPin(const gCRPoint& p)
{
    const float w = float(m_wgContainer.Width()), h = float(m_wgContainer.Height());
    m_ptPinOffset = Turn(gCRPoint{(p.x - 0.5f) * w * m_rScale, (p.y - 0.5f) * h * m_rScale}, kTwoPi * m_rRotation);
}

int CXFormWidget::SendFloat(int id, float& value)
{
    return gCCmdTarget::SetUIData(id, &value, sizeof value);
}

// A width or height of 0 would make the scale infinite: refused.
int CXFormWidget::RebuildOrRedraw(int rebuild, int redraw)
{
    if (rebuild)
        return RebuildContents(redraw);
    if (redraw)
        PassRedraw();
    return kErrNone;
}

int CXFormWidget::SetContainerSize(int width, int height, int redraw)
{
    CRedrawer redrawer(this, redraw);
    if (width <= 0 || height <= 0)
        return kErrBadParam;
    if (m_wgContainer.Width() == width && m_wgContainer.Height() == height)
        return kErrNone;
    if (const int rc = m_wgContainer.SetSize(width, height, 0))
        return rc;
    m_fNeedsRebuild = 1;
    m_ptCentre = gCRPoint{float((m_rRect.right + m_rRect.left) >> 1), float((m_rRect.bottom + m_rRect.top) >> 1)};
    // The starting scale comes from the widths alone: a widget 300 wide with a container 600 wide
    // starts at 0.5. A widget without a size starts at 1.
    float scale = Width() && Height() ? float(Width()) / float(width) : 1.0f;
    if (const int rc = SendFloat(kDataScale, scale))
        return rc;
    m_rScale = scale;
    // Lies outside the range SetRotation produces, so the call below sees a change even if the
    // rotation was already 0 and sends the value again.
    m_rRotation = -1.0e23f;
    // SetRotation takes over the redraw request from here.
    redrawer.m_fArmed = 0;
    if (const int rc = SetRotation(0.0f, 0, 1, redraw))
        return rc;
    return kErrNone;
}

int CXFormWidget::ResizeContainer(int width, int height, int redraw)
{
    const int oldWidth = m_wgContainer.Width(), oldHeight = m_wgContainer.Height();
    // Without an old size there is no point to hold in place, so the first size goes through
    // SetContainerSize, which also resets scale and rotation.
    if (oldWidth == 0 || oldHeight == 0)
        return SetContainerSize(width, height, redraw);
    CRedrawer redrawer(this, redraw);
    if (width == oldWidth && height == oldHeight)
        return kErrNone;
    if (width <= 0 || height <= 0)
        return kErrBadParam;
    if (const int rc = m_wgContainer.SetSize(width, height, 0))
        return rc;
    m_fNeedsRebuild = 1;
    // Keeps the anchor, a fraction of the container, where it was. With anchor x at 0, scale 1 and
    // no rotation, widening from 100 to 140 moves the centre 20 to the right, so the left edge
    // stays put.
    const gCRPoint d{(m_ptResizeAnchor.x - 0.5f) * float(width - oldWidth) * m_rScale,
                     (m_ptResizeAnchor.y - 0.5f) * float(height - oldHeight) * m_rScale};
    const gCRPoint turned = Turn(d, kTwoPi * m_rRotation);
    m_ptCentre = gCRPoint{m_ptCentre.x - turned.x, m_ptCentre.y - turned.y};
    return RebuildContents(0);
}

int CXFormWidget::SetRotation(float rotation, int keepPin, int rebuild, int redraw)
{
    // Reduces the rotation to the range from 0 up to but not including 1: 1.25 becomes 0.25 and
    // -0.25 becomes 0.75.
    float r = rotation - std::trunc(rotation);
    if (r < 0)
        r += 1.0f;
    if (!(r < 1.0f)) // a tiny negative rotation rounds up to a whole turn
        r = 0.0f;
    if (r != m_rRotation) {
        m_fNeedsRebuild = 1;
        // The pin stays fixed and the centre circles it. With the centre at (100, 100) and the
        // offset (50, 0), a further quarter turn keeps the pin at (150, 100), makes the offset (0,
        // 50) and puts the centre at (150, 50). The negative value left by SetContainerSize is no
        // angle to turn from.
        if (keepPin && m_rRotation >= 0) {
            const double angle = double(r - m_rRotation) * kTwoPi;
            const gCRPoint pin{m_ptCentre.x + m_ptPinOffset.x, m_ptCentre.y + m_ptPinOffset.y};
            m_ptPinOffset = Turn(m_ptPinOffset, angle);
            m_ptCentre = gCRPoint{pin.x - m_ptPinOffset.x, pin.y - m_ptPinOffset.y};
        }
        if (const int rc = SendFloat(kDataRotation, r))
            return rc;
        m_rRotation = r;
    }
    return RebuildOrRedraw(rebuild, redraw);
}

int CXFormWidget::SetScale(float scale, int keepPin, int rebuild, int redraw)
{
    const float side = float(std::max(m_wgContainer.Width(), m_wgContainer.Height()));
    // Keeps the container's longer side at 20 pixels or more: for a side of 400 the lowest scale
    // is 0.05. An empty container has no side to divide by.
    scale = std::max(scale, side < 1 ? 0.001f : 20.0f / side);
    if (scale != m_rScale) {
        m_fNeedsRebuild = 1;
        if (keepPin) {
            const gCRPoint pin{m_ptCentre.x + m_ptPinOffset.x, m_ptCentre.y + m_ptPinOffset.y};
            const float k = scale / m_rScale;
            m_ptCentre = gCRPoint{float(Round(pin.x - m_ptPinOffset.x * k)), float(Round(pin.y - m_ptPinOffset.y * k))};
            // Taken from the rounded centre instead of scaling the old offset, so that centre plus
            // offset still gives the pin.
            m_ptPinOffset = gCRPoint{pin.x - m_ptCentre.x, pin.y - m_ptCentre.y};
        }
        if (const int rc = SendFloat(kDataScale, scale))
            return rc;
        m_rScale = scale;
    }
    return RebuildOrRedraw(rebuild, redraw);
}

int CXFormWidget::SetOrigin(const gCRPoint& centre, int rebuild, int redraw)
{
    // A move does not mark m_fNeedsRebuild, because the samples stay valid; RebuildContents marks
    // it itself if the pixel size changes. The pin moves along, being stored relative to the
    // centre.
    m_ptCentre = centre;
    return RebuildOrRedraw(rebuild, redraw);
}

int CXFormWidget::SetOriginRelative(const gCRPoint& delta, int rebuild, int redraw)
{
    return SetOrigin(gCRPoint{m_ptCentre.x + delta.x, m_ptCentre.y + delta.y}, rebuild, redraw);
}

// --- Layout of the transformed content

// The container grown by a pixel on every side, turned and scaled about the centre.
void CXFormWidget::Outline(gCRPoint* corners, gCRPoint centre) const
{
    const float hw = float(m_wgContainer.Width()) / 2, hh = float(m_wgContainer.Height()) / 2;
    // The extra pixel is in container units, so it shrinks and grows with the scale.
    const gCRPoint in[4] = {{-1 - hw, -1 - hh}, {hw + 1, -1 - hh}, {hw + 1, hh + 1}, {-1 - hw, hh + 1}};
    for (int i = 0; i < 4; ++i) {
        const gCRPoint q = Turn(gCRPoint{in[i].x * m_rScale, in[i].y * m_rScale}, kTwoPi * m_rRotation);
        corners[i] = gCRPoint{q.x + centre.x, q.y + centre.y};
    }
}

int CXFormWidget::ResampleAll()
{
    const gCRect all{0, 0, m_wgContainer.Width(), m_wgContainer.Height()};
    if (const int rc = RebuildContainerSlices(all, 0))
        return rc;
    return AlphaChanged(0);
}

// The old outline and the new one (or the total area's corners when the
// widget has effects) are invalidated where they cover the parent.
void CXFormWidget::InvalidateChange(const gCRPoint* newOutline, int changed)
{
    gCRPoint outline[4] = {newOutline[0], newOutline[1], newOutline[2], newOutline[3]};
    if (!SameRect(m_rTotalArea, m_rRect)) {
        const gCRect& t = m_rTotalArea;
        const gCRPoint total[4] = {{float(t.left), float(t.top)}, {float(t.right), float(t.top)},
                                   {float(t.right), float(t.bottom)}, {float(t.left), float(t.bottom)}};
        std::copy(total, total + 4, outline);
    }
    // m_aptOutline still holds the previous outline here, so the old place is invalidated before
    // the copy below replaces it.
    if (changed) {
        InvalidateSlices(m_aptOutline);
        InvalidateSlices(outline);
    }
    std::copy(outline, outline + 4, m_aptOutline);
}

int CXFormWidget::RebuildContents(int redraw)
{
    if (Managing())
        return RebuildInWindow(redraw);
    gCRPoint outline[4];
    Outline(outline, m_ptCentre);
    float minX, minY, maxX, maxY;
    Bounds(outline, minX, minY, maxX, maxY);
    // Whole pixels with a margin on each side: an outline from 10.4 to 50.6 gives 9 to 52.
    const int32_t L = Trunc(minX) - 1, T = Trunc(minY) - 1, R = Trunc(maxX) + 2, B = Trunc(maxY) + 2;
    // Detached for the moment, so that resizing and moving invalidate nothing.
    CWidget* parent = Parent();
    SetParent(nullptr);
    int changed = 0;
    if (R - L != Width() || B - T != Height()) {
        m_fNeedsRebuild = 1;
        changed = 1;
        // Pixels are divided by the UI scale because SetSize and SetPosition take unscaled units:
        // at a UI scale of 2, 300 pixels are passed as 150.
        SetSize(int(float(R - L) / UIScale()), int(float(B - T) / UIScale()), 0);
    }
    // A move alone calls for invalidation but not for resampling.
    if (L != m_rRect.left || T != m_rRect.top) {
        changed = 1;
        SetPosition(int(float(L) / UIScale()), int(float(T) / UIScale()), 0);
    }
    SetParent(parent);
    if (m_fNeedsRebuild)
        if (const int rc = ResampleAll())
            return rc;
    // Has to follow SetParent, since InvalidateSlices does nothing without a parent, and the move,
    // since the new rectangle is compared with the total area.
    InvalidateChange(outline, changed);
    if (redraw)
        PassRedraw();
    // Cleared last, so a failed ResampleAll leaves the mark set for the next rebuild.
    m_fNeedsRebuild = 0;
    return kErrNone;
}

// --- Spans and invalidation

void CXFormWidget::GetSliceMinMax(const gCRPoint* outline, float& minX, float& maxX, int firstRow, int lastRow)
{
    // Starts as an inverted range; if nothing of the outline lies in these rows, minX stays above
    // maxX, which InvalidateSlices tests.
    minX = 1.0e20f;
    maxX = -1.0e20f;
    const float rows[2] = {float(firstRow), float(lastRow)};
    for (int i = 0; i < 4; ++i) {
        // The edges are straight, so the extremes within a band lie at corners inside it or where
        // an edge crosses its first or last row.
        const gCRPoint a = outline[i], b = outline[(i + 1) % 4];
        if (a.y >= rows[0] && a.y <= rows[1])
            minX = std::min(minX, a.x), maxX = std::max(maxX, a.x);
        for (float row : rows) {
            const float x = CLine::YIntersection(a, b, row);
            if (x != -10000000.0f)
                minX = std::min(minX, x), maxX = std::max(maxX, x);
        }
    }
}

// Bands of 100 rows, each as wide as the outline is there.
void CXFormWidget::InvalidateSlices(const gCRPoint* outline)
{
    if (!Parent())
        return;
    float minX, minY, maxX, maxY;
    Bounds(outline, minX, minY, maxX, maxY);
    const int32_t first = Trunc(minY - 0.5f), end = Round(maxY + 1);
    // Follows a turned outline more closely than one bounding box would. Rows 30 to 250 give the
    // bands 30 to 130, 130 to 230 and 230 to 250.
    for (int32_t top = first; top < end; top += 100) {
        const int32_t bottom = std::min(top + 100, end);
        float lo, hi;
        GetSliceMinMax(outline, lo, hi, top, bottom);
        if (lo > hi)
            continue;
        const gCRect band{Trunc(lo - 1), top, Trunc(hi + 2), bottom};
        if (!CRegion::IsEmptyRect(band))
            Parent()->PassInvalidatedAreaToParent(band, 0);
    }
}

void CXFormWidget::InvalidateAreas(const gCRPoint* oldOutline, const gCRPoint* newOutline, int redraw)
{
    InvalidateSlices(oldOutline);
    InvalidateSlices(newOutline);
    if (redraw)
        PassRedraw();
}

// --- Drawing

int CXFormWidget::RedrawContainerChildren()
{
    CImage* image = ContainerImage();
    if (!image || m_rgnContainerDirty.IsEmpty()) {
        m_rgnContainerDirty.Reset();
        return kErrNone;
    }
    // Copied now because the region is reset before the slices are rebuilt.
    const gCRect dirty = m_rgnContainerDirty.m_rcBounds;
    {
        CPixel::CTmpBlendAlpha alphaBlends;
        for (int i = 0; i < m_rgnContainerDirty.m_aRects.GetSize(); ++i) {
            const gCRect r = m_rgnContainerDirty.m_aRects[i];
            // Without clearing, the children would be composited over their own previous state.
            CImNav clear(image, &r);
            clear.Fill(CPixel(0));
            m_wgContainer.PassPreRenderNotification(r, image, 255);
            CompositeArea(r, &m_wgContainer, image);
        }
    }
    // Updating by rectangle needs a pyramid that has levels and was built for an image of this
    // size; otherwise a full build covers the dirty areas too.
    const bool sameBase = m_gpPyramid.LevelCount() > 0 && m_ptPyramidSize.x == image->Width() &&
                          m_ptPyramidSize.y == image->Height();
    for (int i = 0; sameBase && i < m_rgnContainerDirty.m_aRects.GetSize(); ++i)
        m_gpPyramid.UpdatePyramid(image, m_rgnContainerDirty.m_aRects[i]);
    if (!sameBase)
        BuildPyramid();
    m_rgnContainerDirty.Reset();
    return RebuildContainerSlices(dirty, 0);
}

int CXFormWidget::BuildPyramid()
{
    CImage* image = ContainerImage();
    // Remembered so that RedrawContainerChildren can tell whether the image has changed size
    // since. The image must exist here.
    m_ptPyramidSize = gCPoint{image->Width(), image->Height()};
    return m_gpPyramid.BuildPyramid(image);
}

int CXFormWidget::DoPostConstruction(int redraw)
{
    if (Image())
        Image()->Zero();
    if (Managing() && !CRegion::IsEmptyRect(m_rcPendingWindowBounds)) {
        ApplyPendingBounds();
    } else {
        // RedrawContainerChildren returns at once when nothing is dirty, so the whole container is
        // invalidated first.
        m_wgContainer.InvalidateClient(0);
        RedrawContainerChildren();
        AlphaChanged(0);
    }
    if (redraw && Parent())
        Parent()->PassRedraw();
    return kErrNone;
}

void CXFormWidget::PassRedraw()
{
    // The content is brought up to date before the parent redraws, and a pending window move comes
    // last.
    RedrawContainerChildren();
    if (Parent())
        Parent()->PassRedraw();
    if (CRegion::IsEmptyRect(m_rcPendingWindowBounds))
        return;
    MoveWindowToPending();
}

int CXFormWidget::AdjustForScaleChange(float oldScale, int recalc)
{
    if (UIScale() == oldScale)
        return kErrNone;
    // The container takes the new scale even when recalc is 0; the layout is then left as it is.
    m_wgContainer.SetUIScale(UIScale(), 0);
    if (!recalc)
        return kErrNone;
    RebuildContents(0);
    return RecalcSizePosition(0);
}
