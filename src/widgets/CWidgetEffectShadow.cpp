/*
 * Draws a blurred shadow or glow of a widget in two stages: WidgetChanged prepares the coverage
 * when the widget or a setting changes, and RenderEffect only blends it. An opaque rectangle gets
 * two profiles whose product is the coverage; other shapes get a blurred byte image in m_pShadow.
 * Whether m_pShadow is set tells the drawing code which form to read, so the rectangle form must
 * clear it. Both forms are indexed by owner-local position plus Extent() minus the offset, so
 * radius and prepared data must change together. With destination ids listed, the shadow draws
 * only through those containers' alpha.
 */
#include "widgets/CWidgetEffectShadow.h"

#include <algorithm>
#include <new>
#include <vector>

#include "base/ErrorCodes.h"
#include "base/gFourCC.h"
#include "base/gRound.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CRLE8.h"
#include "widgets/CBackdrop.h"
#include "widgets/CEffectRow.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetEffectLayerShadow.h"
#include "widgets/CWidgetEffectRecord.h"
#include "widgets/GaussianProfile.h"
#include "widgets/WidgetRects.h"

CWidgetEffectShadow::CWidgetEffectShadow()
{
    m_nOpacity = 200;
}

CWidgetEffectShadow::~CWidgetEffectShadow() = default;

uint32_t CWidgetEffectShadow::TypeID() const
{
    return gFourCC("shfx");
}

int32_t CWidgetEffectShadow::Extent() const
{
    // A radius of 7 gives 15.4, cut to 15. The range test comes before the cast because converting
    // a float that does not fit an int32_t is undefined; a NaN or negative radius fails it too and
    // gives 0.
    const float e = m_rShadowRadius * 2.2f;
    return e > 0 && e < 65536.0f ? int32_t(e) : 0;
}

// Has the owner rebuild this effect through CWidget::EffectChanged, which calls WidgetChanged()
// and marks the old and new areas. Without an owner the setting is just stored.
int CWidgetEffectShadow::Changed(int redraw)
{
    return m_pWidget ? m_pWidget->EffectChanged(this, redraw) : kErrNone;
}

void CWidgetEffectShadow::ShadowColour(CPixel colour, int redraw)
{
    // The colour enters only at blending time, so a repaint is enough and the prepared coverage
    // stays valid.
    m_pxShadowColour = CPixel((m_pxShadowColour.m_nValue & 0xFF000000u) | (colour.m_nValue & 0xFFFFFF));
    if (m_pWidget)
        m_pWidget->InvalidateTotal(redraw);
}

void CWidgetEffectShadow::ShadowRadius(float radius, int redraw)
{
    // The stored radius is in scaled pixels. Extent() follows it at once, so the rebuild has to
    // come before the next drawing, or rows would be looked up at the wrong place.
    m_rShadowRadius = radius * m_rUIScale;
    Changed(redraw);
}

int CWidgetEffectShadow::ShadowOffset(const gCPoint& offset, int redraw)
{
    m_ptShadowOffset = ScaledPoint(offset, m_rUIScale);
    return Changed(redraw);
}

void CWidgetEffectShadow::ClipToWidget(int clip, int redraw)
{
    m_fClipToWidget = clip;
    Changed(redraw);
}

void CWidgetEffectShadow::ExcludeWidget(int exclude, int redraw)
{
    m_fExcludeWidget = exclude;
    Changed(redraw);
}

void CWidgetEffectShadow::LocalAdjustForScaleChange(float oldScale)
{
    // m_rUIScale must already hold the new scale here. Going from 1 to 1.5 gives a factor of 1.5,
    // and a radius of 7 becomes 10.5.
    const float factor = m_rUIScale / oldScale;
    m_rShadowRadius *= factor;
    m_ptShadowOffset = ScaledPoint(m_ptShadowOffset, factor);
}

void CWidgetEffectShadow::ApplyRecord(const CWidgetEffectRecord& record)
{
    CWidgetEffectBase::ApplyRecord(record);
    m_pxShadowColour = CPixel((m_pxShadowColour.m_nValue & 0xFF000000u) | (record.m_pxColour.m_nValue & 0xFFFFFF));
    // Taken as it stands, without the m_rUIScale factor that ShadowRadius applies. These
    // assignments start no rebuild; the coverage follows at the next WidgetChanged, which
    // CWidget::AddEffect brings about.
    m_rShadowRadius = record.m_rRadius;
    m_ptShadowOffset = record.m_ptOffset;
    m_fClipToWidget = record.m_nClipToWidget;
}

