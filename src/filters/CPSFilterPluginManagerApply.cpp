// Applying a filter to a layer: the layers lend it, the filter runs, and
// the layers take the result back as one undo step or drop it.
#include "base/ErrorCodes.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "filters/CPSFilterPluginManager.h"
#include "filters/CPSFilterRunState.h"
#include "framework/ErrorReport.h"
#include "framework/gCCmdTarget.h"
#include "ui/CModalScope.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <memory>

namespace {

constexpr int kDataEndTransform = int(0xFF00114F);
constexpr int kDataFilterPrepare = int(0xFF0010EA);
constexpr int kDataFilterFinish = int(0xFF0010EC);

// While a filter runs, the window's content takes no press: the plug-in
// has the program to itself, and its progress shows above it.
std::unique_ptr<CModalScope> ModalContent()
{
    auto* backdrop = ZER3AVAzoride::Current() ? ZER3AVAzoride::Current()->MainBackdrop() : nullptr;
    if (!backdrop || backdrop->ChildCount() < 1)
        return nullptr;
    return std::make_unique<CModalScope>(backdrop->Child(0));
}

} // namespace

int CPSFilterPluginManager::Apply(const void* data)
{
    if (!data)
        return kErrNone;
    CPluginFilterStartInfo start = *static_cast<const CPluginFilterStartInfo*>(data);
    (void)SetBackboneData(kDataEndTransform, this, 1);
    CShowSystemCursor arrow;
    const bool repeat = start.nFilterID == -1;
    if (repeat) {
        start.nFilterID = m_nLastFilterID;
        if (start.nFilterID == -1)
            return kErrNone;
    }
    return ApplyFilter(start, repeat ? 1 : 0);
}

int CPSFilterPluginManager::ApplyFilter(CPluginFilterStartInfo& start, int repeat)
{
    CPSFilter* filter = FilterByID(start.nFilterID);
    // One run at a time: a request from inside a run (the application loop
    // runs while a plug-in tests for a cancel) must not take its layer.
    if (!filter || CPSFilter::Current())
        return kErrBadParam;
    const bool selection = start.fSelectionPresent != 0;
    const int filterCase = selection ? (filter->m_aCases[4 * 4] ? 5 : 2) : (filter->m_aCases[3 * 4] ? 4 : 1);
    CPluginFilterTargetInfo info;
    info.m_nLayerIndex = int32_t(start.nLayerIndex);
    info.m_nFilterIdentity = filter->m_nID;
    info.m_fKeepPixels = 1;
    info.m_nDataHandling = filter->m_aCases[(filterCase - 1) * 4];
    info.m_fColourOnly = filter->m_aCases[3 * 4 + 1] == 0 && filter->m_aCases[4 * 4 + 1] == 0 ? 1 : 0;
    info.m_fAutoMask = 1;
    info.m_fPlanar = 0;
    (void)GetBackboneData(kDataFilterPrepare, &info, sizeof info);
    if (info.m_nWidth < 1 || info.m_nHeight < 1)
        return kErrNone; // nothing to filter: the layers said why
    int rc = kErrNone;
    try {
        std::unique_ptr<CModalScope> modal = ModalContent();
        rc = filter->ApplyFilter(info, repeat, *this);
    } catch (...) {
        // A plug-in (or the host under it) gave up by throwing: its result
        // is dropped and it does not become the filter to repeat.
        filter->EndRun();
        info.m_nWidth = info.m_nHeight = 0;
        (void)SetBackboneData(kDataFilterFinish, &info, sizeof info);
        return kErrGeneric;
    }
    // A file or entry point that went missing leaves nothing to merge.
    if (rc == kErrCancelled || filter->m_fAbort || filter->m_fNotLoaded)
        info.m_nWidth = info.m_nHeight = 0;
    info.m_nDataHandling = filter->m_aCases[(filterCase - 1) * 4 + 1];
    info.m_fAutoMask = CPSFilter::Record().autoMask;
    const int merged = SetBackboneData(kDataFilterFinish, &info, sizeof info);
    if (filter->m_fNotLoaded)
        return rc; // the caller tells the user
    m_nLastFilterID = filter->m_nID;
    return merged;
}
