// Presses on pods: a click opens the pod's panel or runs its command, a
// press held past kHoldMs (or a right click) opens its menu, and a
// sideways drag that starts on the tool pod changes the tool size.
#include "ui/CPV3PodManager.h"
#include "app/AppStrings.h"
#include "app/CColourHi.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "platform/PlatformBackend.h"
#include "platform/PlatformClock.h"
#include "stickers/CStickerManager.h"
#include "text/CTextList.h"
#include "ui/CModalScope.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV5Pane.h"
#include "ui/CPV5SampleControl.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// What a click on a pod runs.
struct SPodClick {
    int32_t nPod;
    uint32_t nCommand;
};
constexpr SPodClick kPodClicks[] = {
    {CPV3PodManager::kSettingsPod, 3001000134u}, {CPV3PodManager::kStencilPod, 3001000138u},
    {CPV3PodManager::kStickerPod, 3001000137u},  {CPV3PodManager::kPresetPod, 3001000135u},
    {CPV3PodManager::kRefsPod, 3001000136u},     {CPV3PodManager::kLayerPod, 3001000131u},
    {CPV3PodManager::kGlassPod, 3001000240u},    {CPV3PodManager::kSwatchPod, 3001000132u},
};
constexpr uint32_t kCmdToggleTrace = 3001000133u, kCmdLoadTracing = 3001000211u,
                   kCmdTriggerFloatingColour = 3001000443u;

// The menus a held pod opens at itself.
struct SPodMenu {
    int32_t nPod;
    int32_t nMenu;
};
constexpr SPodMenu kPodMenus[] = {
    {CPV3PodManager::kSettingsPod, 100029}, {CPV3PodManager::kToolPod, CPV3PodManager::kToolPodMenu},
    {CPV3PodManager::kTracePod, 100008},
    {CPV3PodManager::kRefsPod, 100036},     {CPV3PodManager::kSwatchPod, 100022},
};
constexpr int32_t kTraceColourMenu = 100033;
// The tool preset menu's list, which the preset manager builds and shows.
constexpr uint32_t kPresetMenu = 100019u;

bool IsHoldPod(int32_t podID)
{
    switch (podID) {
    case CPV3PodManager::kStencilPod:
    case CPV3PodManager::kStickerPod:
    case CPV3PodManager::kSettingsPod:
    case CPV3PodManager::kPresetPod:
    case CPV3PodManager::kLayerPod:
    case CPV3PodManager::kTracePod:
    case CPV3PodManager::kRefsPod:
    case CPV3PodManager::kSwatchPod:
    case CPV3PodManager::kColourPod:
        return true;
    default:
        return false;
    }
}

int64_t NowMs()
{
    return platform::PlatformBackend::Get().Clock().MonotonicMicros() / 1000;
}

bool TracingColours()
{
    const void* image = nullptr;
    int32_t mode = 0;
    (void)gCCmdTarget::GetBackboneData(CPV3PodManager::kDataTraceImage, &image, sizeof image);
    (void)gCCmdTarget::GetBackboneData(CPV3PodManager::kDataTraceMode, &mode, sizeof mode);
    return image && mode;
}

} // namespace

int CPV3PodManager::PointerX(CWidget* widget)
{
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    widget->DesktopToLocal(at);
    // Points, whatever the interface scale (a fraction included).
    const float scale = widget->UIScale() > 0 ? widget->UIScale() : 1.0f;
    return int(std::lround(float(at.x) / scale));
}

int CPV3PodManager::HandleButtonDown(CPV2Control* pod, int64_t)
{
    const auto* own = dynamic_cast<CPV3Pod*>(pod);
    if (!own || GetEdgeForPod(own) == -1 || !CAppBase::m_pApp)
        return kErrNone;
    if (pod->ControlID() == kToolPod)
        return DragToolPod(pod);
    return IsHoldPod(pod->ControlID()) ? HoldPod(pod) : int(kErrNone);
}

// A press held longer than kHoldMs opens the pod's menu at once, and no
// click follows; a shorter one is a click.
int CPV3PodManager::HoldPod(CPV2Control* pod)
{
    if (!CPV5SampleControl::HeldDown(pod->Widget(), pod->LifeToken(), kHoldMs * 1000))
        return kErrNone;
    TriggerPodSpecialBehaviour(pod);
    return kErrHandled;
}

