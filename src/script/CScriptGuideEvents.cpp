// Guide and perspective events: a guide added, moved or taken away, and the
// changes of the perspective guides, written while recording and applied
// again to the active painting on replay. Guide positions follow the
// playback's size; perspective coordinates belong to the set and do not.
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "documents/CDocument.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "tools/CStrokeRecorder.h"

using namespace CScriptVarDef;

namespace {

constexpr int kDataCanvas = int(0xFF00114C);
constexpr int kDataActiveDocument = int(0xFF001216);
// Replay readers answer this (4) when no painting is there to act on.
constexpr int kNoCanvas = kErrCancelled;

std::u16string YesNo(int32_t on)
{
    return on ? u"YES" : u"NO";
}

std::u16string RealPoint(const gCRPoint& p)
{
    return u"(" + CScriptManager::GText(p.x) + u", " + CScriptManager::GText(p.y) + u")";
}

// The ID is widened before it becomes text, so UINT32_MAX is written as 4294967295 and not as -1,
// in keeping with the unsigned read on replay.
std::u16string SetID(uint32_t id)
{
    return u"\tSetID: " + IntText(int64_t(id));
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// The painting the aids' events act on, once the active canvas is there.
CDocument* ReplayDocument()
{
    // The document is asked for only once a canvas is found. Without one the result stays null,
    // and both replay methods then answer kNoCanvas.
    CCanvas* canvas = nullptr;
    (void)gCCmdTarget::GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    CDocument* document = nullptr;
    if (canvas)
        (void)gCCmdTarget::GetBackboneData(kDataActiveDocument, &document, sizeof document);
    return document;
}

} // namespace

int CScriptManager::ScriptGuidesChange(int32_t index, int32_t horizontal, int32_t position, int32_t action,
                                       uint32_t setID)
{
    // Action 2 is a deletion, which has its own line without a position. Of the rest, 0 is written
    // as an add and any other value as a move; ProcessGuideChange turns the names back into 0 and
    // 1.
    if (action == 2)
        return ScriptGuidesDeleteGuide(index, horizontal, setID);
    return RecordCommandEvent(CommandPreamble() + (action == 0 ? u"\tCommandID: CustomGuideAdd" : u"\tCommandID: CustomGuideMove") +
                              u"\tIdx: " + IntText(index) + u"\tHoriz: " + YesNo(horizontal) + u"\tPos: " +
                              IntText(position) + SetID(setID));
}

int CScriptManager::ScriptGuidesDeleteGuide(int32_t index, int32_t horizontal, uint32_t setID)
{
    return RecordCommandEvent(CommandPreamble() + u"\tCommandID: CustomGuideDelete\tIdx: " + IntText(index) +
                              u"\tHoriz: " + YesNo(horizontal) + SetID(setID));
}

int CScriptManager::ScriptPerspective(const SPerspectiveEvent& e)
{
    // Shared by the kinds that name both a vanishing point and a wall. The vanishing point event
    // writes its index alone.
    const std::u16string indexes = u"\tVPIdx: " + IntText(e.nVP) + u"\tWallIdx: " + IntText(e.nWall);
    std::u16string fields;
    // Each text starts with the rest of the command name, as "CommandID: Perspective" is put in
    // front at the end: "Wall" becomes PerspectiveWall. ProcessPerspectiveChange matches these
    // names, so a change here needs the same change there.
    switch (e.eKind) {
    case SPerspectiveEvent::kParams:
        fields = u"Param\tVisible: " + YesNo(e.fVisible) + u"\tOpac: " + GText(e.rOpacity) + u"\tColour: " +
                 HexText(e.nColour) + u"\tGrid: (" + IntText(e.ptGrid.x) + u", " + IntText(e.ptGrid.y) + u")" + indexes;
        break;
    case SPerspectiveEvent::kHorizon: fields = u"Horizon\tEndA: " + RealPoint(e.ptA) + u"\tEndB: " + RealPoint(e.ptB); break;
    case SPerspectiveEvent::kVanishingPoint:
        fields = u"VanishingPoint\tVPIdx: " + IntText(e.nVP) + u"\tLoc: " + RealPoint(e.ptA);
        break;
    case SPerspectiveEvent::kWall:
        fields = u"Wall" + indexes + u"\tEndA: " + RealPoint(e.ptA) + u"\tEndB: " + RealPoint(e.ptB) + u"\tStretch: " +
                 GText(e.rStretch) + u"\tPerpVPIdx: " + IntText(e.nPerpVP);
        break;
    case SPerspectiveEvent::kConstructionLine:
        fields = u"ConstructionLine" + indexes + u"\tLineIdx: " + IntText(e.nLine) + u"\tLong: " + YesNo(e.fLong) +
                 u"\tPos: " + GText(e.rPosition);
        break;
    case SPerspectiveEvent::kDeleteObject:
        fields = u"DeleteObject" + indexes;
        // A negative line index means that no construction line is named, so both line fields are
        // left out.
        if (e.nLine >= 0)
            fields += u"\tLineIdx: " + IntText(e.nLine) + u"\tLong: " + YesNo(e.fLong);
        break;
    case SPerspectiveEvent::kDeleteSet: fields = u"DeleteSet"; break;
    case SPerspectiveEvent::kResetSet: fields = u"ResetSet"; break;
    // An unknown kind returns before anything is recorded.
    default: return kErrBadParam;
    }
    return RecordCommandEvent(CommandPreamble() + u"\tCommandID: Perspective" + fields + SetID(e.nSetID));
}

int CScriptManager::ProcessGuideChange(std::u16string_view text)
{
    CScriptFields fields(*this);
    // UINT32_MAX stands for a line that names no set, and -1 likewise for a missing index.
    uint32_t setID = UINT32_MAX;
    int32_t index = -1, horizontal = 0, position = 0;
    bool found = false;
    if (const int rc = fields.ReadUInt(u"SetID:", text, setID, found))
        return rc;
    (void)fields.FoundCommandInt(u"Idx:", text, index);
    (void)fields.FoundCommandYesNo(u"Horiz:", text, horizontal);
    (void)fields.FoundCommandInt(u"Pos:", text, position);
    // Scales the recorded position to the playback's size. At a factor of 0.5, 101 gives 50.5 and
    // rounds to 51, and -101 gives -51. The product is taken in double, which holds any 32-bit
    // position exactly.
    position = RoundHalfAway(double(position) * double(m_pEvents->transform.SizeFactor()));
    CDocument* document = ReplayDocument();
    if (!document)
        return kNoCanvas;
    // The position plays no part in a deletion. A line that is neither a delete nor an add is
    // taken as a move.
    if (StartsWith(text, u"CustomGuideDelete"))
        return document->UnscriptGuideDelete(setID, index, horizontal);
    return document->UnscriptGuideChange(setID, index, horizontal, position, StartsWith(text, u"CustomGuideAdd") ? 0 : 1);
}

int CScriptManager::ProcessPerspectiveChange(std::u16string_view text)
{
    CScriptFields fields(*this);
    SPerspectiveEvent e;
    e.nSetID = UINT32_MAX;
    e.rPosition = -1;
    bool found = false;
    if (const int rc = fields.ReadUInt(u"SetID:", text, e.nSetID, found))
        return rc;
    (void)fields.FoundCommandPoint(u"EndA:", text, e.ptA);
    (void)fields.FoundCommandPoint(u"EndB:", text, e.ptB);
    (void)fields.FoundCommandInt(u"VPIdx:", text, e.nVP);
    (void)fields.FoundCommandInt(u"WallIdx:", text, e.nWall);
    // Looked up after the shared fields are read, so a SetID that cannot be read is reported even
    // when there is no painting.
    CDocument* document = ReplayDocument();
    if (!document)
        return kNoCanvas;
    const CDrawingAidSet& live = document->Live(CDrawingAidSet::kPerspective);
    if (StartsWith(text, u"PerspectiveHorizon")) {
        e.eKind = SPerspectiveEvent::kHorizon;
    } else if (StartsWith(text, u"PerspectiveVanishingPoint")) {
        e.eKind = SPerspectiveEvent::kVanishingPoint;
        // Wipes what an EndA field may have put here, since for a vanishing point this member
        // carries the location and takes it from Loc.
        e.ptA = gCRPoint{0, 0};
        (void)fields.FoundCommandPoint(u"Loc:", text, e.ptA);
    } else if (StartsWith(text, u"PerspectiveWall")) {
        e.eKind = SPerspectiveEvent::kWall;
        (void)fields.FoundCommandInt(u"PerpVPIdx:", text, e.nPerpVP);
        (void)fields.FoundCommandReal(u"Stretch:", text, e.rStretch);
    } else if (StartsWith(text, u"PerspectiveConstructionLine") || StartsWith(text, u"PerspectiveDeleteObject")) {
        // "Perspective" has 11 letters, so index 11 is the first letter after it: C for
        // ConstructionLine, D for DeleteObject. The two share the line fields read below.
        e.eKind = text[11] == u'C' ? SPerspectiveEvent::kConstructionLine : SPerspectiveEvent::kDeleteObject;
        // A line without "Long:" is a long one.
        e.fLong = 1;
        (void)fields.FoundCommandInt(u"LineIdx:", text, e.nLine);
        (void)fields.FoundCommandYesNo(u"Long:", text, e.fLong);
        (void)fields.FoundCommandReal(u"Pos:", text, e.rPosition);
    } else if (StartsWith(text, u"PerspectiveResetSet")) {
        e.eKind = SPerspectiveEvent::kResetSet;
    } else if (StartsWith(text, u"PerspectiveDeleteSet")) {
        // Only a set it names: -1 would take every stored set.
        if (e.nSetID != UINT32_MAX)
            document->DeleteSet(CDrawingAidSet::kPerspective, int32_t(e.nSetID));
        // The deletion is made on the document directly, so this kind ends here and does not go on
        // to ReplayPerspective.
        return kErrNone;
    } else if (StartsWith(text, u"PerspectiveParam")) {
        e.eKind = SPerspectiveEvent::kParams;
        // Starts from the painting's present settings, so a line that gives just Opac leaves
        // visibility and colour as they are.
        e.fVisible = live.Visible();
        e.rOpacity = live.Opacity();
        e.nColour = live.Colour();
        (void)fields.FoundCommandYesNo(u"Visible:", text, e.fVisible);
        (void)fields.FoundCommandReal(u"Opac:", text, e.rOpacity);
        (void)fields.ReadUInt(u"Colour:", text, e.nColour, found);
        // Stands for no grid given, and remains when the field is missing or its numbers cannot be
        // read.
        e.ptGrid = gCPoint{-1, -1};
        const size_t grid = text.find(u"Grid");
        // The search for the bracket begins at the word Grid, so a bracket in an earlier field is
        // not mistaken for it. The counts are read as reals and rounded: (8, 6) gives 8 and 6.
        const size_t open = grid == std::u16string_view::npos ? grid : text.find(u'(', grid);
        gCRPoint counts;
        if (open != std::u16string_view::npos && fields.ExtractPoint(counts, text, open) == kErrNone)
            e.ptGrid = gCPoint{RoundHalfAway(counts.x), RoundHalfAway(counts.y)};
    } else {
        // A perspective event with an unknown name is passed over as a success, so the replay goes
        // on.
        return kErrNone;
    }
    return document->SnapAids().ReplayPerspective(e);
}
