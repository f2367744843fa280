// The tracing image sent to a friend through the chat, and one that a
// friend sent used in the active painting.
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "framework/gCCmdTarget.h"
#include "raster/CAlphaStretcher.h"
#include "raster/CImNav.h"
#include "stencils/CTracingImageDef.h"
#include "stencils/CTracingManager.h"

namespace {

constexpr int kDataSendAsset = int(0xFF001287);
// The preview's side in the chat.
constexpr int32_t kPreviewSide = 120;

template <class T> int SendSetting(int id, const T& value)
{
    return gCCmdTarget::SetBackboneData(id, &value, int64_t(sizeof value));
}

} // namespace

int CTracingManager::UseAsset(gCStream& bytes, const gCFRef&, int32_t)
{
    CTracingImageDef sent;
    // The image reaches the painting only once every record was read.
    if (const int rc = sent.InitialiseFromStream(&bytes, 1))
        return rc;
    if (!sent.m_pImage)
        return kErrInvalidFile;
    int rc = SendSetting(kDataFitMode, sent.m_nFitMode);
    rc = rc ? rc : SendSetting(kDataOpacity, sent.m_rOpacity);
    rc = rc ? rc : SendSetting(kDataScale, sent.m_rScale);
    rc = rc ? rc : SendSetting(kDataOffset, sent.m_ptOffset);
    rc = rc ? rc : SendSetting(kDataCloneColour, sent.m_fCloneColour);
    return rc ? rc : gCCmdTarget::SetBackboneData(kDataVisible, nullptr, 1);
}

int CTracingManager::SendAssetToChatContact(uint32_t contact)
{
    const int32_t id = CCollabAsset::ChosenContact(contact);
    if (id < 1)
        return kErrNone;
    CDocument* document = CDocumentManager::RegisteredActive();
    auto* tracing = document ? dynamic_cast<CTracingManager*>(document->Canvas().TracingManager()) : nullptr;
    return tracing ? tracing->SendToChatContact(id) : int(kErrBadParam);
}

int CTracingManager::SendToChatContact(int32_t id)
{
    CImage* image = m_Def.m_pImage.get();
    if (!image || image->Width() < 1 || image->Height() < 1)
        return kErrBadParam;
    CCollabAsset asset;
    if (const int rc = WriteForFriend(asset.m_cData))
        return rc;
    const gCRect fitted =
        gCRect::FitInside({0, 0, image->Width(), image->Height()}, {0, 0, kPreviewSide, kPreviewSide});
    CImage preview(fitted.right - fitted.left, fitted.bottom - fitted.top);
    CImNav to(&preview), from(image);
    if (!preview.IsValid() || !to.m_pData || !from.m_pData)
        return kErrOutOfMemory;
    if (const int rc = CAlphaStretcher::StretchHiQ(&to, &from))
        return rc;
    asset.m_nContactID = id;
    asset.m_nType = CCollabAsset::kTracing;
    asset.m_sName = CCollabAsset::GetAssetNameFromType(CCollabAsset::kTracing);
    asset.m_pPreview = &preview;
    asset.m_nPreviewWidth = preview.Width();
    asset.m_nPreviewHeight = preview.Height();
    return gCCmdTarget::SetBackboneData(kDataSendAsset, &asset, int64_t(sizeof asset));
}

int CTracingManager::WriteForFriend(gCStream& stream)
{
    // The definition borrows the image and its file's bytes for the write
    // and hands them back; the name, a path of the user's, stays here.
    CTracingImageDef sent;
    sent.CopySettingsFrom(m_Def);
    sent.m_csName = gCString();
    sent.m_pImage = std::move(m_Def.m_pImage);
    sent.m_pOriginalFile = std::move(m_Def.m_pOriginalFile);
    const int rc = sent.PersistTracingDef(&stream, 1);
    m_Def.m_pImage = std::move(sent.m_pImage);
    m_Def.m_pOriginalFile = std::move(sent.m_pOriginalFile);
    return rc;
}