// Past a dead band of kDragDeadBand points the size follows the pointer,
// kSizePerPoint a point, within 0 and 1. A press held still past kHoldMs
// opens the tool menu; a shorter one is the click that opens the picker.
// Where the pointer went is judged before the time: a heartbeat that comes
// late brings a drag's moves with it, and those are no hold.
int CPV3PodManager::DragToolPod(CPV2Control* pod)
{
    CAppBase* app = CAppBase::m_pApp;
    CWidget* widget = pod->Widget();
    float size = 0;
    (void)GetBackboneData(kDataToolSize, &size, sizeof size);
    const int64_t start = NowMs();
    int x0 = PointerX(widget);
    bool dragging = false, held = false;
    {
        CModalScope modal(widget);
        while (!held && app->LButtonStillDown() && !app->IsAppClosing()) {
            app->LoopHeart(1);
            const int x = PointerX(widget);
            if (dragging && x != x0) {
                size = std::clamp(size + float(x - x0) * kSizePerPoint, 0.0f, 1.0f);
                if (const int rc = ApplyToolSize(size, 0))
                    return rc;
                x0 = x;
            } else if (!dragging && std::abs(x - x0) > kDragDeadBand) {
                dragging = true;
                x0 = x;
            } else if (!dragging) {
                held = app->LButtonStillDown() && NowMs() - start > kHoldMs;
            }
        }
    }
    if (dragging)
        return kErrHandled;
    if (!held)
        return kErrNone;
    ShowPodMenu(pod, kToolPodMenu);
    return kErrHandled;
}

int CPV3PodManager::ApplyToolSize(float size, int notifyChanged)
{
    const SToolSetting setting{kPropToolSize, size};
    if (const int rc = SetBackboneData(kDataToolSetting, &setting, sizeof setting))
        return rc;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (auto* pods = ui ? dynamic_cast<CPV3PodManager*>(ui->PodManager(0)) : nullptr)
        pods->ProcessData(kDataToolSize, &size, sizeof size, 1);
    return notifyChanged ? SetBackboneData(kDataToolSizeChanged, nullptr, 0) : int(kErrNone);
}

int CPV3PodManager::HandleButtonClick(CPV2Control* pod, int64_t)
{
    if (!pod)
        return kErrNone;
    const int32_t podID = pod->ControlID();
    if (podID == kToolPod || podID == kColourPod) {
        CPV5Pane* picker = Picker(podID == kToolPod ? PanelID::kPodToolPicker : PanelID::kPodColourPicker, 1);
        if (!picker)
            ReportError(kErrCreateObject, AppString(kStrPickerNotMade));
        else
            picker->Show(0, 1, 0, nullptr);
        return kErrNone;
    }
    if (podID == kTracePod) {
        const void* image = nullptr;
        (void)GetBackboneData(kDataTraceImage, &image, sizeof image);
        if (image || IsPanelVisible(PanelID::kTracing))
            RunPodCommand(kCmdToggleTrace, this);
        else
            RunPodCommand(kCmdLoadTracing, nullptr);
        return kErrNone;
    }
    for (const SPodClick& click : kPodClicks)
        if (click.nPod == podID)
            RunPodCommand(click.nCommand, this);
    return kErrNone;
}

int CPV3PodManager::RunPodCommand(uint32_t command, gCCmdTarget* target)
{
    return m_pUIManager ? m_pUIManager->ExecuteCommand(command, 0, target, ECommandOrigin::kUser) : int(kErrNone);
}

int CPV3PodManager::ShowPodMenu(CPV2Control* pod, int32_t menuID)
{
    CPV3MenuInfo info;
    info.m_pTextList = CTextList::CreateSharedFromRes(menuID, nullptr, nullptr);
    info.m_nMenuID = uint32_t(menuID);
    info.m_ptAt = CPV5Pane::MenuPointBelow(pod->Widget());
    return info.m_pTextList ? CPV3MenuManager::DoPopupMenu(&info, this) : int(kErrNone);
}

int CPV3PodManager::TriggerPodSpecialBehaviour(CPV2Control* pod)
{
    if (!pod)
        return kErrNone;
    const int32_t podID = pod->ControlID();
    if (podID == kColourPod) {
        if (TracingColours())
            return ShowPodMenu(pod, kTraceColourMenu), kErrNone;
        CColourHi::CColourPoint colour;
        (void)GetBackboneData(int(0xFF001192), &colour, sizeof colour);
        colour.a = 1.0f;
        if (m_pUIManager)
            m_pUIManager->ExecuteCommand(kCmdTriggerFloatingColour, int64_t(intptr_t(&colour)), nullptr,
                                         ECommandOrigin::kUser);
        return kErrNone;
    }
    // The stickers pod opens the library's sheets by category.
    if (podID == kStickerPod)
        return CStickerManager::Current() ? CStickerManager::Current()->DoStickerPopupMenu() : int(kErrNone);
    // The presets pod opens the preset manager's menu of the current tool.
    if (podID == kPresetPod && m_pUIManager)
        return m_pUIManager->RunManagerCommand(ZER3AVAzoride::kToolPresetManager, kPresetMenu, 0);
    for (const SPodMenu& menu : kPodMenus)
        if (menu.nPod == podID)
            ShowPodMenu(pod, menu.nMenu);
    return kErrNone;
}
