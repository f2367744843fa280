// The panel states: their block in the preferences, the persistency ids.
#include "ui/CPV3PanelStateManager.h"
#include "app/CHFMApp.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <iterator>
#include <new>

namespace {

// The panels of the persistency ids 0xFF003E84 to 0xFF003EB3, in order.
constexpr int32_t kFirstPersistencyID = int32_t(0xFF003E84);
// The index is the persistency id minus the first id: 0xFF003E84 gives 155800, 0xFF003E85 gives
// 122300. An entry of -1 is an id without a panel. Ids are stored in the preferences, so an entry
// must keep its place; inserting one would shift every id after it.
constexpr int32_t kPanelOfPersistencyID[] = {
    155800, 122300, 150200, 109200, -1,     -1,     -1,     109100, -1,     -1,     118601, 124200,
    -1,     124400, 113001, 119001, 124000, 124100, 124300, -1,     124600, -1,     128000, 128800,
    129700, 129850, 140250, -1,     -1,     150550, 150850, 151150, -1,     -1,     -1,     -1,
    -1,     155100, 155200, 155300, 155600, 155700, 156000, -1,     160100, 160900, 160400, 160600,
};
// The transform pane's state is kept, though its id maps to no panel.
constexpr int32_t kTransformPanel = 156100, kTransformState = int32_t(0xFF003EAF);
// Data the interface hears when the global panel scale or rotation changes (value: the float's address).
constexpr int kDataGlobalScale = int(0xFF001146), kDataGlobalRotation = int(0xFF001147);
// The position here is also the index into m_aStoredValues, for reading and writing alike.
constexpr uint32_t kStoredRecords[] = {CPV3PanelStateManager::kRecordStored1, CPV3PanelStateManager::kRecordStored2,
                                       CPV3PanelStateManager::kRecordStored3};

} // namespace

CPV3PanelStateManager::~CPV3PanelStateManager() = default;

CPV3PanelStateManager* CPV3PanelStateManager::Of(ZER3AVAzoride* manager)
{
    // The cast is unchecked: it relies on this slot holding the object that Make builds.
    return manager ? static_cast<CPV3PanelStateManager*>(manager->SubManager(ZER3AVAzoride::kPanelStateManager, 1))
                   : nullptr;
}

std::unique_ptr<gCCmdTarget> CPV3PanelStateManager::Make(ZER3AVAzoride& manager)
{
    // Out of memory gives a null pointer instead of an exception.
    std::unique_ptr<CPV3PanelStateManager> states(new (std::nothrow) CPV3PanelStateManager);
    if (states)
        (void)states->SetupManager(manager);
    return states;
}

// --- Reading and writing ---

int CPV3PanelStateManager::SetupManager(ZER3AVAzoride& manager)
{
    (void)ReadPersistencyData(manager);
    // Runs after the read, so a stored state wins and only a missing one is made with its
    // defaults. It runs after a failed read too, so these states are attempted either way.
    for (const int32_t id : kDefaultVisibleStates)
        (void)GetStateForPanel(id, 1);
    return kErrNone;
}

int CPV3PanelStateManager::ReadPersistencyData(ZER3AVAzoride& manager)
{
    CPV3PersistencyManager* prefs = manager.Preferences();
    gCMemFile block;
    // Without a block the three values are not looked up either, which matches
    // WritePersistencyData: it writes them only together with a block.
    if (!prefs || prefs->GetPersistedData(kRecordStates, &block) != kErrNone || block.Length() <= 0)
        return kErrNone;
    // Any failure of ReadStates, running out of memory included, is reported as a read error, and
    // the stored values are left untouched.
    if (ReadStates(block))
        return kErrFileReadWrite;
    for (size_t i = 0; i < std::size(kStoredRecords); ++i) {
        int32_t value = 0;
        // A value missing from the preferences keeps its initial one: 1, 0 or 182.
        if (prefs->GetPersistedData(kStoredRecords[i], &value) == kErrNone)
            m_aStoredValues[i] = value;
    }
    return kErrNone;
}

