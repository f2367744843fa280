/*
 * Carries the toolbox block between a painting file and the current toolbox. ReadBlock only copies
 * the payload into m_Pending, and PaintingRead parses it later if m_fPending says that a whole
 * copy is there. The calls must therefore come in the order PaintingActive, ReadBlock,
 * PaintingRead.
 */
#include "toolbox/CToolboxPaintingBlocks.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "framework/gCCmdTarget.h"
#include "platform/PlatformFiles.h"
#include "toolbox/CPV4Toolbox.h"
#include "toolbox/ToolboxRecords.h"

namespace {

constexpr int kDataProjectInfo = int(0xFF000005);

// Whether the painting being read lies where others may change it.
bool PaintingFromElsewhere()
{
    CProjectInfo* info = nullptr;
    (void)gCCmdTarget::GetBackboneData(kDataProjectInfo, &info, sizeof info);
    // Without project info the path is empty, and the answer is then false.
    const std::string path = info ? info->m_FileRef.FileReference().Utf8() : std::string();
    return !path.empty() && platform::OthersMayChangeFolder(path);
}

} // namespace

void CToolboxPaintingBlocks::Install()
{
    static CToolboxPaintingBlocks s_Blocks(IPaintingBlocks::Installed());
    if (IPaintingBlocks::Installed() != &s_Blocks)
        IPaintingBlocks::Install(&s_Blocks);
}

bool CToolboxPaintingBlocks::TakesBlock(uint32_t tag) const
{
    return tag == CPV4Toolbox::kTagBlock || (m_pNext && m_pNext->TakesBlock(tag));
}

void CToolboxPaintingBlocks::ReadBlock(gCStream& stream, uint32_t tag, int64_t length)
{
    if (tag != CPV4Toolbox::kTagBlock) {
        if (m_pNext)
            m_pNext->ReadBlock(stream, tag, length);
        return;
    }
    // The memory stream is emptied first, so a second toolbox block replaces the first. A copy
    // that fails leaves the flag false, and a partial payload is not parsed.
    m_fPending = m_Pending.SetLength(0) == kErrNone && m_Pending.Rewind() == kErrNone &&
                 toolboxrecords::CopyPayload(stream, length, m_Pending) == kErrNone;
}

int CToolboxPaintingBlocks::WriteBlocks(gCStream& stream) const
{
    // The next part writes first; if it fails, the toolbox block is not added.
    const int rc = m_pNext ? m_pNext->WriteBlocks(stream) : int(kErrNone);
    const CPV4Toolbox* toolbox = CPV4Toolbox::Current();
    if (rc || !toolbox || !toolbox->HasContent())
        return rc;
    return toolbox->WritePersistencyData(&stream, 0);
}

void CToolboxPaintingBlocks::PaintingActive(uint64_t nID)
{
    // A block left from a painting whose reading stopped is not this one's.
    m_fPending = false;
    if (m_pNext)
        m_pNext->PaintingActive(nID);
}

void CToolboxPaintingBlocks::PaintingRead(uint64_t nID)
{
    if (m_pNext)
        m_pNext->PaintingRead(nID);
    if (!m_fPending)
        return;
    // Cleared before the parse, so a block is handed over at most once, even when there is no
    // toolbox to take it.
    m_fPending = false;
    CPV4Toolbox* toolbox = CPV4Toolbox::Current();
    if (toolbox && m_Pending.Rewind() == kErrNone)
        (void)toolbox->ParsePersistencyData(&m_Pending, PaintingFromElsewhere() ? 1 : 0);
}

void CToolboxPaintingBlocks::PaintingClosed(uint64_t nID)
{
    if (m_pNext)
        m_pNext->PaintingClosed(nID);
}
