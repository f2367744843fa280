// The pod tool picker: its buttons, its sample stroke and the data it follows.
#include "ui/CPV3PodToolPicker.h"
#include "app/AppStrings.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "canvas/CProxyCanvas.h"
#include "documents/CDocumentManager.h"
#include "raster/CImage.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV3PodManager.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CStringPrompt.h"
#include "ui/ZER3AVAzoride.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CImWidget.h"
#include "widgets/CCoWidget.h"
#include <iterator>

namespace {

// The buttons' tool commands in widget order (109261 on).
constexpr uint32_t kButtonCommands[] = {
    3001000054u, 3001000069u, 3001000056u, 3001000057u, 3001000070u, 3001000055u, 3001000058u,
    3001000061u, 3001000068u, 3001000077u, 3001000060u, 3001000066u, 3001000064u, 3001000062u,
    3001000059u, 3001000074u, 3001000076u, 3001000075u, 3001000067u, 3001000065u,
};

// The type is read from the backbone at the moment of the call, not remembered here, so callers
// get the tool current at that time.
int32_t CurrentToolID()
{
    // The read's result is ignored; -1 is preset so that a read that writes nothing still yields
    // "no tool".
    int32_t tool = -1;
    (void)gCCmdTarget::GetBackboneData(CPV3ToolPod::kDataToolType, &tool, sizeof tool);
    return tool;
}

} // namespace

CPV3PodToolPicker::CPV3PodToolPicker()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPersistencyID;
    m_fFramed = 0;
    m_fCanDock = 0;
    m_fDestroyOnHide = 0;
}

CPV3PodToolPicker::~CPV3PodToolPicker() = default;

// The result is 64 bits wide because the commands exceed 2147483647: as a signed 32-bit number
// they would turn negative and blur with the -1 for "no button".
int64_t CPV3PodToolPicker::ToolIDFromButtonID(int32_t buttonID)
{
    // Both ids are widened before subtracting, so a far-off id cannot overflow. 109261 gives index
    // 0 and 3001000054, 109280 gives index 19 and 3001000065, and 109281 gives index 20, which is
    // past the table and returns -1.
    const int64_t index = int64_t(buttonID) - int64_t(kFirstToolButton);
    return index >= 0 && index < int64_t(std::size(kButtonCommands)) ? int64_t(kButtonCommands[index]) : -1;
}

// Searches the same table the other way round: 3001000056 sits at index 2 and so gets icon 109242.
// Reordering the table therefore changes both the buttons' commands and their icons.
int32_t CPV3PodToolPicker::ToolIconFromToolID(int64_t command)
{
    // The icons follow the buttons' order; Chalk, Move, Rotate and Scale have none.
    for (size_t i = 0; i < std::size(kButtonCommands); ++i)
        if (int64_t(kButtonCommands[i]) == command)
            return kFirstToolIcon + int32_t(i);
    return -1;
}

// --- Set-up ---

int CPV3PodToolPicker::LocalSetup(int64_t)
{
    // The order matters: the proxy canvas, the size label and the buttons have to exist before the
    // calls further down, which pass over whatever is missing without an error.
    SetupSample();
    m_pSizeLabel = dynamic_cast<CTxWidget*>(m_pRoot->FindByID(kSizeLabel));
    if (CWidget* grip = m_pRoot->FindByID(kGrip))
        if (CPV5BorderlessButton* button = AddBorderlessButton(grip, -1, 0, 0, -1))
            button->m_sTip = AppString(kStrGripTip);
    SetupToolButtons();
    if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current())
        UpdatePanelStyle(ui->StyleColour(), 0);
    TellProxyTheTool();
    UpdateToolIndicator(-1, 0);
    UpdateSizePercent(-1, 0);
    // Unforced, so this draws nothing while the pane is still hidden; PrepareForShow forces the
    // first stroke.
    return UpdateProxyCanvas(0, 0);
}