int CPV3PanelStateManager::ReadStates(gCStream& block)
{
    // States gather here first, so a failure during the walk leaves m_aStates unchanged.
    std::vector<std::unique_ptr<CPV3PanelState>> read;
    int failure = kErrNone;
    const int walked = CPV3PersistencyManager::WalkRecords(block, [&](uint32_t tag, int64_t payload, int64_t size) {
        if (tag != CPV3PanelState::kRecordState)
            return false;
        std::unique_ptr<CPV3PanelState> state(new (std::nothrow) CPV3PanelState);
        // Damage inside one state costs only that state; the walk continues with the next record.
        if (!state || block.SetFilePos(payload) || state->GetPanelStateFromPersistencyBlock(&block, size) != kErrNone)
            return false;
        // A state dropped here is also absent from the next write, unless it has been made anew by
        // then.
        if (state->m_nID == kFriendsListState && !CHFMApp::PaintLinkEnabled())
            return false;
        try {
            read.push_back(std::move(state));
        } catch (const std::bad_alloc&) {
            // Kept outside the lambda, which can only answer true or false.
            failure = kErrOutOfMemory;
            return true;
        }
        return false;
    });
    if (walked || failure)
        return walked ? walked : failure;
    try {
        // Reserving first means the moves below cannot fail halfway: either all states join the
        // list or none. They are appended without a check for duplicate ids, and GetStateForPanel
        // then finds the earlier one.
        m_aStates.reserve(m_aStates.size() + read.size());
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    std::move(read.begin(), read.end(), std::back_inserter(m_aStates));
    return kErrNone;
}

int CPV3PanelStateManager::WritePersistencyData(gCStream* stream) const
{
    // With no states the three stored values are left out as well.
    if (!stream || m_aStates.empty())
        return kErrNone;
    long long payload = 0;
    if (const int rc = gCPersistencyUtils::BeginRecord(*stream, int(kRecordStates), payload))
        return rc;
    for (const std::unique_ptr<CPV3PanelState>& state : m_aStates)
        if (const int rc = state->PersistPanelState(stream))
            return rc;
    if (const int rc = gCPersistencyUtils::EndRecord(*stream, payload))
        return rc;
    // These follow the closed block as records of their own, not as part of its payload.
    for (size_t i = 0; i < std::size(kStoredRecords); ++i)
        if (const int rc = gCPersistencyUtils::WritePersistencyData(stream, int(kStoredRecords[i]), int(m_aStoredValues[i])))
            return rc;
    return kErrNone;
}

int CPV3PanelStateManager::ProcessData(int id, const void* data, int64_t, int)
{
    // The data of this message must be the gCMemFile being written; it is cast without a check.
    // Null data becomes a null stream, for which nothing is written. A write failure is not passed
    // on.
    if (id == ZER3AVAzoride::kDataWritePreferences)
        (void)WritePersistencyData(static_cast<gCMemFile*>(const_cast<void*>(data)));
    return kErrNone;
}

// --- The states ---

CPV3PanelState* CPV3PanelStateManager::GetStateForPanel(int32_t persistencyID, int create)
{
    if (persistencyID == 0)
        return nullptr;
    // The states are held by pointer, so a returned state stays at its address while the list
    // grows. It is gone after ResetAllPanelStates.
    for (const std::unique_ptr<CPV3PanelState>& state : m_aStates)
        if (state->m_nID == persistencyID)
            return state.get();
    return create ? GetDefaultStateForPanel(persistencyID) : nullptr;
}

CPV3PanelState* CPV3PanelStateManager::GetDefaultStateForPanel(int32_t persistencyID)
{
    if (persistencyID == 0)
        return nullptr;
    // No search for an existing state happens here. Callers go through GetStateForPanel, or a
    // second state with the same id would sit unseen behind the first.
    std::unique_ptr<CPV3PanelState> state(new (std::nothrow) CPV3PanelState);
    if (!state)
        return nullptr;
    state->m_nID = persistencyID;
    state->m_fUseDefaultPosition = 1;
    // Any other panel starts hidden, with the default m_fVisible of 0.
    if (std::find(std::begin(kDefaultVisibleStates), std::end(kDefaultVisibleStates), persistencyID) !=
        std::end(kDefaultVisibleStates)) {
        state->m_fVisible = 1;
        state->m_fInWindow = 1;
    }
    try {
        m_aStates.push_back(std::move(state));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return m_aStates.back().get();
}

int CPV3PanelStateManager::StorePanelState(const CPV3PanelState* state)
{
    if (!state)
        return kErrBadParam;
    // Id 0 gets no state and so ends in the same error as a failed allocation.
    CPV3PanelState* kept = GetStateForPanel(state->m_nID, 1);
    if (!kept)
        return kErrOutOfMemory;
    // Copying into the existing object keeps pointers to it valid. The custom items are the one
    // part whose copy can run out of memory.
    try {
        *kept = *state;
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return kErrNone;
}

int CPV3PanelStateManager::ResetAllPanelStates()
{
    // Ends every pointer handed out by GetStateForPanel. The default visible states are not remade
    // here, and the three stored values stay.
    m_aStates.clear();
    return kErrNone;
}

int32_t CPV3PanelStateManager::GetPanelIDForPersistencyID(int32_t persistencyID)
{
    // Taken in 64 bits because the first id is negative as an int32_t: subtracting it from a large
    // positive id would overflow. For 0xFF003E87 the index is 3 and the panel 109200.
    const int64_t index = int64_t(persistencyID) - kFirstPersistencyID;
    return index >= 0 && index < int64_t(std::size(kPanelOfPersistencyID)) ? kPanelOfPersistencyID[index] : -1;
}

int32_t CPV3PanelStateManager::GetPersistencyIDForPanelID(int32_t panelID)
{
    // Needs its own answer because the table holds -1 at this id; the mapping therefore works in
    // this direction only.
    if (panelID == kTransformPanel)
        return kTransformState;
    // Without this check the search would match the first gap in the table and return 0xFF003E88.
    if (panelID == -1)
        return -1;
    for (size_t i = 0; i < std::size(kPanelOfPersistencyID); ++i)
        if (kPanelOfPersistencyID[i] == panelID)
            return kFirstPersistencyID + int32_t(i);
    return -1;
}

int CPV3PanelStateManager::SetGlobalScale(float scale)
{
    // The states change before the interface is told, so a listener that looks at them finds the
    // new scale. The message carries the address of this parameter, which is valid only until the
    // method returns. A state made later starts at its own default of 1.
    for (const std::unique_ptr<CPV3PanelState>& state : m_aStates)
        state->m_rScale = scale;
    (void)SetUIData(kDataGlobalScale, this, int64_t(intptr_t(&scale)));
    RedrawMainBackdrop();
    return kErrNone;
}

int CPV3PanelStateManager::SetGlobalRotation(float rotation)
{
    // Works like SetGlobalScale, with the same short-lived address, but asks for no redraw of the
    // backdrop.
    for (const std::unique_ptr<CPV3PanelState>& state : m_aStates)
        state->m_rRotation = rotation;
    (void)SetUIData(kDataGlobalRotation, this, int64_t(intptr_t(&rotation)));
    return kErrNone;
}
