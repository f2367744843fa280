// Reference image events: a reference window opened with its image file
// carried in the script, taken away, shown or hidden, and placed. Replay
// hands them to the reference windows through the data buses; their
// places are fractions of the main window and are not transformed.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gRound.h"
#include "formats/gCImageIO.h"
#include "raster/CImage.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "tools/CStrokeRecorder.h"
#include <climits>
#include <map>

using namespace CScriptVarDef;

namespace {

// Writes reference window events as command lines while recording, and turns those lines back into
// SRefImageEvent requests on replay. Loading is replayed in two steps: ProcessRefImageLoad notes
// the recorded index and opens the binary block, then ConsumeReferenceImage receives the decoded
// bytes and has the window made. The map m_pEvents->referenceWindows ties a recorded index to the
// window made for it. ProcessRefImageChange uses that map to find where the window stands now
// before it sends a removal or a placing.
constexpr int kDataReferenceFromStream = int(0xFF0010C5);
constexpr int kDataReferenceCount = int(0xFF0010BF);
constexpr std::u16string_view kReferenceClosing = u"    }    // End of reference image binary data.";

} // namespace

int CScriptManager::ScriptLoadRefImage(int32_t index, gCStream* stream, CImage* image)
{
    gCMemFile png;
    if (!stream) {
        // A given stream is recorded as it stands; the image is encoded as PNG in memory just when
        // there is no stream.
        if (!image)
            return kErrBadParam;
        if (const int rc = gCImageIO::WriteImage(png, image, TextOf(u"PNG"), gCImageIO::m_sDefaultSaveParams))
            return rc;
        // The memory file is declared outside this block so that it still exists when the lambda
        // below reads through the pointer.
        stream = &png;
    }
    const std::u16string line =
        CommandPreamble() + u"\tCommandID: LoadReferenceImage\tIdx: " + IntText(index) + u"\tReference Image: {";
    return ScriptFieldBinaryEvent(line, [&] { return ScriptAddBinaryData(*stream); }, kReferenceClosing);
}

int CScriptManager::ScriptRefImage(const SRefImageEvent& e)
{
    std::u16string line = CommandPreamble();
    switch (e.eKind) {
    case SRefImageEvent::kRemove: line += u"\tCommandID: DeleteReferenceImage\tIdx: " + IntText(e.nIndex); break;
    case SRefImageEvent::kShow:
        line += u"\tCommandID: ShowReferenceImage\tIdx: " + IntText(e.nIndex) + u"\tVisible: " +
                (e.fVisible ? u"YES" : u"NO");
        break;
    case SRefImageEvent::kPlace:
        line += u"\tCommandID: ReferenceImageXForm\tIdx: " + IntText(e.nIndex) + u"\tLoc: " + PointText(e.ptLocation) +
                u"\tSize: (" + IntText(e.ptSize.x) + u", " + IntText(e.ptSize.y) + u")\tScale: " + GText(e.rScale) +
                u"\tRot: " + GText(e.rRotation) + u"\tOff: " + PointText(e.ptOffset);
        break;
    // The kinds that are mere queries, kCloneAt and kCloneIndex, have no command line and are
    // refused here before recording.
    default: return kErrBadParam;
    }
    return RecordCommandEvent(line);
}

int CScriptManager::ProcessRefImageLoad(std::u16string_view text)
{
    if (text.find(u"Reference Image:") == std::u16string_view::npos)
        return kErrNone;
    CScriptFields fields(*this);
    // -1 means that no recorded index is known; ConsumeReferenceImage then still makes the window
    // but enters nothing in the map.
    m_pEvents->nPendingReference = -1;
    (void)fields.FoundCommandInt(u"Idx:", text, m_pEvents->nPendingReference);
    return OpenFieldBinaryBlock(text, u"Reference Image:", kReferenceBlock);
}

// The window is made whatever the bytes hold: one that cannot be opened
// does not stop the playback. A new window ends the list; the later events
// name it by the index the recording gave it.
int CScriptManager::ConsumeReferenceImage(std::string& bytes)
{
    gCMemFile file;
    if (file.WriteBlock(bytes.data(), int64_t(bytes.size())) != kErrNone || file.Rewind() != kErrNone)
        return kErrNone;
    // The send does not tell which window it made, so the count is taken on both sides of it. Both
    // start at 0, so a count that cannot be had leads to no entry.
    int32_t before = 0, after = 0;
    (void)GetUIData(kDataReferenceCount, &before, sizeof before);
    (void)SendReplayed(kDataReferenceFromStream, &file, 0);
    (void)GetUIData(kDataReferenceCount, &after, sizeof after);
    // Growth by exactly one shows that a window was added, and it is the last: with 2 before and 3
    // after, it stands at index 2.
    if (after == before + 1 && m_pEvents->nPendingReference >= 0)
        if (CCloneReference* made = ReferenceAt(after - 1))
            m_pEvents->referenceWindows[m_pEvents->nPendingReference] = made;
    return kErrNone;
}

