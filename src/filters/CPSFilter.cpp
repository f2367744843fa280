// Running one filter: the selectors in their order, the outcome, and the
// errors shown to the user.
#include "filters/CPSFilter.h"
#include "base/ErrorCodes.h"
#include "base/gCMemory.h"
#include "base/gCProgress.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "filters/CPSFilterPluginManager.h"
#include "filters/CPSFilterRunState.h"
#include "filters/CPSPreviewPixels.h"
#include "framework/ErrorReport.h"
#include "platform/PlatformModule.h"
#include <algorithm>
#include <climits>

namespace {

int32_t s_nNextID = 1;

// The free memory a plug-in is told of, within 32 bits.
int32_t FreeSpace()
{
    return int32_t(std::clamp<int64_t>(gCMemory::FreeSpaceProc(), 0, INT32_MAX));
}

bool Empty(const Rect16& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

bool Empty(const VRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

} // namespace

SFilterRunState& SFilterRunState::Get()
{
    static SFilterRunState state;
    return state;
}

CPSFilter::CPSFilter() : m_nID(s_nNextID++)
{
    for (int i = 0; i < 7; ++i) {
        m_aCases[i * 4] = 1;
        m_aCases[i * 4 + 1] = 1;
    }
}

CPSFilter* CPSFilter::Current()
{
    return SFilterRunState::Get().pCurrent;
}

FilterRecord& CPSFilter::Record()
{
    return SFilterRunState::Get().record;
}

int32_t CPSFilter::Channels() const
{
    return m_pTarget && m_pTarget->m_nBitsPerChannel > 0 ? m_pTarget->m_nBitsPerPixel / m_pTarget->m_nBitsPerChannel
                                                         : 0;
}

void CPSFilter::CleanGlobalBuffers()
{
    FilterRecord& record = Record();
    if (record.parameters)
        filtersuites::DisposeHandle(record.parameters);
    record.parameters = nullptr;
}

int CPSFilter::MapMacError(int error)
{
    switch (error) {
    case noErr:
        return kErrNone;
    case userCanceledErr:
        return kErrCancelled;
    case memFullErr:
    case nilHandleErr:
    case memWZErr:
        return kErrOutOfMemory;
    case paramErr:
        return kErrBadParam;
    case openErr:
        return kErrFileOpen;
    case readErr:
    case writErr:
    case dskFulErr:
    case ioErr:
    case eofErr:
    case fnfErr:
    case fLckdErr:
    case vLckdErr:
        return kErrFileReadWrite;
    default:
        return kErrGeneric;
    }
}

int CPSFilter::ReportMacError(int error, const gCString& detail)
{
    const int code = MapMacError(error);
    if (code != kErrNone && code != kErrCancelled)
        ReportError(code, detail);
    return code;
}

bool CPSFilter::RequestsPixels() const
{
    const SFilterRunState& s = SFilterRunState::Get();
    if (s.bigDocument.PluginUsing32BitCoordinates)
        return !Empty(s.bigDocument.inRect32) || !Empty(s.bigDocument.outRect32) || !Empty(s.bigDocument.maskRect32);
    return !Empty(s.record.inRect) || !Empty(s.record.outRect) || !Empty(s.record.maskRect);
}

int CPSFilter::Call(PluginEntryProc entry, int16_t selector, intptr_t& data)
{
    int16_t result = 0;
    entry(selector, &Record(), &data, &result);
    return result;
}

int CPSFilter::ApplyFilter(CPluginFilterTargetInfo& target, int repeat, CPSFilterPluginManager& manager)
{
    SFilterRunState& s = SFilterRunState::Get();
    if (s.pCurrent)
        return kErrBadParam; // a plug-in asked for a second run from inside the first
    s.pCurrent = this;
    m_pManager = &manager;
    m_pTarget = &target;
    m_fAbort = 0;
    m_fNotLoaded = 0;
    target.m_fPlanar = 0;
    const int32_t bpp = target.m_nBitsPerPixel, bpc = target.m_nBitsPerChannel;
    m_fGray = bpp == 8 || bpp == 16 || (bpp == 32 && bpc == 16);
    m_fAlpha = !(bpp == 8 || (bpp == 16 && bpc == 16));
    m_nPixelFormat = bpp == 64 ? 3 : !m_fGray ? 2 : bpc == 16 ? 1 : 0;
    if (!repeat) {
        if (manager.LastFilterID() != m_nID)
            CleanGlobalBuffers();
        Handle kept = s.record.parameters;
        s.record = FilterRecord{};
        s.record.parameters = kept;
        s.bigDocument = BigDocumentStruct{};
    }
    SetupPhotoshopStructures(target);
    CPSFilterPluginDLL* dll = manager.DLL(m_nDLLIndex);
    void* module = dll ? dll->Load() : nullptr;
    if (!module) {
        m_fNotLoaded = 1;
        EndRun();
        return kErrBadParam;
    }
    auto entry = reinterpret_cast<PluginEntryProc>(platform::ModuleSymbol(module, m_sEntry.Utf8().c_str()));
    if (!entry) {
        m_fNotLoaded = 1;
        EndRun();
        return kErrInvalidObject;
    }
    intptr_t data = 0;
    const int result = RunSelectors(entry, repeat, data);
    return Outcome(result);
}

int CPSFilter::RunSelectors(PluginEntryProc entry, int repeat, intptr_t& data)
{
    SFilterRunState& s = SFilterRunState::Get();
    s.record.inRect = s.record.outRect = s.record.maskRect = Rect16{};
    s.bigDocument.inRect32 = s.bigDocument.outRect32 = s.bigDocument.maskRect32 = VRect{};
    if (!repeat)
        if (const int result = Call(entry, filterSelectorParameters, data))
            return result;
    s.record.maxSpace = FreeSpace();
    if (const int result = Call(entry, filterSelectorPrepare, data))
        return result;
    // Computed in 64 bits: a large layer's need does not wrap.
    const int64_t need = int64_t(m_pTarget->m_nWidth) * m_pTarget->m_nHeight * s.record.planes * 16 +
                         std::max<int32_t>(s.record.bufferSpace, 0);
    s.record.maxSpace = int32_t(std::clamp<int64_t>(std::max<int64_t>(need, FreeSpace()), 0, INT32_MAX));
    if (const int result = Call(entry, filterSelectorStart, data))
        return result;
    int loop = noErr;
    while (RequestsPixels() && !m_fAbort) {
        if (const int rc = LockFilterRecordMapsFromTarget()) {
            loop = rc == kErrBadParam ? int(paramErr) : int(memFullErr);
            break;
        }
        loop = Call(entry, filterSelectorContinue, data);
        if (loop != noErr || m_fAbort)
            break;
    }
    const int finish = Call(entry, filterSelectorFinish, data);
    if (finish != noErr && finish != memFullErr)
        return finish;
    // A loop that ended on an error ends the run with it once finish ran.
    return loop;
}

int CPSFilter::Outcome(int result)
{
    SFilterRunState& s = SFilterRunState::Get();
    if (result == 1 || (result != noErr && m_fAbort))
        result = userCanceledErr;
    gCString detail;
    if (const uint8_t* text = s.record.errorString; text && text[0])
        (void)detail.CopyStringFromBuffer(reinterpret_cast<const char*>(text + 1), text[0]);
    EndRun();
    if (result == userCanceledErr || m_fAbort)
        return kErrCancelled;
    if (result == noErr)
        return kErrNone;
    CleanGlobalBuffers();
    return ReportMacError(result, detail);
}

void CPSFilter::EndRun()
{
    SFilterRunState& s = SFilterRunState::Get();
    s.custom.clear();
    s.pProgress.reset();
    pluginpreview::Forget();
    if (CPSFilterPluginDLL* dll = m_pManager ? m_pManager->DLL(m_nDLLIndex) : nullptr)
        dll->Unload();
    s.pCurrent = nullptr;
}

CPSChannelDesc* CPSFilter::CreateCustomChannel(const VRect& rect, int32_t depth)
{
    if ((depth != 8 && depth != 16) || Empty(rect))
        return nullptr;
    auto& custom = SFilterRunState::Get().custom;
    auto slot = std::find(custom.begin(), custom.end(), nullptr);
    const size_t n = size_t(slot - custom.begin());
    if (n > 0xFF)
        return nullptr;
    auto channel = std::make_unique<CPSChannelDesc>();
    gCString name;
    name = u"Custom";
    if (channel->Setup(rect, depth, 0, CPSChannelDesc::kFirstCustomPort + uint32_t(n), false, name) != kErrNone)
        return nullptr;
    CPSChannelDesc* made = channel.get();
    if (slot == custom.end())
        custom.push_back(std::move(channel));
    else
        *slot = std::move(channel);
    return made;
}

void CPSFilter::DeleteCustomChannel(CPSChannelDesc* channel)
{
    auto& custom = SFilterRunState::Get().custom;
    if (!channel || !channel->IsCustom())
        return;
    const size_t n = channel->PortID() - CPSChannelDesc::kFirstCustomPort;
    if (n < custom.size() && custom[n].get() == channel)
        custom[n].reset();
}
