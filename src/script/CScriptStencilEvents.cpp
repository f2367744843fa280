// Stencil events: a stencil made (an image stencil's file carried in the
// script), shown or hidden, taken away, and placed or set. Replay hands
// them to the stencils through the interface bus; a replayed stencil takes
// an id of its own, and later events of the script find it by the
// recorded one.
#include "app/AppStrings.h"
#include "app/CHFMBackdrop.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gRound.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "tools/CSelectionUtils.h"
#include "tools/CStrokeRecorder.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

using namespace CScriptVarDef;

namespace {

// Records stencil events as command lines and replays them as SFrisketEvent requests. A loading
// line without an image is replayed at once; one with an image is parked in
// m_pEvents->pPendingFrisket until ConsumeFrisketImage receives the bytes. Both ways end in
// ReplayFrisket, which notes in frisketIDs the id the new stencil was given. ProcessFrisketChange
// looks recorded ids up there before it sends a later change. Where the mode is one that guides,
// the edge map is sized before the event goes out.
constexpr int kDataCanvas = int(0xFF00114C);
constexpr std::u16string_view kFrisketClosing = u"    }    // End of frisket image binary data.";
constexpr const char16_t* kKindNames[] = {u"Bitmap", u"Ruler", u"Circle"};
// The mode names' strings, by mode.
constexpr uint32_t kModeStrings[] = {3000000351u, 3000000350u, 3000000352u};

std::u16string KindText(int32_t kind)
{
    // The range test guards the table; a kind outside it is still recorded by number, with empty
    // brackets: "5 ()".
    return IntText(kind) + u" (" + (kind >= 0 && kind <= 2 ? kKindNames[kind] : u"") + u")";
}

// Replay reads back the number alone, so a missing name is written as empty brackets. The string
// ids do not run in mode order, hence a table in place of an addition.
std::u16string ModeText(int32_t mode)
{
    gCString name = mode >= 0 && mode <= 2 ? AppString(kModeStrings[mode]) : gCString();
    if (IsMissingText(name))
        name = gCString();
    const std::u16string text(reinterpret_cast<const char16_t*>(name.Units()), size_t(name.Length()));
    return IntText(mode) + u" (" + text + u")";
}

// The modes for which replay calls SizeEdgeMapForPlayback before it sends a loading or a placing.
bool Guides(int32_t mode)
{
    return mode == 1 || mode == 2;
}

} // namespace

int CScriptManager::ScriptFrisket(const SFrisketEvent& e, gCStream* stream)
{
    std::u16string line = CommandPreamble();
    const std::u16string id = IntText(int64_t(e.nID));
    switch (e.eKind) {
    case SFrisketEvent::kLoaded: {
        if (e.nType < 0)
            return kErrBadParam;
        line += u"\tCommandID: FrisketLoaded\tIdx: " + id + u"\tType: " + KindText(e.nType) + u"\tMode: " +
                ModeText(e.nMode) + u"\tLoc: " + PointText(e.ptLocation) + u"\tScale: " + GText(e.rScale) + u"\tRot: " +
                GText(e.rRotation) + u"\tPin: " + PointText(e.ptPin);
        // Only type 0, the bitmap, carries a file. Any other type, or a bitmap without a stream,
        // is written as a plain line, and replay tells the two forms apart by the "Frisket Image:"
        // key.
        if (!stream || e.nType != 0)
            return RecordCommandEvent(line);
        return ScriptFieldBinaryEvent(line + u"\tFrisket Image: {", [&] { return ScriptAddBinaryData(*stream); },
                                      kFrisketClosing);
    }
    case SFrisketEvent::kShow:
        line += u"\tCommandID: ShowFrisket\tIdx: " + id + u"\tVisible: " + YesNoText(e.fVisible);
        break;
    case SFrisketEvent::kDelete: line += u"\tCommandID: DeleteFrisket\tIdx: " + id; break;
    case SFrisketEvent::kXForm:
        line += u"\tCommandID: FrisketXForm\tIdx: " + id + u"\tMode: " + ModeText(e.nMode) + u"\tLoc: " +
                PointText(e.ptLocation) + u"\tScale: " + GText(e.rScale) + u"\tRot: " + GText(e.rRotation) +
                u"\tAspect: " + GText(e.rAspect) + u"\tMirH: " + YesNoText(e.fMirH) + u"\tMirV: " + YesNoText(e.fMirV) +
                u"\tInvert: " + YesNoText(e.fInvert) + u"\tLen: " + GText(e.rLength) + u"\tUnitA: " + IntText(e.nUnitA) +
                u"\tUnitB: " + IntText(e.nUnitB) + u"\tPin: " + PointText(e.ptPin);
        break;
    default: return kErrBadParam;
    }
    return RecordCommandEvent(line);
}

