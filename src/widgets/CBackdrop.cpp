/*
 * Collects the changed areas of a window's widget tree, composites them into a back buffer and
 * hands the result to the window. Invalidated rectangles are clipped and gathered in the dirty
 * region; PassRedraw takes them from there, draws the tree and the cursor, and presents them.
 * SetSize makes the buffer, and PassRedraw does nothing until CreationComplete has been called. A
 * static list of live backdrops lets a dying widget be erased from the pointers of all of them.
 */
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"

#include <algorithm>
#include <new>
#include <optional>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "framework/CWindowBase.h"
#include "framework/ErrorReport.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "widgets/WidgetRects.h"

gCArray<CBackdrop*> CBackdrop::s_aLiveBackdrops;

CBackdrop::CBackdrop()
{
    m_nResourceType = gFourCC("bkdp");
    m_nEventMask = 0xFFFFFFFF;
    s_aLiveBackdrops.Add(this);
}

// The backdrop leaves the list of live backdrops first: while its widgets
// die, only the other backdrops need to forget them.
CBackdrop::~CBackdrop()
{
    // Runs from the end because RemoveAt shifts the later elements down; the loops over click
    // guards do the same.
    for (int i = s_aLiveBackdrops.GetSize() - 1; i >= 0; --i)
        if (s_aLiveBackdrops[i] == this)
            s_aLiveBackdrops.RemoveAt(i, 1);
    m_pBackBuffer.reset();
    // The member is cleared before the delete, so code run by the widget's destructor finds no
    // current cursor here. A cursor with the pooled mark is not deleted.
    CWidget* cursor = m_pCursor;
    m_pCursor = nullptr;
    if (cursor && !cursor->IsPooled())
        delete cursor;
    ReleaseBackground();
    for (int i = 0; i < m_aCursors.GetSize(); ++i)
        delete m_aCursors[i].m_pWidget;
    m_aCursors.RemoveAll();
}

uint32_t CBackdrop::TypeID() const
{
    return gFourCC("bkdp");
}

CBackdrop* CBackdrop::CreateFromRes(int id, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CBackdrop>(id, file, index, scale);
}

CBackdrop* CBackdrop::CreateFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale)
{
    return NewFromRes<CBackdrop>(name, file, index, scale);
}

void CBackdrop::ForgetWidget(const CWidget* widget)
{
    // The modal stack is shared by all backdrops, so one call outside the loop is enough.
    RemoveModal(widget);
    for (int i = 0; i < s_aLiveBackdrops.GetSize(); ++i) {
        CBackdrop* b = s_aLiveBackdrops[i];
        if (b->m_pFocusWidget == widget)
            b->m_pFocusWidget = nullptr;
        if (b->m_pWidgetRollover == widget)
            b->m_pWidgetRollover = nullptr;
        if (b->m_pPaletteWidgetRollover == widget)
            b->m_pPaletteWidgetRollover = nullptr;
        if (b->m_pCursor == widget)
            b->m_pCursor = nullptr;
        for (int g = b->m_aClickGuardWidgets.GetSize() - 1; g >= 0; --g)
            if (b->m_aClickGuardWidgets[g] == widget)
                b->m_aClickGuardWidgets.RemoveAt(g, 1);
    }
}

// --- Size and visibility ---

// A buffer that cannot be made leaves the old one in place.
int CBackdrop::SetSize(int width, int height, int redraw)
{
    // The arguments are UI units and the buffer is in pixels: a width of 101 at scale 1.25 gives
    // 126.25, so 126 pixels.
    const int32_t w = RoundToInt(float(width) * m_rUIScale), h = RoundToInt(float(height) * m_rUIScale);
    const bool first = !m_pBackBuffer;
    if (first || m_pBackBuffer->Width() != w || m_pBackBuffer->Height() != h) {
        // The new image is completed on the side and replaces the old one only once it is valid. A
        // call that keeps the pixel size clears the existing buffer instead.
        std::unique_ptr<CImage> image(new (std::nothrow) CImage(1));
        if (!image || image->CreatePlatformImage(w, h) != kErrNone || !image->IsValid())
            return kErrOutOfMemory;
        m_pBackBuffer = std::move(image);
    } else {
        m_pBackBuffer->Zero();
    }
    // The base version is named on purpose: the first sizing marks the backdrop visible without
    // going through the override below, which would also show the window.
    if (first)
        CWidget::SetVisibility(1, 0);
    // Emptied before the base call, so that anything invalidated by that call stays in the region
    // for the next redraw.
    m_rgnDirty.Reset();
    return CWidget::SetSize(width, height, redraw);
}

