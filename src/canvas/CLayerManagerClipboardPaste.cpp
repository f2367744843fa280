// Pasting from the desktop's clipboard into a new layer: the program's own
// layer record first (the new layer comes up in the transform overlay),
// else an image another program put there.
#include <memory>
#include <vector>

#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerClipboard.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/CUICommandHost.h"
#include "canvas/LayerMessageHelpers.h"
#include "canvas/XFormSettings.h"
#include "raster/CImage.h"

namespace {

// The steps of an image paste's progress.
constexpr int kImagePasteSteps = 100;
// No record on the clipboard (never a result).
constexpr int kNoRecord = -1;

void TellListChanged(const void* sender) { (void)gCCmdTarget::SetUIData(CLayer::kDataLayerChanged, sender, 1); }

} // namespace

int CLayerManager::PasteFromMessage()
{
    return CanPasteFromClipboard() ? ImportFromClipboardToNewLayer() : kErrNone;
}

int CLayerManager::ImportFromClipboardToNewLayer()
{
    CommitPendingStencilEdit();
    int rc = kNoRecord;
    if (ImportLayerRecordFromClipboard(rc) == kErrHandled)
        return kErrHandled;
    if (rc == kErrNone) {
        ShowPastedLayerInOverlay();
        TellListChanged(this);
        return kErrNone;
    }
    if (rc != kErrHandled) {
        const int image = PasteImageFromClipboard();
        // Without an image a record that failed to read is the answer, not
        // "nothing to paste".
        rc = image == kErrHandled && rc != kNoRecord ? rc : image;
    }
    if (rc == kErrHandled) {
        (void)SetUIData(kDataEmptyLayerNotice, nullptr, 0);
        return kErrNone;
    }
    if (rc == kErrNone)
        TellListChanged(this);
    return rc;
}

int CLayerManager::ImportLayerRecordFromClipboard(int& rc)
{
    std::vector<uint8_t> record;
    const int found = CLayerClipboard::GetRecord(record);
    // A record too short to hold a layer is passed over for an image.
    if (found == 0 && record.size() > CLayerClipboard::kShortestRecord)
        rc = BuildNewLayerFromImportedData(record.data(), int64_t(record.size()));
    return found;
}

void CLayerManager::ShowPastedLayerInOverlay()
{
    int32_t freeTransform = 0;
    (void)SetBackboneData(SXFormSettings::kDataTransformMode, &freeTransform, sizeof freeTransform);
    // Without the user interface's command the overlay is attached here.
    if (CUICommandHost::Current())
        (void)CUICommandHost::Execute(CUICommandHost::kCmdTransformLayer, nullptr, m_pCanvas);
    else
        (void)SetXFormOverlay(ClampedActiveIndex());
}

int CLayerManager::PasteImageFromClipboard()
{
    auto image = std::make_unique<CImage>();
    gCProgress progress(kImagePasteSteps, gCString(), gCProgress::kBar);
    if (const int rc = CLayerClipboard::GetImage(image.get()))
        return rc;
    AnnounceDocumentChange(m_pCanvas);
    // The import takes the image over.
    return ImportImageToLayer(image.release());
}
