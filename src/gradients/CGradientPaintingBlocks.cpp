/*
 * Moves a painting's gradients, fill texture and document swatches between its file and the
 * managers of the running program. Tagged blocks go through ReadBlock into whichever manager takes
 * them, and WriteBlocks puts the managers' present contents back into a stream. When another
 * painting becomes active, PaintingActive parks the former one's local set, texture and swatches
 * in m_Kept and hands over those of the new one. The active painting's own parts live in the
 * managers, so reading and writing work on the active painting. A manager that is not there is
 * skipped.
 */
#include "gradients/CGradientPaintingBlocks.h"

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "collections/CTextureFillManager.h"
#include "gradients/CGradientManager.h"
#include "gradients/CGradientParts.h"

bool CGradientPaintingBlocks::TakesBlock(uint32_t tag) const
{
    return tag == CGradientManager::kTagSet || tag == CGradientManager::kTagCurrent ||
           tag == CTextureFillManager::kTagTexture || tag == CPV3SwatchManager::kTagBlock;
}

// The length is checked before it is cast to unsigned, where a negative value would turn into a
// huge one. The block starts at the stream's present position.
void CGradientPaintingBlocks::ReadSwatchBlock(gCStream& stream, int64_t length)
{
    CPV3SwatchManager* pSwatches = CPV3SwatchManager::Current();
    if (!pSwatches || length < 1 || length > CPV3SwatchManager::kMaxFileBytes)
        return;
    // The block is read from a copy of its own bytes, so that it cannot
    // run into the records after it.
    gCMemFile payload;
    if (payload.WriteStream(&stream, uint64_t(stream.GetFilePos()), uint64_t(length)) != kErrNone ||
        payload.Rewind() != kErrNone)
        return;
    // Parsing goes into a local set, so a block that fails to parse leaves the present document
    // swatches as they are.
    CPV3SwatchManager::SwatchSet loaded;
    int32_t version = 1;
    if (CPV3SwatchManager::ReadSwatchBlock(payload, CPV3SwatchManager::kDocument, loaded, &version) != kErrNone)
        return;
    // A block of colours only (version 1) pins nothing to the toolbox.
    (void)pSwatches->ReplaceDocumentSet(loaded, version >= 2);
}

void CGradientPaintingBlocks::TakeSwatches(CPV3SwatchManager::SwatchSet& kept)
{
    if (CPV3SwatchManager* pSwatches = CPV3SwatchManager::Current())
        (void)kept.Copy(*pSwatches->SwatchArray(CPV3SwatchManager::kDocument));
}

void CGradientPaintingBlocks::GiveSwatches(const CPV3SwatchManager::SwatchSet& kept)
{
    // The 1 is the same flag that a block of version 2 or later gives in ReadSwatchBlock.
    if (CPV3SwatchManager* pSwatches = CPV3SwatchManager::Current())
        (void)pSwatches->ReplaceDocumentSet(kept, 1);
}

void CGradientPaintingBlocks::ReadBlock(gCStream& stream, uint32_t tag, int64_t length)
{
    CGradientManager* pGradients = CGradientParts::Gradients();
    CTextureFillManager* pTextures = CGradientParts::Textures();
    if (tag == CGradientManager::kTagSet && pGradients)
        (void)pGradients->LoadGradients(stream, length, CGradientManager::kLocal);
    if (tag == CGradientManager::kTagCurrent && pGradients) {
        (void)pGradients->LoadCurrentGradient(stream, length);
        // The data sent is the pointer itself, hence its address and the size of a pointer. The
        // notice goes out even if the load failed.
        const CGradientManager::CPVGradient* pCurrent = &pGradients->CurrentGradient();
        pGradients->SetBackboneData(CGradientManager::kIdGradientChanged, &pCurrent, sizeof pCurrent);
    }
    if (tag == CTextureFillManager::kTagTexture && pTextures)
        (void)pTextures->LoadCurrentTexture(stream, length);
    if (tag == CPV3SwatchManager::kTagBlock)
        ReadSwatchBlock(stream, length);
}

// Going from painting 0 to 7 fills m_Kept[0] from the managers, makes an empty m_Kept[7] if there
// is none, hands that over and erases it. The parking must come before m_nActive changes, and the
// erase last, because it ends the life of what "now" refers to.
void CGradientPaintingBlocks::PaintingActive(uint64_t nID)
{
    if (nID == m_nActive)
        return;
    CGradientManager* pGradients = CGradientParts::Gradients();
    CTextureFillManager* pTextures = CGradientParts::Textures();
    SKept& former = m_Kept[m_nActive];
    if (pGradients)
        former.m_aLocal = pGradients->LocalGradients();
    if (pTextures)
        pTextures->TakeCurrent(former.m_Texture);
    TakeSwatches(former.m_aSwatches);
    m_nActive = nID;
    // A painting seen for the first time starts from the empty set and no
    // texture, never from the painting active before it.
    SKept& now = m_Kept[nID];
    if (pGradients)
        (void)pGradients->SetLocalGradient(now.m_aLocal, 0);
    if (pTextures)
        (void)pTextures->MakeCurrent(now.m_Texture);
    GiveSwatches(now.m_aSwatches);
    m_Kept.erase(nID);
}

void CGradientPaintingBlocks::PaintingClosed(uint64_t nID)
{
    if (nID != m_nActive)
        m_Kept.erase(nID);
}

int CGradientPaintingBlocks::WriteBlocks(gCStream& stream) const
{
    const CGradientManager* pGradients = CGradientParts::Gradients();
    const CTextureFillManager* pTextures = CGradientParts::Textures();
    // The first error stops the writing: later blocks are tried only while rc is zero.
    int rc = kErrNone;
    if (pGradients) {
        rc = pGradients->SaveGradients(stream, CGradientManager::kLocal);
        if (!rc)
            rc = pGradients->SaveCurrentGradient(stream);
    }
    // A painting gets a texture block only when there is a texture.
    if (!rc && pTextures && (pTextures->Current().Image() || pTextures->Current().m_Name.Length()))
        rc = pTextures->SaveCurrentTexture(stream);
    // A painting without document swatches carries no swatch block.
    if (const CPV3SwatchManager* pSwatches = rc ? nullptr : CPV3SwatchManager::Current())
        rc = CPV3SwatchManager::WriteSwatchBlock(stream, *pSwatches->SwatchArray(CPV3SwatchManager::kDocument));
    return rc;
}
