/*
 * Puts the filter plug-in host into the backbone's parts and leaves the other modules to the
 * wrapped parts. InstallLayer swaps MakeParts in for the current maker, which MakeParts then calls
 * for the parts to wrap. ReadPreferences keeps the stored folders for a host that NewModule makes
 * later and also hands them to one already running.
 */
#include "filters/CFilterParts.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "app/CPV3FileLocationManager.h"
#include "filters/CPSFilterPluginManager.h"

namespace {

CHFMApp::PartsMaker s_pfnInner = nullptr;
// The file location of the plug-in folders.
constexpr uint32_t kPluginFolders = 0xFF004110u;

std::unique_ptr<CBackboneParts> MakeParts()
{
    return std::make_unique<CFilterParts>(s_pfnInner ? s_pfnInner() : nullptr);
}

} // namespace

void CFilterParts::InstallLayer()
{
    // Installing twice in a row would store MakeParts as its own inner maker, and it would call
    // itself without end.
    if (CHFMApp::GetPartsMaker() == &MakeParts)
        return;
    s_pfnInner = CHFMApp::GetPartsMaker();
    CHFMApp::SetPartsMaker(&MakeParts);
}

CPSFilterPluginManager* CFilterParts::Manager()
{
    const CHFMBackbone* backbone = CHFMBackbone::Registered();
    // Null also when the plug-ins module is of another type.
    return backbone ? dynamic_cast<CPSFilterPluginManager*>(backbone->Module(CHFMBackbone::kPlugins)) : nullptr;
}

std::unique_ptr<CBackboneModule> CFilterParts::NewModule(int module)
{
    if (module == CHFMBackbone::kPlugins) {
        auto host = std::make_unique<CPSFilterPluginManager>();
        host->SetFolders(m_aStoredFolders);
        gCFolderRef application, user;
        (void)CPV3FileLocationManager::GetAppFolderForID(kPluginFolders, &application, 1);
        (void)CPV3FileLocationManager::GetUserFolderForID(kPluginFolders, &user, 1);
        host->SetPluginFolders(application.Reference(), user.Reference());
        (void)host->SetupManager();
        return host;
    }
    return CWrappedBackboneParts::NewModule(module);
}

void CFilterParts::ReadPreferences(CPV3PersistencyManager& prefs)
{
    CWrappedBackboneParts::ReadPreferences(prefs);
    m_aStoredFolders = CPSFilterPluginManager::ReadPersistencyData(prefs);
    if (CPSFilterPluginManager* manager = Manager())
        manager->SetFolders(m_aStoredFolders);
}

void CFilterParts::WritePreferences(gCStream& records)
{
    CWrappedBackboneParts::WritePreferences(records);
    // Without a running host no folders are written.
    if (CPSFilterPluginManager* manager = Manager())
        (void)manager->WritePersistencyData(records);
}
