// The gap level map's build: work images made once, the painted area cut into
// tiles, and per tile the boundary distance followed by the levels from the
// gap size down.
#include "tools/CFillGapMap.h"

#include <algorithm>

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CFlagMap.h"
#include "cells/CPaintCellMap.h"
#include "cells/CRenderBands.h"
#include "framework/CAppBase.h"
#include "framework/CThreadGroup.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImage.h"
#include "raster/CImage16.h"
#include "raster/CVoronoi.h"
#include "tools/CToolBands.h"

namespace {

constexpr uint32_t kEscapeKey = 27;
// The contour of the coverage (between zero and nonzero) and of the cores.
constexpr uint32_t kBoundaryContour = 1;
constexpr uint32_t kCoreContour = 0x7fff;
constexpr uint32_t kNoCoreDistance = 0xffffffffu;

bool EscapeDown()
{
    return CAppBase::m_pApp && CAppBase::m_pApp->IsKeyDown(kEscapeKey);
}

void KeepAlive()
{
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->KeepAlive();
}

gCRect Widen(const gCRect& rc, int32_t n)
{
    return gCRect{rc.left - n, rc.top - n, rc.right + n, rc.bottom + n};
}

gCRect Clip(const gCRect& rc, const gCRect& bounds)
{
    return gCRect{std::max(rc.left, bounds.left), std::max(rc.top, bounds.top), std::min(rc.right, bounds.right),
                  std::min(rc.bottom, bounds.bottom)};
}

bool IsEmpty(const gCRect& rc)
{
    return rc.right <= rc.left || rc.bottom <= rc.top;
}


// The four distance passes over a navigator at a contour level, threaded
// when the navigator has at least nThreadRows rows.
int DistancePasses(CImNav& nav, uint32_t nContour, int32_t nThreadRows, CThreadPool* pPool)
{
    // Both branches keep one order: a contour pass along one axis, the Euclidean pass along the
    // other, then the same with the axes exchanged. All four work in place on nav, so they cannot
    // be reordered freely. Only the Euclidean passes report a code, and the first failure ends the
    // work.
    if (nav.m_nHeight >= nThreadRows) {
        CVoronoi::ExtrudeContourV_MT(nav, nContour, pPool);
        if (int rc = CVoronoi::EuclideanExtrudeH_MT(nav, pPool))
            return rc;
        CVoronoi::ExtrudeContourH_MT(nav, nContour, pPool);
        return CVoronoi::EuclideanExtrudeV_MT(nav, pPool);
    }
    CVoronoi::ExtrudeContourV(nav, nContour);
    if (int rc = CVoronoi::EuclideanExtrudeH(nav))
        return rc;
    CVoronoi::ExtrudeContourH(nav, nContour);
    return CVoronoi::EuclideanExtrudeV(nav);
}

} // namespace

int32_t CFillGapMap::NextLevel(int32_t nLevel)
{
    // Steps are coarse for wide gaps and fine for narrow ones: 5 from level 25 up, 3 from 12 up,
    // and below that the level is made even and lowered by 2. A gap size of 30 gives 30, 25, 20,
    // 17, 14, 11, 8, 6, 4, 2; the 0 after it ends the loop in Levels.
    if (nLevel >= 25)
        return nLevel - 5;
    if (nLevel >= 12)
        return nLevel - 3;
    return (nLevel & ~1) - 2;
}

// The state of one build: the work images, the thread records and the
// navigators over the reference and the mask.
class CFillGapMap::CBuild {
public:
    // The margin is how far a tile looks past its edges, and the work images hold 256 cells with
    // that margin on each side: gap 30 gives margin 17 and side 290, which is 256 + 2 * 17.
    // m_nMargin and m_nSide are computed from m_nGap, so the three fields must stay declared in
    // this order.
    CBuild(const SFillGapParams& p, CPaintCellMap& cells, CImage16* pMask, CTileMapBase<unsigned char>& levels)
        : m_p(p), m_cells(cells), m_levels(levels), m_nGap(std::min(p.nGapSize, kMaxGapSize)),
          m_nMargin(m_nGap / 2 + 2), m_nSide(2 * (m_nGap / 2) + 260), m_MaskNav(pMask)
    {
        // A mask of another size than the cells is left out, and the build runs as if none were
        // given.
        m_fMask = pMask && m_MaskNav.m_pData && pMask->Width() == cells.Width() && pMask->Height() == cells.Height();
    }

