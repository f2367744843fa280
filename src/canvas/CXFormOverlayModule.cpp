/*
 * Ties the overlay's life to the backbone module and turns numbered data requests into calls on
 * it. Construction installs the overlay for the canvases, and destruction removes it. Requests
 * with missing or too small data return kErrNone and leave the buffer untouched, so the return
 * code does not show whether a value was written.
 */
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
    // Another overlay may have been installed since; that one must stay.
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
    // No buffer is read here: size itself carries the flag, nonzero passing true to EndEdit.
    case kDataEndTransform:
        // The transform ends once; whoever else hears the end finds it over.
        if (set)
            m_Overlay.EndEdit(size != 0);
        return kErrNone;
    case kDataCommit:
    case kDataDocumentChanged:
        if (set)
            m_Overlay.EndEdit(true);
        // Comes after EndEdit, so the edit ends while the overlay still has its canvas.
        if (id == kDataDocumentChanged)
            m_Overlay.SetCanvas(nullptr);
        return kErrNone;
    case kDataPixelSnap:
        if (data && size >= int64_t(sizeof(int32_t))) {
            auto* value = static_cast<int32_t*>(const_cast<void*>(data));
            // Any nonzero value is stored as 1, so setting 5 reads back as 1.
            if (set)
                m_Overlay.m_fPixelSnap = *value ? 1 : 0;
            else
                *value = m_Overlay.m_fPixelSnap;
        }
        return kErrNone;
    case kDataStep:
        return set ? xformsteps::Step(m_Overlay, int32_t(size)) : int(kErrNone);
    default:
        return kErrNone;
    }
}
