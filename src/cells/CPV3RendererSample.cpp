/*
 * Picks up paint from a canvas, either at one point or as the alpha-weighted mean of an n by n
 * square. A point is read from the active layer directly or by a small Render into the image,
 * whose pixels around the point are saved first and written back afterwards. Scope objects do the
 * restoring, so each return path after their construction puts back both the pixels and the
 * lighting switch. A rendering sample replaces the canvas's pending range. SampleArea calls
 * SamplePoint for every square position on the canvas.
 */
#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellMap.h"
#include "cells/CPaintCellTile.h"
#include "cells/CStackRows.h"
#include "raster/CImage.h"

namespace {

constexpr CPaintCell kZeroCell{0, 0, 0, 0};
// The block of image pixels a sample may redraw around its point.
constexpr int32_t kBlockRadius = 3;

// A block of image pixels kept while a sample renders over it.
class CSavedBlock {
public:
    // Bounds are inclusive and cut to the image: at point (0, 0) of a large image the block is
    // columns and rows 0 to 3. Rows are stored kSide apart even when the block is narrower.
    CSavedBlock(const CPV3Renderer::SPixels& image, int32_t x, int32_t y)
        : m_Image(image), m_x0(std::max(x - kBlockRadius, 0)), m_y0(std::max(y - kBlockRadius, 0)),
          m_x1(std::min(x + kBlockRadius, image.m_nWidth - 1)), m_y1(std::min(y + kBlockRadius, image.m_nHeight - 1))
    {
        for (int32_t r = m_y0; r <= m_y1; ++r)
            std::copy(m_Image.Row(r) + m_x0, m_Image.Row(r) + m_x1 + 1, m_aPixels + (r - m_y0) * kSide);
    }
    ~CSavedBlock()
    {
        for (int32_t r = m_y0; r <= m_y1; ++r)
            std::copy(m_aPixels + (r - m_y0) * kSide, m_aPixels + (r - m_y0) * kSide + (m_x1 - m_x0 + 1),
                      m_Image.Row(r) + m_x0);
    }
    // A copy would write the saved pixels back a second time, at the end of its own life.
    CSavedBlock(const CSavedBlock&) = delete;
    CSavedBlock& operator=(const CSavedBlock&) = delete;