int CScriptManager::SizeEdgeMapForPlayback()
{
    CCanvas* canvas = nullptr;
    (void)GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    CHFMBackdrop* backdrop = canvas ? CSelectionUtils::BackdropOf(canvas) : nullptr;
    if (!backdrop)
        return kErrNone; // no window, no edge map
    // The header's size is the recording's own; a damaged one asks for no more than a window.
    const auto side = [](int32_t recorded, float scale) {
        // Scales one recorded side and adds one: 800 at a scale of 1.5 gives 1201, and a side of 0
        // gives 1. The inner limits keep the product small enough for an int before the outer
        // clamp holds it to 16385.
        return std::clamp(RoundHalfAway(double(std::clamp(recorded, 0, 16384)) * double(std::clamp(scale, 0.01f, 100.0f))) + 1,
                          1, 16385);
    };
    return backdrop->ProcessScriptSetEdgeMapSize(side(m_HeaderInfo.nMaskEdgeWidth, SScriptTransform::rGlobalScaleX),
                                                 side(m_HeaderInfo.nMaskEdgeHeight, SScriptTransform::rGlobalScaleY),
                                                 0);
}

int CScriptManager::ProcessFrisketLoaded(std::u16string_view text)
{
    CScriptFields fields(*this);
    const SScriptTransform& t = m_pEvents->transform;
    // The event is on the heap because it may have to outlive this call, waiting for its image
    // block.
    auto e = std::make_unique<SFrisketEvent>();
    e->eKind = SFrisketEvent::kLoaded;
    bool indexed = false;
    (void)fields.ReadUInt(u"Idx:", text, e->nID, indexed);
    (void)fields.FoundCommandInt(u"Type:", text, e->nType);
    (void)fields.FoundCommandInt(u"Mode:", text, e->nMode);
    if (fields.FoundCommandPoint(u"Loc:", text, e->ptLocation))
        t.Transform(e->ptLocation);
    if (fields.FoundCommandReal(u"Scale:", text, e->rScale))
        e->rScale *= t.SizeFactor();
    // The transform's angle is divided by a full circle in radians, since a stencil's rotation
    // counts turns: pi / 2 adds 0.25.
    if (fields.FoundCommandReal(u"Rot:", text, e->rRotation))
        e->rRotation += t.rRotation / (2 * std::numbers::pi_v<float>);
    // The pin is scaled but neither moved nor turned: (10, 4) at a size factor of 2 becomes (20,
    // 8).
    if (fields.FoundCommandPoint(u"Pin:", text, e->ptPin))
        e->ptPin = {e->ptPin.x * t.SizeFactor(), e->ptPin.y * t.SizeFactor()};
    // This comes before the event is sent or parked, so a failure leaves no stencil and no pending
    // event behind.
    if (Guides(e->nMode))
        if (const int rc = SizeEdgeMapForPlayback())
            return rc;
    if (text.find(u"Frisket Image:") == std::u16string_view::npos)
        return ReplayFrisket(*e);
    // Stored before the block is opened, because ConsumeFrisketImage takes the event from here; e
    // is empty from this line on.
    m_pEvents->pPendingFrisket = std::move(e);
    return OpenFieldBinaryBlock(text, u"Frisket Image:", kFrisketBlock);
}

int CScriptManager::ConsumeFrisketImage(std::string& bytes)
{
    // Moving the event out uses it up, so a second image block without a loading line of its own
    // finds nothing and gets kErrBadParam.
    std::unique_ptr<SFrisketEvent> e = std::move(m_pEvents->pPendingFrisket);
    if (!e)
        return kErrBadParam;
    gCMemFile file;
    if (const int rc = file.WriteBlock(bytes.data(), int64_t(bytes.size())))
        return rc;
    // Writing leaves the position at the end; without going back the receiver would find no bytes
    // to read.
    if (const int rc = file.Rewind())
        return rc;
    // The stream is a local of this function, so the pointer is good just for the call below and
    // must not be held by the receiver.
    e->pStream = &file;
    return ReplayFrisket(*e);
}

