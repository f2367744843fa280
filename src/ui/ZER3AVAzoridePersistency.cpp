// The interface's settings between runs: written as records into the
// preferences (the full form, at quit) or a numbered state file (the
// reduced form), and read back and applied at start-up.
#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CPV3PersistencyManager.h"
#include "base/gCFolderRef.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CommandSupport.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>

namespace {

// Records of the interface's own settings.
enum : uint32_t {
    // These numbers are stored in the files. If one is changed, records written earlier under the
    // old number are passed over when read.
    kRecSounds = 0xFF003013u,
    kRecAnimate = 0xFF003094u,
    kRecRTS = 0xFF004080u,
    kRecWacom = 0xFF004083u,
    kRecStyleColour = 0xFF003F81u,
    kRecPickerMode = 0xFF003F85u,
    kRecComplementary = 0xFF003F9Du,
    kRecScreenScale = 0xFF003F9Eu,
    kRecKeptOption1 = 0xFF003F8Au,
    kRecKeptOption2 = 0xFF003F8Bu,
    kRecSwatchMode = 0xFF003F93u,
    kRecPrecisePickerType = 0xFF003F92u,
    kRecTool = 0xFF003004u,
    kRecRecentLimit = 0xFF003900u,
    kRecRecentFile = 0xFF003901u,
    kRecTooltipDelay = 0xFF003F90u,
    kRecPixelSnap = 0xFF00468Au,
    kRecLargeThumbs = 0xFF003F9Cu,
    kRecWorkspaceColour = 0xFF0030A1u,
};

// Backbone data the records come from and go to.
enum : int {
    kDataCurrentTool = int(0xFF00003B),
    kDataRecentAdd = int(0xFF0010D0),
    kDataRecentCount = int(0xFF0010D2),
    kDataRecentAt = int(0xFF0010D3),
    kDataRecentLimit = int(0xFF0010D4),
    kDataPixelSnap = int(0xFF0011D7),
    kDataWorkspaceColour = int(0xFF00113B),
};

// Applied to values read back, so a damaged or hand-edited file can't push a setting out of range.
// kMaxRecentFiles also caps what is written.
constexpr int32_t kMaxPickerMode = 6, kMaxComplementaryMode = 5, kMinTooltipDelay = 250,
                  kMaxTooltipDelay = 4000, kMaxRecentFiles = 100, kMaxPixelSnap = 100;

// The record's int32 when its payload holds one.
bool ReadInt(gCStream& data, int64_t length, int32_t& value)
{
    // A payload longer than an int is accepted and only its start is read. The caller's value
    // changes only when the read succeeds.
    int read = 0;
    if (length < int64_t(sizeof read) || data.ReadInt32(read))
        return false;
    value = read;
    return true;
}

gCString Trimmed(const gCString& text)
{
    // TrimBlanks edits in place, so it works on a copy.
    gCString trimmed = text;
    TrimBlanks(trimmed);
    return trimmed;
}

// The recent files, oldest first, so that reading them back (each added at
// the front) restores the order; with no list nothing is written.
int WriteRecentFiles(gCStream& records)
{
    // The limit is written ahead of the paths so that it is already applied when they are added on
    // reading. If the backbone doesn't give it, that record is left out and the paths are still
    // written.
    int32_t limit = 0;
    if (commands::GetRecord(kDataRecentLimit, limit) == kErrNone)
        if (const int rc = gCPersistencyUtils::WritePersistencyData(&records, int(kRecRecentLimit), int(limit)))
            return rc;
    int32_t count = 0;
    if (commands::GetRecord(kDataRecentCount, count) != kErrNone)
        return kErrNone;
    // Counts down to 0, starting no higher than 100: a count of 250 starts at 100 and leaves out
    // the older ones. An index without an entry, or with a blank path, is skipped and doesn't end
    // the list.
    for (int32_t index = std::min(count, kMaxRecentFiles); index >= 0; --index) {
        SRecentFileAt entry;
        entry.nIndex = index;
        if (gCCmdTarget::GetBackboneData(kDataRecentAt, &entry, sizeof entry) != kErrNone)
            continue;
        const gCString path = Trimmed(entry.sText);
        if (path.IsEmpty())
            continue;
        if (const int rc = gCPersistencyUtils::WritePersistencyData(&records, int(kRecRecentFile), path))
            return rc;
    }
    return kErrNone;
}

} // namespace

