// The tracing image's keeper on a document canvas: its data ids.
#include "stencils/CTracingManager.h"
#include "app/CCollabAsset.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderView.h"
#include "raster/CImage.h"
#include "ui/DialogSupport.h"
#include <cmath>
#include <cstring>

namespace {

// A record the sender's value points to: exactly the value's bytes.
template <class T> bool ReadRecord(const void* data, int64_t size, T& v)
{
    // FlagOf tells a record from a plain value by this exact size match. On failure v keeps what
    // it held, so a setting read straight into the definition stays unchanged.
    if (!data || size != int64_t(sizeof(T)))
        return false;
    std::memcpy(&v, data, sizeof(T));
    return true;
}

// Answers a query by filling the asker's buffer, which arrives as const because setting and
// getting share one parameter. A larger buffer gets just its first sizeof(T) bytes written; a
// smaller one stays untouched.
template <class T> int WriteRecord(const void* data, int64_t size, const T& v)
{
    if (!data || size < int64_t(sizeof(T)))
        return kErrBadParam;
    std::memcpy(const_cast<void*>(data), &v, sizeof(T));
    return kErrNone;
}

// A flag set either as a record or, from a command, as the value itself
// (the data then names the sender).
int32_t FlagOf(const void* data, int64_t size)
{
    int32_t v = 0;
    // With data and a size of 4 the record counts, otherwise the size is the flag:
    // SetBackboneData(kDataVisible, nullptr, 1) has no data and gives 1.
    return ReadRecord(data, size, v) ? v : int32_t(size);
}

std::unique_ptr<CCanvasTracing> Make(CCanvas& canvas)
{
    return std::make_unique<CTracingManager>(canvas);
}

} // namespace

CTracingManager::CTracingManager(CCanvas& canvas) : m_pCanvas(&canvas) {}

CTracingManager::~CTracingManager()
{
    // The overlay may still be attached to this manager, so it has to let go before the object is
    // destroyed.
    if (CXFormOverlayManager* overlay = CXFormOverlayManager::Current())
        overlay->DetachFrom(this, 0);
    // A question about a named file must not answer a manager that is gone.
    dialogs::AnnounceGone(this);
}

// Canvases then get their manager through Make, and UseAsset is registered for kTracing, the type
// SendToChatContact gives its assets.
void CTracingManager::InstallLayer()
{
    CCanvasTracing::SetMaker(&Make);
    CCollabAsset::SetUser(CCollabAsset::kTracing, &UseAsset);
}

void CTracingManager::Rerender(bool shownOnly)
{
    // A caller that has just hidden the image must pass false: m_fVisible is already 0 by then,
    // and the old veil still has to be cleared from the view.
    if (!m_Def.m_pImage || (shownOnly && !m_Def.m_fVisible) || !m_pCanvas->CanvasWidget())
        return;
    m_pCanvas->RenderView().Updater().InvalidateVCanvasClient(1);
}

// A nonzero set applies data, zero fetches into it; what data points to and what size means depend
// on the id. Unknown ids return kErrNone.
int CTracingManager::ProcessData(int id, const void* data, int64_t size, int set)
{
    switch (id) {
    case kDataLoad:
        return set ? LoadCloneSource(static_cast<gCStream*>(const_cast<void*>(data))) : int(kErrNone);
    case kDataImage:
        return set ? CloneSourceChanged(static_cast<const CImage*>(data)) : int(kErrNone);
    case kDataRemove:
        return set ? CloneSourceChanged(nullptr) : int(kErrNone);
    case kDataVisible:
        return set ? SetVisible(data, size) : WriteRecord(data, size, m_Def.m_fVisible);
    case kDataImagePointer:
        // Hands out the bare pointer while m_Def keeps ownership, so it is valid only until the
        // image is replaced or removed.
        return set ? int(kErrNone) : WriteRecord(data, size, static_cast<CImage*>(m_Def.m_pImage.get()));
    case kDataCloneColour:
    case kDataFitMode:
    case kDataOpacity:
    case kDataScale:
    case kDataValue4:
    case kDataOffset:
    case kDataName:
        return set ? SetSetting(id, data, size) : GetSetting(id, data, size);
    case kDataDefinition:
        if (set)
            return SetDefinition(static_cast<const CTracingImageDef*>(data));
        if (auto* def = static_cast<CTracingImageDef*>(const_cast<void*>(data)); def && def != &m_Def)
            def->CopySettingsFrom(m_Def);
        return kErrNone;
    case kDataToPaint:
        return set ? ToPaint() : int(kErrNone);
    case kDataAttachOverlay:
        return set ? SetXFormOverlay() : int(kErrNone);
    case kDialogAnswer:
        // The dialog's answer travels in size, not in data.
        return set ? NamedFileAnswered(int32_t(size)) : int(kErrNone);
    default:
        return kErrNone;
    }
}

