/*
 * Adds live painting to the application's parts by wrapping whatever parts maker was there before.
 * InstallLayer puts MakeParts in its place; the resulting CCollabParts makes the collaboration
 * module itself, leaves other modules to the inner parts and lets both sides read and write
 * preferences.
 */
#include "collab/CCollabParts.h"
#include "app/CDocumentHost.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "collab/CCollabICE.h"
#include "collab/CCollabManager.h"
#include "collab/CPV6CollabNotificationManager.h"
#include "ui/ZER3AVAzoride.h"

namespace {

CHFMApp::PartsMaker s_pfnInner = nullptr;

std::unique_ptr<CBackboneParts> MakeParts()
{
    // Without an earlier maker the plain parts become the inner ones, so m_pInner has an object to
    // call.
    return std::make_unique<CCollabParts>(s_pfnInner ? s_pfnInner() : std::make_unique<CBackboneParts>());
}

} // namespace

CCollabParts::CCollabParts(std::unique_ptr<CBackboneParts> inner) : m_pInner(std::move(inner)) {}

void CCollabParts::InstallLayer()
{
    // A second installation would store MakeParts as its own inner maker, and it would then call
    // itself without end.
    if (CHFMApp::GetPartsMaker() == &MakeParts)
        return;
    s_pfnInner = CHFMApp::GetPartsMaker();
    CHFMApp::SetPartsMaker(&MakeParts);
    CCollabICE::InstallLinkMaker();
    ZER3AVAzoride::SetCollabNotificationsMaker(&CPV6CollabNotificationManager::Make);
}

CCollabManager* CCollabParts::Manager()
{
    // Looked up afresh on each call; null while no backbone is registered or its module is of
    // another class.
    const CHFMBackbone* backbone = CHFMBackbone::Registered();
    return backbone ? dynamic_cast<CCollabManager*>(backbone->Module(CHFMBackbone::kCollab)) : nullptr;
}

std::unique_ptr<CBackboneModule> CCollabParts::NewModule(int module)
{
    if (module == CHFMBackbone::kCollab)
        return std::make_unique<CCollabManager>();
    return m_pInner->NewModule(module);
}

void CCollabParts::ReadPreferences(CPV3PersistencyManager& prefs)
{
    m_pInner->ReadPreferences(prefs);
    if (CCollabManager* manager = Manager())
        manager->ReadPreferences(prefs);
}

void CCollabParts::WritePreferences(gCStream& records)
{
    m_pInner->WritePreferences(records);
    if (CCollabManager* manager = Manager())
        (void)manager->WritePreferences(records);
}
