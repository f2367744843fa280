#pragma once
#include <cmath>
#include <memory>

#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include "canvas/CLayerBase.h"
#include "canvas/CLayerEffects.h"
#include "canvas/CLayerThumbnail.h"
#include "canvas/CXFormOverlayManager.h"
#include "cells/CPaintCellMap.h"
#include "raster/CImage8.h"

struct CDynamicTransformInfo;

class CCanvasInfo;
struct CLayerPSText;
class CRegion;
class CThreadPool;
struct CPluginFilterTargetImageData;

// The paper values that older files kept in a layer's parameter block.
struct SLegacyPaper {
    float m_rPaperOpacity = 0;
    float m_rShine = 0;
    float m_rReflect = 0;
    float m_rDepth = 0;
    float m_rScale = 0;
    CPixel m_pxColour{0};
};

// The paint layer: paint cells, its own paper grain and the paint layer
// block in which it travels in files, undo records and peer messages.
// Text and sticker layers derive from it.
class CLayer : public CLayerBase {
public:
    enum EPaintTag : uint32_t {
        kTagParams = 0xff003087,
        kTagPaperTexture = 0xff003088,
        kTagCellPasses = 0xff003089,
        kTagCellPass = 0xff00308a,
        kTagContentOffset = 0xff00330d,
        kTagDepthInverted = 0xff003200,
        kTagPerspective = 0xff004803,
        kTagEffects = 0xff004a00,
        kTagRedundantPaint = 0xff003480,
        kTagTextureAddress = 0xff00330a,
        kTagOwnPaperTexture = 0xff003e09,
    };
    static constexpr int32_t kCellPasses = 5;
    static constexpr int64_t kParamsSize = 56;
    // Backbone data: the canvas's settings record, and the test whether an
    // address names a paper texture the backbone holds.
    static constexpr int kDataCanvasInfo = static_cast<int>(0xff001006);
    static constexpr int kDataIsPaperTexture = static_cast<int>(0xff001028);
    static constexpr int kDataLayerChanged = static_cast<int>(0xff001001);
    // Paint height that a flat image is given after it is loaded.
    static constexpr int kFlatPaintBump = 60;

    CLayer();
    // A layer of the size (SetSize).
    CLayer(int32_t width, int32_t height);
    ~CLayer() override;

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CLayerBase::ProcessData;
    int Resize(const SDocResize& resize) override;
    int RotateDocument90(int direction) override;
    int RotateDocument180() override;
    int IsEmptyLayer() override { return m_Cells.IsBlank(); }
    int32_t Width() const override { return m_Cells.Bounds().right - m_Cells.Bounds().left; }
    int32_t Height() const override { return m_Cells.Bounds().bottom - m_Cells.Bounds().top; }
    int SetSize(uint32_t width, uint32_t height) override;
    // 6 unless both are paint layers; the permission test; then the paint,
    // paper and properties of the other layer.
    int Copy(CLayerBase* pOther) override;
    void UpdatePaperOffset(const SDocResize& resize, const gCPoint& oldSize) override;
    // The paint layer block followed by the layer record.
    int SaveLayerData(gCStream& stream, int nUnused, int fWithCanvasPaper, CImage16* pMask, int fShort,
                      gCProgress* pProgress) override;
    int SaveLayerParamsForCollab(gCStream& stream, int fWithExtra) override;
    int PersistLayerPropertyUndoData(gCStream& stream) override;
    int SaveRedundantLayerDataForVU2(gCStream& stream, int nUnused, int fWithCanvasPaper,
                                     gCProgress* pProgress) override;
    int Unload() override;
    int Load() override;
    CPaintCellMap* CellMap() override { return &m_Cells; }
    // Lays columns x0..x1 - 1 of row y of this content layer, entry nIndex
    // of the list, over the destination row (pDest at column x0) with the
    // layer's mode and opacity times the multiplier of the pass-through
    // groups around it.
    void CompositeColourPaintLayer(int32_t nIndex, int32_t x0, int32_t x1, int32_t y, CPixel* pDest,
                                   float rMultiplier, const CPixel::CGammaTable& gt, int32_t nQuality = 2);
    int IsLoaded() override { return !m_Cells.IsSwappedOut(); }
    int UpdateLayerEffects(gCRect& rect, CStrokeTool* pTool) override;
    // The canvas for the layer and its effects; a new canvas has the shown
    // effects drawn from the paint.
    void SetLayerEffectCanvas(CCanvas* pCanvas) override;
    const CLayerEffectRows* EffectRows() const override;
    // The layer's effects: null when no effects subsystem was installed as
    // the layer was made.
    CLayerEffects* Effects() const { return m_pEffects.get(); }
    int ParseLoadLayerDataBlock(gCStream& stream, uint32_t id, int64_t& nLength, gCProgress* pProgress) override;

