// What the in-window bar shows: the tool and its size, the zoom, whether
// undo and redo can run, the open documents and the active one's name.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "raster/CImage.h"
#include "raster/gCImageList.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Pod.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5MenuBar.h"
#include "ui/CPV5ToolPicker.h"
#include "ui/DocumentBus.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "framework/CAppBase.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <iterator>
#include <utility>

namespace {

enum : int {
    kDataZoom = int(0xFF00106D),
    kDataCanUndo = int(0xFF001086),
    kDataCanRedo = int(0xFF001087),
};
constexpr uint32_t kCmdMove = 3001000071u;
// The buttons a highlight can hold, besides the menu buttons.
constexpr int32_t kHighlighted[] = {120145, 120164, 124230, 130059, 130060, 130064,
                                    150395, 150396, 150399, 150402, 150403, 160200};

int SetReadout(CPV2Control* control, const gCString& text, int redraw)
{
    auto* label = control ? dynamic_cast<CTxWidget*>(control->Widget()->FindByID(CPV5MenuBar::kReadoutText)) : nullptr;
    if (!label)
        return kErrResourceNotFound;
    return label->SetText(text, 0, redraw);
}

} // namespace

gCString CPV5MenuBar::PercentText(float value)
{
    return gCString((long long)RoundHalfAway(double(value) * 100.0)) + AppString(kStrPercent);
}

gCString CPV5MenuBar::CountText(int32_t count)
{
    return count >= kManyDocuments ? TextOf(u"-") : gCString((long long)(count < 1 ? 1 : count));
}

int CPV5MenuBar::TextUIWidth(CTxWidget* label)
{
    CTextRenderer measure = label->TextRenderer();
    measure.m_nPixelHeight = 0;
    measure.m_rPointHeight = label->FontPointHeight() * label->UIScale();
    const float scale = label->UIScale() > 0 ? label->UIScale() : 1.0f;
    return int(float(measure.CalcTextWidth(label->ShownString())) / scale + 0.999f);
}

int CPV5MenuBar::PrepareForShow()
{
    if (!m_pRoot)
        return kErrNone;
    UpdateMenuBarForLightingModeChange(m_pUIManager ? m_pUIManager->LightingMode() : 0, 0);
    SetMenuItemsVisible(CPV3MenuManager::ShowMenuBarMenus());
    UpdateTraceIndicator(nullptr, 0);
    UpdateToolSize(-1.0f, 0);
    UpdateSelectedTool(-1, 0);
    UpdateZoomLevel(-1.0f, 0);
    UpdateUndoRedoButtons(0);
    UpdateMDICount(-1, 0);
    UpdateMDIItem(0, 0);
    LayoutMenuBarSection(kSectionMenus, 0);
    return LayoutMenuBar(kAllSections, 0);
}

void CPV5MenuBar::Recolour(CWidget* widget, CPixel colour)
{
    // A shape is drawn into its image, so it is drawn again in the colour.
    if (auto* shape = dynamic_cast<CRoRectWidget*>(widget))
        shape->SetClientColour(colour, 1, 0);
    else if (auto* coloured = dynamic_cast<CCoWidget*>(widget))
        coloured->SetClientColour(colour, 0);
}

int CPV5MenuBar::UpdateMenuBarForLightingModeChange(int mode, int redraw)
{
    if (!m_pRoot || mode == m_nLightingMode)
        return kErrNone;
    m_nLightingMode = mode;
    Recolour(m_pRoot, CPixel(mode ? kDarkBar : kLightBar));
    for (int i = 0; i < m_aControls.GetSize(); ++i) {
        CWidget* widget = m_aControls[i]->Widget();
        // The buttons' faces take the bar's colour, opaque.
        if (dynamic_cast<CRoRectWidget*>(widget))
            Recolour(widget, CPixel((mode ? kDarkBar : kLightBar) | 0xFF000000u));
        for (uint32_t part : {kButtonIcon, kReadoutText, kMenuButtonLabel})
            CPV2Control::TintForStyle(widget->FindByID(part), mode);
        // The zoom buttons' icons are their own.
        CPV2Control::TintForStyle(widget->ChildCount() ? widget->Child(0) : nullptr, mode);
        m_aControls[i]->UpdateControlForLightingStyle(mode, 0);
    }
    // The colour's ring and the tracing mark stand out from the bar.
    if (CPV2Control* colour = GetControl(kColourButton)) {
        const CPixel edge(mode ? 0xFFFFFFFFu : 0xFF000000u);
        if (auto* frame = dynamic_cast<CRoRectWidget*>(colour->Widget()->FindByID(kColourFrame)))
            frame->SetBorderColour(edge, 1, 0);
        if (auto* mark = dynamic_cast<CCoWidget*>(colour->Widget()->FindByID(kTraceIndicator)))
            mark->SetClientColour(edge, 0);
    }
    if (CWidget* documents = Section(kSectionDocuments))
        CPV2Control::TintForStyle(documents->FindByID(kDocumentName), mode);
    CPV2Control::TintForStyle(m_pDocumentCount, mode);
    m_pRoot->InvalidateTotal(redraw);
    return kErrNone;
}