void CWidgetEffectShadow::MoveByOffset(int32_t w, int32_t h)
{
    const int32_t e = Extent();
    const gCPoint o = m_ptShadowOffset;
    // For a 100 x 50 widget with radius 7 and offset 8, 8 the reach is 15 and the area becomes -7,
    // -7, 123, 73. Clipping to the widget cuts that to 0, 0, 100, 50.
    m_rcEffect = gCRect{-e + o.x, -e + o.y, w + e + o.x, h + e + o.y};
    if (m_fClipToWidget)
        m_rcEffect = gCRect{std::max(m_rcEffect.left, 0), std::max(m_rcEffect.top, 0), std::min(m_rcEffect.right, w),
                            std::min(m_rcEffect.bottom, h)};
}

int CWidgetEffectShadow::RebuildLUT(int32_t n, int32_t m)
{
    if (n <= 0 || m <= 0)
        return kErrNone;
    // Each profile has one entry per column or row of the widget grown by the reach on both sides,
    // 130 and 80 entries for a 100 x 50 widget with reach 15.
    if (!m_mbHProfile.Resize(uint64_t(n), 0) || !m_mbVProfile.Resize(uint64_t(m), 0))
        return kErrOutOfMemory;
    GaussianProfile::FillRadius(m_mbHProfile.m_pData, n, m_rShadowRadius, true, true);
    GaussianProfile::FillRadius(m_mbVProfile.m_pData, m, m_rShadowRadius, true, true);
    return kErrNone;
}

int CWidgetEffectShadow::WidgetChanged()
{
    if (!m_pWidget)
        return kErrNone;
    const int32_t w = m_pWidget->Width(), h = m_pWidget->Height();
    if (w <= 0 || h <= 0)
        return kErrNone;
    const int32_t e = Extent();
    // A null image stands for a fully covered rectangle, so the matte is filled with 255.
    if (const int rc = KeepMatte(nullptr))
        return rc;
    // With no shape image, DoShadowRender and the glow's RenderEffect turn to the profiles. A
    // shape left from an earlier rebuild would otherwise still be drawn.
    m_pShadow.reset();
    if (const int rc = RebuildLUT(w + 2 * e, h + 2 * e))
        return rc;
    MoveByOffset(w, h);
    return kErrNone;
}

