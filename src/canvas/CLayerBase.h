#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CMutex.h"
#include "base/ErrorCodes.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "cells/CRenderCanvas.h"
#include "framework/gCCmdTarget.h"

class CCanvas;
class CCollabLayerData;
class CImage16;
class CImNav16;
class CStrokeTool;
class gCMemFile;
class gCProgress;
class gCStream;
struct SDocResize;

// The record the layer manager works out for each list entry from the
// groups around it.
struct CLayerGroupProperties {
    int32_t m_nUnused = 0;
    int32_t m_nLayerType = 0;
    int32_t m_nGroupDepth = 0;
    int32_t m_nGroupStartIndex = -1;
    float m_rEffectiveOpacity = 1.0f;
    int32_t m_fShownInList = 1;
    int32_t m_fEffectivelyVisible = 1;
};

// How the perspective guides distort a layer's content: kept and written as
// it stands.
struct SPerspectiveDistortedDescription {
    uint8_t m_aBytes[48] = {};
};

// An entry of a document's layer list: a paint layer (CLayer and the layers
// derived from it) or one of the group markers, with the properties every
// entry has and the layer record that carries them in files, undo records
// and peer messages. The lit renderer reads it as one layer of the stack.
class CLayerBase : public gCCmdTarget, public CRenderLayer {
public:
    enum EType : int32_t {
        kUnset = -1,
        kPaint = 0,
        kGroupOpen = 1,
        kGroupClosed = 2,
        kGroupEnd = 3,
        kText = 4,
        kSticker = 5
    };

    // Record and field tags of the layer record.
    enum ETag : uint32_t {
        kTagGroupRecord = 0xff003301,
        kTagLayerRecord = 0xff003302,
        kTagExtraRecord = 0xff003481,
        kTagName = 0xff003300,
        kTagPadding = 0xff003309,
        kTagBlendMode = 0xff003201,
        kTagBumpBlendMode = 0xff003304,
        kTagVisible = 0xff003307,
        kTagOpacity = 0xff003308,
        kTagLayerType = 0xff003303,
        kTagPreserveTransparency = 0xff00330b,
        kTagReservedFlag = 0xff00330c,
        kTagPreservePixels = 0xff00330e,
        kTagPreservePosition = 0xff00330f,
        kTagLockAll = 0xff003310,
        kTagUID = 0xff003311,
        kTagOwned = 0xff003312,
        // Containers whose children the run reader reads as siblings.
        kTagPaintLayerBlock = 0xff003086,
        kTagTextLayerBlock = 0xff003380,
        kTagStickerLayerBlock = 0xff003c80,
    };

    static constexpr int32_t kMaxBlendMode = 27;
    static constexpr int32_t kMaxBumpBlendMode = 2;
    static constexpr int64_t kMaxNameLength = 250;
    // UIDs above this are not handed out: the counter would wrap into UIDs
    // already in use.
    static constexpr uint32_t kMaxUID = 0xFFFF0000u;
    // Result of the hit tests: nothing hit.
    static constexpr int kNothingHit = 2;
    // UI data id of the layer-locked notice.
    static constexpr int kLayerLockedNotice = static_cast<int>(0xff0010dd);

    // Loads a possibly swapped-out layer for a scope and swaps it out again
    // afterwards when it was out before.
    class CTmpLayerLoader {
    public:
        explicit CTmpLayerLoader(CLayerBase* pLayer);
        ~CTmpLayerLoader();
        CTmpLayerLoader(const CTmpLayerLoader&) = delete;
        CTmpLayerLoader& operator=(const CTmpLayerLoader&) = delete;
        // The result of the Load call (0 without a layer).
        int Result() const { return m_nResult; }

    private:
        CLayerBase* m_pLayer;
        int m_fWasLoaded = 1;
        int m_nResult = 0;
    };

    CLayerBase();
    ~CLayerBase() override;
    CLayerBase(const CLayerBase&) = delete;
    CLayerBase& operator=(const CLayerBase&) = delete;

