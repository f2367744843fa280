// Sending the selection to a chat contact of live collaboration: its masking
// bytes as a PNG file, with a preview.
#include "tools/CSelectionUtils.h"
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "canvas/CCanvas.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include <memory>

namespace {

constexpr int kIdSendAsset = int(0xFF001287);
// The kind of a selection asset: 'selc'.
constexpr uint32_t kSelectionAsset = 0x73656C63u;
// The preview: a square where the tool's icon goes, and the selection
// stretched into a square beside it.
constexpr int32_t kPreviewSide = 64;

// The masking bytes of the whole mask as an 8-bit image; null with rc set.
std::unique_ptr<CImage8> MaskingBytes(CImage16* mask, int& rc)
{
    if (!mask) {
        rc = kErrBadParam;
        return nullptr;
    }
    auto image = std::make_unique<CImage8>(mask->Width(), mask->Height());
    CImNav16 from(mask);
    CImNav8 to(image.get());
    if (!image->IsValid() || !from.m_pData || !to.m_pData) {
        rc = kErrOutOfMemory;
        return nullptr;
    }
    for (int32_t y = 0; y < from.m_nHeight; ++y)
        for (int32_t x = 0; x < from.m_nWidth; ++x)
            to.Row(y)[x] = uint8_t(from.Row(y)[x] >> 8);
    return image;
}

} // namespace

CImage* CSelectionUtils::CreateSelectionAssetPreview(CImage8& masks)
{
    auto preview = std::make_unique<CImage>(2 * kPreviewSide, kPreviewSide);
    CImNav8 from(&masks);
    if (!preview->IsValid() || !from.m_pData || from.m_nWidth <= 0 || from.m_nHeight <= 0)
        return nullptr;
    CImNav to(preview.get());
    if (!to.m_pData)
        return nullptr;
    to.Fill(CPixel(0));
    // The selection as grey, nearest pixel, selected parts light.
    for (int32_t y = 0; y < kPreviewSide; ++y) {
        const uint8_t* row = from.Row(int32_t(int64_t(y) * from.m_nHeight / kPreviewSide));
        CPixel* out = to.Row(y) + kPreviewSide;
        for (int32_t x = 0; x < kPreviewSide; ++x) {
            const uint32_t c = 255u - row[int64_t(x) * from.m_nWidth / kPreviewSide];
            out[x] = CPixel(0xFF000000u | c * 0x010101u);
        }
    }
    return preview.release();
}

int CSelectionUtils::SendAssetToChatContact(CCanvas* canvas, uint32_t contact)
{
    if (!canvas || !canvas->m_fHasSelectionMask)
        return kErrNone;
    const int32_t id = CCollabAsset::ChosenContact(contact);
    if (id <= 0)
        return kErrNone;
    int rc = kErrNone;
    std::unique_ptr<CImage8> masks = MaskingBytes(canvas->MaskImage(), rc);
    if (!masks)
        return rc;
    CCollabAsset asset;
    gCString png;
    png = u"PNG";
    if ((rc = gCImageCodec::Write(asset.m_cData, masks.get(), png)))
        return rc;
    std::unique_ptr<CImage> preview(CreateSelectionAssetPreview(*masks));
    masks.reset();
    if (!preview)
        return kErrOutOfMemory;
    asset.m_nContactID = id;
    asset.m_nType = kSelectionAsset;
    asset.m_sName = CCollabAsset::GetAssetNameFromType(kSelectionAsset);
    asset.m_nPreviewWidth = preview->Width();
    asset.m_nPreviewHeight = preview->Height();
    asset.m_pPreview = preview.get();
    return gCCmdTarget::SetBackboneData(kIdSendAsset, &asset, sizeof asset);
}
