#pragma once
#include "base/CMemBlock.h"
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "canvas/CBasePaper.h"
#include "canvas/CLayer.h"
#include "canvas/CXFormOverlayManager.h"
#include "canvas/SLayerProp.h"
#include "framework/gCCmdTarget.h"
#include <functional>
#include <memory>
#include <vector>

class CCanvasUndo;
class CDynamicRenderer;
class CImage;
class CImage8;
class gCStream;
class CCanvas;
class CCanvasInfo;
struct CProjectInfo;
struct SDocResize;
struct CPluginFilterTargetInfo;
struct CPluginFilterTargetImageData;

// The query of GetLayerCountInGroup: a group's start index (-1 the whole
// painting), whether to count content layers only and direct members only;
// the count is the answer.
struct CLayerGroupCountInfo {
    int32_t m_nGroupIndex = -1;
    int32_t m_fContentOnly = 0;
    int32_t m_fDirectOnly = 0;
    int32_t m_nCount = 0;
};

// The name followed by a space and the number.
gCString WithNumber(const gCString& name, int32_t number);

// The canvas's layers in one flat list, index 0 at the bottom. A group is a
// contiguous run: its start marker at the top of the run, its members below,
// its end marker at the bottom. The manager knows the active entry, keeps
// every entry's group properties current, and holds the base paper.
class CLayerManager : public gCCmdTarget, public CBasePaper {
public:
    CLayerManager() = default;
    ~CLayerManager() override;
    CLayerManager(const CLayerManager&) = delete;
    CLayerManager& operator=(const CLayerManager&) = delete;

    // The maker of sticker layers, which the sticker subsystem above installs.
    using LayerMaker = std::unique_ptr<CLayerBase> (*)();
    static void SetStickerLayerMaker(LayerMaker maker);

    // Every layer message on the data bus: 0 for ids it does not answer.
    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;
    // The owning canvas, which new layers get for their effects.
    void SetCanvas(CCanvas* canvas) { m_pCanvas = canvas; }
    // Where paper changes are recorded for undo; null records nothing.
    void SetUndo(CCanvasUndo* undo) { m_pUndo = undo; }

    // --- The list ---
    int32_t LayerCount() const { return int32_t(m_aLayers.size()); }
    // The entry at the index, or null outside the list.
    CLayerBase* Layer(int32_t index) const;
    // The entry at the index clamped into the list; null for an empty list.
    CLayerBase* ClampedLayer(int32_t index) const;
    int32_t ClampIndex(int32_t index) const;

    // The index of the entry in the list, -1 when it is none of them.
    int32_t IndexOfEntry(const CLayerBase* layer) const;

    // --- The active entry ---
    CLayerBase* ActiveLayer() const { return ClampedLayer(m_nActiveLayer); }
    int32_t ActiveIndex() const { return m_nActiveLayer; }
    int32_t ClampedActiveIndex() const { return ClampIndex(m_nActiveLayer); }
    void SetActiveLayer(int32_t index);
    void SetActiveLayerByUID(uint32_t uid);
    // The nearest paint layer (any content layer with the flag) to the
    // index: the index itself, then below, then above; made active when it
    // is another entry. Null when none.
    CLayerBase* FindClosestPaintLayer(int32_t index, int acceptOther);
    CLayerBase* FindClosestLayerOfType(int32_t index, int32_t type);

    // --- UIDs ---
    CLayerBase* LayerByUID(uint32_t uid) const;
    int32_t LayerIndexByUID(uint32_t uid) const;
    uint32_t LayerUID(int32_t index) const;
    void SetLayerUID(int32_t index, uint32_t uid);
    // Drops null entries and gives fresh UIDs to missing and repeated ones.
    void VerifyLayerUIDIntegrity();

    // Composites columns x0..x1 - 1 of row y of the whole list, bottom up,
    // over pRow (at column x0), with the render pipe index of the calling
    // job, the gamma table and the quality of the final composite.
    void CompositeRow(int32_t nPipe, int32_t x0, int32_t x1, int32_t y, CPixel* pRow, const CPixel::CGammaTable& gt,
                      int32_t nQuality = 2) const;

    // --- Groups ---
    void RebuildLayerGroupInfo();
    int32_t GroupEndIndex(int32_t index) const;
    void GetLayerCountInGroup(CLayerGroupCountInfo& query) const;

