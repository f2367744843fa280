// The canvas commands (the view, its lighting and background, turning the
// painting) and the edit and selection commands.
#include "app/CProjectInfo.h"
#include "app/DocumentBus.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasInfo.h"
#include "documents/CDocument.h"
#include "ui/CPV3PodManager.h"
#include "ui/CPV5MenuBar.h"
#include "ui/CommandSupport.h"
#include "ui/DocumentBus.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <cmath>

namespace {

using commands::Pointee;
using commands::SetNumber;
using commands::SetRecord;

// Ids come in two kinds. Commands without an argument are matched in RunCanvasCommand and
// RunEditCommand; those that carry one, from kCanvasSetZoomLevel on, are matched in
// RunCanvasArgument. Some of the first kind work by issuing one of the second, as kCanvasZoom100
// does with kCanvasSetZoomLevel, so changing an argument's type affects both ends.
enum : uint32_t {
    kCanvasZoomIn = 3001000089u,
    kCanvasZoomOut = 3001000090u,
    kCanvasZoom100 = 3001000091u,
    kCanvasResetScale = 3001000092u,
    kCanvasResetRotation = 3001000093u,
    kCanvasResetPosition = 3001000094u,
    kShowPaintingResize = 3001000119u,
    kCanvasResetAll = cidPV3Commands::kCmdCanvasResetAll,
    kCanvasToggleLighting = 3001000096u,
    kSetBackgroundColour = 3001000102u,
    kRotate90Clockwise = 3001000103u,
    kRotate90Anticlockwise = 3001000104u,
    kRotate180 = 3001000105u,
    kMoveGesture = 3001000106u,
    kScaleGesture = 3001000107u,
    kRotateGesture = 3001000108u,

    kUndo = cidPV3Commands::kCmdUndo,
    kRedo = cidPV3Commands::kCmdRedo,
    kCut = cidPV3Commands::kCmdCut,
    kCopy = cidPV3Commands::kCmdCopy,
    kPaste = cidPV3Commands::kCmdPaste,
    kCropToSelection = 3001000115u,
    kClear = 3001000116u,
    kDeselectAll = 3001000248u,
    kSelectAll = cidPV3Commands::kCmdSelectAll,
    kInvertSelection = 3001000250u,
    kSelectLayerContents = 3001000251u,