    int Allocate();
    // The painted area widened by the margin and clamped to the layer; empty
    // when nothing is painted.
    gCRect Area(CImage16* pMask);
    // Every tile of the area, with progress; 0, 4 or an error.
    int Run(const gCRect& area);

private:
    int Tile(const gCRect& tile, bool& fSkipped);
    int Levels(const gCRect& tile, SGapThreadData& proto);
    // Runs one step over rows nFirst..nEnd - 1 in bands; fFound is set when a
    // band found something, culled gets the union of the bands' bounds.
    int RunStep(void (*pEntry)(void*), const SGapThreadData& proto, int32_t nFirst, int32_t nEnd, bool& fFound,
                gCRect* pCulled);

    const SFillGapParams& m_p;
    CPaintCellMap& m_cells;
    CTileMapBase<unsigned char>& m_levels;
    const int32_t m_nGap;
    const int32_t m_nMargin;
    const int32_t m_nSide;
    CImNav16 m_MaskNav;
    bool m_fMask = false;
    // The work images and flags are shared by all tiles and used again for each, so tiles run one
    // after another; only the rows within a step are split among threads.
    CImage m_Distance;
    CImage16 m_Coverage;
    CImage16 m_Boundary;
    CFlagMap m_CoreFlags;
    gCArray<SGapThreadData> m_aRecords;
};

int CFillGapMap::CBuild::Allocate()
{
    if (m_Distance.Create(m_nSide, m_nSide) != kErrNone || m_Coverage.Create(m_nSide, m_nSide) != kErrNone ||
        m_Boundary.Create(m_nSide, m_nSide) != kErrNone)
        return kErrOutOfMemory;
    if (int rc = m_CoreFlags.SetSize(m_nSide, m_nSide))
        return rc;
    // Every flag tile exists before the bands start, so that they never make one.
    for (int32_t i = 0; i < m_CoreFlags.TileCount(); ++i) {
        CFlagMap::CMapTile* pTile = m_CoreFlags.GetTile(i, 0);
        if (!pTile || !pTile->Words())
            return kErrOutOfMemory;
    }
    // One record for each band a step may be split into; RunStep refuses a split that needs more.
    return m_aRecords.SetSize(CRenderBands::JobCount(CAppBase::m_nProcessorCount));
}

gCRect CFillGapMap::CBuild::Area(CImage16* pMask)
{
    const gCRect painted = m_cells.GetLayerActiveArea(m_fMask ? pMask : nullptr);
    if (IsEmpty(painted) || painted.left < 0)
        return gCRect{};
    return Clip(Widen(painted, m_nMargin), m_cells.Bounds());
}

int CFillGapMap::CBuild::Run(const gCRect& area)
{
    const int32_t nWidth = area.right - area.left, nHeight = area.bottom - area.top;
    gCProgress progress((nHeight / kTileSide) * (nWidth / kTileSide), AppString(kProgressTextID), gCProgress::kBar);
    for (int32_t y = area.top; y < area.bottom; y += kTileSide) {
        for (int32_t x = area.left; x < area.right; x += kTileSide) {
            const gCRect tile{x, y, std::min(x + kTileSide, area.right), std::min(y + kTileSide, area.bottom)};
            bool fSkipped = false;
            if (int rc = Tile(tile, fSkipped))
                return rc;
            if (fSkipped)
                continue;
            progress.Advance(1);
            KeepAlive();
        }
    }
    return kErrNone;
}

