// window-layers-painting FILE
// Writes, with the program's own painting writer, a painting of two paint
// layers on white paper: a wide red band below and a blue square above it,
// across the painting's centre, the blue layer active.
#include <cstdio>
#include <fstream>
#include <memory>

#include "app/CProjectInfo.h"
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "cells/CPaintCellNav.h"
#include "documents/CPV3ProjectIO.h"
#include "formats/gCImageIO.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

struct SBox {
    int32_t x0, y0, x1, y1;
};

bool Fill(CLayerBase* layer, const SBox& box, uint32_t colour)
{
    auto* paint = dynamic_cast<CLayer*>(layer);
    if (!paint)
        return false;
    CPaintCellNav nav(&paint->m_Cells, nullptr);
    const CPaintCell cell{colour, 0, 0, 0};
    for (int32_t y = box.y0; y < box.y1; ++y)
        for (int32_t x = box.x0; x < box.x1; ++x)
            nav.SetRandomCell(x, y, &cell);
    nav.Unlock();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-layers-painting FILE\n");
        return 2;
    }
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
    gCImageCodec::Install(&gCImageIO::Codec());
    CCanvas canvas;
    CProjectInfo info;
    info.m_nWidth = 400;
    info.m_nHeight = 300;
    if (canvas.CreateProject(&info) != kErrNone)
        return 1;
    CLayerManager& layers = canvas.LayerManager();
    int rc = layers.AddLayerNoUndo(1, CLayerBase::kPaint);
    if (rc || !Fill(layers.Layer(0), {40, 90, 360, 210}, 0xFFD02020u) ||
        !Fill(layers.Layer(1), {130, 60, 270, 240}, 0xFF2040D0u)) {
        std::fprintf(stderr, "window-layers-painting: no layers (%d)\n", rc);
        return 1;
    }
    layers.SetActiveLayer(1);
    gCMemFile file;
    rc = CPV3ProjectIO::SaveProject(&canvas, &info, 0, file, CPV3ProjectIO::kSaveNoPreview, 0);
    if (rc != kErrNone) {
        std::fprintf(stderr, "window-layers-painting: error %d\n", rc);
        return 1;
    }
    std::ofstream(argv[1], std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.Data()), std::streamsize(file.Length()));
    return 0;
}
