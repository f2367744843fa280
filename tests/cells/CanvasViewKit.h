#pragma once
#include <cstdint>
#include <vector>

#include "base/ErrorCodes.h"
#include "cells/CCanvasDirtyRectUpdater.h"
#include "cells/CCanvasViewHost.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CRegion.h"

// A canvas for the updater: its view, and a record of what it was asked to
// invalidate and redraw. The overlays draw nothing.
struct FakeCanvas : CCanvasViewHost {
    SCanvasView m_View;
    std::vector<gCRect> m_aInvalid;
    int m_nRedraws = 0;
    gCPoint m_ptParent{1000, 800};
    int m_fFront = 1, m_fBack = 1;

    const SCanvasView& View() const override { return m_View; }
    void SetCanvasRect(const gCRect& rc) override { m_View.m_rcCanvas = rc; }
    gCPoint ParentSize() const override { return m_ptParent; }
    void RenderRoles(int& fFront, int& fBack) const override
    {
        fFront = m_fFront;
        fBack = m_fBack;
    }
    void InvalidateArea(const gCRect& rc) override { m_aInvalid.push_back(rc); }
    void PassRedraw(int) override { ++m_nRedraws; }
    void DirectBlit(const CRegion&, gCPoint) override {}
};

// An image whose pixels come from a function of (x, y).
template <class F>
void FillImage(CImage& image, int32_t w, int32_t h, F pixel)
{
    image.Create(w, h);
    CImNav nav(&image);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            nav.Row(y)[x] = CPixel(pixel(x, y));
}

inline uint32_t PixelOf(CImage& image, int32_t x, int32_t y)
{
    CImNav nav(&image);
    return nav.Row(y)[x].m_nValue;
}
