/*
 * Routes calls to sharing modules by type number. The first match wins, so a second module of the
 * same type is stored but not reached by type. The waiting list is separate from the owning list:
 * it holds plain pointers, which modules add and remove themselves as they authorise, and remove
 * again in their destructors.
 */
#include "net/CPV3SharingManager.h"
#include "base/ErrorCodes.h"
#include "net/CPV3SharingModule.h"
#include <algorithm>

CPV3SharingManager::CPV3SharingManager() = default;

// The modules go first, while the list they leave on the way still stands.
CPV3SharingManager::~CPV3SharingManager()
{
    // Members are destroyed in reverse order of declaration, so without this m_aAwaiting would be
    // gone when the modules' destructors call RemoveModuleAwaitingAuthorisation.
    m_aModules.clear();
}

int CPV3SharingManager::RegisterModule(CPV3SharingModule* module)
{
    if (!module)
        return kErrBadParam;
    // Each entry deletes its module, so the same pointer must not be registered twice.
    m_aModules.emplace_back(module);
    return kErrNone;
}

CPV3SharingModule* CPV3SharingManager::ModuleByType(int32_t type) const
{
    for (const auto& module : m_aModules)
        if (module->ModuleType() == type)
            return module.get();
    return nullptr;
}

int CPV3SharingManager::SharingModuleSelected(int32_t type) const
{
    return ModuleByType(type) ? kErrNone : kErrBadParam;
}

int CPV3SharingManager::DeauthoriseModule(int32_t type)
{
    CPV3SharingModule* module = ModuleByType(type);
    return module ? module->ClearAuthorisation() : kErrBadParam;
}

int CPV3SharingManager::PostDataViaModule(int32_t type, CPV3SharingModuleData* data)
{
    CPV3SharingModule* module = ModuleByType(type);
    // Null data is refused here, although the module's own PostData reads it as a request to send
    // the pending data; that retry has to be made on the module.
    if (!data || !module)
        return kErrBadParam;
    return module->PostData(data);
}

int CPV3SharingManager::RegisterModuleAwaitingAuthorisation(CPV3SharingModule* module)
{
    if (module && !IsAwaitingAuthorisation(module))
        m_aAwaiting.push_back(module);
    return kErrNone;
}

int CPV3SharingManager::RemoveModuleAwaitingAuthorisation(CPV3SharingModule* module)
{
    m_aAwaiting.erase(std::remove_if(m_aAwaiting.begin(), m_aAwaiting.end(),
                                     [module](CPV3SharingModule* m) { return !m || m == module; }),
                      m_aAwaiting.end());
    return kErrNone;
}

bool CPV3SharingManager::IsAwaitingAuthorisation(const CPV3SharingModule* module) const
{
    return std::find(m_aAwaiting.begin(), m_aAwaiting.end(), module) != m_aAwaiting.end();
}

void CPV3SharingManager::ReportPostDataResults(CPV3SharingModule* module, const gCString& first,
                                               const gCString& second)
{
    if (module && !first.IsEmpty())
        m_sLastResult = second;
}