int CFillGapMap::CBuild::Tile(const gCRect& tile, bool& fSkipped)
{
    // rect is in layer cells and may reach past the layer's edge; work is the same area counted
    // from 0, 0 in the work images. The tile's own cells therefore start at column and row
    // m_nMargin there.
    const gCRect rect = Widen(tile, m_nMargin);
    const gCRect work{0, 0, rect.right - rect.left, rect.bottom - rect.top};
    CImNav distance(&m_Distance, &work);
    CImNav16 coverage(&m_Coverage, &work), boundary(&m_Boundary, &work);
    if (!distance.m_pData || !coverage.m_pData || !boundary.m_pData)
        return kErrOutOfMemory;
    SGapThreadData proto;
    proto.m_rcRect = rect;
    proto.m_nFirstColumn = 0;
    proto.m_nEndColumn = work.right;
    proto.m_pDistanceNav = &distance;
    proto.m_pCoverageNav = &coverage;
    proto.m_pMaskNav = m_fMask ? &m_MaskNav : nullptr;
    proto.m_pBoundaryNav = &boundary;
    proto.m_pCells = &m_cells;
    proto.m_pCoreFlags = &m_CoreFlags;
    proto.m_pLevels = &m_levels;
    proto.m_pParams = &m_p;
    bool fFillable = false;
    if (int rc = RunStep(CreateVoronoiSourceThreadEntry, proto, 0, work.bottom, fFillable, nullptr))
        return rc;
    // With no fillable cell in the widened tile there is nothing to grade, so the distance passes
    // and the levels are left out.
    fSkipped = !fFillable;
    if (fSkipped)
        return kErrNone;
    if (int rc = DistancePasses(distance, kBoundaryContour, 8, m_p.pPool))
        return rc;
    bool fUnused = false;
    // Has to run between the boundary passes and the levels, because Levels writes the core
    // distances of each level over m_Distance.
    if (int rc = RunStep(CopyVoronoiSourceEntry, proto, 0, work.bottom, fUnused, nullptr))
        return rc;
    return Levels(tile, proto);
}

int CFillGapMap::CBuild::Levels(const gCRect& tile, SGapThreadData& proto)
{
    const int32_t nTileWidth = tile.right - tile.left, nTileHeight = tile.bottom - tile.top;
    for (int32_t L = m_nGap; L >= 2; L = NextLevel(L)) {
        proto.m_nLevel = L;
        proto.m_fFirstLevel = L == m_nGap;
        // Cores farther than L / 2 + 2 cells from the tile cannot reach it.
        const int32_t nReach = m_nMargin - (L / 2 + 2);
        // In work image coordinates. With gap 30 the margin is 17: level 30 reaches 17 cells and
        // takes the whole widened tile, while level 20 reaches 12, so a tile 256 wide uses columns
        // 5 to 284.
        const gCRect core{nReach, nReach, m_nMargin + nTileWidth + L / 2 + 2, m_nMargin + nTileHeight + L / 2 + 2};
        proto.m_nFirstColumn = core.left;
        proto.m_nEndColumn = core.right;
        bool fCore = false;
        if (int rc = RunStep(CullFirstVoronoiThreadEntry, proto, core.top, core.bottom, fCore, nullptr))
            return rc;
        CImNav cores(&m_Distance, &core);
        if (!cores.m_pData)
            return kErrOutOfMemory;
        // Without a core every cell is farther than any distance from the
        // cores, which culls every fillable cell: the largest distance in
        // both halves, as the passes would give without a contour.
        if (!fCore)
            cores.Fill(CPixel(kNoCoreDistance));
        else if (int rc = DistancePasses(cores, kCoreContour, 16, m_p.pPool))
            return rc;
        // Flagging covers the tile's own cells alone; those in the margin are left to the tiles
        // they belong to.
        proto.m_nFirstColumn = m_nMargin;
        proto.m_nEndColumn = m_nMargin + nTileWidth;
        bool fCulled = false;
        gCRect culled;
        if (int rc = RunStep(FlagCulledAreasThreadEntry, proto, m_nMargin, m_nMargin + nTileHeight, fCulled, &culled))
            return rc;
        // A level that flags nothing ends the tile with success, and the smaller levels are not
        // tried.
        if (IsEmpty(culled))
            return kErrNone;
        KeepAlive();
        // A cancel is seen between levels, and its code passes through Tile and Run to the caller
        // of Create; levels already written are not taken back.
        if (EscapeDown())
            return kErrCancelled;
    }
    return kErrNone;
}

