// window-effects-painting FILE
// Writes, with the program's own painting writer, what the window cannot
// make yet: a painting whose layer carries effects. A square of paint on
// white paper casts a drop shadow down and to the right, set through the
// effect messages as the layer effects pane sends them.
#include <cstring>

#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "richlayers/CLayerEffectManager.h"
#include "PaintingWriter.h"

namespace {

using Manager = CLayerEffectManager;

int Set(CCanvas& canvas, int id, int64_t value)
{
    Manager::SParam param{0, 0, value};
    return canvas.LayerManager().ProcessData(id, &param, sizeof param, 1);
}

} // namespace

int main(int argc, char** argv)
{
    CLayerEffectManager::InstallLayer();
    return WritePainting("window-effects-painting", argc, argv, [](CCanvas& canvas) {
        auto* pLayer = dynamic_cast<CLayer*>(canvas.LayerManager().Layer(0));
        if (!pLayer)
            return int(kErrInvalidObject);
        CPaintCellNav nav(&pLayer->m_Cells, nullptr);
        const CPaintCell red{0xFFD02020u, 0, 0, 0};
        for (int32_t y = 100; y < 200; ++y)
            for (int32_t x = 150; x < 250; ++x)
                nav.SetRandomCell(x, y, &red);
        nav.Unlock();
        const float rOpaque = 1.0f;
        uint32_t nOpaqueBits = 0;
        static_assert(sizeof nOpaqueBits == sizeof rOpaque);
        std::memcpy(&nOpaqueBits, &rOpaque, sizeof rOpaque);
        int rc = Set(canvas, int(Manager::kDataRadius) + Manager::kDropShadow, 4);
        rc = rc ? rc : Set(canvas, int(Manager::kDataOffset) + Manager::kDropShadow, 14);
        rc = rc ? rc : Set(canvas, int(Manager::kDataOpacity) + Manager::kDropShadow, int64_t(nOpaqueBits));
        return rc ? rc : Set(canvas, int(Manager::kDataVisible) + Manager::kDropShadow, 1);
    });
}
