/*
 * Composites the layers of one canvas row, steering the destination through nested groups. A group
 * end marker opens its group and the header closes it, so the end has to be met first. An ordinary
 * group collects its layers in a row of its own, which Close blends into the parent's row; a
 * pass-through group has no row and only scales m_rMultiplier. The parent rows and saved
 * multipliers live in the job, indexed by header.
 */
#include "cells/CLayerWalk.h"

#include <algorithm>
#include <cmath>

CLayerWalk::CLayerWalk(CRenderCanvas& canvas, CRenderJob& job, CPixel* pRow, int32_t x0, int32_t x1, int32_t nRow,
                       int32_t nLast, bool fCopyLast)
    : m_Canvas(canvas), m_Job(job), m_Gamma(canvas.Gamma()), m_pDest(pRow), m_x0(x0), m_x1(x1), m_nRow(nRow), m_nLast(nLast),
      m_fCopyLast(fCopyLast)
{
}

void CLayerWalk::PutRow(CPixel* pDest, const CPixel* pSource, int32_t n, CRenderCanvas::BlendRowProc blendRow,
                        CRenderCanvas::BlendProc blend, int32_t nLayer, int32_t nLayerWidth, int32_t x) const
{
    // The last layer can be copied instead of blended; its transparent pixels still leave the
    // destination alone. The row procedure cannot copy, so this case takes the loop.
    const bool fCopy = m_fCopyLast && nLayer == m_nLast;
    if (blendRow && !fCopy) {
        blendRow(pDest, pSource, n, m_Gamma);
        return;
    }
    for (int32_t i = 0; i < n; ++i)
        if (pSource[i].Alpha() != 0)
            pDest[i] = fCopy ? pSource[i] : blend(pDest[i], pSource[i], m_Gamma, Seed(nLayer, nLayerWidth, x + i));
}

int32_t CLayerWalk::Header(int32_t nIndex) const
{
    // An index out of range, a missing layer and a layer that is no header all give -1, so callers
    // need only test the sign.
    if (nIndex < 0 || nIndex >= m_Canvas.LayerCount())
        return -1;
    const CRenderLayer* pLayer = m_Canvas.Layer(nIndex);
    return pLayer && pLayer->IsGroupHeader() ? nIndex : -1;
}

void CLayerWalk::Marker(int32_t nLayer, CRenderLayer& layer)
{
    if (layer.Type() == CRenderLayer::kGroupEnd) {
        const int32_t nHeader = Header(layer.GroupProperties().m_nGroup);
        if (nHeader >= 0)
            Open(nHeader);
    } else if (layer.IsGroupHeader()) {
        Close(nLayer);
    }
}

void CLayerWalk::Open(int32_t nHeader)
{
    CRenderLayer& header = *m_Canvas.Layer(nHeader);
    if (header.BlendMode() == CRenderLayer::kPassThrough) {
        // Saved rather than divided out later, because an opacity of 0 could not be undone. Nested
        // groups multiply: 0.5 inside 0.5 gives 0.25.
        m_Job.SavedMultiplier(nHeader) = m_rMultiplier;
        m_rMultiplier *= header.Opacity();
        return;
    }
    if (!m_pDest)
        return;
    // The parent has to be stored before m_pDest moves to the group's row. It also marks the group
    // as open for Close and CloseEnclosing.
    m_Job.GroupParent(nHeader) = m_pDest;
    m_pDest = m_Job.GroupRow(nHeader);
    // The row is reused, so what an earlier group left in columns x0..x1 must go.
    std::fill(m_pDest + m_x0, m_pDest + m_x1 + 1, CPixel(0));
}

void CLayerWalk::Close(int32_t nHeader)
{
    CRenderLayer& header = *m_Canvas.Layer(nHeader);
    if (header.BlendMode() == CRenderLayer::kPassThrough) {
        m_rMultiplier = m_Job.SavedMultiplier(nHeader);
        return;
    }
    CPixel* pParent = m_Job.GroupParent(nHeader);
    // Cleared at once, so the group no longer counts as open.
    m_Job.GroupParent(nHeader) = nullptr;
    if (!pParent || m_pDest != m_Job.GroupRow(nHeader)) {
        // A header whose group never opened: nothing more reaches the row.
        m_pDest = nullptr;
        return;
    }
    // The scale runs from 0 to 256: an opacity of 0.5 with a multiplier of 1 gives 128 and turns
    // alpha 255 into 127, while 256 leaves alpha unchanged.
    const uint32_t nScale = uint32_t(std::lround(std::clamp(header.Opacity() * 256.0f * m_rMultiplier, 0.0f, 256.0f)));
    const CRenderCanvas::BlendProc blend = m_Canvas.LayerBlend(header.BlendMode());
    for (int32_t x = m_x0; x <= m_x1; ++x) {
        const uint32_t a = (m_pDest[x].Alpha() * nScale) >> 8;
        if (a >= 1)
            Put(pParent[x], m_pDest[x], a, blend, nHeader, Seed(nHeader, m_Canvas.Width(), x));
    }
    m_pDest = pParent;
}

void CLayerWalk::CloseEnclosing(int32_t nLayer)
{
    int32_t nHeader = Header(m_Canvas.Layer(nLayer)->GroupProperties().m_nGroup);
    // Goes from the innermost group outwards, as Close expects m_pDest to be the closing group's
    // own row. The step limit ends the loop if the group links form a circle.
    for (int32_t nSteps = 0; nHeader >= 0 && nSteps < m_Canvas.LayerCount(); ++nSteps) {
        // A pass-through group stores no parent row, so its blend mode alone decides that it is
        // closed.
        if (m_Job.GroupParent(nHeader) || m_Canvas.Layer(nHeader)->BlendMode() == CRenderLayer::kPassThrough)
            Close(nHeader);
        nHeader = Header(m_Canvas.Layer(nHeader)->GroupProperties().m_nGroup);
    }
}
