// Stroke blocks as a recording writes them: the header that holds the tool's
// stroke state at pen-down, a line per new sample and the block's end.
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "richlayers/CLayerEffectManager.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"

namespace {

constexpr int32_t kTypeClone = 4923;
constexpr int kDataCanvas = int(0xFF00114C);
// A larger smoothing queue is left out of the header altogether, not cut to this size.
constexpr size_t kMaxSmoothingWritten = 12;
// Sample lines gather in sHeldSamples until they reach this many char16_t units; WriteStrokeSample
// then calls RecordText.
constexpr size_t kHeldSampleUnits = 8192;

std::u16string YesNo(int32_t on)
{
    return on ? u"YES" : u"NO";
}

std::u16string Vector(const gCRPoint& v)
{
    // The two numbers come without brackets; the caller puts them round the pair, as the Dr: and
    // Hd: fields need.
    return CScriptManager::ExactText(v.x) + u", " + CScriptManager::ExactText(v.y);
}

const CCanvas* ActiveCanvas()
{
    // Stays null when the backbone fills in no canvas, and Recording() then finds no match for a
    // recorded painting.
    CCanvas* canvas = nullptr;
    gCCmdTarget::GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    return canvas;
}

bool AltDown()
{
    return CAppBase::m_pApp && CAppBase::m_pApp->IsAltKeyDown();
}

} // namespace

CScriptStrokeRecorder::~CScriptStrokeRecorder()
{
    // Without this, CToolBase::m_pRecorder could go on pointing to the destroyed recorder.
    Install(false);
}

void CScriptStrokeRecorder::Install(bool on)
{
    // Turning on replaces whichever recorder was there. Turning off clears the pointer only when
    // it is this one, so a late Install(false) leaves a successor in place.
    if (on)
        CToolBase::m_pRecorder = this;
    else if (CToolBase::m_pRecorder == this)
        CToolBase::m_pRecorder = nullptr;
}

// Only strokes on the recorded painting go into its recording.
int CScriptStrokeRecorder::Recording() const
{
    if (m_Manager.State() != CScriptManager::eScriptRecording)
        return 0;
    // With no canvas set for the recording, strokes on whichever painting is active count.
    const CCanvas* recorded = m_Manager.Events().pRecordCanvas;
    return !recorded || recorded == ActiveCanvas();
}

int CScriptStrokeRecorder::Playing() const
{
    return m_Manager.State() == CScriptManager::eScriptPlaying;
}

int CScriptStrokeRecorder::RecordStrokeEventStart(const CStrokeHeaderInfo& header)
{
    return m_Manager.RecordStrokeEventStart(header);
}

int CScriptStrokeRecorder::RecordStrokeEventMove(const CToolBase::CStrokePoint& pt, CToolBase* pTool)
{
    return m_Manager.RecordStrokeEventMove(pt, pTool);
}

int CScriptStrokeRecorder::RecordStrokeEventEnd(const CToolBase::CStrokePoint& pt, CToolBase* pTool)
{
    return m_Manager.RecordStrokeEventEnd(pt, pTool);
}

float CScriptStrokeRecorder::PlaybackSizeScale() const
{
    return m_Manager.Events().transform.SizeFactor();
}

int CScriptStrokeRecorder::ScriptSelectionPolygon(const gCArray<gCRPoint>& points, int mode)
{
    return m_Manager.ScriptSelectionPolygon(points, mode);
}

int CScriptStrokeRecorder::ScriptSelectionRectangle(const gCRPoint* corners, int mode)
{
    return m_Manager.ScriptSelectionRectangle(corners, mode);
}

int CScriptStrokeRecorder::ScriptSelectionEllipse(const gCRPoint& centre, float longRadius, float shortRadius,
                                                  float rotation, int mode)
{
    return m_Manager.ScriptSelectionEllipse(centre, longRadius, shortRadius, rotation, mode);
}

int CScriptStrokeRecorder::ScriptSelectionWand(const gCRPoint& point, int mode)
{
    return m_Manager.ScriptSelectionWand(point, mode);
}

int CScriptStrokeRecorder::ScriptSelectionPan(const gCRPoint& offset)
{
    return m_Manager.ScriptSelectionPan(offset);
}

int CScriptStrokeRecorder::ScriptGuidesChange(int32_t index, int32_t horizontal, int32_t position, int32_t action,
                                              uint32_t setID)
{
    return m_Manager.ScriptGuidesChange(index, horizontal, position, action, setID);
}

int CScriptStrokeRecorder::ScriptPerspective(const SPerspectiveEvent& event)
{
    return m_Manager.ScriptPerspective(event);
}

