// Replay of stroke blocks: the header's lines fill the stroke record, its end
// puts the pen down, each sample moves the tool and the block's end lifts it,
// through the same tool operations as a live stroke.
#include "app/AppStrings.h"
#include "app/CColourHi.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasSnap.h"
#include "canvas/CPressNavs.h"
#include "canvas/CanvasPressSupport.h"
#include "script/CScriptBlocks.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include <algorithm>
#include <cmath>
#include <numbers>

using namespace CScriptVarDef;

namespace {

constexpr int kDataCanvas = int(0xFF00114C);
constexpr int kDataToolSettingsChanged = int(0xFF00105C);
// A Count: above this is cut down to it, and one point more stops the playback. The recorder
// itself writes 12 points at most.
constexpr size_t kMaxSmoothing = 20;
// An x of this value marks a point that holds no position; ProcessStrokePoint does nothing with
// it.
constexpr float kNowhere = -1e20f;

// A turn value plus the playback rotation, taken into 0..1.
float Turned(float value, float rotation)
{
    // A quarter turn of playback, pi/2, adds 0.25: a value of 0.9 becomes 1.15 and wraps to 0.15.
    // fmod keeps the sign, so 0.1 turned by -pi/2 gives -0.15, and the next line makes it 0.85.
    float turn = std::fmod(rotation / (2 * std::numbers::pi_v<float>) + value, 1.0f);
    return turn < 0 ? turn + 1 : turn;
}

CCanvas* ActiveCanvas()
{
    CCanvas* canvas = nullptr;
    gCCmdTarget::GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    return canvas;
}

// The trail after "Gn:" (CStrokeTrail): 0 without one, 6 for a damaged one.
int ReadTrail(ScriptText line, SScriptStrokePoint& point)
{
    const size_t at = line.find(u"Gn:");
    if (at == ScriptText::npos)
        return kErrNone;
    ScriptText word = line.substr(at + 3);
    TrimLeft(word);
    // The trail is a single word; fields such as Mx: may follow it after a blank.
    word = word.substr(0, word.find_first_of(kWhitespace));
    if (!CStrokeTrail::Valid(word))
        return kErrBadParam;
    point.sTrail.assign(word.begin(), word.end());
    // Kept apart from the text, since a trail can be there and still have nothing in the part that
    // is used; the tool is then given an empty plan instead of none.
    point.fTrail = 1;
    return kErrNone;
}

// What a trail says of the steps before the pen went up, and of its flush.
std::string_view BeforePenUp(std::string_view trail)
{
    // Writing u for kPenUp and p for kPolled, "xpuy" is cut to "xp" and then to "x", while
    // AfterPenUp answers "y". The dropped p is not lost when it ends the whole trail:
    // ProcessEventStroke puts it before the next sample's plan.
    trail = trail.substr(0, trail.find(CStrokeTrail::kPenUp));
    return trail.empty() || trail.back() != CStrokeTrail::kPolled ? trail : trail.substr(0, trail.size() - 1);
}

std::string_view AfterPenUp(std::string_view trail)
{
    const size_t up = trail.find(CStrokeTrail::kPenUp);
    return up == std::string_view::npos ? std::string_view() : trail.substr(up + 1);
}

bool Polled(const SScriptStrokePoint& point)
{
    return !point.sTrail.empty() && point.sTrail.back() == CStrokeTrail::kPolled;
}

// The recorded values of a tool's stroke point (its flags stay the tool's own).
void TakeRecorded(CToolBase::CStrokePoint& into, const CToolBase::CStrokePoint& recorded)
{
    // The whole point is overwritten, so the two members that belong to the tool are saved first
    // and put back.
    const int32_t flag = into.flag, corner = into.corner;
    into = recorded;
    into.flag = flag;
    into.corner = corner;
}

} // namespace

