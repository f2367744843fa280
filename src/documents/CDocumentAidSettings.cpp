// The settings of a document's paint symmetry, canvas grid and guides as
// the data buses set and get them.
#include "documents/BusValues.h"
#include "documents/CDocument.h"
#include "documents/CSnapAids.h"
#include "tools/CStrokeRecorder.h"
#include "documents/CUndoRecordLayout.h"
#include "base/gCMemFile.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cstring>

namespace {

// The numeric order matters as much as the values. AnswerAidSettings sends an id to its handler by
// the run it falls in, and AnswerSymmetry uses the distance from kIdSymmetryOn as an array index,
// so an id slipped into a run or moved within one changes both.
enum : int {
    kIdSymmetryOn = int(0xFF001187),
    kIdSymmetryType = int(0xFF001188),
    kIdSymmetrySegments = int(0xFF001189),
    kIdSymmetryRotation = int(0xFF00118A),
    kIdSymmetryCentre = int(0xFF00118B),
    kIdSymmetryEditable = int(0xFF00118C),
    kIdSymmetryControl = int(0xFF00118D),
    kIdSymmetryCentreView = int(0xFF00118E),
    kIdSymmetryClip = int(0xFF00118F),
    kIdGridVisible = int(0xFF0011CD),
    kIdGridSize = int(0xFF0011CE),
    kIdGridOpacity = int(0xFF0011CF),
    kIdGridColour = int(0xFF0011D0),
    kIdGridSnap = int(0xFF0011D1),
    kIdGridCentred = int(0xFF0011D2),
    kIdGridSizeType = int(0xFF0011D3),
    kIdGridDivisions = int(0xFF0011D4),
    kIdGuidesVisible = int(0xFF0011E9),
    kIdGuidesOpacity = int(0xFF0011EA),
    kIdGuidesColour = int(0xFF0011EB),
    kIdGuidesSnap = int(0xFF0011EC),
    kIdClearGuides = int(0xFF0011F1),
    kIdGuideLabelOffset = int(0xFF0011F3),
};
} // namespace

// The return value tells whether the id belongs to these settings, and rc carries the outcome of
// the call. A foreign id leaves rc as it was, so ProcessData can offer it to the next handler.
bool CDocument::AnswerAidSettings(int id, const void* data, int64_t size, int set, int& rc)
{
    if (id >= kIdSymmetryOn && id <= kIdSymmetryClip)
        rc = AnswerSymmetry(id, data, size, set);
    else if (id >= kIdGridVisible && id <= kIdGridDivisions)
        rc = AnswerGrid(id, data, size, set);
    else if (id >= kIdGuidesVisible && id <= kIdGuidesSnap)
        rc = AnswerGuides(id, data, size, set);
    else if (id == kIdClearGuides)
        rc = set ? ClearGuides() : int(kErrNone);
    else if (id == kIdGuideLabelOffset)
        rc = AnswerGuideLabelOffset(data, size, set);
    else
        return false;
    return true;
}

// Each branch loads the current value first, so a get has something to hand out. A get, or an
// exchange that fails, returns before anything changes. A set runs on in a fixed order: undo
// record, setter, redraw, script line.
int CDocument::AnswerSymmetry(int id, const void* data, int64_t size, int set)
{
    CPaintSymmetryManager& s = m_Symmetry;
    int32_t value = 0;
    float real = 0;
    gCRPoint centre;
    switch (id) {
    case kIdSymmetryRotation:
        real = s.Rotation();
        if (!ExchangeBusValue(data, size, set, real) || !set)
            return kErrNone;
        break;
    case kIdSymmetryCentre:
        centre = s.Centre();
        if (!ExchangeBusValue(data, size, set, centre) || !set)
            return kErrNone;
        break;
    default: {
        // Indexed by distance from kIdSymmetryOn: kIdSymmetryClip lies 8 further on and picks the
        // last entry. The zeros at 3, 4 and 7 hold the places of the rotation and the centre,
        // answered above, and of the centre's view position, which is not kept here.
        const int32_t values[] = {s.On(), s.Type(), s.Segments(), 0, 0, s.Editable(), s.ControlShown(), 0, s.ClipToSegment()};
        value = values[id - kIdSymmetryOn];
        if (!ExchangeBusValue(data, size, set, value) || !set)
            return kErrNone;
        break;
    }
    }
    // Every change but the control's showing can be taken back.
    if (id != kIdSymmetryControl)
        if (const int rc = ProtectSymmetryChange())
            return rc;
    // Runs only after the undo record is taken, since that record must hold the settings as they
    // were before the setter.
    switch (id) {
    case kIdSymmetryOn: s.SetUseSymmetry(value); break;
    case kIdSymmetryType: s.SetSymmetryType(value); break;
    case kIdSymmetrySegments: s.SetSegmentCount(value); break;
    case kIdSymmetryRotation: s.SetSymmetryRotation(real); break;
    case kIdSymmetryCentre: s.SetSymmetryCentre(centre); break;
    case kIdSymmetryEditable: s.SetEditable(value); break;
    case kIdSymmetryControl: s.SetPuckVisibility(value); break;
    case kIdSymmetryClip: s.SetClipToSegment(value); break;
    default: break;
    }
    RedrawAids();
    return ScriptSymmetryChange();
}