int CScriptStrokeRecorder::ScriptLoadRefImage(int32_t index, gCStream* stream, CImage* image)
{
    return m_Manager.ScriptLoadRefImage(index, stream, image);
}

int CScriptStrokeRecorder::ScriptRefImage(const SRefImageEvent& event)
{
    return m_Manager.ScriptRefImage(event);
}

int CScriptStrokeRecorder::ScriptLoadTracingImage(gCStream& stream)
{
    return m_Manager.ScriptLoadTracingImage(stream);
}

int CScriptStrokeRecorder::ScriptTracingXForm(const gCPoint& offset, float scale)
{
    return m_Manager.ScriptTracingXForm(offset, scale);
}

int CScriptStrokeRecorder::ScriptFrisket(const SFrisketEvent& event, gCStream* stream)
{
    return m_Manager.ScriptFrisket(event, stream);
}

int CScriptStrokeRecorder::ScriptImportLayer(int32_t index, gCStream& image, const gCString& name)
{
    return m_Manager.ScriptImportImageToLayer(index, image, name);
}

int CScriptStrokeRecorder::ScriptExportLayer(int32_t index, const gCString& path, int channels)
{
    return m_Manager.ScriptExportLayer(index, path, channels);
}

int CScriptStrokeRecorder::ScriptLayerEffectChanged(CLayerEffects& effects, int32_t index, int lightTurned)
{
    // Only a CLayerEffectManager can be passed on; another kind of CLayerEffects answers kErrNone
    // and leaves no event.
    auto* manager = dynamic_cast<CLayerEffectManager*>(&effects);
    return manager ? m_Manager.ScriptLayerEffectChanged(*manager, index, lightTurned) : int(kErrNone);
}

int CScriptStrokeRecorder::ScriptCommandFields(const gCString& fields)
{
    // The view borrows the units of fields and is copied into a string of its own before the
    // preamble goes in front.
    const std::u16string_view text(reinterpret_cast<const char16_t*>(fields.Units()), size_t(fields.Length()));
    return m_Manager.RecordCommandEvent(m_Manager.CommandPreamble() + std::u16string(text));
}

// A negative count becomes 0 before the cast; -3 would otherwise turn into 4294967293 spans.
void CScriptStrokeRecorder::ScriptFillSpanInterrupted(int32_t spans, float delay)
{
    (void)m_Manager.ScriptFillSpanInterrupted(uint32_t(std::max(spans, 0)), delay);
}

int32_t CScriptStrokeRecorder::RecordedFillSpans() const
{
    // Replay fills this from the "Fill Interrupted Count:" line of a block, and EndReplayedStroke
    // sets it back to 0, so a count does not carry over into the next stroke.
    return m_Manager.Events().nFillSpans;
}

float CScriptStrokeRecorder::RecordedFillDelay() const
{
    return m_Manager.Events().rFillRate;
}

// A replay that keeps the recorded waits spreads a fill as slowly as the user saw it.
int CScriptStrokeRecorder::PacesSlowFill() const
{
    return m_Manager.HonoursWaits();
}

int CScriptStrokeRecorder::ScriptWarp(const CWarpAdjustInfo& record)
{
    return m_Manager.ScriptWarp(record);
}

int CScriptStrokeRecorder::ScriptNavierStokes(const CNavierStokesAdjustInfo& record)
{
    return m_Manager.ScriptNavierStokes(record);
}

int CScriptStrokeRecorder::ReadEventReal(std::u16string_view key, std::u16string_view line, float& out, bool& found)
{
    return CScriptFields(m_Manager).ReadReal(key, line, out, found);
}

int CScriptStrokeRecorder::ReadEventFlag(std::u16string_view key, std::u16string_view line, int32_t& out,
                                         bool& found)
{
    return CScriptFields(m_Manager).ReadYesNo(key, line, out, found);
}

int CScriptStrokeRecorder::ReadEventUInt(std::u16string_view key, std::u16string_view line, uint32_t& out,
                                         bool& found)
{
    return CScriptFields(m_Manager).ReadUInt(key, line, out, found);
}

int CScriptStrokeRecorder::ScriptToolPresetChange(int32_t toolType, const gCString& command, gCStream& settings)
{
    return m_Manager.ScriptToolPresetChange(toolType, command, settings);
}

void CScriptStrokeRecorder::ScriptToolResetFirstUse(CToolBase* pTool)
{
    m_Manager.ScriptToolResetFirstUse(pTool);
}

void CScriptStrokeRecorder::ScriptToolSettingEffect(int kind, int32_t toolType, uint32_t setting, float amount)
{
    (void)m_Manager.ScriptToolSettingEffect(kind, uint32_t(toolType), setting, amount);
}

