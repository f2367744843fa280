// Bringing files in: painting files opened as documents, images added to
// the active painting as new layers or opened as new paintings, and the
// tracing image.
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CProjectInfo.h"
#include "app/DocumentBus.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCProgress.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/CColouredPaperInfo.h"
#include "canvas/LayerMessageIDs.h"
#include "documents/CRedrawHold.h"
#include "formats/gCImageIO.h"
#include "platform/PlatformFiles.h"
#include "raster/CImage.h"
#include "tools/CStrokeRecorder.h"
#include "ui/CUIScriptHost.h"
#include "ui/CommandSupport.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <memory>
#include <new>

namespace {

enum : int {
    kDataImportImage = int(0xFF00101B),
    kDataLayersChanged = int(0xFF001001),
    kDataNewDocument = int(0xFF00120F),
    kDataLoadImage = int(0xFF00003C),
    kDataAboutToChange = int(0xFF00000D),
    kDataLoadTracing = int(0xFF00002C),
    kDataShowTracing = int(0xFF00002E),
    kDataTraceScale = int(0xFF000034),
    kDataTraceOffset = int(0xFF000036),
    kDataTraceName = int(0xFF000037),
};
constexpr uint32_t kLayerImportFromStream = 3001000506u, kLoadTraceImageFromStream = 3001000504u,
                   kLoadCustomPickerFromStream = 3001000503u;
// The file locations of tracing images and custom colour pickers.
constexpr uint32_t kLocationTracing = 0xFF004102u, kLocationCustomPickers = 0xFF004107u;
// The progress of an image imported as a painting.
constexpr int kImportSteps = 100;
constexpr uint32_t kStrImportProgress = 3000000204u;
// The name of an imported image without a file name.
constexpr uint32_t kStrUnnamedLayer = 3000000534u;

} // namespace

// The test comes before the open, so a folder, an unreadable file or one above
// gCImageIO::kMaxFileBytes is refused with kErrFileOpen and never opened. No message is shown:
// SortDroppedFiles skips such a file silently, while OpenChosenImage reports it.
int ZER3AVAzoride::OpenImageFile(const gCFRef& chosen, gCFile& file)
{
    const gCString path = chosen.FileReference();
    if (!platform::IsReadableRegularFile(path.Utf8(), gCImageIO::kMaxFileBytes))
        return kErrFileOpen;
    return file.Open(path, kOpenReadOnly);
}

// Failures are shown here once, so callers must not report them again. kErrHandled comes back
// without a message. A missing location manager counts as kErrBadParam and is shown too.
int ZER3AVAzoride::ChooseFileAt(uint32_t location, int open, const gCString& name, uint32_t failureText, gCFRef& file)
{
    CPV3FileLocationManager* locations = CPV3FileLocationManager::Current();
    const int rc = locations ? locations->GetFileReferenceForID(location, open, &file, name, 0) : int(kErrBadParam);
    if (rc != kErrNone && rc != kErrHandled)
        ShowAppError(rc, failureText);
    return rc;
}

// A null file means the user is asked for one. Whatever ChooseFileAt returns other than kErrNone
// ends the call as success, because any message has been shown by then.
int ZER3AVAzoride::DoLoadFile(const gCFRef* file, int)
{
    gCFRef chosen;
    if (file)
        chosen = *file;
    else if (ChooseFileAt(kLocationPaintings, 1, gCString(), kStrNoPaintingChosen, chosen) != kErrNone)
        return kErrNone;
    // The second argument tells DoLoadScript whether the caller named the file (true) or it was
    // chosen in the dialog just now (false).
    if (CUIScriptHost::IsScriptFile(chosen.FileReference()))
        return DoLoadScript(&chosen, file != nullptr);
    CHFMApp::OpenPaintingFile(chosen);
    return kErrNone;
}

// On kErrNone, chosen names the file and opened is open on it. kErrHandled means that nothing is
// left to report, and the three callers turn it into success. Any other code comes from
// ChooseFileAt, which has already shown it.
int ZER3AVAzoride::OpenChosenImage(const gCFRef* file, uint32_t location, int notImageCode, gCFRef& chosen,
                                   gCFile& opened)
{
    if (file)
        chosen = *file;
    else if (const int rc = ChooseFileAt(location, 1, gCString(), kStrNoImportChosen, chosen))
        return rc;
    if (const int rc = OpenImageFile(chosen, opened)) {
        ShowAppError(rc, kStrCannotRead);
        return kErrHandled;
    }
    if (!gCImageIO::IsImage(opened)) {
        ShowAppError(notImageCode, kStrNotAnImage);
        return kErrHandled;
    }
    return kErrNone;
}