int CWidgetEffectShadow::WidgetChanged(CImage* image)
{
    if (RectangleForm(image))
        return WidgetChanged();
    const int32_t w = m_pWidget->Width(), h = m_pWidget->Height();
    if (w <= 0 || h <= 0)
        return kErrNone;
    const int32_t e = Extent();
    // A radius that would need a work image larger than any image the
    // system reads from outside is refused rather than allocated.
    if (int64_t(w + 2 * e) * int64_t(h + 2 * e) > CImageBase::kMaxReadPixels)
        return kErrOutOfMemory;
    // The work image is kept between rebuilds: a new one would cost a first
    // touch of all its memory each time.
    if (!m_pWork)
        m_pWork.reset(new (std::nothrow) CImage);
    if (!m_pWork || m_pWork->SetSize(w + 2 * e, h + 2 * e) != kErrNone || !m_pWork->IsValid())
        return kErrOutOfMemory;
    CImage& work = *m_pWork;
    // The widget's place in the work image: a margin of e on every side gives the blur room to
    // spread.
    const gCRect inner{e, e, w + e, h + e};
    CImNav from(image);
    // An image smaller than the widget leaves the rest of the shape clear.
    const int32_t cw = std::min(w, from.m_nWidth), ch = std::min(h, from.m_nHeight);
    // The work image may still hold the last blur. The widget's part can be skipped only when the
    // copy below overwrites all of it; with a smaller source image an empty rectangle is passed
    // and everything is zeroed.
    ClearAround(work, cw == w && ch == h ? inner : gCRect{});
    CImNav to(&work, &inner);
    if (!to.m_fLocked || !from.m_fLocked)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < ch; ++y)
        EffectRow::WideAlphas(reinterpret_cast<uint32_t*>(to.Row(y)), reinterpret_cast<const uint32_t*>(from.Row(y)), cw);
    // Released before the blur, which works on the same image.
    to.Unlock();
    if (const int rc = KeepMatte(image))
        return rc;
    // Here 0 means failure, unlike the error codes elsewhere in this method.
    if (CBlur::GaussianBlur(&work, m_rShadowRadius, 0) == 0)
        return kErrOutOfMemory;
    if (m_fExcludeWidget) {
        CImNav all(&work);
        // Where the widget's own top left corner falls in the work image once the shadow is moved:
        // with reach 15 and offset 8 it is column 7. A large offset can push it outside, so the
        // loops clamp to the image.
        const int32_t dx = e - m_ptShadowOffset.x, dy = e - m_ptShadowOffset.y;
        for (int32_t y = std::max(dy, 0); y < std::min(dy + ch, all.m_nHeight); ++y)
            for (int32_t x = std::max(dx, 0); x < std::min(dx + cw, all.m_nWidth); ++x) {
                CPixel& v = all.Row(y)[x];
                // The whole 32-bit value is the coverage, hence the 64-bit product. Alpha 0
                // multiplies by 256 and leaves it unchanged; alpha 255 multiplies by 1 and leaves
                // 1/256 of it.
                v.m_nValue = uint32_t((uint64_t(256 - from.Row(y - dy)[x - dx].Alpha()) * v.m_nValue) >> 8);
            }
    }
    // The coverage is kept as plain rows: blurred edges run the whole way
    // round, so runs would save little and cost a pass of their own.
    if (!m_pShadow)
        m_pShadow.reset(new (std::nothrow) CRLE8);
    if (!m_pShadow)
        return kErrOutOfMemory;
    if (const int rc = m_pShadow->CreateUncompressedBlank(work.Width(), work.Height()))
        return rc;
    CImNav blurred(&work);
    if (!blurred.m_fLocked)
        return kErrOutOfMemory;
    // Each 32-bit coverage is reduced to one byte, the 0 to 255 value that ShapeRow hands out.
    // Rows lie one after another with no padding, so row y starts at y times the width.
    for (int32_t y = 0; y < blurred.m_nHeight; ++y)
        EffectRow::HighBytes(m_pShadow->m_pData + size_t(y) * size_t(blurred.m_nWidth),
                             reinterpret_cast<const uint32_t*>(blurred.Row(y)), blurred.m_nWidth);
    // Done last, so a rebuild that fails earlier leaves the effect's area as it was.
    MoveByOffset(w, h);
    return kErrNone;
}

// Zeroes the image outside the rectangle (all of it for an empty one),
// which the caller fills.
void CWidgetEffectShadow::ClearAround(CImage& image, const gCRect& keep)
{
    // A failed lock is passed over silently; the caller locks the same image next and reports it.
    CImNav nav(&image);
    if (!nav.m_fLocked)
        return;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* row = nav.Row(y);
        if (y < keep.top || y >= keep.bottom) {
            std::fill(row, row + nav.m_nWidth, CPixel(0));
            continue;
        }
        // The kept span must lie inside the image, since these two fills use its left and right
        // edges unchecked.
        std::fill(row, row + keep.left, CPixel(0));
        std::fill(row + keep.right, row + nav.m_nWidth, CPixel(0));
    }
}

int CWidgetEffectShadow::DrawnRects(const gCRect& rect, gCRect* out) const
{
    if (!m_fExcludeWidget || !m_pWidget) {
        out[0] = rect;
        return 1;
    }
    // Cutting one rectangle out of another leaves up to four pieces, so out needs room for four,
    // as ForEachRow provides.
    return gCRect::Difference(rect, gCRect{0, 0, m_pWidget->Width(), m_pWidget->Height()}, out);
}

