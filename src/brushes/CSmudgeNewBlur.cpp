// The blur blend: the paint under the disc is taken into premultiplied
// 16-bit working images, blurred, and laid back with a Gaussian falloff
// toward the disc's edge.
#include <algorithm>
#include <cmath>

#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CSmudgeBlurRow.h"
#include "brushes/CSmudgeCells.h"
#include "brushes/CSmudgeNew.h"
#include "raster/CBlur.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "tools/CToolBands.h"
#include "tools/StrokeMaths.h"

namespace {

using mixmath::Round;

// Stands for "no value seen yet". MergeInto tests the shared value against it, so a shared value
// has to start out as this or the first band's value would count as a difference.
constexpr uint32_t kNone = 0xFFFFFFFFu;

// The first value of one channel a band saw, and whether others differed.
struct SFirstValue {
    uint32_t m_nValue = kNone;
    int32_t m_fVaries = 0;
    void See(uint32_t v)
    {
        if (m_nValue == kNone)
            m_nValue = v;
        else if (m_nValue != v)
            m_fVaries = 1;
    }
    // A run of cells: its first value, and whether the rest differ from it.
    void SeeRun(uint32_t v, int32_t fRunVaries)
    {
        // Comparing the run's first value with the band's catches two uniform runs that hold
        // different values, which neither run's own flag shows.
        See(v);
        m_fVaries |= fRunVaries;
    }
    // Two bands can each be uniform and still disagree: one saw only 5, the other only 7, and the
    // second to merge sets fVaries. A band that saw no cell leaves the shared value alone. The
    // caller holds the mutex, since every band merges into the same flags.
    void MergeInto(uint32_t& shared, int32_t& fVaries) const
    {
        if (m_nValue != kNone) {
            if (shared == kNone)
                shared = m_nValue;
            else if (shared != m_nValue)
                fVaries = 1;
        }
        fVaries |= m_fVaries;
    }
};

uint32_t* Words(CPixel* p)
{
    // The packing and the apply pass treat a pixel as one 32-bit word with two 16-bit halves, so a
    // pixel of another size must not compile.
    static_assert(sizeof(CPixel) == sizeof(uint32_t));
    return reinterpret_cast<uint32_t*>(p);
}

// The working image sized for the rectangle (grown when smaller), its
// rectangle cleared.
template <class TImage, class TNav>
int PrepareWorkImage(TImage& image, const gCRect& work)
{
    // The rectangle starts at 0, 0, so its right and bottom are the sides needed. A larger image
    // is kept, and users must therefore go through a nav limited to the rectangle.
    if (image.Width() < work.right || image.Height() < work.bottom) {
        if (const int err = image.SetSize(work.right, work.bottom); err != kErrNone)
            return err;
    }
    TNav nav(&image, &work);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    // The sample pass writes nothing for holes, so this clearing is what makes them blur as empty
    // paint instead of leftovers from an earlier blend.
    nav.Fill(typename TNav::Pixel{});
    return kErrNone;
}

// The blurs answer 1 when done and 0 when they cannot run.
int BlurWorkImages(const CSmudgeNew::SChannelFlags& flags, const gCRect& work, float rho)
{
    CImNav ar(&CSmudgeNew::m_imBlurAR, &work), gb(&CSmudgeNew::m_imBlurGB, &work);
    CImNav bs(&CSmudgeNew::m_imBlurBumpShine, &work);
    CImNav16 rf(&CSmudgeNew::m_imBlurReflect, &work);
    // Alpha sits in the upper half of each word and red in the lower. When every sampled cell is
    // opaque, alpha is the same everywhere and only the red half needs blurring.
    bool ok = flags.m_fTranslucent ? CBlur::GaussianBlur16x2(ar, rho) : CBlur::GaussianBlur(ar, rho, 0);
    ok = ok && CBlur::GaussianBlur16x2(gb, rho);
    // Height is the upper half and gloss the lower. Both are blurred together, one alone, or
    // neither; a channel that does not vary is later taken from its shared value, so its half of
    // the image is never read.
    if (ok && flags.m_fHeightVaries && flags.m_fValueAVaries)
        ok = CBlur::GaussianBlur16x2(bs, rho);
    else if (ok && (flags.m_fHeightVaries || flags.m_fValueAVaries))
        ok = CBlur::GaussianBlur(bs, rho, flags.m_fHeightVaries ? 1 : 0);
    if (ok && flags.m_fValueBVaries)
        ok = CBlur::GaussianBlur(rf, rho);
    return ok ? kErrNone : kErrOutOfMemory;
}

} // namespace

