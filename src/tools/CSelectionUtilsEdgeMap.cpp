// The marquee's edge map: which view pixels of the main backdrop show the
// selection's outline, rebuilt whenever the mask or the view changes.
#include "tools/CSelectionUtils.h"
#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "cells/CRenderBands.h"
#include "framework/CAppBase.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "tools/CSelectionEdgeRow.h"
#include "tools/CSelectionViewSteps.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <vector>

namespace {

// Sent when no pixel under the backdrop is selected at all.
constexpr int kIdSelectionOutOfView = int(0xFF0010D7);
// Rows a band of the edge map takes at least.
constexpr int32_t kMinBandRows = 16;

uint32_t* WordRow(const CImNav& nav, int32_t y)
{
    return reinterpret_cast<uint32_t*>(nav.Row(y));
}

// One band of rows of the edge map: each row's mask values under its view
// pixels, then its bits and the band's bounds.
struct SEdgeBands {
    const CImNav* pEdges = nullptr;
    const CImNav16* pMask = nullptr;
    SSelectionViewSteps steps;
    int32_t nWidth = 0;
    std::vector<gCRect> aBounds;

    int Band(int32_t index, const CRenderBands::SBand& band)
    {
        std::vector<uint16_t> values(static_cast<size_t>(nWidth), uint16_t(0));
        gCRect& box = aBounds[size_t(index)];
        for (int32_t y = band.m_nFirst; y <= band.m_nLast; ++y) {
            steps.SampleRow(*pMask, y, values.data(), nWidth);
            int32_t first = 0, last = 0;
            SelectionEdgeRow(values.data(), nWidth, WordRow(*pEdges, y), first, last);
            if (last < 0)
                continue;
            box.left = std::min(box.left, first);
            box.right = std::max(box.right, last + 1);
            box.top = std::min(box.top, y);
            box.bottom = y + 1;
        }
        return kErrNone;
    }
    static int Run(void* user, int32_t index, const CRenderBands::SBand& band)
    {
        return static_cast<SEdgeBands*>(user)->Band(index, band);
    }
};

gCRect Union(const std::vector<gCRect>& boxes)
{
    gCRect all{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const gCRect& box : boxes)
        if (box.right > box.left) {
            all.left = std::min(all.left, box.left);
            all.top = std::min(all.top, box.top);
            all.right = std::max(all.right, box.right);
            all.bottom = std::max(all.bottom, box.bottom);
        }
    return all.right > all.left ? all : gCRect{};
}

bool IsEmpty(const gCRect& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

// Only the outline stays: every bit whose whole 3 x 3 neighbourhood is set
// is cleared. Rows and words outside the bounds count as clear.
void KeepOutline(const CImNav& edges, const gCRect& bounds)
{
    const int32_t firstWord = bounds.left >> 5, lastWord = (bounds.right - 1) >> 5;
    const size_t count = size_t(lastWord - firstWord + 1);
    // The rows as they were, with a clear word on either side.
    std::vector<uint32_t> above(count + 2, 0), here(count + 2, 0), below(count + 2, 0), inner(count + 2, 0);
    auto load = [&](std::vector<uint32_t>& to, int32_t y) {
        if (y < bounds.top || y >= bounds.bottom)
            std::fill(to.begin(), to.end(), 0u);
        else
            std::copy_n(WordRow(edges, y) + firstWord, count, to.begin() + 1);
    };
    load(here, bounds.top);
    for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
        load(below, y + 1);
        for (size_t w = 1; w <= count; ++w)
            inner[w] = above[w] & here[w] & below[w];
        uint32_t* row = WordRow(edges, y) + firstWord;
        for (size_t w = 1; w <= count; ++w) {
            const uint32_t v = inner[w];
            const uint32_t full = v & ((v << 1) | (inner[w - 1] >> 31)) & ((v >> 1) | (inner[w + 1] << 31));
            row[w - 1] = here[w] & ~full;
        }
        std::swap(above, here);
        std::swap(here, below);
    }
}

void InvalidateOnWidget(CWidget* widget, gCRect area)
{
    if (!widget || IsEmpty(area))
        return;
    widget->BackdropToLocal(area);
    widget->InvalidateArea(area, 0);
}

} // namespace

int CSelectionUtils::UpdateBackdropSelectionEdgeMap(CCanvas* canvas, CHFMBackdrop* backdrop)
{
    if (!canvas || !backdrop)
        return kErrNone;
    CImage* map = backdrop->SelectionEdgeMap();
    const int32_t width = backdrop->Width(), height = backdrop->Height();
    if (!map || map->Height() != height || map->Width() < (width + 31) / 32)
        return kErrBadParam;
    CImNav edges(map);
    CImNav16 mask(canvas->MaskImage());
    if (!edges.m_pData || !mask.m_pData)
        return kErrOutOfMemory;
    SEdgeBands bands;
    bands.pEdges = &edges;
    bands.pMask = &mask;
    bands.steps = SSelectionViewSteps::ForBackdrop(*canvas);
    bands.nWidth = width;
    const std::vector<CRenderBands::SBand> rows = CRenderBands::Split(
        0, height - 1, CAppBase::m_nProcessorCount, CAppBase::m_fMultiThreadEnabled != 0, kMinBandRows);
    bands.aBounds.assign(rows.size(), gCRect{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN});
    if (int rc = CRenderBands::Run(rows, &SEdgeBands::Run, &bands))
        return rc;
    const gCRect bounds = Union(bands.aBounds);
    const bool nothing = IsEmpty(bounds);
    // Without a selection in force the mask does not matter, so it blocks nothing.
    canvas->m_fSelectionEmpty = nothing && canvas->m_fHasSelectionMask;
    if (canvas->m_fSelectionEmpty)
        (void)gCCmdTarget::SetUIData(kIdSelectionOutOfView, nullptr, 0);
    const gCRect old = backdrop->MarqueeBounds();
    backdrop->SetMarqueeBounds(bounds);
    backdrop->SetMarqueeShown(1);
    InvalidateOnWidget(canvas->CanvasWidget(), bounds);
    InvalidateOnWidget(canvas->CanvasWidget(), old);
    if (nothing)
        return kErrNone;
    KeepOutline(edges, bounds);
    if (BrushShapeActive())
        if (CWidget* widget = canvas->CanvasWidget())
            widget->InvalidateClient(1);
    return kErrNone;
}