    // --- Changes without undo ---
    int AddLayerNoUndo(int32_t index, int32_t type);
    void DeleteLayerNoUndo(int32_t index);
    void DeleteGroupNoUndo(int32_t start);
    int ReplaceLayerWithType(int32_t index, int32_t type);
    // A text or sticker layer becomes a paint layer in place, keeping its UID.
    int ConvertOtherToPaintLayer(int32_t index);
    int32_t LayerCanBeDeleted(int32_t index) const;
    // A content layer's own 8-bit alpha map; null for anything else.
    std::unique_ptr<CImage8> CreateAlphaMapFromLayer(int32_t index, int border, gCPoint& origin) const;
    gCString CreateUniqueLayerName(const gCString& base, int copyMode) const;

    // --- Painting file reading ---
    // The entry at the index is replaced by a new entry of the type that
    // keeps its UID, whatever kind of entry it was: 0, or an error with the
    // list unchanged.
    int ReplaceEntryNoUndo(int32_t index, int32_t type);
    // The entry at the index is exchanged for the given one, which the list
    // then owns, for as long as a preview renders it in the entry's place;
    // the entry is handed back (null, and nothing changed, outside the list).
    std::unique_ptr<CLayerBase> ExchangeLayer(int32_t index, std::unique_ptr<CLayerBase> layer);

    // --- Rearranging without undo, for undo and redo to do a change again ---
    // Moves the entry from one index to the other and makes it active: 0, or 6 outside the list.
    int MoveLayerNoUndo(int32_t from, int32_t to);
    // Inserts a copy of the entry at from at the index to, with a UID of its own, made active.
    int CopyLayerNoUndo(int32_t from, int32_t to);

    // --- Changes on the user's behalf: with undo set each records its undo first ---
    int AddNewLayer(int32_t makeActive, int32_t undo, int32_t type, int32_t index, int32_t automatic);
    int DeleteLayer(int32_t index);
    int ClearLayer(int32_t index, int32_t undo);
    void MoveLayer(SLayerProp* prop, int32_t undo);
    void CopyLayer(SLayerProp* prop, int32_t undo);

    // Copies the paper settings between the record and the base paper.
    void HandleCanvasInfoRequest(CCanvasInfo* info, int set);

    // --- New paintings and document geometry ---
    int CreateProject(CProjectInfo* project);
    int ResizeDocument(const SDocResize* resize, gCPoint oldSize);
    int RotateDocument90(int direction);
    int RotateDocument180();
    int ResizeTempMaskLayer(int32_t width, int32_t height);
    CLayer* TemporaryMaskLayer() const { return m_pTempMaskLayer.get(); }

    // --- Images and layer records into layers ---
    // Placement modes of both LoadPaintImage forms: 0 stretch over the
    // layer, 1 fit inside, 2 cover, 3 centred (own size, or the paint form's
    // scale and offset), 4 tiled.
    static constexpr unsigned kPlaceStretch = 0, kPlaceFit = 1, kPlaceCover = 2, kPlaceCentre = 3, kPlaceTile = 4;
    // The active paint layer's cells replaced by the image placed by the
    // mode, given a relief when addBump is set: 0 (also without an image or
    // a sized layer), 6 for an entry that is no paint layer, 5 when the
    // image cannot be locked, the layer-locked notice's result, or a code.
    int LoadPaintImage(CImage* image, unsigned mode, int addBump);
    // The image painted over the active paint layer as wet paint, with undo
    // (scale 0.1..10 and offset in cells for modes 3 and 4); codes as above.
    int LoadPaintImage(CImage* image, unsigned mode, float scale, gCPoint offset);
    // A new paint layer above the active entry holding the image, made
    // active: 0, 2 when the image has no visible pixel, 6 for a missing or
    // empty image, 17 for a size (times a playing script's global scale)
    // above the limits of images from outside, or a code; the list is as it
    // was unless 0. The image is deleted unless it is a pooled resource.
    int ImportImageToLayer(CImage* image);
    // A new layer above the active entry read from a saved layer record (a
    // paste: the bytes are anyone's), with a UID of its own, made active: 0,
    // 2 when it holds nothing, 5 when it cannot be inserted, 17 for a record
    // that does not read or a layer larger than the canvas, or a code; the
    // list is as it was unless 0.
    int BuildNewLayerFromImportedData(const void* record, int64_t length);
    // The byte sink of image encoders: the bytes appended to the buffer;
    // the count (0 for none or a negative count).
    static int64_t PPutBytes(std::vector<uint8_t>& sink, const void* bytes, int64_t count);

