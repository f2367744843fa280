// The name tables of the built-in functions and their value side: math,
// layer values, system values, random numbers and the file functions.
#include "script/CScriptSysFunc.h"
#include "app/AppDataIDs.h"
#include "app/AppStrings.h"
#include "app/CBackboneTool.h"
#include "app/CProjectInfo.h"
#include "base/ErrorCodes.h"
#include "base/gCFileIO.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerBase.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/LayerMessageIDs.h"
#include "framework/CAppBase.h"
#include "framework/CTabletServices.h"
#include "framework/gCCmdTarget.h"
#include "raster/CNoise.h"
#include "script/CScriptEvents.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "script/CScriptPaths.h"
#include <cmath>
#include <new>
#include <sys/stat.h>

using namespace CScriptVarDef;

// IndexOf turns a name into its position here, and EMath gives those positions their meanings, so
// both lists must keep the same order. The first twelve names take one argument; "pow" at 12 and
// those after it take two. The stated size must match too: too large a number compiles and leaves
// empty names at the end.
const std::array<std::u16string_view, 16> CScriptSysFunc::m_csMathFuncNames = {
    u"sin", u"cos", u"tan", u"asin", u"acos", u"atan", u"sqrt", u"abs",
    u"fabs", u"exp", u"log", u"log10", u"pow", u"atan2", u"mod", u"fmod"};
const std::array<std::u16string_view, 11> CScriptSysFunc::m_csStringFuncNames = {
    u"Left", u"Right", u"Mid", u"ToUpper", u"ToLower", u"Trim", u"ClipLeft", u"ClipRight", u"Find", u"Length", u"SetHex"};
const std::array<std::u16string_view, 7> CScriptSysFunc::m_csArrayFuncNames = {
    u"SetSize", u"GetSize", u"Add", u"Copy", u"InsertAt", u"RemoveAt", u"Move"};
const std::array<std::u16string_view, 26> CScriptSysFunc::m_csFileFuncNames = {
    u"Open", u"Close", u"LoadDialog", u"SaveDialog", u"Name", u"FullPath", u"Length",
    u"SetLength", u"Pos", u"SetPos", u"ReadUint8", u"ReadInt8", u"ReadUint16", u"ReadInt16",
    u"ReadUint32", u"ReadInt32", u"ReadString", u"ReadAsciiString", u"WriteUint8", u"WriteInt8", u"WriteUint16",
    u"WriteInt16", u"WriteUint32", u"WriteInt32", u"WriteString", u"WriteAsciiString"};
// Positions must match ESysGet entry for entry. "Random", "Noise" and "Cloud" have to stay
// together at the end, at 35 to 37, because EvaluateSystemValue treats everything from kRandom
// upwards as one family.
const std::array<std::u16string_view, 38> CScriptSysFunc::m_csSysGetFuncNames = {
    u"TransScaleX", u"TransScaleY", u"TransCentreX", u"TransCentreY", u"TransOffsetX", u"TransOffsetY",
    u"TransRotation", u"TransPressure", u"TransTilt", u"ColourH", u"ColourL", u"ColourS",
    u"ColourR", u"ColourG", u"ColourB", u"ColourMetal", u"PaintingWidth", u"PaintingHeight",
    u"PaintingDPI", u"MouseX", u"MouseY", u"MousePressure", u"MouseTilt", u"MouseOrientation",
    u"MouseInverted", u"MouseEventType", u"MouseButtonIsDown", u"KeyShiftIsDown", u"KeyCtrlIsDown", u"KeyAltIsDown",
    u"CurrentToolID", u"CurrentToolSetting", u"CurrentLayerIndex", u"LayerCount", u"YesNoBox", u"Random",
    u"Noise", u"Cloud"};
// Same order as ESysFile. The first two functions take one path and the other three take two,
// which EvaluateSystemFileFunction decides by enumerator.
const std::array<std::u16string_view, 5> CScriptSysFunc::m_csSysFileFuncNames = {
    u"FileExists", u"FileDelete", u"FileRename", u"FileMove", u"FileCopy"};