// A field that is left out keeps its value; one that cannot be read stops
// the playback, so a damaged line never paints somewhere else.
int CScriptManager::ExtractStrokeRecord(SScriptStrokePoint& point, int head)
{
    CScriptFields fields(*this);
    const ScriptText line = m_sLine;
    const SScriptTransform& transform = m_pEvents->transform;
    CToolBase::CStrokePoint& pt = point.pt;
    // Starts from the point's present place, so that a line without Loc: leaves it where it was.
    gCRPoint loc{pt.x, pt.y};
    bool found = false;
    if (const int rc = fields.ReadPoint(u"Loc:", line, loc, found))
        return rc;
    if (found) {
        transform.Transform(loc);
        pt.x = loc.x;
        pt.y = loc.y;
    }
    struct SReal {
        std::u16string_view key;
        float* out;
        float (*take)(float value, const SScriptTransform& t, int head);
    };
    // Each entry pairs a key with its target and the change the playback makes to it. Pressure and
    // tilt are scaled before ClampUnit, so a factor above 1 cannot push them out of range; Ro: and
    // Bt: turn with the painting. Ro: goes through ClampUnit first only on a head line.
    const SReal reals[] = {
        {u"Pr:", &pt.pressure, [](float v, const SScriptTransform& t, int) { return ClampUnit(v * t.rPressureFactor); }},
        {u"Ti:", &pt.tilt, [](float v, const SScriptTransform& t, int) { return ClampUnit(v * t.rTiltFactor); }},
        {u"Ro:", &pt.direction,
         [](float v, const SScriptTransform& t, int h) { return Turned(h ? ClampUnit(v) : v, t.rRotation); }},
        {u"Fw:", &pt.wheel, [](float v, const SScriptTransform&, int) { return ClampUnit(v); }},
        {u"Bt:", &pt.rotation, [](float v, const SScriptTransform& t, int) { return Turned(ClampUnit(v), t.rRotation); }},
    };
    for (const SReal& field : reals) {
        float value = 0;
        if (const int rc = fields.ReadReal(field.key, line, value, found))
            return rc;
        if (found)
            *field.out = field.take(value, transform, head);
    }
    if (head) {
        // Directions turn with the playback but are neither moved nor scaled.
        const float c = std::cos(transform.rRotation), s = std::sin(transform.rRotation);
        // Plain rotation about the origin: (1, 0) turned by pi/2 becomes (0, 1). Head lines end
        // here and are not searched for Rv:, Iv:, Mx: or Gn:.
        for (auto [key, out] : {std::pair{u"Dr:", &point.ptDir}, std::pair{u"Hd:", &point.ptHead}}) {
            gCRPoint v;
            if (const int rc = fields.ReadPoint(key, line, v, found))
                return rc;
            if (found)
                *out = {v.x * c - v.y * s, v.x * s + v.y * c};
        }
        return kErrNone;
    }
    if (const int rc = fields.ReadYesNo(u"Rv:", line, point.fReversed))
        return rc;
    if (const int rc = fields.ReadYesNo(u"Iv:", line, point.fInverted))
        return rc;
    float strongest = 0;
    if (const int rc = fields.ReadReal(u"Mx:", line, strongest, found))
        return rc;
    // Scaled like Pr:, so that it can be compared with the replayed pressures at pen-up. Without
    // Mx: the old value stays, and pen-up ignores one below 0.
    if (found)
        point.rStrongest = ClampUnit(strongest * transform.rPressureFactor);
    return ReadTrail(line, point);
}