// The move, perspective and warp tools are not kept as the tool to start with. The tool in
// m_nTempToolID stands in for them, or the default start tool when that is -1. Used on writing and
// again on reading, so a file that names one of the three is corrected too.
int32_t ZER3AVAzoride::GetPersistencyToolForCurrentTool(int32_t toolID) const
{
    if (toolID != kMoveTool && toolID != kPerspectiveTool && toolID != kWarpTool)
        return toolID;
    return m_nTempToolID == -1 ? kDefaultStartTool : m_nTempToolID;
}

// The reduced form leaves out the values marked fFull and the recent files. The first record that
// can't be written ends the call with its code, leaving the stream partly filled, which is why the
// file overload collects the records in memory.
int ZER3AVAzoride::WritePersistency(gCStream& records, int full) const
{
    using U = gCPersistencyUtils;
    struct SInt {
        uint32_t nID;
        int32_t nValue;
        bool fFull;
    };
    // Asked before anything is written. Without the current tool the call fails, while a missing
    // stylus tracking setting just keeps its default of 1.
    int32_t tool = kDefaultStartTool;
    if (const int rc = commands::GetRecord(kDataCurrentTool, tool))
        return rc;
    // Whether each pen keeps its own settings, read back at the next start.
    int32_t tracking = 1;
    (void)commands::GetRecord(kDataStylusTracking, tracking);
    const SInt values[] = {
        {kRecSounds, m_fInterfaceSounds, true},
        {kRecAnimate, m_fAnimatePanes, true},
        {kRecRTS, m_fUseRTSServices, true},
        {kRecWacom, m_fUseWacomServices, true},
        {kRecStyleColour, int32_t(m_nStyleColour.m_nValue), false},
        {kRecPickerMode, m_nColourPickerMode, false},
        {kRecComplementary, m_nComplementaryMode, false},
        {kRecScreenScale, m_fUseScreenScale, false},
        {kRecKeptOption1, m_nKeptOption1, true},
        {kRecKeptOption2, m_nKeptOption2, false},
        {kRecSwatchMode, m_nSwatchDisplayMode, true},
        {kRecPrecisePickerType, m_nPrecisePickerType, false},
        {kRecTool, GetPersistencyToolForCurrentTool(tool), false},
        {kRecTooltipDelay, m_nTooltipDelay, true},
        {kPrefAgreementAccepted, m_fAgreementAccepted, true},
        {kPrefUIMode, int32_t(m_nUIMode), false},
        {kPrefLightingMode, m_nLightingMode, false},
        {kPrefStylusTracking, tracking ? 1 : 0, false},
        {kRecLargeThumbs, m_fLargeLayerThumbs, false},
        {CPV3MenuManager::kPrefMenuBarMenus, CPV3MenuManager::ShowMenuBarMenus(), true},
    };
    // The full form writes all 20 values, the reduced form the 11 whose fFull is false.
    for (const SInt& value : values)
        if (full || !value.fFull)
            if (const int rc = U::WritePersistencyData(&records, int(value.nID), int(value.nValue)))
                return rc;
    if (full)
        if (const int rc = WriteRecentFiles(records))
            return rc;
    // Belongs to both forms. If the backbone has no answer the record is omitted, so a later read
    // leaves the setting alone.
    int32_t snap = 0;
    if (commands::GetRecord(kDataPixelSnap, snap) == kErrNone)
        if (const int rc = U::WritePersistencyData(&records, int(kRecPixelSnap), int(snap)))
            return rc;
    // The workspace colour around the canvas, as the main backdrop has it.
    uint32_t workspace = 0;
    // A colour of 0 counts as none and is not written.
    if (commands::GetRecord(kDataWorkspaceColour, workspace) == kErrNone && workspace)
        if (const int rc = U::WritePersistencyData(&records, int(kRecWorkspaceColour), int(workspace)))
            return rc;
    return kErrNone;
}

