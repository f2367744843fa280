#pragma once
// What the layer effect tests share: a painting whose layers have effects,
// paint laid by hand, and the map values read back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/NewPainting.h"
#include "cells/CPaintCellNav.h"
#include "formats/gCImageIO.h"
#include "richlayers/CLayerEffectManager.h"
#include "richlayers/CLayerEffectProvider.h"
#include "support/SingleThreaded.h"

class EffectsTest : public ::testing::Test {
protected:
    using Manager = CLayerEffectManager;

    void TearDown() override { CLayerEffects::Install(nullptr); }

    // A new painting of the size whose layers have effects.
    void Start(int32_t width = 300, int32_t height = 300)
    {
        CLayerEffects::Install(&m_Provider);
        gCImageCodec::Install(&gCImageIO::Codec());
        m_pCanvas = std::make_unique<CCanvas>();
        ASSERT_EQ(NewPainting(*m_pCanvas, width, height), kErrNone);
    }
    CCanvas& Canvas() { return *m_pCanvas; }
    CLayer& Layer(int32_t index = 0) { return dynamic_cast<CLayer&>(*Canvas().LayerManager().Layer(index)); }
    Manager& Effects(int32_t index = 0) { return dynamic_cast<Manager&>(*Layer(index).Effects()); }

    // Cells of the colour (its alpha the coverage) over the rectangle.
    static void Paint(CLayer& layer, const gCRect& r, uint32_t colour = 0xFF3366CC)
    {
        CPaintCellNav nav(&layer.m_Cells, nullptr);
        const CPaintCell cell{colour, 100, 0, 0};
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                nav.SetRandomCell(x, y, &cell);
    }

    // The map value at a pixel, 0 without a map.
    static uint16_t At(Manager& effects, int32_t kind, int32_t x, int32_t y)
    {
        CLayerEffectMap* pMap = effects.Map(kind);
        if (!pMap)
            return 0;
        uint16_t v = 0;
        pMap->ReadRow(y, x, x, &v);
        return v;
    }

    // The bounds of the map's values other than 0 (empty when none).
    static gCRect Bounds(Manager& effects, int32_t kind)
    {
        CLayerEffectMap* pMap = effects.Map(kind);
        gCRect r{};
        bool fAny = false;
        std::vector<uint16_t> row(size_t(pMap ? pMap->Width() : 0));
        for (int32_t y = 0; pMap && y < pMap->Height(); ++y) {
            pMap->ReadRow(y, 0, pMap->Width() - 1, row.data());
            for (int32_t x = 0; x < pMap->Width(); ++x)
                if (row[size_t(x)]) {
                    r = fAny ? gCRect{std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                                      std::max(r.bottom, y + 1)}
                             : gCRect{x, y, x + 1, y + 1};
                    fAny = true;
                }
        }
        return r;
    }

    // The effect record of the manager's settings.
    static std::vector<uint8_t> Record(Manager& effects, int fWithGlobal = 1)
    {
        gCMemFile stream;
        EXPECT_EQ(effects.SaveData(stream, fWithGlobal), kErrNone);
        return std::vector<uint8_t>(stream.Data(), stream.Data() + stream.Length());
    }
    static int Load(Manager& effects, const std::vector<uint8_t>& bytes)
    {
        gCMemFile stream;
        EXPECT_EQ(stream.WriteBlock(bytes.data(), int64_t(bytes.size())), kErrNone);
        EXPECT_EQ(stream.Rewind(), kErrNone);
        return effects.LoadData(stream, -1);
    }

    SingleThreaded m_SingleThreaded;
    CLayerEffectProvider m_Provider;
    std::unique_ptr<CCanvas> m_pCanvas;
};
