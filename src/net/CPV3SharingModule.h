#pragma once
#include "base/gCString.h"
#include "net/CPV3SharingModuleData.h"
#include "ui/CPV3UIBaseObject.h"
#include <cstdint>
#include <memory>

class CPV3SharingManager;
class gCStream;

// What a module needs of the service it posts to; filled by concrete modules.
class CPV3SharingModuleRequirements {
public:
    virtual ~CPV3SharingModuleRequirements() = default;
};

// One way of posting data to an online service. Every module follows the
// same protocol: it is authorised first, the data waits while authorisation
// is outstanding, then it is posted and dropped. A concrete module sets its
// type and fills the hooks; the base is authorised at once and posts nothing.
class CPV3SharingModule : public CPV3UIBaseObject {
public:
    // LocalAuthorise's answer when authorisation is done.
    static constexpr int kAuthorisationDone = 2;

    // Leaves the manager's list of modules awaiting authorisation.
    ~CPV3SharingModule() override;

    // 6 without a manager; else the result of SetupLocalModule.
    int SetupModule(CPV3SharingManager* manager);
    // 0 once authorised or while authorisation goes on in the background;
    // else LocalAuthorise's failure.
    int Authorise();
    // Takes the data (none: the pending data again) and posts it once
    // authorised: 0 while it waits for authorisation, else LocalPostData's
    // answer; 6 with no data at all.
    int PostData(CPV3SharingModuleData* data);
    // The module's record (WriteLocalPersistencyData), appended to the stream.
    int WritePersistencyData(gCStream* stream);

    int32_t ModuleType() const { return m_nType; }
    CPV3SharingManager* Manager() const { return m_pManager; }
    CPV3SharingModuleData* PendingData() const { return m_pData.get(); }

    virtual int SetupLocalModule() { return 0; }
    virtual gCString GetMenuTitle() { return {}; }
    virtual int LocalAuthorise() { return 0; }
    virtual int IsAuthorised() { return 1; }
    virtual int ClearAuthorisation() { return 0; }
    virtual int AuthorisationReceived(void* answer) { return 0; }
    virtual int LocalPostData() { return 0; }
    virtual int WriteLocalPersistencyData(gCStream* stream) { return 0; }

protected:
    int32_t m_nType = 0;

private:
    CPV3SharingManager* m_pManager = nullptr;
    std::unique_ptr<CPV3SharingModuleRequirements> m_pRequirements;
    std::unique_ptr<CPV3SharingModuleData> m_pData;
};
