#pragma once
// One side of a paint session over a small painting of two layers (UIDs 2
// and 4), for the session messages' fuzz target and its seeds: the host owns
// layer 0, the joining side layer 1. What the side sends is kept.
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerBase.h"
#include "cells/CPV3Renderer.h"
#include "collab/CCollabCommandID.h"
#include "collab/CCollabLayerMessages.h"
#include "collab/CCollabProject.h"
#include "framework/CAppBase.h"
#include <deque>
#include <utility>
#include <vector>

namespace fuzz {

// The message types a record's first byte picks (low five bits).
inline constexpr char kSessionTypes[][5] = {"inly", "cydt", "lypm", "lyex", "lyrw", "rqbk", "dmon", "rcck", "rqpm",
                                           "rqrc", "dell", "lyrq", "lyas", "Acmd", "lynm", "ppr0", "ppr1", "ppr2",
                                           "ppr3", "lfxc", "clp0", "clp1", "clp2", "clp3", "lycv"};
inline constexpr uint8_t kSessionTypeCount = 25, kSessionHeartbeat = 31, kSessionOwnPreamble = 0x20;

class CSessionSide {
public:
    explicit CSessionSide(bool hosting)
        : m_cLayers(m_cProject,
                    [this](uint32_t type, std::vector<uint8_t> payload) {
                        m_aSent.emplace_back(type, std::move(payload));
                        return 0;
                    }),
          m_cCommands(m_cLayers, [](uint32_t, const gCString&, const gCString&, const gCString&) { return 0; })
    {
        (void)m_cRenderer.SetupRenderer();
        m_cCanvas.SetRenderer(&m_cRenderer);
        CProjectInfo project;
        project.m_nWidth = 64;
        project.m_nHeight = 48;
        (void)m_cCanvas.CreateProject(&project);
        m_cCanvas.m_fLighting = 0;
        CLayerManager& layers = m_cCanvas.LayerManager();
        (void)layers.AddLayerNoUndo(1, CLayerBase::kPaint);
        layers.SetLayerUID(0, 2);
        layers.SetLayerUID(1, 4);
        layers.Layer(0)->m_fOwned = hosting ? 1 : 0;
        layers.Layer(1)->m_fOwned = hosting ? 0 : 1;
        m_cProject.m_nProjectID = 5;
        m_cProject.Init(hosting);
        m_cProject.Buffer({1, 2, 3, 4});
        m_cLayers.SetCanvas(&m_cCanvas);
        (void)m_cLayers.CreateCollabLayerData(0);
    }
    ~CSessionSide()
    {
        CLayerManager& layers = m_cCanvas.LayerManager();
        for (int32_t i = 0; i < layers.LayerCount(); ++i)
            if (layers.Layer(i))
                layers.Layer(i)->SetCollabLayerData(nullptr);
        CLayerBase::m_fGenEvenUID = 0;
        CAppBase::m_fMultiThreadEnabled = m_fThreads;
    }

    // Renders on the calling thread.
    int32_t m_fThreads = std::exchange(CAppBase::m_fMultiThreadEnabled, 0);
    CPV3Renderer m_cRenderer;
    CCanvas m_cCanvas;
    CCollabProject m_cProject;
    CCollabLayerMessages m_cLayers;
    CCollabCommandID m_cCommands;
    std::deque<std::pair<uint32_t, std::vector<uint8_t>>> m_aSent;
};

} // namespace fuzz
