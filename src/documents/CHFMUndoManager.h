#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/CMutex.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "base/gCString.h"
#include "canvas/CCanvasUndo.h"
#include "documents/CUndoBlockHeader.h"

class CCanvas;
class CColouredPaperInfo;
class CDocument;
class CFrisketBase;
class CLayerEffectHost;
class CImageBase;
class CLayerBase;
class CLayerManager;
class gCProgress;
struct CDynamicTransformInfo;
struct SDocResize;
struct SStickerEventUnit;
// The layer operations' records.
struct SUndoLayerPair;

// The undo and redo history of one painting, kept on disk. Every undoable
// change is a record in a chain of undo files in the session's private
// scratch folder; the position in the open file separates what is done
// (before it) from what was undone and can be redone (after it), and a new
// record always goes in at the position, dropping everything after it.
//
// During a stroke each 16 x 16 block of the layer is saved, the first time
// the stroke touches it, into the stroke buffer (a sparse scratch file the
// size of the canvas); when the stroke ends its blocks become one record.
// Undoing and redoing a stroke exchanges the record's blocks with the
// layer's cells, so that the same record serves both directions.
class CHFMUndoManager : public CCanvasUndo {
public:
    // A new undo file is started once the position passes this.
    static constexpr int64_t kFileSplit = 0x1400000;

    CHFMUndoManager() = default;
    ~CHFMUndoManager() override;
    CHFMUndoManager(const CHFMUndoManager&) = delete;
    CHFMUndoManager& operator=(const CHFMUndoManager&) = delete;

    // Binds the manager to the canvas, forgets the history and sizes the
    // buffers: what ResizeBuffers returns.
    int Initialise(int32_t nWidth, int32_t nHeight, CCanvas* pCanvas);
    // Rebuilds the block map and sizes the stroke buffer for the canvas: 0,
    // 5 without memory, 24 when no file name can be had, or the file's code.
    int ResizeBuffers(int32_t nWidth, int32_t nHeight);
    // Forgets the whole history and deletes its files.
    void ResetManager();

    // --- Unit records (strokes) ---
    // Opens a record of the kind for the layer at the index.
    int StartProtect(int nKind, int32_t nLayerIndex, int32_t nValue);
    // Saves every block of the area that the stroke has not saved yet: 0, or
    // the code of a block that could not be saved (it stays unsaved, so a
    // later call tries it again).
    int ProtectArea(CLayerNavs* pNavs, const gCRect& area) override;
    // The same for callers on several threads at once: each block's test
    // and save run under the shared mutex.
    int ProtectAreaSafe(CLayerNavs* pNavs, const gCRect& area) override;
    // Appends the record (none for a stroke that saved no block) and clears
    // the block map whatever happens, so that the next stroke saves every
    // block it touches: 0, or the code of the failed write, which leaves the
    // history as before the record.
    int EndProtect() override;

    // --- CCanvasUndo ---
    // The active layer (clamped to the list) with value 0.
    int StartProtect(int nKind) override;
    int ProtectLayer(int32_t nIndex, int nKind) override;
    int RestoreLayerDataFromStrokeBuffer(CLayerNavs* pNavs, CRegion& region) override;
    // Sticker events (700 to 703) with the sticker's placement before the change.
    int ProtectStickerAdded(int32_t nLayerIndex, int32_t nIndex, CStickerInstance* pSticker) override;
    int ProtectStickerDeleted(int32_t nLayerIndex, int32_t nIndex, CStickerInstance* pSticker) override;
    int ProtectStickerChanged(int32_t nLayerIndex, int32_t nIndex, CStickerInstance* pSticker) override;
    int ProtectStickerZOrderChanged(int32_t nLayerIndex, int32_t nFrom, int32_t nTo, CStickerInstance* pSticker) override;

    // --- Walking the history ---
    // Takes back the last done record (fUndo 1) or does the first undone
    // one again (0): 0, 2 when there is none, or the code of a record that
    // could not be applied (10 for a kind whose owner keeps no state yet).
    int DoUndoRedo(int fUndo);
    // Steps over one record: 0 with the header current and the undo file
    // after its leading header, or 2 with nothing to step over.
    int GetBuffer(int fUndo);
    int CanRedo() const;
    int CanUndo() const { return m_nPosition >= 1 || m_nCurrentFile >= 1 || m_nPendingHide != kNoPendingHide; }