int CTracingManager::SetVisible(const void* data, int64_t size)
{
    const int32_t wanted = FlagOf(data, size);
    if (wanted == 2) {
        // 2 asks for a toggle. The opposite state is sent as a plain 0 or 1 in the size, which
        // FlagOf cannot mistake for a 4-byte record, so the second message is a set and not
        // another toggle.
        const int64_t opposite = m_Def.m_fVisible ? 0 : 1;
        return SetBackboneData(kDataVisible, this, opposite);
    }
    const int32_t shown = wanted ? 1 : 0;
    if (shown == m_Def.m_fVisible)
        return kErrNone;
    m_Def.m_fVisible = shown;
    Rerender(false);
    return kErrNone;
}

int CTracingManager::SetSetting(int id, const void* data, int64_t size)
{
    CTracingImageDef& d = m_Def;
    bool read = false;
    switch (id) {
    case kDataCloneColour:
        // Neither render method reads this flag, so no redraw is needed.
        d.m_fCloneColour = FlagOf(data, size) ? 1 : 0;
        return kErrNone;
    case kDataName:
        if (const auto* name = static_cast<const gCString*>(data); name && size == int64_t(sizeof(gCString)))
            return TakeName(*name);
        return kErrBadParam;
    case kDataFitMode: read = ReadRecord(data, size, d.m_nFitMode); break;
    case kDataOpacity: read = ReadRecord(data, size, d.m_rOpacity); break;
    case kDataScale: read = ReadRecord(data, size, d.m_rScale); break;
    case kDataValue4: read = ReadRecord(data, size, d.m_rValue4); break;
    case kDataOffset: read = ReadRecord(data, size, d.m_ptOffset); break;
    default: break;
    }
    if (!read)
        return kErrBadParam;
    // The raw value is already stored in the definition, so it is clamped before the notice or the
    // redraw can lead to its being read.
    d.ClampSettings();
    (void)SetBackboneData(kDataChanged, this, 0);
    // A new fit mode asks for a redraw even while the image is hidden, the other settings only
    // while it is shown.
    Rerender(id != kDataFitMode);
    return kErrNone;
}

int CTracingManager::GetSetting(int id, const void* data, int64_t size) const
{
    const CTracingImageDef& d = m_Def;
    switch (id) {
    case kDataCloneColour: return WriteRecord(data, size, d.m_fCloneColour);
    case kDataFitMode: return WriteRecord(data, size, d.m_nFitMode);
    case kDataOpacity: return WriteRecord(data, size, d.m_rOpacity);
    case kDataScale: return WriteRecord(data, size, d.m_rScale);
    case kDataValue4: return WriteRecord(data, size, d.m_rValue4);
    case kDataOffset: return WriteRecord(data, size, d.m_ptOffset);
    case kDataName:
        // The name is assigned to a live gCString, not copied as bytes, hence the exact size
        // instead of WriteRecord's minimum.
        if (auto* name = static_cast<gCString*>(const_cast<void*>(data)); name && size == int64_t(sizeof(gCString)))
            *name = d.m_csName;
        return kErrNone;
    default: return kErrNone;
    }
}

int CTracingManager::ToPaint()
{
    if (!m_Def.m_pImage)
        return kErrNone;
    (void)SetBackboneData(kDataChanged, this, 0);
    const int rc = m_pCanvas->LayerManager().LoadPaintImage(m_Def.m_pImage.get(), unsigned(m_Def.m_nFitMode),
                                                            m_Def.UsedScale(), m_Def.m_ptOffset);
    // The layers notice follows only a successful load, and its own result is dropped so that the
    // caller gets LoadPaintImage's code.
    if (rc == kErrNone)
        (void)SetBackboneData(kDataLayersChanged, this, 0);
    return rc;
}