    // Sizes the temporary mask layer to the canvas: 0 or an error.
    int Create(int32_t width, int32_t height) { return ResizeTempMaskLayer(width, height); }
    // A new empty paint layer above the active entry, made active: 0 or an error.
    int AddPaintLayerAboveActive();

    // The direction (turns clockwise from up) of the light that the layer
    // effects which follow it cast their shadows and emboss with.
    float GlobalLightDirection() const { return m_rGlobalLightDirection; }
    void SetGlobalLightDirection(float rTurns) { m_rGlobalLightDirection = rTurns; }
    static constexpr float kDefaultLightDirection = 0.375f;

    // New layers get a unique name while set.
    int32_t m_fNameNewLayers = 1;
    // Set while a painting file is read: adding layers leaves the group table alone.
    static int32_t m_fProjectFileIOActive;
    // The canvas settings of paintings made without any, and their coloured paper.
    static CCanvasInfo m_ciDefaultCanvasInfo;
    static CColouredPaperInfo m_cpDefaultColouredPaper;
    // Group start markers pass their members through unblended.
    static constexpr int32_t kPassThroughBlend = 26;

    // --- Merging, copying groups and rasterizing on the user's behalf: with
    // undo set each records its undo first and goes back in one step ---
    // The two layers of the record (written back, upper first): 0, 6 when
    // they lie in different groups, or the code of the record or merge.
    int MergeLayer(SLayerProp* prop, int32_t undo);
    // The visible layers into one that takes the place, name and UID of the
    // entry at the index, or of the lowest visible layer when that entry is
    // hidden or a group marker; a negative index copies them to the
    // clipboard instead. 0, 6, or the code of the record or merge.
    int MergeVisible(int32_t index, int32_t undo);
    void FlattenDocument(int32_t undo);
    void MergeGroup(int32_t start, int32_t undo);
    // Text and sticker layers become paint layers: those of the group whose
    // start index is given, else all: 0 or the first failure.
    int RasterizeLayers(int32_t index);
    // The entries a visible merge takes: content layers shown, not hidden
    // by a group around them.
    static bool IsMergedAsVisible(const CLayerBase* layer);
    // The entries as the compositor and the merge read them.
    std::vector<CLayerBase*> EntryList() const;

    // --- Transforms of groups and of the whole painting, the end of every
    // layer transform, and the move tool's hit test ---
    // Backbone data: attach the overlay (the index as the value, -1 all),
    // end the transform (0 cancel, else apply), apply a transform record
    // (SLayerProp pointing at a CDynamicTransformInfo), the user's answer to
    // the rasterize question.
    static constexpr int kDataAttachOverlay = int(0xff001021);
    static constexpr int kDataTransformAtIndex = int(0xff00103a);
    // Get: the index of the just-imported or pasted layer whose placing is
    // open (int32), -1 for none. Set: that placing ends with the transform
    // record (SLayerProp of the layer's index pointing at a
    // CDynamicTransformInfo) in place of the one previewed.
    static constexpr int kDataPlaceImported = int(0xff00103d);
    static constexpr int kDataRasterizeAnswer = int(0xff001153);
    // The entry at the index (a content layer attaches itself), the group
    // of a start marker, or every layer (-1 or outside the list) attached
    // to the overlay: 0 (also when nothing is painted) or the layer-locked
    // notice's result.
    int SetXFormOverlay(int32_t index);
    static int XFormCallbackProc(void* object, int64_t value, CXFormOverlayManager::CXFormParams& p, int state);
    // The previewed transform applied to the layers it covers, the preview
    // ended: 0, a layer's code or the layer-locked notice's result.
    int FixTransformedLayers();
    // A transform record applied at once with undo (negative index: every
    // layer): 0, 6 for no usable record, an index past the end or no
    // content layer, the layer-locked notice's result, or a layer's code.
    int TransformLayerAtIndex(int32_t index, const CDynamicTransformInfo* info);
    // The end of a transform: 0 cancels, anything else applies.
    int EndTransform(int64_t value);
    // The open placing of the just-added layer at the index applied with
    // the record, its handles put away: 0, 6 for no usable record or no
    // placing of that layer open, or the transform's code.
    int PlaceImported(int32_t index, const CDynamicTransformInfo* info);
    // The index of the just-added layer whose placing is open, or -1.
    int32_t PlacedLayer() const;
    // 1 when the previewed scale is not uniform and the group (or every
    // layer for -1) holds a text or sticker layer that may move.
    int TestForRequiresRasterization(int32_t index) const;
    // The user's answer: 0 cancel, 1 rasterize and apply, 2 apply as they are.
    int DoRasterization(int32_t answer);
    // The topmost shown, unlocked entry whose paint the point hits: 0 with
    // its index, 2 when none, or a layer's other code.
    int TestHitTransformObject(const gCRPoint& point, int32_t& index) const;
    // The move tool's press at the point: 0 when something was hit and
    // handled, 2 when not.
    int HitTransformObject(const gCRPoint& point, int searchAll);
    // The entry to make active again when the transform of a just-pasted or
    // imported layer is cancelled; -1 none.
    int32_t m_nTransformReturnLayer = -1;

