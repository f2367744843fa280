#pragma once
#include <memory>

#include "base/CMutex.h"
#include "base/gCArray.h"
#include "raster/CTileMap.h"
#include "tools/CToolBase.h"

class CLayer;
class CLayerBase;
class CPaintCellMap;
struct CWarpAdjustInfo;

// The warp tool pushes, swirls and expands the paint of the active layer
// like a liquid. While it is the current tool a warp edit is open: the tool
// keeps an untouched copy of the layer's cells, every dab edits a vector map
// that says from where in the copy each cell takes its paint, and the
// layer's cells are resampled from the copy through the map at once, so
// that repeated warping never blurs the paint. The warp panel closes the
// edit: OK keeps the warp with one undo record, anything else puts the
// untouched cells back. Undo and redo inside the edit toggle the last stroke.
class CWarpTool : public CToolBase {
public:
    static constexpr int32_t kType = 4926;
    // Settings.
    static constexpr int kPropRestore = 150176;
    static constexpr int kPropMove = 150177;
    static constexpr int kPropExpand = 150178;
    static constexpr int kPropSwirl = 150179;
    static constexpr int kPropHardness = int(3000000111u);
    // Data messages the tool answers while it is current.
    static constexpr int kIdUnscriptWarp = int(0xFF00111F);
    static constexpr int kIdReturnTool = int(0xFF001260);
    static constexpr int kIdCommand = int(0xFF00125F);
    // The tool a replay selects when none was named.
    static constexpr int32_t kDefaultReturnTool = 4900;
    // The rows of a band of dab or rendering work, at least.
    static constexpr int32_t kMinBandRows = 10;

    using CVectorMap = CTileMapBase<gCRPoint>;

    // One band of a dab.
    struct SDabProcThreadData {
        CLayerNavs* pNavs = nullptr;
        gCRPoint ptCentre;
        gCRect band;
        gCRPoint ptMove;
        float rRadius = 0;
        float rStrength = 0;
        int32_t fRestore = 0;
        int nResult = 0;
    };
    // One band of rendering from the vector map.
    struct SDrawProcThreadData {
        CLayer* pLayer = nullptr;
        gCRect band;
        int nResult = 0;
    };

    CWarpTool();
    ~CWarpTool() override;

    // --- Settings ---
    void ResetTool() override;
    void CalcInputEffectsBeforeStrokeSegment() override;
    float ToolPixelSize(const CTabletPoint& pt) override;
    void LoadToolHead() override {}
    void SetupDerivedTool() override {}
    float SizeLowLimit() override { return 1.0f; }
    float SizeHighLimit() override { return 150.0f; }
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    float ToolAdvance(float size) override;
    int ContinuousFlow() override { return 1; }
    int ContinuousFlowRegulation() override { return 0; }
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}
    int SaveLocalToolData(gCStream& stream) override;
    // Move, swirl, expand, hardness (floats) and restore (int32): floats
    // clamped into their ranges (not a number: the default), the flag 0 or 1.
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;

    // --- The warp edit ---
    int ToolSelected() override;
    int ToolUnselected() override;
    // The panel closed: fOK 1 keeps the warp, 0 restores the layer.
    int ProcessOK(int fOK);
    // Undo and redo inside the edit: exchanges the last stroke's vector tiles.
    void ProcessUndo();
    // Replays a committed warp (undo's redo, script playback). The record's
    // data block stays its owner's.
    int UnscriptWarpData(const CWarpAdjustInfo& record);

    // --- Dabs ---
    using CToolBase::StrokeStart;
    using CToolBase::StrokeMain;
    using CToolBase::StrokeEnd;
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override { return StrokeMain(pNavs, rect); }
    // The strength W of a dab at the pressure p (ToolPixelSize first).
    float DabStrength(float p) const;
    // One dab over one band of rows.
    int AddDabChunk(const SDabProcThreadData& job);
    // The layer's cells of the rectangle resampled from the copy through the
    // vector map.
    int RenderArea(CLayer* pLayer, const gCRect& rect);
    int ApplyVectorChunk(CLayer* pLayer, const gCRect& band);

    // --- Fields ---
    float m_rDabSize = 0;
    float m_rEffectiveHardness = 0.5f;
    float m_rMove = 0.5f;
    float m_rSwirl = 0;
    float m_rExpand = 0;
    float m_rHardness = 0.5f;
    int32_t m_fRestore = 0;
    std::unique_ptr<CPaintCellMap> m_pSourceCells;
    CVectorMap m_tmVectorMap;
    CVectorMap m_tmUndoVectorMap;
    CMutex m_mxDab;
    int32_t m_nReturnTool = 0;
    gCArray<SDrawProcThreadData> m_aDrawThreadData;
    gCArray<SDabProcThreadData> m_aDabThreadData;

private:
    // The canvas of the edit: the tool's own, else the backbone's current one.
    CCanvas* EditCanvas() const;
    // A fresh copy of the layer's cells with the vector map sized to it: 0, or
    // the error (nothing kept then).
    int OpenCopy(CLayerBase* pLayer);
    void CloseEdit();
    // Whether the copy exists and has the size of the cells.
    bool CopyFits(const CPaintCellMap* pCells) const;
    // Snapshots the vector tiles the rectangle touches before the stroke's
    // first change to them.
    int ProtectVectors(const gCRect& rect);
    int32_t RestoreMode() const;
    int RunDabBands(const SDabProcThreadData& proto);
    // Keeps the layer's tile at the slot in the mask cell map before a
    // partly masked cell of it first changes.
    int CopyTileForMask(CPaintCellMap* pCells, CPaintCellMap* pMaskCells, int32_t nSlot);
    int CommitWarp(CCanvas* pCanvas, int32_t nIndex, CLayer* pLayer);
    // Reads the record's map into the vector map, checked: 0 or 6.
    int ReadRecordedMap(const CWarpAdjustInfo& record);
    // Asks the backbone for a redraw of the changed layer.
    void LayersChanged();
};
