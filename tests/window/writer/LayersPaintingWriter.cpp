// window-layers-painting FILE
// Writes, with the program's own painting writer, a painting of two paint
// layers on white paper: a wide red band below and a blue square above it,
// across the painting's centre, the blue layer active.
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "PaintingWriter.h"

namespace {

struct SBox {
    int32_t x0, y0, x1, y1;
};

int Fill(CLayerBase* layer, const SBox& box, uint32_t colour)
{
    auto* paint = dynamic_cast<CLayer*>(layer);
    if (!paint)
        return kErrInvalidObject;
    CPaintCellNav nav(&paint->m_Cells, nullptr);
    const CPaintCell cell{colour, 0, 0, 0};
    for (int32_t y = box.y0; y < box.y1; ++y)
        for (int32_t x = box.x0; x < box.x1; ++x)
            nav.SetRandomCell(x, y, &cell);
    nav.Unlock();
    return kErrNone;
}

} // namespace

int main(int argc, char** argv)
{
    return WritePainting("window-layers-painting", argc, argv, [](CCanvas& canvas) {
        CLayerManager& layers = canvas.LayerManager();
        int rc = layers.AddLayerNoUndo(1, CLayerBase::kPaint);
        rc = rc ? rc : Fill(layers.Layer(0), {40, 90, 360, 210}, 0xFFD02020u);
        rc = rc ? rc : Fill(layers.Layer(1), {130, 60, 270, 240}, 0xFF2040D0u);
        layers.SetActiveLayer(1);
        return rc;
    });
}