int CBackdrop::SetVisibility(int visible, int redraw)
{
    // Read before the base call changes it. When the state really changes and there is a window,
    // the window's result replaces that of the base call.
    const int before = Visible();
    const int rc = CWidget::SetVisibility(visible, redraw);
    if (visible != before && m_pWindow)
        return m_pWindow->ShowWindow(visible);
    return rc;
}

int CBackdrop::SetWindowHasBorder(int hasBorder, int redraw)
{
    if (hasBorder == m_fWindowHasBorder)
        return kErrNone;
    m_fWindowHasBorder = hasBorder;
    if (!m_pWindow)
        return kErrNone;
    gCPoint corner{0, 0};
    LocalToDesktop(corner);
    return m_pWindow->SetSizeAndPosition(corner.x, corner.y, Width(), Height(), redraw);
}

// --- Redraw ---

void CBackdrop::PassInvalidatedAreaToParent(const gCRect& rect, int redraw)
{
    // While invalidation is prevented the rectangle is dropped, not kept for later; a requested
    // redraw still goes ahead with what was gathered before.
    if (m_nInvalidationPrevented == 0) {
        const gCRect r = IntersectRects(rect, m_rRect);
        if (!IsEmptyArea(r))
            m_rgnDirty.AddRect(r);
    }
    if (redraw)
        PassRedraw();
}

int CBackdrop::CompositeArea(const gCRect& rect)
{
    return CWidget::CompositeArea(rect, this, m_pBackBuffer.get());
}

// Each rectangle: the pre-render notices, the tree, and for a full redraw
// the cursor over everything and the screen's premultiplied alpha.
int CBackdrop::RedrawRects(const gCArray<gCRect>& rects, bool full)
{
    CImage* buffer = m_pBackBuffer.get();
    for (int i = 0; i < rects.GetSize(); ++i) {
        const gCRect& r = rects[i];
        if (const int rc = PassPreRenderNotification(r, buffer, 255))
            return rc;
        if (const int rc = CompositeArea(r))
            return rc;
        // A partial redraw ends here, without the cursor and with plain alpha.
        if (!full)
            continue;
        if (m_pCursor)
            m_pCursor->PassRenderAreaTransparent(r, buffer, 255);
        // Must come last, after the cursor is blended, and once per composite: it works in place,
        // so at alpha 128 a second pass would take a channel from 200 to 100 and then to 50.
        if (m_fTransparentWindow)
            Premultiply(buffer, r);
    }
    return kErrNone;
}

// Shows each rectangle grown by a pixel on every side.
void CBackdrop::Show(const gCArray<gCRect>& rects)
{
    if (!m_pWindow)
        return;
    // Growing must not reach outside the buffer: {0, 0, 10, 10} grows to {-1, -1, 11, 11} and is
    // presented as {0, 0, 11, 11}.
    const gCRect bounds{0, 0, BufferWidth(), BufferHeight()};
    for (int i = 0; i < rects.GetSize(); ++i) {
        const gCRect& r = rects[i];
        const gCRect grown = IntersectRects(gCRect{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, bounds);
        if (!IsEmptyArea(grown))
            m_pWindow->PresentBackBuffer(grown);
    }
}

// A failed composite is reported and nothing of this redraw is shown; the
// dirty region is emptied whatever happens. It is taken before compositing,
// so that what the widgets invalidate meanwhile waits for the next redraw.
void CBackdrop::PassRedraw()
{
    // Leaving here keeps the dirty region and the blit requests, so the next redraw that is
    // allowed picks them up.
    if (m_nRedrawPrevented > 0 || !m_fCreationComplete)
        return;
    // An optional, so that the object exists only for a transparent window yet lasts until the end
    // of the redraw.
    std::optional<CPixel::CTmpBlendAlpha> alphaBlends;
    if (m_fTransparentWindow)
        alphaBlends.emplace();
    // No pixels are copied here: the destination of each request just becomes dirty and is
    // composited like any other change. A source {10, 10, 50, 50} with offset (20, 0) adds {30,
    // 10, 70, 50}.
    for (int i = 0; i < m_aBlitDefs.GetSize(); ++i) {
        const CBlitDef& def = m_aBlitDefs[i];
        const gCRect moved = IntersectRects(MovedRect(def.m_rcSource, def.m_ptOffset.x, def.m_ptOffset.y), m_rRect);
        if (!IsEmptyArea(moved))
            m_rgnDirty.AddRect(moved);
    }
    gCArray<gCRect> rects;
    int rc = m_rgnDirty.GetRects(rects);
    m_aBlitDefs.RemoveAll();
    m_rgnDirty.Reset();
    ++m_nRenderCycle;
    if (rc == kErrNone)
        rc = RedrawRects(rects, true);
    if (rc)
        ReportError(rc);
    else
        Show(rects);
}

// Ignores the redraw-prevented count and the creation flag. As the region is kept, the next
// PassRedraw composites the same rectangles again. The render cycle advances only on success here,
// whereas PassRedraw counts failed redraws too.
int CBackdrop::RedrawNoShow()
{
    gCArray<gCRect> rects;
    int rc = m_rgnDirty.GetRects(rects);
    if (rc == kErrNone)
        rc = RedrawRects(rects, false);
    if (rc) {
        ReportError(rc);
        return rc;
    }
    ++m_nRenderCycle;
    return kErrNone;
}

// The screen takes premultiplied alpha for a window that is not opaque.
void CBackdrop::Premultiply(CImage* image, const gCRect& rect)
{
    CImNav nav(image, &rect);
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const uint32_t v = row[x].m_nValue, a = v >> 24;
            // Opaque pixels must be skipped, since the shift by 8 divides by 256: 255 * 255 >> 8
            // is 254, which would darken them.
            if (a == 0 || a == 255)
                continue;
            // Each channel is scaled where it stands and alpha is kept: 0x80C86432 becomes
            // 0x80643219.
            const auto channel = [v, a](int shift) { return ((((v >> shift) & 0xFF) * a) >> 8) << shift; };
            row[x] = CPixel((v & 0xFF000000) | channel(16) | channel(8) | channel(0));
        }
    }
}

