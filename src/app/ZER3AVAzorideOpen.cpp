// Bringing files in: painting files opened as documents, images added to
// the active painting as new layers.
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CProjectInfo.h"
#include "app/DocumentBus.h"
#include "app/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "formats/gCImageIO.h"
#include "framework/CWindowBase.h"
#include "platform/PlatformFiles.h"
#include "raster/CImage.h"
#include "widgets/CBackdrop.h"
#include <memory>
#include <new>

namespace {

constexpr int kIdOpenPainting = int(0xFF000004);
constexpr int kIdPaintingOpened = int(0xFF00120E);
constexpr int kIdImportImage = int(0xFF00101B);
constexpr int kIdLayersChanged = int(0xFF001001);
// An image from outside is read only from a regular file of bounded size: a
// pipe or device would block or never end, and the image reader caps the
// pixels before decoding.
constexpr uint64_t kMaxImageFileBytes = 512ull << 20;

void ShowError(int code, uint32_t text)
{
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowErrorMessage(code, AppString(text));
}

void RedrawMainBackdrop()
{
    if (CAppBase::m_pMainWnd)
        if (auto* backdrop = dynamic_cast<CBackdrop*>(CAppBase::m_pMainWnd->Backdrop()))
            backdrop->PassRedraw();
}

// The open request's failure as the user sees it: a bad parameter is a
// file that could not be read; an invalid file is a damaged painting.
void ShowOpenFailure(int rc)
{
    if (rc == kErrBadParam)
        ShowError(kErrFileReadWrite, ZER3AVAzoride::kStrNotOpened);
    else
        ShowError(rc, rc == kErrInvalidFile ? ZER3AVAzoride::kStrPaintingInvalid : ZER3AVAzoride::kStrNotOpened);
}

// The image in the file, named after it: 0, or the failure.
int ReadImageFile(const gCFRef& file, CImage& image)
{
    const gCString path = file.FileReference();
    if (!platform::IsReadableRegularFile(path.Utf8(), kMaxImageFileBytes))
        return kErrFileOpen;
    gCFile stream;
    if (const int rc = stream.Open(path, kOpenReadOnly))
        return rc;
    if (!gCImageIO::IsImage(stream))
        return kErrInvalidFile;
    if (const int rc = stream.Rewind())
        return rc;
    if (const int rc = gCImageIO::ReadImage(stream, image, nullptr))
        return rc;
    if (image.Width() <= 0 || image.Height() <= 0)
        return kErrInvalidFile;
    image.SetResourceName(file.FileName());
    return kErrNone;
}

} // namespace

int ZER3AVAzoride::ChooseFileAt(uint32_t location, uint32_t failureText, gCFRef& file)
{
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    CPV3FileLocationManager* locations = app ? app->FileLocations() : nullptr;
    const int rc = locations ? locations->GetFileReferenceForID(location, 1, &file, gCString(), 0)
                             : int(kErrBadParam);
    if (rc != kErrNone && rc != kErrHandled)
        ShowError(rc, failureText);
    return rc;
}

int ZER3AVAzoride::DoLoadFile(const gCFRef* file, int)
{
    gCFRef chosen;
    if (file)
        chosen = *file;
    else if (ChooseFileAt(kLocationPaintings, kStrNoPaintingChosen, chosen) != kErrNone)
        return kErrNone;
    OpenPaintingFile(chosen);
    return kErrNone;
}

int ZER3AVAzoride::OpenPaintingFile(const gCFRef& file)
{
    CProjectInfo info;
    info.m_FileRef = file;
    info.m_sName = file.FileName();
    const int32_t before = DocumentBus::Count();
    const int rc = SetBackboneData(kIdOpenPainting, &info, sizeof info);
    // Already open (made active instead), or what could be read of a
    // damaged painting, whose reader has said so: no failure to show.
    if (rc == kErrNone || rc == kErrDamagedObject) {
        SetUIData(kIdPaintingOpened, nullptr, 0);
        RedrawMainBackdrop();
        return rc;
    }
    if (rc == kErrHandled)
        return rc;
    ShowOpenFailure(rc);
    // The document made for the file goes again.
    if (DocumentBus::Count() > before)
        DocumentBus::CloseActive();
    return rc;
}

int ZER3AVAzoride::DoLayerImport(const gCFRef* file)
{
    if (DocumentBus::ActiveID() == 0)
        return kErrInvalidObject;
    gCFRef chosen;
    if (file)
        chosen = *file;
    else if (const int rc = ChooseFileAt(kLocationImports, kStrNoImportChosen, chosen))
        return rc == kErrHandled ? int(kErrNone) : rc;
    auto image = std::unique_ptr<CImage>(new (std::nothrow) CImage);
    if (!image)
        return kErrOutOfMemory;
    if (ReadImageFile(chosen, *image) != kErrNone) {
        ShowError(kErrFileReadWrite, kStrNotAnImage);
        return kErrNone;
    }
    // The active canvas takes the image, whatever becomes of it.
    const int rc = SetBackboneData(kIdImportImage, image.release(), 0);
    if (rc != kErrNone) {
        ShowError(rc, kStrNotAnImage);
        return rc;
    }
    return SetUIData(kIdLayersChanged, nullptr, 1);
}
