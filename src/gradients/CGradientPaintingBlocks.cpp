#include "gradients/CGradientPaintingBlocks.h"

#include "base/ErrorCodes.h"
#include "collections/CTextureFillManager.h"
#include "gradients/CGradientManager.h"
#include "gradients/CGradientParts.h"

bool CGradientPaintingBlocks::TakesBlock(uint32_t tag) const
{
    return tag == CGradientManager::kTagSet || tag == CGradientManager::kTagCurrent ||
           tag == CTextureFillManager::kTagTexture;
}

void CGradientPaintingBlocks::ReadBlock(gCStream& stream, uint32_t tag, int64_t length)
{
    CGradientManager* pGradients = CGradientParts::Gradients();
    CTextureFillManager* pTextures = CGradientParts::Textures();
    if (tag == CGradientManager::kTagSet && pGradients)
        (void)pGradients->LoadGradients(stream, length, CGradientManager::kLocal);
    if (tag == CGradientManager::kTagCurrent && pGradients) {
        (void)pGradients->LoadCurrentGradient(stream, length);
        const CGradientManager::CPVGradient* pCurrent = &pGradients->CurrentGradient();
        pGradients->SetBackboneData(CGradientManager::kIdGradientChanged, &pCurrent, sizeof pCurrent);
    }
    if (tag == CTextureFillManager::kTagTexture && pTextures)
        (void)pTextures->LoadCurrentTexture(stream, length);
}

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
    m_nActive = nID;
    // A painting seen for the first time starts from the empty set and no
    // texture, never from the painting active before it.
    SKept& now = m_Kept[nID];
    if (pGradients)
        (void)pGradients->SetLocalGradient(now.m_aLocal, 0);
    if (pTextures)
        (void)pTextures->MakeCurrent(now.m_Texture);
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
    int rc = kErrNone;
    if (pGradients) {
        rc = pGradients->SaveGradients(stream, CGradientManager::kLocal);
        if (!rc)
            rc = pGradients->SaveCurrentGradient(stream);
    }
    // A painting gets a texture block only when there is a texture.
    if (!rc && pTextures && (pTextures->Current().Image() || pTextures->Current().m_Name.Length()))
        rc = pTextures->SaveCurrentTexture(stream);
    return rc;
}