// There is no enum for this table: EvaluateLayerValueFunction switches on the bare positions, 0
// for "LayerName" up to 9 for "LayerPropLockAll". Inserting a name in the middle means renumbering
// those cases.
const std::array<std::u16string_view, 10> CScriptSysFunc::m_csLayerFuncNames = {
    u"LayerName", u"LayerOpacity", u"LayerVisible", u"LayerBlendMode", u"LayerBumpBlendMode", u"LayerType",
    u"LayerPreserveTrans", u"LayerPropPreservePixels", u"LayerPropPreservePosition", u"LayerPropLockAll"};
const std::array<std::u16string_view, 11> CScriptSysFunc::m_csSysSetFuncNames = {
    u"SetTransScale", u"SetTransCentre", u"SetTransOffset", u"SetTransRotation", u"SetTransPressure", u"SetTransTilt",
    u"SetColourHLS", u"SetColourRGB", u"SetColourMetal", u"SampleColour", u"SetDelay"};
const std::array<std::u16string_view, 17> CScriptSysFunc::m_csSysVoidFuncNames = {
    u"MessageBox", u"MessageTip", u"NoteBox", u"DismissNoteBox", u"CanvasHighlight", u"DismissCanvasHighlight",
    u"Randomize", u"ScriptFile", u"PlayAction", u"PlaySoundFile", u"InputBox", u"PushState",
    u"PopState", u"Assert", u"WaitResumeAtMouse", u"WaitSampleMouse", u"SampleMouse"};

// Static, so the uniform random numbers for every script come from this one generator and its
// state.
CRandom CScriptSysFunc::m_rndRandom;

namespace {

// Follows m_csMathFuncNames. kPow doubles as the border between one-argument and two-argument
// functions, so a new one-argument function belongs before it, in both lists.
enum EMath { kSin, kCos, kTan, kAsin, kAcos, kAtan, kSqrt, kAbs, kFabs, kExp, kLog, kLog10, kPow, kAtan2, kMod, kFmod };
// Follows m_csSysGetFuncNames. The distance from kRandom is cast straight to ERandomType, so the
// last three must also keep the order of that enum.
enum ESysGet {
    kTransScaleX, kTransScaleY, kTransCentreX, kTransCentreY, kTransOffsetX, kTransOffsetY, kTransRotation,
    kTransPressure, kTransTilt, kColourH, kColourL, kColourS, kColourR, kColourG, kColourB, kColourMetal,
    kPaintingWidth, kPaintingHeight, kPaintingDPI, kMouseX, kMouseY, kMousePressure, kMouseTilt, kMouseOrientation,
    kMouseInverted, kMouseEventType, kMouseButtonIsDown, kKeyShiftIsDown, kKeyCtrlIsDown, kKeyAltIsDown,
    kCurrentToolID, kCurrentToolSetting, kCurrentLayerIndex, kLayerCount, kYesNoBox, kRandom, kNoise, kCloud
};
enum ESysFile { kFileExists, kFileDelete, kFileRename, kFileMove, kFileCopy };

// The title of the yes/no question a script asks.
constexpr uint32_t kStrYesNoTitle = 0xB2D060A1u;

// Hands ownership of the new variable to result. A null value means that the allocation failed:
// result is then left empty and the caller gets the out-of-memory code, so an evaluator can simply
// return this call.
int Wrap(VarPtr& result, CVariable* value)
{
    result.reset(value);
    return value ? int(kErrNone) : int(kErrOutOfMemory);
}

// The nothrow form of new gives null instead of throwing, which is what lets Wrap report a failed
// allocation as an error code.
int Real(VarPtr& result, float value) { return Wrap(result, new (std::nothrow) CRealVariable(value)); }
int Int(VarPtr& result, int32_t value) { return Wrap(result, new (std::nothrow) CIntVariable(value)); }
int Flag(VarPtr& result, bool value) { return Wrap(result, new (std::nothrow) CFlagVariable(value ? 1 : 0)); }

// A number argument: a real as it is, an int as a float; anything else fails with 6.
int NumberArgument(CScriptManager& manager, float& value, ScriptText& text)
{
    VarPtr read;
    if (const int rc = Evaluate(manager, read, text))
        return rc;
    // Evaluate may succeed and still leave no value, so the pointer is tested before it is
    // dereferenced; that case fails like a value of the wrong type.
    return read && AsReal(*read, value) ? int(kErrNone) : int(kErrBadParam);
}

// lstat looks at the entry itself and does not follow a symbolic link, so a link whose target is
// gone still counts as existing. Any failure of the call, such as a parent folder that may not be
// searched, counts as not existing.
bool PathExists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

gCString Path(const std::string& utf8)
{
    gCString path;
    path.CopyStringUtf8(utf8);
    return path;
}

// A request that fails reads as 0, so a script asking for the layer count or the active layer gets
// 0 and no error.
int32_t GetInt(int id)
{
    int32_t value = 0;
    return gCCmdTarget::GetBackboneData(id, &value, 0) == kErrNone ? value : 0;
}

} // namespace