    int ProcessData(int id, const void* data, int64_t size, int set) override { return kErrNone; }
    using gCCmdTarget::ProcessData;

    virtual int Resize(const SDocResize& resize);
    virtual int RotateDocument90(int direction);
    virtual int RotateDocument180() { return kErrNone; }
    virtual int IsEmptyLayer() { return 1; }
    virtual int32_t Width() const { return m_nWidth; }
    virtual int32_t Height() const { return m_nHeight; }
    virtual gCPoint Size() const { return gCPoint{Width(), Height()}; }
    virtual int SetSize(uint32_t width, uint32_t height);
    virtual int SetThumbnailSize(int width, int height) { return kErrNone; }
    // 6 when the types differ; else the size, opacity, visibility, modes,
    // lock flags and reserved flag of the other entry. Name, UID, ownership
    // and group properties stay.
    virtual int Copy(CLayerBase* pOther);
    virtual int HitTransformObject(const gCRPoint& point) { return kNothingHit; }
    virtual int TestHitTransformObject(const gCRPoint& point) { return kNothingHit; }
    // The topmost placed sticker under the canvas point, or -1 (layers without stickers).
    virtual int32_t StickerAtPoint(const gCRPoint& point) const { return -1; }
    // One dab of the eraser over placed stickers: the topmost sticker under
    // the centre goes, and up to round(pressure x 50) more beneath it;
    // changed gets their bounds. 10 on layers without stickers.
    virtual int DoEraserDab(const gCRPoint& centre, float radius, float pressure, gCRect& changed)
    {
        return kErrNotImplemented;
    }
    // The drag of a placed sticker by the move, rotate or zoom tool (its
    // type): 2 when a sticker was dragged, 0 when none lies under the pointer.
    virtual int Translation(uint32_t toolType) { return kErrNone; }
    virtual void UpdatePaperOffset(const SDocResize& resize, const gCPoint& oldSize) {}
    // The layer record, in its short form when fShort is set.
    virtual int SaveLayerData(gCStream& stream, int nUnused, int fWithCanvasPaper, CImage16* pMask, int fShort,
                              gCProgress* pProgress);
    // The full layer record, with the extra data when fWithExtra is set.
    virtual int SaveLayerParamsForCollab(gCStream& stream, int fWithExtra);
    // Reads a run of nLength bytes of blocks into the layer: 0, 17 for a
    // block that does not fit in the run, or a stream code.
    virtual int LoadLayerData(gCStream& stream, int64_t nLength, gCProgress* pProgress);
    // The padded full record of the undo manager's property records.
    virtual int PersistLayerPropertyUndoData(gCStream& stream);
    virtual int SaveRedundantLayerDataForVU2(gCStream& stream, int nUnused, int fWithCanvasPaper,
                                             gCProgress* pProgress)
    {
        return kErrNone;
    }
    virtual int SetXFormOverlay() { return kErrNone; }
    virtual void CalculatePerspectiveDistortionBuffer() {}
    virtual int Unload() { return kErrNone; }
    int Load() override { return kErrNone; }
    virtual int IsLoaded() { return 1; }
    // Brings the layer's effects up to date with the paint changed inside
    // rect ((-1, -1, -1, -1) the whole layer) while the tool paints (null
    // after a stroke); rect grows by where the effects changed.
    virtual int UpdateLayerEffects(gCRect& rect, CStrokeTool* pTool) { return kErrNone; }
    // The same over the whole layer.
    int UpdateAllLayerEffects()
    {
        gCRect whole{-1, -1, -1, -1};
        return UpdateLayerEffects(whole, nullptr);
    }
    virtual void SetLayerEffectCanvas(CCanvas* pCanvas) { m_pCanvas = pCanvas; }
    // One property block, the stream at its payload; nLength may grow when
    // the reader consumed blocks that follow its own.
    virtual int ParseLoadLayerDataBlock(gCStream& stream, uint32_t id, int64_t& nLength, gCProgress* pProgress);
    virtual int SaveExtraLayerData(gCStream& stream, CImNav16* pMaskNav) { return kErrNone; }