// Runs in three steps that cannot overlap: the bands sample the layer into the working images, the
// whole images are blurred on this thread, and the bands lay the result back. The blur reaches
// across band borders, so every row must be sampled first, and sampling must end before the layer
// is written.
int CSmudgeNew::DoBlendTypeBlur(CLayerNavs* pNavs, gCRect& rect)
{
    const CSmudgeCells cells(pNavs, m_pCanvas, m_ToolMutex);
    if (cells.Result() != kErrNone)
        return cells.Result();
    const float r = DiscRadius();
    const gCRPoint P = Pos(m_ptSegEnd);
    // The right and bottom edges are exclusive. With a centre at x = 2 and a radius of 4, the
    // columns run from 0 to 5: the left side is cut from -2 to 0 and the right edge is 6.
    rect = gCRect{std::max(0, Round(P.x - r)), std::max(0, Round(P.y - r)), std::min(cells.Width(), Round(P.x + r)),
                  std::min(cells.Height(), Round(P.y + r))};
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        rect = gCRect{};
        return kErrNone;
    }
    if (const int err = ProtectArea(pNavs, rect); err != kErrNone)
        return err;
    const gCRect work{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    int err = PrepareWorkImage<CImage, CImNav>(m_imBlurAR, work);
    if (err == kErrNone)
        err = PrepareWorkImage<CImage, CImNav>(m_imBlurGB, work);
    if (err == kErrNone)
        err = PrepareWorkImage<CImage, CImNav>(m_imBlurBumpShine, work);
    if (err == kErrNone)
        err = PrepareWorkImage<CImage16, CImNav16>(m_imBlurReflect, work);
    if (err != kErrNone)
        return err;
    SChannelFlags flags;
    // The blur grows with the amount, the loading and the pixel size, and never falls below 0.25.
    // An amount of 0.4, a mean loading of 100 and a pixel size of 2 give 0.5 * 100 * 2 / 20 = 5.
    // The added 0.1 keeps some blur at amount 0.
    const float rho = std::max(0.25f, (m_rSegBlurAmount + 0.1f) * MeanLoading() * m_rLastPixelSize / 20.0f);
    SBlurBlendThreadData proto;
    proto.pNavs = pNavs;
    proto.rcCanvas = rect;
    proto.rcWork = work;
    proto.pFlags = &flags;
    bool fThreaded = false;
    if (const int split = SplitBands(m_aBlurBlendThreadData, proto, work.bottom, work.right, 4, fThreaded); split != kErrNone)
        return split;
    // This points at a local object, so it must be cleared before returning. Keep early returns
    // out of the stretch from here to that reset.
    m_pCells = &cells;
    m_ptBlurCentre = P;
    // The rectangle is not empty here, which implies a radius above 0, so the division holds.
    m_rBlurInvRadius = 1.0f / r;
    RunBandEntries(m_aBlurBlendThreadData, m_aBlurBlendThreadData.GetSize(),
                   [this](auto& job) { BlurBlendSampleChunk(job); }, !fThreaded);
    err = BandResult(m_aBlurBlendThreadData);
    // With no paint under the disc there is nothing to spread, so the blur and the apply pass are
    // skipped and the layer stays as it is.
    if (err == kErrNone && flags.m_fAnyPaint) {
        err = BlurWorkImages(flags, work, rho);
        if (err == kErrNone) {
            RunBandEntries(m_aBlurBlendThreadData, m_aBlurBlendThreadData.GetSize(),
                           [this](auto& job) { BlurBlendApplyChunk(job); }, !fThreaded);
            err = BandResult(m_aBlurBlendThreadData);
        }
    }
    m_pCells = nullptr;
    return err;
}

// Each band writes only its own rows of the working images and gathers its findings in locals, so
// the mutex is needed once, at the end.
void CSmudgeNew::BlurBlendSampleChunk(SBlurBlendThreadData& job)
{
    const CSmudgeCells& cells = *m_pCells;
    CImNav ar(&m_imBlurAR, &job.rcWork), gb(&m_imBlurGB, &job.rcWork), bs(&m_imBlurBumpShine, &job.rcWork);
    CImNav16 rf(&m_imBlurReflect, &job.rcWork);
    if (!ar.m_pData || !gb.m_pData || !bs.m_pData || !rf.m_pData) {
        job.nResult = kErrOutOfMemory;
        return;
    }
    int32_t fTranslucent = 0, fAnyPaint = 0;
    SFirstValue height, valueA, valueB;
    // Works as a mask only for a tile side that is a power of two. With a side of 64, column 70
    // gives (70 | 63) + 1 = 128, the first column of the next tile, where a run must stop because
    // its cells are read through one pointer.
    const int32_t nTileMask = CPaintCellMap::kTileSide - 1;
    for (int32_t j = job.nFirstRow; j < job.nEndRow; ++j) {
        const int32_t y = job.rcCanvas.top + j;
        int32_t x = job.rcCanvas.left;
        while (x < job.rcCanvas.right) {
            const CPaintCell* pCells = cells.Readable(x, y) ? cells.Peek(x, y) : nullptr;
            if (!pCells) {
                // A missing or unreadable cell counts as a hole in the paint.
                fTranslucent = 1;
                ++x;
                continue;
            }
            // The run of readable cells up to the tile's edge.
            const int32_t nEnd = std::min(job.rcCanvas.right, (x | nTileMask) + 1);
            int32_t nRunEnd = x + 1;
            // An unreadable cell ends the run and is then met by the outer loop, which counts it
            // as a hole.
            while (nRunEnd < nEnd && cells.Readable(nRunEnd, y))
                ++nRunEnd;
            const int32_t i = x - job.rcCanvas.left;
            SBlurRowFlags row;
            PackBlurRow(pCells, nRunEnd - x, Words(ar.Row(j) + i), Words(gb.Row(j) + i), Words(bs.Row(j) + i),
                        rf.Row(j) + i, row);
            // One cell below full alpha anywhere makes the apply pass divide colours by alpha; one
            // cell above zero is enough to make the blur run.
            fTranslucent |= row.m_nMinAlpha != 255;
            fAnyPaint |= row.m_nMaxAlpha != 0;
            height.SeeRun(pCells->m_nHeight, row.m_fHeightVaries);
            valueA.SeeRun(pCells->m_nGlossWet, row.m_fValueAVaries);
            valueB.SeeRun(pCells->m_nMetallic, row.m_fValueBVaries);
            x = nRunEnd;
        }
    }
    CMutexLock lock(m_ToolMutex);
    SChannelFlags& shared = *job.pFlags;
    height.MergeInto(shared.m_nHeight, shared.m_fHeightVaries);
    valueA.MergeInto(shared.m_nValueA, shared.m_fValueAVaries);
    valueB.MergeInto(shared.m_nValueB, shared.m_fValueBVaries);
    shared.m_fTranslucent |= fTranslucent;
    shared.m_fAnyPaint |= fAnyPaint;
}

