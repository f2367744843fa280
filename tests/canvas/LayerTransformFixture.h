#pragma once
// A canvas on a headless widget with a renderer, the least transform
// overlay installed, and buses that answer the transform tools' settings
// and write down what the layers send.
#include "CanvasPressFixture.h"
#include "canvas/CLayerManager.h"
#include "canvas/CXFormOverlay.h"
#include "cells/CDynamicTransformInfo.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellTile.h"
#include "LayerFixture.h"
#include "../support/SingleThreaded.h"
#include <utility>

// A bus that writes down every id with its value and answers the
// transform mode and the perspective flag.
class CXFormBus : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        m_aSeen.emplace_back(uint32_t(id), size);
        auto* record = static_cast<int32_t*>(const_cast<void*>(data));
        if (!set && record && id == int(0xff0011ab))
            *record = m_nMode;
        if (!set && record && id == int(0xff0011ad))
            *record = m_fPerspective;
        return kErrNone;
    }
    int Count(uint32_t id, int64_t value) const
    {
        int n = 0;
        for (const auto& seen : m_aSeen)
            n += seen.first == id && seen.second == value;
        return n;
    }
    bool Saw(uint32_t id) const
    {
        for (const auto& seen : m_aSeen)
            if (seen.first == id)
                return true;
        return false;
    }
    std::vector<std::pair<uint32_t, int64_t>> m_aSeen;
    int32_t m_nMode = 0;
    int32_t m_fPerspective = 0;
};

// The undo records of transforms, beside the canvas's paint records.
class CXFormUndo : public CRecordingUndo {
public:
    int ProtectTransformedLayer(int32_t index, const CDynamicTransformInfo&, gCProgress*) override
    {
        return Note("layer108 " + std::to_string(index));
    }
    int ProtectTransformedGroup(CLayerManager&, int32_t index, const CDynamicTransformInfo&, gCProgress*) override
    {
        return Note("group201 " + std::to_string(index));
    }
    int ProtectTransformedDocument(CLayerManager&, const CDynamicTransformInfo&, gCProgress*) override
    {
        return Note("document302");
    }
    int LayerAddedComplex(int32_t index) override { return Note("added101 " + std::to_string(index)); }
    void RollBackUndo() override { (void)Note("rollback"); }

private:
    int Note(const std::string& what)
    {
        m_aLog.push_back(what);
        return kErrNone;
    }
};

class LayerTransformFixture : public CanvasPressFixture {
protected:
    static constexpr uint32_t kEndTransform = 0xff001022;
    static constexpr uint32_t kAskRasterize = 0xff001152;
    static constexpr uint32_t kLockedNotice = 0xff0010dd;

    void SetUp() override
    {
        CanvasPressFixture::SetUp();
        ASSERT_EQ(m_Renderer.SetupRenderer(), kErrNone);
        m_Canvas.SetRenderer(&m_Renderer);
        m_Canvas.SetUndo(&m_XUndo);
        gCCmdTarget::SetBackboneModule(&m_Bus);
        gCCmdTarget::SetUIModule(&m_UIBus);
        CXFormOverlayManager::Install(&m_Overlay);
    }
    void TearDown() override
    {
        CXFormOverlayManager::Install(nullptr);
        m_Canvas.SetRenderer(nullptr);
        m_Canvas.SetUndo(nullptr);
        CanvasPressFixture::TearDown();
    }

    CLayerManager& Manager() { return m_Canvas.LayerManager(); }
    CLayer& PaintLayer(int32_t index) { return *dynamic_cast<CLayer*>(Manager().Layer(index)); }
    CDynamicRenderer& Dynamic() { return m_Renderer.m_DynamicRenderer; }
    // A drag of the overlay to the parameters, with the state.
    int Drag(int state, float dx, float dy, float sx = 1, float sy = 1)
    {
        CXFormOverlayManager::CXFormParams p = m_Overlay.Params();
        p.m_ptOffset = gCRPoint{dx, dy};
        p.m_rScaleX = sx;
        p.m_rScaleY = sy;
        return m_Overlay.Change(p, state);
    }
    // The colours of every cell, row by row (0 where no tile is).
    static std::vector<uint32_t> Colours(CLayer& layer)
    {
        std::vector<uint32_t> colours;
        for (int32_t y = 0; y < layer.Height(); ++y)
            for (int32_t x = 0; x < layer.Width(); ++x) {
                CPaintCellMap& map = layer.m_Cells;
                const CPaintCellMap::CPaintCellTile* tile = map.GetTile(map.SlotOf(x, y), 1);
                colours.push_back(tile ? layertest::CellAt(layer, x, y).m_nColour : 0);
            }
        return colours;
    }

    SingleThreaded m_SingleThreaded;
    CPV3Renderer m_Renderer;
    CXFormUndo m_XUndo;
    CXFormBus m_Bus;
    CXFormBus m_UIBus;
    CXFormOverlay m_Overlay;
};
