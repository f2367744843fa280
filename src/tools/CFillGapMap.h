#pragma once
#include <cstdint>

#include "base/CPixel.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include "raster/CTileMap.h"

class CFlagMap;
class CImage;
class CImage16;
class CImNav;
class CImNav16;
class CLayer;
class CPaintCellMap;
class CThreadPool;
struct CLayerNavs;

// What the gap analysis needs of the fill: the gap size, the fill's colour
// match and where to find the canvas mask and worker threads.
struct SFillGapParams {
    int32_t nGapSize = 0;
    CPixel::CUnBlend match;
    const CPixel::CGammaTable* pGamma = nullptr;
    // The canvas mask (selection high byte, stencil low byte); null takes the
    // press's mask navigator, when there is one. A mask of another size than
    // the layer is not used.
    CImage16* pMaskImage = nullptr;
    // The pool the bands run on; null for the application's.
    CThreadPool* pPool = nullptr;
};

// The flood's rule on a gap level map: a move is allowed only from a level to
// an equal or higher one, so a fill climbs out of open areas into narrow
// passages but never comes down out of one into another open area.
inline bool FillGapLevelAllows(uint8_t nFrom, uint8_t nTo)
{
    return nTo >= nFrom;
}

// Builds the gap level map of a fill: one byte a cell of the reference layer
// that grades the fillable area by how narrow it is (0 open, 250 - L culled
// at level L, 255 a ridge between two cores). The layer's painted area is
// analysed in tiles of 256 x 256 cells, each with a margin, by Euclidean
// distances at sub-cell precision; bands of rows run on worker threads.
class CFillGapMap {
public:
    static constexpr int32_t kTileSide = 256;
    static constexpr int32_t kMaxGapSize = 100;
    static constexpr uint8_t kRidge = 255;
    // The progress text's string id.
    static constexpr uint32_t kProgressTextID = 150190;

    CFillGapMap() = delete;

    // Fills levels (sized to the reference layer when it is not) from the
    // reference layer's cells for a gap size of 2 or more (a smaller one
    // builds nothing). 0 built; 4 when the user pressed Escape between
    // levels; 5 when a work image, the core flags, the thread records or a
    // level tile cannot be allocated; 6 without a reference layer; or the
    // error of loading the layer or sizing the map or the records.
    static int Create(CLayerNavs* navs, CLayer* reference, const SFillGapParams& p,
                      CTileMapBase<unsigned char>& levels);

    // The level after L: L - 5 from 25, L - 3 from 12 to 24, otherwise L
    // rounded down to even, minus 2. Levels below 2 end the analysis.
    static int32_t NextLevel(int32_t nLevel);
    // The map value of a cell culled at level L.
    static uint8_t CulledValue(int32_t nLevel) { return uint8_t(250 - nLevel); }

    // One worker task: a band of rows of the current tile.
    struct SGapThreadData {
        gCRect m_rcRect;            // the tile with its margin, layer coordinates
        int32_t m_nFirstRow = 0;    // rows of the work images, end exclusive
        int32_t m_nEndRow = 0;
        int32_t m_nFirstColumn = 0; // columns of the work images, end exclusive
        int32_t m_nEndColumn = 0;
        CImNav* m_pDistanceNav = nullptr;
        CImNav16* m_pCoverageNav = nullptr;
        CImNav16* m_pMaskNav = nullptr; // over the whole mask image, or null
        CImNav16* m_pBoundaryNav = nullptr;
        const CPaintCellMap* m_pCells = nullptr;
        CFlagMap* m_pCoreFlags = nullptr;
        CTileMapBase<unsigned char>* m_pLevels = nullptr;
        const SFillGapParams* m_pParams = nullptr;
        int32_t m_nLevel = 0;
        int32_t m_fFirstLevel = 0;
        // 1 before the task; 0 once it finds a fillable, core or culled cell.
        int32_t m_fResult = 1;
        // The culled cells' bounds (layer coordinates), empty when none.
        gCRect m_rcCulled;
        // 0, or 5 when a level tile could not be made.
        int32_t m_nError = 0;
    };

    static void CreateVoronoiSourceThreadEntry(void* pData);
    static void CopyVoronoiSourceEntry(void* pData);
    static void CullFirstVoronoiThreadEntry(void* pData);
    static void FlagCulledAreasThreadEntry(void* pData);

    // Coverage of every cell of the band into the coverage image and the
    // upper halves of the distance work image (0 outside the layer).
    static void CreateVoronoiSource(SGapThreadData& d);
    // The smaller half of each distance word into the boundary image.
    static void CopyVoronoiSource(SGapThreadData& d);
    // Core cells of the level: flagged and made 0xffff0000; others 0.
    static void CullFirstVoronoi(SGapThreadData& d);
    // Culled cells (and at the first level ridges) into the level map.
    static void FlagCulledAreas(SGapThreadData& d);
    // Whether a cell at core distance d stops rising in some direction.
    static bool IsRidge(const CImNav& nav, int32_t x, int32_t y, uint32_t d);

private:
    class CBuild;
};
