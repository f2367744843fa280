#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/CMutex.h"
#include "base/gCFile.h"
#include "base/gCString.h"
#include "canvas/CCanvasUndo.h"
#include "documents/CUndoBlockHeader.h"

class CCanvas;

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
    int ProtectAreaSafe(CLayerNavs* pNavs, const gCRect& area);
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

    // --- Walking the history ---
    // Takes back the last done record (fUndo 1) or does the first undone
    // one again (0): 0, 2 when there is none, or the code of a failed swap.
    int DoUndoRedo(int fUndo);
    // Steps over one record: 0 with the header current and the undo file
    // after its leading header, or 2 with nothing to step over.
    int GetBuffer(int fUndo);
    int CanRedo() const;
    int CanUndo() const { return m_nPosition >= 1 || m_nCurrentFile >= 1; }

    const CUndoBlockHeader& CurrentHeader() const { return m_Header; }
    int32_t LastRecordKind() const { return m_nLastKind; }
    int32_t FileCount() const { return int32_t(m_aFiles.size()); }
    const gCString& FileName(int32_t nIndex) const { return m_aFiles[size_t(nIndex)].m_strPath; }
    int64_t FileEnd(int32_t nIndex) const { return m_aFiles[size_t(nIndex)].m_nEnd; }
    // Where new undo files start (tests lower it to walk several files).
    void SetFileSplit(int64_t nBytes) { m_nFileSplit = nBytes; }
    void SetRecordingDisabled(int fDisabled) { m_fRecordingDisabled = fDisabled; }

    // Makes a new empty file of an unpredictable name ("PVU_" six characters
    // ".tmp") in the private scratch folder, created exclusively, and leaves
    // it open in file: 0, 24 after 100 names that were all taken, or the
    // code of the creation.
    static int CreateUniqueUndoFileName(gCFile& file, gCString& path);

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
};