void CSmudgeNew::BlurBlendApplyChunk(SBlurBlendThreadData& job)
{
    const CSmudgeCells& cells = *m_pCells;
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    const SChannelFlags& flags = *job.pFlags;
    CImNav ar(&m_imBlurAR, &job.rcWork), gb(&m_imBlurGB, &job.rcWork), bs(&m_imBlurBumpShine, &job.rcWork);
    CImNav16 rf(&m_imBlurReflect, &job.rcWork);
    CSmudgeCells::CRanges ranges(cells, job.rcCanvas.top + job.nFirstRow, job.rcCanvas.top + job.nEndRow);
    int nError = kErrNone;
    for (int32_t j = job.nFirstRow; j < job.nEndRow; ++j) {
        const int32_t y = job.rcCanvas.top + j;
        const float dy = (float(y) - m_ptBlurCentre.y) * m_rBlurInvRadius;
        for (int32_t i = 0; i < job.rcWork.right; ++i) {
            const int32_t x = job.rcCanvas.left + i;
            const float dx = (float(x) - m_ptBlurCentre.x) * m_rBlurInvRadius;
            const float d2 = dx * dx + dy * dy;
            // The distance is squared and measured in radii, so no root is needed. With a radius
            // of 10, a cell 3 across and 4 down has d2 = 0.25; cells at 1 or more are left alone.
            if (d2 >= 1)
                continue;
            CPaintCell* pCell = cells.Writable(x, y, nError);
            if (!pCell)
                continue;
            const float w = Gauss(d2);
            const uint32_t p1 = ar.Row(j)[i].m_nValue, p2 = gb.Row(j)[i].m_nValue, p3 = bs.Row(j)[i].m_nValue;
            const uint32_t p4 = rf.Row(j)[i];
            const uint32_t a16 = p1 >> 16;
            const CPaintCell old = *pCell;
            // Premultiplied colour cannot be recovered from zero alpha, and the divisions below
            // would divide by zero. The cell fades toward empty instead, unless it is empty
            // already.
            if (a16 == 0) {
                if (old.Alpha() != 0)
                    profile.LerpAB(*pCell, CPaintCell{}, w);
            } else {
                uint32_t red = (p1 >> 8) & 0xFF, green = p2 >> 24, blue = (p2 >> 8) & 0xFF;
                if (flags.m_fTranslucent) {
                    // Undoes the premultiplication. A red of 16384 over an alpha of 32768 gives
                    // 16384 * 256 / 32768 = 128. Red equal to alpha gives 256, hence the cap at
                    // 255.
                    red = std::min(255u, ((p1 & 0xFFFF) << 8) / a16);
                    green = std::min(255u, ((p2 >> 16) << 8) / a16);
                    blue = std::min(255u, ((p2 & 0xFFFF) << 8) / a16);
                }
                CPaintCell blurred;
                blurred.m_nColour = (p1 & 0xFF000000u) | (red << 16) | (green << 8) | blue;
                // A uniform channel was not blurred, so its one shared value is used in place of
                // the image's.
                blurred.m_nHeight = uint16_t(flags.m_fHeightVaries ? p3 >> 16 : flags.m_nHeight);
                blurred.m_nGlossWet = uint8_t(flags.m_fValueAVaries ? (p3 >> 8) & 0xFE : flags.m_nValueA);
                blurred.m_nMetallic = uint8_t(flags.m_fValueBVaries ? p4 >> 8 : flags.m_nValueB);
                profile.LerpAB(*pCell, blurred, w);
            }
            // Has to come before the comparison, so that a cell whose only change was its alpha,
            // now given back, is not marked as changed.
            cells.KeepAlpha(old.Alpha(), *pCell);
            if (!(old == *pCell))
                ranges.Mark(x, y);
        }
    }
    ranges.Flush();
    job.nResult = nError;
}
