#pragma once
#include <cstdint>

#include "cells/CPV3Renderer.h"

// Keeps a renderer from rendering while the canvas's layers are rebuilt (a
// file read, an undo of a resize): every render of that canvas (of every
// canvas without one) asked for meanwhile does nothing, and the caller
// renders once when the layers are whole. The renderer is shared, so a
// painting's read holds only its own canvas: a scrap read inside it still
// renders. Holds nest.
class CRenderHold {
public:
    explicit CRenderHold(CPV3Renderer* pRenderer, const CRenderCanvas* pOnly = nullptr)
        : m_pRenderer(pRenderer), m_fWas(pRenderer ? pRenderer->m_fRenderSuspended : 0),
          m_pWasFor(pRenderer ? pRenderer->m_pSuspendedFor : nullptr),
          m_nHeldBefore(pRenderer ? pRenderer->m_nHeldRenders : 0)
    {
        if (m_pRenderer) {
            m_pRenderer->m_fRenderSuspended = 1;
            m_pRenderer->m_pSuspendedFor = pOnly;
        }
    }
    ~CRenderHold()
    {
        if (m_pRenderer) {
            m_pRenderer->m_fRenderSuspended = m_fWas;
            m_pRenderer->m_pSuspendedFor = m_pWasFor;
        }
    }
    // Whether a render was asked for while held.
    bool KeptRenders() const { return m_pRenderer && m_pRenderer->m_nHeldRenders != m_nHeldBefore; }
    CRenderHold(const CRenderHold&) = delete;
    CRenderHold& operator=(const CRenderHold&) = delete;

private:
    CPV3Renderer* m_pRenderer;
    int32_t m_fWas;
    const CRenderCanvas* m_pWasFor;
    uint32_t m_nHeldBefore;
};
