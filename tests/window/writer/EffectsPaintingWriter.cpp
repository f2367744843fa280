// window-effects-painting FILE
// Writes, with the program's own painting writer, what the window cannot
// make yet: a painting whose layer carries effects. A square of paint on
// white paper casts a drop shadow down and to the right, set through the
// effect messages as the layer effects pane sends them.
#include <cstdio>
#include <cstring>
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
#include "richlayers/CLayerEffectManager.h"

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
    if (argc != 2) {
        std::fprintf(stderr, "usage: window-effects-painting FILE\n");
        return 2;
    }
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
    gCImageCodec::Install(&gCImageIO::Codec());
    CLayerEffectManager::InstallLayer();
    CCanvas canvas;
    CProjectInfo info;
    info.m_nWidth = 400;
    info.m_nHeight = 300;
    if (canvas.CreateProject(&info) != kErrNone)
        return 1;
    auto* pLayer = dynamic_cast<CLayer*>(canvas.LayerManager().Layer(0));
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
    rc = rc ? rc : Set(canvas, int(Manager::kDataVisible) + Manager::kDropShadow, 1);
    gCMemFile file;
    rc = rc ? rc : CPV3ProjectIO::SaveProject(&canvas, &info, 0, file, CPV3ProjectIO::kSaveNoPreview, 0);
    if (rc != kErrNone) {
        std::fprintf(stderr, "window-effects-painting: error %d\n", rc);
        return 1;
    }
    std::ofstream(argv[1], std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.Data()), std::streamsize(file.Length()));
    return 0;
}
