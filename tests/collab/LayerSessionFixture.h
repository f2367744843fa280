#pragma once
// Two sides of a paint session over one layer list each, wired to each other
// through recorded message queues instead of a link: what one side sends is
// kept, and handed to the other side's handlers when the test says so.
#include "../support/SingleThreaded.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayer.h"
#include "canvas/NewPainting.h"
#include "cells/CPV3Renderer.h"
#include "cells/CPaintCellTile.h"
#include "collab/CCollabLayerMessages.h"
#include "collab/CCollabMessage.h"
#include "collab/CCollabProject.h"
#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace layersession {

struct SSent {
    uint32_t nType;
    std::vector<uint8_t> aPayload;
};

// One side: its painting, its session project and its layer messages.
class CSide {
public:
    CSide(bool hosting, int32_t width, int32_t height)
        : m_cLayers(m_cProject, [this](uint32_t type, std::vector<uint8_t> payload) {
              m_aSent.push_back({type, std::move(payload)});
              return 0;
          })
    {
        EXPECT_EQ(m_cRenderer.SetupRenderer(), 0);
        m_cCanvas.SetRenderer(&m_cRenderer);
        EXPECT_EQ(NewPainting(m_cCanvas, width, height), 0);
        m_cCanvas.m_fLighting = 0;
        m_cProject.m_nProjectID = 77;
        m_cProject.Init(hosting);
        if (hosting)
            m_cProject.Buffer({1, 2, 3});
        else
            m_cProject.Received(CCRCOf({1, 2, 3}));
        m_cLayers.SetCanvas(&m_cCanvas);
    }
    static uint32_t CCRCOf(std::vector<uint8_t> bytes);

    CLayerManager& Layers() { return m_cCanvas.LayerManager(); }
    CLayer& Paint(int32_t index) { return *dynamic_cast<CLayer*>(Layers().Layer(index)); }
    CCollabLayerSync& Sync(int32_t index) { return *CCollabLayerMessages::SyncOf(Layers().Layer(index)); }
    // The types sent so far, oldest first.
    std::vector<uint32_t> SentTypes() const
    {
        std::vector<uint32_t> types;
        for (const SSent& sent : m_aSent)
            types.push_back(sent.nType);
        return types;
    }
    // A payload of the messages sent, of the type.
    std::vector<std::vector<uint8_t>> Sent(uint32_t type) const
    {
        std::vector<std::vector<uint8_t>> found;
        for (const SSent& sent : m_aSent)
            if (sent.nType == type)
                found.push_back(sent.aPayload);
        return found;
    }

    SingleThreaded m_cSingleThreaded;
    CPV3Renderer m_cRenderer;
    CCanvas m_cCanvas;
    CCollabProject m_cProject;
    CCollabLayerMessages m_cLayers;
    std::deque<SSent> m_aSent;
};

inline uint32_t CSide::CCRCOf(std::vector<uint8_t> bytes)
{
    CCollabProject project;
    project.Buffer(std::move(bytes));
    return project.m_nChunkID;
}

inline CPaintCell& CellAt(CLayer& layer, int32_t x, int32_t y)
{
    CPaintCellMap& map = layer.m_Cells;
    CPaintCell* cells = map.GetTile(map.SlotOf(x, y), 0)->Cells();
    return cells[(y % CPaintCellMap::kTileSide) * CPaintCellMap::kTileSide + x % CPaintCellMap::kTileSide];
}

// Whether two layers hold the same cells, absent tiles as empty cells.
inline bool SameCells(CLayer& a, CLayer& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int32_t slot = 0; slot < a.m_Cells.SlotCount(); ++slot) {
        const CPaintCellMap::CPaintCellTile* ta = a.m_Cells.PeekTile(slot);
        const CPaintCellMap::CPaintCellTile* tb = b.m_Cells.PeekTile(slot);
        for (int32_t i = 0; i < CPaintCellMap::kTileCells; ++i) {
            const CPaintCell ca = ta ? ta->Cells()[i] : CPaintCell{};
            const CPaintCell cb = tb ? tb->Cells()[i] : CPaintCell{};
            if (ca.m_nColour != cb.m_nColour || ca.SecondWord() != cb.SecondWord())
                return false;
        }
    }
    return true;
}

// Hands every message one side sent to the other side's handlers, each in a
// transfer of its own (ids from the counter): the first failure.
inline int Deliver(CSide& from, CSide& to, uint32_t& transfer)
{
    while (!from.m_aSent.empty()) {
        SSent sent = std::move(from.m_aSent.front());
        from.m_aSent.pop_front();
        if (!CCollabLayerMessages::IsLayerMessage(sent.nType))
            continue;
        if (const int rc = to.m_cLayers.Receive(sent.nType, sent.aPayload, ++transfer))
            return rc;
    }
    return 0;
}

} // namespace layersession
