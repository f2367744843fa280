// A filter plug-in's pixel request as the layer manager's filter bridge
// gets it: buffer geometry, planes and rectangle from the plug-in, then the
// buffer's bytes. Reads and writes of the filtered layer, another layer,
// the composite and the selection mask, scaled and not, against one
// prepared run.
#include <memory>
#include <vector>

#include "FilterBridgeInput.h"
#include "FuzzSupport.h"
#include "canvas/CCanvas.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellTile.h"
#include "cells/CPluginFilterTargetImageData.h"
#include "framework/CAppBase.h"
#include "app/CProjectInfo.h"

namespace {

// A 40 x 30 painting of two painted layers, the lower one lent to a filter run.
struct SPreparedRun {
    CPV3Renderer renderer;
    CCanvas canvas;

    SPreparedRun()
    {
        CAppBase::m_fMultiThreadEnabled = 0;
        (void)renderer.SetupRenderer();
        canvas.SetRenderer(&renderer);
        CProjectInfo project;
        project.m_nWidth = 40;
        project.m_nHeight = 30;
        (void)canvas.CreateProject(&project);
        CLayerManager& layers = canvas.LayerManager();
        (void)layers.AddLayerNoUndo(1, CLayerBase::kPaint);
        for (int32_t index = 0; index < 2; ++index) {
            auto* layer = dynamic_cast<CLayer*>(layers.Layer(index));
            CPaintCell* cells = layer->m_Cells.GetTile(0, 0)->Cells();
            for (int32_t i = 0; i < 20 * CPaintCellMap::kTileSide; ++i)
                cells[i] = CPaintCell{0x80402010u + uint32_t(i) * 0x01030507u, uint16_t(i), 0, 0};
        }
        CPluginFilterTargetInfo info;
        info.m_nLayerIndex = 0;
        (void)layers.ProcessData(CLayerManager::kDataFilterPrepare, &info, sizeof info, 0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SPreparedRun run;
    fuzz::SFilterBridgeRequest in;
    if (size < sizeof in)
        return 0;
    std::memcpy(&in, data, sizeof in);
    std::vector<uint8_t> bytes(data + sizeof in, data + size);
    CPSFilterImageBuffer buffer;
    buffer.m_pData = bytes.empty() ? nullptr : bytes.data();
    buffer.m_nBytes = bytes.size();
    buffer.m_nWidth = in.width;
    buffer.m_nHeight = in.height;
    buffer.m_nPlanes = in.channels;
    buffer.m_nBytesPerSample = in.bytesPerSample;
    buffer.m_nRowBytes = in.rowBytes;
    buffer.m_nMode = in.sampleType;
    CPluginFilterTargetImageData request;
    request.m_nLayerIndex = in.layerIndex;
    request.m_pBuffer = &buffer;
    request.m_nFirstPlane = in.firstPlane;
    request.m_nLastPlane = in.lastPlane;
    request.m_fForceBilinear = in.sampled;
    request.m_rcTarget = gCRect{in.left, in.top, in.right, in.bottom};
    request.m_fMask = in.mask;
    run.canvas.m_fHasSelectionMask = in.mask & 2 ? 1 : 0;
    (void)run.canvas.LayerManager().ProcessData(CLayerManager::kDataFilterPixels, &request, sizeof request,
                                                in.write ? 1 : 0);
    return 0;
}
