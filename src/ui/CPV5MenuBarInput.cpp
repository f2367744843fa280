// What the in-window bar's buttons do: prompts, the size drag and the held
// colour button; and the notices that refresh its read-outs.
#include "app/AppStrings.h"
#include "app/CColourHi.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV3PodManager.h"
#include "ui/CPV3StringPromptSetup.h"
#include "ui/CPV5MenuBar.h"
#include "ui/CPV5Pane.h"
#include "ui/CPV5SampleControl.h"
#include "ui/DocumentBus.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// The casts turn ids above the int range into the negative ints that ProcessData receives, so the
// case labels match. Some ids name values read or set through the backbone, others name notices,
// and kDataAutoTrace serves as both.
enum : int {
    kDataPromptText = int(0xFF001065),
    kDataToolSetting = int(0xFF001078),
    kDataCurrentColour = int(0xFF001192),
    kDataTraceImage = int(0xFF000030),
    kDataAutoTrace = int(0xFF00002F),
    kDataRedrawAll = int(0xFF000002),
    kDataToolSizeChanged = int(0xFF00105C),
    kDataToolActivated = int(0xFF001128),
    kDataCanvasResized = int(0xFF001083),
    kDataUndoChanged = int(0xFF001088),
    kDataColourChanged = int(0xFF001190),
    kDataTraceChanged = int(0xFF00002D),
    kDataTraceRemoved = int(0xFF000031),
    kDataDetailsChanged = int(0xFF00109E),
    kDataDocumentsChanged = int(0xFF001215),
};
constexpr uint32_t kCmdShowStringPrompt = 3001000419u, kCmdTriggerFloatingColour = 3001000443u,
                   kCmdSetZoom = 3001000412u, kCmdZoomIn = 3001000089u, kCmdZoomOut = 3001000090u,
                   kCmdToggleAutoTrace = 3001000209u;
// Limits in whole hundredths, as typed into the prompts: sizes run from 0 to 5.0 and zooms from
// 0.01 to 8.0. The lower zoom limit of 1 keeps the factor above zero.
constexpr int32_t kMinSize = 0, kMaxSize = 500, kMinZoom = 1, kMaxZoom = 800;
// Buttons whose click opens their panel as a popup under the bar.
constexpr int32_t kPopupButtons[] = {120145, 120164, 124230, 130064, 150395, 150396, 150397, 150399, 150402, 150403};

// The pointer's x in the widget, in points.
int PointerX(CWidget* widget)
{
    // The caller must already know that the application object exists; DoSizeDrag tests it before
    // its first call here.
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    widget->DesktopToLocal(at);
    // A scale of zero or less counts as 1, so the division below is always defined. At scale 1.5 a
    // local x of 151 becomes 100.67 and rounds to 101 points.
    const float scale = widget->UIScale() > 0 ? widget->UIScale() : 1.0f;
    return int(std::lround(float(at.x) / scale));
}

} // namespace

// --- Notices ---