// Handles one line inside a stroke block, by the kind of the innermost tag. Header lines only fill
// the record. Sample lines run one behind: each is held until the next arrives, because only the
// block's end shows which sample was the pen-up. A line that was used answers kErrHandled, with
// the text before the next "</" taken off.
int CScriptManager::ProcessEventStroke()
{
    SScriptEventState& events = *m_pEvents;
    SScriptStrokeRecord& record = events.stroke;
    CScriptFields fields(*this);
    const int32_t kind = m_FileState.current.current.nKind;
    int rc = kErrNone;
    SScriptStrokePoint point;
    switch (kind) {
    case kBlockStrokeEvent:
        if (StartsWith_ThenTrim(m_sLine, u"ToolProp")) {
            const size_t open = m_sLine.find(u'{'), close = m_sLine.find(u'}');
            if (open != 0 || close == ScriptText::npos)
                return kErrFileReadWrite;
            // For "{12, 0.5}" the "}" is at 8, so inside is the seven units "12, 0.5"; the id is
            // read before the comma and the value after it.
            const ScriptText inside = m_sLine.substr(1, close - 1);
            const size_t comma = CScriptFields::SettingComma(inside);
            uint32_t id = 0;
            float value = 0;
            if (comma == ScriptText::npos)
                return kErrBadParam;
            if ((rc = fields.ExtractInt(id, inside.substr(0, comma), 0)) || (rc = fields.ExtractReal(value, inside, comma + 1)))
                return rc;
            m_sLine.remove_prefix(close + 1);
            (void)ProcessToolPropChange(id, value, 0);
            return kErrNone;
        }
        // The count and rate are kept in the event state, where the recorder's RecordedFillSpans
        // and RecordedFillDelay find them.
        if (StartsWith_ThenTrim(m_sLine, u"Fill Interrupted Count:")) {
            (void)fields.ExtractInt(events.nFillSpans, m_sLine, 0);
            if (fields.FoundCommandReal(u"Rate:", m_sLine, events.rFillRate))
                events.rFillRate = ClampUnit(events.rFillRate);
            m_sLine = {};
            return kErrNone;
        }
        if ((rc = ExtractStrokeRecord(point, 0)))
            return rc;
        // The line's trail tells what the tool did between the sample before
        // (or the pen-down) and this one.
        events.fPlan = point.fTrail;
        events.sPlan = BeforePenUp(point.sTrail);
        // The held sample is played now with the trail of the new line, which tells what the tool
        // did after reaching it. With samples A, B and C, reading B plays A, reading C plays B,
        // and the block's end lifts the pen at C.
        if (events.fSampleHeld) {
            if (Polled(events.heldSample))
                events.sPlan.insert(events.sPlan.begin(), CStrokeTrail::kPolled);
            record.current = events.heldSample;
            rc = ProcessStrokePoint(-1);
        } else if (events.fStrokeStarted && events.fPlan) {
            // No sample is held yet, so this trail belongs to the time between the pen-down and
            // the first sample.
            rc = FollowRecordedTrail();
        }
        events.heldSample = point;
        events.fSampleHeld = 1;
        break;
    case kBlockStrokeEvent + 2: // Smooth
        if (StartsWith_ThenTrim(m_sLine, u"Count:")) {
            float count = 0;
            if ((rc = fields.ExtractReal(count, m_sLine, 0)))
                return rc;
            // Only the promise is limited here; the points are counted as they come, and
            // ProcessStrokeTag compares the two at </Smooth>.
            record.nSmoothExpected = int32_t(std::clamp(count, 0.0f, float(kMaxSmoothing)));
        } else if (m_sLine.substr(0, 4) == u"Loc:") {
            if (record.aSmooth.size() >= kMaxSmoothing) {
                ReportScriptError(ScriptString(u"Too many smoothing points."));
                m_sLine = {};
                return kErrCancelled;
            }
            if ((rc = ExtractStrokeRecord(point, 0)))
                return rc;
            record.aSmooth.push_back(point);
        }
        break;
    case kBlockStrokeEvent + 3: // PrevA
    case kBlockStrokeEvent + 4: // PrevB
        rc = ExtractStrokeRecord(kind == kBlockStrokeEvent + 3 ? record.prevA : record.prevB, 0);
        // The bits tell RestoreRecordedStrokeState which parts the header really held, so that
        // absent ones leave the tool's own values alone.
        record.fHeld |= kind == kBlockStrokeEvent + 3 ? SScriptStrokeRecord::kPrevA : SScriptStrokeRecord::kPrevB;
        break;
    case kBlockStrokeEvent + 5: // OldHd
    case kBlockStrokeEvent + 6: // NewHd
        // Cleared so that a field missing from a head line does not bring in a value from
        // elsewhere.
        point = {};
        point.pt = {};
        rc = ExtractStrokeRecord(point, 1);
        (kind == kBlockStrokeEvent + 5 ? record.oldHead : record.newHead) = point;
        record.fHeld |= kind == kBlockStrokeEvent + 5 ? SScriptStrokeRecord::kOldHead : SScriptStrokeRecord::kNewHead;
        break;
    case kBlockStrokeEvent + 7: // EventPt
        rc = ExtractStrokeRecord(point, 0);
        record.current = point;
        break;
    case kBlockStrokeEvent + 8: // Recorded
        record.fRecorded = m_sLine.substr(0, 1) == u"Y" || m_sLine.substr(0, 1) == u"y" || m_sLine.substr(0, 1) == u"1";
        break;
    case kBlockRandSeed: {
        const size_t comma = m_sLine.find(u',');
        uint32_t high = 0, low = 0;
        if (comma == ScriptText::npos)
            return kErrBadParam;
        if ((rc = fields.ExtractInt(high, m_sLine.substr(0, comma), 0)) || (rc = fields.ExtractInt(low, m_sLine, comma + 1)))
            return rc;
        // The first number is the high half: 0x12, 0x34 gives 0x0000001200000034.
        // StartReplayedStroke splits it the same way.
        record.nSeed = uint64_t(high) << 32 | low;
        break;
    }
    default: break;
    }
    // Other errors leave at once with the line untouched; kErrCancelled still has its line taken
    // off below and is then passed on.
    if (rc != kErrNone && rc != kErrHandled && rc != kErrCancelled)
        return rc;
    // A closing tag may share the line with its values, as in the recorder's header, and has to
    // stay for the tag reader.
    const size_t close = m_sLine.find(u"</");
    if (close == ScriptText::npos) {
        m_sLine = {};
    } else {
        m_sLine.remove_prefix(close);
        TrimLeft(m_sLine);
    }
    return rc == kErrCancelled ? rc : int(kErrHandled);
}