    virtual uint32_t FileBlockHeaderID() const { return kTagPaintLayerBlock; }
    int GetLayerActiveBlocks(CRegion& region) const { return m_Cells.GetActiveBlocks(region); }
    gCRect GetLayerActiveArea(CImage16* pMask) { return m_Cells.GetLayerActiveArea(pMask); }
    int GetSetPluginChannelData(CPluginFilterTargetImageData* pData, int fSet)
    {
        return m_Cells.GetSetPluginChannelData(pData, fSet);
    }
    virtual int Clear();
    virtual int Dry();
    virtual int ReWet();
    virtual int AddBumpToFlatPaint(int height);
    // The alpha of the painted cells with a border around them, or null
    // when nothing is painted; origin receives the image's canvas position.
    virtual std::unique_ptr<CImage8> CreateAlphaMapFromLayer(int border, gCPoint& origin);
    virtual int MoveToPaintLayer(CLayer* pDest);
    // The 56-byte parameter payload.
    virtual int SaveLayerParams(gCStream& stream, int fClearSign, int fWithCanvasPaper);
    virtual void SetFromCanvasInfo(const CCanvasInfo& info);
    virtual int HandleLayerInfoRequest(CCanvasInfo* pInfo, int fSet);

    // Keeps a copy of the image as the layer's paper (null removes it).
    int SetPaperTexture(const CImage8* pImage);
    void SetPV3PaperTextureOffset();
    // The part of the layer waiting to be redrawn into the thumbnail.
    void MarkThumbnailChanged(const gCRect& rect);
    void MarkWholeThumbnailChanged();
    // Sizes the thumbnail and marks the whole layer pending, without drawing:
    // 0 (also when the size is unchanged) or the sizing's code.
    int SetThumbnailSize(int width, int height) override;
    // Redraws the whole thumbnail from the paint at once; the pending part
    // stays for the layer list's next request. 0 or 5.
    virtual int RebuildThumbnail();
    // The layer list's request: the pending part redrawn and copied into its
    // widget, the pending part left empty. 0, 5 or a step's code.
    virtual int UpdateThumbnailImWidget(const CPreviewUpdate& request);
    CLayerThumbnail& Thumbnail() { return m_Thumbnail; }
    int32_t PaperDepthInverted() const { return std::signbit(m_rPaperDepth); }

    // Merging: entries a..b of the list (either order, clamped) composited
    // row by row into this layer, which then takes the run's paper, name and
    // result mode and ends visible at full opacity: 0 (nothing done for a
    // list of fewer than 2 or a single entry), 1 for a run that would cut a
    // group, 5 without memory, or for a locked layer the layer-locked
    // notice's result (6 when that is 0). Only
    // this layer changes; the caller removes the merged entries. Bands of
    // rows run on the pool's workers (the application's without one).
    int Merge(const std::vector<CLayerBase*>& list, int32_t a, int32_t b, gCProgress* pProgress,
              const CPixel::CGammaTable& gt = MergeGamma(), CThreadPool* pPool = nullptr);
    // The gamma merges blend with, the tools' and the renderer's.
    static const CPixel::CGammaTable& MergeGamma();
    // The layer-locked notice for a merge that is refused: its result, or 6
    // when that is 0.
    static int MergeRefused();

