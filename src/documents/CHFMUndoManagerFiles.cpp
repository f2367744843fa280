// The undo files: making them, keeping them in order, writing unit records
// and walking the history in both directions.
#include "documents/CHFMUndoManager.h"

#include <random>
#include <string>

#include "base/ErrorCodes.h"
#include "documents/CUndoRecordReader.h"
#include "platform/PlatformFileOps.h"

namespace {

// Writes records into a chain of files and steps over them in both directions. A new record first
// goes through EnsureSafeUndoFile, which drops the redo part and picks the file; WriteUnitRecord
// then frames the stroke buffer's units between two copies of the header. That framing lets
// StepBack read a record from its end and StepForward from its start. Both change files through
// SetFile, which leaves the position at the end of the valid data.
constexpr int kNameTries = 100;
// 32 characters without I, O, 0 and 1.
constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
constexpr int64_t kCopyPiece = 16384;

} // namespace

int CHFMUndoManager::CreateUniqueUndoFileName(gCFile& file, gCString& path)
{
    CMutexLock lock(m_mtxMutex);
    const std::string folder = platform::ScratchFolder();
    if (folder.empty())
        return kErrFileOpen;
    std::random_device random;
    for (int nTry = 0; nTry < kNameTries; ++nTry) {
        const uint32_t nSeed = random();
        std::string name = folder + "/PVU_";
        // Each character takes 5 bits of the seed, so six use 30 of its 32 bits and the index
        // stays within the 32 letters. A seed of 33 gives 1, 1, 0, 0, 0, 0 and so "BBAAAA".
        for (int i = 0; i < 6; ++i)
            name += kAlphabet[(nSeed >> (5 * i)) & 31];
        name += ".tmp";
        if (path.CopyStringUtf8(name) != 0)
            return kErrOutOfMemory;
        const int rc = file.CreateNew(path);
        if (rc != kErrFileExists) {
            if (rc != kErrNone)
                path = gCString();
            return rc;
        }
    }
    path = gCString();
    return kErrCreateObject;
}

void CHFMUndoManager::DeleteFilesAfter(int32_t nIndex)
{
    // Works from the newest file down and keeps files 0 to nIndex, so -1 empties the chain.
    while (int32_t(m_aFiles.size()) > nIndex + 1) {
        platform::RemoveTree(m_aFiles.back().m_strPath.Utf8());
        m_aFiles.pop_back();
    }
}

int CHFMUndoManager::SetFile(int32_t nIndex)
{
    (void)m_UndoFile.Close(); // every write was checked when it was made
    const int64_t nOldPosition = m_nPosition;
    m_nPosition = 0;
    int rc;
    if (nIndex >= FileCount()) {
        SUndoFile file;
        rc = CreateUniqueUndoFileName(m_UndoFile, file.m_strPath);
        if (rc == kErrNone)
            m_aFiles.push_back(file);
        nIndex = FileCount() - 1;
    } else {
        rc = m_UndoFile.Open(FileName(nIndex), kOpenReadWrite);
    }
    if (rc == kErrNone) {
        m_nCurrentFile = nIndex;
        m_nPosition = FileEnd(nIndex);
    } else if (m_nCurrentFile >= 0 && m_UndoFile.Open(FileName(m_nCurrentFile), kOpenReadWrite) == kErrNone) {
        // The history stays where it was.
        m_nPosition = nOldPosition;
    }
    return rc;
}

int CHFMUndoManager::EnsureSafeUndoFile()
{
    DeleteFilesAfter(m_nCurrentFile);
    // The redo part of the current file is dropped before anything is written
    // over it, so that a failed write leaves a consistent history.
    if (m_nCurrentFile >= 0)
        m_aFiles[size_t(m_nCurrentFile)].m_nEnd = m_nPosition;
    // A record is not split between files: at a position equal to the limit it still goes into the
    // current file and may run past it, and the one after that starts a new file.
    if (m_UndoFile.IsOpen() && m_nPosition <= m_nFileSplit)
        return kErrNone;
    return SetFile(m_nCurrentFile + 1);
}

int CHFMUndoManager::AppendStrokeBufferBlock(gCFile& dest)
{
    std::vector<char> buffer(static_cast<size_t>(kCopyPiece));
    int rc = m_pStrokeBuffer->Rewind();
    // A buffer of 40000 bytes goes over in pieces of 16384, 16384 and 7232, so memory use does not
    // grow with the stroke. The units land at dest's current position, right behind the header
    // just written.
    for (int64_t nDone = 0; rc == kErrNone && nDone < m_nStrokeBufferLength; nDone += kCopyPiece) {
        const int64_t n = std::min(kCopyPiece, m_nStrokeBufferLength - nDone);
        rc = m_pStrokeBuffer->ReadBlock(buffer.data(), n);
        if (rc == kErrNone)
            rc = dest.WriteBlock(buffer.data(), n);
    }
    return rc;
}

