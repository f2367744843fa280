// The caret and the selection of a text layer being edited, drawn over the
// canvas in the window image: the view's pixels are walked in box
// coordinates (16.16 fixed point), so that the highlight turns and zooms
// with the text, and its edges are blended like the text's own.
#include <algorithm>
#include <climits>
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gBlerp.h"
#include "canvas/CCanvas.h"
#include "canvas/CTextLayer.h"
#include "canvas/TextLayerRects.h"
#include "raster/CImNav.h"
#include "widgets/CWidget.h"
#include "widgets/WidgetRects.h"

using namespace textrects;

namespace {

// A laid-out row and the box columns start..end (both included) that are
// drawn inverted on it; none when start > end.
struct SSelectionRow {
    int32_t top = 0, bottom = 0, start = 0, end = -1;
};

// The row of the n rows (each with a top and an exclusive bottom, in order)
// that holds line y, found by stepping from row r; -1 when none does.
int StepRow(const SSelectionRow* rows, int n, int r, int32_t y)
{
    if (y < 0 || n <= 0 || y >= rows[n - 1].bottom)
        return -1;
    if (r < 0 || r >= n)
        r = 0;
    while (r > 0 && y < rows[size_t(r)].top)
        --r;
    while (r < n - 1 && y >= rows[size_t(r)].bottom)
        ++r;
    return y >= rows[size_t(r)].top && y < rows[size_t(r)].bottom ? r : -1;
}

// Far apart points give the view's steps without the rounding of a single pixel's step.
constexpr float kStepSpan = 1024.0f;

int32_t Fixed(double v) { return RoundHalfAway(v * 65536.0); }

// An affine map of the widget's pixels: the value at pixel (0, 0) of the
// walked area and its change per pixel across and down.
struct SAffineSteps {
    gCRPoint origin, across, down;
};

template <class TMap> SAffineSteps StepsOf(gCRPoint at, TMap map)
{
    const gCRPoint p = map(at), a = map(gCRPoint{at.x + kStepSpan, at.y}), d = map(gCRPoint{at.x, at.y + kStepSpan});
    return SAffineSteps{p, gCRPoint{(a.x - p.x) / kStepSpan, (a.y - p.y) / kStepSpan},
                        gCRPoint{(d.x - p.x) / kStepSpan, (d.y - p.y) / kStepSpan}};
}

// Whether column x of the row is drawn inverted, and column x + 1 of it
// (which the blend takes from the right) before a row of width w.
bool Covers(const SSelectionRow* row, int32_t x, int32_t U)
{
    return row && U >= 0 && row->start <= x && x <= row->end;
}

bool CoversRight(const SSelectionRow* row, int32_t x, int32_t w)
{
    return row && x < w - 1 && row->start <= x + 1 && x < row->end;
}

} // namespace

void CTextLayer::RedrawBoxArea(const gCRect& box, int redraw)
{
    if (!m_pCanvas || !m_pCanvas->CanvasWidget() || IsEmptyArea(box))
        return;
    InvalidateCanvasArea(Rounded(Grown(GetWidgetRectBounds(box), 1)), 0);
    if (redraw)
        m_pCanvas->CanvasWidget()->PassRedraw();
}