int ZER3AVAzoride::DoLayerImport(const gCFRef* file)
{
    // Tested before the dialog, so the user is not asked for a file when there is no painting to
    // receive it.
    if (DocumentBus::ActiveID() == 0)
        return kErrInvalidObject;
    gCFRef chosen;
    // The command below gets the address of this local, so the file has to stay open until
    // ExecuteCommand returns.
    gCFile opened;
    if (const int rc = OpenChosenImage(file, kLocationImports, kErrFileReadWrite, chosen, opened))
        return rc == kErrHandled ? int(kErrNone) : rc;
    // The import itself is the stream command, as scripts replay it.
    return ExecuteCommand(kLayerImportFromStream, commands::AddressOf(opened), this, ECommandOrigin::kUser);
}

int ZER3AVAzoride::LoadTracingImage(const gCFRef* file)
{
    gCFRef chosen;
    gCFile opened;
    if (const int rc = OpenChosenImage(file, kLocationTracing, kErrCreateObject, chosen, opened))
        return rc == kErrHandled ? int(kErrNone) : rc;
    // The new tracing image starts at half size, in the corner, named by its file.
    const gCString name = chosen.FileReference();
    (void)commands::SetRecord(kDataTraceScale, 0.5f);
    (void)commands::SetRecord(kDataTraceOffset, gCPoint{0, 0});
    (void)commands::SetRecord(kDataTraceName, name);
    // Run after the three records, so scale, offset and name are in place when the image arrives.
    // Their results are dropped: a record that can't be set doesn't stop the loading.
    return ExecuteCommand(kLoadTraceImageFromStream, commands::AddressOf(opened), this, ECommandOrigin::kUser);
}

int ZER3AVAzoride::LoadCustomColourPicker(const gCFRef* file)
{
    gCFRef chosen;
    gCFile opened;
    if (const int rc = OpenChosenImage(file, kLocationCustomPickers, kErrCreateObject, chosen, opened))
        return rc == kErrHandled ? int(kErrNone) : rc;
    return ExecuteCommand(kLoadCustomPickerFromStream, commands::AddressOf(opened), this, ECommandOrigin::kUser);
}

// Takes any stream, not just a file. The image is made on the heap because the canvas becomes its
// owner further down; until then the unique_ptr frees it on each early return.
int ZER3AVAzoride::DoLayerImport(gCStream& stream)
{
    if (DocumentBus::ActiveID() == 0)
        return kErrInvalidObject;
    auto image = std::unique_ptr<CImage>(new (std::nothrow) CImage);
    if (!image)
        return kErrOutOfMemory;
    // Only a gCFile with a name can name the layer. The detour through gCFRef reduces a full path
    // to its last part. Other streams leave the resource name as the new CImage has it.
    if (auto* file = dynamic_cast<gCFile*>(&stream); file && !file->FileName().IsEmpty())
        image->SetResourceName(gCFRef(file->FileName()).FileName());
    if (gCImageIO::ReadImage(stream, *image, nullptr) != kErrNone) {
        ShowAppError(kErrFileReadWrite, kStrNotAnImage);
        return kErrNone;
    }
    // Must come before the image is handed over: release() empties the pointer that the name is
    // read through, and the import may change which layer is active, while the recording needs the
    // one active before it.
    ScriptLayerImport(stream, image->ResourceName());
    // The active canvas takes the image, whatever becomes of it.
    if (const int rc = SetBackboneData(kDataImportImage, image.release(), 0)) {
        // The message is out, so the caller gets kErrHandled rather than the code itself.
        ShowAppError(rc, kStrNotAnImage);
        return kErrHandled;
    }
    return SetUIData(kDataLayersChanged, nullptr, 1);
}

// Does nothing unless a recording is running. If the backbone can't tell the active layer, the
// recorder is given -1.
void ZER3AVAzoride::ScriptLayerImport(gCStream& stream, const gCString& name)
{
    CStrokeRecorder* recorder = CToolBase::m_pRecorder;
    if (!recorder || !recorder->Recording())
        return;
    // The image goes above the active layer, named by its file.
    int32_t active = -1;
    (void)GetBackboneData(int(kLayerMsgActive), &active, sizeof active);
    (void)recorder->ScriptImportLayer(active, stream, name.IsEmpty() ? AppString(kStrUnnamedLayer) : name);
}