// The read-outs change at once and show with the window's next frame: a
// notice may come in the middle of work (a painting opening) that an
// immediate redraw would slow.
int CPV5MenuBar::ProcessData(int id, const void* data, int64_t size, int set)
{
    // At shutdown the widgets go before the managers: a bar without its
    // root has nothing left to show or hear.
    if (m_RootLife.expired())
        return kErrNone;
    // Pairs the pointer with its size, so that the cases below take a plain value only when Read
    // succeeds.
    const CHFMBackbone::SArg record{data, size};
    const bool visible = m_pRoot->Visible();
    // Only a reinterpretation of the pointer: for most ids the data is no control at all. The
    // press and click cases therefore ask Owns before they use it as one.
    auto* control = static_cast<CPV2Control*>(const_cast<void*>(data));
    // Cases in this first switch run even while the bar is hidden, except that a new tool size is
    // also ignored then. Refreshes that matter only on a visible bar wait for the second switch.
    switch (id) {
    // Only the bar's own buttons: the same ids may come from elsewhere.
    case CPV2Control::kDataPress:
        // A press passes its result back to the sender, so kErrHandled from a menu, a hold or a
        // drag can keep the press from becoming a click. The click case below drops its result
        // through the comma and reports kErrNone.
        return Owns(control) ? HandleButtonDown(control) : int(kErrNone);
    case CPV2Control::kDataClick:
        return Owns(control) ? HandleButtonClick(control) : int(kErrNone), kErrNone;
    case kDataPromptText: {
        auto* prompt = dynamic_cast<CPV5Pane*>(static_cast<gCCmdTarget*>(const_cast<void*>(data)));
        // For this notice the size field is no size: it carries the address of the answer's text,
        // while data points to the prompt.
        const auto* text = reinterpret_cast<const gCString*>(intptr_t(size));
        return prompt && text ? HandlePromptAnswer(prompt, *text) : int(kErrNone), kErrNone;
    }
    case CPV3ToolPod::kDataToolSize:
        if (float value = 0; set && visible && record.Read(value))
            UpdateToolSize(value, 0);
        return kErrNone;
    case CPV5Pane::kDataPanelShown:
        // The notice's value says whether the pane went away.
        UpdateMenuBarForPanelStateChange(dynamic_cast<CPV5Pane*>(static_cast<gCCmdTarget*>(control)), size == 0, 0);
        return kErrNone;
    case CPV5Pane::kDataLightingMode:
        return UpdateMenuBarForLightingModeChange(int(size), 0), kErrNone;
    case ZER3AVAzoride::kDataStyleColour:
        return UpdateMenuBarStyle(), kErrNone;
    // These notices bring no value used here, so the null makes UpdateTraceIndicator read the
    // auto-trace setting itself. The kDataAutoTrace case hands over the value it was sent.
    case kDataTraceChanged:
    case kDataTraceRemoved:
        return UpdateTraceIndicator(nullptr, 0), kErrNone;
    case kDataAutoTrace:
        if (int32_t on = 0; set && record.Read(on))
            UpdateTraceIndicator(&on, 0);
        return kErrNone;
    case kDataUndoChanged:
        return UpdateUndoRedoButtons(0), kErrNone;
    case kDataDetailsChanged:
    case kDataDocumentsChanged:
        UpdateZoomLevel(-1.0f, 0);
        UpdateMDICount(-1, 0);
        return UpdateMDIItem(0, 0), kErrNone;
    default:
        break;
    }
    if (!visible)
        return kErrNone;
    switch (id) {
    case kDataRedrawAll:
        UpdateMDIItem(0, 0);
        return UpdateZoomLevel(-1.0f, 0), kErrNone;
    case ZER3AVAzoride::kDataToolSelected:
    case kDataToolSizeChanged:
    case kDataToolActivated:
        UpdateSelectedTool(-1, 0);
        return UpdateToolSize(-1.0f, 0), kErrNone;
    case kDataCanvasResized:
        return UpdateZoomLevel(-1.0f, 0), kErrNone;
    // A record too short to hold a CColourHi is not read. UpdateColour then gets null and fetches
    // the current pixel from the backbone; the 0 used to build the pixel is never shown.
    case kDataColourChanged: {
        // The record's colour point, after its first field.
        const auto* colour = size >= int64_t(sizeof(CColourHi)) ? static_cast<const CColourHi*>(data) : nullptr;
        const CPixel pixel(colour ? colour->m_cPrimary.Pixel() : 0u);
        return UpdateColour(colour ? &pixel : nullptr, 0), kErrNone;
    }
    default:
        return kErrNone;
    }
}

// --- Presses and clicks ---

int CPV5MenuBar::HandleButtonDown(CPV2Control* control)
{
    // Menu buttons act on the press itself, before the ids are looked at. The buttons that fall
    // through to kErrNone do their work in HandleButtonClick.
    if (control->Widget()->Parent() == Section(kSectionMenus))
        return OpenMenu(control);
    switch (control->ControlID()) {
    case kColourButton:
        return PressColour(control);
    case kSizeReadout:
        return DoSizeDrag(control);
    default:
        return kErrNone;
    }
}

