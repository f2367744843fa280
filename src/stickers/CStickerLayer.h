#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "canvas/CLayer.h"
#include "canvas/CStickerInstanceProp.h"
#include "canvas/CXFormOverlayManager.h"
#include "raster/CDistortion.h"
#include "stickers/CStickerInstance.h"

class CRegion;

// A paint layer whose paint is made of placed stickers: an ordered list
// (index 0 at the bottom) whose rendered images are composited into the
// layer's cells. The list is the content; the cells are a cache of it. Every
// change clears the cells of the area it touches and composites again, in
// list order, every sticker over that area.
class CStickerLayer : public CLayer {
public:
    enum ETag : uint32_t {
        kTagStickers = 0xff003c81,
        kTagEntry = 0xff003c82,
    };
    enum EData : uint32_t {
        // Get: read one sticker's properties (CStickerInstanceProp); set: apply them.
        kDataStickerProperties = 0xff001109,
        kDataDeleteSticker = 0xff00110a,
        kDataSheetReplaced = 0xff001110,
        // The sticker sheets were scanned again: the cells are drawn anew.
        kDataSheetsKept = 0xff00110f,
    };
    using Param = CStickerInstance::Param;

    CStickerLayer();
    ~CStickerLayer() override;

    // The layer manager's maker of sticker layers.
    static std::unique_ptr<CLayerBase> Make();

    uint32_t FileBlockHeaderID() const override { return kTagStickerLayerBlock; }
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using CLayer::ProcessData;
    int Clear() override;
    // The stickers follow a document resize or turn; the cells are drawn anew from them.
    int Resize(const SDocResize& resize) override;
    int RotateDocument90(int direction) override;
    int RotateDocument180() override;
    // Every sticker follows a transform of the whole layer (turned, scaled,
    // mirrored and moved, or carried by a four-corner distortion), and the
    // cells are drawn anew from them.
    int Transform(const CDynamicTransformInfo& info, gCPoint canvasSize, int import) override;
    int Copy(CLayerBase* pOther) override;
    int SaveExtraLayerData(gCStream& stream, CImNav16* pMaskNav) override;
    // A layer of exactly one sticker shows that sticker, fitted on a clear
    // ground, as its thumbnail; any other shows its cells.
    int RebuildThumbnail() override;
    int UpdateThumbnailImWidget(const CPreviewUpdate& request) override;
    int ParseLoadLayerDataBlock(gCStream& stream, uint32_t id, int64_t& nLength, gCProgress* pProgress) override;

    int AddStickerInstance(const Param& param, gCRect& changed, int notify);
    int InsertStickerInstance(const Param& param, int index, gCRect& changed, int notify);
    int DeleteStickerInstance(int index, gCRect& changed, int notify);
    int UpdateStickerInstance(const Param& param, int index, CRegion& region, int notify);
    int RemoveStickerInstance(int index, int removeFromList);
    // Moves a sticker to another stacking position (the caller composites again).
    int MoveSticker(int from, int to);
    int AddStickerIntoLayer(int index, const gCRect& area, gCRect& changed);
    // Clears and composites again every rectangle of the region, then shows it.
    int RenderChangedStickerRegion(const CRegion& region);
    // Clears the cells and composites every sticker over the whole layer.
    int RebuildLayer();

    // The topmost sticker whose image covers the point (rounded), or -1.
    int32_t StickerAtPoint(const gCRPoint& point) const override;
    int DoEraserDab(const gCRPoint& centre, float radius, float pressure, gCRect& changed) override;
    // Drags the sticker under the pointer while the button is down: moves
    // it (move tool), turns it about its origin (rotate tool; Shift keeps
    // to 1/24 turns) or scales it by the horizontal movement (zoom tool).
    // 2 when a sticker was dragged, 0 when none lies under the pointer.
    int Translation(uint32_t toolType) override;
    // The sticker and pointer at the press of a drag.
    struct SDragStart {
        gCRPoint press{0, 0};
        gCRPoint origin{0, 0};
        float angle = 0;
        float scale = 1;
        float direction = 0; // radians, from the press to the origin
    };
    // One step of a drag with the pointer at p: the tool's change of the
    // sticker (rebuilt); snap keeps a turn to 1/24 turns.
    static int DragStep(uint32_t toolType, CStickerInstance& sticker, const SDragStart& start, gCRPoint p, bool snap);
    // Reads (apply 0) or applies one sticker's properties; a record naming
    // another layer or no sticker of this one is left alone.
    int StickerProperties(CStickerInstanceProp& prop, int apply);

    // Puts one sticker under the transform overlay (with its pane): the
    // handles move, scale, turn and mirror it; applying keeps the change as
    // one undo step, cancelling puts the sticker back. 6: no such sticker.
    int SetXFormOverlay(int index);
    using CLayer::SetXFormOverlay;
    static int XFormCallbackProc(void* object, int64_t value, CXFormOverlayManager::CXFormParams& params, int state);
    // The overlay's parameters for a sticker as it stands.
    static CXFormOverlayManager::CXFormParams OverlayParams(const CStickerInstance& sticker);
    // A recorded transform of one sticker (its origin, turn, scale,
    // perspective scale and mirroring), its own undo step; equal values do nothing.
    int TransformSticker(int index, const CXFormOverlayManager::CXFormParams& params);

    int32_t StickerCount() const { return int32_t(m_aStickers.size()); }
    CStickerInstance* Sticker(int index) const
    {
        return index >= 0 && index < StickerCount() ? m_aStickers[size_t(index)].get() : nullptr;
    }

private:
    struct SBandResult;
    gCRect LayerRect() const { return gCRect{0, 0, Width(), Height()}; }
    int ChunkAddStickerIntoLayer(const CStickerInstance& sticker, const gCRect& target, int32_t first, int32_t end,
                                 SBandResult& result);
    void ClearCells(const gCRect& area);
    bool AddressedBy(const CStickerInstanceProp& prop) const;
    void ReadProperties(int32_t index, CStickerInstanceProp& prop) const;
    void NoteRendered(const gCRect& changed);
    // The layer's one sticker when it has exactly one with a picture, else null.
    const CStickerInstance* OnlySticker() const;
    int DrawStickerThumbnail(const CStickerInstance& sticker);
    int ReadStickers(gCStream& stream, int64_t length);
    // Moves every sticker's origin by the mapping and turns it by the turns, then redraws.
    template <class F>
    int Replace(F&& origin, float turns);
    int SheetReplaced(const void* pOld, int64_t nNew);
    int DeleteThroughMessage(const void* data);
    void CarryByCorners(CStickerInstance& sticker, const CDistortion::CDistortionBase& mapping,
                        const CDynamicTransformInfo& info);
    void CarryPlainly(CStickerInstance& sticker, const CDynamicTransformInfo& info);
    int OverlayChange(int32_t index, const CXFormOverlayManager::CXFormParams& params, int state);
    // Changes one sticker, rebuilds it and draws the area it left and took.
    template <class F>
    int RepaintSticker(int32_t index, F&& change);

    std::vector<std::unique_ptr<CStickerInstance>> m_aStickers;
};