// Turns the tags of a block into the steps of a stroke: the opening clears what was left,
// </StrokeHeader> puts the pen down and </StrokeEvent> lifts it. The values must have been read by
// ProcessEventStroke before the closing tag arrives.
int CScriptManager::ProcessStrokeTag(int id, int closing)
{
    SScriptEventState& events = *m_pEvents;
    if (!closing) {
        // A block starts from nothing of the stroke before, header or not.
        if (id == kBlockStrokeEvent) {
            FinishReplayedPlacing();
            EndReplayedStroke();
        }
        if (id == kBlockStrokeEvent || id == kBlockStrokeEvent + 1)
            events.stroke = SScriptStrokeRecord();
        return kErrNone;
    }
    if (id == kBlockStrokeEvent + 1) {
        const int rc = ProcessStrokePoint(0);
        // Sent once, after the pen-down, whether or not that succeeded; the flag is cleared first
        // so that it is not sent again.
        if (events.fToolRefreshPending) {
            events.fToolRefreshPending = 0;
            (void)SetBackboneData(kDataToolSettingsChanged, nullptr, 0);
        }
        return rc;
    }
    if (id == kBlockStrokeEvent) {
        // The last sample is the pen-up point; its trail after the pen went
        // up is the flush's.
        events.fPlan = 0;
        // With no held sample the current point is still the one from the header, so a block
        // without samples lifts the pen where it went down.
        if (events.fSampleHeld) {
            events.stroke.current = events.heldSample;
            events.fPlan = events.heldSample.fTrail;
            events.sPlan = AfterPenUp(events.heldSample.sTrail);
        }
        events.fSampleHeld = 0;
        return ProcessStrokePoint(1);
    }
    if (id == kBlockStrokeEvent + 2 && int32_t(events.stroke.aSmooth.size()) < events.stroke.nSmoothExpected) {
        ReportScriptError(ScriptString(u"Too few points in smoothing block?"));
        return kErrCancelled;
    }
    return kErrNone;
}

// Drops all state of the replayed stroke without lifting the tool. It may be called with no stroke
// open, and then it only resets the fields.
void CScriptManager::EndReplayedStroke()
{
    SScriptEventState& events = *m_pEvents;
    // The stored canvas is compared with the active one before it is used, so a pointer to a
    // painting that is no longer active is not followed.
    if (events.nUndoOpen && events.pStrokeCanvas && events.pStrokeCanvas == ActiveCanvas())
        (void)events.pStrokeCanvas->EndProtect();
    events.nUndoOpen = 0;
    events.pNavs.reset();
    events.pStrokeCanvas = nullptr;
    events.pStrokeTool = nullptr;
    events.pPaintingTool = nullptr;
    events.fStrokeStarted = 0;
    events.fSampleHeld = 0;
    events.fPlan = 0;
    events.nFillSpans = 0;
}