// Open, Next and Close match the punctuation of a call on the shared text, so they must be called
// in the order in which the script writes it. A false answer usually becomes kErrBadParam;
// GetRandom instead uses Close as its loop test.
bool CScriptSysFunc::Open(ScriptText& text) { return StartsWith_ThenTrim(text, u"("); }
bool CScriptSysFunc::Next(ScriptText& text) { return StartsWith_ThenTrim(text, u","); }
bool CScriptSysFunc::Close(ScriptText& text) { return StartsWith_ThenTrim(text, u")"); }

// Three outcomes must be kept apart. kErrNone means that the name is in none of the tables
// searched here and nothing was evaluated; kErrHandled means that result holds the value; any
// other code is a failure. Returning kErrNone after a success would look like an unknown name.
int CScriptSysFunc::EvaluateSystemValueFunction(CScriptManager& manager, VarPtr& result, std::u16string_view name,
                                                ScriptText& text)
{
    int rc = kErrNone;
    if (const int index = IndexOf(m_csMathFuncNames, name); index >= 0) {
        float value = 0;
        // "log10" at 11 is below kPow and reads one argument; "pow" at 12 is not and reads two.
        rc = index < kPow ? GetSingleParamMath(manager, index, value, text)
                          : GetDoubleParamMath(manager, index, value, text);
        if (rc == kErrNone)
            rc = Real(result, value);
    } else if (const int layer = IndexOf(m_csLayerFuncNames, name); layer >= 0) {
        rc = EvaluateLayerValueFunction(manager, layer, result, text);
    } else if (const int value = IndexOf(m_csSysGetFuncNames, name); value >= 0) {
        rc = EvaluateSystemValue(manager, value, result, text);
    } else if (const int file = IndexOf(m_csSysFileFuncNames, name); file >= 0) {
        rc = EvaluateSystemFileFunction(manager, file, result, text);
    } else {
        return kErrNone;
    }
    // Drops whatever an evaluator may have stored before failing, so a caller never finds a value
    // next to an error code.
    if (rc != kErrNone)
        result.reset();
    return rc == kErrNone ? int(kErrHandled) : rc;
}

// The whole call is parsed before anything is computed. Angles are in radians, as in the standard
// library. Arguments outside a function's domain are not errors here: the square root of -1 comes
// back as NaN with kErrNone.
int CScriptSysFunc::GetSingleParamMath(CScriptManager& manager, int index, float& result, ScriptText& text)
{
    float x = 0;
    if (!Open(text))
        return kErrBadParam;
    if (const int rc = NumberArgument(manager, x, text))
        return rc;
    if (!Close(text))
        return kErrBadParam;
    switch (index) {
    case kSin: result = std::sin(x); break;
    case kCos: result = std::cos(x); break;
    case kTan: result = std::tan(x); break;
    case kAsin: result = std::asin(x); break;
    case kAcos: result = std::acos(x); break;
    case kAtan: result = std::atan(x); break;
    case kSqrt: result = std::sqrt(x); break;
    // Unlike fabs this works on the integer that RealToInt makes, so the result is a whole number.
    // The widening to 64 bits matters for -2147483648, whose positive counterpart does not fit in
    // 32 bits.
    case kAbs: result = float(std::abs(int64_t(RealToInt(x)))); break;
    case kFabs: result = std::fabs(x); break;
    case kExp: result = std::exp(x); break;
    case kLog: result = std::log(x); break;
    default: result = std::log10(x); break;
    }
    return kErrNone;
}

