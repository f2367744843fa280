// The tracing image's loading and removal, and the file a painting names.
#include "app/AppStrings.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderView.h"
#include "documents/CPV3ProjectIO.h"
#include "formats/gCImageIO.h"
#include "platform/PlatformFiles.h"
#include "raster/CImage.h"
#include "stencils/CTracingManager.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CStringPrompt.h"
#include "ui/DialogSupport.h"
#include "ui/ZER3AVAzoride.h"
#include <new>

namespace {

constexpr int kDataInfo = int(0xFF000005);
constexpr uint32_t kStrNamedElsewhere = 3000000318u;

// The bytes from the position to the end of the stream, the position kept.
std::unique_ptr<gCMemFile> CopyRest(gCStream& stream, int64_t from)
{
    const int64_t at = stream.GetFilePos();
    auto copy = std::unique_ptr<gCMemFile>(new (std::nothrow) gCMemFile);
    const bool ok = copy && stream.SetFilePos(from) == kErrNone &&
                    CTracingImageDef::ReadPayload(stream, stream.Length() - from, CTracingImageDef::kMaxImageBytes,
                                                  *copy) == kErrNone;
    (void)stream.SetFilePos(at);
    return ok ? std::move(copy) : nullptr;
}

// Whether the painting being read came from someone else: a peer's stream,
// or a file that others may change or that belongs to another user.
bool PaintingFromElsewhere()
{
    if (CPV3ProjectIO::m_fContentBlocksOnly)
        return true;
    CProjectInfo* info = nullptr;
    (void)gCCmdTarget::GetBackboneData(kDataInfo, &info, sizeof info);
    const std::string path = info ? info->m_FileRef.FileReference().Utf8() : std::string();
    return !path.empty() && platform::OthersMayChangeFolder(path);
}

} // namespace

int CTracingManager::LoadCloneSource(const gCString& path)
{
    // Only a regular file of bounded size is read: a pipe or device at a
    // stored path would block or never end.
    gCFile file;
    if (!platform::IsReadableRegularFile(path.Utf8(), CTracingImageDef::kMaxImageBytes) ||
        file.Open(path, kOpenReadOnly))
        return kErrFileReadWrite;
    m_Def.m_csName = path;
    return LoadCloneSource(&file);
}

int CTracingManager::LoadCloneSource(gCStream* stream)
{
    if (!stream)
        return kErrBadParam;
    gCProgress progress(100, gCString(), gCProgress::kBar);
    const int64_t start = stream->GetFilePos();
    const bool jpeg = gCImageIO::FileIsJPG(*stream) != 0;
    CImage image;
    (void)progress.SetPos(0.3f);
    if (gCImageIO::ReadImage(*stream, image, nullptr) || image.Height() <= 0)
        return kErrFileReadWrite;
    (void)progress.SetPos(0.9f);
    if (const int rc = SetBackboneData(kDataImage, &image, int64_t(sizeof image)))
        return rc;
    // The image may have reached another canvas (the active one); the bytes
    // belong to the one that took it.
    if (jpeg && m_Def.m_pImage)
        m_Def.m_pOriginalFile = CopyRest(*stream, start);
    return kErrNone;
}

int CTracingManager::RemoveCloneSource(int redraw)
{
    const bool had = m_Def.m_pImage != nullptr;
    m_Def.ReleaseImage();
    m_Def.m_csName = gCString();
    if (had && m_pCanvas->CanvasWidget())
        m_pCanvas->RenderView().Updater().InvalidateVCanvasClient(redraw);
    return kErrNone;
}

int CTracingManager::CloneSourceChanged(const CImage* image)
{
    if (!image || image->Height() <= 0)
        return RemoveCloneSource(1);
    auto copy = std::unique_ptr<CImage>(new (std::nothrow) CImage);
    if (!copy || copy->Copy(const_cast<CImage*>(image)) || copy->Height() <= 0)
        return kErrOutOfMemory;
    m_Def.ReleaseImage();
    m_Def.m_pImage = std::move(copy);
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current())
        overlay->DetachFrom(this, 0);
    if (m_pCanvas->CanvasWidget())
        m_pCanvas->RenderView().Updater().InvalidateVCanvasClient(1);
    return kErrNone;
}

int CTracingManager::TakeName(const gCString& name)
{
    m_Def.m_csName = name;
    m_sAskedPath = gCString();
    // Only a painting being read names a file to read the image from again.
    if (!CPV3ProjectIO::m_fProjectFileIOActive || name.IsEmpty())
        return kErrNone;
    if (!PaintingFromElsewhere())
        return LoadNamedFile(name);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    // Someone else's painting may name any file here: the user says first.
    gCString message = dialogs::MessageText(kStrNamedElsewhere);
    (void)message.Replace(TextOf(u"%s"), name);
    CPV3YesNoDialogSetup setup(int32_t(kStrNamedElsewhere), gCPoint{-1, -1}, message, gCString(), -1, -1, -1, 0);
    setup.m_pTarget = this;
    m_sAskedPath = name;
    (void)ui->ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, int64_t(reinterpret_cast<intptr_t>(&setup)), nullptr,
                             ECommandOrigin::kUser);
    return kErrNone;
}

int CTracingManager::NamedFileAnswered(int32_t answer)
{
    const gCString path = m_sAskedPath;
    m_sAskedPath = gCString();
    return answer == 1 && !path.IsEmpty() ? LoadNamedFile(path) : int(kErrNone);
}

int CTracingManager::LoadNamedFile(const gCString& path)
{
    // A file that is gone or unreadable leaves the painting without its
    // tracing image; the painting itself opens.
    if (LoadCloneSource(path) == kErrNone)
        m_Def.m_csName = path;
    return kErrNone;
}

int CTracingManager::SetDefinition(const CTracingImageDef* def)
{
    if (!def)
        return kErrBadParam;
    const std::string path = def->m_csName.Utf8();
    if (path.empty() || !platform::PathExists(path))
        return kErrFileNotFound;
    // Only a regular file of bounded size opens: a stored path may name a
    // pipe or a device.
    gCFile file;
    if (!platform::IsReadableRegularFile(path, CTracingImageDef::kMaxImageBytes) ||
        file.Open(def->m_csName, kOpenReadOnly))
        return kErrFileOpen;
    if (!gCImageIO::IsImage(file))
        return kErrBadParam;
    m_Def.CopySettingsFrom(*def);
    m_Def.ClampSettings();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(kCmdLoadFromStream, int64_t(reinterpret_cast<intptr_t>(&file)), nullptr,
                                   ECommandOrigin::kUser)
              : LoadCloneSource(&file);
}