    void GetLayerGroupProperties(CLayerGroupProperties& props) const;
    // Stores the group properties and loads or swaps out the paint to match
    // the effective visibility: that call's result.
    int SetLayerGroupProperties(const CLayerGroupProperties& props);
    // Takes ownership of the collaboration data (null allowed).
    void SetCollabLayerData(CCollabLayerData* pData);
    CCollabLayerData* CollabLayerData() const { return m_pCollabData; }
    // One layer record: padded, short, with the extra data.
    int PrivateSaveLayerData(gCStream& stream, int fPadded, int fShort, int fWithExtra, int nUnused);
    // The extra-data block of text and sticker layers; nothing for others.
    int SaveLayerExtraData(gCStream& stream);

    // The edit test: pixels not preserved, not locked, and the local user's
    // layer unless ownership is overridden.
    bool CanBeChanged() const { return !m_fPreservePixels && !m_fLockAll && IsOwnedHere(); }
    bool IsOwnedHere() const { return m_fOwned || m_fOverrideOwned; }
    // The move test: the position is neither preserved nor locked.
    bool MoveRefused() const { return m_fPreservePosition || m_fLockAll; }
    // Sends the layer-locked notice: its result.
    static int SendLayerLockedNotice();

    int32_t LayerType() const { return m_nLayerType; }

    // The layer as the renderer reads it.
    int32_t Type() const override { return m_nLayerType; }
    int32_t BlendMode() const override { return m_nBlendMode; }
    int32_t BumpMode() const override { return m_nBumpBlendMode; }
    float Opacity() const override { return m_rOpacity; }
    SGroupProperties GroupProperties() const override;
    int32_t TransparencyLocked() const override { return m_fPreserveTransparency; }
    CPaintCellMap* CellMap() override { return nullptr; }

    // One render pipe of a group start marker: the row the group's members
    // composite into, the row it goes to at the start marker, and the
    // multiplier a pass-through group put aside at its end marker. Each
    // compositing job uses its own pipe index; a merge uses 0.
    struct CRenderLayerInfo {
        std::vector<CPixel> m_aRow;
        CPixel* m_pParentDest = nullptr;
        float m_rSavedMultiplier = 1.0f;
    };
    // The group marker step of compositing row y, columns x0..x1 - 1 of
    // the list's entry nIndex (this marker): an end marker turns the
    // destination to its group's row buffer (or folds a pass-through
    // group's opacity into the multiplier), a start marker blends the
    // buffer back into the parent row with its mode and opacity (or puts the
    // multiplier back). pDest points at column x0.
    void CompositeColourNonPaintLayer(int32_t nPipe, const std::vector<CLayerBase*>& list, int32_t nIndex,
                                      int32_t x0, int32_t x1, int32_t y, CPixel*& pDest, float& rMultiplier,
                                      const CPixel::CGammaTable& gt, int32_t nQuality = 2);
    // The pipe's row buffer, at least nColumns and Width() wide.
    CPixel* GetRenderPipeLocalDest(int32_t nPipe, int32_t nColumns = 0);
    CPixel* GetRenderPipeParentDest(int32_t nPipe);
    void SetRenderPipeParentDest(CPixel* pRow, int32_t nPipe);
    // The pipe of an index (negative ones are 0), made on first use.
    CRenderLayerInfo& RenderPipe(int32_t nPipe);
    // The opacity factor 0..256 of an opacity under a multiplier.
    static uint32_t ScaledOpacity(float rOpacity, float rMultiplier);
    bool IsGroupMarker() const { return m_nLayerType >= kGroupOpen && m_nLayerType <= kGroupEnd; }
    uint32_t UID() const { return m_nUID; }
    // The UID that the next new layer is given, from the counter and parity.
    static uint32_t DrawUID();
    // A loaded UID is kept when it is neither 0 nor so near the top that
    // the counter would wrap into UIDs in use; otherwise the layer is
    // given a new one.
    static bool IsLoadableUID(uint32_t uid);
    // Moves the counter past a loaded UID.
    static void NoteLoadedUID(uint32_t uid);

