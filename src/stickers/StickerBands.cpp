/*
 * Cuts a count of rows into consecutive bands and runs work over them. Bands hold inclusive first
 * and last rows; RunStickerBands turns each into a half-open range for the work. The paired form
 * starts from StickerRenderBands and only moves band edges, while the layer and spray forms
 * compute their own cut from the processor count.
 */
#include "stickers/StickerBands.h"

#include "framework/CAppBase.h"
#include "tools/CToolBands.h"

#include <algorithm>

std::vector<CRenderBands::SBand> StickerRenderBands(int32_t nRows)
{
    return SplitAppToolRows(0, nRows, 4, 12);
}

std::vector<CRenderBands::SBand> StickerPairedRenderBands(int32_t nRows, int32_t nOffset)
{
    std::vector<CRenderBands::SBand> bands = StickerRenderBands(nRows);
    // Moves an odd first row into the band before: with offset 0, {0, 4} and {5, 9} become {0, 5}
    // and {6, 9}. Otherwise two bands could write the same map row.
    for (size_t i = 1; i < bands.size(); ++i)
        if ((bands[i].m_nFirst + nOffset) & 1) {
            ++bands[i].m_nFirst;
            ++bands[i - 1].m_nLast;
        }
    // A last band of one row may have gone whole into the one before it.
    if (bands.size() > 1 && bands.back().m_nFirst > bands.back().m_nLast)
        bands.pop_back();
    return bands;
}

std::vector<CRenderBands::SBand> StickerLayerBands(int32_t nRows, int32_t nProcessors, bool fMultiThread)
{
    std::vector<CRenderBands::SBand> bands;
    if (nRows <= 0)
        return bands;
    if (nProcessors < 2 || !fMultiThread || nRows <= 11) {
        bands.push_back({0, nRows - 1});
        return bands;
    }
    const int32_t nBandRows = std::max(4, nRows / (2 * nProcessors) + 1);
    for (int32_t y = 0; y < nRows && int32_t(bands.size()) < 2 * nProcessors + 1; y += nBandRows)
        bands.push_back({y, std::min(y + nBandRows, nRows) - 1});
    // Rows a capped count leaves over join the last band.
    bands.back().m_nLast = nRows - 1;
    return bands;
}

std::vector<CRenderBands::SBand> StickerSprayBands(int32_t nRows, int32_t nProcessors, bool fMultiThread)
{
    std::vector<CRenderBands::SBand> bands;
    if (nRows <= 0)
        return bands;
    if (nProcessors < 2 || !fMultiThread || nRows <= 15) {
        bands.push_back({0, nRows - 1});
        return bands;
    }
    const int32_t n = std::min(2 * nProcessors + 1, 16);
    // Going one past rows / (n - 1) lets n - 1 bands cover everything: 100 rows on 4 processors
    // give n = 9 and 8 bands of at most 13 rows.
    const int32_t nBandRows = std::max(4, nRows / (n - 1) + 1);
    for (int32_t y = 0; y < nRows && int32_t(bands.size()) < n; y += nBandRows)
        bands.push_back({y, std::min(y + nBandRows, nRows) - 1});
    return bands;
}

void RunStickerBands(const std::vector<CRenderBands::SBand>& bands, const std::function<void(int32_t, int32_t)>& work)
{
    // Lives on this stack frame, so RunToolBands must not return before the last band is done.
    struct SRun {
        const std::vector<CRenderBands::SBand>* pBands;
        const std::function<void(int32_t, int32_t)>* pWork;
    } run{&bands, &work};
    const auto band = [](void* pUser, int32_t nBand) {
        const SRun& r = *static_cast<const SRun*>(pUser);
        const CRenderBands::SBand& b = (*r.pBands)[size_t(nBand)];
        (*r.pWork)(b.m_nFirst, b.m_nLast + 1);
    };
    RunToolBands(int32_t(bands.size()), band, &run);
}