int CPV5MenuBar::HandleButtonClick(CPV2Control* control)
{
    const int32_t id = control->ControlID();
    // A button listed in the table opens its panel here and never reaches the switch, so a special
    // click action has no effect for an id that is also in the table.
    if (std::find(std::begin(kPopupButtons), std::end(kPopupButtons), id) != std::end(kPopupButtons))
        return ShowPopupPanel(id);
    switch (id) {
    case kColourButton: {
        const void* image = nullptr;
        int32_t autoTrace = 0;
        (void)GetBackboneData(kDataTraceImage, &image, sizeof image);
        (void)GetBackboneData(kDataAutoTrace, &autoTrace, sizeof autoTrace);
        // The click switches tracing off only when there is an image and auto-trace is on, the
        // same test that shows the tracing mark. With either one lacking, the panel opens.
        return image && autoTrace ? RunCommand(kCmdToggleAutoTrace, 0) : ShowPopupPanel(id);
    }
    case kSizeReadout: {
        float size = 0;
        (void)GetBackboneData(CPV3ToolPod::kDataToolSize, &size, sizeof size);
        // The prompt works in whole hundredths: a size of 0.25 is offered as 25, and TypedSize
        // divides the answer by 100 again.
        return ShowPrompt(kStrSizePrompt, gCString((long long)RoundHalfAway(double(size) * 100.0)));
    }
    case kZoomReadout: {
        // Leaves the switch for the zoom commands at the end instead of prompting. With shift and
        // alt both held, shift wins and the view zooms in.
        if (ShiftHeld() || (CAppBase::m_pApp && CAppBase::m_pApp->IsAltKeyDown()))
            break;
        float zoom = 0;
        (void)GetBackboneData(int(0xFF00106D), &zoom, sizeof zoom);
        return ShowPrompt(kStrZoomPrompt, gCString((long long)RoundHalfAway(double(zoom) * 100.0)));
    }
    case kDocumentsButton:
        return DoMDIMenu(control);
    case kFriendsButton:
        return ShowPopupPanel(id);
    case kZoomInButton:
    case kZoomOutButton:
        break;
    default:
        return kErrNone;
    }
    // The zoom buttons, and the read-out with shift (in) or alt (out).
    const bool in = id == kZoomInButton || (id == kZoomReadout && ShiftHeld());
    const int rc = RunCommand(in ? kCmdZoomIn : kCmdZoomOut, 0);
    // Refreshed whatever the command returned, so the read-out follows the actual zoom even after
    // a failure; the command's own result is what the caller gets.
    UpdateZoomLevel(-1.0f, 1);
    return rc;
}

// Pointers travel in the integer argument, so whatever they point to must stay alive during the
// call. Without a UI manager nothing runs and the result is still kErrNone.
int CPV5MenuBar::RunCommand(uint32_t command, int64_t argument)
{
    return m_pUIManager ? m_pUIManager->ExecuteCommand(command, argument, nullptr, ECommandOrigin::kUser)
                        : int(kErrNone);
}

// Held 200 ms, the press opens the floating colour picker and is no click.
int CPV5MenuBar::PressColour(CPV2Control* button)
{
    // The hold time is passed in microseconds, hence the factor: 200 ms becomes 200000. Released
    // earlier, the press returns kErrNone and stays available as a click.
    if (!CPV5SampleControl::HeldDown(button->Widget(), button->LifeToken(), kColourHoldMs * 1000))
        return kErrNone;
    CColourHi::CColourPoint colour;
    (void)GetBackboneData(kDataCurrentColour, &colour, sizeof colour);
    // The picker starts from an opaque colour, whatever alpha the stored one has.
    colour.a = 1.0f;
    RunCommand(kCmdTriggerFloatingColour, int64_t(intptr_t(&colour)));
    return kErrHandled;
}

// Computes from the size at the start of the drag, not from the last step, so moving the pointer
// back restores the earlier value. The integer division drops the odd point on either side: from
// 0.50, dx 5 gives 0.52 and dx -5 gives 0.48. The result stays within 0 and 1.
float CPV5MenuBar::DraggedSize(float start, int dx)
{
    return std::clamp(start + float(dx / 2) * 0.01f, 0.0f, 1.0f);
}

// Past 3 points sideways the size follows the pointer, 0.01 each 2 points
// from where the drag began; a press that stays within 3 points is a click.
int CPV5MenuBar::DoSizeDrag(CPV2Control* readout)
{
    CAppBase* app = CAppBase::m_pApp;
    int32_t hasSize = 0;
    (void)GetBackboneData(CPV3ToolPod::kDataHasSize, &hasSize, sizeof hasSize);
    if (!app || !hasSize)
        return kErrNone;
    // While some other widget is the top modal one, the press is used up without starting a drag.
    if (CBackdrop::TopModal() && CBackdrop::TopModal() != readout->Widget())
        return kErrHandled;
    float start = 0;
    (void)GetBackboneData(CPV3ToolPod::kDataToolSize, &start, sizeof start);
    CWidget* widget = readout->Widget();
    const int pressX = PointerX(widget);
    int reference = 0, lastX = pressX, rc = kErrNone;
    bool dragging = false;
    TrackLeftButton(widget, ETrackPump::kHeartbeat, [&] {
        const int x = PointerX(widget);
        // After the first failed change the remaining moves are ignored, and the error is returned
        // once tracking ends. An unchanged x is skipped so that the same size is not set again.
        if (rc != kErrNone || x == lastX)
            return;
        lastX = x;
        if (!dragging && std::abs(x - pressX) > kDragDeadBand) {
            dragging = true;
            // Measuring from the edge of the dead band keeps the size from jumping when the drag
            // begins. With the press at 100 and the pointer at 105, the reference is 103, so dx is
            // 2 and the size grows by 0.01. The reference then stays fixed, even if the pointer
            // turns back.
            reference = x < pressX ? pressX - kDragDeadBand : pressX + kDragDeadBand;
        }
        if (!dragging)
            return;
        const CPV3PodManager::SToolSetting setting{CPV3PodManager::kPropToolSize, DraggedSize(start, x - reference)};
        // The read-out changes only after the backbone has taken the new size, so it never shows a
        // refused one.
        if ((rc = SetBackboneData(kDataToolSetting, &setting, sizeof setting)) == kErrNone)
            UpdateToolSize(setting.rValue, 1);
    });
    if (rc != kErrNone)
        return rc;
    // The pointer may have left the dead band after the last tracked move. Checking its final
    // position keeps such a release from counting as a click.
    return dragging || std::abs(PointerX(widget) - pressX) > kDragDeadBand ? int(kErrHandled) : int(kErrNone);
}

