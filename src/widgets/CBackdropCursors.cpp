/*
 * Swaps the backdrop's cursor widget with the system cursor, keeps it under the pointer, and
 * converts points between desktop and backdrop pixels. Stored cursors are chosen by index, ID or
 * name, each ending in SetCursor, where null brings the system cursor back. During a heartbeat the
 * window origin and pointer location are read once and reused from m_Beat.
 */
#include "widgets/CBackdrop.h"

#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"

// The cursor widgets: the backdrop draws the current one over everything,
// under the pointer. It is not a child, so it takes no part in routing or in
// the tree's compositing. Stored cursors carry the pooled mark: replacing
// the current cursor deletes it only when it was never stored.

int CBackdrop::AddCursorToArray(CWidget* cursor, const gCPoint& hotSpot)
{
    cursor->SetPooled(1);
    return m_aCursors.Add(StructCursorInfo{cursor, hotSpot});
}

void CBackdrop::SetCursor(CWidget* cursor, const gCPoint& hotSpot)
{
    // Only the hot spot changes here; going on would delete an unpooled cursor and then use it
    // again.
    if (cursor && cursor == m_pCursor) {
        m_ptCursorHotSpot = hotSpot;
        return;
    }
    if (CWidget* old = m_pCursor) {
        // A hidden cursor is made visible again as it is dropped, so a stored one is not still
        // hidden when chosen next time.
        if (old->Visible())
            old->InvalidateTotal(0);
        else
            old->SetVisibility(1, 0);
        // Cleared before the delete, so that nothing reached from the destructor finds the dying
        // widget here.
        m_pCursor = nullptr;
        if (!old->IsPooled())
            delete old;
    }
    CAppBase* app = CAppBase::m_pApp;
    if (!cursor) {
        if (app)
            app->ShowSystemCursor();
        return;
    }
    if (app)
        app->HideSystemCursor();
    m_pCursor = cursor;
    cursor->SetParent(this);
    m_ptCursorHotSpot = hotSpot;
    cursor->InvalidateTotal(0);
    UpdateCursorPos();
}

int CBackdrop::SetCursorByIndex(int index)
{
    if (index < 0 || index >= m_aCursors.GetSize())
        return kErrBadParam;
    const StructCursorInfo info = m_aCursors[index];
    SetCursor(info.m_pWidget, info.m_ptHotSpot);
    return kErrNone;
}

int CBackdrop::SetCursorByID(uint32_t id)
{
    // With duplicate IDs the first stored cursor wins; with no match the current cursor stays.
    for (int i = 0; i < m_aCursors.GetSize(); ++i)
        if (m_aCursors[i].m_pWidget->ResourceID() == id)
            return SetCursorByIndex(i);
    return kErrBadParam;
}

int CBackdrop::SetCursorByName(const gCString& name)
{
    for (int i = 0; i < m_aCursors.GetSize(); ++i)
        if (m_aCursors[i].m_pWidget->ResourceName() == name)
            return SetCursorByIndex(i);
    return kErrBadParam;
}

CWidget* CBackdrop::StoredCursorWidget(int index) const
{
    return (index < 0 || index >= m_aCursors.GetSize()) ? nullptr : m_aCursors[index].m_pWidget;
}

void CBackdrop::UpdateCursorPos()
{
    CAppBase* app = CAppBase::m_pApp;
    if (!m_pWindow || !m_pCursor || !app)
        return;
    gCPoint p = app->CursorLoc();
    DesktopToUILocal(p);
    // Puts the hot spot, not the corner, under the pointer: a pointer at (100, 80) with hot spot
    // (4, 2) places the widget at (96, 78).
    m_pCursor->SetPosition(gCPoint{p.x - m_ptCursorHotSpot.x, p.y - m_ptCursorHotSpot.y}, 1);
}

void CBackdrop::HideCursor()
{
    if (m_pCursor)
        m_pCursor->SetVisibility(0, 1);
    else if (CAppBase::m_pApp)
        CAppBase::m_pApp->HideSystemCursor();
}

void CBackdrop::ShowCursor()
{
    if (m_pCursor)
        m_pCursor->SetVisibility(1, 1);
    else if (CAppBase::m_pApp)
        CAppBase::m_pApp->ShowSystemCursor();
}

int CBackdrop::IsCursorVisible() const
{
    if (m_pCursor)
        return m_pCursor->Visible();
    return CAppBase::m_pApp ? CAppBase::m_pApp->IsSystemCursorVisible() : 0;
}

// --- Desktop coordinates ---

bool CBackdrop::ContentOrigin(gCPoint& origin)
{
    if (!m_pWindow || !m_pWindow->IsMade())
        return false;
    if (m_Beat.m_fActive && m_Beat.m_fHaveOrigin) {
        origin = m_Beat.m_Origin;
        return true;
    }
    const gCRect content = m_pWindow->ClientArea();
    origin = gCPoint{content.left, content.top};
    m_Beat.m_Origin = origin;
    // Outside a heartbeat this stays false, so the next call asks the window again and a moved
    // window is noticed.
    m_Beat.m_fHaveOrigin = m_Beat.m_fActive;
    return true;
}

gCPoint CBackdrop::BeatCursorLoc()
{
    // The application must exist here; WidgetUnderCursor checks that before calling.
    if (!m_Beat.m_fActive || !m_Beat.m_fHaveCursor) {
        m_Beat.m_Cursor = CAppBase::m_pApp->CursorLoc();
        m_Beat.m_fHaveCursor = m_Beat.m_fActive;
    }
    return m_Beat.m_Cursor;
}

void CBackdrop::DesktopToLocal(gCPoint& p)
{
    gCPoint o;
    // With origin (100, 50) and scale 2, desktop (110, 60) becomes (20, 20). Without a made window
    // the point is left as it was.
    if (ContentOrigin(o))
        p = gCPoint{RoundToInt(float(p.x - o.x) * m_rUIScale), RoundToInt(float(p.y - o.y) * m_rUIScale)};
}

void CBackdrop::LocalToDesktop(gCPoint& p)
{
    gCPoint o;
    // The origin is in desktop units, so it is added after the division.
    if (ContentOrigin(o))
        p = gCPoint{RoundToInt(float(p.x) / m_rUIScale) + o.x, RoundToInt(float(p.y) / m_rUIScale) + o.y};
}

// Unlike IsCursorVisible, this ignores the system cursor and gives 0 when no cursor widget is set.
int CBackdrop::CurrentCursorVisible() const
{
    return m_pCursor && m_pCursor->Visible();
}