int CHFMUndoManager::WriteUnitRecord()
{
    int rc = m_UndoFile.SetFilePos(m_nPosition);
    if (rc == kErrNone)
        rc = m_UndoFile.WriteBlock(&m_Header, CUndoBlockHeader::kBytes);
    if (rc == kErrNone)
        rc = AppendStrokeBufferBlock(m_UndoFile);
    if (rc == kErrNone)
        rc = m_UndoFile.WriteBlock(&m_Header, CUndoBlockHeader::kBytes);
    // Reading the record back hands every buffered byte to the system, so a
    // full disk shows here rather than in a later step.
    CUndoBlockHeader check;
    int64_t nStart = 0;
    const int64_t nEnd = m_nPosition + m_Header.RecordBytes();
    if (rc == kErrNone)
        rc = CUndoRecordReader::ReadBefore(m_UndoFile, nEnd, check, nStart);
    if (rc != kErrNone)
        return rc;
    // Position and end move only after the check, so a record that failed part way lies beyond the
    // valid data and the next one overwrites it.
    m_nPosition = nEnd;
    m_aFiles[size_t(m_nCurrentFile)].m_nEnd = nEnd;
    return kErrNone;
}

int CHFMUndoManager::CanRedo() const
{
    // A pending hide is the newest change although it has no record yet; committing it drops the
    // redo part, so nothing counts as redoable.
    if (m_nCurrentFile < 0 || m_nPendingHide != kNoPendingHide)
        return 0;
    if (m_nCurrentFile < FileCount() - 1)
        return 1;
    return m_nPosition < FileEnd(m_nCurrentFile) ? 1 : 0;
}

int CHFMUndoManager::StepBack()
{
    // Fewer bytes than two headers cannot hold a record. The loop passes over earlier files
    // without records, for instance one emptied by the damage case below.
    while (m_nPosition < 2 * CUndoBlockHeader::kBytes) {
        if (m_nCurrentFile < 1) {
            m_nPosition = 0;
            return kErrHandled;
        }
        if (SetFile(m_nCurrentFile - 1) != kErrNone)
            return kErrHandled;
    }
    int64_t nStart = 0;
    const int rc = CUndoRecordReader::ReadBefore(m_UndoFile, m_nPosition, m_Header, nStart);
    if (rc == kErrDamagedObject) {
        // The file's records before the position cannot be trusted.
        m_aFiles[size_t(m_nCurrentFile)].m_nEnd = m_nPosition = 0;
        return kErrHandled;
    }
    if (rc != kErrNone)
        return kErrHandled; // a read that failed leaves the position where it was
    // The record now lies after the position, on the redo side; StepForward instead leaves the
    // position at the record's end.
    m_nRecordStart = m_nPosition = nStart;
    return kErrNone;
}

int CHFMUndoManager::StepForward()
{
    if (!CanRedo())
        return kErrHandled;
    while (FileEnd(m_nCurrentFile) - m_nPosition < 2 * CUndoBlockHeader::kBytes) {
        if (m_nCurrentFile == FileCount() - 1) {
            m_nPosition = FileEnd(m_nCurrentFile);
            return kErrHandled;
        }
        if (SetFile(m_nCurrentFile + 1) != kErrNone)
            return kErrHandled;
        // SetFile puts the position at the file's end, which suits stepping back; going forward
        // has to begin with the first record.
        m_nPosition = 0;
    }
    const int64_t nEnd = FileEnd(m_nCurrentFile);
    const int rc = CUndoRecordReader::ReadAt(m_UndoFile, m_nPosition, nEnd, m_Header);
    if (rc == kErrDamagedObject) {
        // Gives up the rest of this file, so that the next step forward goes on with the following
        // file or finds nothing to redo.
        m_nPosition = nEnd;
        return kErrHandled;
    }
    if (rc != kErrNone)
        return kErrHandled;
    m_nRecordStart = m_nPosition;
    m_nPosition += m_Header.RecordBytes();
    return kErrNone;
}

int CHFMUndoManager::GetBuffer(int fUndo)
{
    if (m_nCurrentFile < 0)
        return kErrHandled;
    const int rc = fUndo ? StepBack() : StepForward();
    if (rc != kErrNone)
        return rc;
    m_nLastKind = -1;
    return m_UndoFile.SetFilePos(m_nRecordStart + CUndoBlockHeader::kBytes) ? kErrHandled : kErrNone;
}
