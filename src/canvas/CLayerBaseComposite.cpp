// The group marker step of compositing and the render pipes of group start
// markers.
#include <algorithm>
#include <cmath>

#include "canvas/CLayerBase.h"
#include "canvas/CLayerBlend.h"

namespace {

// Pipe indices past this are taken as this one: no caller has more workers.
constexpr int32_t kMaxPipe = 255;

CLayerBase* GroupHeader(const std::vector<CLayerBase*>& list, int32_t g)
{
    if (g < 0 || g >= int32_t(list.size()) || !list[size_t(g)] || !list[size_t(g)]->IsGroupHeader())
        return nullptr;
    return list[size_t(g)];
}

}  // namespace

uint32_t CLayerBase::ScaledOpacity(float rOpacity, float rMultiplier)
{
    const float r = rOpacity * 256.0f * rMultiplier;
    return uint32_t(std::clamp(int32_t(r + 0.5f), 0, 256));
}

// The array grows under the mutex, and every use looks its entry up under
// it too, since growing moves the array (not the entries); the entry itself
// belongs to the one job that uses the index.
CLayerBase::CRenderLayerInfo& CLayerBase::RenderPipe(int32_t nPipe)
{
    CMutexLock lock(m_Mutex);
    const size_t i = size_t(std::clamp(nPipe, 0, kMaxPipe));
    while (m_aRenderPipes.size() <= i)
        m_aRenderPipes.push_back(std::make_unique<CRenderLayerInfo>());
    return *m_aRenderPipes[i];
}

// Sized on every use: a marker may have grown since its pipes were made,
// and a span may be wider than the marker.
CPixel* CLayerBase::GetRenderPipeLocalDest(int32_t nPipe, int32_t nColumns)
{
    std::vector<CPixel>& aRow = RenderPipe(nPipe).m_aRow;
    const size_t nNeeded = size_t(std::max({Width(), nColumns, 1}));
    if (aRow.size() < nNeeded)
        aRow.resize(nNeeded);
    return aRow.data();
}

CPixel* CLayerBase::GetRenderPipeParentDest(int32_t nPipe) { return RenderPipe(nPipe).m_pParentDest; }

void CLayerBase::SetRenderPipeParentDest(CPixel* pRow, int32_t nPipe) { RenderPipe(nPipe).m_pParentDest = pRow; }

void CLayerBase::CompositeColourNonPaintLayer(int32_t nPipe, const std::vector<CLayerBase*>& list, int32_t nIndex,
                                              int32_t x0, int32_t x1, int32_t y, CPixel*& pDest, float& rMultiplier,
                                              const CPixel::CGammaTable& gt, int32_t nQuality)
{
    const int32_t n = std::max(0, x1 - x0);
    if (m_nLayerType == kGroupEnd) {
        CLayerBase* pHeader = GroupHeader(list, m_nGroupStartIndex);
        if (!pHeader)
            return;
        if (pHeader->m_nBlendMode == CLayerBlend::kPassThrough) {
            pHeader->RenderPipe(nPipe).m_rSavedMultiplier = rMultiplier;
            rMultiplier *= pHeader->m_rOpacity;
            return;
        }
        pHeader->SetRenderPipeParentDest(pDest, nPipe);
        pDest = pHeader->GetRenderPipeLocalDest(nPipe, n);
        std::fill(pDest, pDest + n, CPixel(0));
        return;
    }
    if (!IsGroupHeader())
        return;
    if (m_nBlendMode == CLayerBlend::kPassThrough) {
        rMultiplier = RenderPipe(nPipe).m_rSavedMultiplier;
        return;
    }
    CPixel* pParent = GetRenderPipeParentDest(nPipe);
    if (!pParent)
        return;  // The group's end marker was not met on this row.
    SetRenderPipeParentDest(nullptr, nPipe);
    const CPixel* pBuffer = GetRenderPipeLocalDest(nPipe, n);
    pDest = pParent;
    const uint32_t o = ScaledOpacity(m_rOpacity, rMultiplier);
    if (o == 0 || !m_fVisible)
        return;
    CLayerBlend blend;
    blend.SetBlendProc(m_nBlendMode, nQuality);
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t c = pBuffer[i].m_nValue;
        const uint32_t a = (c >> 8) * o;
        if (a >= 0x1000000u)
            pDest[i] = blend.Blend(pDest[i], CPixel((a & 0xFF000000u) | (c & 0xFFFFFFu)), gt, CLayerBlend::Seed(i, y, Width(), nIndex));
    }
}
