// A fluid-flow record from outside bytes (its 32 bytes of fixed fields,
// then the texture field's nodes, as undo keeps it) applied to a small
// painting by the fluid-flow pane: the map's size is checked against its
// bytes before anything is allocated, and any field, even one of another
// size or of no numbers, redraws the layer without reading outside it.
#include "FuzzSupport.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPV3Renderer.h"
#include "filters/CNavierStokesDlg.h"
#include "filters/CellAccess.h"
#include "tools/CNavierStokesAdjustInfo.h"
#include <cstring>

namespace {

constexpr int32_t kSide = 37;

class CPaintingPane : public CNavierStokesDlg {
public:
    explicit CPaintingPane(CCanvas& canvas) : m_rCanvas(canvas) {}
    CCanvas* ActiveCanvas() const override { return &m_rCanvas; }
    void Hear(int id, const void* data, int64_t value, int set) { (void)ProcessLocalData(id, data, value, set); }

private:
    CCanvas& m_rCanvas;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < size_t(CNavierStokesAdjustInfo::kParamBytes))
        return 0;
    uint8_t params[CNavierStokesAdjustInfo::kParamBytes];
    std::memcpy(params, data, sizeof params);
    CNavierStokesAdjustInfo info;
    if (info.Read(params, data + sizeof params, int64_t(size - sizeof params)) != 0)
        return 0;
    static CPV3Renderer renderer;
    static const bool ready = renderer.SetupRenderer() == 0;
    if (!ready)
        return 0;
    CCanvas canvas;
    canvas.SetRenderer(&renderer);
    CProjectInfo project;
    project.m_nWidth = project.m_nHeight = kSide;
    if (canvas.CreateProject(&project) != 0)
        return 0;
    auto* layer = dynamic_cast<CLayer*>(canvas.LayerManager().Layer(0));
    if (!layer)
        return 0;
    for (int32_t y = 4; y < 30; ++y)
        for (int32_t x = 6; x < 33; ++x)
            if (CPaintCell* cell = cellaccess::At(layer->m_Cells, x, y, 1))
                *cell = CPaintCell{x < 20 ? 0xFF3060C0u : 0x80C06030u, 3, 0, 0};
    CPaintingPane pane(canvas);
    pane.Hear(int(CNavierStokesDlg::kApplyID), &info, int64_t(sizeof info), 1);
    return 0;
}
