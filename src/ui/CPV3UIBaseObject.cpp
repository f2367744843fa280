#include "ui/CPV3UIBaseObject.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"

CPV3UIBaseObject::CPV3UIBaseObject()
{
    RegisterSelf();
}

CPV3UIBaseObject::~CPV3UIBaseObject()
{
    UnregisterSelf();
}

int CPV3UIBaseObject::RegisterSelf()
{
    m_pUIManager = ZER3AVAzoride::Current();
    if (m_pUIManager)
        m_pUIManager->RegisterTarget(this);
    return kErrNone;
}

int CPV3UIBaseObject::UnregisterSelf()
{
    // The manager may have gone first; only the one that is still current is told.
    if (m_pUIManager && m_pUIManager == ZER3AVAzoride::Current())
        m_pUIManager->RemoveTarget(this);
    m_pUIManager = nullptr;
    return kErrNone;
}