// Parses both arguments and the closing bracket first, so a malformed call fails as a syntax error
// before the divisor is looked at.
int CScriptSysFunc::GetDoubleParamMath(CScriptManager& manager, int index, float& result, ScriptText& text)
{
    float a = 0, b = 0;
    if (!Open(text))
        return kErrBadParam;
    if (const int rc = NumberArgument(manager, a, text))
        return rc;
    if (!Next(text))
        return kErrBadParam;
    if (const int rc = NumberArgument(manager, b, text))
        return rc;
    if (!Close(text))
        return kErrBadParam;
    switch (index) {
    case kPow: result = std::pow(a, b); break;
    case kAtan2: result = std::atan2(a, b); break;
    case kMod: {
        // The test for zero comes after the conversion, so a fractional divisor that RealToInt
        // turns into 0 is refused too. With 64-bit operands the lowest 32-bit integer can be
        // divided by -1 without overflow. The sign follows the first operand: mod(-7, 3) gives -1.
        const int64_t n = RealToInt(a), d = RealToInt(b);
        // The integer remainder by 0 is undefined: the script is told.
        if (d == 0) {
            CScriptMessages::Error(kErrBadParam, ScriptString(u"Division by Zero"));
            return kErrBadParam;
        }
        result = float(n % d);
        break;
    }
    // The floating-point remainder keeps fractions, so fmod(5.5, 2) gives 1.5. A divisor of 0
    // gives NaN here and not the error that mod raises.
    default: result = std::fmod(a, b); break;
    }
    return kErrNone;
}

// The functions that take arguments come first and parse their own brackets. They must return
// before the shared check for an empty pair of brackets, which would otherwise reject their
// arguments.
int CScriptSysFunc::EvaluateSystemValue(CScriptManager& manager, int index, VarPtr& result, ScriptText& text)
{
    if (index == kYesNoBox) {
        int32_t answer = 0;
        const int rc = GetYesNoBox(manager, answer, text);
        return rc ? rc : Flag(result, answer != 0);
    }
    if (index >= kRandom) {
        float value = 0;
        // Index 35 becomes type 0, 36 becomes 1 and 37 becomes 2.
        const int rc = GetRandom(manager, value, ERandomType(index - kRandom), text);
        return rc ? rc : Real(result, value);
    }
    if (index == kCurrentToolSetting) {
        int32_t id = 0;
        if (!Open(text))
            return kErrBadParam;
        if (const int rc = ExtractInt(manager, id, text))
            return rc;
        if (!Close(text))
            return kErrBadParam;
        // One block serves as both question and answer: id goes in and value is read back. The
        // return code is not looked at, so if nothing is written the script receives the initial
        // 0.0.
        struct {
            int32_t id;
            float value;
        } setting{id, 0.0f};
        gCCmdTarget::GetBackboneData(int(0xFF001078), &setting, 0);
        return Real(result, setting.value);
    }
    // Everything from here on takes no arguments, but the script still has to write the empty
    // brackets.
    if (!Open(text) || !Close(text))
        return kErrBadParam;
    const SScriptTransform& state = manager.TransformState();
    const CScriptManager::CMouseSample& mouse = manager.MouseSample();
    const CAppBase* app = CAppBase::m_pApp;
    switch (index) {
    case kTransScaleX: return Real(result, state.rScaleX);
    case kTransScaleY: return Real(result, state.rScaleY);
    case kTransCentreX: return Real(result, state.rCentreX);
    case kTransCentreY: return Real(result, state.rCentreY);
    case kTransOffsetX: return Real(result, state.rOffsetX);
    case kTransOffsetY: return Real(result, state.rOffsetY);
    case kTransRotation: return Real(result, state.rRotation);
    case kTransPressure: return Real(result, state.rPressureFactor);
    case kTransTilt: return Real(result, state.rTiltFactor);
    case kColourH: return Real(result, state.cColour.h);
    case kColourL: return Real(result, state.cColour.l);
    case kColourS: return Real(result, state.cColour.s);
    case kColourR: return Real(result, state.cColour.r);
    case kColourG: return Real(result, state.cColour.g);
    case kColourB: return Real(result, state.cColour.b);
    case kColourMetal: return Real(result, state.rMetallic);
    case kMouseX: return Real(result, mouse.rX);
    case kMouseY: return Real(result, mouse.rY);
    case kMousePressure: return Real(result, mouse.rPressure);
    case kMouseTilt: return Real(result, mouse.rTilt);
    case kMouseOrientation: return Real(result, mouse.rOrientation);
    case kMouseInverted: return Flag(result, mouse.fInverted != 0);
    case kMouseEventType: return Int(result, mouse.nEventType);
    // Without an application object or tablet services the button counts as up; the key queries
    // below likewise answer false without an application.
    case kMouseButtonIsDown: return Flag(result, app && app->TabletServices() && app->TabletServices()->ButtonDown());
    case kKeyShiftIsDown: return Flag(result, app && app->IsShiftKeyDown());
    case kKeyCtrlIsDown: return Flag(result, app && app->IsCtrlKeyDown());
    case kKeyAltIsDown: return Flag(result, app && app->IsAltKeyDown());
    case kCurrentLayerIndex: return Int(result, GetInt(kLayerMsgActive));
    case kLayerCount: return Int(result, GetInt(kLayerMsgCount));
    // Only the painting's width, height and resolution and the current tool's ID get this far.
    default: return EvaluatePaintingValue(index, result);
    }
}