// Reads the settings as they stand now, so callers change the symmetry first and call this last.
// With no recorder, or one that is not recording, it succeeds without writing anything.
int CDocument::ScriptSymmetryChange() const
{
    CStrokeRecorder* recorder = CToolBase::m_pRecorder;
    if (!recorder || !recorder->Recording())
        return kErrNone;
    return recorder->ScriptCommandFields(m_Symmetry.ScriptFields());
}

// Applies a recorded line straight to the manager, without ScriptSymmetryChange, so that playing a
// script does not record the same change again. No undo record is taken here either.
int CDocument::ReplaySymmetryChange(const gCString& line)
{
    m_Symmetry.ApplyScriptFields(line);
    m_Symmetry.ShowControl();
    RedrawAids();
    return kErrNone;
}

// The offset is reached through static calls on CSnapAids, so it is shared by the open documents
// rather than kept for one painting.
int CDocument::AnswerGuideLabelOffset(const void* data, int64_t size, int set)
{
    gCPoint offset = CSnapAids::GuideLabelOffset();
    if (ExchangeBusValue(data, size, set, offset) && set) {
        CSnapAids::SetGuideLabelOffset(offset);
        RedrawAids();
    }
    return kErrNone;
}

// Saves the whole symmetry, not the one changed field, and must run before the change. Callers
// give up on an error, which leaves the settings untouched.
int CDocument::ProtectSymmetryChange()
{
    gCMemFile bytes;
    if (const int rc = m_Symmetry.SaveData(bytes, 1))
        return rc;
    return m_Undo.ProtectSettingsBytes(kUndoSymmetry, -1, 0, bytes);
}

int CDocument::AnswerGrid(int id, const void* data, int64_t size, int set)
{
    CDrawingAidSet& grid = *m_aLive[CDrawingAidSet::kGrid];
    switch (id) {
    case kIdGridOpacity: {
        float opacity = std::clamp(grid.Opacity(), 0.0f, 1.0f);
        if (ExchangeBusValue(data, size, set, opacity) && set)
            grid.SetOpacity(opacity);
        break;
    }
    case kIdGridColour: {
        uint32_t colour = grid.Colour();
        if (ExchangeBusValue(data, size, set, colour) && set)
            grid.SetColour(colour);
        break;
    }
    // A get reports the divisions in effect, chosen or derived by GridDivisions. A set limits each
    // axis by itself and stores both as one record, after which the derived count no longer
    // applies.
    case kIdGridDivisions: {
        gCPoint divisions = GridDivisions(grid);
        if (ExchangeBusValue(data, size, set, divisions) && set) {
            const int32_t across[2] = {std::clamp(divisions.x, CDrawingAidSet::kMinDivisions, CDrawingAidSet::kMaxDivisions),
                                       std::clamp(divisions.y, CDrawingAidSet::kMinDivisions, CDrawingAidSet::kMaxDivisions)};
            grid.SetRecord(CDrawingAidSet::kGridDivisions, across, sizeof across);
        }
        break;
    }
    default:
        AnswerGridInt(grid, id, data, size, set);
        break;
    }
    // A change of snapping alone asks for no redraw.
    if (set && id != kIdGridSnap)
        RedrawAids();
    return kErrNone;
}

// Answers the grid's whole-number settings in two passes over the same ids: the first fetches the
// present value, the second stores the received one. The default label in both stands for the size
// type.
void CDocument::AnswerGridInt(CDrawingAidSet& grid, int id, const void* data, int64_t size, int set)
{
    int32_t value = 0;
    switch (id) {
    case kIdGridVisible: value = grid.Visible(); break;
    case kIdGridSize: value = grid.RecordOr<int32_t>(CDrawingAidSet::kGridSize, CDrawingAidSet::kDefaultGridSize); break;
    case kIdGridSnap: value = grid.Snap(); break;
    case kIdGridCentred: value = grid.RecordOr<int32_t>(CDrawingAidSet::kGridCentred, 0); break;
    default: value = grid.RecordOr<int32_t>(CDrawingAidSet::kGridSizeType, 0); break;
    }
    if (!ExchangeBusValue(data, size, set, value) || !set)
        return;
    switch (id) {
    case kIdGridVisible: grid.SetVisible(value); break;
    // A size of 3 is stored as 4 and one of 500 as 200.
    case kIdGridSize: grid.SetRecordValue<int32_t>(CDrawingAidSet::kGridSize, std::clamp(value, 4, 200)); break;
    case kIdGridSnap: grid.SetSnap(value); break;
    case kIdGridCentred: grid.SetRecordValue<int32_t>(CDrawingAidSet::kGridCentred, value != 0); break;
    // Keeps the size type within 0 to 2: -5 becomes 0, 1 stays 1 and 7 becomes 2.
    default: grid.SetRecordValue<int32_t>(CDrawingAidSet::kGridSizeType, value >= 0 && value < 3 ? value : value < 0 ? 0 : 2); break;
    }
}