int ZER3AVAzoride::WritePersistency(const gCFRef* file, int full)
{
    if (!file)
        return kErrBadParam;
    // The full form is saved once in the life of this object; further requests succeed without
    // writing. The reduced form has no such limit.
    if (full && m_fFullPrefsWritten)
        return kErrNone;
    // Everything is gathered here first, so a failure among the records leaves the existing file
    // untouched.
    gCMemFile records;
    if (const int rc = WritePersistency(records, full))
        return rc;
    // The file is written beside the old one and takes its place only when complete.
    gCFRef target = *file;
    if (const int rc = gCFileIO::SaveMemFile(&records, &target))
        return rc;
    // Set only after the save has succeeded, so a failed full write can be tried again.
    if (full)
        m_fFullPrefsWritten = 1;
    return kErrNone;
}

// An empty name means the preferences, any other a state file. A file that can't be located or
// loaded gives kErrHandled, even where StateFileRef said kErrBadParam, so different codes can only
// come from the records themselves.
int ZER3AVAzoride::ReadPersistency(const gCString& name)
{
    gCFRef file;
    if (StateFileRef(name, file) != kErrNone)
        return kErrHandled;
    gCMemFile data;
    if (gCFileIO::LoadMemFile(data, &file) != kErrNone)
        return kErrHandled;
    return ReadPersistency(data);
}

// Walks the records and applies each in turn. The callback returns true to end the walk, with the
// reason kept in stop. An error of the walk itself takes precedence over that code.
int ZER3AVAzoride::ReadPersistency(gCStream& data)
{
    int stop = kErrNone;
    const int walk = CPV3PersistencyManager::WalkRecords(data, [&](uint32_t id, int64_t payload, int64_t length) {
        // ApplyPersistencyRecord reads from the current position, so the stream is placed at the
        // payload first. A record that can't be reached is passed over and the walk goes on.
        if (data.SetFilePos(payload))
            return false;
        stop = ApplyPersistencyRecord(data, id, length);
        return stop != kErrNone;
    });
    return walk ? walk : stop;
}

// Gives kErrNone only with a usable reference in file. kErrBadParam is kept for a name with a
// slash, such as "a/b"; disabled preferences or a missing folder give kErrHandled.
int ZER3AVAzoride::StateFileRef(const gCString& name, gCFRef& file) const
{
    if (name.IsEmpty()) {
        if (!m_pPreferences || !m_pPreferences->IsEnabled())
            return kErrHandled;
        const int rc = CPV3PersistencyManager::GetPersistencyFile(&file, 0, 0);
        // A successful look-up can still leave an invalid reference, which counts as no file.
        return rc == kErrNone && file.IsValid() ? int(kErrNone) : int(kErrHandled);
    }
    // A state file is a plain name inside the preferences folder.
    if (name.FindOneOf(TextOf(u"/")) >= 0)
        return kErrBadParam;
    gCFolderRef folder;
    if (CPV3FileLocationManager::GetPictovaPrefsFolder(&folder) != kErrNone || !folder.IsValid())
        return kErrHandled;
    return folder.GetFileRef(name, file) == kErrNone ? int(kErrNone) : int(kErrHandled);
}

