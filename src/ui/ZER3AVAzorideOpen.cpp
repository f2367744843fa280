// Bringing files in: painting files opened as documents, images added to
// the active painting as new layers.
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CProjectInfo.h"
#include "app/DocumentBus.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "formats/gCImageIO.h"
#include "framework/CWindowBase.h"
#include "platform/PlatformFiles.h"
#include "raster/CImage.h"
#include "widgets/CBackdrop.h"
#include <memory>
#include <new>

namespace {

constexpr int kIdImportImage = int(0xFF00101B);
constexpr int kIdLayersChanged = int(0xFF001001);

} // namespace

int ZER3AVAzoride::ChooseFileAt(uint32_t location, uint32_t failureText, gCFRef& file)
{
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    CPV3FileLocationManager* locations = app ? app->FileLocations() : nullptr;
    const int rc = locations ? locations->GetFileReferenceForID(location, 1, &file, gCString(), 0)
                             : int(kErrBadParam);
    if (rc != kErrNone && rc != kErrHandled)
        ShowAppError(rc, failureText);
    return rc;
}

int ZER3AVAzoride::DoLoadFile(const gCFRef* file, int)
{
    gCFRef chosen;
    if (file)
        chosen = *file;
    else if (ChooseFileAt(kLocationPaintings, kStrNoPaintingChosen, chosen) != kErrNone)
        return kErrNone;
    CHFMApp::OpenPaintingFile(chosen);
    return kErrNone;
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
        ShowAppError(kErrFileReadWrite, kStrNotAnImage);
        return kErrNone;
    }
    image->SetResourceName(chosen.FileName());
    // The active canvas takes the image, whatever becomes of it.
    const int rc = SetBackboneData(kIdImportImage, image.release(), 0);
    if (rc != kErrNone) {
        ShowAppError(rc, kStrNotAnImage);
        return rc;
    }
    return SetUIData(kIdLayersChanged, nullptr, 1);
}