    kCanvasSetZoomLevel = 3001000412u,
    kSetCanvasColour = 3001000413u,
    kSetCanvasLightingState = 3001000414u,
    kSetClearCanvas = 3001000421u,
    kSetUILightingMode = 3001000438u,
    kSetMetallicValue = 3001000440u,
    kSetRealBlendState = 3001000442u,
    kSetInterfaceTint = 3001000453u,
    kSetPreciseMode = 3001000458u,
    kSetInkServices = 3001000459u,
};

// These values have the top bit set, so as int they are negative: compare them for equality, not
// by range. kDataOverlayShown is sent with SetUIData, kDataViewChange with SetBackboneData.
enum : int {
    kDataCanvasInfo = int(0xFF000005),
    kDataUndo = int(0xFF000007),
    kDataRedo = int(0xFF000008),
    kDataZoomOut = int(0xFF000026),
    kDataZoomIn = int(0xFF000027),
    kDataCanvasSettings = int(0xFF001006),
    kDataCopy = int(0xFF00101F),
    kDataPaste = int(0xFF001020),
    kDataCut = int(0xFF00102F),
    kDataClear = int(0xFF001030),
    kDataScale = int(0xFF00106D),
    kDataRotation = int(0xFF00106E),
    kDataFitView = int(0xFF001075),
    kDataPreciseMode = int(0xFF00107E),
    kDataInkServices = int(0xFF00107F),
    kDataMetallic = int(0xFF001081),
    kDataViewChange = int(0xFF0010A2),
    kDataLighting = int(0xFF0010CD),
    kDataSelectAll = int(0xFF00112D),
    kDataDeselect = int(0xFF00112E),
    kDataInvert = int(0xFF00112F),
    kDataLayerContents = int(0xFF001130),
    kDataCrop = int(0xFF001133),
    kDataInterfaceTint = int(0xFF001138),
    kDataRealBlend = int(0xFF00114B),
    kDataOverlayShown = int(0xFF00114E),
    kDataCurrentColour = int(0xFF001196),
    kDataRotate90 = int(0xFF0011A1),
    kDataRotate180 = int(0xFF0011A2),
    kDataScaleGesture = int(0xFF001261),
    kDataRotateGesture = int(0xFF001262),
    kDataMoveGesture = int(0xFF001263),
    kDataViewPosition = int(0xFF003023),
};

// The commands that set one backbone id to 0 and record themselves.
struct SPlainSet {
    uint32_t nCommand;
    int nData;
};
// RunEditCommand walks this table, so the zoom steps and kCanvasResetAll are carried out there
// although they are canvas commands. A new row is enough to add a command that sends 0 and records
// itself.
constexpr SPlainSet kPlainSets[] = {
    {kCanvasZoomIn, kDataZoomIn},       {kCanvasZoomOut, kDataZoomOut}, {kCanvasResetAll, kDataFitView},
    {kUndo, kDataUndo},                 {kRedo, kDataRedo},             {kCropToSelection, kDataCrop},
    {kDeselectAll, kDataDeselect},      {kSelectAll, kDataSelectAll},   {kInvertSelection, kDataInvert},
    {kSelectLayerContents, kDataLayerContents},
};
// The commands that hand the current layer to one backbone id and record themselves.
constexpr SPlainSet kLayerSets[] = {{kCut, kDataCut}, {kCopy, kDataCopy}, {kClear, kDataClear}};
// The touchpad gestures that commands switch on and off.
constexpr SPlainSet kGestures[] = {
    {kMoveGesture, kDataMoveGesture}, {kScaleGesture, kDataScaleGesture}, {kRotateGesture, kDataRotateGesture}};

using DocumentBus::ActiveCanvas;

// Yields null when no painting answers, so callers must test the result before reading a size from
// it.
const CProjectInfo* ActivePainting()
{
    // The status of the read is dropped; starting from null is what makes an unanswered request
    // look like no painting.
    CProjectInfo* info = nullptr;
    (void)commands::GetRecord(kDataCanvasInfo, info);
    return info;
}

// Half of the space left over when the scaled canvas lies in the window, negative when the canvas
// is larger. A window of 1000 and a canvas of 801 at scale 0.5 leave 599.5, rounded to 600, so the
// offset is 300.
int32_t HalvedOffset(int32_t window, int32_t canvas, float scale)
{
    const float free = float(window) - float(canvas) * scale;
    // Halves round away from zero on both sides, and the integer division then drops a remaining
    // half towards zero. A free space of 201 gives 100 and one of -201 gives -100, so large and
    // small canvases are treated alike.
    return int32_t(free >= 0 ? std::floor(free + 0.5f) : std::ceil(free - 0.5f)) / 2;
}

} // namespace

// The return value only says whether the command was recognised; success or failure travels in
// result. Some branches leave result untouched, so the caller has to give it a value beforehand.
bool ZER3AVAzoride::RunCanvasCommand(const SCommand& command, int& result)
{
    for (const SPlainSet& set : kGestures)
        if (command.nID == set.nCommand) {
            // Whatever is not 0 counts as on, so a stored 2 switches to 0 and a stored 0 to 1.
            const int32_t on = commands::GetInt(set.nData) ? 0 : 1;
            result = SetRecord(set.nData, on);
            return true;
        }
    switch (command.nID) {
    case kCanvasZoom100: {
        // The scale is passed by address and read back as a float in RunCanvasArgument, so this
        // local must stay alive, and stay a float, through the call.
        float scale = 1.0f;
        result = ExecuteTier2Command(kCanvasSetZoomLevel, commands::AddressOf(scale), command.pTarget);
        Script(command.nID);
        return true;
    }
    case kCanvasResetScale:
        result = ResetCanvasScale(command.pTarget);
        return true;
    case kCanvasResetRotation:
        // The status that ChangeView returns is not copied to result here. The angle is held in a
        // float variable because the record is sent with the type of its argument.
        ChangeView([] {
            const float turns = 0.0f;
            return SetRecord(kDataRotation, turns);
        });
        Script(command.nID);
        return true;
    case kCanvasResetPosition:
        result = ResetCanvasPosition();
        return true;
    case kShowPaintingResize:
        result = AskPaintingSize();
        return true;
    case kCanvasToggleLighting:
        result = ToggleThrough(kDataLighting, kSetCanvasLightingState, this);
        return true;
    case kSetBackgroundColour:
        if (CBackdrop* backdrop = Backdrop()) {
            uint32_t colour = 0xFF535353u;
            // The grey is assigned again after a failed read, so it applies whatever that read
            // left in the variable.
            if (commands::GetRecord(kDataCurrentColour, colour) != kErrNone)
                colour = 0xFF535353u;
            backdrop->SetBackgroundColour(CPixel(colour));
            backdrop->InvalidateClient(1);
        }
        return true;
    case kRotate90Clockwise:
    case kRotate90Anticlockwise:
        // One id serves both directions: 0 turns clockwise, 1 anticlockwise.
        result = SetRecord(kDataRotate90, int32_t(command.nID == kRotate90Anticlockwise));
        Script(command.nID);
        return true;
    case kRotate180:
        result = SetRecord(kDataRotate180, int32_t(0));
        Script(command.nID);
        return true;
    default:
        return false;
    }
}

