// Per-pen memory: each pen keeps the tool, its settings and the colour it
// was last used with.
#include "app/CBackboneTool.h"
#include "app/CDocumentHost.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"

namespace {

constexpr int kIdSelectTool = int(0xFF000039);
constexpr int kIdToolSettingsChanged = int(0xFF001114);
constexpr int kIdColour = int(0xFF001191);
constexpr int kIdNewStylus = int(0xFF0011B6);
constexpr int kIdStylusChanged = int(0xFF0011B7);
constexpr int kIdStylusRebuild = int(0xFF0011B9);
// Sent with the current tool once a pen's own settings are in it, so that a
// recording script can write them.
constexpr int kIdPenSettingsLoaded = int(0xFF0012A3);

// Tools whose state is not kept with a pen.
bool IsUnkeptTool(int32_t type)
{
    return type == CHFMBackbone::kToolMove || type == CHFMBackbone::kToolPerspective ||
           type == CHFMBackbone::kToolWarp;
}

} // namespace

// Scans the list and hands out a pointer the list still owns. It survives new pens being added,
// since the states are held by unique_ptr, but not a removal or a reread of the list.
CStylusState* CHFMBackbone::FindStylusState(uint64_t pen)
{
    for (auto& state : m_aStylusStates)
        if (state->m_nStylusID == pen)
            return state.get();
    return nullptr;
}

// Needs a current tool, which both callers check first. Type and colour are written before the
// tool's data, so a failed save leaves those two changed and the preset name as it was.
int CHFMBackbone::StoreToolInState(CStylusState& state)
{
    state.m_nToolType = m_pCurrentTool->Type();
    state.m_cColour = m_cCurrentColour;
    state.ResetToolData();
    if (int rc = m_pCurrentTool->SaveToolData(state.m_cToolData))
        return rc;
    state.m_sPresetName = gCString();
    return kErrNone;
}

// Stores the tool in hand with the pen being left, then restores or creates the state of the pen
// arriving. A null identity counts as pen 0, meaning no pen. Going from pen 7 to 9 saves into 7's
// state, loads 9's, and then makes 9 current.
int CHFMBackbone::StylusIDChanged(const void* pIdentity)
{
    const uint64_t pen = pIdentity ? *static_cast<const uint64_t*>(pIdentity) : 0;
    const uint64_t old = m_nCurrentStylusID;
    if (!m_fTrackStylusIDs || pen == old)
        return kErrNone;
    // A locked pen, or one that does not remember settings, keeps its state untouched when it
    // leaves.
    if (CStylusState* state = old && m_pCurrentTool ? FindStylusState(old) : nullptr;
        state && state->m_fRememberSettings && !state->m_fLocked) {
        if (!IsUnkeptTool(m_pCurrentTool->Type()))
            if (int rc = StoreToolInState(*state))
                return rc;
        SetUIData(kIdStylusChanged, &old, sizeof old);
    }
    if (!pen) {
        m_nCurrentStylusID = 0;
        SetUIData(kIdStylusChanged, &pen, sizeof pen);
        return kErrNone;
    }
    // The ID changes after the restore has succeeded. After an error the old pen stays current, so
    // the next report of this pen is tried again.
    if (CStylusState* state = FindStylusState(pen)) {
        if (int rc = RestoreStylus(*state))
            return rc;
        m_nCurrentStylusID = pen;
        SetUIData(kIdStylusChanged, &pen, sizeof pen);
        return kErrNone;
    }
    // A new state gets just its ID here; the tool in hand goes on unchanged.
    m_aStylusStates.push_back(std::make_unique<CStylusState>());
    m_aStylusStates.back()->m_nStylusID = pen;
    m_nCurrentStylusID = pen;
    SetUIData(kIdNewStylus, &pen, sizeof pen);
    return kErrNone;
}

