#pragma once
#include <atomic>
#include <cstdint>
#include <memory>

#include "base/CMemBlock.h"
#include "base/gCBaseObject.h"
#include "base/gCGeometry.h"
#include "cells/STransitSettings.h"
#include "base/CMutex.h"
#include "raster/CImageBase.h"
#include "base/CPixel.h"

class CImage16;
class CImNav16;
class CRegion;
class CTransitTile;
class CPaintCellSwapFile;
class CThreadPool;
class gCStream;
struct CDynamicTransformInfo;
struct CPaintCell;
struct CPluginFilterTargetImageData;
struct SDocResize;
class CRenderRangeSink;
class CCloneSource;

// The paint of one layer: a width x height rectangle of paint cells kept in a
// sparse grid of 128 x 128-cell tiles that exist only where something was
// painted, beside a grid of transit tiles in which the stroke in progress
// collects its 16-bit coverage. The map can swap its tiles out to a private
// scratch file and read them back.
//
// The grid has (width >> 7) + 1 columns and (height >> 7) + 1 rows of slots;
// cell (x, y) lies in slot (y >> 7) * columns + (x >> 7).
//
// Threads: brush bands paint one map from several worker threads, each
// through its own navigator over its own rows. Creating a tile is the only
// shared step: GetTile and GetTransitTile read the slot without the mutex
// (an acquire load, so a tile is seen whole or not at all), and only when it
// is empty take the mutex, test again and create (a release store).
// Unload and Load hold the mutex for their whole work. Every other operation
// runs on one thread while nobody paints into the map.
class CPaintCellMap : public gCBaseObject {
public:
    class CPaintCellTile;
    class CPaintCellTileNav;

    static constexpr int32_t kTileShift = 7;
    static constexpr int32_t kTileSide = 1 << kTileShift;
    static constexpr int32_t kTileCells = kTileSide * kTileSide;
    static constexpr int32_t kTileBytes = kTileCells * 8;
    // The longest side a map may have, the longest side of any image.
    static constexpr int32_t kMaxSide = CImageBase::kMaxSide;

    // An empty map without a size (not valid).
    CPaintCellMap();
    // Then SetSize.
    CPaintCellMap(int32_t nWidth, int32_t nHeight);
    ~CPaintCellMap();
    CPaintCellMap(const CPaintCellMap&) = delete;
    CPaintCellMap& operator=(const CPaintCellMap&) = delete;

    // --- Storage ---

    // Unchanged size of a valid map: 0, nothing dropped. Otherwise every tile,
    // transit tile and the swap file go, and the empty grid of the new size is
    // made: 0; 5 when memory runs out (the map stays not valid, without
    // slots); 6 for a negative size or one above kMaxSide (nothing changed).
    int SetSize(int32_t nWidth, int32_t nHeight);

    // The tile at the slot, or null where there is none. With fNoCreate 0 a
    // missing tile is made (zeroed cells) under the mutex, once however many
    // threads ask together; null when the tile object cannot be made, the slot
    // lies outside the grid, or the map is swapped out. A tile whose cells
    // could not be allocated is stored all the same and is unusable.
    CPaintCellTile* GetTile(int32_t nSlot, int fNoCreate);
    // The same without the mutex, for a caller that holds it or runs alone.
    CPaintCellTile* GetTileUnsafe(int32_t nSlot, int fNoCreate);
    // The stroke's transit tile at the slot, as GetTile; making one marks the
    // transit as used.
    CTransitTile* GetTransitTile(int32_t nSlot, int fNoCreate);
    // Deletes every transit tile and clears the used mark.
    void ZeroTransit();

    // Swaps the tiles out to a new file in the private scratch folder and
    // frees them: 0 (also when already out); the open or write code, or 16
    // for a tile that cannot be stored, after which the file is gone and the
    // tiles stay in memory.
    int Unload();
    // Reads every tile back and deletes the file: 0 (also when not out). All
    // tiles are read before any is put in place, so a failure returns its
    // code and leaves the map swapped out as it was.
    int Load();
    int IsSwappedOut() const { return m_fSwappedOut.load(std::memory_order_acquire); }

    // The source tile's cells into the map's tile at the slot (made when
    // missing, or written into the swap file while swapped out): 0; 6 for a
    // slot outside the grid; 0 with nothing done for a null or unusable
    // source; or the file code. CopyTile holds the mutex, CopyTileUnsafe not.
    int CopyTile(int32_t nSlot, CPaintCellTile* pSource);
    int CopyTileUnsafe(int32_t nSlot, CPaintCellTile* pSource);
    // This map becomes a copy of the other's size and painted tiles (tiles
    // holding only empty cells are not copied); when this map was swapped out
    // the copy goes straight into a new swap file. 0, 5 or a file code.
    int Copy(CPaintCellMap& other);
    // Removes every tile, or the swap file; the size stays.
    void Zero();
    // Hands every tile (or the swap file) to the destination, emptied or sized
    // to this map's size first; this map is left empty. 0, 6 for a null or
    // not valid destination, or SetSize's code.
    int MoveContentsToDest(CPaintCellMap* pDest);
    // Exchanges tiles and swap files with a map of the same size: 0, or 6.
    // Transit tiles stay where they are.
    int SwapContents(CPaintCellMap* pOther);

