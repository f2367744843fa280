#pragma once
// A small painting for the adjustment targets, and panes that work on it.
#include "app/CProjectInfo.h"
#include "base/gCGeometry.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPV3Renderer.h"
#include "filters/CellAccess.h"
#include <cstdint>

namespace fuzz {

// A pane on the fuzzed painting, hearing what the backbone passes on.
template <class TPane>
class CPaintingPane : public TPane {
public:
    explicit CPaintingPane(CCanvas& canvas) : m_rCanvas(canvas) {}
    CCanvas* ActiveCanvas() const override { return &m_rCanvas; }
    void Hear(int id, const void* data, int64_t value, int set) { (void)this->ProcessLocalData(id, data, value, set); }

private:
    CCanvas& m_rCanvas;
};

// The canvas made a square painting of the side, lit by a renderer set up
// once, whose paint layer holds a square of opaque blue left of `split`
// and half-clear orange from it on: the layer, or null.
inline CLayer* MakeAdjustPainting(CCanvas& canvas, int32_t side, const gCRect& square, int32_t split)
{
    static CPV3Renderer renderer;
    static const bool ready = renderer.SetupRenderer() == 0;
    if (!ready)
        return nullptr;
    canvas.SetRenderer(&renderer);
    CProjectInfo project;
    project.m_nWidth = project.m_nHeight = side;
    if (canvas.CreateProject(&project) != 0)
        return nullptr;
    auto* layer = dynamic_cast<CLayer*>(canvas.LayerManager().Layer(0));
    if (!layer)
        return nullptr;
    for (int32_t y = square.top; y < square.bottom; ++y)
        for (int32_t x = square.left; x < square.right; ++x)
            if (CPaintCell* cell = cellaccess::At(layer->m_Cells, x, y, 1))
                *cell = CPaintCell{x < split ? 0xFF3060C0u : 0x80C06030u, 3, 0, 0};
    return layer;
}

// A pane of the type hears the record under the id over a small painting
// made for it, as an apply from undo or a script reaches it.
template <class TPane> void ApplyOnSmallPainting(int applyID, const void* record, int64_t size)
{
    CCanvas canvas;
    if (!MakeAdjustPainting(canvas, 37, gCRect{6, 4, 33, 30}, 20))
        return;
    CPaintingPane<TPane> pane(canvas);
    pane.Hear(applyID, record, size, 1);
}

} // namespace fuzz
