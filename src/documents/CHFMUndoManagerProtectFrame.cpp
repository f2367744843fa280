// The frame of custom records: opening, closing, abandoning a record whose
// payload could not be written, and rolling back a cancelled operation.
#include "documents/CHFMUndoManager.h"

#include <limits>

#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "canvas/CCanvas.h"
#include "documents/CUndoRecordReader.h"

void CHFMUndoManager::NotifyUndoState()
{
    (void)gCCmdTarget::SetUIData(kIdUndoStateChanged, this, 0);
}

gCStream* CHFMUndoManager::StartCustomBlockProtect(int32_t nKind, int32_t nLayerIndex, int32_t nValue)
{
    if (m_fRecordingDisabled)
        return nullptr;
    if (CommitHideOperation() != kErrNone || EnsureSafeUndoFile() != kErrNone || !m_UndoFile.IsOpen())
        return nullptr;
    m_Header = CUndoBlockHeader{};
    m_Header.m_nKind = nKind;
    m_nLastKind = nKind;
    const uint32_t nUID = m_pCanvas ? m_pCanvas->LayerManager().LayerUID(nLayerIndex) : 0;
    m_Header.m_nLayer = nUID ? int32_t(nUID) : nLayerIndex;
    m_Header.m_nValue = nValue;
    if (m_UndoFile.SetFilePos(m_nPosition) != kErrNone ||
        m_UndoFile.WriteBlock(&m_Header, CUndoBlockHeader::kBytes) != kErrNone)
        return nullptr;
    m_nStrokeBufferLength = 0;
    m_fOpen = 1;
    return &m_UndoFile;
}

int CHFMUndoManager::EndCustomBlockProtect()
{
    if (m_fRecordingDisabled)
        return kErrNone;
    m_fOpen = 0;
    if (!m_UndoFile.IsOpen())
        return kErrFileReadWrite;
    const int64_t nPayload = m_UndoFile.GetFilePos() - m_nPosition - CUndoBlockHeader::kBytes;
    if (nPayload < 0 || nPayload > std::numeric_limits<int32_t>::max())
        return kErrFileReadWrite;
    m_Header.m_nSize = int32_t(nPayload);
    const int64_t nEnd = m_nPosition + m_Header.RecordBytes();
    int rc = m_UndoFile.SetFilePos(m_nPosition);
    rc = rc ? rc : m_UndoFile.WriteBlock(&m_Header, CUndoBlockHeader::kBytes);
    rc = rc ? rc : m_UndoFile.SetFilePos(nEnd - CUndoBlockHeader::kBytes);
    rc = rc ? rc : m_UndoFile.WriteBlock(&m_Header, CUndoBlockHeader::kBytes);
    // Reading the record back hands every buffered byte to the system, so a
    // full disk shows here and the record is not taken.
    CUndoBlockHeader check;
    int64_t nStart = 0;
    rc = rc ? rc : CUndoRecordReader::ReadBefore(m_UndoFile, nEnd, check, nStart);
    if (rc != kErrNone)
        return rc;
    m_nPosition = nEnd;
    m_aFiles[size_t(m_nCurrentFile)].m_nEnd = nEnd;
    m_nStrokeBufferLength = 0;
    NotifyUndoState();
    return kErrNone;
}

void CHFMUndoManager::AbandonCustomRecord()
{
    // Nothing of the record is taken: the position and the file's end never
    // moved over it, so the next record writes over its bytes.
    m_fOpen = 0;
    m_nLastKind = -1;
}

int CHFMUndoManager::WriteCustomRecord(int32_t nKind, int32_t nLayerIndex, int32_t nValue,
                                       const std::function<int(gCStream&)>& write)
{
    if (m_fRecordingDisabled)
        return kErrNone;
    // A stroke in progress goes on around the record: its units stay in the
    // stroke buffer and become the record after this one.
    const bool fStroke = m_fOpen && CUndoBlockHeader::UnitSize(m_Header.m_nKind) != 1;
    const CUndoBlockHeader stroke = m_Header;
    const int64_t nStrokeLength = m_nStrokeBufferLength;
    int rc = kErrFileReadWrite;
    if (gCStream* pStream = StartCustomBlockProtect(nKind, nLayerIndex, nValue)) {
        // A record cut short would half-restore the change when undone, so a
        // payload that fails part way leaves no record at all.
        rc = write(*pStream);
        if (rc)
            AbandonCustomRecord();
        else
            rc = EndCustomBlockProtect();
    }
    if (fStroke) {
        m_Header = stroke;
        m_nStrokeBufferLength = nStrokeLength;
        m_fOpen = 1;
    }
    return rc;
}

void CHFMUndoManager::RollBackUndo()
{
    CMutexLock lock(m_mtxMutex);
    m_nLastKind = -1;
    if (m_nCurrentFile < 0 || m_nPosition < 2 * CUndoBlockHeader::kBytes)
        return;
    CUndoBlockHeader header;
    int64_t nStart = 0;
    const int rc = CUndoRecordReader::ReadBefore(m_UndoFile, m_nPosition, header, nStart);
    if (rc == kErrDamagedObject)
        nStart = 0;
    else if (rc != kErrNone)
        return;
    DeleteFilesAfter(m_nCurrentFile);
    m_nPosition = m_aFiles[size_t(m_nCurrentFile)].m_nEnd = nStart;
    m_nStrokeBufferLength = 0;
    NotifyUndoState();
}