    // --- Queries ---

    // Adds the full 128 x 128 rectangle of every used slot; without merging
    // when the region had no rectangle on entry. 0 or the region's code.
    int GetActiveBlocks(CRegion& region) const;
    // The union of the used slots' rectangles clipped to the bounds; all 0
    // when no slot is used.
    gCRect GetActiveBlocksBounds() const;
    // 1 when no tile holds a non-empty cell; empty tiles met on the way are
    // removed. A tile that cannot be read from the swap file counts as
    // painted: a map whose paint cannot be read back is never reported blank.
    int IsBlank();
    // Removes every tile without a non-empty cell: 1 when no tile with one
    // was found, else 0 (also when a swapped-out tile cannot be read).
    int CullEmptyBlocks();
    // The same for one slot: 1 when the tile was removed, was absent or the
    // slot lies outside the grid; 0 when it holds paint or cannot be read.
    int CullEmptyBlock(uint32_t nSlot);
    // 1 when every cell has a zero second word; 0 at the first other cell or
    // when a swapped-out tile cannot be read.
    int TestForFlatness() const;
    // Bilinear colour at a 16.16 or float map position across tiles (absent
    // cells and positions outside the map count as 0). Neither locks nor
    // loads: the caller keeps the map loaded and unchanged meanwhile.
    CPixel SubSamplePixelFastUnsafe(int32_t x, int32_t y) const;
    CPixel SubSamplePixelFastUnsafe(float x, float y) const;

    // --- Whole-map operations (each loads a swapped-out map first) ---

    // Scales the cells to the new size or places them at the offset: 0; 6 for
    // a negative size; 5; or a Load or Unload code. Nothing changes before
    // the new cells are complete.
    int Resize(const SDocResize* pResize);
    // Turns the map a quarter (clockwise for a non-zero direction) or half a
    // turn, freeing each band of old tiles as soon as it is copied.
    int RotateDocument90(int fClockwise);
    int RotateDocument180();
    // The cells transformed into a map of the new size, limited by the mask;
    // 0, 5, 6 for a transform that cannot be applied (a zero or not finite
    // scale, a not finite value), or a Load/Unload code. On failure the map
    // keeps its cells and transit tiles.
    int Transform(const CDynamicTransformInfo& info, const gCPoint& size, CImage16* pMask);
    // The exact bounds of the counted cells, or (-1, -1, -1, -1) when none
    // counts: non-empty cells (not under a mask value above 0xFEFF when a mask
    // of the map's size is given); cells of alpha at least the threshold; cells
    // with transit coverage. A swapped-out map is read from its file without
    // loading for the first two ((0, 0, 0, 0) when it cannot be read), and
    // loaded for the third.
    gCRect GetLayerActiveArea(CImage16* pMask);
    gCRect GetLayerBoundsForGuide(unsigned nThreshold);
    gCRect GetLayerActiveTransitArea();
    // Reads the cells of the target rectangle into the plug-in's buffer
    // (fSet 0) or writes the buffer into them: 0, 6 or a navigator code.
    int GetSetPluginChannelData(CPluginFilterTargetImageData* pData, int fSet);

    // --- Run-length streams ---
    // The older form: one component of the whole map, or of the mask's
    // rectangle with the colour alpha faded by the mask.
    int64_t CalcRLESize(CImNav16* pMask, int nComponent, int& fUseRunLength);
    int RLECompress(gCStream& stream, CImNav16* pMask, int nComponent, int fHaveSize, int fPlain);
    // Reads one component into the whole map, sizing it first when fResize is
    // set. 16 for a malformed or truncated stream.
    int RLEExpand(gCStream& stream, int nComponent, int fResize);
    // Components nFirstComponent onward, one stream each (at most
    // kMaxPasses), with the result of RLEExpand on each in turn: the first
    // fault is returned, the passes before it are stored. Passes of one size
    // held in memory streams are decoded together on the pool (without one
    // the application's).
    static constexpr int kMaxPasses = 5;
    int RLEExpandPasses(gCStream* const* pStreams, int nFirstComponent, int nCount, int fResize,
                        CThreadPool* pPool = nullptr);
    // The newer form: a rectangle (the whole map without one), clipped to the
    // map, then components 0, 1, 3 and 4 in records; 6 when nothing is left.
    int Stream(gCStream& stream, gCRect* pRect);
    int StreamComponents(gCStream& stream, const gCRect& rect);
    int64_t CalcRLESizeNew(const gCRect& rect, int nComponent, int& fUseRunLength);
    int RLECompressNew(gCStream& stream, const gCRect& rect, int nComponent, int fHaveSize, int fPlain);
    // Reads what Stream wrote; the rectangle must lie inside the map (else 6).
    // 16 for a malformed or truncated stream.
    int Unstream(gCStream& stream, gCRect& rect);
    int RLEExpandNew(gCStream& stream, const gCRect& rect, int nComponent);