int CBackdrop::AddDirectBlitDef(const gCRect& rect, const gCPoint& offset)
{
    return m_aBlitDefs.Add(CBlitDef{rect, offset});
}

// A surplus call with 0 is ignored, so the count never goes negative. Releasing the last hold does
// not redraw by itself.
void CBackdrop::SetRedrawPrevented(int prevent)
{
    if (prevent)
        ++m_nRedrawPrevented;
    else if (m_nRedrawPrevented > 0)
        --m_nRedrawPrevented;
}

void CBackdrop::SetInvalidationPrevented(int prevent)
{
    if (prevent)
        ++m_nInvalidationPrevented;
    else if (m_nInvalidationPrevented > 0)
        --m_nInvalidationPrevented;
}

// --- Pixels ---

const uint32_t* CBackdrop::BackBuffer() const
{
    void* pixels = nullptr;
    if (m_pBackBuffer)
        m_pBackBuffer->Lock(pixels);
    return static_cast<const uint32_t*>(pixels);
}

int CBackdrop::BufferWidth() const
{
    return m_pBackBuffer ? m_pBackBuffer->Width() : 0;
}

int CBackdrop::BufferHeight() const
{
    return m_pBackBuffer ? m_pBackBuffer->Height() : 0;
}

CPixel CBackdrop::GetColourAtPoint(const gCPoint& p) const
{
    // Both limits are checked because the widget's size and the buffer's are held separately; the
    // second keeps the index inside the pixels, and a missing buffer has size 0.
    if (p.x < 0 || p.y < 0 || p.x >= Width() || p.y >= Height() || p.x >= BufferWidth() || p.y >= BufferHeight())
        return CPixel(0);
    return CPixel(BackBuffer()[size_t(p.y) * size_t(BufferWidth()) + size_t(p.x)]);
}

int CBackdrop::OpaquePixel(gCPoint& p)
{
    // With a threshold of 0 every point counts as opaque, even one outside the buffer. Otherwise
    // the composited pixel decides, so the answer reflects the last redraw, child widgets
    // included.
    if (OpaqueThreshold() == 0)
        return 1;
    if (!BackBuffer() || p.x < 0 || p.y < 0 || p.x >= BufferWidth() || p.y >= BufferHeight())
        return 0;
    return CPixel(BackBuffer()[size_t(p.y) * size_t(BufferWidth()) + size_t(p.x)]).Alpha() >= OpaqueThreshold();
}

int CBackdrop::GetAlpha(CImage8* mask)
{
    return CCoWidget::FillAlpha(mask, Width(), Height(), 255);
}

gCRPoint CBackdrop::PositionerSize() const
{
    return gCRPoint{Positioner().m_rWidth, Positioner().m_rHeight};
}