int CScriptManager::ReplayFrisket(SFrisketEvent& e)
{
    // Without the stencils to make it, the event cannot be replayed.
    e.nResult = kErrBadParam;
    (void)SetUIData(SFrisketEvent::kDataReplay, &e, sizeof e);
    // An entry is made only when the stencil was really made and both ids are nonzero. If a
    // recorded id comes up again, the newer stencil replaces the older one, and later events go to
    // it.
    if (e.nResult == kErrNone && e.nGivenID && e.nID)
        m_pEvents->frisketIDs[e.nID] = e.nGivenID;
    return e.nResult;
}

// Serves showing, deletion and placing, told apart by the command's name at the front of the text;
// anything that is not one of the first two is read as a placing.
int CScriptManager::ProcessFrisketChange(std::u16string_view text)
{
    CScriptFields fields(*this);
    const SScriptTransform& t = m_pEvents->transform;
    SFrisketEvent e;
    bool indexed = false;
    (void)fields.ReadUInt(u"Idx:", text, e.nID, indexed);
    if (text.substr(0, 11) == u"ShowFrisket") {
        e.eKind = SFrisketEvent::kShow;
        // Without an id or a readable YES or NO there is nothing definite to show or hide, so the
        // line is passed over.
        if (!indexed || !fields.FoundCommandYesNo(u"Visible:", text, e.fVisible))
            return kErrNone;
    } else if (text.substr(0, 13) == u"DeleteFrisket") {
        // Ids start at 1: 0 is how a removal of every stencil is recorded.
        e.eKind = SFrisketEvent::kDelete;
        // A line whose id could not be read must not pass for id 0, which would take away every
        // stencil.
        if (!indexed)
            return kErrNone;
    } else {
        e.eKind = SFrisketEvent::kXForm;
        e.ptLocation = {0, 0};
        (void)fields.FoundCommandInt(u"Mode:", text, e.nMode);
        if (fields.FoundCommandPoint(u"Loc:", text, e.ptLocation))
            t.Transform(e.ptLocation);
        if (fields.FoundCommandReal(u"Scale:", text, e.rScale))
            e.rScale *= t.SizeFactor();
        (void)fields.FoundCommandReal(u"Rot:", text, e.rRotation);
        (void)fields.FoundCommandReal(u"Aspect:", text, e.rAspect);
        (void)fields.FoundCommandYesNo(u"MirH:", text, e.fMirH);
        (void)fields.FoundCommandYesNo(u"MirV:", text, e.fMirV);
        (void)fields.FoundCommandYesNo(u"Invert:", text, e.fInvert);
        (void)fields.FoundCommandReal(u"Len:", text, e.rLength);
        (void)fields.FoundCommandInt(u"UnitA:", text, e.nUnitA);
        (void)fields.FoundCommandInt(u"UnitB:", text, e.nUnitB);
        // The pin is treated as in ProcessFrisketLoaded, so a placing agrees with the scale the
        // stencil was made at.
        if (fields.FoundCommandPoint(u"Pin:", text, e.ptPin))
            e.ptPin = {e.ptPin.x * t.SizeFactor(), e.ptPin.y * t.SizeFactor()};
        if (Guides(e.nMode))
            if (const int rc = SizeEdgeMapForPlayback())
                return rc;
        // Unlike the other two kinds, a placing without an id is an error that is returned to the
        // caller.
        if (!indexed)
            return kErrBadParam;
    }
    // Puts the replayed stencil's id in place of the recorded one: if recorded 3 was made as 7,
    // the event goes out for 7. Id 0 is left alone as it stands for all stencils, and an id with
    // no entry is sent unchanged.
    if (const auto given = m_pEvents->frisketIDs.find(e.nID); e.nID && given != m_pEvents->frisketIDs.end())
        e.nID = given->second;
    (void)SetUIData(SFrisketEvent::kDataReplay, &e, sizeof e);
    // Only a placing hands back the receiver's result; showing or deleting a stencil that is not
    // there lets the playback go on.
    return e.eKind == SFrisketEvent::kXForm ? e.nResult : int(kErrNone);
}
