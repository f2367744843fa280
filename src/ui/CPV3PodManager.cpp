// The pod manager's life, its set-up and the data it follows.
#include "ui/CPV3PodManager.h"
#include "app/CHFMBackbone.h"
#include "app/CPV3PersistencyManager.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "documents/CSnapAids.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV5MenuBar.h"
#include "ui/CPV5Pane.h"
#include "ui/PanelIDs.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CBackdrop.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

namespace {

// The pods of the set-up in list order (0: the separator), with their icons.
struct SPodEntry {
    int32_t nPod;
    int nEdge;
    int64_t nIcon;
};
// SetupManager works through this table from the top, so it sets the order in each edge's list. A
// separator is kept there as a null pointer, and code that walks the lists has to allow for it.
// The icon reaches only the pods that MakePod builds as plain CPV3Pod.
constexpr SPodEntry kPodTable[] = {
    {CPV3PodManager::kToolPod, CPV3PodManager::kEdgeLeft, 0},
    {CPV3PodManager::kSettingsPod, CPV3PodManager::kEdgeLeft, 109050},
    {CPV3PodManager::kStencilPod, CPV3PodManager::kEdgeLeft, 109052},
    {CPV3PodManager::kStickerPod, CPV3PodManager::kEdgeLeft, 109051},
    {0, CPV3PodManager::kEdgeLeft, 0},
    {CPV3PodManager::kPresetPod, CPV3PodManager::kEdgeLeft, 109060},
    {CPV3PodManager::kColourPod, CPV3PodManager::kEdgeRight, 0},
    {CPV3PodManager::kRefsPod, CPV3PodManager::kEdgeRight, 109054},
    {CPV3PodManager::kTracePod, CPV3PodManager::kEdgeRight, 0},
    {CPV3PodManager::kLayerPod, CPV3PodManager::kEdgeRight, 0},
    {0, CPV3PodManager::kEdgeRight, 0},
    {CPV3PodManager::kGlassPod, CPV3PodManager::kEdgeRight, 0},
    {CPV3PodManager::kSwatchPod, CPV3PodManager::kEdgeRight, 109053},
};

// The panel whose visibility each pod mirrors.
struct SPodPanel {
    int32_t nPod;
    int32_t nPanel;
};
// kGlassPod has no pair, so its lookup gives -1, which PodBuilt takes as a pod that needs no
// panel.
constexpr SPodPanel kPodPanels[] = {
    {CPV3PodManager::kToolPod, PanelID::kPodToolPicker}, {CPV3PodManager::kLayerPod, PanelID::kLayers},
    {CPV3PodManager::kTracePod, PanelID::kTracing},      {CPV3PodManager::kSwatchPod, PanelID::kSwatches},
    {CPV3PodManager::kColourPod, PanelID::kPodColourPicker}, {CPV3PodManager::kStencilPod, PanelID::kStencils},
    {CPV3PodManager::kStickerPod, PanelID::kStickers},   {CPV3PodManager::kRefsPod, PanelID::kReferences},
    {CPV3PodManager::kSettingsPod, PanelID::kToolSettings}, {CPV3PodManager::kPresetPod, PanelID::kPresets},
};

// The three ids with a class of their own are also named in AddPod, where they get no icon; a new
// special pod has to be added in both places. The result is null when the allocation fails.
CPV3Pod* MakePod(int32_t podID)
{
    switch (podID) {
    case CPV3PodManager::kToolPod:
        return new (std::nothrow) CPV3ToolPod;
    case CPV3PodManager::kColourPod:
        return new (std::nothrow) CPV3ColourPod;
    case CPV3PodManager::kGlassPod:
        return new (std::nothrow) CPV3GlassPod;
    default:
        return new (std::nothrow) CPV3Pod;
    }
}

} // namespace

CPV3PodManager::CPV3PodManager(ZER3AVAzoride& manager)
{
    if (!m_pUIManager)
        m_pUIManager = &manager;
}

CPV3PodManager::~CPV3PodManager()
{
    // The lists own their pods. Separators are null, and deleting null does nothing.
    for (auto* list : {&m_aLeftPods, &m_aRightPods, &m_aTopPods})
        for (CPV3Pod* pod : *list)
            delete pod;
}

std::unique_ptr<gCCmdTarget> CPV3PodManager::Make(ZER3AVAzoride& manager)
{
    return std::unique_ptr<gCCmdTarget>(new (std::nothrow) CPV3PodManager(manager));
}

