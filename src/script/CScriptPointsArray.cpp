// Points blocks: a polygon selection written as its event line and lines of
// points in parentheses, and read back into the selection tool at the
// block's "}".
#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "base/ErrorCodes.h"
#include "script/CScriptBlocks.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "tools/CSelectionTool.h"

using namespace CScriptVarDef;

namespace {

constexpr std::u16string_view kSelectionPolygon = u"Selection Polygon";
constexpr size_t kPointsPerLine = 10;

std::u16string PointText(const gCRPoint& p)
{
    return CScriptManager::GText(p.x) + u", " + CScriptManager::GText(p.y);
}

} // namespace

// Writes the event line, the points and the closing brace line in that order. Each step runs only
// while rc is 0, so the first failure is the one returned.
int CScriptManager::ScriptSelectionPolygon(const gCArray<gCRPoint>& points, int mode)
{
    const int32_t count = points.GetSize();
    const int64_t start = RecordLength();
    int rc = RecordCommandEvent(CommandPreamble() + u"\tCommandID: SelectionPolygon" + SelectionModeText(mode) +
                                u"\tPointCount: " + IntText(count) + u"\tPoints: {");
    std::u16string line = u"\t";
    for (int32_t i = 0; rc == 0 && i < count; ++i) {
        line += u"\t(" + PointText(points[i]) + u")";
        if (i + 1 < count)
            line += u",";
        // 23 points give lines of 10, 10 and 3. With 20 points the second flush leaves just the
        // tab in the line, and the size test after the loop then writes no empty line.
        if (size_t(i) % kPointsPerLine == kPointsPerLine - 1) {
            rc = RecordLine(line);
            line = u"\t";
        }
    }
    if (rc == 0 && line.size() > 1)
        rc = RecordLine(line);
    if (rc == 0)
        rc = RecordLine(u"    }    // End of Polygon selection point list.");
    // A polygon cut short would read the next event as its points.
    if (rc != 0)
        (void)CutRecordBack(start);
    return rc;
}

int CScriptManager::ProcessSelectionPolygon(std::u16string_view text)
{
    SScriptEventState& events = *m_pEvents;
    CScriptFields fields(*this);
    // Both values are zeroed first so that those of an earlier polygon do not carry over; the
    // lookups' results are ignored, so a missing field is not an error here.
    events.nDeclaredPoints = 0;
    events.nSelectionMode = 0;
    (void)fields.FoundCommandInt(u"Mode:", text, events.nSelectionMode);
    (void)fields.FoundCommandInt(u"PointCount:", text, events.nDeclaredPoints);
    events.aPoints.clear();
    return OpenPointsBlock(text, kSelectionPolygon);
}

int CScriptManager::OpenPointsBlock(std::u16string_view text, std::u16string_view kind)
{
    bool found = false;
    // An event with no brace after "Points:" opens no block and still returns 0.
    if (const int rc = CScriptFields::BraceAfter(u"Points:", text, found); rc || !found)
        return rc;
    // The kind kept here decides later how the block's lines are read and which completion runs at
    // its end.
    m_pEvents->sBinaryName = kind;
    if (m_FileState.current.PushBlock(std::u16string()))
        return kErrBadParam;
    m_FileState.current.current.nKind = kBlockPointsArray;
    return kErrNone;
}

// Takes points off the front of m_sLine until it is empty, so a block may spread over several
// lines. Returns kErrHandled when the line is used up or stands at "}"; other text where a point
// should begin is kErrBadParam.
int CScriptManager::ProcessPointsArrayData()
{
    CScriptFields fields(*this);
    TrimLeft(m_sLine);
    while (!m_sLine.empty()) {
        if (m_sLine.front() != u'(')
            return m_sLine.front() == u'}' ? int(kErrHandled) : int(kErrBadParam);
        // Gradient points have their own reader, which must take its text off m_sLine or this loop
        // would not advance.
        if (m_pEvents->sBinaryName == kGradientBlock) {
            if (const int rc = ProcessGradientPoint())
                return rc;
            TrimLeft(m_sLine);
            continue;
        }
        if (m_sLine.front() != u'(')
            return m_sLine.front() == u'}' ? int(kErrHandled) : int(kErrBadParam);
        gCRPoint point;
        if (const int rc = fields.ExtractPoint(point, m_sLine, 0))
            return rc;
        const size_t close = m_sLine.find(u')');
        if (close == ScriptText::npos)
            return kErrBadParam;
        // From "(1, 2), (3, 4)" this leaves ", (3, 4)", and the comma is then taken off. A missing
        // comma is accepted.
        m_sLine.remove_prefix(close + 1);
        TrimLeft(m_sLine);
        StartsWith_ThenTrim(m_sLine, u",");
        try {
            m_pEvents->aPoints.push_back(point);
        } catch (const std::bad_alloc&) {
            return kErrOutOfMemory;
        }
    }
    return kErrHandled;
}

// Completes the block by its kind, then clears the points and the name and pops the block. A
// failing completion returns before that, with all three still in place.
int CScriptManager::ProcessPointsArrayCommand()
{
    SScriptEventState& events = *m_pEvents;
    if (events.sBinaryName == kSelectionPolygon)
        if (const int rc = CompleteSelectionPolygon())
            return rc;
    if (events.sBinaryName == kGradientBlock)
        if (const int rc = CompleteGradient())
            return rc;
    events.aPoints.clear();
    events.sBinaryName.clear();
    return PopBlock();
}

int CScriptManager::CompleteSelectionPolygon()
{
    const SScriptEventState& events = *m_pEvents;
    const std::vector<gCRPoint>& points = events.aPoints;
    // A block without points selects nothing, whatever count it declared.
    if (points.empty())
        return kErrNone;
    // The declared count covers the points as written, before the closing point is added below. A
    // negative count becomes a huge size_t and cannot match.
    if (points.size() != size_t(events.nDeclaredPoints))
        return kErrBadParam;
    gCArray<gCRPoint> outline;
    // Taken by value because Transform changes the point in place, while the stored points are
    // still compared below.
    for (gCRPoint point : points) {
        events.transform.Transform(point);
        if (const int rc = outline.Add(point))
            return rc;
    }
    const gCRPoint first = points.front(), last = points.back();
    // An open outline gets its first point again: (0, 0), (10, 0), (0, 10) goes to the tool as
    // four points.
    if (first.x != last.x || first.y != last.y) {
        gCRPoint closing = first;
        events.transform.Transform(closing);
        if (const int rc = outline.Add(closing))
            return rc;
    }
    CSelectionTool* tool = ReplaySelectionTool();
    // Without a tool the event counts as done and nothing is selected.
    return tool ? tool->ScriptDoSelectionPolygon(outline, events.nSelectionMode) : int(kErrNone);
}
