#pragma once
#include "tools/CToolBands.h"
#include <cstdint>
#include <vector>

// The fluid flow's passes over rows: f(first, end) for bands of rows
// [first, end) of a grid `width` nodes wide, on the thread pool (bands of at
// least ten rows, one band on one processor or for little work), returning
// when all have run.
namespace fluidbands {

inline constexpr int32_t kMinBandRows = 10;

template <class F>
void RunRows(int32_t width, int32_t first, int32_t end, F&& f)
{
    const std::vector<CRenderBands::SBand> bands = SplitAppToolRows(first, end, kMinBandRows, 2 * kMinBandRows);
    struct SRun {
        const std::vector<CRenderBands::SBand>* pBands;
        F* pF;
    } run{&bands, &f};
    RunToolBands(
        int32_t(bands.size()),
        [](void* user, int32_t band) {
            const SRun& r = *static_cast<const SRun*>(user);
            const CRenderBands::SBand& b = (*r.pBands)[size_t(band)];
            (*r.pF)(b.m_nFirst, b.m_nLast + 1);
        },
        &run, WorkStaysHere(width, end - first));
}

} // namespace fluidbands
