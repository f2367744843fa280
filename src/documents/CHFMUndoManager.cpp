// The manager's life and the stroke protocol: the block map, the stroke
// buffer and the closing of a unit record.
#include "documents/CHFMUndoManager.h"

#include <algorithm>
#include <new>

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "documents/CSelectionUnits.h"
#include "documents/CStrokeUnits.h"
#include "platform/PlatformFileOps.h"
#include "raster/CImage16.h"

// Saves what a stroke or a selection change is about to overwrite, so that it can be taken back
// later. StartProtect opens a record and describes it in m_Header; ProtectArea and ProtectAreaSafe
// save each touched block once, marking it in the block map and packing it into the stroke buffer;
// EndProtect turns that buffer into one record of the undo file. Blocks must be protected before
// their pixels change, since a save copies whatever the layer or mask holds at that moment.
CMutex CHFMUndoManager::m_mtxMutex;

CHFMUndoManager::~CHFMUndoManager()
{
    ResetManager();
}

int CHFMUndoManager::Initialise(int32_t nWidth, int32_t nHeight, CCanvas* pCanvas)
{
    m_pCanvas = pCanvas;
    // The reset comes before the sizing because it empties the block map and removes the stroke
    // buffer that ResizeBuffers makes.
    ResetManager();
    return ResizeBuffers(nWidth, nHeight);
}