// The recorded stroke state before the pen went down, as the header holds
// it: where the segments and their directions stood and the tool's last
// samples; with both heads the pen-down starts from it.
void CScriptManager::RestoreRecordedStrokeState(CToolBase& tool)
{
    const SScriptStrokeRecord& record = m_pEvents->stroke;
    using R = SScriptStrokeRecord;
    if (record.fHeld & R::kOldHead) {
        TakeRecorded(tool.m_ptSegStart, record.oldHead.pt);
        tool.m_ptStartDir = record.oldHead.ptDir;
        tool.m_ptStartPerp = record.oldHead.ptHead;
    }
    if (record.fHeld & R::kNewHead) {
        TakeRecorded(tool.m_ptSegEnd, record.newHead.pt);
        tool.m_ptEndDir = record.newHead.ptDir;
        tool.m_ptEndPerp = record.newHead.ptHead;
    }
    if (record.fHeld & R::kPrevA)
        TakeRecorded(tool.m_ptPrevious, record.prevA.pt);
    if (record.fHeld & R::kPrevB)
        TakeRecorded(tool.m_ptCurrent, record.prevB.pt);
    // The shorter of the two lengths rules, as a block may hold more points than this tool's queue
    // has places.
    const size_t smoothing = std::min(record.aSmooth.size(), std::size(tool.m_aQueue));
    for (size_t i = 0; i < smoothing; ++i)
        TakeRecorded(tool.m_aQueue[i], record.aSmooth[i].pt);
    tool.SetReversed(record.current.fReversed);
    // One head alone does not describe a segment state, so the tool is told to keep it through
    // ToolDown only when both were read.
    if ((record.fHeld & R::kOldHead) && (record.fHeld & R::kNewHead))
        tool.KeepStrokeStateForDown(1);
}

// The tool follows the recorded trail in its next step, when there is one.
void CScriptManager::GiveToolItsTrail(CToolBase& tool)
{
    // The plan serves one step: the flag is cleared here, so a later step without a trail of its
    // own does not follow this one again.
    SScriptEventState& events = *m_pEvents;
    if (events.fPlan)
        tool.m_Trail.Follow(events.sPlan);
    events.fPlan = 0;
}

// What the tool did after the pen went down and before its first recorded sample.
int CScriptManager::FollowRecordedTrail()
{
    SScriptEventState& events = *m_pEvents;
    CToolBase* painting = events.pPaintingTool;
    // Nothing to follow when the pen-down failed or the active painting has changed since.
    if (!painting || !events.pNavs || events.pStrokeCanvas != ActiveCanvas())
        return kErrNone;
    GiveToolItsTrail(*painting);
    return painting->FollowTrail(events.pStrokeCanvas, events.pNavs->Navs());
}

// Pen-down: the layer checked as a live press checks it, its navigators, the
// undo record and the tool's recorded state, then the tool's own pen-down.
int CScriptManager::StartReplayedStroke(CToolBase& chosen, CCanvas* canvas, CTabletPoint& pt)
{
    using namespace canvaspress;
    SScriptEventState& events = *m_pEvents;
    const SScriptStrokeRecord& record = events.stroke;
    int rc = kErrNone;
    // The eraser end of the pen erases, for this stroke only.
    CToolBase* tool = &chosen;
    // Selection and warp tools stay themselves under the eraser end, and so does the chosen tool
    // when the canvas has no eraser to give.
    if (record.current.fInverted && tool->Type() != CStrokeTool::kTypeSelection && tool->Type() != CStrokeTool::kTypeWarp)
        if (auto* eraser = dynamic_cast<CToolBase*>(canvas->EraserTool()))
            tool = eraser;
    CLayer* layer = canvas->LayerForStroke(*tool, rc);
    if (!layer)
        return kErrCancelled;
    auto navs = std::make_unique<CPressNavs>();
    if ((rc = navs->Build(*canvas, *layer)))
        return rc;
    if ((rc = SetUIData(kIdStrokeStart, canvas, 0)))
        return rc;
    // The steps before this leave by a plain return, as no stroke state is stored yet. From here
    // on a failure has to go through EndReplayedStroke, which closes the undo record.
    if ((rc = canvas->StartProtect(StrokeUndoKind(*tool, *layer))))
        return rc;
    events.nUndoOpen = 1;
    events.pStrokeCanvas = canvas;
    events.pStrokeTool = &chosen;
    events.pPaintingTool = tool;
    events.pNavs = std::move(navs);
    // UINT64_MAX means no seed to restore; the tool then keeps its own random state.
    if (record.nSeed != UINT64_MAX) {
        tool->m_aRandom[0] = uint32_t(record.nSeed >> 32);
        tool->m_aRandom[1] = uint32_t(record.nSeed);
    }
    RestoreRecordedStrokeState(*tool);
    // Has to come after the restore, which sets the reversed state from the record; a pencil
    // starts unreversed in spite of it.
    if (tool->Type() == CStrokeTool::kTypePencil)
        tool->SetReversed(0);
    tool->SetSymmetrySegment(0);
    CTabletPoint::m_fInverted = record.current.fInverted;
    // Paint symmetry paints the stroke's copies as it did while recording.
    if (CCanvasSnap* snap = canvas->Snap())
        rc = snap->StrokeDown(*canvas, events.pNavs->Navs(), *tool, pt);
    if (!rc)
        rc = tool->ToolDown(canvas, events.pNavs->Navs(), pt);
    events.fStrokeStarted = rc == kErrNone;
    if (rc) {
        // Takes back the request to keep the restored state, which would otherwise wait for a
        // later, unrelated pen-down.
        tool->KeepStrokeStateForDown(0);
        EndReplayedStroke();
    }
    return rc;
}

