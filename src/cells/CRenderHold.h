#pragma once
#include <cstdint>

#include "cells/CPV3Renderer.h"

// Keeps a renderer from rendering while the canvas's layers are rebuilt (a
// file read, an undo of a resize): every render asked for meanwhile does
// nothing, and the caller renders once when the layers are whole. Holds nest.
class CRenderHold {
public:
    explicit CRenderHold(CPV3Renderer* pRenderer)
        : m_pRenderer(pRenderer), m_fWas(pRenderer ? pRenderer->m_fRenderSuspended : 0),
          m_nHeldBefore(pRenderer ? pRenderer->m_nHeldRenders : 0)
    {
        if (m_pRenderer)
            m_pRenderer->m_fRenderSuspended = 1;
    }
    ~CRenderHold()
    {
        if (m_pRenderer)
            m_pRenderer->m_fRenderSuspended = m_fWas;
    }
    // Whether a render was asked for while held.
    bool KeptRenders() const { return m_pRenderer && m_pRenderer->m_nHeldRenders != m_nHeldBefore; }
    CRenderHold(const CRenderHold&) = delete;
    CRenderHold& operator=(const CRenderHold&) = delete;

private:
    CPV3Renderer* m_pRenderer;
    int32_t m_fWas;
    uint32_t m_nHeldBefore;
};

// Lets a held renderer render for a while: a scrap or view read inside its
// painting's read shows its own canvas at its end, which the painting's
// one render afterwards would not draw.
class CRenderLift {
public:
    explicit CRenderLift(CPV3Renderer* pRenderer)
        : m_pRenderer(pRenderer), m_fWas(pRenderer ? pRenderer->m_fRenderSuspended : 0)
    {
        if (m_pRenderer)
            m_pRenderer->m_fRenderSuspended = 0;
    }
    ~CRenderLift()
    {
        if (m_pRenderer)
            m_pRenderer->m_fRenderSuspended = m_fWas;
    }
    CRenderLift(const CRenderLift&) = delete;
    CRenderLift& operator=(const CRenderLift&) = delete;

private:
    CPV3Renderer* m_pRenderer;
    int32_t m_fWas;
};