// A stored record wins, and is limited again on reading because it may have come from a file or a
// friend rather than through AnswerGrid.
gCPoint CDocument::GridDivisions(const CDrawingAidSet& grid) const
{
    int32_t across[2] = {0, 0};
    if (grid.GetRecord(CDrawingAidSet::kGridDivisions, across, sizeof across))
        return {std::clamp(across[0], CDrawingAidSet::kMinDivisions, CDrawingAidSet::kMaxDivisions), std::clamp(across[1], CDrawingAidSet::kMinDivisions, CDrawingAidSet::kMaxDivisions)};
    // Until divisions are chosen, about twenty pixels a cell.
    const auto near = [](int32_t side) {
        // Adding 0.5 before the cut rounds to the nearest count: a side of 1009 gives 50.95 and so
        // 50 cells, a side of 1010 gives 51, before the limits apply.
        return std::clamp(int32_t(side / 20.0 + 0.5), CDrawingAidSet::kMinDivisions, CDrawingAidSet::kMaxDivisions);
    };
    // A canvas without a width has no sides to derive from, so it gets 16 by 16.
    return m_pCanvas->Width() > 0 ? gCPoint{near(m_pCanvas->Width()), near(m_pCanvas->Height())} : gCPoint{16, 16};
}

int CDocument::AnswerGuides(int id, const void* data, int64_t size, int set)
{
    CDrawingAidSet& guides = *m_aLive[CDrawingAidSet::kGuides];
    if (id == kIdGuidesOpacity) {
        float opacity = guides.Opacity();
        if (ExchangeBusValue(data, size, set, opacity) && set)
            guides.SetOpacity(opacity);
    } else if (id == kIdGuidesColour) {
        uint32_t colour = guides.Colour();
        if (ExchangeBusValue(data, size, set, colour) && set)
            guides.SetColour(colour);
    } else {
        int32_t value = id == kIdGuidesVisible ? guides.Visible() : guides.Snap();
        if (ExchangeBusValue(data, size, set, value) && set)
            id == kIdGuidesVisible ? guides.SetVisible(value) : guides.SetSnap(value);
    }
    if (set && id != kIdGuidesSnap)
        RedrawAids();
    return kErrNone;
}

// Saves the live guides whole, with their identifier, so the undo knows which set the bytes belong
// to. Like the symmetry's, it must run before the change.
int CDocument::ProtectGuidesChange()
{
    const CDrawingAidSet& guides = *m_aLive[CDrawingAidSet::kGuides];
    gCMemFile bytes;
    if (const int rc = guides.Save(bytes))
        return rc;
    return m_Undo.ProtectSettingsBytes(kUndoCustomGuides, -1, int32_t(guides.ID()), bytes);
}

// The undo record is taken only when there are lines to lose, and a failure there leaves the
// guides in place.
int CDocument::ClearGuides()
{
    CDrawingAidSet& guides = *m_aLive[CDrawingAidSet::kGuides];
    if (guides.LineCount(0) + guides.LineCount(1) > 0)
        if (const int rc = ProtectGuidesChange())
            return rc;
    // A recording takes each guide away, the last of each list first.
    for (int32_t direction = 0; direction < 2; ++direction) {
        // Counting down keeps each recorded index valid on replay: lines at 100, 250 and 400 are
        // written as index 2, 1, 0, and removing the last never shifts those still to go.
        const std::vector<int32_t> lines = guides.Lines(direction);
        for (size_t i = lines.size(); i-- > 0;)
            (void)ScriptGuideChange(direction, lines[i], 2, int32_t(i));
    }
    guides.SetLines(0, {});
    guides.SetLines(1, {});
    // The emptied set is left shown and not snapping, so the next guide added is visible at once.
    guides.SetVisible(1);
    guides.SetSnap(0);
    RedrawAids();
    return kErrNone;
}

// Without a canvas widget there is no view to work out, so neither the repaint nor the control's
// position is sent.
void CDocument::RedrawAids()
{
    CWidget* widget = m_pCanvas->CanvasWidget();
    if (!widget)
        return;
    widget->InvalidateClient(1);
    // The on-canvas control follows the centre: its place in the view.
    if (m_Symmetry.On()) {
        CTabletPoint at;
        // The centre is kept as a fraction of each side: 0.5 on a canvas 1000 wide gives x 500.
        // UnTranslate then turns the point in place from canvas to view coordinates.
        at.x = m_Symmetry.Centre().x * float(m_pCanvas->Width());
        at.y = m_Symmetry.Centre().y * float(m_pCanvas->Height());
        m_pCanvas->UnTranslate(at);
        const gCRPoint view{at.x, at.y};
        (void)SetUIData(kIdSymmetryCentreView, &view, sizeof view);
    }
}