    // --- The layer clipboard ---
    // Backbone data: copy, cut and delete the selected part of the entry at
    // the index (the value), paste, and whether something can be pasted
    // (get: int32).
    static constexpr int kDataCopy = int(0xff00101f);
    static constexpr int kDataCut = int(0xff00102f);
    static constexpr int kDataDeleteSelected = int(0xff001030);
    static constexpr int kDataPaste = int(0xff001020);
    static constexpr int kDataCanPaste = int(0xff001024);
    // UI data: there is nothing to copy or paste.
    static constexpr int kDataEmptyLayerNotice = int(0xff0010d9);
    // The content layer at the clamped index, cut to the selection when
    // there is one, onto the clipboard as its record, a PNG image and a PDF
    // page: 0 (also when there is nothing to copy, which the empty-layer
    // notice says, and then the clipboard is left as it was), or 2 when the
    // record or the clipboard fails.
    int CopyLayerToClipboard(int32_t index);
    // 1 when a layer record or an image the program reads is on the
    // clipboard, 0 when not, 2 when the clipboard cannot be read.
    int CanPasteFromClipboard();
    // A new layer above the active entry from the clipboard's layer record,
    // shown in the transform overlay, or else from its image: 0 (also when
    // the clipboard's layer or image holds nothing, which the empty-layer
    // notice says), 2 when the clipboard cannot be read, or a failure code.
    int ImportFromClipboardToNewLayer();
    // The whole entry cleared with undo without a selection, else the
    // selected part of a paint layer's paint removed with undo: 0, 5 when
    // the selection mask cannot be read, the layer-locked notice's result,
    // or the clearing's or rendering's code.
    int CutLayer(int32_t index);

private:
    // The entries a transform of the index covers: a group's, else all.
    void TransformRange(int32_t index, int32_t& first, int32_t& last) const;
    // The union of the painted areas of the changeable content layers of the range.
    gCRect TransformBounds(int32_t first, int32_t last) const;
    void AskOrApply(int32_t index);
    CDynamicRenderer* DynamicRenderer() const;
    void InvalidateCanvasWidget() const;
    int CancelTransform(CDynamicRenderer& dynamic);
    int ApplyTransform(CDynamicRenderer& dynamic);
    int ApplyImportTransform(int32_t n, const CDynamicTransformInfo& info);
    // The undo record of an applied transform of the entry (-1 every layer).
    int ProtectTransformed(int32_t n, const CDynamicTransformInfo& info);
    // One paint undo record of the paint or text layer at the index, made
    // active meanwhile: 0, or the navigators' or the record's code.
    int ProtectWholeLayer(int32_t n, CLayer& layer);
    int TransformEntry(CLayerBase* entry, const CDynamicTransformInfo& info, int import);
    int TransformEveryLayer(const CDynamicTransformInfo& info, int import);
    static bool IsHitCandidate(const CLayerBase* entry);
    int HitActiveLayer(const gCRPoint& point, bool fSelection);
    bool AnswerTransformData(int id, const void* data, int64_t size, int set, int& rc);
    // The clipboard's messages: copy, cut, delete the selected part, paste
    // and whether something can be pasted.
    bool AnswerClipboardData(int id, const void* data, int64_t size, int set, int& rc);
    // The entry, which must pass the edit test, cut (copied first) or its
    // selected part deleted.
    int CutFromMessage(int32_t index, bool fDeleteOnly);
    int PasteFromMessage();
    // The clipboard's layer record into a new layer: the clipboard's answer
    // (0 read, 1 none, 2 unreadable), and the build's result in rc when the
    // record was long enough to hold a layer.
    int ImportLayerRecordFromClipboard(int& rc);
    // The clipboard's image into a new layer: 0, 2 when none is read, or
    // the import's code.
    int PasteImageFromClipboard();
    // The just-pasted active layer comes up in the transform overlay.
    void ShowPastedLayerInOverlay();
    // The selected part of the paint layer's paint taken away with undo.
    int CutSelectedPaint(int32_t index, CLayer& layer);

private:
    // A paint layer for merged paint, of the size (the canvas's when 0):
    // null when it cannot be sized.
    std::unique_ptr<CLayer> NewMergeLayer(gCPoint size) const;
    // The visible layers merged into one layer that goes onto the clipboard
    // as a copied layer does; the list stays as it was. 0; 6 when the
    // bottom entry is hidden or a group marker; or the merge's or the
    // clipboard's code.
    int CopyVisibleToClipboard();
    // Entries lo..hi are replaced by the layer.
    void ReplaceRun(int32_t lo, int32_t hi, std::unique_ptr<CLayerBase> layer);
    // The group's copies, one per entry from its start marker down.
    void CopyGroup(SLayerProp& prop, int32_t undo);
    // Ends a failed merge: the record goes again.
    void DropMergeRecord(int32_t undo);
    // The group s..e merged into one layer with the UID in its place; content
    // tells whether the group had any: 0 or the merge's code, the list
    // unchanged.
    int MergeGroupRun(int32_t s, int32_t e, uint32_t uid, gCProgress* progress, bool& content);

private:
    // The entry to make active when the active one went with a group whose
    // entries began at firstAbove.
    int32_t ActiveAfterGroupDeletion(int32_t firstAbove) const;
    // The paper settings of the record (not its texture).
    void TakePaperSettings(const CCanvasInfo& info);
    // The search of the two above for any kind of entry.
    CLayerBase* FindClosestWhere(int32_t index, const std::function<bool(const CLayerBase*)>& qualifies);
    // Removes the entry (the object is deleted).
    void RemoveEntry(int32_t index);
    // The layer turned or resized by the callback, then the mask layer.
    template <class F> int ForEachLayer(F&& step);
    std::unique_ptr<CLayerBase> MakeLayer(int32_t type) const;
    static LayerMaker s_pStickerLayerMaker;