int CTextLayer::RenderSelection(const gCRect& area, CImage* image)
{
    // The view's positions are the canvas widget's, as the image's are.
    if (!image || !m_pCanvas || !m_pCanvas->CanvasWidget() || !Editing())
        return kErrNone;
    const gCPoint caret = m_wndText.CaretPt(), end = m_wndText.SelEndPt();
    const bool selected = caret.x != end.x || caret.y != end.y;
    if (!selected && !(m_wndText.CaretEnabled() && m_wndText.CaretPhase() == 0))
        return kErrNone;
    const gCPoint box = BoxSize();
    const int nRows = m_wndText.RowCount();
    if (nRows == 0 || box.x <= 0 || box.y <= 0)
        return kErrNone;
    const gCRPoint corners[4] = {{0, 0}, {float(box.x), 0}, {float(box.x), float(box.y)}, {0, float(box.y)}};
    gCRRect bounds{1e30f, 1e30f, -1e30f, -1e30f};
    for (gCRPoint q : corners) {
        TranslateFromWidgetToUI(q);
        bounds = Union(bounds, gCRRect{q.x, q.y, q.x, q.y});
    }
    // One pixel more on each side for the blended edges.
    const gCRect view{int32_t(bounds.left) - 1, int32_t(bounds.top) - 1, RoundToInt(bounds.right + 0.5f) + 1,
                      RoundToInt(bounds.bottom + 0.5f) + 1};
    const gCRect clip = IntersectRects(IntersectRects(area, view), gCRect{0, 0, image->Width(), image->Height()});
    if (IsEmptyArea(clip))
        return kErrNone;
    CImNav nav(image, &clip);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    std::unique_ptr<SSelectionRow[]> rows(new (std::nothrow) SSelectionRow[size_t(nRows)]);
    if (!rows)
        return kErrOutOfMemory;
    gCRect caretRect;
    m_wndText.CaretRect(caretRect);
    for (int i = 0; i < nRows; ++i) {
        SSelectionRow row{m_wndText.RowTop(i), m_wndText.RowBottom(i) + 1, 0, -1};
        if (selected) {
            int from = 0, to = 0;
            m_wndText.SelectedSpan(i, from, to);
            if (to > from)
                row.start = from == INT_MIN ? 0 : from, row.end = to == INT_MAX ? box.x : to;
        } else if (i == caret.y) {
            row.start = caretRect.left, row.end = caretRect.right;
        }
        rows[size_t(i)] = row;
    }
    const gCRPoint first{float(clip.left), float(clip.top)};
    const SAffineSteps boxSteps = StepsOf(first, [this](gCRPoint p) {
        TranslateFromUIToWidget(p);
        return p;
    });
    const SAffineSteps canvasSteps = StepsOf(first, [this](gCRPoint p) {
        CTabletPoint at;
        at.x = p.x, at.y = p.y;
        m_pCanvas->Translate(at);
        return gCRPoint{at.x, at.y};
    });
    const int32_t du = Fixed(boxSteps.across.x), dv = Fixed(boxSteps.across.y);
    const int32_t rowU = Fixed(boxSteps.down.x), rowV = Fixed(boxSteps.down.y);
    const double width = m_pCanvas->Width(), height = m_pCanvas->Height();
    int32_t u0 = Fixed(boxSteps.origin.x), v0 = Fixed(boxSteps.origin.y);
    int r0 = -1, r1 = -1;
    for (int32_t y = 0; y < nav.m_nHeight; ++y, u0 += rowU, v0 += rowV) {
        CPixel* out = nav.Row(y);
        int32_t U = u0, V = v0;
        for (int32_t x = 0; x < nav.m_nWidth; ++x, U += du, V += dv) {
            const double cx = canvasSteps.origin.x + double(canvasSteps.across.x) * x + double(canvasSteps.down.x) * y;
            const double cy = canvasSteps.origin.y + double(canvasSteps.across.y) * x + double(canvasSteps.down.y) * y;
            const int32_t bx = U >> 16, by = V >> 16;
            if (!(cx >= 0 && cx < width && cy >= 0 && cy < height) || U < -65536 || bx >= box.x)
                continue;
            r0 = StepRow(rows.get(), nRows, r0, by);
            r1 = StepRow(rows.get(), nRows, r1 < 0 ? r0 : r1, by + 1);
            const SSelectionRow* top = r0 >= 0 ? &rows[size_t(r0)] : nullptr;
            const SSelectionRow* bottom = r1 >= 0 ? &rows[size_t(r1)] : nullptr;
            const uint32_t p = out[x].m_nValue, inverted = p ^ 0x00FFFFFFu;
            out[x].m_nValue = Blerp(Covers(top, bx, U) ? inverted : p, CoversRight(top, bx, box.x) ? inverted : p,
                                    Covers(bottom, bx, U) ? inverted : p, CoversRight(bottom, bx, box.x) ? inverted : p,
                                    uint32_t(U >> 8) & 255, uint32_t(V >> 8) & 255);
        }
    }
    return kErrNone;
}