    const CUndoBlockHeader& CurrentHeader() const { return m_Header; }
    int32_t LastRecordKind() const override { return m_nLastKind; }
    int32_t FileCount() const { return int32_t(m_aFiles.size()); }
    const gCString& FileName(int32_t nIndex) const { return m_aFiles[size_t(nIndex)].m_strPath; }
    int64_t FileEnd(int32_t nIndex) const { return m_aFiles[size_t(nIndex)].m_nEnd; }
    // Where new undo files start (tests lower it to walk several files).
    void SetFileSplit(int64_t nBytes) { m_nFileSplit = nBytes; }
    void SetRecordingDisabled(int fDisabled) { m_fRecordingDisabled = fDisabled; }

    // --- Event records (layers, groups, the document and its settings) and
    // their undo and redo ---
    // A custom record: its payload goes to the returned stream between the
    // two calls; null when nothing is recorded (recording disabled, no undo
    // file). EndCustomBlockProtect closes it: 0 or the failed write's code,
    // which leaves the history as it was before the record.
    gCStream* StartCustomBlockProtect(int32_t nKind, int32_t nLayerIndex, int32_t nValue);
    int EndCustomBlockProtect();
    // Drops the record before the position and everything after it, for an
    // operation that recorded and was then cancelled.
    void RollBackUndo() override;
    // The layer block {112, uid, int64 length, the layer's saved form}.
    static int BlockProtectLayer(CLayerBase* pLayer, gCStream& stream, gCProgress* pProgress);
    // Reads a layer block of the record being applied into the layer: 0, 16
    // for a wrong tag or a length that does not match the data, or the
    // layer's own loading code.
    int BlockRestoreLayer(CLayerBase* pLayer, gCStream& stream, gCProgress* pProgress, int fSend);
    // The kind of layer saved in the next layer block (255 unknown, -1 no
    // block), read without moving the stream.
    static int32_t GetRestoreLayerType(gCStream& stream, int fSkipHeader);

