// The watercolour's paint well: the blur that spreads its paint before each
// dab and the pick-up of wet canvas paint into it.
#include "brushes/CWaterColour.h"

#include <algorithm>
#include <cstring>

#include "base/ErrorCodes.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CSmudgeCells.h"
#include "brushes/WaterWellRow.h"
#include "framework/CAppBase.h"
#include "tools/CToolBands.h"

using mixmath::Round;
using waterwell::kFilter;
using waterwell::kKeep;
using waterwell::kZero;

namespace {

// Colour bytes round with + 2, the metallic byte with + 1 along rows and
// + 2 down columns; height stays, and the column pass clears byte 6 (the
// last dab's sampling marks).
constexpr waterwell::SLanes kRowInside{{2, 2, 2, 2, 0, 0, 0, 1},
                                       {kFilter, kFilter, kFilter, kFilter, kKeep, kKeep, kKeep, kFilter}};
// With no bias the two end cells round down: a neighbour byte of 10 and an own byte of 13 give (10
// + 26 + 10) >> 2 = 11, where the + 2 of an inside cell would give 12.
constexpr waterwell::SLanes kRowEnd{{0, 0, 0, 0, 0, 0, 0, 0},
                                    {kFilter, kFilter, kFilter, kFilter, kKeep, kKeep, kKeep, kFilter}};
constexpr waterwell::SLanes kColumnInside{{2, 2, 2, 2, 0, 0, 0, 2},
                                          {kFilter, kFilter, kFilter, kFilter, kKeep, kKeep, kZero, kFilter}};
constexpr waterwell::SLanes kColumnEnd{{0, 0, 0, 0, 0, 0, 0, 0},
                                       {kFilter, kFilter, kFilter, kFilter, kKeep, kKeep, kZero, kFilter}};
// For wells under three rows high: the paint stays as it is, but the marks must still go, or
// SampleBlob would pass over those cells at the next dab.
constexpr waterwell::SLanes kMarksOnly{{0, 0, 0, 0, 0, 0, 0, 0},
                                       {kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kZero, kKeep}};

uint8_t* Bytes(CPaintCell* p) { return reinterpret_cast<uint8_t*>(p); }

// Ends average with their one neighbour: (n + 2 e + n) / 4 is (e + n) / 2.
void BlurRun(CPaintCell* out, const CPaintCell* a, const CPaintCell* b, const CPaintCell* c, int32_t n,
             const waterwell::SLanes& lanes)
{
    waterwell::BlurBytes(Bytes(out), reinterpret_cast<const uint8_t*>(a), reinterpret_cast<const uint8_t*>(b),
                         reinterpret_cast<const uint8_t*>(c), n * int32_t(sizeof(CPaintCell)), lanes);
}

} // namespace

// The column pass works on the finished output of the row pass and is skipped if that pass failed.
// Only the column pass clears the sampling marks, so a failed row pass leaves them set.
int CWaterColour::BlurPaintWell(const gCRect& rcWell)
{
    const int err = RunWellBlurPass(rcWell, false);
    return err != kErrNone ? err : RunWellBlurPass(rcWell, true);
}

int CWaterColour::RunWellBlurPass(const gCRect& rcWell, bool fVertical)
{
    // Bands are cut across the direction of the blur: whole rows for the row pass, whole columns
    // for the column pass. A cell's neighbours therefore lie in its own band, and no band reads
    // cells that another is changing.
    const int32_t nExtent = fVertical ? rcWell.right - rcWell.left : rcWell.bottom - rcWell.top;
    m_aBlurWellThreadData.RemoveAll();
    // Too few cells for the workers make one band.
    const bool fHere = WorkStaysHere(rcWell.right - rcWell.left, rcWell.bottom - rcWell.top);
    for (const CRenderBands::SBand& band : SplitToolRows(0, nExtent, fHere ? 1 : CAppBase::m_nProcessorCount,
                                                         CAppBase::m_fMultiThreadEnabled != 0, 4, 0)) {
        // m_nLast is inclusive, so a band from 4 to 7 has 7 + 1 - 4 = 4 lines.
        const SBlurWellThreadData job{rcWell, band.m_nFirst, band.m_nLast + 1 - band.m_nFirst, fVertical ? 1 : 0, 0};
        if (m_aBlurWellThreadData.Add(job) != kErrNone)
            return kErrOutOfMemory;
    }
    // The jobs are passed by reference into the array, which is why all of them are added first
    // and why the loop below can read each band's nResult from it.
    RunBandEntries(m_aBlurWellThreadData, m_aBlurWellThreadData.GetSize(),
                   [this](SBlurWellThreadData& job) { BlurPaintWellBand(job); });
    for (int i = 0; i < m_aBlurWellThreadData.GetSize(); ++i)
        if (m_aBlurWellThreadData[i].nResult != kErrNone)
            return m_aBlurWellThreadData[i].nResult;
    return kErrNone;
}

void CWaterColour::BlurPaintWellH(SBlurWellThreadData& job)
{
    // The row is blurred in place, so the neighbours come from a copy taken beforehand. The copy
    // holds kWell cells, which is the widest rcWell this pass can take.
    CPaintCellMap::CPaintCellTileNav nav(&m_Well, &job.rcWell);
    if (!nav.m_pData) {
        job.nResult = kErrOutOfMemory;
        return;
    }
    const int32_t w = nav.m_nWidth;
    if (w < 3)
        return;
    CPaintCell old[kWell];
    for (int32_t y = job.nFirst; y < job.nFirst + job.nCount; ++y) {
        CPaintCell* row = nav.Row(y);
        std::memcpy(old, row, size_t(w) * sizeof(CPaintCell));
        // Cells 1 to w - 2 have a neighbour on both sides; the two ends follow separately with
        // their single neighbour passed twice.
        BlurRun(row + 1, old, old + 1, old + 2, w - 2, kRowInside);
        BlurRun(row, old + 1, old, old + 1, 1, kRowEnd);
        BlurRun(row + w - 1, old + w - 2, old + w - 1, old + w - 2, 1, kRowEnd);
    }
}