    // Makes the block the canvas's pending range.
    void MarkPending(CRenderCanvas& canvas) const { Mark(canvas, m_x0, m_y0, m_x1, m_y1); }
    static void Mark(CRenderCanvas& canvas, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
    {
        // Reset first, so that the new range replaces the earlier one instead of adding to it.
        canvas.ResetRange();
        for (int32_t r = y0; r <= y1; ++r)
            canvas.SetStartEndColumn(r, x0, x1);
        canvas.AddMinMaxX(x0, x1);
        canvas.SetStartEndRow(y0, y1);
    }

private:
    static constexpr int32_t kSide = 2 * kBlockRadius + 1;
    // Held by reference, so the pixel description must outlive the block.
    const CPV3Renderer::SPixels& m_Image;
    int32_t m_x0, m_y0, m_x1, m_y1;
    CPixel m_aPixels[kSide * kSide];
};

// The canvas's lighting switch set for a scope.
class CLightingSwitch {
public:
    // The old state is read in the initialiser list, before the body changes it.
    CLightingSwitch(CRenderCanvas& canvas, int32_t fOn) : m_Canvas(canvas), m_fSaved(canvas.LightingOn())
    {
        canvas.SetLightingOn(fOn);
    }
    ~CLightingSwitch() { m_Canvas.SetLightingOn(m_fSaved); }
    CLightingSwitch(const CLightingSwitch&) = delete;
    CLightingSwitch& operator=(const CLightingSwitch&) = delete;

private:
    CRenderCanvas& m_Canvas;
    int32_t m_fSaved;
};

// The active layer's own cell at (x, y), zero where it has none.
CPaintCell ActiveCell(CRenderCanvas& canvas, int32_t x, int32_t y)
{
    const int32_t nActive = canvas.ActiveLayerIndex();
    // The active index may lie outside the layer list, and then the sample is the zero cell.
    CRenderLayer* pLayer = nActive >= 0 && nActive < canvas.LayerCount() ? canvas.Layer(nActive) : nullptr;
    CPaintCellMap* pMap = pLayer && pLayer->HasCells() ? pLayer->CellMap() : nullptr;
    const CPaintCell* pCell = pMap ? StackRows::CellAt(*pMap, x, y) : nullptr;
    return pCell ? *pCell : kZeroCell;
}

} // namespace

CPaintCell CPV3Renderer::SamplePoint(CImage* pImage, CRenderCanvas& canvas, float x, float y, int fActiveOnly,
                                     int fLit)
{
    // NaN and infinity are refused here, because clamping does not remove a NaN and converting one
    // to an integer is undefined.
    if (!pImage || pImage->Width() != canvas.Width() || pImage->Height() != canvas.Height() ||
        !std::isfinite(x) || !std::isfinite(y))
        return kZeroCell;
    SPixels image{};
    if (!LockPixels(pImage, canvas.Width(), canvas.Height(), image))
        return kZeroCell;
    // Points outside the image sample the nearest edge pixel: x = -3.7 becomes 0, and 10.4 becomes
    // 10.
    const int32_t px = int32_t(std::clamp(std::round(double(x)), 0.0, double(image.m_nWidth - 1)));
    const int32_t py = int32_t(std::clamp(std::round(double(y)), 0.0, double(image.m_nHeight - 1)));
    const CSavedBlock block(image, px, py);
    const CLightingSwitch lighting(canvas, fLit != 0);
    SRenderArgs args;
    args.m_fFull = 0;
    args.m_nSelector = kAll;
    if (fLit) {
        // An active index of -1 selects layer 0; the inner max keeps the upper bound at 0 when
        // there are no layers.
        if (fActiveOnly)
            args.m_nSelector = std::clamp(canvas.ActiveLayerIndex(), 0, std::max(canvas.LayerCount() - 1, 0));
        // The pending range is exactly the saved block, so the pixels marked for redrawing are the
        // ones put back.
        block.MarkPending(canvas);
        if (Render(pImage, canvas, args) != kErrNone)
            return kZeroCell;
        // The pixel is read before the destructors restore the block. A lit sample carries colour
        // only, with height, gloss, wet and metallic at 0.
        return CPaintCell{image.Row(py)[px].m_nValue, 0, 0, 0};
    }
    // No rendering here: the stored cell is returned as it is, without layer opacity or blending.
    if (fActiveOnly)
        return ActiveCell(canvas, px, py);
    CPaintCell cell = kZeroCell;
    args.m_pCellOut = &cell;
    // One pixel is enough, as the result comes through m_pCellOut rather than from the image.
    CSavedBlock::Mark(canvas, px, py, px, py);
    return Render(pImage, canvas, args) == kErrNone ? cell : kZeroCell;
}

CPaintCell CPV3Renderer::SampleArea(CImage* pImage, CRenderCanvas& canvas, float x, float y, int fActiveOnly,
                                    int fLit, int32_t n)
{
    if (!pImage || pImage->Width() != canvas.Width() || pImage->Height() != canvas.Height() ||
        !std::isfinite(x) || !std::isfinite(y))
        return kZeroCell;
    if (n < 2)
        return SamplePoint(pImage, canvas, x, y, fActiveOnly, fLit);
    // Bounds the loops, since each position inside the canvas costs a whole SamplePoint.
    n = std::min(n, canvas.Width() + canvas.Height());
    const int64_t cx = std::llround(double(x)), cy = std::llround(double(y));
    int64_t nCount = 0, nAlpha = 0, aSum[7] = {};
    // An even square reaches one further to the left and top: n = 4 around 10 covers 8 to 11, n =
    // 3 covers 9 to 11.
    for (int64_t sy = cy - n / 2; sy <= cy + n - n / 2 - 1; ++sy) {
        for (int64_t sx = cx - n / 2; sx <= cx + n - n / 2 - 1; ++sx) {
            // Skipped here because SamplePoint would clamp the position and count edge pixels
            // repeatedly.
            if (sx < 0 || sy < 0 || sx >= canvas.Width() || sy >= canvas.Height())
                continue;
            const CPaintCell c = SamplePoint(pImage, canvas, float(sx), float(sy), fActiveOnly, fLit);
            const int64_t a = c.Alpha();
            // Transparent cells count neither in the sums nor in nCount, so alpha 255 beside alpha
            // 0 averages to 255.
            if (a == 0)
                continue;
            ++nCount;
            nAlpha += a;
            const int64_t aValue[7] = {c.Colour().Red(), c.Colour().Green(), c.Colour().Blue(), c.m_nHeight,
                                       c.m_nMetallic,    c.Gloss(),          c.Wet()};
            for (int i = 0; i < 7; ++i)
                aSum[i] += a * aValue[i];
        }
    }
    if (nCount == 0)
        return kZeroCell;
    const uint32_t nMeanAlpha = uint32_t(std::min<int64_t>(nAlpha / nCount, 255));
    if (nMeanAlpha == 0)
        return kZeroCell;
    // Dividing by the alpha sum weights each cell by its coverage: red 200 at alpha 255 with red
    // 100 at alpha 85 gives 59500 / 340 = 175.
    const auto Mean = [&](int i, int64_t nCap) { return uint32_t(std::min(aSum[i] / nAlpha, nCap)); };
    const uint32_t nGloss = Mean(5, 255) & 0xFE;
    // Wet needs more than half of the total alpha; a tie is dry.
    const uint32_t nWet = aSum[6] * 2 > nAlpha ? 1 : 0;
    return CPaintCell{nMeanAlpha << 24 | Mean(0, 255) << 16 | Mean(1, 255) << 8 | Mean(2, 255),
                      uint16_t(Mean(3, 65535)), uint8_t(nGloss | nWet), uint8_t(Mean(4, 255))};
}
