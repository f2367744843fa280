#include "canvas/CXFormOverlayModule.h"

#include <cstring>

#include "base/ErrorCodes.h"
#include "canvas/XFormOverlaySteps.h"

CXFormOverlayModule::CXFormOverlayModule()
{
    CXFormOverlayManager::Install(&m_Overlay);
}

CXFormOverlayModule::~CXFormOverlayModule()
{
    if (CXFormOverlayManager::Current() == &m_Overlay)
        CXFormOverlayManager::Install(nullptr);
}

int CXFormOverlayModule::ProcessData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kDataTransformActive:
        if (set || !data || size < int64_t(sizeof(int32_t)))
            return kErrNone;
        {
            const int32_t active = m_Overlay.IsAttached() ? 1 : 0;
            std::memcpy(const_cast<void*>(data), &active, sizeof active);
        }
        return kErrNone;
    case kDataOverlay:
        if (set || !data || size < int64_t(sizeof(void*)))
            return kErrNone;
        {
            CXFormOverlayManager* overlay = &m_Overlay;
            std::memcpy(const_cast<void*>(data), &overlay, sizeof overlay);
        }
        return kErrNone;
    case kDataEndTransform:
        // The transform ends once; whoever else hears the end finds it over.
        if (set && m_Overlay.IsAttached())
            (void)m_Overlay.Change(m_Overlay.Params(), size ? CXFormOverlayManager::kStateApply
                                                             : CXFormOverlayManager::kStateCancel);
        return kErrNone;
    case kDataStep:
        return set ? xformsteps::Step(m_Overlay, int32_t(size)) : int(kErrNone);
    default:
        return kErrNone;
    }
}
