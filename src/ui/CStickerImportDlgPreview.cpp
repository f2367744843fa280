// The importer's preview: the shown slot's picture fitted into it, or a
// soft cross when the slot is empty, and the grid lines of the counts over
// the picture.
#include "ui/CStickerImportDlg.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "widgets/CImWidget.h"
#include "widgets/CShadWidget.h"
#include "widgets/CWidgetEffectShadow.h"
#include "ui/WidgetPlacing.h"
#include <algorithm>
#include <cstdlib>

namespace {

// The blank colour has an empty top byte, into which SetPreviewBlank puts the alpha of each pixel.
constexpr uint32_t kBlankColour = 0x464650u, kLineColour = 0xFFC0C0C8u, kGlowOn = 180;
constexpr uint32_t kLineOpacity = 210;
constexpr float kLineShadow = 8.0f;

// 255 times the smooth step of u / 255, in whole numbers.
int32_t SmoothStep255(int64_t u)
{
    // This is (3 - 2t) times t squared with t scaled to 16 bits, as 257 times u; 66049 is 257
    // squared. The ends stay exact, 0 to 0 and 255 to 255, and 128 gives 128. At 255 the product
    // is 4294967292, hence the 64 bits.
    return int32_t(((196608 - 514 * u) * ((u * u * 66049) / 65536) >> 16) / 257);
}

} // namespace

uint8_t CStickerImportDlg::BlankAlpha(int32_t x, int32_t y, int32_t w, int32_t h)
{
    const double p = double(x - w / 2) * 0.70710677, q = double(y - h / 2) * 0.70710677;
    int32_t alpha = 0;
    // The two values are the pixel's signed distances from the 45 degree lines through the centre.
    // An arm is full at distance 0 and gone from 26 pixels on, where 10 times the distance passes
    // 255. At the centre both arms add up to 510, which is cut to 255.
    for (const double s : {p - q, p + q}) {
        const int64_t t = std::min<int64_t>(10 * int64_t(std::abs(RoundHalfAway(s))), 255);
        alpha += SmoothStep255(255 - t);
    }
    return uint8_t(std::min(alpha, 255));
}

void CStickerImportDlg::Highlight(int slot)
{
    m_nHighlighted = slot;
    // Goes over every slot, so the former glow is put out as the new one is lit. A slot outside
    // the range, such as -1, puts out all of them.
    for (int k = 0; k < kSlots && Root(); ++k)
        if (CWidget* box = Root()->FindByID(kPathBox + uint32_t(k)))
            if (CWidgetEffectBase* glow = box->EffectUnder(0)) {
                (void)glow->SetOpacity(k == slot ? int32_t(kGlowOn) : 0, 0);
                box->InvalidateTotal(1);
            }
}

int CStickerImportDlg::UpdatePreview(int slot)
{
    if (!Root())
        return kErrNone;
    auto* preview = dynamic_cast<CImWidget*>(Root()->FindByID(kPreview));
    if (!preview || !preview->Image())
        return kErrResourceNotFound;
    CImageBase* picture = m_Maker.BlockImage(std::clamp(slot, 0, kSlots - 1));
    // An empty slot gets the cross. SetPreviewBlank also sets m_rcPreview back to the whole
    // preview, so the grid has to be drawn after it.
    if (!picture || picture->Width() <= 0 || picture->Height() <= 0) {
        if (const int rc = SetPreviewBlank(1))
            return rc;
        return DrawGrid();
    }
    const gCRect shown = CStickerSheetMaker::DrawFitted(*preview->Image(), picture);
    if (shown.right <= shown.left)
        return kErrOutOfMemory;
    (void)preview->AlphaChanged(1);
    // The grid frames the picture: its place in interface units in the
    // root, right and bottom its last column and row.
    const float scale = float(preview->Width()) / float(std::max(preview->UIWidth(), 1));
    const auto left = int32_t(preview->Positioner().m_rX), top = int32_t(preview->Positioner().m_rY);
    // At scale 2 a picture drawn at 0 to 600 across and 150 to 450 down, in a preview at 22, 40,
    // gives 22 to 321 and 115 to 264.
    m_rcPreview = gCRect{left + RoundHalfAway(float(shown.left) / scale), top + RoundHalfAway(float(shown.top) / scale),
                         left + RoundHalfAway(float(shown.right) / scale) - 1,
                         top + RoundHalfAway(float(shown.bottom) / scale) - 1};
    return DrawGrid();
}

int CStickerImportDlg::SetPreviewBlank(int redraw)
{
    if (!Root())
        return kErrNone;
    auto* preview = dynamic_cast<CImWidget*>(Root()->FindByID(kPreview));
    if (!preview || !preview->Image())
        return kErrResourceNotFound;
    CImNav nav(preview->Image());
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            row[x] = CPixel(kBlankColour | uint32_t(BlankAlpha(x, y, nav.m_nWidth, nav.m_nHeight)) << 24);
    }
    const auto left = int32_t(preview->Positioner().m_rX), top = int32_t(preview->Positioner().m_rY);
    m_rcPreview = gCRect{left, top, left + preview->UIWidth() - 1, top + preview->UIHeight() - 1};
    (void)preview->AlphaChanged(redraw);
    return kErrNone;
}

// Throws away the former lines and places new ones from m_rcPreview and the maker's counts, so it
// must run again after either changes.
int CStickerImportDlg::DrawGrid()
{
    CWidget* overlay = Root() ? Root()->FindByID(kGrid) : nullptr;
    if (!overlay)
        return kErrNone;
    (void)overlay->RemoveChildren(0);
    const gCRect& p = m_rcPreview;
    // The rectangle is in the root's units but the lines are children of the overlay, so its
    // origin is taken off: y 40 in the root is 22 in an overlay at 18.
    const auto ox = int32_t(overlay->Positioner().m_rX), oy = int32_t(overlay->Positioner().m_rY);
    const float w = float(overlay->UIWidth()), h = float(overlay->UIHeight());
    const gCPoint grid = m_Maker.Grid();
    const auto line = [&](float x, float y, float lw, float lh, uint32_t shadow) {
        auto* drawn = PlaceWidget<CShadWidget>(overlay, 0, x, y, lw, lh);
        if (!drawn)
            return;
        drawn->SetActive(0);
        drawn->SetClientColour(CPixel(kLineColour), 0);
        (void)drawn->SetOpacity(kLineOpacity, 0);
        (void)drawn->SetShadowRadius(kLineShadow, 0);
        (void)drawn->SetShadowLocation(shadow, 0);
    };
    // Both outer edges get a line, so 4 columns make 5 lines. Each runs the overlay's full height
    // and so stands out beyond the picture.
    for (int32_t k = 0; k <= grid.x; ++k)
        line(float(CStickerSheetMaker::GridLine(k, grid.x, p.left, p.right) - ox), 0, 1, h,
             CShadWidget::kTop | CShadWidget::kBottom);
    for (int32_t k = 0; k <= grid.y; ++k)
        line(0, float(CStickerSheetMaker::GridLine(k, grid.y, p.top, p.bottom) - oy), w, 1,
             CShadWidget::kLeft | CShadWidget::kRight);
    overlay->InvalidateTotal(1);
    return kErrNone;
}
