// Where a stencil lies (canvas and window pixels), its coverage in the
// canvas mask, and its image in the window.
#include "stencils/CFrisketWidget.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImage16.h"
#include "stencils/CStencilView.h"
#include "stencils/ShadowRow.h"
#include "stencils/StencilRow.h"
#include <algorithm>
#include <cmath>

namespace {

// Rotations are kept in turns, so this makes radians of them.
constexpr float kTwoPi = 6.2831855f;
// How far past the canvas widget a stencil's frame may reach.
constexpr int32_t kFrameSlack = 200;
// How far (of 256) the light from above moves the colour toward grey:
// rulers take a stronger light than image stencils.
constexpr uint32_t kRulerLight = 64, kImageLight = 48;

// A channel moved the share (of 256) of the way toward the grey.
uint32_t Toward(uint32_t c, uint32_t g, uint32_t share)
{
    // The two branches keep the unsigned difference from wrapping below zero, and the 127 rounds
    // to the nearest step. With c 9, g 255 and share 64: (246 * 64 + 127) >> 8 is 61, giving 70. A
    // share up to 256 never passes the grey.
    return g >= c ? c + (((g - c) * share + 127) >> 8) : c - (((c - g) * share + 127) >> 8);
}

// The stencil's colour lit from above: each row moves toward a grey that
// darkens from white at the top row to black at the bottom.
uint32_t RowColour(uint32_t colour, int32_t row, int32_t height, uint32_t share)
{
    // In an image 100 rows high, row 0 gives 255 and row 99 gives 255 - 252 = 3. The max avoids
    // dividing by a height of 0.
    const uint32_t g = 255 - uint32_t(row * 255 / std::max(height, 1));
    // Only the three colour bytes are filled; the top byte stays 0.
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= Toward((colour >> shift) & 0xFF, g, share) << shift;
    return out;
}

gCRPoint CanvasCentre(const CCanvas* canvas)
{
    return canvas ? gCRPoint{float(canvas->Width()) / 2, float(canvas->Height()) / 2} : gCRPoint{0, 0};
}

} // namespace

gCRPoint CFrisketWidget::SizeInCanvas(float zoom) const
{
    // Splitting the aspect over both axes by its root keeps the area: an aspect of 4 doubles the
    // width and halves the height.
    const float root = std::sqrt(m_rAspect);
    if (m_nType == kKindImage) {
        const float w = float(m_rcSource.right - m_rcSource.left), h = float(m_rcSource.bottom - m_rcSource.top);
        return {w * m_rScale * root, h * m_rScale / root};
    }
    if (m_nType != kKindRuler || !(zoom > 0))
        return {0, 0};
    // The minimums apply in screen pixels, so the size is scaled by the zoom, limited, then
    // divided back. A 350-pixel ruler at scale 1 and zoom 0.02 would show 7 pixels long; it is
    // held at 10, which is 500 canvas pixels.
    const float s = m_rScale * zoom, u = UIScale();
    return {std::max(10.0f, s * m_rRulerLength) / zoom, std::max(2 * u, 65 * u * s) / zoom};
}

gCRect CFrisketWidget::ClientAreaInCanvas() const
{
    const gCRPoint size = SizeInCanvas(m_pCanvas ? m_pCanvas->Scale() : 1.0f);
    // The absolute sine and cosine give the half extents of the turned rectangle directly. At a
    // quarter turn a 350 x 65 shape reaches 32.5 sideways and 175 up and down.
    const float a = kTwoPi * m_rRotation, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const float ex = c * size.x / 2 + s * size.y / 2, ey = s * size.x / 2 + c * size.y / 2;
    const gCRPoint centre = CanvasCentre(m_pCanvas);
    const float cx = centre.x + m_ptPosition.x, cy = centre.y + m_ptPosition.y;
    return {RoundToInt(cx - ex - 2), RoundToInt(cy - ey - 2), RoundToInt(cx + ex + 2), RoundToInt(cy + ey + 2)};
}

CStencilRaster::SBar CFrisketWidget::BarIn(gCRPoint centre, float zoom, float turns) const
{
    // The size comes from the canvas's own zoom, not from the zoom passed in. A mask drawn at zoom
    // 1 thus gets the same bar the user sees, on-screen minimums included.
    const gCRPoint size = SizeInCanvas(m_pCanvas ? m_pCanvas->Scale() : 1.0f);
    return {centre, size.x * zoom, size.y * zoom, m_rRotation + turns};
}

CStencilRaster::SImage CFrisketWidget::ImageIn(gCRPoint centre, float zoom, float turns) const
{
    const float root = std::sqrt(m_rAspect);
    // The result points at this stencil's levels, so it must not outlive them or be used after
    // they change.
    return {&m_aSourceImages, centre,  m_rScale * root * zoom, m_rScale / root * zoom, m_rRotation + turns,
            m_fFlipX,         m_fFlipY, m_fInvert};
}