void CPV3PodManager::InstallLayer()
{
    // Registers Make, so that the UI manager can create a pod manager through the function pointer
    // alone.
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kPodManager, &Make);
}

CPV3PodManager* CPV3PodManager::Of(ZER3AVAzoride* manager)
{
    // An object of another class also gives null, through the cast.
    return manager ? dynamic_cast<CPV3PodManager*>(manager->PodManager(1)) : nullptr;
}

int32_t CPV3PodManager::GetPodIDFromPanelID(int32_t panelID)
{
    for (const SPodPanel& pair : kPodPanels)
        if (pair.nPanel == panelID)
            return pair.nPod;
    return -1;
}

int32_t CPV3PodManager::GetPanelIDFromPodID(int32_t podID)
{
    for (const SPodPanel& pair : kPodPanels)
        if (pair.nPod == podID)
            return pair.nPanel;
    return -1;
}

bool CPV3PodManager::PodBuilt(int32_t podID)
{
    const int32_t panel = GetPanelIDFromPodID(podID);
    return panel == -1 || ZER3AVAzoride::HasPanelClass(panel);
}

// --- Set-up ---

int CPV3PodManager::SetupManager(CWidget* root)
{
    // Without a main backdrop SetVisibility passes a null root. The container then stays null, so
    // the next show tries the set-up again.
    m_pContainer = root ? root->FindByID(kContainerID) : nullptr;
    if (!m_pContainer)
        return kErrCreateObject;
    m_pContainer->SetActive(1);
    m_pContainer->SetVisibility(1, 0);
    // The pods lie over the canvas.
    if (CWidget* parent = m_pContainer->Parent())
        parent->SetHighestPriority(parent->GetChildIndex(m_pContainer), 0);
    // The hidden pods are read before any pod is added or placed. A missing or unreadable record
    // does not stop the set-up.
    gCMemFile block;
    if (m_pUIManager && m_pUIManager->Preferences() &&
        m_pUIManager->Preferences()->GetPersistedData(kPrefHiddenPods, &block) == kErrNone)
        (void)ReadPersistedHiddenPodIDs(&block);
    for (const SPodEntry& entry : kPodTable) {
        if (entry.nPod == 0) {
            // The list is used unchecked, so a separator's entry must name an edge that
            // ListForEdge knows.
            ListForEdge(entry.nEdge)->push_back(nullptr);
            continue;
        }
        // A pod whose panel the program does not have yet is left out.
        if (!PodBuilt(entry.nPod))
            continue;
        if (const int rc = AddPod(entry.nPod, entry.nEdge, entry.nIcon))
            return rc;
    }
    SetupMenuBar();
    SetupGuideButtons();
    return PositionPods(kEdgesAll);
}

// A bar that cannot be made leaves the pods without one.
void CPV3PodManager::SetupMenuBar()
{
    (void)AddMenuBar(m_pContainer, 0, m_pMenuBar);
}

// Without the guides layer, or without the resource, there are no guide buttons.
void CPV3PodManager::SetupGuideButtons()
{
    (void)AddGuideButtons(m_pContainer);
}

// Builds a bar under parent, which must not be null. bar is replaced only once SetupRoot has
// succeeded, so on failure the caller keeps what it had, the widget is taken out again and the
// result is null.
CRoRectWidget* CPV3PodManager::AddMenuBar(CWidget* parent, int full, std::unique_ptr<CPV5MenuBar>& bar)
{
    CRoRectWidget* widget = CRoRectWidget::CreateFromRes(int(CPV5MenuBar::kRootID), nullptr, nullptr, parent->UIScale());
    if (!widget)
        return nullptr;
    if (parent->AddChild(widget, 0) != kErrNone) {
        parent->RemoveChild(widget, 0);
        return nullptr;
    }
    auto made = std::unique_ptr<CPV5MenuBar>(new (std::nothrow) CPV5MenuBar);
    if (!made || made->SetupRoot(widget, full) != kErrNone) {
        parent->RemoveChild(widget, 0);
        return nullptr;
    }
    bar = std::move(made);
    return widget;
}