// --- Prompts ---

int CPV5MenuBar::ShowPrompt(uint32_t promptID, const gCString& initial)
{
    CPV3StringPromptSetup setup(int(promptID), gCPoint{-1, -1}, initial, CPV3StringPromptSetup::kIntegers, gCString(),
                                0, 0);
    // Tags the prompt with its own id; HandlePromptAnswer reads the tag to learn whether a size or
    // a zoom was typed.
    setup.m_aCustomData.push_back(CPV4DialogCustomData{int32_t(kKeyPrompt), int64_t(promptID), gCString()});
    gCCmdTarget* target = m_pOwner ? m_pOwner : static_cast<gCCmdTarget*>(this);
    return m_pUIManager ? m_pUIManager->ExecuteCommand(kCmdShowStringPrompt, int64_t(intptr_t(&setup)), target,
                                                       ECommandOrigin::kUser)
                        : int(kErrNone);
}

// Spaces and tabs around the number are dropped, and the rest must be one complete int32: " 120 "
// gives 120, while "12.5", "+12", an empty text and 3000000000 are refused. A negative number
// passes and is left to the callers' clamping. After false the value may still have been written,
// as 12 is for "12.5", so it must not be used.
bool CPV5MenuBar::TypedInteger(const gCString& text, int32_t& value)
{
    std::string digits = text.Utf8();
    const size_t first = digits.find_first_not_of(" \t");
    const size_t last = digits.find_last_not_of(" \t");
    if (first == std::string::npos)
        return false;
    digits = digits.substr(first, last - first + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc() && end == digits.data() + digits.size();
}

float CPV5MenuBar::TypedSize(int32_t typed)
{
    // Clamped while still an integer: 250 gives 2.5, 900 gives 5.0 and -5 gives 0.
    return float(std::clamp(typed, kMinSize, kMaxSize)) / 100.0f;
}

float CPV5MenuBar::TypedZoom(int32_t typed)
{
    return float(std::clamp(typed, kMinZoom, kMaxZoom)) / 100.0f;
}

int CPV5MenuBar::HandlePromptAnswer(CPV5Pane* prompt, const gCString& text)
{
    const CPV4DialogCustomData* which = prompt->GetCustomData(int32_t(kKeyPrompt));
    int32_t typed = 0;
    // An untagged prompt or an unreadable number changes nothing and is not reported as an error.
    if (!which || !TypedInteger(text, typed))
        return kErrNone;
    if (which->m_nValue == int64_t(kStrSizePrompt)) {
        const CPV3PodManager::SToolSetting setting{CPV3PodManager::kPropToolSize, TypedSize(typed)};
        if (const int rc = SetBackboneData(kDataToolSetting, &setting, sizeof setting))
            return rc;
        return UpdateToolSize(-1.0f, 1), kErrNone;
    }
    if (which->m_nValue == int64_t(kStrZoomPrompt))
        return SetZoomFromPrompt(TypedZoom(typed));
    return kErrNone;
}

// A change of the view like every other: the canvas and the overlays hear
// it begin before the zoom and end after it.
int CPV5MenuBar::SetZoomFromPrompt(float zoom)
{
    if (!m_pUIManager || !DocumentBus::ActiveCanvas())
        return kErrNone;
    // The command receives the address of the local zoom, which is valid because ChangeView is
    // given the lambda within this call. The lambda must not be kept for later.
    const int rc = m_pUIManager->ChangeView([&] { return RunCommand(kCmdSetZoom, int64_t(intptr_t(&zoom))); });
    UpdateZoomLevel(-1.0f, 1);
    return rc;
}