void CWidgetEffectShadow::ReadRLERow(CRLE8& rle, int32_t sx, int32_t sy, int32_t n, int32_t* out)
{
    std::fill(out, out + n, 0);
    if (sy < 0 || sy >= rle.m_nHeight)
        return;
    // Limits the read to columns that exist. For sx = -3 and n = 10 in a 130 wide image, first is
    // 3: three zeros stay in front and reading starts at column 0. Rows outside the image and
    // failed starts leave the whole output zero.
    const int32_t first = std::max(0, -sx), last = std::min(n, rle.m_nWidth - sx);
    if (first >= last || rle.StartRLE(sx + first, sy) != kErrNone)
        return;
    for (int32_t i = first; i < last; ++i) {
        out[i] = *rle.m_pCur;
        rle.NextPixel();
    }
}

// Turns owner-local coordinates into shape coordinates; with reach 15 and offset 8, local column 0
// reads shape column 7. m_pShadow must be set, and reading moves its cursor although the method is
// const.
void CWidgetEffectShadow::ShapeRow(int32_t* out, int32_t x0, int32_t y, int32_t n) const
{
    const int32_t e = Extent();
    ReadRLERow(*m_pShadow, x0 + e - m_ptShadowOffset.x, y + e - m_ptShadowOffset.y, n, out);
}

bool CWidgetEffectShadow::ProfileReaches(int32_t x0, int32_t y, int32_t n) const
{
    const int32_t e = Extent();
    const int32_t py = y + e - m_ptShadowOffset.y, px = x0 + e - m_ptShadowOffset.x;
    // The whole run has to fit, since no part of a row is drawn on its own. With 130 entries,
    // reach 15 and offset 8, a run from -7 to 123 maps to 0 to 130 and just fits.
    return py >= 0 && py < int32_t(m_mbVProfile.m_nCount) && px >= 0 && px + n <= int32_t(m_mbHProfile.m_nCount);
}

bool CWidgetEffectShadow::ProfileRow(int32_t* out, int32_t x0, int32_t y, int32_t n, float amount, int32_t limit,
                                     bool scaleRow) const
{
    if (!ProfileReaches(x0, y, n))
        return false;
    const int32_t e = Extent();
    const float v = m_mbVProfile.m_pData[y + e - m_ptShadowOffset.y];
    // The amount is multiplied either into the row's factor beforehand or passed on for the
    // product; the two ways differ only in where rounding falls.
    EffectRow::Profile(out, m_mbHProfile.m_pData + (x0 + e - m_ptShadowOffset.x), scaleRow ? v * amount : v,
                       scaleRow ? 1.0f : amount, limit, n);
    return true;
}

int CWidgetEffectShadow::RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0)
        return kErrNone;
    if (m_anDestContainerID.GetSize() == 0)
        return DoShadowRender(rect, image, opacity, nullptr);
    return RenderIntoContainers(rect, image, opacity);
}

int CWidgetEffectShadow::RenderIntoContainers(const gCRect& rect, CImage* image, uint32_t opacity)
{
    CBackdrop* backdrop = m_pWidget ? m_pWidget->Backdrop() : nullptr;
    // Outside the pass named by SetInDestHierarchyPendingCycle nothing is drawn, and that counts
    // as success.
    if (!backdrop || m_nPendingCycle != uint32_t(backdrop->RenderCycle()))
        return kErrNone;
    for (int i = 0; i < m_anDestContainerID.GetSize(); ++i) {
        CWidget* container = m_pWidget->FindInHierarchy(m_anDestContainerID[i]);
        if (!container)
            continue;
        // Carries the container's top left corner through backdrop coordinates into the owner's,
        // the system in which the shadow is drawn.
        gCPoint corner{0, 0};
        container->LocalToBackdrop(corner);
        m_pWidget->BackdropToLocal(corner);
        for (int slot = 0; slot < 4; ++slot) {
            CWidgetEffectBase* effect = container->EffectBetween(slot);
            // The type code is checked first because the cast below is unchecked.
            if (!effect || effect->TypeID() != gFourCC("lsfx"))
                continue;
            CImage8* alpha = static_cast<CWidgetEffectLayerShadow*>(effect)->ContainerAlpha();
            if (!alpha || !alpha->IsValid())
                continue;
            const gCPoint origin = alpha->Origin();
            // Makes the container's alpha addressable in owner-local pixels: a corner at -20, -10
            // gives origin 20, 10, which InsideMatte turns back into a left edge of -20. The alpha
            // belongs to the other effect, so its origin is put back before the result is tested,
            // on failure too.
            alpha->SetOrigin(gCPoint{-corner.x, -corner.y});
            const int rc = DoShadowRender(rect, image, opacity, alpha);
            alpha->SetOrigin(origin);
            if (rc)
                return rc;
        }
    }
    return kErrNone;
}