    // --- Transforms through the overlay, and the move tool's hit test ---
    // UI data: ask the user whether to rasterize (the answer comes back as
    // layer data 0xff001153); backbone data: the transform ends (0 cancel,
    // otherwise apply).
    static constexpr int kDataAskRasterize = int(0xff001152);
    static constexpr int kDataEndTransform = int(0xff001022);
    // The cells resampled through the transform onto a map of the canvas's
    // size, inside the selection unless the layer was just imported: 0, the
    // layer-locked notice's result, or the cell map's code.
    virtual int Transform(const CDynamicTransformInfo& t, gCPoint canvasSize, int import);
    // 0 when the point (layer pixels) lies on a painted cell or a dry cell
    // with height, else 2; the second form then opens the transform pane.
    int TestHitTransformObject(const gCRPoint& point) override;
    int HitTransformObject(const gCRPoint& point) override;
    // Attaches the overlay over the painted bounds: 0 (also when nothing is
    // painted) or the layer-locked notice's result.
    int SetXFormOverlay() override;
    void CalculatePerspectiveDistortionBuffer() override;
    // The overlay's callback: the preview follows every change without
    // touching the cells; the end of the transform goes out once a drag.
    static int XFormCallbackProc(void* object, int64_t value, CXFormOverlayManager::CXFormParams& p, int state);

    // The texture scale factor of a scale setting, and its inverse.
    static float PaperScaleFactor(float setting);
    static float PaperScaleSetting(float factor);

    CPaintCellMap m_Cells;
    float m_rPaperDepth = 0.5f;
    float m_rPaperScale = 0.5f;
    std::unique_ptr<CImage8> m_pPaperTexture;
    gCRPoint m_ptPaperOffset;
    gCRect m_rcThumbnailChange;
    CLayerThumbnail m_Thumbnail;
    SLegacyPaper m_LegacyPaper;
    CMutex m_LoadMutex;

    // The PSD text of a text layer (type 4), while text layers are paint
    // layers of that type: what the PSD import hands over and the PSD export
    // writes back; null for every other layer.
    std::shared_ptr<CLayerPSText> m_pPSText;

    // Declared last: the effects read the layer until they go.
    std::unique_ptr<CLayerEffects> m_pEffects;

protected:
    // The permission test of the operations that change paint: 0, or the
    // layer-locked notice's result.
    bool IsRefused() const { return !CanBeChanged(); }
    gCRPoint LayerSize() const { return gCRPoint{float(Width()), float(Height())}; }
    int RecalcCollabHashes();
    // Every cell of every existing tile inside the map: visit(x, y, cell).
    template <class F>
    void ForEachCell(F visit);
    // Every tile exists and every cell's alpha is at least 253.
    bool IsFlatAndOpaque();

    // Pieces of the paint layer block.
    int SaveParamsBlock(gCStream& stream, int fClearSign, int fWithCanvasPaper);
    int SaveTexture(gCStream& stream, uint32_t tag, CImage8* pImage);
    int SaveCellPasses(gCStream& stream, CImNav16* pMaskNav, gCProgress* pProgress);
    int SaveDepthSign(gCStream& stream);
    int SaveEffects(gCStream& stream);
    // The effect record's payload: the effects take it and are drawn anew.
    int LoadEffects(gCStream& stream, int64_t nLength);
    // The other layer's effect settings, when both have effects.
    int CopyEffectsFrom(const CLayer& other);
    // The paper texture of the canvas, from the backbone; null without one.
    static CImage8* CanvasPaperTexture();
    int LoadParams(gCStream& stream, int64_t nLength);
    // Decodes the image; a file that does not decode leaves the layer as it was.
    int LoadTexture(gCStream& stream, int64_t nLength);
    // The pass count, then exactly that many passes inside the enclosing run.
    int LoadCellPasses(gCStream& stream, int64_t& nLength, gCProgress* pProgress);
    int LoadTextureAddress(gCStream& stream, int64_t nLength);
    // 17 for a cell pass of a foreign record larger than it may be.
    static int CheckForeignPassSize(gCMemFile& pass);
    // The transform ends: the rasterize question for a text or sticker
    // layer in corner mode, else apply.
    void EndXForm(int32_t mode);
    // The paper, name, mode, visibility and opacity a merged run leaves.
    void TakeMergedRunSettings(const std::vector<CLayerBase*>& list, int32_t nLo, int32_t nHi, int32_t nMode);
};
