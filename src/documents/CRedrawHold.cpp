// Holding back the main window's redraw.
#include "documents/CRedrawHold.h"

#include "framework/CAppBase.h"
#include "framework/CWindowBase.h"
#include "widgets/CBackdrop.h"

CRedrawHold::CRedrawHold()
{
    // With no main window, or with a backdrop of another type, the pointer stays null and nothing
    // is held; the destructor releases this same pointer without looking the window up again.
    if (CAppBase::m_pMainWnd)
        m_pBackdrop = dynamic_cast<CBackdrop*>(CAppBase::m_pMainWnd->Backdrop());
    if (m_pBackdrop)
        m_pBackdrop->SetRedrawPrevented(1);
}

CRedrawHold::CRedrawHold(CBackdrop* backdrop) : m_pBackdrop(backdrop)
{
    if (m_pBackdrop)
        m_pBackdrop->SetRedrawPrevented(1);
}

CRedrawHold::~CRedrawHold()
{
    if (m_pBackdrop)
        m_pBackdrop->SetRedrawPrevented(0);
}