// The clone brush keeps a reference source as its clone reference.
int CScriptStrokeRecorder::ScriptCloneSourceChange(CToolBase* pTool, gCPoint source, gCPoint anchor, void* pSource,
                                                   int fReference)
{
    // pSource is taken as a CCloneReference only when fReference is set, so the caller must then
    // pass exactly that type. In the other case the manager gets null.
    CCloneReference* reference = fReference ? static_cast<CCloneReference*>(pSource) : nullptr;
    return m_Manager.ScriptCloneSourceChange(pTool, source, anchor, reference);
}

// A sample's numbers are written in full (the shortest text that reads back
// as the same float): six digits would move a stroke by parts of a cell, and
// its replay would no longer lay the same paint.
void CScriptManager::AppendTabletPointProperties(std::u16string& text, const CToolBase::CStrokePoint& pt)
{
    // Loc: has to stay the first field, because replay knows a smoothing point by the first four
    // characters of its line.
    text.append(u"\tLoc: (").append(ExactText(pt.x)).append(u", ").append(ExactText(pt.y)).append(u")");
    text.append(u"\tPr: ").append(ExactText(pt.pressure));
    text.append(u"\tTi: ").append(ExactText(pt.tilt));
    // The keys do not follow the member names: Ro: carries direction and Bt: carries rotation.
    // ExtractStrokeRecord reads them back the same way, so both sides must change together.
    text.append(u"\tRo: ").append(ExactText(pt.direction));
    text.append(u"\tFw: ").append(ExactText(pt.wheel));
    text.append(u"\tBt: ").append(ExactText(pt.rotation));
}

// Ends a block whose stroke never got its end, so that the next <StrokeEvent> does not open inside
// it. The flag is 1 while no block is open, and the call then writes nothing.
void CScriptManager::EnsureStrokeBlockClosed()
{
    if (m_pEvents->fStrokeBlockClosed)
        return;
    m_pEvents->fStrokeBlockClosed = 1;
    (void)RecordLine(u"</StrokeEvent>\t\t// Close stroke block");
}

// Writes the whole header in one go and then opens the block for samples. Until fStrokeBlockClosed
// is 0, which comes after the last header line went in, moves and the end write nothing.
int CScriptManager::RecordStrokeEventStart(const CStrokeHeaderInfo& h)
{
    EnsureStrokeBlockClosed();
    // An Alt-press of the clone brush sets its source: no stroke to record.
    if (h.pTool && h.pTool->Type() == kTypeClone && AltDown())
        return kErrNone;
    (void)ScriptToolFirstUsePreset(h.pTool);
    (void)ScriptFirstFillTexture(h.pTool);
    // Taken after the two calls above, so that cutting back to it removes the header alone and
    // keeps whatever they recorded.
    const int64_t start = RecordLength();
    std::u16string eventPt = u"\t\t<EventPt>\t" + TimePreamble();
    AppendTabletPointProperties(eventPt, h.ptPress);
    // The tool's reversed state goes with the pen-down point: the hover
    // before a press turns some tools round.
    eventPt += u"\tRv: " + YesNo(h.pTool ? h.pTool->Reversed() : 0) + u"\tIv: " + YesNo(h.fInverted) + u"\t</EventPt>";
    // Replay gathers these lines in its stroke record and puts the pen down at </StrokeHeader>, so
    // each value the pen-down needs must stand before that tag.
    std::vector<std::u16string> lines = {u"<StrokeEvent>", u"\t<StrokeHeader>", eventPt,
                                         u"\t\t<Recorded>\tYes\t</Recorded>",
                                         u"\t\t<RandSeed>\t" + HexText(h.aRandom[0]) + u", " + HexText(h.aRandom[1]) +
                                             u"\t</RandSeed>"};
    const size_t smoothing = std::size(h.aQueue);
    if (smoothing >= 1 && smoothing <= kMaxSmoothingWritten) {
        // The count has to agree with the lines below: replay stops when fewer points follow than
        // it promises.
        lines.push_back(u"\t\t<Smooth>\tCount:\t" + CScriptVarDef::IntText(int64_t(smoothing)));
        for (const CToolBase::CStrokePoint& pt : h.aQueue) {
            std::u16string line = u"\t\t";
            AppendTabletPointProperties(line, pt);
            lines.push_back(std::move(line));
        }
        lines.push_back(u"\t\t</Smooth>");
    }
    auto point = [](std::u16string_view tag, const CToolBase::CStrokePoint& pt, std::u16string tail) {
        std::u16string line = u"\t\t<" + std::u16string(tag) + u">";
        AppendTabletPointProperties(line, pt);
        return line + tail + u"\t</" + std::u16string(tag) + u">";
    };
    // PrevA and PrevB go back into the tool's m_ptPrevious and m_ptCurrent at replay.
    lines.push_back(point(u"PrevA", h.ptPrevious, {}));
    lines.push_back(point(u"PrevB", h.ptCurrent, {}));
    // Only the two heads carry vectors, Dr: the direction and Hd: the perpendicular. Replay
    // returns them to m_ptStartDir and m_ptStartPerp for OldHd, and to m_ptEndDir and m_ptEndPerp
    // for NewHd.
    lines.push_back(point(u"OldHd", h.ptSegStart, u"\tDr: (" + Vector(h.ptStartDir) + u")\tHd: (" + Vector(h.ptStartPerp) + u")"));
    lines.push_back(point(u"NewHd", h.ptSegEnd, u"\tDr: (" + Vector(h.ptEndDir) + u")\tHd: (" + Vector(h.ptEndPerp) + u")"));
    lines.push_back(u"\t</StrokeHeader>");
    // One failed line takes the whole header out again. The block stays closed, so the stroke's
    // later samples are dropped instead of standing in the recording without a header.
    for (const std::u16string& line : lines)
        if (const int rc = RecordLine(line)) {
            (void)CutRecordBack(start);
            return rc;
        }
    m_pEvents->fStrokeBlockClosed = 0;
    // A place far off the painting, so that the first move cannot pass for a repeat of an earlier
    // sample.
    m_pEvents->lastWritten.x = m_pEvents->lastWritten.y = -1e20f;
    m_pEvents->fTimerStarted = 0;
    return kErrNone;
}