// Type 0 is what ClearStylusSettings leaves behind, so a cleared pen keeps whatever tool is in
// hand. The lock is not looked at: it stops saving on a change of pen, not restoring.
int CHFMBackbone::RestoreStylus(CStylusState& state)
{
    if (!state.m_fRememberSettings || state.m_nToolType <= 0 || IsUnkeptTool(state.m_nToolType))
        return kErrNone;
    SetBackboneData(kIdSelectTool, &state.m_nToolType, sizeof state.m_nToolType);
    // SelectTool may settle on another tool, such as oil for a type it cannot find. The saved
    // bytes belong to one type and must not be loaded into another.
    if (!m_pCurrentTool || m_pCurrentTool->Type() != state.m_nToolType)
        return kErrNone;
    m_pCurrentTool->ResetTool();
    state.m_cToolData.SetFilePos(0);
    m_pCurrentTool->LoadToolData(state.m_cToolData, 1);
    SetBackboneData(kIdPenSettingsLoaded, m_pCurrentTool, 0);
    SetBackboneData(kIdToolSettingsChanged, nullptr, 0);
    return SetBackboneData(kIdColour, &state.m_cColour, sizeof state.m_cColour);
}

// Stores on request, whatever the pen's lock and memory flags say.
int CHFMBackbone::AssignSettingsToStylus(int64_t pen)
{
    for (auto it = m_aStylusStates.rbegin(); it != m_aStylusStates.rend(); ++it)
        if ((*it)->m_nStylusID == uint64_t(pen))
            return m_pCurrentTool ? StoreToolInState(**it) : int(kErrNone);
    return kErrNone;
}

// Pen 0 clears all pens. The states stay in the list with their ID, flags and colour.
int CHFMBackbone::ClearStylusSettings(int64_t pen)
{
    for (auto& state : m_aStylusStates)
        if (!pen || state->m_nStylusID == uint64_t(pen)) {
            state->m_nToolType = 0;
            state->ResetToolData();
        }
    return kErrNone;
}

// Pen 0 removes all states. Resetting the current ID makes the removed pen count as new when it is
// next reported.
int CHFMBackbone::RemoveStylusState(int64_t pen)
{
    std::erase_if(m_aStylusStates, [pen](const auto& state) { return !pen || state->m_nStylusID == uint64_t(pen); });
    if (!pen || uint64_t(pen) == m_nCurrentStylusID)
        m_nCurrentStylusID = 0;
    return kErrNone;
}

// Switching to pen 0 first brings the state of the pen in use up to date. A state that cannot be
// written is left out and the others are still saved.
int CHFMBackbone::PersistStylusSettings(gCStream* pStream)
{
    const uint64_t none = 0;
    StylusIDChanged(&none);
    if (m_aStylusStates.empty())
        return kErrNone;
    gCMemFile outer;
    for (auto& state : m_aStylusStates) {
        gCMemFile records;
        if (state->PersistStylusState(&records) != kErrNone)
            continue;
        if (CStylusState::WriteStreamRecord(outer, CStylusState::kTagState, records) != kErrNone)
            return kErrNone;
    }
    return pStream ? CStylusState::WriteStreamRecord(*pStream, CStylusState::kTagSettings, outer) : int(kErrBadParam);
}

// Replaces the list with the state records found from the stream's current position. A bad record
// ends the reading but keeps the states before it.
int CHFMBackbone::ReadPersistedStylusSettings(gCStream* pStream, int fNotify)
{
    m_aStylusStates.clear();
    // A record's header takes 12 bytes, 4 for the tag and 8 for the length.
    while (pStream && pStream->Length() - pStream->GetFilePos() >= 12) {
        unsigned int tag = 0;
        long long length = 0;
        if (pStream->ReadUint32(tag) || pStream->ReadInt64(length))
            break;
        const long long start = pStream->GetFilePos();
        if (length < 0 || length > pStream->Length() - start)
            break;
        if (int32_t(tag) == CStylusState::kTagState) {
            gCMemFile payload;
            auto state = std::make_unique<CStylusState>();
            if ((length && payload.WriteStream(pStream, start, length) != kErrNone) || payload.SetFilePos(0) ||
                state->InitialiseFromStream(&payload) != kErrNone)
                break;
            m_aStylusStates.push_back(std::move(state));
        }
        // Jumps to the record's end by its length, which also passes over records with other tags.
        if (pStream->SetFilePos(start + length))
            break;
    }
    if (fNotify) {
        m_nCurrentStylusID = 0;
        SetUIData(kIdStylusRebuild, nullptr, 0);
    }
    return kErrNone;
}