CRoRectWidget* CPV3PodManager::AddGuideButtons(CWidget* parent)
{
    if (!m_pfnGuideGesture)
        return nullptr;
    CRoRectWidget* buttons = CRoRectWidget::CreateFromRes(int(kGuideButtonsID), nullptr, nullptr, parent->UIScale());
    if (!buttons)
        return nullptr;
    if (parent->AddChild(buttons, 0) != kErrNone) {
        parent->RemoveChild(buttons, 0);
        return nullptr;
    }
    // The range includes its last id, and ids that the resource lacks are passed over.
    for (uint32_t id = kFirstGuideButton; id <= kLastGuideButton; ++id)
        if (CWidget* button = buttons->FindByID(id)) {
            button->EnableEvent(CWidget::kEventLeftButton, 1);
            button->SetMouseGesture(m_pfnGuideGesture, nullptr);
        }
    return buttons;
}

// Builds the bar at scale 1 only to read its layout and destroys it on return; it is not added to
// a parent. Without the resource the room is 0.
int32_t CPV3PodManager::MenuBarRoom()
{
    const std::unique_ptr<CRoRectWidget> bar(
        CRoRectWidget::CreateFromRes(int(CPV5MenuBar::kRootID), nullptr, nullptr, 1.0f));
    if (!bar)
        return 0;
    // The bar's place along the top, in points, before any parent lays it out.
    const CWidget::SPositioner& place = bar->Positioner();
    // Rounded up so that the room covers the whole bar: a top of 4.5 and a height of 30.2 give 35.
    return int32_t(std::ceil(place.m_rY + place.m_rHeight));
}

// Makes the widget from the resource with the pod's own id, puts it in the container and sets a
// pod object up on it. A failure after the widget exists takes it out of the container again, and
// the pod enters the list only once its set-up has succeeded.
int CPV3PodManager::AddPod(int32_t podID, int edge, int64_t icon)
{
    if (!m_pContainer)
        return kErrInvalidObject;
    std::vector<CPV3Pod*>* list = ListForEdge(edge);
    if (!list)
        return kErrCreateObject;
    CRoRectWidget* widget = CRoRectWidget::CreateFromRes(podID, nullptr, nullptr, m_pContainer->UIScale());
    if (!widget)
        return kErrCreateObject;
    if (m_pContainer->AddChild(widget, 0) != kErrNone) {
        m_pContainer->RemoveChild(widget, 0);
        return kErrCreateObject;
    }
    CPV3Pod* pod = MakePod(podID);
    const bool plain = podID != kToolPod && podID != kColourPod && podID != kGlassPod;
    if (!pod || pod->SetupRoot(widget, this, plain ? icon : 0, -1) != kErrNone) {
        delete pod;
        m_pContainer->RemoveChild(widget, 0);
        return kErrCreateObject;
    }
    // The glass shows only while the tool's brush needs cleaning by hand.
    if (podID == kGlassPod)
        widget->SetVisibility(0, 0);
    list->push_back(pod);
    // GlassCheck finds the pod through GetPod, so it has to come after the push. It may place the
    // right edge before the later pods are there; SetupManager places all edges at the end.
    if (podID == kGlassPod)
        GlassCheck(0);
    return kErrNone;
}

// Takes a single edge and gives null for a value it does not know, which AddPod reports as an
// error.
std::vector<CPV3Pod*>* CPV3PodManager::ListForEdge(int edge)
{
    switch (edge) {
    case kEdgeLeft:
        return &m_aLeftPods;
    case kEdgeRight:
        return &m_aRightPods;
    case kEdgeTop:
        return &m_aTopPods;
    default:
        return nullptr;
    }
}