int CFillGapMap::CBuild::RunStep(void (*pEntry)(void*), const SGapThreadData& proto, int32_t nFirst, int32_t nEnd,
                                 bool& fFound, gCRect* pCulled)
{
    const auto bands =
        SplitToolRows(nFirst, nEnd, CAppBase::m_nProcessorCount, CAppBase::m_fMultiThreadEnabled != 0, 8, 16);
    if (int32_t(bands.size()) > m_aRecords.GetSize())
        return kErrOutOfMemory;
    SGapThreadData* pRecords = m_aRecords.GetData();
    for (size_t i = 0; i < bands.size(); ++i) {
        pRecords[i] = proto;
        pRecords[i].m_nFirstRow = bands[i].m_nFirst;
        pRecords[i].m_nEndRow = bands[i].m_nLast + 1;
        // Preset to 1 for nothing found; a band that finds something leaves 0, which the merging
        // loop turns into fFound.
        pRecords[i].m_fResult = 1;
    }
    if (bands.size() == 1) {
        pEntry(&pRecords[0]);
    } else {
        CThreadGroup group(CThreadGroup::kNoLimit, m_p.pPool);
        // A band whose thread cannot be started is run here, so no rows are left out. The wait
        // must come before any return, since the records point to navigators on the stack of Tile.
        for (size_t i = 0; i < bands.size(); ++i)
            if (group.RunThread(pEntry, &pRecords[i]) != kErrNone)
                pEntry(&pRecords[i]);
        group.WaitForThreads();
    }
    int nError = kErrNone;
    // The bands have finished by now, so their results are merged and the first error in band
    // order is returned. fFound and pCulled are added to and not reset here: callers must pass
    // false and an empty rectangle.
    for (size_t i = 0; i < bands.size(); ++i) {
        fFound = fFound || pRecords[i].m_fResult == 0;
        if (pCulled)
            *pCulled = gCRect::Union(*pCulled, pRecords[i].m_rcCulled);
        if (nError == kErrNone)
            nError = pRecords[i].m_nError;
    }
    return nError;
}

int CFillGapMap::Create(CLayerNavs* navs, CLayer* reference, const SFillGapParams& p,
                        CTileMapBase<unsigned char>& levels)
{
    if (!reference || !p.pGamma)
        return kErrBadParam;
    // Comes before the call of CellMap and is held to the end of the function, so that the layer
    // stays loaded while the build reads its cells.
    CLayerBase::CTmpLayerLoader loader(reference);
    if (int rc = loader.Result())
        return rc;
    CPaintCellMap* pCells = reference->CellMap();
    if (!pCells || !pCells->IsValid())
        return kErrBadParam;
    // A map that already has the cells' size is used as it stands, with its contents.
    if (!levels.m_fSized || levels.Width() != pCells->Width() || levels.Height() != pCells->Height())
        if (int rc = levels.SetSize(pCells->Width(), pCells->Height()))
            return rc;
    // The smallest level is 2, so a smaller gap size leaves a sized map and no work.
    if (p.nGapSize < 2)
        return kErrNone;
    CImage16* pMask = p.pMaskImage;
    if (!pMask && navs && navs->m_pMaskNav)
        pMask = static_cast<CImage16*>(navs->m_pMaskNav->m_pImage);
    CBuild build(p, *pCells, pMask, levels);
    if (int rc = build.Allocate())
        return rc;
    const gCRect area = build.Area(pMask);
    if (IsEmpty(area))
        return kErrNone;
    return build.Run(area);
}
