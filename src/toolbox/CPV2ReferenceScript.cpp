// Reference windows as a script records and replays them: opened, taken
// away, shown or hidden, and placed relative to the main window.
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "documents/CDocumentManager.h"
#include "toolbox/CPV2Reference.h"
#include "toolbox/CPV3ReferenceManager.h"
#include "tools/CStrokeRecorder.h"
#include "ui/CPV5PanePositioner.h"
#include <algorithm>
#include <cmath>

namespace {

// Null both when there is no recorder and when it is not recording, so callers need a single test.
CStrokeRecorder* Recorder()
{
    CStrokeRecorder* recorder = CToolBase::m_pRecorder;
    return recorder && recorder->Recording() ? recorder : nullptr;
}

// The finite test comes first because std::clamp would let NaN through. With fallback 0 and limit
// 1000, 5000 gives 1000, while NaN and infinity both give 0.
float Finite(float v, float fallback, float limit)
{
    return std::isfinite(v) ? std::clamp(v, -limit, limit) : fallback;
}

} // namespace

// The index counts in the manager's whole list, as Replay reads it for kPlace. A window that is
// not listed yet, such as one still being opened by Create, records nothing.
void CPV2Reference::ScriptChange()
{
    CStrokeRecorder* recorder = Recorder();
    const CPV3ReferenceManager* manager = CPV3ReferenceManager::Current();
    if (!recorder || !manager)
        return;
    const auto& list = manager->References();
    const auto at = std::find(list.begin(), list.end(), this);
    if (at == list.end())
        return;
    SRefImageEvent event;
    event.eKind = SRefImageEvent::kPlace;
    event.nIndex = int32_t(at - list.begin());
    event.ptLocation = RelativeLocation();
    event.ptSize = m_ptSize;
    event.rScale = m_View.rZoom;
    event.rRotation = m_View.rRotation;
    event.ptOffset = m_View.ptOffset;
    (void)recorder->ScriptRefImage(event);
}

void CPV2Reference::ScriptVisibility() const
{
    CStrokeRecorder* recorder = Recorder();
    const CPV3ReferenceManager* manager = CPV3ReferenceManager::Current();
    if (!recorder || !manager)
        return;
    // The index counts among the active painting's windows only, because Replay hands it to
    // SetReferenceVisibility, which counts the same way. With windows of paintings A, B, A listed
    // and A active, the last one is 1 here but 2 in ScriptChange.
    const std::vector<CPV2Reference*> own = manager->ReferencesOf(CDocumentManager::RegisteredActive());
    const auto at = std::find(own.begin(), own.end(), this);
    if (at == own.end())
        return;
    SRefImageEvent event;
    event.eKind = SRefImageEvent::kShow;
    event.nIndex = int32_t(at - own.begin());
    event.fVisible = m_fShown;
    (void)recorder->ScriptRefImage(event);
}

// Recorded values are bounded before use, since a script can hold anything. The view and location
// are set before Resize, so they stay changed if Resize fails.
int CPV2Reference::UpdateFromScript(const SRefImageEvent& event)
{
    if (!SourceImage())
        return kErrInvalidObject;
    m_View.rZoom = CRefGeometry::SaneZoom(event.rScale);
    m_View.rRotation = Finite(event.rRotation, 0, 1000);
    m_View.ptOffset = {Finite(event.ptOffset.x, 0, 1e6f), Finite(event.ptOffset.y, 0, 1e6f)};
    // A window's place stays on or near the main window.
    if (std::isfinite(event.ptLocation.x) && std::isfinite(event.ptLocation.y))
        m_rptLocation = {std::clamp(event.ptLocation.x, -1.0f, 2.0f), std::clamp(event.ptLocation.y, -1.0f, 2.0f)};
    // A recorded size is the picture area alone, so the border is added on both sides before the
    // frame is fitted: 300 by 200 becomes 320 by 220.
    const gCPoint area{CRefGeometry::SaneSide(event.ptSize.x), CRefGeometry::SaneSide(event.ptSize.y)};
    const gCPoint frame = CRefGeometry::MinFrame({area.x + 2 * CRefGeometry::kBorder, area.y + 2 * CRefGeometry::kBorder},
                                                 {SourceImage()->Width(), SourceImage()->Height()});
    if (const int rc = Resize(frame))
        return rc;
    // Failing to get or set a position does not fail the replay.
    CPV5PanePositioner place;
    if (GetDefaultPositionForPane(&place) == kErrNone)
        (void)SetPosition(&place, 1);
    return kErrNone;
}

int CPV3ReferenceManager::Replay(SRefImageEvent& event)
{
    // Tested once for all events, so an index that is negative or past the end never reaches the
    // list.
    const bool named = event.nIndex >= 0 && size_t(event.nIndex) < m_aReferences.size();
    const auto cloneOf = [&event](const CPV2Reference* window) {
        return static_cast<const CCloneReference*>(window) == event.pReference;
    };
    switch (event.eKind) {
    // The answer is written over the event's index: the window's place in the list, or -1 for a
    // null or unlisted reference.
    case SRefImageEvent::kCloneIndex: {
        const auto at = std::find_if(m_aReferences.begin(), m_aReferences.end(), cloneOf);
        event.nIndex = event.pReference && at != m_aReferences.end() ? int32_t(at - m_aReferences.begin()) : -1;
        return kErrNone;
    }
    case SRefImageEvent::kCloneAt:
        event.pReference = named ? m_aReferences[size_t(event.nIndex)] : nullptr;
        return kErrNone;
    // The -1 that ScriptRemove records for a full removal becomes null here, which
    // RemoveReferenceImage takes as every window.
    case SRefImageEvent::kRemove: return RemoveReferenceImage(named ? m_aReferences[size_t(event.nIndex)] : nullptr);
    case SRefImageEvent::kShow: return SetReferenceVisibility(event.fVisible, event.nIndex);
    case SRefImageEvent::kPlace: return named ? m_aReferences[size_t(event.nIndex)]->UpdateFromScript(event) : int(kErrNone);
    default: return kErrNone;
    }
}

// Without a recording this is kErrNone, so Create's success stands; otherwise the recorder's code
// becomes Create's result.
int CPV3ReferenceManager::ScriptLoad(int32_t index, gCStream* stream, CImage* image)
{
    CStrokeRecorder* recorder = Recorder();
    return recorder ? recorder->ScriptLoadRefImage(index, stream, image) : int(kErrNone);
}

void CPV3ReferenceManager::ScriptRemove(int32_t index)
{
    SRefImageEvent event;
    event.eKind = SRefImageEvent::kRemove;
    event.nIndex = index;
    if (CStrokeRecorder* recorder = Recorder())
        (void)recorder->ScriptRefImage(event);
}