// An image becomes a new painting here, where DoLayerImport adds it to the open one. A painting
// file picked in the same dialog is passed to DoLoadFile instead.
int ZER3AVAzoride::DoFileImport(const gCFRef* file)
{
    gCFRef chosen;
    if (file)
        chosen = *file;
    else if (const int rc = ChooseFileAt(kLocationImports, 1, gCString(), kStrNoImportChosen, chosen))
        return rc == kErrHandled ? int(kErrNone) : rc;
    if (CHFMApp::IsPaintingFile(chosen.FileReference())) {
        DoLoadFile(&chosen, 0);
        (void)SetBackboneData(kDataAboutToChange, nullptr, 0);
        return kErrNone;
    }
    gCProgress progress(kImportSteps, AppString(kStrImportProgress), gCProgress::kBar);
    gCFile opened;
    if (const int rc = OpenImageFile(chosen, opened))
        return rc;
    CImage image;
    gCImageIO::CParamsForReadImage read;
    // The parameters bring back the resolution stored with the image; only the horizontal value is
    // used for the new painting.
    if (gCImageIO::ReadImage(opened, image, &read) != kErrNone) {
        ShowAppError(kErrFileReadWrite, kStrCannotRead);
        return kErrNone;
    }
    return DoFileImport(image, chosen.FileName(), float(read.m_nXDPI), progress);
}

// Three steps, each run only if the one before succeeded: create the document, load the image into
// it, announce the changed layers. The image remains the caller's, on its stack, so unlike in the
// layer import no ownership passes.
int ZER3AVAzoride::DoFileImport(CImage& image, const gCString& name, float resolution, gCProgress& progress)
{
    (void)progress.SetPos(0.2f);
    // The image is the painting: no paper under it.
    CCanvasInfo canvas;
    // NewPaintingCanvas may leave canvas pointing at this paper, so it must last until the new
    // document has been made.
    CColouredPaperInfo paper;
    NewPaintingCanvas(canvas, paper);
    // Set after NewPaintingCanvas, which can overwrite the whole canvas description.
    canvas.m_nPaperOpacity = 0;
    CProjectInfo info;
    // A side shorter than kMinImportSide is raised to it, each on its own, so a long thin image
    // keeps its length and only the short side of the painting grows.
    info.m_nWidth = std::max(image.Width(), kMinImportSide);
    info.m_nHeight = std::max(image.Height(), kMinImportSide);
    info.m_sName = name;
    info.m_rResolution = resolution;
    info.m_pCanvasInfo = &canvas;
    int rc = kErrNone;
    {
        // The inner block ends the hold before the backdrop is asked to redraw below. That redraw
        // follows a failure as well, whereas the progress reaches 1.0 only on success.
        CRedrawHold hold;
        rc = commands::SetRecord(kDataNewDocument, info);
        if (rc == kErrNone) {
            (void)progress.SetPos(0.4f);
            rc = SetBackboneData(kDataLoadImage, &image, 0);
        }
        if (rc == kErrNone) {
            (void)progress.SetPos(0.75f);
            rc = SetBackboneData(kDataLayersChanged, nullptr, 1);
        }
    }
    if (rc == kErrNone)
        (void)progress.SetPos(1.0f);
    if (CBackdrop* backdrop = Backdrop())
        backdrop->PassRedraw();
    return rc;
}

void ZER3AVAzoride::NewPaintingCanvas(CCanvasInfo& canvas, CColouredPaperInfo& paper)
{
    // The canvas preset of new paintings, when one is kept; else the
    // backbone's canvas settings.
    SCanvasQuery preset{&canvas, 0};
    (void)SetUIData(kDataNewPaintingCanvas, &preset, int64_t(sizeof preset));
    if (preset.fFound)
        return;
    // Read into a separate object, so a failed query leaves canvas with its own defaults instead
    // of half filled.
    CCanvasInfo current;
    current.m_pColouredPaper = &paper;
    if (GetBackboneData(int(kLayerMsgCanvasInfo), &current, -1) == kErrNone)
        canvas = current;
}

// The image is loaded, then shown, and only then recorded, so a script never holds a tracing image
// that failed to load or show. The recorder's code becomes the result.
int ZER3AVAzoride::LoadTracingImage(gCStream& stream)
{
    if (const int rc = SetBackboneData(kDataLoadTracing, &stream, 0))
        return rc;
    if (const int rc = SetBackboneData(kDataShowTracing, this, 1))
        return rc;
    CStrokeRecorder* recorder = CToolBase::m_pRecorder;
    return recorder && recorder->Recording() ? recorder->ScriptLoadTracingImage(stream) : int(kErrNone);
}