int CPV5MenuBar::UpdateToolSize(float size, int redraw)
{
    CPV2Control* readout = GetControl(kSizeReadout);
    if (!readout)
        return kErrResourceNotFound;
    int32_t hasSize = 0;
    (void)GetBackboneData(CPV3ToolPod::kDataHasSize, &hasSize, sizeof hasSize);
    if (size == -1.0f)
        (void)GetBackboneData(CPV3ToolPod::kDataToolSize, &size, sizeof size);
    readout->Widget()->SetActive(hasSize ? 1 : 0);
    return SetReadout(readout, hasSize ? PercentText(size) : TextOf(u"---"), redraw);
}

int CPV5MenuBar::UpdateZoomLevel(float zoom, int redraw)
{
    CPV2Control* readout = GetControl(kZoomReadout);
    if (!readout)
        return kErrResourceNotFound;
    if (zoom == -1.0f)
        (void)GetBackboneData(kDataZoom, &zoom, sizeof zoom);
    return SetReadout(readout, PercentText(zoom), redraw);
}

// Each heartbeat: not every change of the undo state is announced (a
// stroke's is not), so the bar looks and changes the buttons when it
// differs; and the button under the pointer, or one held highlighted, dims.
// One look for the whole bar, as a look per button would slow the
// heartbeats that a painting's opening runs.
int CPV5MenuBar::Heart(void* user, CWidget*)
{
    auto* bar = static_cast<CPV5MenuBar*>(user);
    // Never while a modal pane or loop runs (a painting opening): the
    // question would reach a document that is not whole yet.
    if (!CBackdrop::TopModal() && bar->UndoState() != bar->m_nUndoState)
        bar->UpdateUndoRedoButtons(0);
    bar->ShowHover();
    return kErrNone;
}

void CPV5MenuBar::ShowHover()
{
    CWidget* under = nullptr;
    if (CAppBase::m_pApp && m_pRoot->Visible()) {
        gCPoint at = CAppBase::m_pApp->CursorLoc();
        m_pRoot->DesktopToLocal(at);
        if (at.x >= 0 && at.y >= 0 && at.x < m_pRoot->Width() && at.y < m_pRoot->Height())
            under = m_pRoot->WidgetAtPoint(at);
    }
    for (int i = 0; i < m_aControls.GetSize(); ++i) {
        auto* button = dynamic_cast<CPV5BorderlessButton*>(m_aControls[i]);
        CWidget* widget = m_aControls[i]->Widget();
        if (!button || widget == Section(kSectionDocuments))
            continue;
        const bool over = under && (under == widget || under->IsInHierarchy(widget));
        const bool held = button->ControlID() == m_nHighlighted || (button->ControlID() == kMoveButton && m_fMoveTool);
        const uint32_t opacity = over || held ? uint32_t(button->m_rRolloverOpacity) : 255u;
        if (widget->Opacity() != opacity)
            widget->SetOpacity(opacity, 0);
    }
}

int32_t CPV5MenuBar::UndoState() const
{
    int32_t undo = 0, redo = 0;
    (void)GetBackboneData(kDataCanUndo, &undo, sizeof undo);
    (void)GetBackboneData(kDataCanRedo, &redo, sizeof redo);
    return (undo ? 1 : 0) | (redo ? 2 : 0);
}

// The icon fades while its command cannot run, and the button stays put.
int CPV5MenuBar::UpdateUndoRedoButtons(int redraw)
{
    m_nUndoState = UndoState();
    for (const auto& [id, bit] : {std::pair{kUndoButton, 1}, std::pair{kRedoButton, 2}}) {
        CPV2Control* button = GetControl(id);
        if (!button)
            continue;
        const int32_t possible = m_nUndoState & bit;
        if (CWidget* icon = button->Widget()->FindByID(kButtonIcon))
            icon->SetOpacity(uint32_t(possible ? kUndoOpacityOn : kUndoOpacityOff), redraw);
        if (possible)
            button->UnlockState();
        else
            button->LockState(0, 1, redraw);
    }
    return kErrNone;
}