namespace {

// The stencil's coverage over the rectangle (canvas pixels) of the mask's
// stencil byte through the row procedure; written gets the part it reached.
int WriteCoverage(const CFrisketWidget& stencil, CImage16* mask, gCRect rect,
                  void (*row)(uint16_t*, const uint8_t*, int32_t), gCRect& written)
{
    // Cleared first, so every early return reports that nothing was written.
    written = {};
    const bool ruler = stencil.Type() == CFrisketWidget::kKindRuler;
    if (!mask || (stencil.Type() == CFrisketWidget::kKindImage && stencil.LevelCount() < 2) ||
        (stencil.Type() != CFrisketWidget::kKindImage && !ruler))
        return kErrNone;
    // The centre is taken from the mask's size, so the mask has to match the canvas for the
    // coverage to lie under the stencil.
    const gCRPoint centre{float(mask->Width()) / 2 + stencil.Position().x,
                          float(mask->Height()) / 2 + stencil.Position().y};
    const CStencilRaster::SBar bar = stencil.BarIn(centre, 1.0f, 0.0f);
    const CStencilRaster::SImage image = stencil.ImageIn(centre, 1.0f, 0.0f);
    const gCRect bounds = ruler ? CStencilRaster::BarBounds(bar) : CStencilRaster::ImageBounds(image);
    const gCRect whole{0, 0, mask->Width(), mask->Height()};
    // Clipping to the mask as well as the shape keeps the row writes inside the pixels, whatever
    // rectangle the caller gives.
    rect = CStencilRaster::Intersect(CStencilRaster::Intersect(rect, bounds), whole);
    if (rect.IsEmpty())
        return kErrNone;
    CImNav16 nav(mask, &rect);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    const int32_t width = rect.right - rect.left;
    const auto sink = [&nav, &rect, width, row](int32_t y, const uint8_t* coverage) {
        // Rows arrive in mask coordinates, while the navigator counts from the top of the
        // rectangle it was opened on.
        row(nav.Row(y - rect.top), coverage, width);
    };
    const int rc = ruler ? CStencilRaster::Bar(bar, rect, sink) : CStencilRaster::Image(image, rect, sink);
    written = rc == kErrNone ? rect : gCRect{};
    return rc;
}

} // namespace

int CFrisketWidget::CreateMask(CImage16* mask, gCRect rect) const
{
    gCRect written{};
    // A ReplaceMask over the same area has to come before this, as it would overwrite the coverage
    // gathered here.
    return WriteCoverage(*this, mask, rect, StencilRow::MaxLowByte, written);
}

int CFrisketWidget::ReplaceMask(CImage16* mask, gCRect rect, gCRect& written) const
{
    // A ruler's bar leaves the rows beyond it unwritten.
    if (m_nType != kKindImage) {
        written = {};
        return kErrNone;
    }
    return WriteCoverage(*this, mask, rect, StencilRow::SetLowByte, written);
}

gCRect CFrisketWidget::FrameIn(const CStencilView& view) const
{
    // The size is taken at the view's zoom, so a ruler held at its on-screen minimum still fits
    // its frame.
    const gCRPoint size = SizeInCanvas(view.Scale());
    const float hw = size.x / 2 + 2, hh = size.y / 2 + 2, a = kTwoPi * m_rRotation;
    const float c = std::cos(a), s = std::sin(a);
    const gCRPoint centre = CanvasCentre(m_pCanvas);
    float minX = 1e20f, minY = 1e20f, maxX = -1e20f, maxY = -1e20f;
    // The corners are turned by the stencil's rotation in canvas pixels and then mapped by the
    // view, so the box also holds when the view itself is turned.
    for (const gCRPoint k : {gCRPoint{-hw, -hh}, gCRPoint{hw, -hh}, gCRPoint{hw, hh}, gCRPoint{-hw, hh}}) {
        const gCRPoint w = view.CanvasToWindow(
            {centre.x + m_ptPosition.x + k.x * c - k.y * s, centre.y + m_ptPosition.y + k.x * s + k.y * c});
        minX = std::min(minX, w.x), maxX = std::max(maxX, w.x);
        minY = std::min(minY, w.y), maxY = std::max(maxY, w.y);
    }
    // This bounds the image's size at high zoom: over a 1000 x 800 canvas widget the frame is at
    // most 1400 x 1200.
    const gCRect limit{view.WidgetRect().left - kFrameSlack, view.WidgetRect().top - kFrameSlack,
                       view.WidgetRect().right + kFrameSlack, view.WidgetRect().bottom + kFrameSlack};
    const gCRect frame = CStencilRaster::Intersect(
        gCRect{RoundToInt(minX) - 2, RoundToInt(minY) - 2, RoundToInt(maxX) + 2, RoundToInt(maxY) + 2}, limit);
    // A stencil wholly out of reach gets a 2 x 2 frame at the limit's corner, outside the canvas
    // widget, so the widget never takes an empty size.
    return frame.IsEmpty() ? gCRect{limit.left, limit.top, limit.left + 2, limit.top + 2} : frame;
}