int CPV3PodManager::SetVisibility(int show, int redraw)
{
    // The set-up is put off until the first show; hiding before that succeeds and does nothing.
    if (show && !m_pContainer) {
        CBackdrop* backdrop = m_pUIManager ? m_pUIManager->MainBackdrop() : nullptr;
        if (const int rc = SetupManager(backdrop))
            return rc;
    }
    if (!m_pContainer)
        return kErrNone;
    if (show) {
        for (int32_t panel : {PanelID::kPodToolPicker, PanelID::kPodColourPicker})
            if (CPV5Pane* picker = DockedPicker(panel))
                picker->PrepareForClearCanvasEnd();
        if (m_pMenuBar)
            m_pMenuBar->PrepareForShow();
        // Forced, because the container may still be hidden here and the update would otherwise
        // skip its pods.
        UpdatePodsForLightingModeChange(m_pUIManager ? m_pUIManager->LightingMode() : 0, 0, 1);
        // The guides' labels begin clear of the bar along the top.
        constexpr int32_t kLabelInset = 5;
        // With a visible bar at 8 and 40 high, the labels start at y = 5 + 48 = 53; without one,
        // at 5. The std::max keeps a bar placed above the top from moving them higher than that.
        gCPoint offset{kLabelInset, kLabelInset};
        if (const CWidget* bar = m_pContainer->FindByID(CPV5MenuBar::kRootID); bar && bar->Visible())
            offset.y += std::max(0, int32_t(bar->Positioner().m_rY) + bar->UIHeight());
        // Kept at once, so that a painting made after this still has it.
        CSnapAids::SetGuideLabelOffset(offset);
        (void)SetBackboneData(kDataGuideLabelOffset, &offset, sizeof offset);
    }
    // Comes last, so the pods already have their look when they appear.
    return m_pContainer->SetVisibility(show ? 1 : 0, redraw);
}

int CPV3PodManager::Visible() const
{
    return m_pContainer && m_pContainer->Visible() ? 1 : 0;
}

// Looks in the left and right lists, the ones kPodTable fills, and passes over separators. The
// answer is null before the set-up and for a pod whose panel class does not exist.
CPV3Pod* CPV3PodManager::GetPod(int32_t podID) const
{
    for (const auto* list : {&m_aLeftPods, &m_aRightPods})
        for (CPV3Pod* pod : *list)
            if (pod && pod->ControlID() == podID)
                return pod;
    return nullptr;
}

int CPV3PodManager::GetEdgeForPod(const CPV3Pod* pod) const
{
    // The null test matters: the lists hold null separators, so a search for null could find one
    // and name its edge.
    if (pod && std::find(m_aLeftPods.begin(), m_aLeftPods.end(), pod) != m_aLeftPods.end())
        return kEdgeLeft;
    if (pod && std::find(m_aRightPods.begin(), m_aRightPods.end(), pod) != m_aRightPods.end())
        return kEdgeRight;
    return -1;
}

// --- Look ---

