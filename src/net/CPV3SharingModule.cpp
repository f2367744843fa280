/*
 * Carries a post through authorisation to sending. PostData stores the data and calls Authorise if
 * needed; a later PostData(nullptr) sends what is pending. SetupModule supplies the manager, which
 * must outlive the module because the destructor calls back into it.
 */
#include "net/CPV3SharingModule.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "net/CPV3SharingManager.h"
#include <new>

CPV3SharingModule::~CPV3SharingModule()
{
    if (m_pManager)
        m_pManager->RemoveModuleAwaitingAuthorisation(this);
}

int CPV3SharingModule::SetupModule(CPV3SharingManager* manager)
{
    if (!manager)
        return kErrBadParam;
    m_pManager = manager;
    m_pRequirements.reset(new (std::nothrow) CPV3SharingModuleRequirements);
    if (!m_pRequirements)
        return kErrCreateObject;
    return SetupLocalModule();
}

int CPV3SharingModule::Authorise()
{
    if (IsAuthorised())
        return kErrNone;
    // Listed before the hook runs: answer 0 leaves the module waiting, while 2 (done, returned as
    // 0) and failures take it off again.
    if (m_pManager)
        m_pManager->RegisterModuleAwaitingAuthorisation(this);
    const int r = LocalAuthorise();
    if (r == kErrNone)
        return kErrNone;
    if (m_pManager)
        m_pManager->RemoveModuleAwaitingAuthorisation(this);
    return r == kAuthorisationDone ? kErrNone : r;
}

int CPV3SharingModule::PostData(CPV3SharingModuleData* data)
{
    if (data) {
        // Resetting to the pointer already held would delete the object still in use, so
        // PendingData() may be passed back in.
        if (data != m_pData.get())
            m_pData.reset(data);
    } else if (!m_pData) {
        return kErrBadParam;
    }
    if (!IsAuthorised())
        return Authorise(), kErrNone;
    if (m_pManager)
        m_pManager->RemoveModuleAwaitingAuthorisation(this);
    const int r = LocalPostData();
    // Dropped whatever LocalPostData answered, so a failed post needs its data supplied again.
    m_pData.reset();
    return r;
}

// The module writes its record into a stream of its own, which is then
// carried into the given one.
int CPV3SharingModule::WritePersistencyData(gCStream* stream)
{
    gCMemFile record;
    const int r = WriteLocalPersistencyData(&record);
    if (r || !stream || record.Length() == 0)
        return r;
    return stream->WriteBlock(record.Data(), record.Length());
}