// Plays record.current as one step: stage 0 is the pen-down, -1 a move and 1 the pen-up. A move on
// a stroke that has not started becomes its pen-down, so a block without a header begins at its
// first sample.
int CScriptManager::ProcessStrokePoint(int stage)
{
    SScriptEventState& events = *m_pEvents;
    auto* tool = dynamic_cast<CToolBase*>(canvaspress::BackboneCurrentTool());
    const SScriptStrokeRecord& record = events.stroke;
    if (!tool || record.current.pt.x == kNowhere)
        return kErrNone;
    CCanvas* canvas = ActiveCanvas();
    if (events.pStrokeCanvas && (events.pStrokeCanvas != canvas || events.pStrokeTool != tool)) {
        // The painting or the tool changed under the stroke: it ends here.
        EndReplayedStroke();
        return kErrNone;
    }
    // A pen-up alone does not begin a stroke.
    if (!events.fStrokeStarted && stage == 1 && !events.pStrokeCanvas)
        return kErrNone;
    CTabletPoint pt = record.current.pt.ToTablet();
    if (!events.fStrokeStarted) {
        // A block without a header, or whose start failed, starts here.
        EndReplayedStroke();
        return canvas ? StartReplayedStroke(*tool, canvas, pt) : int(kErrCancelled);
    }
    CToolBase* painting = events.pPaintingTool;
    CCanvasSnap* snap = canvas->Snap();
    if (stage < 0) {
        // The painting copies move before the tool, and an error there keeps the tool from taking
        // this sample.
        if (const int rc = snap ? snap->StrokeMoveScripted(*canvas, events.pNavs->Navs(), pt, record.fRecorded)
                                : int(kErrNone))
            return rc;
        GiveToolItsTrail(*painting);
        return painting->ToolMoveScripted(canvas, events.pNavs->Navs(), pt, record.fRecorded);
    }
    // Unlike a move, the pen-up goes on after an error from the copies, so that the tool is lifted
    // and the undo record closed; the copies' error is the one answered.
    const int copies = snap ? snap->StrokeUp(*canvas, events.pNavs->Navs(), pt) : int(kErrNone);
    GiveToolItsTrail(*painting);
    // Raised before ToolUp, because a stroke without segments lays its dab at this pressure. If
    // the samples reached 0.4 and Mx: says 0.7, the tool gets 0.7.
    if (record.current.rStrongest >= 0)
        painting->m_rMaxPressure = std::max(painting->m_rMaxPressure, record.current.rStrongest);
    const int up = painting->ToolUp(canvas, events.pNavs->Navs(), pt);
    const int rc = copies ? copies : up;
    EndReplayedStroke();
    (void)SetBackboneData(canvaspress::kIdLayerChanged, nullptr, -1);
    return rc;
}
