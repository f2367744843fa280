/*
 * Routes data calls to whoever is registered to answer them. The backbone and UI calls go to one
 * module each through ProcessData, with the direction in the last argument, while the hub calls
 * are forwarded to the application object. When the receiver is absent a call returns kErrNone, so
 * that code does not prove that the data arrived.
 */
#include "framework/gCCmdTarget.h"
#include "framework/CAppBase.h"

// Plain pointers without ownership: a module must stay alive for as long as it is registered here.
gCCmdTarget* gCCmdTarget::m_pBackboneModule = nullptr;
gCCmdTarget* gCCmdTarget::m_pUIModule = nullptr;

int gCCmdTarget::SetBackboneData(int id, const void* data, int64_t size) {
    return m_pBackboneModule ? m_pBackboneModule->ProcessData(id, data, size, 1) : kErrNone;
}

int gCCmdTarget::GetBackboneData(int id, const void* data, int64_t size) {
    return m_pBackboneModule ? m_pBackboneModule->ProcessData(id, data, size, 0) : kErrNone;
}

int gCCmdTarget::SetUIData(int id, const void* data, int64_t size) {
    return m_pUIModule ? m_pUIModule->ProcessData(id, data, size, 1) : kErrNone;
}

int gCCmdTarget::GetUIData(int id, const void* data, int64_t size) {
    return m_pUIModule ? m_pUIModule->ProcessData(id, data, size, 0) : kErrNone;
}

int gCCmdTarget::CreateHub(uint32_t key) {
    return CAppBase::m_pApp ? CAppBase::m_pApp->CreateHub(key) : kErrNone;
}

void gCCmdTarget::RemoveHub(uint32_t key) {
    if (CAppBase::m_pApp)
        CAppBase::m_pApp->RemoveHub(key);
}

int gCCmdTarget::SetHubData(uint32_t key, uint32_t id, void* data, uint64_t size, int64_t extra) {
    return CAppBase::m_pApp ? CAppBase::m_pApp->SetHubData(key, id, data, size, extra) : kErrNone;
}

int gCCmdTarget::GetHubData(uint32_t key, uint32_t id, void* data, uint64_t size, int64_t extra) {
    return CAppBase::m_pApp ? CAppBase::m_pApp->GetHubData(key, id, data, size, extra) : kErrNone;
}

// The object registers itself, so the same object must make the matching RemoveHubTarget call.
int gCCmdTarget::AddHubTarget(uint32_t key) {
    return CAppBase::m_pApp ? CAppBase::m_pApp->AddHubTarget(key, this) : kErrNone;
}

int gCCmdTarget::RemoveHubTarget(uint32_t key) {
    return CAppBase::m_pApp ? CAppBase::m_pApp->RemoveHubTarget(key, this) : kErrNone;
}