    // --- Images and layer records into layers ---
    // The active paint layer an image may be loaded into; null with rc set
    // (0 when there is nothing to do).
    CLayer* PaintImageTarget(CImage* image, int& rc);
    // The replace form's placement of the image (mode 1..4) over emptied cells.
    void PlaceImage(CLayer& layer, CImage& image, unsigned mode) const;
    // The paint form's cells, row by row.
    void PaintImageRows(CLayer& layer, CImage& image, unsigned mode, float scale, gCPoint offset) const;
    // The end of both forms: visible, loaded, thumbnail and group table.
    int FinishImageLoad(CLayer& layer);
    // The entry goes into the list at the index: 0 or 5.
    int InsertEntry(int32_t index, std::unique_ptr<CLayerBase> entry);
    // The layer a record makes, read from the stream: null with rc set.
    std::unique_ptr<CLayerBase> ReadImportedLayer(gCStream& stream, int64_t length, int& rc);
    // A pasted layer placed over the canvas and shown at once.
    int ShowPastedLayer(CLayerBase& layer);

    // --- The data messages: each family's handler says whether the id is
    // its own and leaves the answer in rc ---
    bool AnswerForwardedData(int id, const void* data, int64_t size, int set, int& rc);
    bool AnswerListData(int id, const void* data, int64_t size, int set, int& rc);
    bool AnswerPropertyData(int id, const void* data, int64_t size, int set, int& rc);
    bool AnswerOperationData(int id, const void* data, int64_t size, int set, int& rc);
    int ProcessPaperData(int id, const void* data, int64_t size, int set);
    // The entry becomes active when it is another one, with the notices.
    void ActivateFromMessage(int32_t index);
    // Opens closed groups around the entry until it shows in the list.
    void RevealLayer(int32_t index);
    // A new entry of the type above the active one (two for a group).
    int AddFromMessage(int32_t type, int32_t automatic);
    // The entry at the clamped index when it passes the edit test; null with
    // rc 0 without one, or with the layer-locked notice's result in rc.
    CLayerBase* EditableEntry(int32_t index, int& rc);
    // The edit test, undo kind 110, the announcement, the change, the group
    // table rebuilt and the change shown.
    int ChangeProperty(int32_t index, const std::function<void(CLayerBase&)>& change);
    // The property changes that pass the edit test and record their undo first.
    int SetOpacity(int32_t index, float opacity);
    int SetBlendModeByStringID(int32_t index, int32_t stringID, bool bump);
    int SetVisibility(int32_t index, float value);
    int SoloVisibility(int32_t index);
    // The entry's change on screen: a content layer's blocks are rendered
    // again, a group marker announces the change.
    int ShowChange(int32_t index);
    int SetThumbnailSizes(gCPoint size);
    // The layer list's thumbnail request (the record's widget, layer index
    // and flags; the mask fields are the manager's own).
    int UpdateThumbnailWidget(const void* data, int64_t size);
    int AnswerCanvasInfo(CCanvasInfo* info, int32_t index, int set);
    static bool HasOwnPaper(const CLayerBase* layer);
    const CImage8* PaperGrain(int32_t index);
    int DryOrReWet(int32_t index, bool dry);
    // The colour of the canvas preset the paper came from, opaque.
    uint32_t m_PresetColour = 0xFF000000u;