// Brackets a change of the view: the change is announced and the overlay hidden, the step runs,
// then the overlay returns and the change is closed in mirrored order. The closing calls run even
// when the step reports an error, so the overlay does not stay hidden.
int ZER3AVAzoride::ChangeView(const std::function<int()>& step)
{
    (void)SetBackboneData(kDataViewChange, this, 0);
    (void)SetUIData(kDataOverlayShown, nullptr, 0);
    const int rc = step();
    (void)SetUIData(kDataOverlayShown, nullptr, 1);
    // The canvas is told after the step, so that it works from the new geometry, and before the
    // change is declared finished.
    if (CCanvas* canvas = ActiveCanvas())
        canvas->CanvasGeometryChanged();
    (void)SetBackboneData(kDataViewChange, this, 1);
    // Only the step's own status is returned; those of the surrounding notifications are dropped.
    return rc;
}

// Picks the largest scale at which the whole painting fits the free area, but never above 1. An
// area of 1200 by 800 and a painting of 2400 by 1000 give 0.5 and 0.8, so 0.5 is used; a painting
// of 600 by 400 would give 2 and stays at 1.
int ZER3AVAzoride::ResetCanvasScale(gCCmdTarget* target)
{
    const CProjectInfo* painting = ActivePainting();
    // The size test keeps the divisions below away from zero. When it fails the scale is left
    // alone, but the command is still recorded and succeeds.
    if (painting && ActiveCanvas() && painting->m_nWidth > 0 && painting->m_nHeight > 0) {
        const gCRect area = AvailableCanvasArea();
        float scale = std::min({float(area.right - area.left) / float(painting->m_nWidth),
                                float(area.bottom - area.top) / float(painting->m_nHeight), 1.0f});
        const int rc = ChangeView([&] {
            return ExecuteTier2Command(kCanvasSetZoomLevel, commands::AddressOf(scale), target);
        });
        // A zoom that failed is not recorded as a reset.
        if (rc)
            return rc;
    }
    Script(kCanvasResetScale);
    return kErrNone;
}

// Works out the top left corner that centres the painting at its current scale. Without a painting
// or a backdrop the position falls back to 0, 0 and is still set.
int ZER3AVAzoride::ResetCanvasPosition()
{
    const CProjectInfo* painting = ActivePainting();
    CBackdrop* backdrop = Backdrop();
    gCPoint offset{0, 0};
    if (painting && backdrop) {
        // Full size is assumed if the scale cannot be read.
        float scale = 1.0f;
        (void)commands::GetRecord(kDataScale, scale);
        // Centred in what the interface leaves free, not under the bar.
        const gCRect area = AvailableCanvasArea();
        // The area's own corner is added because the halved offset is relative to it. An area from
        // 100 to 900 and a painting 600 high at scale 1 give 100 + 100 = 200 as the top.
        offset = gCPoint{area.left + HalvedOffset(area.right - area.left, painting->m_nWidth, scale),
                         area.top + HalvedOffset(area.bottom - area.top, painting->m_nHeight, scale)};
    }
    ChangeView([&] { return SetRecord(kDataViewPosition, offset); });
    if (painting)
        Script(kCanvasResetPosition);
    return kErrNone;
}