    int LayerAdded(int32_t nIndex, int32_t nKind) override;
    int LayerAutoAdded(int32_t nIndex, int32_t nKind) override;
    int LayerAddedComplex(int32_t nIndex) override;
    int ProtectClearedLayer(int32_t nIndex, CLayerBase* pLayer, gCProgress* pProgress) override;
    // Before the layer at the index is deleted.
    int ProtectLayer(int32_t nIndex, CLayerBase* pLayer, gCProgress* pProgress) override;
    int ProtectMovedLayer(int32_t nSource, int32_t nDest, CLayerBase* pLayer) override;
    // Before the layer at the index (pSecond) is merged into pLayer, which
    // takes the merged result and keeps its UID.
    int ProtectMergedLayer(int32_t nIndex, CLayerBase* pLayer, CLayerBase* pSecond, gCProgress* pProgress) override;
    int ProtectCopiedLayer(int32_t nSource, int32_t nDest, CLayerBase* pLayer, uint32_t nCopyUID) override;
    // A copied group: the record of a copied layer followed by the UIDs of
    // the copies below the start marker.
    int ProtectCopiedGroup(int32_t nSource, int32_t nDest, CLayerBase* pLayer,
                           const std::vector<uint32_t>& aCopyUIDs) override;
    int ProtectTransformedLayer(int32_t nIndex, const CDynamicTransformInfo& info, gCProgress* pProgress) override;
    int ProtectLayerExUndefined(int32_t nIndex, int32_t nKind);
    int ProtectLayerData(int32_t nIndex, CLayerManager& layers);
    int ProtectLayerParamData(int32_t nIndex) override;
    int ProtectConvertLayerToPaint(int32_t nIndex);
    int ProtectMergedVisible(CLayerManager& layers, int32_t nIndex, gCProgress* pProgress) override;
    int ProtectMergedGroup(int32_t& nFirst, int32_t& nSecond, CLayerManager& layers, gCProgress* pProgress) override;
    int ProtectTransformedGroup(CLayerManager& layers, int32_t nIndex, const CDynamicTransformInfo& info,
                                gCProgress* pProgress) override;
    int ProtectDeletedGroup(int32_t nFirst, int32_t nSecond, CLayerManager& layers, gCProgress* pProgress) override;
    int ProtectMergedDocument(CLayerManager& layers, gCProgress* pProgress) override;
    int ProtectTransformedDocument(CLayerManager& layers, const CDynamicTransformInfo& info,
                                   gCProgress* pProgress) override;
    int ProtectRotatedDocument(int nDirection) override;
    int ProtectRotatedDocument180() override;
    // The paper goes to a temporary file of the history's own; the record
    // holds the flag and that file's index in the extra files (-1 none).
    int ProtectColouredPaperChange(const CColouredPaperInfo& paper, int fWithImage) override;
    // The paper record that such a file holds, its image (if any) owned by
    // image: 0, 16 for a record that is not one or does not fit, or the
    // paper's own loading code.
    static int ReadColouredPaper(gCStream& stream, CColouredPaperInfo& paper, std::unique_ptr<CImageBase>& image);
    int ProtectAdjustedLayer(int32_t nIndex, CLayerBase* pLayer, uint32_t nId, const void* pParams,
                             int32_t nLength) override;
    int ProtectAdjustedLayerNavierStokes(int32_t nIndex, CLayerBase* pLayer, uint32_t nId, const void* pParams,
                                         const void* pExtra, int32_t nExtra);
    int ProtectAdjustedLayerWarp(int32_t nIndex, CLayerBase* pLayer, uint32_t nId, const void* pParams,
                                 const void* pExtra, int32_t nExtra) override;
    // Records whose payload is the bytes their owner saved: stencils (400 to
    // 403), layer effects (800), guides, perspective and symmetry (900 to 902).
    int ProtectSettingsBytes(int32_t nKind, int32_t nLayerIndex, int32_t nValue, gCMemFile& bytes);
    // A sticker event, appended to the open sticker record or to one of its own.
    int ProtectStickerEvent(int32_t nKind, int32_t nLayerIndex, const SStickerEventUnit& unit);
    // A sticker record taken back or done again through the sticker layers.
    int ApplyStickerRecord(int fUndo, int32_t nRef);
    // A visibility change, kept pending so that showing what was just
    // hidden records nothing; the next record, undo or redo commits it.
    int ProtectHideLayer(int32_t nIndex, CLayerManager& layers);
    int CommitHideOperation();
    int32_t PendingHideLayer() const { return m_nPendingHide; }
    int32_t StepFlag() const { return m_fStepFlag; }
    int32_t KeptLayer() const { return m_fKeptLayer; }
    int32_t ExtraFileCount() const { return int32_t(m_aExtraFiles.size()); }
    // After an undo, undoes the record before the position when it was made
    // for the one just undone (an added layer, a layer's kind decided).
    int CheckForAutoUndoEvents();

    // The undo state changed: UI data 0xFF001088.
    static constexpr int kIdUndoStateChanged = int(0xFF001088);
    static constexpr int kIdUndoStepBegins = int(0xFF00108A);
    // A step was undone or redone: the backbone gets an SUndoStepDone.
    static constexpr int kIdUndoStepDone = int(0xFF00128E);
    static constexpr int kIdLayerListChanged = int(0xFF001001);
    static constexpr int32_t kNoPendingHide = -2;
    static constexpr int32_t kHideAllLayers = -3;

    // Makes a new empty file of an unpredictable name ("PVU_" six characters
    // ".tmp") in the private scratch folder, created exclusively, and leaves
    // it open in file: 0, 24 after 100 names that were all taken, or the
    // code of the creation.
    static int CreateUniqueUndoFileName(gCFile& file, gCString& path);

    // --- The records of the document, its stencils and its settings (301,
    // 400 to 403, 800, 900 to 902) and their undo and redo ---
    // The document whose size, drawing aids and symmetry the records keep
    // (none for a scratch canvas's history).
    void SetDocument(CDocument* pDocument) { m_pDocument = pDocument; }
    // Before a resize: the old size, the resize, every layer, the paper's
    // placement, the drawing aids, the stencils' placements and the selection.
    int ProtectResizedDocument(CLayerManager& layers, const SDocResize& resize, gCProgress* pProgress) override;
    // The stencil's placement before a transform (mode 0) or the whole
    // stencil before it is removed (else); all stencils for null.
    int ProtectFrisketTransform(CFrisketBase* pFrisket, int nMode);
    int ProtectFrisketLoaded(CFrisketBase& frisket);
    int ProtectFrisketCreatedFromLayer(CFrisketBase& frisket, int32_t nIndex);
    // Who keeps the layers' effects (null: nobody yet).
    static void SetLayerEffectHost(CLayerEffectHost* pHost) { m_pLayerEffectHost = pHost; }
    // Puts the bytes in place of the payload of the record just stepped over,
    // moving what follows when the length differs: 0 or the file's code.
    int ReplaceCustomUndoBlockData(const void* pData, int64_t nLength, int fUndo);

private:
    struct SUndoFile {
        gCString m_strPath;
        int64_t m_nEnd = 0; // where the valid data ends
    };

