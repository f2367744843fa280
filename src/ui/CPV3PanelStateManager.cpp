#include "ui/CPV3PanelStateManager.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include <algorithm>
#include <memory>
#include <new>

CPV3PanelStateManager* CPV3PanelStateManager::Of(ZER3AVAzoride* manager)
{
    return manager ? static_cast<CPV3PanelStateManager*>(manager->SubManager(ZER3AVAzoride::kPanelStateManager, 1))
                   : nullptr;
}

std::unique_ptr<gCCmdTarget> CPV3PanelStateManager::Make(ZER3AVAzoride&)
{
    return std::unique_ptr<gCCmdTarget>(new (std::nothrow) CPV3PanelStateManager);
}

int CPV3PanelStateManager::AddModalPane(CPV5Pane* pane)
{
    if (!pane)
        return kErrBadParam;
    if (std::find(m_aModalPanes.begin(), m_aModalPanes.end(), pane) != m_aModalPanes.end())
        return kErrNone;
    try {
        m_aModalPanes.push_back(pane);
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return kErrNone;
}

int CPV3PanelStateManager::RemoveModalPane(CPV5Pane* pane)
{
    m_aModalPanes.erase(std::remove(m_aModalPanes.begin(), m_aModalPanes.end(), pane), m_aModalPanes.end());
    return kErrNone;
}

void CPV3PanelStateManager::ForgetPane(const CPV5Pane* pane)
{
    m_aModalPanes.erase(std::remove(m_aModalPanes.begin(), m_aModalPanes.end(), pane), m_aModalPanes.end());
    if (m_pWorkbenchPopup == pane)
        m_pWorkbenchPopup = nullptr;
}