// Fitting and centring both use this rectangle, so they agree on what is free. Only the top edge
// is ever moved in; without a backdrop the result is empty.
gCRect ZER3AVAzoride::AvailableCanvasArea() const
{
    // The pods' menu bar takes the top of the window; the trays take their
    // room once they exist.
    const CBackdrop* backdrop = Backdrop();
    if (!backdrop)
        return gCRect{0, 0, 0, 0};
    gCRect area = backdrop->Rect();
    // A window without extent has nothing to share out and is returned as it is.
    if (area.top == area.bottom || area.left == area.right)
        return area;
    // The bar stands a little in from the window's top: the painting starts
    // below its bottom edge.
    const auto* pods = dynamic_cast<const CPV3PodManager*>(m_aSubManagers[size_t(kPodManager)].get());
    // The bar counts only if the pod manager exists, is shown and has built its menu bar;
    // otherwise the whole window is free.
    CWidget* bar = pods && pods->Visible() && pods->MenuBar() ? pods->MenuBar()->Root() : nullptr;
    if (bar && bar->Visible()) {
        // The bar's rectangle starts in its own coordinates and has to be converted before it can
        // be compared with the area.
        gCRect barRect{0, 0, bar->Width(), bar->Height()};
        bar->LocalToBackdrop(barRect);
        // The clamp keeps the rectangle from turning inside out. With an area from 0 to 900, a bar
        // ending at 40 moves the top to 40, and one ending at 950 moves it to 900, leaving no
        // height.
        area.top = std::clamp(barRect.bottom, area.top, area.bottom);
    }
    return area;
}

// Depends on the mode and on a maker being registered for the pod manager, not on a live, visible
// bar as AvailableCanvasArea does.
int ZER3AVAzoride::CanvasTopRoom() const
{
    return m_nUIMode == kModePods && s_aManagerMakers[size_t(kPodManager)] ? CPV3PodManager::MenuBarRoom() : 0;
}

// Commands matched here are recorded whether or not the backbone accepted them; result carries the
// status separately.
bool ZER3AVAzoride::RunEditCommand(const SCommand& command, int& result)
{
    for (const SPlainSet& set : kPlainSets)
        if (command.nID == set.nCommand) {
            result = SetNumber(set.nData, 0);
            Script(command.nID);
            return true;
        }
    for (const SPlainSet& set : kLayerSets)
        if (command.nID == set.nCommand) {
            // The layer is looked up when the command runs, so cut, copy and clear follow the
            // selection of that moment.
            result = SetNumber(set.nData, commands::CurrentLayer());
            Script(command.nID);
            return true;
        }
    if (command.nID != kPaste)
        return false;
    result = SetNumber(kDataPaste, 0);
    Script(command.nID);
    return true;
}

// The meaning of nValue depends on the command: scales and switches arrive as an address, colours
// and the lighting mode as the value itself. A null address changes nothing, leaves result alone
// and still counts as handled.
bool ZER3AVAzoride::RunCanvasArgument(const SCommand& command, int& result)
{
    switch (command.nID) {
    case kCanvasSetZoomLevel:
        if (const float* scale = Pointee<float>(command.nValue)) {
            result = SetRecord(kDataScale, *scale);
            Script(command.nID, *scale);
        }
        return true;
    case kSetCanvasColour: {
        CCanvasInfo settings;
        // The settings are read, altered and written back whole so that the other canvas settings
        // survive; if the read fails nothing is written.
        if ((result = GetBackboneData(kDataCanvasSettings, &settings, -1)) == kErrNone) {
            settings.m_pxPaperColour = CPixel(uint32_t(command.nValue));
            result = SetBackboneData(kDataCanvasSettings, &settings, -1);
        }
        Script(command.nID, CPixel(uint32_t(command.nValue)));
        return true;
    }
    case kSetCanvasLightingState:
    case kSetRealBlendState:
        if (const int32_t* on = Pointee<int32_t>(command.nValue)) {
            result = SetRecord(command.nID == kSetRealBlendState ? kDataRealBlend : kDataLighting, *on);
            ScriptF(command.nID, *on);
        }
        return true;
    case kSetClearCanvas:
        if (const int32_t* clear = Pointee<int32_t>(command.nValue))
            ScriptF(command.nID, *clear);
        // Any mode other than kModePods leads to kModePods.
        result = SetUIMode(m_nUIMode == kModePods ? kModeTray : kModePods, 1);
        return true;
    case kSetUILightingMode:
        result = SetLightingMode(int(command.nValue), 1);
        return true;
    case kSetMetallicValue:
        if (const float* metallic = Pointee<float>(command.nValue))
            result = SetRecord(kDataMetallic, *metallic);
        return true;
    case kSetInterfaceTint: {
        const CPixel tint(uint32_t(command.nValue));
        Script(command.nID, tint);
        // The raw number is sent, not the CPixel, while the recording gets the pixel.
        result = SetRecord(kDataInterfaceTint, tint.m_nValue);
        return true;
    }
    case kSetPreciseMode:
    case kSetInkServices:
        if (const int32_t* on = Pointee<int32_t>(command.nValue))
            result = SetRecord(command.nID == kSetPreciseMode ? kDataPreciseMode : kDataInkServices, *on);
        return true;
    default:
        return false;
    }
}
