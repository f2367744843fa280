#pragma once
#include "base/gCString.h"
#include "ui/CPV3UIBaseObject.h"
#include <cstdint>
#include <memory>
#include <vector>

class CPV3SharingModule;
class CPV3SharingModuleData;

// The registry of sharing modules, found by their type: it owns them, and
// keeps the modules waiting for authorisation.
class CPV3SharingManager : public CPV3UIBaseObject {
public:
    CPV3SharingManager();
    ~CPV3SharingManager() override;

    // Takes a module into the registry: 0, or 6 for none.
    int RegisterModule(CPV3SharingModule* module);
    // The first module registered with that type, or none.
    CPV3SharingModule* ModuleByType(int32_t type) const;
    int IsValidModule(int32_t type) const { return ModuleByType(type) != nullptr; }
    // 0 when a module has the type, else 6.
    int SharingModuleSelected(int32_t type) const;
    // That module's ClearAuthorisation, or 6 when no module has the type.
    int DeauthoriseModule(int32_t type);
    // 6 for no data or no module of the type (the caller keeps the data);
    // else the module's PostData, which takes the data.
    int PostDataViaModule(int32_t type, CPV3SharingModuleData* data);
    // Adds the module to the waiting list unless it is none or there already: 0.
    int RegisterModuleAwaitingAuthorisation(CPV3SharingModule* module);
    // Takes the module, and every empty entry, out of the waiting list: 0.
    int RemoveModuleAwaitingAuthorisation(CPV3SharingModule* module);
    bool IsAwaitingAuthorisation(const CPV3SharingModule* module) const;
    size_t AwaitingCount() const { return m_aAwaiting.size(); }
    // Keeps the second text as the last result when a module is given and
    // the first text is not empty.
    void ReportPostDataResults(CPV3SharingModule* module, const gCString& first, const gCString& second);
    const gCString& LastPostResult() const { return m_sLastResult; }

    // The places of the concrete services; none exist, so: 24, none, 24, 0.
    int SetupManager() { return kNoServices; }
    CPV3SharingModule* CreateModule(int32_t type) { return nullptr; }
    int CreateSharingMenu() { return kNoServices; }
    int AuthorisationEntry() { return 0; }

private:
    static constexpr int kNoServices = 24;

    std::vector<std::unique_ptr<CPV3SharingModule>> m_aModules;
    std::vector<CPV3SharingModule*> m_aAwaiting;
    gCString m_sLastResult;
};