// A sample line carries the tool's trail since the sample before (Gn:), so
// that replay decides as the clock decided while the stroke was painted.
int CScriptManager::WriteStrokeSample(const CToolBase::CStrokePoint& pt, CToolBase* tool, std::u16string_view extra)
{
    std::u16string line = u"\t" + TimePreamble();
    AppendTabletPointProperties(line, pt);
    line += u"\tRv: " + YesNo(tool ? tool->Reversed() : 0) + u"\tIv: " + YesNo(CTabletPoint::m_fInverted);
    // The trail is taken only when a line is written, so the steps behind a skipped move are left
    // for the next sample. An empty trail writes no Gn: field.
    if (const std::string trail = tool ? tool->m_Trail.Take() : std::string(); !trail.empty())
        line += u"\tGn: " + std::u16string(trail.begin(), trail.end());
    // The reader ends the Gn: word at the first blank, so extra has to begin with one, as the tab
    // before Mx: does.
    line.append(extra).append(u"\r\n");
    std::u16string& held = m_pEvents->sHeldSamples;
    held += line;
    return held.size() >= kHeldSampleUnits ? RecordText(u"") : int(kErrNone);
}

int CScriptManager::RecordStrokeEventMove(const CToolBase::CStrokePoint& pt, CToolBase* tool)
{
    SScriptEventState& events = *m_pEvents;
    if (events.fStrokeBlockClosed)
        return kErrNone;
    // Repeated samples are dropped, except for a tool with continuous flow and no regulation,
    // which gets each one written. Tilt, direction and rotation are not compared, so a change in
    // those alone writes no line.
    if (!tool || !tool->ContinuousFlow() || tool->ContinuousFlowRegulation()) {
        const CToolBase::CStrokePoint& last = events.lastWritten;
        if (pt.x == last.x && pt.y == last.y && pt.pressure == last.pressure && pt.wheel == last.wheel)
            return kErrNone;
        events.lastWritten = pt;
    }
    (void)WriteStrokeSample(pt, tool, {});
    return kErrNone;
}

int CScriptManager::RecordStrokeEventEnd(const CToolBase::CStrokePoint& pt, CToolBase* tool)
{
    SScriptEventState& events = *m_pEvents;
    events.lastWritten.x = events.lastWritten.y = -1e20f;
    // The end sample skips the repeat test, because replay takes the last sample of a block as its
    // pen-up point. A tap pressed and lifted at (10, 20) thus still writes one sample after its
    // header.
    if (!events.fStrokeBlockClosed) {
        // The stroke's strongest pressure, which a stroke without segments
        // lays its single dab at, counts the samples the tool did not take.
        const std::u16string strongest = tool ? u"\tMx: " + ExactText(tool->m_rMaxPressure) : std::u16string();
        (void)WriteStrokeSample(pt, tool, strongest);
        (void)RecordLine(u"</StrokeEvent>");
    }
    events.fStrokeBlockClosed = 1;
    return kErrNone;
}