int CFrisketWidget::MakeSourceImage(CImage& image, const CStencilView& view, gCPoint corner) const
{
    CImNav nav(&image);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    // Clearing comes before the early return, so a stencil with nothing to draw shows nothing
    // instead of old pixels.
    nav.Fill(CPixel(0u));
    if ((m_nType == kKindImage && LevelCount() < 2) || (m_nType != kKindImage && m_nType != kKindRuler))
        return kErrNone;
    const gCRPoint c = CanvasCentre(m_pCanvas);
    const gCRPoint w = view.CanvasToWindow({c.x + m_ptPosition.x, c.y + m_ptPosition.y});
    const gCRPoint centre{w.x - float(corner.x), w.y - float(corner.y)};
    const gCRect rect{0, 0, nav.m_nWidth, nav.m_nHeight};
    // The light runs over the height of the image, not of the shape, so a ruler's shading depends
    // on its frame.
    const auto sink = [&nav, this](int32_t y, const uint8_t* coverage) {
        StencilRow::Tint(reinterpret_cast<uint32_t*>(nav.RowAddress(y)), coverage,
                         RowColour(m_nColour, y, nav.m_nHeight, kRulerLight), nav.m_nWidth);
    };
    if (m_nType == kKindRuler) {
        // The order matters: the marks darken the bar already drawn, and the caps go over both.
        if (const int rc = CStencilRaster::Bar(BarIn(centre, view.Scale(), view.Turns()), rect, sink))
            return rc;
        if (const int rc = DrawGraduations(nav, centre, view))
            return rc;
        return DrawEndCaps(nav, centre, view);
    }
    // An image stencil first stores bare coverage, because Emboss needs the neighbouring rows
    // before it can colour any.
    const auto coverage = [&nav](int32_t y, const uint8_t* c) {
        ShadowRow::CoverageWords(reinterpret_cast<uint32_t*>(nav.RowAddress(y)), c, nav.m_nWidth);
    };
    if (const int rc = CStencilRaster::Image(ImageIn(centre, view.Scale(), view.Turns()), rect, coverage))
        return rc;
    return Emboss(nav);
}

// The shape lit from the upper left: the coverage, blurred, gives each pixel
// a light value from the slope to its diagonal neighbours, which darkens
// the mode's colour or lightens it toward white (grey for a white colour).
int CFrisketWidget::Emboss(CImNav& nav) const
{
    // A result of 0 from the blur means it failed.
    if (CBlur::GaussianBlur(nav, 1.0f, 0) == 0)
        return kErrOutOfMemory;
    const int32_t w = nav.m_nWidth, h = nav.m_nHeight;
    const auto row = [&nav](int32_t y) { return reinterpret_cast<uint32_t*>(nav.RowAddress(y)); };
    // At the top and bottom edge a row stands in for its missing neighbour.
    for (int32_t y = 0; y < h; ++y)
        ShadowRow::Light(row(y), row(std::min(y + 1, h - 1)), row(std::max(y - 1, 0)), w);
    const uint32_t c = m_nColour;
    // The default colour sums to 255 + 9 + 9 = 273 and lightens toward white; white sums to 765,
    // could get no lighter, and uses grey.
    const uint32_t base = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 662 ? 0x808080u : 0xFFFFFFu;
    // Shading needs a loop of its own: done in the first one, it would replace a row's light data
    // before the next row had read it.
    for (int32_t y = 0; y < h; ++y)
        ShadowRow::Shade(row(y), RowColour(c, y, h, kImageLight), base, w);
    return kErrNone;
}

int CFrisketWidget::RebuildContents(int redraw)
{
    CWidget* parent = Parent();
    // Without a manager, canvas or parent there is no place to compute. The rebuild flag stays
    // set, so the image still counts as out of date.
    if (!m_pManager || !m_pCanvas || !parent) {
        if (redraw)
            PassRedraw();
        return kErrNone;
    }
    const CStencilView view(*m_pCanvas);
    const gCRect frame = FrameIn(view);
    gCPoint origin{0, 0};
    parent->LocalToBackdrop(origin);
    // The frame is in window pixels, but position and size are set in interface units relative to
    // the parent. With the frame's left at 340, the parent at 40 and a scale of 2, the position is
    // 150.
    const float u = UIScale() > 0 ? UIScale() : 1.0f;
    const int32_t visible = Visible();
    // This marks the old area while the widget still has its old place; the call near the end
    // marks the new one.
    if (visible)
        InvalidateTotal(0);
    // The widget is hidden while it moves and changes size, and gets its former visibility back
    // before its image is drawn.
    SetVisibility(0, 0);
    (void)SetPosition(RoundToInt(float(frame.left - origin.x) / u), RoundToInt(float(frame.top - origin.y) / u), 0);
    int rc = SetSize(RoundToInt(float(frame.right - frame.left) / u), RoundToInt(float(frame.bottom - frame.top) / u),
                     0);
    SetVisibility(visible, 0);
    if (rc == kErrNone && Image()) {
        // The corner is the frame's own, so the shape lands in the image where the window shows
        // it.
        rc = MakeSourceImage(*Image(), view, gCPoint{frame.left, frame.top});
        // The shadow follows the new shape.
        if (rc == kErrNone)
            rc = AlphaChanged(0);
    }
    m_fRebuild = 0;
    if (visible)
        InvalidateTotal(0);
    if (redraw)
        PassRedraw();
    return rc;
}
