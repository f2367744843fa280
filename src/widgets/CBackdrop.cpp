#include "widgets/CBackdrop.h"
#include "framework/CWindowBase.h"
#include "framework/WindowGeometry.h"
#include <new>

gCArray<CWidget*> CBackdrop::m_aModality;

int CBackdrop::SetSize(int width, int height, int) {
    int bw = RoundHalfAway(width * m_rUIScale), bh = RoundHalfAway(height * m_rUIScale);
    if (bw <= 0 || bh <= 0)
        return kErrBadParam;
    bool created = m_aBuffer.empty();
    std::vector<uint32_t> buffer;
    try {
        buffer.assign(size_t(bw) * size_t(bh), kBackground);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    m_aBuffer.swap(buffer);
    m_nBufferWidth = bw;
    m_nBufferHeight = bh;
    if (created)
        m_fVisible = 1;
    Resize(width, height);
    InvalidateAll();
    return kErrNone;
}

void CBackdrop::InvalidateAll() {
    m_fDirty = true;
}

int CBackdrop::PassHeartbeat() {
    if (!m_fDirty || !m_pWindow || m_aBuffer.empty())
        return kErrNone;
    m_fDirty = false;
    m_pWindow->PresentBackBuffer(gCRect{0, 0, m_nBufferWidth, m_nBufferHeight});
    return kErrNone;
}

int CBackdrop::ScaleToBuffer(gCPoint& point) const {
    point = {RoundHalfAway(point.x * m_rUIScale), RoundHalfAway(point.y * m_rUIScale)};
    return kErrNone;
}

void CBackdrop::LocalToDesktop(gCPoint& point) const {
    gCRect content = m_pWindow ? m_pWindow->ClientArea() : gCRect{};
    float scale = m_rUIScale > 0 ? m_rUIScale : 1.0f;
    point = {RoundHalfAway(point.x / scale) + content.left, RoundHalfAway(point.y / scale) + content.top};
}