    std::vector<std::unique_ptr<CLayerBase>> m_aLayers;
    std::unique_ptr<CLayer> m_pTempMaskLayer;
    int32_t m_nActiveLayer = 0;
    float m_rGlobalLightDirection = kDefaultLightDirection;
    CCanvas* m_pCanvas = nullptr;
    CCanvasUndo* m_pUndo = nullptr;

    // --- Lending a paint layer to a filter plug-in: the host prepares a run
    // (kDataFilterPrepare), moves pixels (kDataFilterPixels) and ends it
    // (kDataFilterFinish), each with the address of its record ---
public:
    static constexpr int kDataFilterPrepare = int(0xff0010ea);
    static constexpr int kDataFilterPixels = int(0xff0010eb);
    static constexpr int kDataFilterFinish = int(0xff0010ec);
    // A new run over the paint layer: its pixels copied (flat paint as its
    // cells, paint with relief as it looks lit), the working memory made
    // ready by the data handling, 24-bit when colour only. 0; 5 without
    // memory or a lock; a renderer's code; the refusal notice's result.
    int PrepareLayerForFilter(int32_t index, int32_t dataHandling, int32_t colourOnly, int32_t keepPixels);
    // One pixel request of the plug-in: 0, 6 for a buffer whose geometry
    // does not hold, a group or empty slot, or a write outside the filtered
    // layer and the mask; or another layer's own code.
    int ProcessPluginFilterImageData(CPluginFilterTargetImageData* data, int write);
    // A request served from the mask (source 0), the composite (1) or the
    // run's images (2): always 0, the buffer untouched when refused.
    int GetSetPluginMaskCompChannelData(CPluginFilterTargetImageData* data, int source, int write);
    // The result merged into the layer as one undo step: 0 (also when the
    // sizes do not match and nothing is merged), 5, or a layer's load code.
    int DoPostFilter(int32_t index, int32_t dataHandling, int32_t autoMask, int32_t planar);
    CImage* FilterSourceImage() const { return m_pFilterSourceImage.get(); }
    CImageBase* FilterImage() const { return m_pFilterImage.get(); }
    int32_t FilterLayer() const { return m_nFilterLayer; }

private:
    bool AnswerFilterData(int id, const void* data, int64_t size, int set, int& rc);
    int PrepareFilterMessage(CPluginFilterTargetInfo& info);
    int FinishFilterMessage(const CPluginFilterTargetInfo& info);
    // The refusals that guard painting: true with the notice's result in rc.
    bool FilterRefused(const CLayerBase& layer, int& rc) const;
    void DeleteFilterObjects();
    int MakeFilterObjects(int32_t width, int32_t height, bool zeroWorking);
    int CopyFlatLayerForFilter(CLayer& layer);
    int CopyLitLayerForFilter(int32_t index);
    int PackFilterImageTo24Bit();
    // The working memory, planar or 24-bit, as plain pixels in the composite: false when the sizes differ.
    bool FilterResultToComposite(CLayer& layer, int32_t planar, bool& colourOnly);
    void OutputHandling(CLayer& layer, int32_t dataHandling, bool& colourOnly);
    int MergeFilterResult(CLayer& layer, int32_t autoMask, bool colourOnly);
    int EndFilterMerge(CLayer& layer, gCProgress& progress);
    CPixel FilterCurrentColour() const;

    std::unique_ptr<CImage> m_pFilterSourceImage;
    std::unique_ptr<CMemBlock> m_pFilterMemory;
    std::unique_ptr<CImageBase> m_pFilterImage;
    int32_t m_nFilterLayer = -1;
};
