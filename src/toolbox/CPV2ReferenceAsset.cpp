// A reference window sent to a chat contact of live collaboration: the
// window's block, as the painting file keeps it, with a preview.
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "documents/CDocumentManager.h"
#include "framework/gCCmdTarget.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CPV3ReferenceManager.h"
#include "toolbox/CRefBlock.h"

namespace {

constexpr int kDataSendAsset = int(0xFF001287),
              kDataPreviewBounds = int(0xFF001288);
// The preview's bounds when no chat window gives them.
constexpr int32_t kPreviewSide = 120;
constexpr int64_t kRecordHead = 12;

} // namespace

int CPV2Reference::SendAssetToChatContact(uint32_t contact)
{
    const int32_t id = CCollabAsset::ChosenContact(contact);
    if (id < 1)
        return kErrNone;
    CCollabAsset asset;
    if (const int rc = SaveData(asset.m_cData))
        return rc;
    gCRect bounds;
    (void)gCCmdTarget::GetUIData(kDataPreviewBounds, &bounds, sizeof bounds);
    // Sent from the window's menu with no chat open, the window still goes.
    if (bounds.IsEmpty())
        bounds = gCRect{0, 0, kPreviewSide, kPreviewSide};
    const CImage* display = DisplayImage();
    const gCRect source = display ? gCRect{0, 0, display->Width(), display->Height()} : bounds;
    const gCRect fitted = gCRect::FitInside(source, bounds);
    if (fitted.IsEmpty())
        return kErrBadParam;
    CImage preview(fitted.right - fitted.left, fitted.bottom - fitted.top);
    if (!preview.IsValid())
        return kErrOutOfMemory;
    if (const int rc = GetThumbnail(preview))
        return rc;
    asset.m_nContactID = id;
    asset.m_nType = CCollabAsset::kReference;
    asset.m_sName = CCollabAsset::GetAssetNameFromType(CCollabAsset::kReference);
    asset.m_pPreview = &preview;
    asset.m_nPreviewWidth = preview.Width();
    asset.m_nPreviewHeight = preview.Height();
    return gCCmdTarget::SetBackboneData(kDataSendAsset, &asset, int64_t(sizeof asset));
}

int CPV2Reference::UseAsset(gCStream& bytes, const gCFRef&, int32_t)
{
    uint32_t tag = 0;
    long long length = 0;
    const int64_t left = bytes.Length() - bytes.GetFilePos();
    if (left < kRecordHead)
        return kErrInvalidFile;
    if (const int rc = bytes.ReadUint32(tag))
        return rc;
    if (const int rc = bytes.ReadInt64(length))
        return rc;
    if (length < 0 || length > left - kRecordHead)
        return kErrInvalidFile;
    // Scrap and view windows are kinds of their own: only a reference window opens.
    if (tag != CRefBlock::kTagHeader)
        return kErrNone;
    CRefBlock block;
    if (const int rc = block.Read(bytes, uint64_t(length)))
        return rc;
    CPV3ReferenceManager* manager = CPV3ReferenceManager::Current();
    CDocument* document = CDocumentManager::RegisteredActive();
    if (!manager || !document || !block.pImage)
        return kErrBadParam;
    return manager->CreateFromImage(block.pImage.release(), document);
}