int CPV5MenuBar::UpdateMDICount(int32_t count, int redraw)
{
    if (!m_pDocumentCount)
        return kErrResourceNotFound;
    if (count == -1)
        count = DocumentBus::Count();
    const gCString text = CountText(count);
    // "-" and "1" are narrow: they stand a point right to look centred.
    UIUnits::SetLaidOutX(m_pDocumentCount, count >= kManyDocuments || count <= 1 ? 1 : 0);
    return m_pDocumentCount->SetText(text, 0, redraw);
}

int CPV5MenuBar::UpdateMDIItem(int keepText, int redraw)
{
    CWidget* section = Section(kSectionDocuments);
    auto* name = section ? dynamic_cast<CTxWidget*>(section->FindByID(kDocumentName)) : nullptr;
    if (!name || !m_pRoot->Visible() || m_pRoot->Width() <= 0)
        return kErrNone;
    if (!keepText) {
        const gCArray<gCString> names = DocumentBus::Names();
        name->SetText(names.GetSize() > 0 ? names[0] : AppString(kStrUntitled), 0, 0);
    }
    FitDocumentName(name);
    section->InvalidateTotal(redraw);
    return kErrNone;
}

// The name at 14 points when it fits beside the window buttons, else the
// section takes all the room and the name shrinks to 9 points at the least.
int CPV5MenuBar::FitDocumentName(CTxWidget* name)
{
    CWidget* section = Section(kSectionDocuments);
    const int room = m_pRoot->UIWidth() - int(section->Positioner().m_rX) -
                     UIUnits::LaidOutWidth(Section(kSectionWindow));
    name->SetFontPointHeight(kNameSize, 0, 0);
    if (TextUIWidth(name) <= room - kNameMargin) {
        UIUnits::SetLaidOutWidth(section, TextUIWidth(name) + kNameMargin);
        name->RecalcSizePosition(0);
        return kErrNone;
    }
    UIUnits::SetLaidOutWidth(section, room > 0 ? room : 0);
    name->RecalcSizePosition(0);
    for (float size = kNameSize - 1.0f; size >= kNameSmallest; size -= 1.0f) {
        name->SetFontPointHeight(size, 0, 0);
        if (TextUIWidth(name) <= room - kNameMargin)
            break;
    }
    return kErrNone;
}

// The tool button shows the tool (-1: the current one); the move button
// stays pressed while the move tool is the tool.
int CPV5MenuBar::UpdateSelectedTool(int32_t toolCommand, int redraw)
{
    if (toolCommand == -1) {
        int32_t toolID = -1;
        (void)GetBackboneData(CPV3ToolPod::kDataToolType, &toolID, sizeof toolID);
        toolCommand = int32_t(cidPV3Commands::GetToolCommandFromToolID(toolID));
    }
    if (toolCommand == -1)
        return kErrNone;
    // The move button looks pressed while the move tool is the tool.
    m_fMoveTool = uint32_t(toolCommand) == kCmdMove ? 1 : 0;
    CPV2Control* tool = GetControl(kToolButton);
    auto* icon = tool ? dynamic_cast<CImWidget*>(tool->Widget()->FindByID(kToolIconWidget)) : nullptr;
    if (!icon)
        return kErrNone;
    tool->SetTipID(toolCommand);
    // A tool without an icon of its own shows the first, the oil brush's.
    uint32_t shown = CPV5ToolPicker::ToolIconForToolCommand(uint32_t(toolCommand));
    if (shown == 0)
        shown = uint32_t(kToolButton);
    gCImageList* icons = gCImageList::CreateSharedFromRes(int(kToolIcons), nullptr, nullptr, icon->UIScale());
    for (int i = 0; icons && i < icons->GetCount(); ++i)
        if (icons->GetImage(i)->ResourceID() == shown) {
            icon->SetImageList(icons);
            return icon->SetImage(i, 0, redraw);
        }
    return kErrNone;
}

int CPV5MenuBar::UpdateMenuButtonHighlights(int32_t controlID, int redraw)
{
    const bool menuButton = GetControl(controlID) && GetControl(controlID)->Widget()->Parent() == Section(kSectionMenus);
    const bool listed = std::find(std::begin(kHighlighted), std::end(kHighlighted), controlID) != std::end(kHighlighted);
    m_nHighlighted = menuButton || listed ? controlID : -1;
    ShowHover();
    if (m_pRoot)
        m_pRoot->InvalidateTotal(redraw);
    return kErrNone;
}
