/*
 * Joins reference windows to the chain of parts that read and write a painting's blocks. A block
 * of a known kind becomes a window of the active document, or else its bytes go into m_Kept under
 * m_nActive; a save writes the next part's blocks, then the windows, then the kept bytes.
 * PaintingActive has to come before reading or writing, since both look up kept bytes by the
 * number it sets.
 */
#include "toolbox/CReferencePaintingBlocks.h"
#include "base/ErrorCodes.h"
#include "base/gCPersistencyUtils.h"
#include "base/gCStream.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CPV3ReferenceManager.h"
#include "toolbox/CRefBlock.h"
#include <new>

void CReferencePaintingBlocks::Install()
{
    // Built on the first call only, with the part installed at that moment as m_pNext.
    static CReferencePaintingBlocks s_Blocks(IPaintingBlocks::Installed());
    if (IPaintingBlocks::Installed() != &s_Blocks)
        IPaintingBlocks::Install(&s_Blocks);
}

bool CReferencePaintingBlocks::TakesBlock(uint32_t tag) const
{
    return CRefBlock::KindOf(tag) >= 0 || (m_pNext && m_pNext->TakesBlock(tag));
}

void CReferencePaintingBlocks::ReadBlock(gCStream& stream, uint32_t tag, int64_t length)
{
    if (CRefBlock::KindOf(tag) < 0) {
        if (m_pNext)
            m_pNext->ReadBlock(stream, tag, length);
        return;
    }
    if (length < 0)
        return;
    // Noted before the parse, since a failed attempt can leave the stream anywhere in the block;
    // the fallback returns here to take the payload whole.
    const long long at = stream.GetFilePos();
    CRefBlock block;
    block.nKind = CRefBlock::KindOf(tag);
    CPV3ReferenceManager* manager = CPV3ReferenceManager::Current();
    CDocument* document = CDocumentManager::RegisteredActive();
    if (block.Read(stream, uint64_t(length)) == kErrNone && manager && document &&
        manager->CreateFromBlock(block, document) == kErrNone)
        return;
    // Kept as it came, to be written back unchanged.
    std::string bytes(size_t(length), '\0');
    if (stream.SetFilePos(at) != kErrNone || stream.ReadBlock(bytes.data(), length) != kErrNone)
        return;
    try {
        m_Kept[m_nActive].emplace_back(tag, std::move(bytes));
    } catch (const std::bad_alloc&) {
    }
}

int CReferencePaintingBlocks::WriteBlocks(gCStream& stream) const
{
    // rc holds the first failure, and once it is set nothing further is written.
    int rc = m_pNext ? m_pNext->WriteBlocks(stream) : int(kErrNone);
    CPV3ReferenceManager* manager = CPV3ReferenceManager::Current();
    CDocument* document = CDocumentManager::RegisteredActive();
    if (manager && document)
        for (CPV2Reference* window : manager->ReferencesOf(document))
            rc = rc ? rc : window->SaveData(stream);
    if (const auto kept = m_Kept.find(m_nActive); kept != m_Kept.end())
        for (const auto& [header, bytes] : kept->second)
            rc = rc ? rc
                    : gCPersistencyUtils::WritePersistencyBlock(&stream, int(header), bytes.data(),
                                                                int(bytes.size()));
    return rc;
}

void CReferencePaintingBlocks::PaintingActive(uint64_t nID)
{
    m_nActive = nID;
    if (m_pNext)
        m_pNext->PaintingActive(nID);
    if (CPV3ReferenceManager* manager = CPV3ReferenceManager::Current())
        (void)manager->ChangeMDIState(CDocumentManager::RegisteredActive());
}

void CReferencePaintingBlocks::PaintingClosed(uint64_t nID)
{
    // Kept blocks last as long as their painting is open.
    m_Kept.erase(nID);
    if (m_pNext)
        m_pNext->PaintingClosed(nID);
    if (CPV3ReferenceManager* manager = CPV3ReferenceManager::Current())
        manager->DocumentClosed(nID);
}