int CHFMUndoManager::ResizeBuffers(int32_t nWidth, int32_t nHeight)
{
    m_aBlockMap.clear();
    m_nMapWidth = m_nMapHeight = 0;
    if (nWidth < 1 || nHeight < 1)
        return kErrNone;
    // Rounds up so that a partly covered block at the edge counts: a width of 100 gives 115 >> 4 =
    // 7 columns. In 32 bits the sum could overflow for a huge width.
    const int32_t nColumns = int32_t((int64_t(nWidth) + 15) >> 4);
    const int32_t nRows = int32_t((int64_t(nHeight) + 15) >> 4);
    try {
        m_aBlockMap.assign(size_t(nColumns) * size_t(nRows), 0);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    m_nMapWidth = nColumns;
    m_nMapHeight = nRows;
    if (!m_pStrokeBuffer) {
        auto pBuffer = std::make_unique<gCFile>();
        if (int rc = CreateUniqueUndoFileName(*pBuffer, m_strStrokeBuffer))
            return rc;
        m_pStrokeBuffer = std::move(pBuffer);
    }
    // Sparse: only the blocks a stroke saves take room on disk.
    return m_pStrokeBuffer->SetLength(uint64_t(m_aBlockMap.size()) * uint64_t(CStrokeUnits::kUnitBytes));
}

void CHFMUndoManager::ResetManager()
{
    m_fOpen = 0;
    m_aBlockMap.clear();
    m_nMapWidth = m_nMapHeight = 0;
    (void)m_UndoFile.Close(); // its file is deleted next
    DeleteFilesAfter(-1);
    m_nStrokeBufferLength = 0;
    m_nPosition = 0;
    m_nCurrentFile = -1;
    m_nLastKind = -1;
    m_nPendingHide = kNoPendingHide;
    EmptyHideBuffer();
    m_fKeptLayer = 0;
    for (const gCString& path : m_aExtraFiles)
        platform::RemoveTree(path.Utf8());
    m_aExtraFiles.clear();
    if (m_pStrokeBuffer) {
        (void)m_pStrokeBuffer->Close();
        platform::RemoveTree(m_strStrokeBuffer.Utf8());
        m_pStrokeBuffer.reset();
        m_strStrokeBuffer = gCString();
    }
    m_fRecordingDisabled = 0;
}

int CHFMUndoManager::StartProtect(int nKind)
{
    const int32_t nIndex = m_pCanvas ? m_pCanvas->LayerManager().ClampedActiveIndex() : 0;
    return StartProtect(nKind, nIndex, 0);
}

int CHFMUndoManager::StartProtect(int nKind, int32_t nLayerIndex, int32_t nValue)
{
    if (m_fRecordingDisabled || !m_pStrokeBuffer)
        return kErrNone;
    // A unit record left open keeps its units as a record of their own.
    int rc = m_fOpen && m_Header.m_nSize > 0 ? EndProtect() : kErrNone;
    // The open record is closed and the pending hide committed before m_Header is replaced, since
    // EndProtect still writes the old header. The first failure is returned, yet the new record
    // opens all the same.
    const int rcHide = CommitHideOperation();
    rc = rc ? rc : rcHide;
    m_Header = CUndoBlockHeader{};
    m_Header.m_nKind = nKind;
    m_nLastKind = nKind;
    const int32_t fSelection = m_pCanvas ? m_pCanvas->m_fHasSelectionMask : 0;
    if (m_Header.IsSelection()) {
        // A selection record keeps here whether a selection existed before the change, and
        // EndProtect puts the state after it into m_nValue: 0 here and 1 there when the change
        // made the first selection.
        m_Header.m_nLayer = fSelection;
    } else {
        const uint32_t nUID = m_pCanvas ? m_pCanvas->LayerManager().LayerUID(nLayerIndex) : 0;
        m_Header.m_nLayer = nUID ? int32_t(nUID) : nLayerIndex;
        m_Header.m_nValue = nValue;
    }
    // A block map left set by a stroke whose record failed must not make
    // this stroke skip blocks.
    ClearBlockMap();
    m_nStrokeBufferLength = 0;
    m_fOpen = 1;
    return rc;
}

// Checks the pointers that ProtectStrokeBlock then uses without a test: the canvas and its mask
// image for selection records, the cells for paint. Other kinds save no blocks, which the callers
// treat as success.
bool CHFMUndoManager::CanSaveBlocks(const CLayerNavs* pNavs) const
{
    if (m_fRecordingDisabled || !m_pStrokeBuffer || !m_fOpen)
        return false;
    // Selection records save blocks of the canvas's mask, strokes the layer's cells.
    if (m_Header.IsSelection())
        return m_pCanvas && m_pCanvas->MaskImage() && m_pCanvas->MaskImage()->IsValid();
    return m_Header.m_nKind == CUndoBlockHeader::kKindPaint && pNavs && pNavs->m_pCellNav;
}

bool CHFMUndoManager::BlockSpan(const gCRect& area, gCRect& span) const
{
    // The span is half open: an area from x = 10 to 33 gives columns 0 up to, but not including,
    // 48 >> 4 = 3. Clamping to 0 and to the map's size keeps MapByte inside the map.
    span.left = std::max(area.left, 0) >> 4;
    span.top = std::max(area.top, 0) >> 4;
    span.right = int32_t(std::min<int64_t>((int64_t(area.right) + 15) >> 4, m_nMapWidth));
    span.bottom = int32_t(std::min<int64_t>((int64_t(area.bottom) + 15) >> 4, m_nMapHeight));
    return span.left < span.right && span.top < span.bottom;
}

int CHFMUndoManager::ProtectArea(CLayerNavs* pNavs, const gCRect& area)
{
    gCRect span;
    if (!CanSaveBlocks(pNavs) || !BlockSpan(area, span))
        return kErrNone;
    for (int32_t nRow = span.top; nRow < span.bottom; ++nRow)
        for (int32_t nColumn = span.left; nColumn < span.right; ++nColumn)
            if (!MapByte(nColumn, nRow))
                if (int rc = ProtectStrokeBlock(nColumn, nRow, pNavs))
                    return rc;
    return kErrNone;
}

int CHFMUndoManager::ProtectAreaSafe(CLayerNavs* pNavs, const gCRect& area)
{
    gCRect span;
    if (!CanSaveBlocks(pNavs) || !BlockSpan(area, span))
        return kErrNone;
    for (int32_t nRow = span.top; nRow < span.bottom; ++nRow)
        for (int32_t nColumn = span.left; nColumn < span.right; ++nColumn) {
            if (MapByte(nColumn, nRow))
                continue;
            CMutexLock lock(m_mtxMutex);
            // Tested again under the lock, because another thread may have saved the block while
            // this one waited; a second save would add a duplicate unit, perhaps with pixels
            // already painted over.
            if (!MapByte(nColumn, nRow))
                if (int rc = ProtectStrokeBlock(nColumn, nRow, pNavs))
                    return rc;
        }
    return kErrNone;
}

int CHFMUndoManager::ProtectStrokeBlock(int32_t nColumn, int32_t nRow, CLayerNavs* pNavs)
{
    if (m_Header.IsSelection()) {
        SSelectionUnit unit;
        CSelectionUnits::Save(nColumn, nRow, *m_pCanvas->MaskImage(), unit);
        return AppendStrokeUnit(nColumn, nRow, &unit, CSelectionUnits::kUnitBytes);
    }
    SStrokeUnit unit;
    CStrokeUnits::Save(nColumn, nRow, *pNavs->m_pCellNav, unit);
    return AppendStrokeUnit(nColumn, nRow, &unit, CStrokeUnits::kUnitBytes);
}

int CHFMUndoManager::AppendStrokeUnit(int32_t nColumn, int32_t nRow, const void* pUnit, int64_t nBytes)
{
    int rc = m_pStrokeBuffer->SetFilePos(m_nStrokeBufferLength);
    if (rc == kErrNone)
        rc = m_pStrokeBuffer->WriteBlock(pUnit, nBytes);
    if (rc != kErrNone)
        return rc;
    // Reached only after a complete write. On a failure the mark, the count and the length are
    // unchanged, so a retry writes over the same bytes.
    MapByte(nColumn, nRow) = 1;
    ++m_Header.m_nSize;
    m_nStrokeBufferLength += nBytes;
    return kErrNone;
}

int CHFMUndoManager::EndProtect()
{
    // A record is closed once: a second closing would write it again.
    if (m_fRecordingDisabled || !m_fOpen)
        return kErrNone;
    m_fOpen = 0;
    if (!m_pStrokeBuffer)
        return kErrNone;
    int rc = kErrNone;
    // A paint stroke that saved nothing leaves no record, and since EnsureSafeUndoFile is then not
    // called, what can be redone survives it. Other kinds are written even without blocks.
    if (m_Header.m_nKind != CUndoBlockHeader::kKindPaint || m_Header.m_nSize > 0) {
        if (m_Header.IsSelection() && m_pCanvas)
            m_Header.m_nValue = m_pCanvas->m_fHasSelectionMask;
        rc = EnsureSafeUndoFile();
        if (rc == kErrNone)
            rc = WriteUnitRecord();
    }
    m_nStrokeBufferLength = 0;
    ClearBlockMap();
    return rc;
}

void CHFMUndoManager::ClearBlockMap()
{
    std::fill(m_aBlockMap.begin(), m_aBlockMap.end(), uint8_t(0));
}

int CHFMUndoManager::ProtectLayer(int32_t nIndex, int nKind)
{
    // A tool decides the kind of a layer it is the first to work on.
    return ProtectLayerExUndefined(nIndex, nKind);
}

// Puts the saved blocks back into the layer while the stroke is still open; once EndProtect has
// set the buffer length to 0 there is nothing to restore and the call does nothing.
int CHFMUndoManager::RestoreLayerDataFromStrokeBuffer(CLayerNavs* pNavs, CRegion& region)
{
    // Only a paint stroke's buffer holds cells.
    if (!m_pStrokeBuffer || m_Header.m_nKind != CUndoBlockHeader::kKindPaint || !pNavs || !pNavs->m_pCellNav ||
        m_nStrokeBufferLength < CStrokeUnits::kUnitBytes)
        return kErrNone;
    CStrokeUnits::Restore(*m_pStrokeBuffer, m_nStrokeBufferLength / CStrokeUnits::kUnitBytes, *pNavs->m_pCellNav,
                          region);
    return kErrNone;
}
