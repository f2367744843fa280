// Bringing files in: painting files opened as documents, images added to
// the active painting as new layers.
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CProjectInfo.h"
#include "app/DocumentBus.h"
#include "app/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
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
    // Only a regular file is opened: a pipe would block in the open and a
    // device would be read as a painting.
    if (!IsOpenablePainting(file.FileReference())) {
        ShowOpenFailure(kErrFileOpen);
        return kErrFileOpen;
    }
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

bool ZER3AVAzoride::IsOpenablePainting(const gCString& path)
{
    return platform::IsReadableRegularFile(path.Utf8(), kMaxPaintingBytes);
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
    if (gCImageIO::ReadImageFile(chosen.FileReference(), *image) != kErrNone) {
        ShowError(kErrFileReadWrite, kStrNotAnImage);
        return kErrNone;
    }
    image->SetResourceName(chosen.FileName());
    // The active canvas takes the image, whatever becomes of it.
    const int rc = SetBackboneData(kIdImportImage, image.release(), 0);
    if (rc != kErrNone) {
        ShowError(rc, kStrNotAnImage);
        return rc;
    }
    return SetUIData(kIdLayersChanged, nullptr, 1);
}
