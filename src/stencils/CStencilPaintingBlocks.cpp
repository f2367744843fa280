/*
 * Reads and writes stencil blocks as one link in a chain of painting-block handlers. A stencil
 * block goes to the current frisket manager, while other blocks and the painting notices pass on
 * to m_pNext when there is one. Writing lets the rest of the chain write first, then saves the
 * active stencils in index order and stops at the first error.
 */
#include "stencils/CStencilPaintingBlocks.h"
#include "base/ErrorCodes.h"
#include "documents/CFrisketBase.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"

void CStencilPaintingBlocks::Install()
{
    // The static is built on the first call only, so its next handler is the one installed at that
    // moment. The check below keeps it from being installed again while it is in front.
    static CStencilPaintingBlocks s_Blocks(IPaintingBlocks::Installed());
    if (IPaintingBlocks::Installed() != &s_Blocks)
        IPaintingBlocks::Install(&s_Blocks);
}

bool CStencilPaintingBlocks::TakesBlock(uint32_t tag) const
{
    return tag == CFrisketBase::kStencilBlock || (m_pNext && m_pNext->TakesBlock(tag));
}

void CStencilPaintingBlocks::ReadBlock(gCStream& stream, uint32_t tag, int64_t length)
{
    if (tag != CFrisketBase::kStencilBlock) {
        if (m_pNext)
            m_pNext->ReadBlock(stream, tag, length);
        return;
    }
    // A damaged stencil is left out; the painting opens all the same.
    if (CPV3FrisketManager* manager = CPV3FrisketManager::Current(); manager && length > 0)
        (void)manager->LoadFrisketFromProjectFile(stream, length);
}

int CStencilPaintingBlocks::WriteBlocks(gCStream& stream) const
{
    int rc = m_pNext ? m_pNext->WriteBlocks(stream) : int(kErrNone);
    CPV3FrisketManager* manager = CPV3FrisketManager::Current();
    const int32_t count = manager ? manager->ActiveCount() : 0;
    for (int32_t i = 0; i < count && !rc; ++i)
        if (CFrisketWidget* stencil = manager->ActiveAt(i))
            rc = stencil->SaveData(stream, 1);
    return rc;
}

void CStencilPaintingBlocks::PaintingActive(uint64_t nID)
{
    if (m_pNext)
        m_pNext->PaintingActive(nID);
}

void CStencilPaintingBlocks::PaintingClosed(uint64_t nID)
{
    if (m_pNext)
        m_pNext->PaintingClosed(nID);
}

void CStencilPaintingBlocks::PaintingRead(uint64_t nID)
{
    if (m_pNext)
        m_pNext->PaintingRead(nID);
}