    int ProtectStrokeBlock(int32_t nColumn, int32_t nRow, CLayerNavs* pNavs);
    // The block map rectangle of an area, empty when the area misses it.
    bool BlockSpan(const gCRect& area, gCRect& span) const;
    uint8_t& MapByte(int32_t nColumn, int32_t nRow) { return m_aBlockMap[size_t(nRow) * m_nMapWidth + nColumn]; }
    bool CanSaveBlocks(const CLayerNavs* pNavs) const;
    // Selection records: a unit into the stroke buffer, and the swap of a record with the mask.
    int AppendStrokeUnit(int32_t nColumn, int32_t nRow, const void* pUnit, int64_t nBytes);
    int SwapSelection(int fUndo);
    void ClearBlockMap();
    // Drops the redo part of the history and opens a new file when needed.
    int EnsureSafeUndoFile();
    int SetFile(int32_t nIndex);
    // Writes the current record from the stroke buffer at the position and
    // moves the position past it once it reads back.
    int WriteUnitRecord();
    int AppendStrokeBufferBlock(gCFile& dest);
    int StepBack();
    int StepForward();
    // Exchanges the blocks of the stroke record just stepped over.
    int SwapStroke();
    void DeleteFilesAfter(int32_t nIndex);

    static CMutex m_mtxMutex;

    CCanvas* m_pCanvas = nullptr;
    std::vector<uint8_t> m_aBlockMap;
    int32_t m_nMapWidth = 0;
    int32_t m_nMapHeight = 0;
    CUndoBlockHeader m_Header;
    // Where the record just stepped over starts.
    int64_t m_nRecordStart = 0;
    std::unique_ptr<gCFile> m_pStrokeBuffer;
    gCString m_strStrokeBuffer;
    int64_t m_nStrokeBufferLength = 0;
    int32_t m_nCurrentFile = -1;
    int64_t m_nPosition = 0;
    int32_t m_fOpen = 0;
    int32_t m_nLastKind = -1;
    int32_t m_fRecordingDisabled = 0;
    int64_t m_nFileSplit = kFileSplit;
    gCFile m_UndoFile;
    std::vector<SUndoFile> m_aFiles;