int CScriptSysFunc::EvaluatePaintingValue(int index, VarPtr& result)
{
    // Answered before the project info is fetched, so the tool ID is available even when there is
    // no active project. No tool gives 0.
    if (index == kCurrentToolID) {
        CBackboneTool* tool = nullptr;
        gCCmdTarget::GetBackboneData(int(0xFF001113), &tool, sizeof tool);
        return Int(result, tool ? tool->Type() : 0);
    }
    // The pointer is only borrowed and is not released here. If it stays null the painting values
    // fail with an error instead of reporting a size of 0.
    CProjectInfo* info = nullptr;
    gCCmdTarget::GetBackboneData(int(kDataActiveInfo), &info, 0);
    if (!info)
        return kErrBadParam;
    switch (index) {
    case kPaintingWidth: return Int(result, info->m_nWidth);
    case kPaintingHeight: return Int(result, info->m_nHeight);
    // This is kPaintingDPI; the stored resolution is a real number and the script gets it as an
    // integer.
    default: return Int(result, RealToInt(info->m_rResolution));
    }
}

int CScriptSysFunc::EvaluateLayerValueFunction(CScriptManager& manager, int index, VarPtr& result, ScriptText& text)
{
    int32_t at = 0;
    if (!Open(text))
        return kErrBadParam;
    if (const int rc = ExtractInt(manager, at, text))
        return rc;
    CCanvas* canvas = nullptr;
    gCCmdTarget::GetBackboneData(int(kCanvasItself), &canvas, sizeof canvas);
    if (!canvas)
        return kErrBadParam;
    // Layer indexes count from 0: with three layers 0 to 2 are accepted, while 3 and -1 are
    // reported to the script with the number it passed.
    if (at < 0 || at >= canvas->LayerManager().LayerCount()) {
        CScriptMessages::Error(kErrBadParam, ScriptString(u"Layer index out of range:  " + IntText(at)));
        return kErrBadParam;
    }
    const CLayerBase* layer = canvas->LayerManager().Layer(at);
    if (!layer || !Close(text))
        return kErrBadParam;
    switch (index) {
    case 0: {
        return Wrap(result, new (std::nothrow) CStringVariable(ScriptUnits(layer->m_sName)));
    }
    case 1: return Real(result, layer->m_rOpacity);
    case 2: return Flag(result, layer->m_fVisible != 0);
    case 3: return Int(result, layer->m_nBlendMode);
    case 4: return Int(result, layer->m_nBumpBlendMode);
    case 5: return Int(result, layer->m_nLayerType);
    case 6: return Flag(result, layer->m_fPreserveTransparency != 0);
    case 7: return Flag(result, layer->m_fPreservePixels != 0);
    case 8: return Flag(result, layer->m_fPreservePosition != 0);
    // Position 9, "LayerPropLockAll".
    default: return Flag(result, layer->m_fLockAll != 0);
    }
}

