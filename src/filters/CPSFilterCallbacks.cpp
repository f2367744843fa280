// The procedures a running plug-in calls directly through its record:
// the abort test, progress, the state advance and colour services.
#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "filters/CPSFilter.h"
#include "filters/CPSFilterRunState.h"
#include "filters/CPSPreviewPixels.h"
#include "framework/CAppBase.h"
#include "platform/PlatformBackend.h"
#include <new>
#include <vector>

namespace {

constexpr uint32_t kEscapeKey = 27;

// Escape held, or a press of Escape or Ctrl+period waiting: while a filter
// reports progress the user's input is held back, so the press is looked
// for in the queue rather than waited for.
bool UserCancels()
{
    platform::PlatformBackend& desktop = platform::PlatformBackend::Get();
    return desktop.Input().IsKeyNumberDown(kEscapeKey) || desktop.TakeQueuedUserCancel();
}

int16_t TestAbort()
{
    CPSFilter* filter = CPSFilter::Current();
    if ((filter && filter->m_fAbort) || UserCancels())
        return 1;
    // A pass of the application loop keeps the window alive and lets a
    // press of Escape arrive for the next test.
    if (CAppBase::m_pApp)
        (void)CAppBase::m_pApp->LoopHeart(0);
    return UserCancels() ? 1 : 0;
}

void Progress(int32_t done, int32_t total)
{
    SFilterRunState& s = SFilterRunState::Get();
    CPSFilter* filter = s.pCurrent;
    if (!filter)
        return;
    if (!s.pProgress)
        s.pProgress = std::make_unique<gCProgress>(total > 0 ? total : 1, filter->m_sName, gCProgress::kBar);
    if (s.pProgress->SetPos(done, total > 0 ? total : -1) == kErrCancelled || TestAbort())
        filter->m_fAbort = 1;
}

void Host(int16_t, intptr_t*) {}

int16_t ProcessEvent(void*)
{
    return 0;
}

OSErr AdvanceState()
{
    CPSFilter* filter = CPSFilter::Current();
    if (!filter)
        return paramErr;
    if (filter->m_fAbort)
        return userCanceledErr;
    return filter->LockFilterRecordMapsFromTarget() ? OSErr(memFullErr) : OSErr(noErr);
}

OSErr ColorServices(ColorServicesInfo* info)
{
    if (!info || info->infoSize <= 55)
        return paramErr;
    const OSErr result = info->selector == 0 && !filtersuites::FindSmallSuite("Photoshop ColorSpace Suite for Plug-ins", 1)
                             ? OSErr(paramErr)
                             : OSErr(noErr);
    info->resultGamutInfoValid = 0;
    return result;
}

// A plug-in's preview goes into the main window at the place it names
// (the drawing context it passes is its own business), until the window is
// drawn again.
OSErr DisplayPixels(const PSPixelMap* source, const VRect* rect, int32_t row, int32_t column, void*)
{
    if (!source)
        return paramErr;
    const VRect area = rect ? *rect : source->bounds;
    std::vector<uint32_t> pixels;
    try {
        if (!pluginpreview::Compose(*source, area, row, column, pixels))
            return paramErr;
    } catch (const std::bad_alloc&) {
        return memFullErr;
    }
    pluginpreview::Show(pixels, area.right - area.left, area.bottom - area.top, row, column);
    return noErr;
}

OSErr GetPropertyObsolete(uint32_t, uint32_t, int32_t, intptr_t*, Handle*)
{
    return errNotImplemented;
}

} // namespace

namespace filtersuites {

void FillDirectCallbacks(FilterRecord& record)
{
    record.abortProc = &TestAbort;
    record.progressProc = &Progress;
    record.hostProc = &Host;
    record.processEvent = &ProcessEvent;
    record.displayPixels = &DisplayPixels;
    record.advanceState = &AdvanceState;
    record.colorServices = &ColorServices;
    record.getPropertyObsolete = &GetPropertyObsolete;
}

} // namespace filtersuites
