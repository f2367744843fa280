// The filter host's three messages: a run is prepared over one paint layer,
// the plug-in moves pixels, and the run ends merged or cancelled.
#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "canvas/CanvasPressSupport.h"
#include "canvas/LayerMessageHelpers.h"
#include "cells/CPluginFilterTargetImageData.h"

namespace {

// Routes three message ids to the preparation, the pixel transfer and the end of a run, which
// share the run's images, its working memory and m_nFilterLayer. Preparing checks the layer,
// builds the images and fills in the caller's record. Pixel requests are then answered by
// ProcessPluginFilterImageData, and finishing goes through DoPostFilter, which deletes the run's
// objects before it merges.
constexpr int kIdResolution = int(0xff001084);
constexpr int kIdCurrentColour = int(0xff001196);

} // namespace

// The return value tells whether the id was one of the three, and rc carries the answer. Without a
// usable record a preparation or an ending counts as done, while a pixel request is a bad
// parameter.
bool CLayerManager::AnswerFilterData(int id, const void* data, int64_t size, int set, int& rc)
{
    if (id == kDataFilterPrepare) {
        auto* info = LayerMessageRecord<CPluginFilterTargetInfo>(data, size);
        rc = info ? PrepareFilterMessage(*info) : kErrNone;
    } else if (id == kDataFilterPixels) {
        auto* request = LayerMessageRecord<CPluginFilterTargetImageData>(data, size);
        rc = request ? ProcessPluginFilterImageData(request, set) : kErrBadParam;
    } else if (id == kDataFilterFinish) {
        auto* info = LayerMessageRecord<CPluginFilterTargetInfo>(data, size);
        rc = info ? FinishFilterMessage(*info) : kErrNone;
    } else {
        return false;
    }
    return true;
}

// The first reason found decides the notice: a hidden layer before an empty selection, and that
// before a lock. When nothing refuses, rc keeps its value.
bool CLayerManager::FilterRefused(const CLayerBase& layer, int& rc) const
{
    using namespace canvaspress;
    if (!layer.m_fEffectivelyVisible)
        rc = Notice(kIdNoticeHidden);
    else if (m_pCanvas && m_pCanvas->m_fSelectionEmpty)
        rc = Notice(kIdNoticeBlocked);
    else if (!layer.CanBeChanged())
        rc = Notice(kIdNoticeLocked);
    else
        return false;
    return true;
}

CPixel CLayerManager::FilterCurrentColour() const
{
    // Opaque black stays the answer when the backbone supplies no colour.
    uint32_t colour = 0xFF000000u;
    (void)GetBackboneData(kIdCurrentColour, &colour, sizeof colour);
    return CPixel(colour);
}

int CLayerManager::PrepareFilterMessage(CPluginFilterTargetInfo& info)
{
    const int32_t index = info.m_nLayerIndex;
    const CLayerBase* layer = Layer(index);
    if (!layer || layer->LayerType() != CLayerBase::kPaint || !m_pCanvas)
        return kErrNone;
    if (int rc = kErrNone; FilterRefused(*layer, rc))
        return rc;
    if (const int rc = PrepareLayerForFilter(index, info.m_nDataHandling, info.m_fColourOnly, info.m_fKeepPixels))
        return rc;
    // The record is filled only after the preparation has succeeded. The two image pointers must
    // be taken this late because a colour-only run has by then replaced the working image with its
    // 24-bit one; the manager keeps owning both.
    info.m_nWidth = layer->Width();
    info.m_nHeight = layer->Height();
    info.m_nBitsPerPixel = 32;
    info.m_nBitsPerChannel = 8;
    info.m_fSelectionPresent = m_pCanvas->m_fHasSelectionMask || m_pCanvas->m_fStencilMask ? 1 : 0;
    // 72 stays in use when the backbone supplies no resolution.
    float resolution = 72.0f;
    (void)GetBackboneData(kIdResolution, &resolution, sizeof resolution);
    info.m_nResolution = RoundToInt(resolution);
    info.m_pxForeground = FilterCurrentColour();
    info.m_pxBackground = m_PaperColour;
    info.m_pSourceImage = m_pFilterSourceImage.get();
    info.m_pWorkingImage = m_pFilterImage.get();
    (void)m_pCanvas->PrelightLayer(-2, 0, 1);
    // Pixel requests for this index are served from the run's images and not from the layer's
    // cells.
    m_nFilterLayer = index;
    return kErrNone;
}

// A cancelled run leaves the layer and the run's objects as they are (the
// next preparation deletes them) and only re-renders. A failed merge is
// reported to the host, not taken for a success.
int CLayerManager::FinishFilterMessage(const CPluginFilterTargetInfo& info)
{
    // A width or height below 1 in the record is what marks the run as cancelled.
    if (info.m_nWidth < 1 || info.m_nHeight < 1) {
        { gCProgress progress(100, gCString(), gCProgress::kBar); }
        AnnounceLayersChanged(this, 0);
        return kErrNone;
    }
    return DoPostFilter(info.m_nLayerIndex, info.m_nDataHandling, info.m_fAutoMask, info.m_fPlanar);
}

void CLayerManager::DeleteFilterObjects()
{
    // The working image is built over the bytes of m_pFilterMemory, so it goes before them.
    m_pFilterImage.reset();
    m_pFilterMemory.reset();
    m_pFilterSourceImage.reset();
}