namespace {

// The part of rect (owner-local) that the matte covers, its origin
// addressing owner-local pixels.
gCRect InsideMatte(const gCRect& rect, const CImage8& matte)
{
    const gCPoint o = matte.Origin();
    return IntersectRects(rect, gCRect{-o.x, -o.y, matte.Width() - o.x, matte.Height() - o.y});
}

bool HasPixels(const CImage8* image)
{
    return image && image->IsValid() && image->Width() > 0 && image->Height() > 0;
}

} // namespace

int CWidgetEffectShadow::DoShadowRender(const gCRect& rect, CImage* image, uint32_t opacity, CImage8* matte)
{
    // A matte without pixels counts as no matte, and the shadow is then drawn over all of rect.
    if (!HasPixels(matte))
        matte = nullptr;
    const gCRect area = matte ? InsideMatte(rect, *matte) : rect;
    if (opacity == 0 || IsEmptyArea(area))
        return kErrNone;
    // One is added so that the shift by 8 loses nothing at full strength: 255 x 256 >> 8 is 255.
    // At opacity 200 the factor is 201 and full coverage gives 200.
    const int32_t op = int32_t(std::min(opacity, 255u)) + 1;
    const uint32_t rgb = m_pxShadowColour.m_nValue & 0xFFFFFF;
    CImNav8 mask(matte, &area);
    if (matte && !mask.m_fLocked)
        return kErrOutOfMemory;
    return ForEachRow(area, image, [&](CPixel* p, int32_t* values, int32_t x0, int32_t y, int32_t n) {
        // The mask is locked over area, so its rows and columns count from there. The rectangles
        // drawn are parts of area, which keeps both indices from going negative.
        const uint8_t* m = matte ? mask.Row(y - area.top) + (x0 - area.left) : nullptr;
        if (m_pShadow) {
            ShapeRow(values, x0, y, n);
            for (int32_t x = 0; x < n; ++x)
                CPixel::m_pBlend255Proc(p + x, m ? ((values[x] + 1) * op * m[x]) >> 16 : (values[x] * op) >> 8,
                                        m_pxShadowColour);
        } else if (!m) {
            if (ProfileRow(values, x0, y, n, float(op), 255, false))
                for (int32_t x = 0; x < n; ++x)
                    CPixel::m_pBlendProc(p + x, CPixel((uint32_t(values[x]) << 24) | rgb));
        } else if (ProfileReaches(x0, y, n)) {
            // H x (V x op / 255), then times the matte, rounded and held to 255.
            const int32_t e = Extent();
            const float* h = m_mbHProfile.m_pData + (x0 + e - m_ptShadowOffset.x);
            const float v = m_mbVProfile.m_pData[y + e - m_ptShadowOffset.y] * float(op) / 255.0f;
            for (int32_t x = 0; x < n; ++x) {
                // Full coverage at full opacity under a matte value of 255 comes to 256, hence the
                // cap before it is shifted into the alpha byte.
                const int32_t a = std::min(RoundToInt(h[x] * v * float(m[x])), 255);
                CPixel::m_pBlendProc(p + x, CPixel((uint32_t(a) << 24) | rgb));
            }
        }
    });
}

int CWidgetEffectShadow::AddDestContainerID(uint32_t id, int redraw)
{
    // Just stores the id and repaints; the matte itself is made later, by KeepMatte at a rebuild
    // or by ParentAlpha on request.
    const int rc = m_anDestContainerID.Add(id);
    if (rc == kErrNone && m_pWidget)
        m_pWidget->InvalidateTotal(redraw);
    return rc;
}

void CWidgetEffectShadow::RemoveDestContainerID(uint32_t id, int redraw)
{
    // Runs backwards so that removing an entry does not shift ones still to be looked at.
    for (int i = m_anDestContainerID.GetSize() - 1; i >= 0; --i)
        if (m_anDestContainerID[i] == id)
            m_anDestContainerID.RemoveAt(i);
    if (m_pWidget)
        m_pWidget->InvalidateTotal(redraw);
}