// Takes no, one or two numbers, and their count selects the formula for uniform numbers. Noise and
// clouds read the two numbers as coordinates.
int CScriptSysFunc::GetRandom(CScriptManager& manager, float& result, ERandomType type, ScriptText& text)
{
    if (!Open(text))
        return kErrBadParam;
    float args[2] = {};
    int count = 0;
    while (!Close(text)) {
        // The limit is tested before args is written, so a third argument fails instead of running
        // past the array. A comma is required only from the second argument on.
        if (count == 2 || (count > 0 && !Next(text)))
            return kErrBadParam;
        if (const int rc = NumberArgument(manager, args[count++], text))
            return rc;
    }
    if (type != kRandomUniform) {
        CNoise::BuildTables();
        // The generators yield 16-bit levels, which the division by 65535 maps to 0 to 1; 32768
        // becomes about 0.5. With fewer than two coordinates nothing is sampled and the result is
        // 0.
        const uint16_t level = count < 2 ? 0
                               : type == kRandomNoise ? CNoise::PerlinNoise(args[0], args[1])
                                                      : CNoise::PerlinClouds(args[0], args[1]);
        result = count < 2 ? 0.0f : float(level) / 65535.0f;
        return kErrNone;
    }
    const float r = m_rndRandom.GetReal();
    // With r at 0.5, Random() gives 0.5, Random(4) gives 2 and Random(2, 5) gives 2 + 3 * 0.5 =
    // 3.5. The bounds may also be given in descending order, since the difference is then
    // negative.
    result = count == 0 ? r : count == 1 ? args[0] * r : args[0] + (args[1] - args[0]) * r;
    return kErrNone;
}

int CScriptSysFunc::GetYesNoBox(CScriptManager& manager, int32_t& result, ScriptText& text)
{
    VarPtr question;
    if (!Open(text))
        return kErrBadParam;
    if (const int rc = Evaluate(manager, question, text))
        return rc;
    // The type check is what makes the cast below valid; a number is not converted to text but
    // refused. The closing bracket is checked here too, so a malformed call never puts up the
    // question.
    if (!question || question->Type() != kString || !Close(text))
        return kErrBadParam;
    result = CScriptMessages::Ask(ScriptString(static_cast<CStringVariable&>(*question).m_sValue),
                                  AppString(kStrYesNoTitle));
    return kErrNone;
}

// Syntax mistakes return an error code, whereas trouble with the files themselves is an ordinary
// false that the script can test.
int CScriptSysFunc::EvaluateSystemFileFunction(CScriptManager& manager, int index, VarPtr& result, ScriptText& text)
{
    std::u16string names[2];
    const int count = index == kFileExists || index == kFileDelete ? 1 : 2;
    if (!Open(text))
        return kErrBadParam;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !Next(text))
            return kErrBadParam;
        if (const int rc = ExtractString(manager, names[i], text))
            return rc;
    }
    if (!Close(text))
        return kErrBadParam;
    // Paths the script may not reach answer false and touch nothing.
    std::string from, to;
    if (!CScriptPaths::Resolve(names[0], from) || (count == 2 && !CScriptPaths::Resolve(names[1], to)))
        return Flag(result, false);
    switch (index) {
    case kFileExists: return Flag(result, PathExists(from));
    case kFileDelete:
        if (PathExists(from))
            gCFileIO::FileDelete(Path(from));
        // The answer comes from looking again and not from the delete call's return code: true
        // means that nothing is at the path now, so deleting a file that was never there also
        // gives true.
        return Flag(result, !PathExists(from));
    case kFileCopy:
        // The tests run from left to right, so the copy starts only if the source exists and the
        // target does not; an existing target gives false and is left alone.
        return Flag(result, PathExists(from) && !PathExists(to) && gCFileIO::FileCopy(Path(from), Path(to), 1) == kErrNone);
    default:
        // Renaming and moving are the same operation here: both names are full script paths, so
        // FileRename does not take a bare new name relative to the old file's folder.
        return Flag(result, PathExists(from) && gCFileIO::FileMove(Path(from), Path(to)) == kErrNone);
    }
}