// The sample stroke is drawn by a small canvas of its own over the sample
// widget; without one the picker shows no sample.
void CPV3PodToolPicker::SetupSample()
{
    m_pSampleArea = dynamic_cast<CImWidget*>(m_pRoot->FindByID(kSample));
    if (!m_pSampleArea)
        return;
    if (CPV5BorderlessButton* button = AddBorderlessButton(m_pSampleArea, -1, 0, 0, -1))
        button->m_sTip = AppString(kStrSampleTip);
    // The old canvas goes first, so that leaving early or failing below ends with no proxy rather
    // than one from an earlier set-up. The other methods test the pointer for this reason.
    m_pProxyCanvas.reset();
    CDocumentManager* documents = CDocumentManager::Registered();
    if (!documents)
        return;
    auto proxy = std::make_unique<CProxyCanvas>();
    proxy->SetRenderer(&documents->Renderer());
    proxy->SetType(CCanvas::kPreviewFollowing);
    // Ownership moves to the member on success; otherwise the local pointer destroys the half-made
    // canvas at the end of the method.
    if (proxy->SetupCanvasWidget(m_pSampleArea) == kErrNone)
        m_pProxyCanvas = std::move(proxy);
}

void CPV3PodToolPicker::SetupToolButtons()
{
    for (int32_t id = kFirstToolButton; id <= int32_t(kLastToolButton); ++id) {
        CWidget* widget = m_pContent->FindByID(uint32_t(id));
        // A layout may lack some of the buttons; the remaining ones keep their commands, since
        // these follow from the id and not from a running count.
        if (!widget)
            continue;
        const int64_t command = ToolIDFromButtonID(id);
        // UpdateToolIndicator and LocalButtonClicked recognise a button by this value alone,
        // because all tool buttons share one control id.
        widget->SetUserData(kCommandUserData, uint64_t(command));
        if (auto* icon = dynamic_cast<CImWidget*>(widget->FindByID(kButtonIcon)))
            if (CImage* image = CImage::CreateSharedFromRes(ToolIconFromToolID(command), nullptr, nullptr,
                                                            widget->UIScale()))
                icon->SetImage(image, 0, 0);
        (void)CPV3PushButton::AddHighlight(widget);
        CPV3PushButton* button = AddPushButton(widget, kToolButtonControl, 0, 0, -1);
        if (!button)
            continue;
        button->m_fStyled = 0;
        // The command doubles as the tip's id. It is too large for a signed 32-bit number, so it
        // is passed as a negative one with the same bits.
        button->SetTipID(int32_t(command));
    }
}

// Has to run before UpdateProxyCanvas when the tool may have changed, since that method refuses to
// draw while the proxy has no current tool.
void CPV3PodToolPicker::TellProxyTheTool()
{
    const int32_t tool = CurrentToolID();
    if (m_pProxyCanvas)
        m_pProxyCanvas->ProcessData(ZER3AVAzoride::kDataToolSelected, this, tool, 1);
}

// --- Read-outs ---