// Asks through the data bus: the event goes out with an index, and the receiver writes its answer
// into pReference of the same object.
CCloneReference* CScriptManager::ReferenceAt(int32_t index)
{
    SRefImageEvent e;
    e.eKind = SRefImageEvent::kCloneAt;
    e.nIndex = index;
    (void)SetUIData(SRefImageEvent::kDataReplay, &e, sizeof e);
    return e.pReference;
}

// Has three outcomes: the recorded index itself when no replayed window is tied to it, the
// window's present index when there is one, or INT32_MAX when the window was tied but is no longer
// found.
int32_t CScriptManager::ReplayedReferenceIndex(int32_t recorded)
{
    const auto made = m_pEvents->referenceWindows.find(recorded);
    if (made == m_pEvents->referenceWindows.end())
        return recorded;
    SRefImageEvent e;
    e.eKind = SRefImageEvent::kCloneIndex;
    e.pReference = made->second;
    (void)SetUIData(SRefImageEvent::kDataReplay, &e, sizeof e);
    return e.nIndex < 0 ? INT32_MAX : e.nIndex;
}

// Keeps the map in step with the recording's own numbering, in which the windows after a removed
// one move down by one. A negative index drops every entry.
void CScriptManager::ForgetReplayedReference(int32_t recorded)
{
    auto& windows = m_pEvents->referenceWindows;
    if (recorded < 0) {
        windows.clear();
        return;
    }
    // Map keys cannot be changed in place, so a new map is filled. Removing 1 from the keys 0, 1
    // and 3 leaves 0 and 2, the old 3 having moved down.
    std::map<int32_t, CCloneReference*> moved;
    for (const auto& [index, window] : windows)
        if (index != recorded)
            moved[index > recorded ? index - 1 : index] = window;
    windows = std::move(moved);
}

int CScriptManager::ProcessRefImageChange(std::u16string_view text)
{
    CScriptFields fields(*this);
    SRefImageEvent e;
    const bool indexed = fields.FoundCommandInt(u"Idx:", text, e.nIndex);
    // The recorded number is kept apart because the translation below overwrites nIndex, while
    // ForgetReplayedReference works in recorded numbers.
    const int32_t recorded = e.nIndex;
    // Removals and placings name a window of every painting's list.
    if (e.nIndex >= 0 && text.substr(0, 18) != u"ShowReferenceImage")
        e.nIndex = ReplayedReferenceIndex(e.nIndex);
    if (text.substr(0, 20) == u"DeleteReferenceImage") {
        if (!indexed)
            return kErrNone;
        // A replayed window that was closed since is not there to take away.
        const bool gone = e.nIndex == INT32_MAX;
        // The entry is dropped even when the window is already gone, since the recording
        // renumbered its list at this point in either case.
        ForgetReplayedReference(recorded);
        if (gone)
            return kErrNone;
        e.eKind = SRefImageEvent::kRemove;
    } else if (text.substr(0, 18) == u"ShowReferenceImage") {
        if (!indexed || !fields.FoundCommandYesNo(u"Visible:", text, e.fVisible))
            return kErrNone;
        e.eKind = SRefImageEvent::kShow;
    } else {
        // A placing needs one window, so a negative index is passed over here, while the removal
        // and show branches let one through.
        if (!indexed || e.nIndex < 0)
            return kErrNone;
        e.eKind = SRefImageEvent::kPlace;
        gCRPoint size;
        (void)fields.FoundCommandPoint(u"Loc:", text, e.ptLocation);
        (void)fields.FoundCommandPoint(u"Size:", text, size);
        (void)fields.FoundCommandReal(u"Scale:", text, e.rScale);
        (void)fields.FoundCommandReal(u"Rot:", text, e.rRotation);
        (void)fields.FoundCommandPoint(u"Off:", text, e.ptOffset);
        e.ptSize = gCPoint{RoundHalfAway(size.x), RoundHalfAway(size.y)};
    }
    (void)SetUIData(SRefImageEvent::kDataReplay, &e, sizeof e);
    // The receiver's result is passed on for a placing alone; a removal or a show that fails does
    // not stop the playback.
    return e.eKind == SRefImageEvent::kPlace ? e.nResult : int(kErrNone);
}