    // --- Event records and their undo and redo ---
    // What applying one record leaves for the end of the step.
    struct SStep {
        bool m_fEnded = false; // the step is over (a chain went on, or nothing to act on)
    };
    struct CStepGuard;
    // Opens, fills and closes one custom record; a payload that could not
    // be written whole leaves no record.
    int WriteCustomRecord(int32_t nKind, int32_t nLayerIndex, int32_t nValue,
                          const std::function<int(gCStream&)>& write);
    void AbandonCustomRecord();
    void NotifyUndoState();
    int32_t LayerKindOrUndecided(int32_t nIndex) const;
    int WriteLayerBlocks(gCStream& stream, CLayerManager& layers, int32_t nFrom, int32_t nTo, gCProgress* pProgress);
    int WriteAdjustment(int32_t nKind, int32_t nIndex, CLayerBase* pLayer, uint32_t nId, const void* pParams,
                        int32_t nLength, const void* pExtra, int32_t nExtra);
    void EmptyHideBuffer();
    int ApplyRecord(int fUndo, SStep& step);
    int ApplyLayerRecord(int fUndo, int32_t nRef, SStep& step);
    int ApplyGroupRecord(int fUndo, int32_t nRef, SStep& step);
    int ApplyAdded(int fUndo, int32_t nRef, SStep& step);
    int ApplyAddedComplex(int fUndo, int32_t nRef);
    int ApplyCleared(int fUndo, int32_t nRef);
    int ApplyDeleted(int fUndo, int32_t nRef);
    int ApplyMoved(int fUndo, int32_t nRef);
    int ApplyMerged(int fUndo, int32_t nRef);
    int ApplyCopied(int fUndo, int32_t nRef);
    int ApplyTransformed(int fUndo, int32_t nRef);
    int ApplyKindChange(int fUndo, int32_t nRef, SStep& step);
    int ApplyProperties();
    int ApplyToPaint(int fUndo, int32_t nRef);
    int ApplyVisibleMerged(int fUndo, int32_t nRef);
    // The identifier and the count that open a group's record.
    int ReadGroupHead(uint32_t& nUID, uint32_t& nCount);
    int ApplyGroupMerged(int fUndo, int32_t nRef, SStep& step);
    int ApplyGroupAdded(int fUndo, int32_t nRef);
    int ApplyGroupDeleted(int fUndo, int32_t nRef);
    int ApplyFlattened(int fUndo);
    // The next payload bytes open a layer block of a known kind and the
    // record saved at least one: 0, else 16.
    int CheckSavedLayer(uint32_t nCount);
    // Redoes the copy of the group at the index: the copies get the UIDs
    // that follow the first one in the record.
    int RedoCopiedGroup(int32_t nRef, const SUndoLayerPair& pair, uint32_t nCopyUID);
    int ApplyAdjusted(int fUndo, int32_t nRef);
    int ApplyDocumentRecord(int fUndo);
    int ApplyColouredPaper();
    // Reads the payload of a record whose owner does not keep its state
    // yet: 0 when it is whole, else the read's code.
    int ReadUnappliedPayload();
    // Inserts a layer of the next block's kind at the index and restores
    // the block into it.
    int InsertRestoredLayer(int32_t nIndex, int fSend);
    int RedoNextRecord(SStep& step);
    void EndStep(int fUndo);
    void LayersChanged();
    void ReadNextUID();
    // Reads exactly n payload bytes of the record being applied.
    int ReadPayload(void* p, int64_t n);
    // The second layer UID the current record holds (SUndoStepDone),
    // read without moving on.
    uint32_t PeekSecondUID();
    template <class T> int ReadPayload(T& v) { return ReadPayload(&v, int64_t(sizeof(T))); }
    int64_t PayloadLeft();

    int32_t m_fStepFlag = 0;
    int32_t m_fKeptLayer = 0;
    int32_t m_nPendingHide = kNoPendingHide;
    gCMemFile m_HideBuffer;
    std::vector<gCString> m_aExtraFiles;
    // Where the payload of the record being applied ends.
    int64_t m_nPayloadEnd = 0;

    // --- Undo and redo of the document, stencil and settings records ---
    // The rest of the payload of the record being applied, positioned at 0.
    int ReadPayloadRest(gCMemFile& bytes);
    // Replays a kept warp with its vector map (the record's extra bytes).
    int RedoWarp(uint32_t nId, const std::vector<uint8_t>& params, int32_t nExtra, int32_t nRef);
    int ApplyResized(int fUndo);
    int UndoResize();
    int RedoResize();
    int RestoreResizedLayers(int32_t nCount, gCPoint oldSize);
    int RestoreResizedRest(gCMemFile& rest);
    // The size of the painting has changed: the document's info, the
    // buffers and the user interface follow it.
    int SizeChanged();
    int ApplyStencilRecord(int fUndo, int32_t nRef);
    int ApplyStencilPlacement(gCMemFile& payload, int32_t nCount, uint32_t nID, int fUndo);
    int ApplyAllStencilsRemoved(int fUndo, gCMemFile& payload, int32_t nCount);
    int ApplyStencilFromLayer(int fUndo, int32_t nRef, gCMemFile& payload);
    // Loads the placement at the stream into the stencil, its current one
    // going to the memory stream: false, with nothing read, when the stencil
    // is missing or its placement cannot be saved.
    bool RestoreFrisket(uint32_t nID, gCStream& stream, gCMemFile& current);
    int WriteStencils(gCStream& stream, CFrisketBase* pFrisket, int nMode);
    // The count of selection blocks, then the blocks of the whole mask when
    // the canvas has a selection.
    int WriteSelectionBlocks(gCStream& stream);
    int ApplyExchange(int fUndo, int32_t nRef);
    int ProcessLayerEffectChange(gCMemFile& stored, int32_t nRef, int fUndo);
    int ProcessDrawingAidChange(gCMemFile& stored, int32_t nKind, int fUndo);
    int ProcessSymmetryChange(gCMemFile& stored, int fUndo);

    CDocument* m_pDocument = nullptr;
    static CLayerEffectHost* m_pLayerEffectHost;
};