    // The kind of entry a saved layer record makes, from its first tag:
    // paint, closed group, text or sticker; -1 for any other tag.
    static int32_t LayerTypeOfRecordTag(uint32_t tag);

    static int SaveLayerGlobalData(gCStream& stream);
    static int LoadLayerGlobalData(gCStream& stream);

    CCanvas* m_pCanvas = nullptr;
    float m_rOpacity = 1.0f;
    int32_t m_fVisible = 1;
    int32_t m_nBlendMode = 0;
    int32_t m_nBumpBlendMode = 0;
    gCString m_sName;
    int32_t m_nLayerType = kUnset;
    int32_t m_fPreserveTransparency = 0;
    int32_t m_fPreservePixels = 0;
    int32_t m_fPreservePosition = 0;
    int32_t m_fLockAll = 0;
    int32_t m_fReservedFlag = 0;
    gCRPoint m_ptContentOffset;
    int32_t m_fPaperParamsLoaded = 0;
    int32_t m_nGroupDepth = 0;
    int32_t m_nGroupStartIndex = -1;
    float m_rEffectiveOpacity = 1.0f;
    int32_t m_fShownInList = 1;
    int32_t m_fEffectivelyVisible = 1;
    int32_t m_fFreshLayer = 0;
    int32_t m_nHeight = 0;
    int32_t m_nWidth = 0;
    float m_rPipeOpacity = 1.0f;
    CMutex m_Mutex;
    // Made on first use of an index, under m_Mutex, and kept until the
    // marker goes; entries never move.
    std::vector<std::unique_ptr<CRenderLayerInfo>> m_aRenderPipes;
    uint32_t m_nUID = 0;
    SPerspectiveDistortedDescription m_PerspectiveDistortion;
    int32_t m_fHasPerspectiveDistortion = 0;
    CCollabLayerData* m_pCollabData = nullptr;
    int32_t m_fOwned = 1;

    static uint32_t m_nNextLayerUID;
    static int32_t m_fGenEvenUID;
    static int32_t m_fOverrideOwned;
    static int32_t m_fLoadingCollab;
    static uint32_t m_pxCheckerA;
    static uint32_t m_pxCheckerB;
    static int32_t m_nCheckerSize;
    static int32_t m_eRenderThumbnailAgainst;
    static gCPoint m_szDefaultThumbnailSize;
    static int32_t m_fBackChanged;

protected:
    // Bytes of a block's head: the tag and the payload's length.
    static constexpr int64_t kHeadBytes = 12;
    // A tag as the record writers take it.
    static int Tag(uint32_t tag) { return static_cast<int>(tag); }
    // The end of the run or container that the block being read lies in,
    // 0 outside LoadLayerData: readers that consume following blocks stay
    // inside it.
    int64_t m_nBlockLimit = 0;
    // The blocks from the stream's position up to the run's end.
    int LoadRun(gCStream& stream, int64_t nRunEnd, gCProgress* pProgress);
    // The record id that goes with the layer type.
    uint32_t RecordID() const;
    // Writes the fields of a record after its head.
    int SaveRecordFields(gCStream& stream, int fPadded, int fShort);
    // 17 unless the block holds at least nNeeded bytes.
    static int NeedBytes(int64_t nLength, int64_t nNeeded) { return nLength < nNeeded ? kErrInvalidFile : kErrNone; }
    // The block's nLength bytes as a stream of their own, positioned at 0.
    static int ReadBlockStream(gCStream& stream, int64_t nLength, gCMemFile& out);
};