int CWidgetEffectShadow::MatteFrom(CImage8& alpha)
{
    if (!m_pAlphaMatte)
        m_pAlphaMatte.reset(new (std::nothrow) CRLE8);
    if (!m_pAlphaMatte)
        return kErrOutOfMemory;
    return m_pAlphaMatte->CreateFromImage(&alpha);
}

int CWidgetEffectShadow::KeepMatte(const CImage* image)
{
    // The matte serves only listed containers, so without ids it is freed. With ids the owner is
    // used unchecked; both WidgetChanged forms reach this point with one.
    if (m_anDestContainerID.GetSize() == 0) {
        m_pAlphaMatte.reset();
        return kErrNone;
    }
    const int32_t w = m_pWidget->Width(), h = m_pWidget->Height();
    CImage8 alpha(w, h);
    CImNav8 to(&alpha);
    if (!to.m_fLocked)
        return kErrOutOfMemory;
    // With an image the matte starts clear, so parts of the widget that a smaller image does not
    // reach count as outside the shape.
    to.Fill(uint8_t(image ? 0 : 255));
    if (image) {
        CImNav from(const_cast<CImage*>(image));
        if (!from.m_fLocked)
            return kErrOutOfMemory;
        for (int32_t y = 0; y < std::min(h, from.m_nHeight); ++y)
            for (int32_t x = 0; x < std::min(w, from.m_nWidth); ++x)
                to.Row(y)[x] = uint8_t(from.Row(y)[x].Alpha());
    }
    to.Unlock();
    return MatteFrom(alpha);
}

CRLE8* CWidgetEffectShadow::ParentAlpha()
{
    // A kept matte is returned as it is. Otherwise one is made from the owner's alpha, and a
    // failure resets the pointer so that the next call tries again.
    if (m_anDestContainerID.GetSize() == 0 || m_pAlphaMatte || !m_pWidget)
        return m_pAlphaMatte.get();
    CImage8 alpha(m_pWidget->Width(), m_pWidget->Height());
    if (!alpha.IsValid() || m_pWidget->GetAlpha(&alpha) != kErrNone || MatteFrom(alpha) != kErrNone)
        m_pAlphaMatte.reset();
    return m_pAlphaMatte.get();
}

// --- Glow ---

CWidgetEffectGlow::CWidgetEffectGlow()
{
    m_pxShadowColour = CPixel(0xFFFFFF00);
    m_rShadowRadius = 10.0f;
    m_ptShadowOffset = gCPoint{0, 0};
    // With no offset and a lower opacity than the shadow, the light spreads evenly around the
    // widget.
    m_nOpacity = 100;
}

uint32_t CWidgetEffectGlow::TypeID() const
{
    return gFourCC("glfx");
}

void CWidgetEffectGlow::Add(CPixel& pixel, CPixel colour, int32_t amount)
{
    pixel.m_nValue = EffectRow::GlowPixel(pixel.m_nValue, colour.m_nValue, amount);
}

int CWidgetEffectGlow::RenderEffect(const gCRect& rect, CImage* image, uint32_t opacity)
{
    if (opacity == 0)
        return kErrNone;
    // Twice the shadow's factor, so amounts can pass 255: at opacity 255 it is 512 and full
    // coverage gives 510; at opacity 100 it is 202 and gives 201.
    const int32_t amt = 2 * (int32_t(std::min(opacity, 255u)) + 1);
    return ForEachRow(rect, image, [&](CPixel* p, int32_t* amounts, int32_t x0, int32_t y, int32_t n) {
        if (m_pShadow) {
            ShapeRow(amounts, x0, y, n);
            for (int32_t x = 0; x < n; ++x)
                amounts[x] = (amounts[x] * amt) >> 8;
        } else if (!ProfileRow(amounts, x0, y, n, float(amt), 512, true)) {
            // Leaves only this row undrawn; ForEachRow goes on with the next.
            return;
        }
        EffectRow::Glow(reinterpret_cast<uint32_t*>(p), amounts, m_pxShadowColour.m_nValue, n);
    });
}