// Down the band's columns a row at a time, keeping the row above as it
// was before the pass.
void CWaterColour::BlurPaintWellV(SBlurWellThreadData& job)
{
    CPaintCellMap::CPaintCellTileNav nav(&m_Well, &job.rcWell);
    if (!nav.m_pData) {
        job.nResult = kErrOutOfMemory;
        return;
    }
    const int32_t h = nav.m_nHeight, n = job.nCount;
    CPaintCell above[kWell], current[kWell];
    for (int32_t y = 0; y < h; ++y) {
        // The row pointer starts at the band's first column, so above and current are indexed from
        // the band's own column 0, not from the well's.
        CPaintCell* row = nav.Row(y) + job.nFirst;
        std::memcpy(current, row, size_t(n) * sizeof(CPaintCell));
        if (h < 3)
            BlurRun(row, current, current, current, n, kMarksOnly);
        else if (y == 0)
            BlurRun(row, nav.Row(1) + job.nFirst, current, nav.Row(1) + job.nFirst, n, kColumnEnd);
        else if (y == h - 1)
            BlurRun(row, above, current, above, n, kColumnEnd);
        else
            BlurRun(row, above, current, nav.Row(y + 1) + job.nFirst, n, kColumnInside);
        // The next row needs this one unblurred. For a column of 40, 0, 0 the first byte becomes
        // 20, yet the second must come from 40: (40 + 0 + 0 + 2) >> 2 = 10, not 5.
        std::memcpy(above, current, size_t(n) * sizeof(CPaintCell));
    }
}

// Wet canvas paint under the dab moves into the well, each well cell at
// most once a dab; the mixture leans toward the current colour.
void CWaterColour::SampleBlob(SBlobThreadData& job)
{
    const SDab& D = m_Dab;
    const CSmudgeCells& cells = *m_pCells;
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    const float q = m_rSegQ;
    // S0 turns the map value d into a step out of 256: at full d it gives 20 for q = 0 and 180 for
    // q = 1. S1, the lean toward the current colour, runs the other way, from 10 / 255 down to 0.
    float S0 = (20 + 160 * q * q) / 65535.0f, S1 = 10 * (1 - q) / 255.0f;
    if (m_fPlainDab) {
        // A plain dab starts its pick-up gently: with a paint load of 0, segment 5 works at half
        // strength and segment 10 at full. Segment 0, or a load of 1, picks up nothing.
        const float g = std::min(1.0f, (1 - m_rSegPaintLoad) * float(m_nSegmentIndex) / 10.0f);
        S0 *= g;
        S1 *= g;
    }
    const CPixel target(m_pxTool.m_nValue | 0xFF000000u);
    const float r2 = D.r * D.r;
    for (int32_t j = job.nFirstRow; j < job.nFirstRow + job.nRowCount; ++j) {
        const int32_t y = job.rcDab.top + j;
        const float dy = float(y) - D.cy;
        for (int32_t x = job.rcDab.left; x < job.rcDab.right; ++x) {
            const float dx = float(x) - D.cx;
            if (dx * dx + dy * dy >= r2)
                continue;
            const CPaintCell* pCell = cells.Peek(x, y);
            if (!pCell)
                continue;
            const uint32_t d = m_fPlainDab ? 65536u : (MapAt(x, y) * D.k) >> 16;
            const uint32_t A = pCell->Alpha();
            // The test for A == 0 also keeps the divisor WA + A below from being 0 when the well
            // cell is empty.
            if (d == 0 || A == 0 || !pCell->Wet())
                continue;
            CPaintCell& well = m_pWellNav->Row(WellIndexY(y))[WellIndexX(x)];
            // Several canvas pixels can fall on one well cell, and the first to arrive takes it.
            // The mark is cleared by the column blur, so that has to run before each dab.
            if (well.m_nGlossWet != 0)
                continue;
            // The wash carries two thirds of the cell's alpha: 255 becomes 170 and 128 becomes 85.
            // The product for 255 still fits in 32 bits.
            const CPixel wash((pCell->m_nColour & 0xFFFFFFu) | (((A * 11184896u) >> 24) << 24));
            const CPixel mixed = profile.WaterBlend(CPixel(well.m_nColour | 0xFF000000u), wash, target, S1);
            const uint32_t WA = well.Alpha();
            const uint32_t nAmount = uint32_t(Round(float(d) * S0));
            const uint32_t mm = (well.m_nMetallic * WA + pCell->m_nMetallic * A) / (WA + A);
            well.m_nColour = (mixed.m_nValue & 0xFFFFFFu) | (CPixel::Step(WA, A, nAmount) << 24);
            // The metallic byte moves 1/32 of the way to the tool's. The shift rounds down, so 100
            // stays 100 for a tool value of 101 but drops to 99 for one of 99.
            well.m_nMetallic = uint8_t(int32_t(mm) + ((int32_t(m_nToolMetal) - int32_t(mm)) >> 5));
            // The cell counts as sampled even when nAmount came out as 0.
            well.m_nGlossWet = 1;
        }
    }
}