    // --- Fields ---
    int32_t Width() const { return m_rcBounds.right; }
    int32_t Height() const { return m_rcBounds.bottom; }
    const gCRect& Bounds() const { return m_rcBounds; }
    int IsValid() const { return m_fValid; }
    int32_t Columns() const { return m_nColumns; }
    int32_t SlotCount() const { return int32_t(m_aTiles.m_nCount); }
    // The slot of cell (x, y) and the rectangle of a slot's tile.
    int32_t SlotOf(int32_t x, int32_t y) const { return (y >> kTileShift) * m_nColumns + (x >> kTileShift); }
    gCRect SlotRect(int32_t nSlot) const;
    // The tile in a slot as it stands, without creating; for readers that run
    // while nobody creates tiles.
    CPaintCellTile* PeekTile(int32_t nSlot) const;
    CMutex& Mutex() { return m_Mutex; }
    // The swap file while swapped out, else null.
    const CPaintCellSwapFile* SwapFile() const { return m_pSwapFile.get(); }

    // --- The stroke's merge ---

    // How the stroke's colour meets a cell's: (cell colour, stroke colour at
    // its weighted alpha, gamma table) -> colour.
    using TransitBlendProc = CPixel (*)(CPixel pxDest, CPixel pxSource, const CPixel::CGammaTable& gt);

    // Lays the stroke's colour, gloss and metallic value over every cell the
    // transit tiles cover, by the coverage's weight, reports the changed rows
    // and columns to the sink (under the mutex; the sink may be null) and
    // clears the transit. With fPreserveAlpha cells keep their alpha. 0, or
    // Load's code with the transit kept. A strength of 0 only clears it.
    int MergeTransit(CRenderRangeSink* pSink, const CPixel::CGammaTable& gt, CPixel pxColour, uint32_t nGloss,
                     uint32_t nMetallic, int fPreserveAlpha);

    // The clone brush's form: copies the source's cells, offset by (dx, dy)
    // (destination minus source), through the coverage at weight
    // round(source alpha x strength x t / 65535.8984375); the source's
    // material comes along, and its wet bit from weight 129 on. Rows run
    // away from the source, so that cloning within one layer reads every
    // source row before it is written. A null source only clears the
    // transit. 0; Load's code, kErrOutOfMemory or the source's BeginRows
    // code with the transit kept; 0 with nothing cleared when no transit
    // tile exists.
    int MergeTransit(CRenderRangeSink* pSink, const CPixel::CGammaTable& gt, CCloneSource* pSource, gCPoint offset,
                     int fPreserveAlpha);

    // Set once a transit tile was made for the current stroke; cleared by ZeroTransit.
    std::atomic<int32_t> m_fTransitUsed{0};
    // Set by the tool when its stroke starts.
    STransitSettings m_Transit;
    // The colour blend of the merge; the gamma source-over blend by default.
    TransitBlendProc m_pTransitBlend = &CPixel::GammaAlphaBlend;

private:
    // The tile of a slot of either grid, made when missing unless fNoCreate
    // is set; the mutex is taken for the making when fLock is set.
    template <class TTile>
    TTile* Fetch(CMemBlockT<TTile*>& slots, int32_t nSlot, int fNoCreate, bool fLock, bool& fMade);
    void DeleteTiles();
    void DeleteSwapFile();
    // Drops tiles, transit tiles and swap file and sizes the empty grids.
    int MakeGrid(int32_t nWidth, int32_t nHeight);
    // Takes over the scratch map's grid, tiles and size; the scratch map is
    // left empty and not valid.
    void TakeGrid(CPaintCellMap& scratch);
    // Whether a slot holds a tile, or an offset while swapped out.
    bool SlotUsed(int32_t nSlot) const;
    // Removes the slot's tile (or forgets its offset).
    void RemoveSlot(int32_t nSlot);
    int CopyTileLocked(int32_t nSlot, CPaintCellTile* pSource, bool fLock);
    // Writes every cell of the present tiles to target(x, y) in the scratch
    // map, freeing each band of tiles once it is copied.
    template <class FTarget>
    void TurnInto(CPaintCellMap& scratch, FTarget target);
    // The exact bounds of the cells counts(x, y, cell) accepts, read from
    // memory or the swap file; (0, 0, 0, 0) when the file cannot be read.
    template <class F>
    gCRect ScanCells(F counts) const;

    CMemBlockT<CPaintCellTile*> m_aTiles;
    CMemBlockT<CTransitTile*> m_aTransitTiles;
    int32_t m_fValid = 0;
    int32_t m_nColumns = 0;
    gCRect m_rcBounds;
    CMutex m_Mutex;
    // While swapped out: the file, and each slot's offset in it (0 absent).
    std::unique_ptr<CPaintCellSwapFile> m_pSwapFile;
    std::atomic<int32_t> m_fSwappedOut{0};
};
