// The cursor host the lower layers reach, and the plain host's proxy chain.
#include "app/CCursorHost.h"

namespace {

CCursorHost* g_pInstalled = nullptr;

} // namespace

CCursorHost::~CCursorHost()
{
    if (g_pInstalled == this)
        g_pInstalled = nullptr;
}

CCursorHost& CCursorHost::Get()
{
    static CCursorHost plain;
    return g_pInstalled ? *g_pInstalled : plain;
}

void CCursorHost::Install(CCursorHost* host)
{
    g_pInstalled = host;
}

int CCursorHost::PrepareForLineProxy(const gCRPoint& point)
{
    m_aLineProxy.RemoveAll();
    return m_aLineProxy.Add(point) ? kErrOutOfMemory : kErrNone;
}

void CCursorHost::AddLineProxyPoint(const gCRPoint& point, int)
{
    (void)m_aLineProxy.Add(point);
}

void CCursorHost::RenderLineProxy(const gCRPoint& point, int)
{
    const int count = m_aLineProxy.GetSize();
    if (count == 0 || (count == 1 && m_aLineProxy.Add(m_aLineProxy[0]) != kErrNone))
        return;
    m_aLineProxy[m_aLineProxy.GetSize() - 1] = point;
}

void CCursorHost::ChangeLineProxyPoint(int index, const gCRPoint& point, int)
{
    if (index >= 0 && index < m_aLineProxy.GetSize())
        m_aLineProxy[index] = point;
}

void CCursorHost::RemoveLineProxy(int)
{
    m_aLineProxy.RemoveAll();
}

void CCursorHost::RenderCircleProxy(const gCRPoint& corner1, const gCRPoint& corner2, int)
{
    if (m_aLineProxy.SetSize(2) != kErrNone)
        return;
    m_aLineProxy[0] = corner1;
    m_aLineProxy[1] = corner2;
}

void CCursorHost::RemoveCircleProxy(const gCRPoint&, const gCRPoint&, int)
{
    m_aLineProxy.RemoveAll();
}