int CPV3PodManager::UpdateStyle(CPixel colour, int redraw)
{
    for (const auto* list : {&m_aLeftPods, &m_aRightPods, &m_aTopPods})
        for (CPV3Pod* pod : *list)
            if (pod)
                pod->UpdateCustomColourItems(colour, 0);
    // The pods were told not to redraw, so the container is redrawn once for all of them.
    if (redraw && m_pContainer)
        m_pContainer->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PodManager::UpdatePodsForLightingModeChange(int mode, int redraw, int force)
{
    if (!force && mode == m_nLightingMode)
        return kErrNone;
    // Kept even while the container is hidden, when the pods themselves are not updated;
    // SetVisibility catches up with a forced call on the next show.
    m_nLightingMode = mode;
    if (!m_pContainer || (!force && !m_pContainer->Visible()))
        return kErrNone;
    for (const auto* list : {&m_aLeftPods, &m_aRightPods})
        for (CPV3Pod* pod : *list)
            if (pod)
                pod->UpdateControlForLightingStyle(mode, 0);
    if (redraw)
        m_pContainer->InvalidateTotal(1);
    return kErrNone;
}

// --- The data the pods follow ---

void CPV3PodManager::GlassCheck(int redraw)
{
    auto* glass = dynamic_cast<CPV3GlassPod*>(GetPod(kGlassPod));
    if (!glass)
        return;
    // Both start at 0, so values that cannot be read leave the glass hidden.
    int32_t cleanable = 0, autoClean = 0;
    (void)GetBackboneData(kDataCleanable, &cleanable, sizeof cleanable);
    (void)GetBackboneData(kDataAutoClean, &autoClean, sizeof autoClean);
    const int show = cleanable && !autoClean ? 1 : 0;
    // Without a change the tint and the layout are left alone.
    if (glass->Widget()->Visible() == show)
        return;
    glass->Widget()->SetVisibility(show, 0);
    glass->UpdateTint(CPixel(CPV3GlassPod::kClearWater), 0, 1);
    // kPodTable puts the glass on the right edge, so that edge is laid out anew.
    PositionPods(kEdgeRight);
    if (redraw && m_pContainer)
        m_pContainer->InvalidateTotal(1);
}

int CPV3PodManager::ProcessData(int id, const void* data, int64_t value, int set)
{
    // Either may be null, before the set-up for example, so the cases test them.
    auto* toolPod = dynamic_cast<CPV3ToolPod*>(GetPod(kToolPod));
    auto* colourPod = dynamic_cast<CPV3ColourPod*>(GetPod(kColourPod));
    // Controls and panes send themselves as the data.
    auto* control = static_cast<CPV2Control*>(const_cast<void*>(data));
    // Data of the buses comes as the address and size of its record.
    const CHFMBackbone::SArg record{data, value};
    // What data points to depends on the id: control has meaning only for the press and click ids,
    // record only for the cases that read it. Neither is followed before its case is known.
    switch (id) {
    case kDataToolSize:
        if (float size = 0; toolPod && set && record.Read(size))
            toolPod->UpdateToolSize(size, 1);
        return kErrNone;
    case kDataToolSizeChanged:
        // The message's data is not read here; -1 takes the place of a size.
        if (toolPod && set)
            toolPod->UpdateToolSize(-1, 1);
        return kErrNone;
    case kDataToolSelected:
        if (int32_t tool = -1; toolPod && record.Read(tool))
            toolPod->UpdateToolImage(cidPV3Commands::GetToolCommandFromToolID(tool), 1);
        GlassCheck(0);
        return kErrNone;
    case kDataToolActivated:
        if (toolPod && set)
            toolPod->UpdateToolSize(-1, 1);
        GlassCheck(1);
        return kErrNone;
    case kDataCleanState:
    case kDataAutoClean:
        GlassCheck(1);
        return kErrNone;
    case kDataStrokeDone:
        if (auto* glass = dynamic_cast<CPV3GlassPod*>(GetPod(kGlassPod)))
            glass->UpdateTint(CPixel(0x00FFFFFFu), 1, 0);
        return kErrNone;
    case kDataColourSet:
        if (colourPod && set)
            colourPod->UpdateColour(-1, 1);
        return kErrNone;
    case kDataTraceSet:
    case kDataTraceRemoved: {
        // A removed trace leaves the mode at 0; for a newly set one it is fetched from the
        // backbone, not taken from this message.
        int32_t mode = 0;
        if (id == kDataTraceSet)
            (void)GetBackboneData(kDataTraceMode, &mode, sizeof mode);
        if (colourPod)
            colourPod->UpdateControlsForTraceMode(mode, 1);
        return kErrNone;
    }
    case kDataTraceMode:
        if (int32_t mode = 0; colourPod && set && record.Read(mode))
            colourPod->UpdateControlsForTraceMode(mode, 1);
        return kErrNone;
    case CPV2Control::kDataPress:
        // The press and click cases pass their handlers' codes back, while a case such as the
        // resize reports kErrNone whatever came of it.
        return HandleButtonDown(control, value);
    case CPV2Control::kDataClick:
        return HandleButtonClick(control, value);
    case CPV2Control::kDataRightClick:
        return TriggerPodSpecialBehaviour(control);
    case kDataBackdropResized:
        if (Visible())
            PositionCornerPod(kEdgeLeft | kEdgeRight, 0);
        return kErrNone;
    case ZER3AVAzoride::kDataWritePreferences:
        // The comma drops the writer's result, so the answer is kErrNone even if writing fails.
        return WritePersistencyData(static_cast<gCMemFile*>(const_cast<void*>(data))), kErrNone;
    case ZER3AVAzoride::kDataStyleColour:
        if (CPixel colour; set && record.Read(colour))
            UpdateStyle(colour, 1);
        return kErrNone;
    case ZER3AVAzoride::kDataLightingChanged:
        // Not forced, so a repeated mode is passed over and a hidden container only has the mode
        // noted.
        return UpdatePodsForLightingModeChange(int(value), 1, 0), kErrNone;
    case CPV5Pane::kDataCanvasDrag:
        return PrepPodsForDragCheck(), kErrNone;
    case CPV5Pane::kDataPanelShown:
        HandlePanelStateChange(static_cast<CPV5Pane*>(const_cast<void*>(data)), int(value));
        return kErrHandled;
    default:
        return kErrNone;
    }
}

int CPV3PodManager::PopupMenuItemSelected(uint32_t, uint32_t)
{
    // The pods' menus hold commands, which the menu manager runs.
    return kErrNone;
}
