// The guides as a script recording writes and replays them: one guide
// added, moved or taken away at a time.
#include "documents/CDocument.h"
#include "base/ErrorCodes.h"
#include "tools/CStrokeRecorder.h"
#include <algorithm>

namespace {

// Goes out without a payload after the aids are redrawn, and its result is dropped, so a
// listener's code cannot turn a finished change into a failure.
constexpr int kIdChanged = int(0xFF00000D);

} // namespace

int CDocument::UnscriptGuideChange(uint32_t setID, int32_t index, int32_t horizontal, int32_t position, int32_t move)
{
    CDrawingAidSet& set = SetWithID(CDrawingAidSet::kGuides, int32_t(setID));
    const int32_t direction = horizontal ? 1 : 0;
    std::vector<int32_t> lines = set.Lines(direction);
    // A horizontal guide is placed along the canvas height, a vertical one along its width; both
    // edges count as on the canvas.
    const bool onCanvas = position >= 0 && position <= (direction ? m_pCanvas->Height() : m_pCanvas->Width());
    const bool moves = move && index >= 0 && size_t(index) < lines.size();
    if (!moves && !onCanvas)
        return kErrNone;
    // Protection is asked for only when the live set changes, and before SetLines, so a refusal
    // leaves the set as it was.
    if (&set == m_aLive[CDrawingAidSet::kGuides].get())
        if (const int rc = ProtectGuidesChange())
            return rc;
    if (!moves)
        lines.push_back(position);
    else if (onCanvas)
        lines[size_t(index)] = position;
    else
        lines.erase(lines.begin() + index);
    // ScriptGuideChange searches the list by halves and needs it ascending. A moved guide can
    // therefore get another index: moving 10 to 60 in 10, 50 turns index 0 into 1.
    std::sort(lines.begin(), lines.end());
    set.SetLines(direction, lines);
    RedrawAids();
    (void)SetBackboneData(kIdChanged, nullptr, 0);
    return kErrNone;
}

int CDocument::UnscriptGuideDelete(uint32_t setID, int32_t index, int32_t horizontal)
{
    CDrawingAidSet& set = SetWithID(CDrawingAidSet::kGuides, int32_t(setID));
    const int32_t direction = horizontal ? 1 : 0;
    std::vector<int32_t> lines = set.Lines(direction);
    if (index < 0 || size_t(index) >= lines.size())
        return kErrNone;
    if (&set == m_aLive[CDrawingAidSet::kGuides].get())
        if (const int rc = ProtectGuidesChange())
            return rc;
    // Removing a line keeps the rest ascending, so no sort is needed here.
    lines.erase(lines.begin() + index);
    set.SetLines(direction, lines);
    RedrawAids();
    (void)SetBackboneData(kIdChanged, nullptr, 0);
    return kErrNone;
}

int CDocument::ScriptGuideChange(int32_t horizontal, int32_t position, int32_t action, int32_t index) const
{
    CStrokeRecorder* recorder = CToolBase::m_pRecorder;
    if (!recorder || !recorder->Recording())
        return kErrNone;
    const CDrawingAidSet& set = *m_aLive[CDrawingAidSet::kGuides];
    // A negative index asks for a lookup by position. In 10, 50, 90 position 50 gives 1, and 60
    // gives 2, the place where it would be inserted.
    if (index < 0) {
        const std::vector<int32_t> lines = set.Lines(horizontal ? 1 : 0);
        index = int32_t(std::lower_bound(lines.begin(), lines.end(), position) - lines.begin());
    }
    return recorder->ScriptGuidesChange(index, horizontal ? 1 : 0, position, action, set.ID());
}