int CPV3PodToolPicker::UpdateToolIndicator(int32_t toolID, int redraw)
{
    if (toolID == -1)
        toolID = CurrentToolID();
    const int64_t command = int64_t(cidPV3Commands::GetToolCommandFromToolID(toolID));
    // A tool without a command returns before the loop, so the buttons keep the lock states they
    // had.
    if (command == int64_t(cidPV3Commands::kNoCommand))
        return kErrNone;
    for (const std::unique_ptr<CPV3Control>& control : m_aControls) {
        // The list also holds the controls of the grip and the sample, which must not be locked or
        // freed here.
        if (control->ControlID() != kToolButtonControl)
            continue;
        // A command that belongs to none of the buttons matches nothing here, and all tool buttons
        // end up free.
        if (int64_t(control->Widget()->GetUserData(kCommandUserData)) == command)
            control->LockState(1, 1, 0);
        else
            control->UnlockState();
    }
    if (redraw && m_pContent)
        m_pContent->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PodToolPicker::UpdateSizePercent(float size, int redraw)
{
    if (!m_pSizeLabel)
        return kErrNone;
    // Checked before the size is read, so a tool without a size costs no read and its label is
    // hidden whatever size was passed.
    if (!CPV3ToolPod::ToolHasSize())
        return m_pSizeLabel->SetVisibility(0, redraw);
    m_pSizeLabel->SetVisibility(1, 0);
    // Callers pass the integer -1, which converts to exactly -1.0f, so comparing for equality is
    // reliable. If the read fails, the label is already visible but keeps its former text.
    if (size == -1.0f)
        if (const int rc = GetBackboneData(CPV3ToolPod::kDataToolSize, &size, sizeof size))
            return rc;
    m_pSizeLabel->SetText(CPV3ToolPod::SizeText(size), 1, 0);
    if (redraw && m_pContent)
        m_pContent->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PodToolPicker::UpdateProxyCanvas(int flag, int force)
{
    // Forcing bypasses the visibility test alone; the canvas, the sample widget and a current tool
    // are still required.
    if ((!force && !Visible()) || !m_pProxyCanvas || !m_pSampleArea || !m_pProxyCanvas->CurrentTool())
        return kErrNone;
    return m_pProxyCanvas->RenderBrushProxy(flag);
}

int CPV3PodToolPicker::ScaleChanged()
{
    // An undocked picker gets a null manager here and returns, as it takes no room from the other
    // pods.
    auto* pods = IsDocked() ? CPV3PodManager::Of(ZER3AVAzoride::Current()) : nullptr;
    if (!pods)
        return kErrNone;
    pods->PositionPods(CPV3PodManager::kEdgeLeft);
    if (CWidget* container = pods->Container())
        container->InvalidateTotal(1);
    return kErrNone;
}

// --- Events ---

int CPV3PodToolPicker::PrepareForShow(int, int, int64_t)
{
    // Tool, size and lighting may have changed while the pane was hidden, so everything is read
    // afresh. The stroke is forced because the pane need not count as visible yet.
    TellProxyTheTool();
    UpdateToolIndicator(-1, 0);
    UpdateSizePercent(-1, 0);
    return UpdateProxyCanvas(0, 1);
}

int CPV3PodToolPicker::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // Data of the buses comes as the address and size of its record.
    const CHFMBackbone::SArg record{data, size};
    switch (id) {
    case kDataGlobalWeight:
    case kDataToolWeight:
    case CPV3PodManager::kDataToolSizeChanged:
    case kDataCanvasLighting:
        if (set) {
            // These messages' own values are not used: -1 makes the label read the resulting size
            // from the backbone.
            UpdateSizePercent(-1, 1);
            UpdateProxyCanvas(1, 0);
        }
        return kErrNone;
    case CPV3PodManager::kDataToolSize:
        // A message that is not a set is dropped before its record is read, and a record that does
        // not hold a float changes nothing.
        if (float value = 0; set && record.Read(value)) {
            UpdateSizePercent(value, 1);
            UpdateProxyCanvas(1, 0);
        }
        return kErrNone;
    case ZER3AVAzoride::kDataToolSelected: {
        int32_t tool = -1;
        // If the record cannot be read, tool stays -1, which UpdateToolIndicator takes as "the
        // current tool". The proxy is told next, so that the stroke below is drawn with the new
        // tool.
        record.Read(tool);
        TellProxyTheTool();
        UpdateSizePercent(-1, 1);
        UpdateProxyCanvas(0, 0);
        // The comma drops the indicator's result; the message reports success in any case.
        return UpdateToolIndicator(tool, 1), kErrNone;
    }
    case CStringPrompt::kDataText:
        // The prompt's answer: the address of its text.
        return size ? TakeTypedSize(*reinterpret_cast<const gCString*>(intptr_t(size))) : int(kErrNone);
    case CPV3PodManager::kDataToolActivated:
        if (set) {
            UpdateSizePercent(-1, 1);
            UpdateProxyCanvas(1, 0);
        }
        return kErrNone;
    default:
        return kErrNone;
    }
}

int CPV3PodToolPicker::LocalUpdatePanelForUILightingModeChange(int mode)
{
    if (auto* background = dynamic_cast<CCoWidget*>(m_pRoot->FindByID(kBackground)))
        background->SetClientColour(CPixel(mode ? 0xFE303030u : 0xFEFFFFFFu), 0);
    return kErrNone;
}

int CPV3PodToolPicker::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    if (!control || control->ControlID() != int32_t(kSample))
        return kErrNone;
    // The whole drag runs inside this call, until the button is released. Its result is dropped,
    // and the press counts as handled even if setting the size failed.
    DoSizeDrag();
    return kErrHandled;
}

int CPV3PodToolPicker::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control)
        return kErrNone;
    // The grip is dealt with before the user data is looked at, as it carries no tool command. A
    // click on it hides a docked picker and does nothing to a floating one.
    if (control->ControlID() == int32_t(kGrip))
        return IsDocked() ? Hide(0, 1, 0) : int(kErrNone);
    const int64_t command = int64_t(control->Widget()->GetUserData(kCommandUserData));
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (control->ControlID() != kToolButtonControl || command == -1 || !ui)
        return kErrNone;
    return ui->ExecuteCommand(uint32_t(command), 0);
}
