/*
 * Keeps a map's tiles on disk in blocks of one size, with the table of their offsets held only in
 * memory. Create comes first and leaves the file open, so that Append can write tiles one after
 * another until Close. WriteAt opens the file by its path for a single tile and closes it again.
 */
#include "cells/CPaintCellSwapFile.h"

#include <cstdio>
#include <string>

#include "base/ErrorCodes.h"
#include "cells/CPaintCellMap.h"
#include "platform/PlatformFileOps.h"

namespace {

constexpr int kNameTries = 100;
constexpr int64_t kTileBytes = CPaintCellMap::kTileBytes;

} // namespace

CPaintCellSwapFile::~CPaintCellSwapFile()
{
    (void)m_file.Close(); // the swap file is removed next
    if (!m_strPath.IsEmpty())
        platform::RemoveTree(m_strPath.Utf8());
}

// The scratch folder belongs to this process, and the object's address tells
// the maps alive in it apart; a leftover file of that name makes the next try
// take another.
int CPaintCellSwapFile::MakeUniqueFile()
{
    const std::string folder = platform::ScratchFolder();
    if (folder.empty())
        return kErrFileOpen;
    for (int nTry = 0; nTry < kNameTries; ++nTry) {
        char szName[96];
        std::snprintf(szName, sizeof szName, "/cells-%p-%d.swap", static_cast<void*>(this), nTry);
        gCString path;
        if (path.CopyStringUtf8(folder + szName) != 0)
            return kErrOutOfMemory;
        const int rc = m_file.CreateNew(path);
        if (rc == kErrNone) {
            // Stored only once this object has made the file, so the destructor never removes a
            // leftover file of another owner.
            m_strPath = path;
            return kErrNone;
        }
        if (rc != kErrFileExists)
            return rc;
    }
    return kErrFileOpen;
}

int CPaintCellSwapFile::Create(int32_t nSlots)
{
    if (nSlots <= 0 || !m_aOffsets.Resize(uint64_t(nSlots), 1))
        return kErrOutOfMemory;
    if (const int rc = MakeUniqueFile())
        return rc;
    // Starting behind the header keeps real offsets above 0, the mark of an unused slot.
    m_nEnd = kHeaderBytes;
    return m_file.WriteUint32(uint32_t(nSlots));
}

int CPaintCellSwapFile::Append(int32_t nSlot, const void* pCells)
{
    if (const int rc = m_file.WriteBlock(pCells, kTileBytes))
        return rc;
    m_aOffsets.m_pData[nSlot] = m_nEnd;
    m_nEnd += kTileBytes;
    return kErrNone;
}

int CPaintCellSwapFile::WriteAt(int32_t nSlot, const void* pCells)
{
    if (const int rc = m_file.Open(m_strPath, kOpenReadWrite))
        return rc;
    // With two tiles stored the file is 4 + 2 * 131072 = 262148 bytes long, and a slot without a
    // tile goes there.
    const int64_t nAt = Used(nSlot) ? Offset(nSlot) : m_file.GetFileLength();
    int rc = m_file.SetFilePos(nAt);
    if (!rc)
        rc = m_file.WriteBlock(pCells, kTileBytes);
    const int rcClose = m_file.Close();
    if (!rc)
        rc = rcClose;
    // Recorded only after both write and close succeed, so a failed first write leaves the slot
    // unused.
    if (!rc)
        m_aOffsets.m_pData[nSlot] = nAt;
    return rc;
}

int CPaintCellSwapFile::Close()
{
    return m_file.Close();
}