int ZER3AVAzoride::ApplyPersistencyRecord(gCStream& data, uint32_t id, int64_t length)
{
    // Handled ahead of the rest because its payload is text, which the integer read below would
    // misread. An empty or unreadable path is dropped without stopping the walk.
    if (id == kRecRecentFile) {
        gCString path;
        if (CPV3PersistencyManager::ReadPayload(data, id, length, &path) == kErrNone && !path.IsEmpty())
            commands::SetRecord(kDataRecentAdd, path);
        return kErrNone;
    }
    int32_t value = 0;
    if (!ReadInt(data, length, value))
        // The switches whose loss would leave the interface half restored stop the read.
        return id == kRecLargeThumbs || id == kRecPixelSnap ? int(kErrFileReadWrite) : int(kErrNone);
    switch (id) {
    case kRecTool:
        // Only remembered here; no tool is activated by this method.
        m_nStartToolID = GetPersistencyToolForCurrentTool(value);
        break;
    case kRecSounds:
        // Only 1 switches this and the pane animation on, so a stored 2 reads as off. The other
        // switches below take any value but 0 as on.
        m_fInterfaceSounds = value == 1;
        break;
    case kRecAnimate:
        m_fAnimatePanes = value == 1;
        break;
    case kRecRTS:
        m_fUseRTSServices = value != 0;
        break;
    case kRecWacom:
        m_fUseWacomServices = value != 0;
        break;
    case kRecStyleColour:
        // The top byte is forced to FF whatever was stored: 0x00336699 becomes 0xFF336699.
        m_nStyleColour = CPixel(uint32_t(value) | 0xFF000000u);
        break;
    case kRecPickerMode:
        // The unsigned comparison catches negative values as well: -1 turns into a huge number
        // and, like 7, gives mode 2, while 0 to 6 are kept. The precise picker type follows the
        // same rule.
        m_nColourPickerMode = uint32_t(value) > uint32_t(kMaxPickerMode) ? 2 : value;
        break;
    case kRecComplementary:
        // Here the nearest limit is taken instead of a fixed fallback: 9 becomes 5 and -3 becomes
        // 0.
        m_nComplementaryMode = std::clamp(value, 0, kMaxComplementaryMode);
        break;
    case kRecKeptOption1:
        m_nKeptOption1 = value;
        break;
    case kRecKeptOption2:
        m_nKeptOption2 = value;
        break;
    case kRecSwatchMode:
        m_nSwatchDisplayMode = value;
        break;
    case CPV3MenuManager::kPrefMenuBarMenus:
        CPV3MenuManager::SetShowMenuBarMenus(value);
        break;
    case kRecPrecisePickerType:
        m_nPrecisePickerType = uint32_t(value) > uint32_t(kMaxPickerMode) ? 2 : value;
        break;
    case kRecTooltipDelay:
        // A stored 100 becomes 250 and 9000 becomes 4000.
        m_nTooltipDelay = std::clamp(value, kMinTooltipDelay, kMaxTooltipDelay);
        break;
    case kPrefAgreementAccepted:
        m_fAgreementAccepted = value != 0;
        break;
    case kRecLargeThumbs:
        m_fLargeLayerThumbs = value != 0;
        break;
    case kRecRecentLimit:
        value = std::clamp(value, 0, kMaxRecentFiles);
        commands::SetRecord(kDataRecentLimit, value);
        break;
    case kRecPixelSnap:
        // The lower limit is 1, so a stored 0 can't reach the backbone, whereas the recent file
        // limit above may be 0.
        value = std::clamp(value, 1, kMaxPixelSnap);
        commands::SetRecord(kDataPixelSnap, value);
        break;
    // Unknown ids are ignored, so files with additional records can still be read. Some ids that
    // WritePersistency writes, such as kPrefUIMode and kRecScreenScale, also end here and change
    // nothing in this method.
    default:
        break;
    }
    return kErrNone;
}

// Needs the stored pane states and the interface mode in place, since both decide what opens.
// Without a state manager no pane is opened, but the canvas reset at the end still runs.
int ZER3AVAzoride::ReadShowPanelPersistency()
{
    // Panes that only ever show with what opened them stay closed.
    constexpr int32_t kNeverReopened[] = {PanelID::kPlaybackControls, PanelID::kPerspective, PanelID::kWarpTool,
                                          PanelID::kTransform};
    // The pods' own pickers live in the pods' container, which opens them.
    constexpr int32_t kOpenedByPods[] = {109100, PanelID::kPodToolPicker, PanelID::kPodColourPicker};
    const CPV3PanelStateManager* states = CPV3PanelStateManager::Of(this);
    for (int i = 0; states && i < states->StateCount(); ++i) {
        const CPV3PanelState* state = states->StateAt(i);
        if (!state || !state->m_fVisible)
            continue;
        // States are stored under ids of their own, which are translated to pane ids here; -1
        // means that no pane belongs to the state.
        const int32_t panel = CPV3PanelStateManager::GetPanelIDForPersistencyID(state->m_nID);
        if (panel == -1 || std::ranges::count(kNeverReopened, panel) || std::ranges::count(kOpenedByPods, panel))
            continue;
        // A stored state of a pane this build has no class for is left alone.
        if (!HasPanelClass(panel))
            continue;
        // Docked panes return with the workbench's trays, which place them.
        if (state->m_fDocked && m_nUIMode == kModeTray && Workbench(0))
            continue;
        // Toggle is 0, so a pane that is already visible stays open instead of being hidden.
        // ShowPanel reports its own failures and returns kErrNone, so one pane that can't open
        // doesn't keep the others from returning.
        ShowPanel(panel, 0, PodManager(0), 0, 1, nullptr);
    }
    // Comes after the panes have been opened, and its code is the result of the whole method.
    return ExecuteCommand(cidPV3Commands::kCmdCanvasResetAll);
}
