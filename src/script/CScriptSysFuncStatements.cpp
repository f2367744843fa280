// The statement side of the built-in functions: the set functions of the
// playback transform and colour, and the void functions that talk to the
// user, run other scripts and keep the transform stack.
#include "script/CScriptSysFunc.h"
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFPath.h"
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/CAppBase.h"
#include "framework/CTabletPoint.h"
#include "framework/CTabletServices.h"
#include "framework/gCCmdTarget.h"
#include "script/CPV3BubbleAnnotationPane.h"
#include "script/CScriptAnnotationManager.h"
#include "script/CScriptEvents.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "script/CScriptPaths.h"
#include "script/CScriptUI.h"
#include <algorithm>
#include <cmath>
#include <sys/stat.h>

using namespace CScriptVarDef;

namespace {

// The enumerators stand in the order of m_csSysSetFuncNames, because EvaluateSystemSetFunction is
// given the position that IndexOf found in that table. Both have 11 entries; adding, removing or
// moving a name means doing the same here.
enum ESysSet {
    kSetTransScale, kSetTransCentre, kSetTransOffset, kSetTransRotation, kSetTransPressure, kSetTransTilt,
    kSetColourHLS, kSetColourRGB, kSetColourMetal, kSampleColour, kSetDelay
};
// These are positions in m_csSysVoidFuncNames, 17 in both, so the order must follow that table
// too.
enum ESysVoid {
    kMessageBox, kMessageTip, kNoteBox, kDismissNoteBox, kCanvasHighlight, kDismissCanvasHighlight, kRandomize,
    kScriptFile, kPlayAction, kPlaySoundFile, kInputBox, kPushState, kPopState, kAssert, kWaitResumeAtMouse,
    kWaitSampleMouse, kSampleMouse
};

// Titles and messages of the string tables.
constexpr uint32_t kStrMessageTitle = 0xB2D060A2u, kStrActionMissing = 1010009u, kStrClickToResume = 0xB2D0607Bu;
// The application's current colour as hue, lightness, saturation and as red, green, blue.
constexpr int kDataCurrentHLS = int(0xFF001194), kDataCurrentRGB = int(0xFF001193);
// The actions' place in the file location table.
constexpr uint32_t kLocationActions = 0xFF004121u;
constexpr std::u16string_view kScriptSuffix = u".pvscript";

// n reals, each after a "," but the first, then ")".
template <size_t N>
int ReadReals(CScriptManager& manager, float (&values)[N], ScriptText& text)
{
    // The "(" is already gone when this runs. N comes from the array the caller passes, so the
    // argument count is exact: for two values, "(1)" fails at the missing "," and "(1, 2, 3)"
    // fails at Close.
    for (size_t i = 0; i < N; ++i) {
        if (i > 0 && !CScriptSysFunc::Next(text))
            return kErrBadParam;
        if (const int rc = ExtractReal(manager, values[i], text))
            return rc;
    }
    return CScriptSysFunc::Close(text) ? int(kErrNone) : int(kErrBadParam);
}

// Only NaN differs from itself. It is caught first because clamp would hand it back unchanged;
// otherwise 1.5 gives 1 and -0.2 gives 0.
float Unit(float value) { return value != value ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

// Compares unit by unit, so "Sky.PVSCRIPT" ends with ".pvscript". The length test must come first,
// or the iterator below would start before the text does.
bool EndsWithNoCase(std::u16string_view text, std::u16string_view end)
{
    if (text.size() < end.size())
        return false;
    return std::equal(end.begin(), end.end(), text.end() - ptrdiff_t(end.size()),
                      [](char16_t a, char16_t b) { return std::towlower(a) == std::towlower(b); });
}

} // namespace

// EvaluateSystemVoidFunction relies on this covering the same three tables it searches: a name
// passed here that is in neither of the first two must be a file function.
bool CScriptSysFunc::IsStatementName(std::u16string_view name)
{
    return IndexOf(m_csSysSetFuncNames, name) >= 0 || IndexOf(m_csSysVoidFuncNames, name) >= 0 ||
           IndexOf(m_csSysFileFuncNames, name) >= 0;
}

// The helpers report success as kErrNone, but to the caller of this method kErrNone means that the
// name is unknown. Success is therefore turned into kErrHandled at the end, and failure codes pass
// through as they are.
int CScriptSysFunc::EvaluateSystemVoidFunction(CScriptManager& manager, std::u16string_view name, ScriptText& text)
{
    if (!IsStatementName(name))
        return kErrNone;
    int rc = kErrNone;
    // Open looks only at the very front of the text, so blanks between the name and "(" have to go
    // first.
    TrimLeft(text);
    if (const int set = IndexOf(m_csSysSetFuncNames, name); set >= 0) {
        if (!Open(text))
            return kErrBadParam;
        rc = EvaluateSystemSetFunction(manager, set, text);
    } else if (const int call = IndexOf(m_csSysVoidFuncNames, name); call >= 0) {
        if (!Open(text))
            return kErrBadParam;
        rc = EvaluateVoidByIndex(manager, call, text);
    } else {
        // Unlike the two branches above, the "(" is left in the text for the file function to deal
        // with. The index cannot be -1 here, since IsStatementName has already found the name.
        VarPtr dropped;
        rc = EvaluateSystemFileFunction(manager, IndexOf(m_csSysFileFuncNames, name), dropped, text);
    }
    return rc == kErrNone ? int(kErrHandled) : rc;
}

// Works in two passes: the first switch reads as many numbers as the function takes, up to the
// ")", and the second applies them. A bad argument or a missing bracket thus returns before this
// method has changed the transform or the colour.
int CScriptSysFunc::EvaluateSystemSetFunction(CScriptManager& manager, int index, ScriptText& text)
{
    SScriptTransform& state = manager.TransformState();
    float v[3] = {};
    int rc = kErrNone;
    switch (index) {
    case kSetTransScale:
    case kSetTransCentre:
    case kSetTransOffset:
    case kSampleColour: {
        // ReadReals takes its count from the array type, so a two-value function needs an array of
        // two; passing v would demand a third argument.
        float pair[2] = {};
        if ((rc = ReadReals(manager, pair, text)))
            return rc;
        v[0] = pair[0], v[1] = pair[1];
        break;
    }
    case kSetColourHLS:
    case kSetColourRGB:
        if ((rc = ReadReals(manager, v, text)))
            return rc;
        break;
    // Rotation, pressure, tilt, metal and delay each take one number.
    default: {
        float one[1] = {};
        if ((rc = ReadReals(manager, one, text)))
            return rc;
        v[0] = one[0];
    }
    }
    // A scale stays positive and bounded: 0, -2 and NaN all become 0.001, and 5000 becomes 1000.
    auto scale = [](float s) { return s != s ? 0.001f : std::clamp(s, 0.001f, 1000.0f); };
    switch (index) {
    case kSetTransScale: state.rScaleX = scale(v[0]), state.rScaleY = scale(v[1]); break;
    case kSetTransCentre: state.rCentreX = v[0], state.rCentreY = v[1]; break;
    case kSetTransOffset: state.rOffsetX = v[0], state.rOffsetY = v[1]; break;
    case kSetTransRotation: state.rRotation = v[0]; break;
    case kSetTransPressure: state.rPressureFactor = v[0]; break;
    case kSetTransTilt: state.rTiltFactor = v[0]; break;
    case kSetColourHLS: {
        // Hue goes round instead of being clamped. fmod keeps the sign of its input, so 1.25 gives
        // 0.25 directly, while -0.25 stays -0.25 and needs the added 1 to become 0.75.
        float hue = v[0] != v[0] ? 0.0f : std::fmod(v[0], 1.0f);
        if (hue < 0)
            hue += 1.0f;
        const float hls[3] = {hue, Unit(v[1]), Unit(v[2])};
        // The colour is set in two places, the application's current colour and the script's own
        // state, from the same limited values so that the two agree.
        gCCmdTarget::SetBackboneData(kDataCurrentHLS, hls, sizeof hls);
        state.cColour.SetHLS(hls[0], hls[1], hls[2]);
        break;
    }
    case kSetColourRGB: {
        const float rgb[3] = {Unit(v[0]), Unit(v[1]), Unit(v[2])};
        gCCmdTarget::SetBackboneData(kDataCurrentRGB, rgb, sizeof rgb);
        state.cColour.SetRGB(rgb[0], rgb[1], rgb[2]);
        break;
    }
    case kSetColourMetal: state.rMetallic = Unit(v[0]); break;
    case kSampleColour: {
        // As the colour sampler picks it; the point is not transformed.
        CCanvas* canvas = nullptr;
        // The pointer stays null when no canvas is handed over; the statement then does nothing
        // and still counts as run.
        gCCmdTarget::GetBackboneData(int(kCanvasItself), &canvas, sizeof canvas);
        if (canvas)
            canvas->SampleColourAtCanvasPoint(gCRPoint{v[0], v[1]});
        break;
    }
    // Only kSetDelay gets here, as the ten other positions have their own cases.
    default: manager.SetWaits(v[0]); break;
    }
    return kErrNone;
}

// The first switch deals with what follows "(": it evaluates a leading string, leaves the
// arguments to the case below, or demands the ")" at once. The second switch does the work, and
// each case there must still close the brackets that the first left open.
int CScriptSysFunc::EvaluateVoidByIndex(CScriptManager& manager, int index, ScriptText& text)
{
    std::u16string argument;
    switch (index) {
    case kMessageBox:
    case kMessageTip:
    case kNoteBox:
    case kScriptFile:
    case kPlayAction:
    case kPlaySoundFile:
    case kInputBox: {
        VarPtr value;
        if (const int rc = Evaluate(manager, value, text))
            return rc;
        // The argument has to be a string already; a number is not turned into text but fails with
        // kErrBadParam.
        if (!value || value->Type() != kString)
            return kErrBadParam;
        argument = static_cast<CStringVariable&>(*value).m_sValue;
        // The note box has more arguments after its text, so it is sent off here, before anything
        // looks for the ")".
        if (index == kNoteBox)
            return DoNoteBox(manager, argument, text);
        break;
    }
    // These three read their own arguments, which are not strings, in the second switch.
    case kDismissNoteBox:
    case kAssert:
    case kCanvasHighlight: break;
    // Everything else takes no arguments, so the ")" must follow directly.
    default:
        if (!Close(text))
            return kErrBadParam;
    }
    switch (index) {
    case kMessageBox:
        if (!Close(text))
            return kErrBadParam;
        CScriptMessages::Show(ScriptString(argument), AppString(kStrMessageTitle));
        return kErrNone;
    // The bracket is checked before the box opens, so a malformed line never puts the script into
    // its input wait.
    case kInputBox: return Close(text) ? DoInputBox(manager, argument) : int(kErrBadParam);
    case kPlayAction: return Close(text) ? DoPlayAction(manager, argument) : int(kErrBadParam);
    case kScriptFile:
    case kPlaySoundFile: {
        // Only files of the user's Pictova folder; any other path fails with 6.
        std::string path;
        if (!Close(text) || !CScriptPaths::Resolve(argument, path))
            return kErrBadParam;
        gCString reference;
        reference.CopyStringUtf8(path);
        return index == kScriptFile ? manager.PushFile(reference) : manager.Annotations().PlaySoundFile(reference);
    }
    case kMessageTip:
        if (!Close(text))
            return kErrBadParam;
        // Uses the same NoteBox call as the note box statement, but with the fixed id -1 and none
        // of the size, position, side or tail values that DoNoteBox fills in.
        CScriptUI::Current().NoteBox(manager, CPV3BubbleAnnotationData(-1, 0, ScriptString(argument)));
        return kErrNone;
    case kDismissNoteBox: {
        int32_t id = -1;
        if (const int rc = ExtractInt(manager, id, text))
            return rc;
        if (!Close(text))
            return kErrBadParam;
        CScriptUI::Current().DismissNoteBox(id);
        return kErrNone;
    }
    case kCanvasHighlight: return DoCanvasHighlight(manager, text);
    case kDismissCanvasHighlight: CScriptUI::Current().DismissCanvasHighlight(); return kErrNone;
    case kRandomize: m_rndRandom.Randomize(); return kErrNone;
    case kPushState: {
        // The limit bounds the stack: a script that keeps pushing without popping fails with
        // kErrBadParam once kMaxTransformStates entries are held.
        if (manager.TransformStack().size() >= CScriptManager::kMaxTransformStates)
            return kErrBadParam;
        manager.PushTransformState();
        return kErrNone;
    }
    case kPopState: {
        return manager.PopTransformState();
    }
    case kAssert: {
        CFlagVariable truth;
        // A condition that cannot be evaluated counts as false, so it raises the question below
        // and is not reported as an error of its own. The ")" must still be next in whatever text
        // is left.
        if (truth.Set(manager, text) != kErrNone)
            truth.m_nValue = 0;
        if (!Close(text))
            return kErrBadParam;
        // The user is asked only when the condition is false. Answering no sets the script idle,
        // yet the statement itself returns kErrNone: the script ends through its state, not
        // through an error code.
        if (!truth.m_nValue && !CScriptMessages::Ask(ScriptString(u"Debug 'Assert' failed. Continue running the script?"),
                                                     ScriptString(u"Debug 'Assert' failed")))
            manager.SetScriptState(CScriptManager::eScriptIdle);
        return kErrNone;
    }
    case kSampleMouse: SampleCanvasTabletPoint(manager); return kErrNone;
    case kWaitResumeAtMouse:
        CScriptUI::Current().Tooltip(AppString(kStrClickToResume));
        // A fresh record replaces the one left by any earlier wait before this wait is entered.
        manager.ResumeAtMouse() = CScriptManager::CResumeAtMouse{1};
        manager.EnterWait(CScriptManager::eScriptWaitResumeClick);
        return kErrNone;
    case kWaitSampleMouse: manager.EnterWait(CScriptManager::eScriptWaitSampleMouse); return kErrNone;
    default: return kErrNone;
    }
}

// A sample is stored in every case. Without a tablet service or a canvas view, it is the default
// point with pressure 1 and the button reported as up.
void CScriptSysFunc::SampleCanvasTabletPoint(CScriptManager& manager)
{
    CTabletPoint point;
    point.pressure = 1;
    CAppBase* app = CAppBase::m_pApp;
    CTabletServices* tablet = app ? app->TabletServices() : nullptr;
    CCanvas* canvas = nullptr;
    gCCmdTarget::GetBackboneData(int(kCanvasItself), &canvas, sizeof canvas);
    CWidget* view = canvas ? canvas->CanvasWidget() : nullptr;
    if (tablet && view) {
        tablet->GetPoint(point);
        // The canvas rotation is taken off so that the direction is relative to the canvas: 1.0 on
        // a canvas turned by 0.25 is stored as 0.75.
        point.direction -= canvas->Rotation();
        // The position comes from the cursor and replaces the tablet's own x and y. The order
        // matters: desktop to view first, then Translate, which works on the x and y just stored
        // in the point.
        gCPoint at = app->CursorLoc();
        view->DesktopToLocal(at);
        point.x = float(at.x), point.y = float(at.y);
        canvas->Translate(point);
    }
    manager.StoreMouseSample(point, tablet && tablet->ButtonDown() ? 1 : -1);
}

// Each "$$name" in the prompt names a variable for the box to fill. For "Width $$w, height $$h"
// the list is w, h, in the order of the prompt, and a name used twice is listed twice. All names
// are looked up before the wait begins, so a "$$" without a known variable fails with nothing
// started.
int CScriptSysFunc::DoInputBox(CScriptManager& manager, const std::u16string& prompt)
{
    std::vector<CVariable*> variables;
    for (size_t at = prompt.find(u"$$"); at != std::u16string::npos; at = prompt.find(u"$$", at)) {
        // Stepping past the "$$" gives the start of the name and also moves the next search on, so
        // the same marker is not found again.
        at += 2;
        ScriptText name = NameAtFront(ScriptText(prompt).substr(at));
        CVariable* variable = name.empty() ? nullptr : manager.LocateVariable(name);
        if (!variable)
            return kErrBadParam;
        variables.push_back(variable);
    }
    // The script is already in its input wait when the box is called. If the box fails,
    // ReturnFromInput is called before the code is handed back, as no answer will come.
    manager.EnterWait(CScriptManager::eScriptWaitInput);
    if (const int rc = CScriptUI::Current().InputBox(manager, ScriptString(prompt), variables)) {
        manager.ReturnFromInput(0);
        return rc;
    }
    return kErrNone;
}

int CScriptSysFunc::DoPlayAction(CScriptManager& manager, const std::u16string& name)
{
    // An action is a file of the actions folder: a name that would lead out of it is refused.
    if (!CScriptPaths::IsPlainName(name))
        return kErrBadParam;
    std::u16string file = name;
    // The suffix is added only when absent: "Sky" becomes "Sky.pvscript", while "Sky.PVSCRIPT"
    // stays as written.
    if (!EndsWithNoCase(file, kScriptSuffix))
        file += kScriptSuffix;
    gCFolderRef folder;
    if (const int rc = CPV3FileLocationManager::GetUserFolderForID(kLocationActions, &folder, 1))
        return rc;
    // The file itself, a link followed, must lie in the folder too.
    std::string full;
    if (!CScriptPaths::ResolveInFolder(folder.Reference().Utf8(), file, full))
        return kErrBadParam;
    gCString path;
    path.CopyStringUtf8(full);
    struct stat info {};
    // Only a regular file is run; a folder of that name is treated like a missing action.
    if (::stat(path.Utf8().c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return manager.PushFile(path);
    CScriptMessages::Show(AppString(kStrActionMissing), path);
    // A missing action ends the script: it is stopped and its end told.
    manager.Stop();
    gCCmdTarget::SetUIData(CScriptManager::kDataScriptState, &manager, CScriptManager::kScriptFinished);
    return kErrCancelled;
}

// The text argument is already taken, so each remaining one begins with its ",": width, height, x,
// y, side, tail position and id. All are required; the starting values of side and id are not
// defaults for omitted arguments.
int CScriptSysFunc::DoNoteBox(CScriptManager& manager, const std::u16string& text, ScriptText& rest)
{
    float size[2] = {}, point[2] = {}, tail = 0;
    int32_t side = 1, id = -1;
    // The order of these pointers is the order of the arguments in the script. Any failure becomes
    // kErrBadParam, whatever code ExtractReal gave.
    for (float* value : {&size[0], &size[1], &point[0], &point[1]})
        if (!Next(rest) || ExtractReal(manager, *value, rest) != kErrNone)
            return kErrBadParam;
    if (!Next(rest) || ExtractInt(manager, side, rest) != kErrNone || !Next(rest) ||
        ExtractReal(manager, tail, rest) != kErrNone || !Next(rest) || ExtractInt(manager, id, rest) != kErrNone ||
        !Close(rest))
        return kErrBadParam;
    CPV3BubbleAnnotationData record(id, id == -1 ? 1 : 0, ScriptString(text));
    record.m_rWidth = size[0], record.m_rHeight = size[1];
    // Out-of-range values are pulled in, not refused: side 7 becomes 3 and tail position 1.5
    // becomes 1.
    record.m_nSide = std::clamp(side, 0, 3);
    record.m_rTailPosition = tail != tail ? 0.0f : std::clamp(tail, 0.0f, 1.0f);
    // A script that was moved or scaled takes its note boxes along.
    gCRPoint at{point[0], point[1]};
    manager.TransformState().Transform(at);
    record.m_rX = at.x, record.m_rY = at.y;
    CScriptUI::Current().NoteBox(manager, record);
    return kErrNone;
}

int CScriptSysFunc::DoCanvasHighlight(CScriptManager& manager, ScriptText& text)
{
    float spot[3] = {};
    uint32_t colour = 0;
    // Each of the three reals must be followed by a ",", because the colour still comes after
    // them; the colour is read separately as an integer and ends with ")".
    for (float& value : spot) {
        if (const int rc = ExtractReal(manager, value, text))
            return rc;
        if (!Next(text))
            return kErrBadParam;
    }
    if (const int rc = ExtractInt(manager, colour, text))
        return rc;
    if (!Close(text))
        return kErrBadParam;
    // The spot follows a moved or scaled script.
    const SScriptTransform& state = manager.TransformState();
    gCRPoint at{spot[0], spot[1]};
    state.Transform(at);
    // The radius grows with the script before it is limited: 10 at a size factor of 2 gives 20,
    // and a radius of 0 gives 0.001.
    const float radius = std::clamp(spot[2] * state.SizeFactor(), 0.001f, 1000.0f);
    CScriptUI::Current().CanvasHighlight(at, radius, CPixel(colour));
    return kErrNone;
}
