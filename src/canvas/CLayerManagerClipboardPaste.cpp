// Pasting from the desktop's clipboard into a new layer: the program's own
// layer record first (the new layer comes up in the transform overlay),
// else an image another program put there.
#include <memory>

#include "base/gCProgress.h"
#include "canvas/CLayerClipboard.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/CUICommandHost.h"
#include "canvas/XFormSettings.h"
#include "raster/CImage.h"

namespace {

// Backbone data: the canvas imports the image (CImage*) as a new layer.
constexpr int kDataImportImage = int(0xff00101b);
// The steps of an image paste's progress.
constexpr int kImagePasteSteps = 100;

void TellListChanged(const void* sender) { (void)gCCmdTarget::SetUIData(CLayer::kDataLayerChanged, sender, 1); }

} // namespace

int CLayerManager::PasteFromMessage()
{
    return CanPasteFromClipboard() ? ImportFromClipboardToNewLayer() : kErrNone;
}

int CLayerManager::ImportFromClipboardToNewLayer()
{
    CommitPendingStencilEdit();
    int rc = PasteImageFromClipboard();
    if (rc == kErrHandled) {
        (void)SetUIData(kDataEmptyLayerNotice, nullptr, 0);
        return kErrNone;
    }
    if (rc == kErrNone)
        TellListChanged(this);
    return rc;
}

int CLayerManager::PasteImageFromClipboard()
{
    auto image = std::make_unique<CImage>();
    gCProgress progress(kImagePasteSteps, gCString(), gCProgress::kBar);
    if (const int rc = CLayerClipboard::GetImage(image.get()))
        return rc;
    // The canvas's import takes the image over.
    return SetBackboneData(kDataImportImage, image.release(), sizeof(CImage*));
}
