// The layer clipboard: copying a layer (cut to the selection) onto the
// desktop's clipboard, whether something can be pasted, and the clipboard's
// messages.
#include <memory>

#include "base/gCMemFile.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerClipboard.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/LayerMessageHelpers.h"
#include "canvas/SLayerExport.h"
#include "raster/CImage.h"

namespace {

// The steps of a copy's progress.
constexpr int kCopySteps = 12;

// An empty area, or none at all.
} // namespace

int CLayerManager::CopyLayerToClipboard(int32_t index)
{
    CommitPendingStencilEdit();
    auto* layer = dynamic_cast<CLayer*>(ClampedLayer(index));
    if (!layer || !IsContentEntry(layer))
        return kErrNone;
    CImage16* mask = m_pCanvas && m_pCanvas->m_fHasSelectionMask ? m_pCanvas->MaskImage() : nullptr;
    if (NothingPainted(layer->GetLayerActiveArea(mask))) {
        (void)SetUIData(kDataEmptyLayerNotice, nullptr, 0);
        return kErrNone;
    }
    gCProgress progress(kCopySteps, gCString(), gCProgress::kBar);
    // The layer as an image: other programs paste that.
    std::vector<platform::ClipboardFlavour> flavours;
    SLayerExport request;
    request.m_nLayer = ClampIndex(index);
    (void)SetBackboneData(int(kCanvasExportLayer), &request, sizeof request);
    if (std::unique_ptr<CImage> image{request.m_pImage}) {
        (void)progress.Advance(1);
        if (CLayerClipboard::AddImageFlavours(*image, flavours, &progress) != kErrNone)
            flavours.clear();
    }
    gCMemFile record;
    if (layer->SaveLayerData(record, 1, 0, mask, 1, &progress) != kErrNone)
        return kErrHandled;
    return CLayerClipboard::Put(std::move(flavours), record);
}

int CLayerManager::CanPasteFromClipboard()
{
    return CLayerClipboard::CanPaste();
}

bool CLayerManager::AnswerClipboardData(int id, const void* data, int64_t size, int set, int& rc)
{
    const auto index = int32_t(size);
    switch (id) {
    case kDataCopy:
        rc = CopyLayerToClipboard(index);
        return true;
    case kDataCut:
    case kDataDeleteSelected:
        rc = CutFromMessage(index, id == kDataDeleteSelected);
        return true;
    case kDataPaste:
        rc = PasteFromMessage();
        return true;
    case kDataCanPaste:
        if (auto* answer = LayerMessageRecord<int32_t>(data, size); answer && !set)
            *answer = CanPasteFromClipboard();
        return true;
    default:
        return false;
    }
}
