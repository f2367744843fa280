// A stencil sent to a chat contact of live collaboration: its block as a
// painting file keeps it, mask included, with a picture of its shape. The
// friend who takes it gets the stencil made from the block.
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "stencils/CStencilThumbnail.h"
#include <memory>

namespace {

constexpr int kDataSendAsset = int(0xFF001287), kDataPreviewBounds = int(0xFF001288);
// The preview's bounds when no chat window gives them.
constexpr int32_t kPreviewSide = 120;

// The stencil's shape dark on white, as large as fits into the bounds; null
// for a stencil with nothing to show or without memory.
std::unique_ptr<CImage> Preview(const CFrisketWidget& stencil, const gCRect& bounds)
{
    std::unique_ptr<CImage8> shape =
        CStencilThumbnail::Draw(stencil, {bounds.right - bounds.left, bounds.bottom - bounds.top});
    if (!shape)
        return nullptr;
    auto preview = std::make_unique<CImage>(shape->Width(), shape->Height());
    CImNav8 from(shape.get());
    CImNav to(preview.get());
    if (!preview->IsValid() || !from.m_pData || !to.m_pData)
        return nullptr;
    for (int32_t y = 0; y < to.m_nHeight; ++y)
        for (int32_t x = 0; x < to.m_nWidth; ++x)
            to.Row(y)[x] = CPixel(0xFF000000u | (255u - from.Row(y)[x]) * 0x010101u);
    return preview;
}

} // namespace

int CPV3FrisketManager::SendAssetToChatContact(CFrisketWidget& stencil, uint32_t contact)
{
    const int32_t id = CCollabAsset::ChosenContact(contact);
    if (id < 1)
        return kErrNone;
    CCollabAsset asset;
    if (const int rc = stencil.SaveData(asset.m_cData, 1))
        return rc;
    gCRect bounds;
    (void)gCCmdTarget::GetUIData(kDataPreviewBounds, &bounds, sizeof bounds);
    // Sent from the stencil's menu with no chat open, the stencil still goes.
    if (bounds.IsEmpty())
        bounds = gCRect{0, 0, kPreviewSide, kPreviewSide};
    const std::unique_ptr<CImage> preview = Preview(stencil, bounds);
    if (!preview)
        return kErrOutOfMemory;
    asset.m_nContactID = id;
    asset.m_nType = CCollabAsset::kStencil;
    asset.m_sName = CCollabAsset::GetAssetNameFromType(CCollabAsset::kStencil);
    asset.m_pPreview = preview.get();
    asset.m_nPreviewWidth = preview->Width();
    asset.m_nPreviewHeight = preview->Height();
    return gCCmdTarget::SetBackboneData(kDataSendAsset, &asset, int64_t(sizeof asset));
}
