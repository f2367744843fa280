// The in-window bar: its sections and the items built into each.
#include "ui/CPV5MenuBar.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "raster/CImage8.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV2Control.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/UIUnits.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CRoRectWidget.h"
#include <memory>
#include <tuple>
#include <new>

namespace {

// The bar's buttons dim a little while the pointer rests on them.
constexpr float kHoverOpacity = 180.0f;
// The move button's glyph (the move tool's own icon is a colour picture).
constexpr int32_t kMoveGlyph = 155427, kZoomInGlyph = 130057, kZoomOutGlyph = 130058;

// A button's tip: a command's name, or a text.
struct SButton {
    // Serves as the control id, the widget's resource id and, except for the move button, the
    // glyph's image id.
    int32_t nID;
    uint32_t nCommand; // 0: the tip is the command's name only
    uint32_t nTip;
    int32_t nPanel;    // -1: the button toggles no panel
};
// The panel buttons, in their order; the full bar's last four show panels.
constexpr SButton kPanelButtons[] = {
    {CPV5MenuBar::kFriendsButton, 0, 3001000364u, 160100},
    {CPV5MenuBar::kMoveButton, 3001000071u, 0, -1},
    {CPV5MenuBar::kGuidesButton, 0, 3001000348u, 155100},
    {CPV5MenuBar::kUndoButton, 3001000110u, 0, -1},
    {CPV5MenuBar::kRedoButton, 3001000111u, 0, -1},
    {CPV5MenuBar::kLayersButton, 0, 3001000131u, 113001},
    {CPV5MenuBar::kRefsButton, 0, 3001000136u, 124200},
    {CPV5MenuBar::kTraceButton, 0, 3001000133u, 118601},
    {CPV5MenuBar::kStencilButton, 0, 3001000138u, 124000},
};
// An index into kPanelButtons, now that of the layers button. Inserting or removing a row before
// it means changing this number too.
constexpr int kFirstFullOnlyPanelButton = 5;
// The window buttons of the last section.
constexpr SButton kWindowButtons[] = {
    {CPV5MenuBar::kQuitButton, 3001000241u, 0, -1},
    {CPV5MenuBar::kWindowSizeButton, 3001000254u, 0, -1},
    {CPV5MenuBar::kHideButton, 3001000253u, 0, -1},
};
constexpr uint32_t kCmdZoomIn = 3001000089u, kCmdZoomOut = 3001000090u, kCmdCanvasMover = 3001000144u;

// A null widget or a scale of zero or less counts as 1, so templates and images are never
// requested at an unusable scale.
float ScaleOf(const CWidget* widget)
{
    return widget && widget->UIScale() > 0 ? widget->UIScale() : 1.0f;
}

bool PanelBuilt(int32_t panel)
{
    return panel == -1 || ZER3AVAzoride::HasPanelClass(panel);
}

} // namespace

CPV5MenuBar::CPV5MenuBar() = default;

// m_RootLife is filled only near the end of SetupRoot. A bar whose setup stopped earlier therefore
// finds it expired and leaves the root alone.
CPV5MenuBar::~CPV5MenuBar()
{
    // The root may outlive the bar: it beats no more for it.
    if (!m_RootLife.expired())
        m_pRoot->SetHeartbeat(nullptr, nullptr);
    for (int i = 0; i < m_aControls.GetSize(); ++i)
        delete m_aControls[i];
}

// The slots hold widget addresses as integers, written by SetupRoot. The result is null before a
// root is set and for kAllSections, which is -1.
CWidget* CPV5MenuBar::Section(int section) const
{
    if (!m_pRoot || section < 0 || section >= kSectionCount)
        return nullptr;
    return reinterpret_cast<CWidget*>(uintptr_t(m_pRoot->GetUserData(section)));
}

CPV2Control* CPV5MenuBar::GetControl(int32_t id) const
{
    for (int i = 0; i < m_aControls.GetSize(); ++i)
        if (m_aControls[i]->ControlID() == id)
            return m_aControls[i];
    return nullptr;
}

// Compares addresses without reading through the pointer, so a caller may pass something that is
// not a control at all.
bool CPV5MenuBar::Owns(const void* control) const
{
    for (int i = 0; i < m_aControls.GetSize(); ++i)
        if (m_aControls[i] == control)
            return true;
    return false;
}

CPV5BorderlessButton* CPV5MenuBar::ToolButton() const
{
    return dynamic_cast<CPV5BorderlessButton*>(GetControl(kToolButton));
}

int CPV5MenuBar::SetupRoot(CWidget* root, int full)
{
    // The steps below depend on their order. Every section is found and stored in its slot before
    // any item is built, because the Add calls fetch their section through Section(). A missing
    // section thus ends the setup before a single control exists, though m_pRoot is already set by
    // then.
    if (!root)
        return kErrBadParam;
    m_pRoot = root;
    m_fFull = full ? 1 : 0;
    m_strRedLabel = AppString(kStrChannelNames, 0) + TextOf(u": ");
    m_strGreenLabel = TextOf(u", ") + AppString(kStrChannelNames, 1) + TextOf(u": ");
    m_strBlueLabel = TextOf(u", ") + AppString(kStrChannelNames, 2) + TextOf(u": ");
    for (int i = 0; i < kSectionCount; ++i) {
        CWidget* section = root->FindByID(kSectionIDs[i]);
        if (!section)
            return kErrCreateObject;
        root->SetUserData(i, uint64_t(uintptr_t(section)));
    }
    AddMenuButtons(Section(kSectionMenus));
    if (m_fFull) {
        AddColourItems(Section(kSectionColour));
    } else {
        // The pods bar still needs the colour section to exist, but gives it no items: width 0
        // takes its room away and hiding it keeps it from showing.
        UIUnits::SetLaidOutWidth(Section(kSectionColour), 0);
        Section(kSectionColour)->SetVisibility(0, 0);
    }
    AddToolItems(Section(kSectionTool));
    AddPanelButtons(Section(kSectionPanels));
    AddDocumentItems(Section(kSectionDocuments));
    AddWindowItems(Section(kSectionWindow));
    root->EnableEvent(CWidget::kEventHeartbeat, 0);
    // The root now holds a raw pointer to this bar. The life token taken next lets the destructor
    // tell whether the root still exists before it takes the callback off.
    root->SetHeartbeat(&Heart, this);
    m_RootLife = root->LifeToken();
    LayoutMenuBarSection(kAllSections, 0);
    UpdateMenuBarStyle();
    return kErrNone;
}

// --- Items ---

CPV5BorderlessButton* CPV5MenuBar::Bind(CWidget* widget, int32_t id, gCCmdTarget* target)
{
    auto button = std::unique_ptr<CPV5BorderlessButton>(new (std::nothrow) CPV5BorderlessButton);
    // Also turns down a null widget, so callers can pass the result of FindByID straight in. From
    // here until the release below, both the array and the unique_ptr hold the button.
    if (!widget || !button || m_aControls.Add(button.get()) != kErrNone)
        return nullptr;
    if (button->SetupRoot(widget, target ? target : this, 0, id) != kErrNone) {
        // The unique_ptr deletes the button on return, so its entry must go first; otherwise the
        // destructor would delete it a second time. The entry is taken to be the last one, as it
        // was added just above.
        m_aControls.RemoveAt(m_aControls.GetSize() - 1, 1);
        return nullptr;
    }
    button->m_rRolloverOpacity = kHoverOpacity;
    return button.release();
}

// An icon button's widget at x: the glyph of the id, or for the tool
// button the tool's picture.
CWidget* CPV5MenuBar::NewIconWidget(int32_t id, CWidget* section, int x)
{
    CRoRectWidget* widget = CRoRectWidget::CreateFromRes(int(kButtonTemplate), nullptr, nullptr, ScaleOf(section));
    if (!widget)
        return nullptr;
    // The tool button keeps the template's id; the others take their own.
    if (id != kToolButton)
        widget->SetResourceID(uint32_t(id));
    if (section->AddChild(widget, 0) != kErrNone) {
        section->RemoveChild(widget, 0);
        return nullptr;
    }
    UIUnits::SetLaidOutX(widget, x);
    // The template holds both a mask icon and a picture widget, and one of them has to go. The
    // tool button drops the icon and returns without a glyph; the other buttons drop the picture
    // and have their glyph set.
    if (id == kToolButton) {
        widget->RemoveChildByID(kButtonIcon, 0);
        return widget;
    }
    widget->RemoveChildByID(kToolIconWidget, 0);
    ShowGlyph(widget, id == kMoveButton ? kMoveGlyph : id);
    return widget;
}

void CPV5MenuBar::ShowGlyph(CWidget* button, int32_t imageID)
{
    // The template's icon, or the zoom buttons' own.
    auto* icon = button ? dynamic_cast<CMaskWidget*>(button->FindByID(kButtonIcon)) : nullptr;
    // When no child has the template's icon id, the first child is tried, and only a CMaskWidget
    // is accepted there.
    if (!icon && button && button->ChildCount() > 0)
        icon = dynamic_cast<CMaskWidget*>(button->Child(0));
    if (CImage8* image = CImage8::CreateSharedFromRes(imageID, nullptr, nullptr, ScaleOf(button)); icon && image)
        icon->SetImage(image, 0, 0);
}

CPV5BorderlessButton* CPV5MenuBar::GetMenuBarButton(int32_t id, CWidget* section, int x, const gCString& tip)
{
    CWidget* widget = NewIconWidget(id, section, x);
    CPV5BorderlessButton* button = widget ? Bind(widget, id) : nullptr;
    // A widget that could not be bound is taken out again, so the section never shows an icon that
    // answers no click. Callers see null and leave their x where it was.
    if (!button) {
        if (widget)
            section->RemoveChild(widget, 0);
        return nullptr;
    }
    // An empty tip leaves m_sTip as Bind left it. The command buttons pass one and are given a
    // command id afterwards.
    if (!tip.IsEmpty())
        button->m_sTip = tip;
    return button;
}

CPV5BorderlessButton* CPV5MenuBar::AddOwnerButton(int32_t id, const gCString& tip)
{
    CWidget* section = Section(kSectionWindow);
    // SetOwner and SetupRoot must both have run. The owner, not the bar, becomes the button's
    // target.
    if (!m_pOwner || !section)
        return nullptr;
    // The window section keeps its right edge where it is and grows leftwards.
    const int x = UIUnits::LaidOutWidth(section);
    CWidget* widget = NewIconWidget(id, section, x);
    CPV5BorderlessButton* button = widget ? Bind(widget, id, m_pOwner) : nullptr;
    if (!button) {
        if (widget)
            section->RemoveChild(widget, 0);
        return nullptr;
    }
    button->m_sTip = tip;
    // The button goes at the section's old right edge: with a width of 300 and a button of 40, it
    // stands at 300 and the section becomes 340. The whole bar is then laid out again because its
    // neighbours must make room.
    UIUnits::SetLaidOutWidth(section, x + UIUnits::LaidOutWidth(widget));
    LayoutMenuBar(kAllSections, 0);
    return button;
}

CWidget* CPV5MenuBar::AddSeparator(CWidget* section, uint32_t id, int x)
{
    CCoWidget* line = CCoWidget::CreateFromRes(int(kSeparator), nullptr, nullptr, ScaleOf(section));
    if (!line)
        return nullptr;
    // A menu's separator carries the same id as its menu button; the other sections pass
    // kSeparator.
    line->SetResourceID(id);
    if (section->AddChild(line, 0) != kErrNone) {
        section->RemoveChild(line, 0);
        return nullptr;
    }
    UIUnits::SetLaidOutX(line, x);
    return line;
}

// A fresh copy of the main menu list, its last item the single menus button.
int CPV5MenuBar::AddMenuButtons(CWidget* section)
{
    // The list is copied because the menus button may be appended, which must not alter the shared
    // resource. Without a shared list the bar still gets that one button.
    CTextList* shared = CTextList::CreateSharedFromRes(CPV3MenuManager::kMainMenuList);
    CTextList list;
    if (shared)
        for (int i = 0; i < shared->GetCount(); ++i)
            list.Add(shared->GetTextByIndex(i), shared->ID(i));
    // Adds the item only if the list does not already end with it, so it cannot appear twice in a
    // row.
    if (list.GetCount() == 0 || list.ID(list.GetCount() - 1) != kMenusButton)
        list.Add(AppString(uint32_t(kMenusButton)), kMenusButton);
    int x = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        // Only the title before ">" shows; after it stands the menu's list.
        gCString title, rest;
        list.GetTextByIndex(i).SplitString(title, rest, TextOf(u">"), 0);
        x = AddMenuButton(section, title, list.ID(i), x);
    }
    UIUnits::SetLaidOutWidth(section, x);
    return kErrNone;
}

// The button and its separator at x; where the next item goes.
int CPV5MenuBar::AddMenuButton(CWidget* section, const gCString& title, int32_t id, int x)
{
    // Each failure below returns x unchanged, so the next menu takes the place and no gap is left.
    CRoRectWidget* widget = CRoRectWidget::CreateFromRes(int(kMenuButtonTemplate), nullptr, nullptr, ScaleOf(section));
    if (!widget)
        return x;
    widget->SetResourceID(uint32_t(id));
    if (section->AddChild(widget, 0) != kErrNone) {
        section->RemoveChild(widget, 0);
        return x;
    }
    if (auto* label = dynamic_cast<CTxWidget*>(widget->FindByID(kMenuButtonLabel))) {
        label->SetText(title, 0, 0);
        // The title is first shrunk to fit the template's width, from 16 points down; one that is
        // still too wide at 13 ends at 12. Only then is the button widened, by the text's width at
        // that final size. A text 72 wide wants 82, so a button of 60 grows to 82 along with its
        // label, while one of 100 stays.
        CPV5Label::FitTextToWidget(label, kMenuLabelSize, kMenuLabelSmallest, 0);
        const int wanted = TextUIWidth(label) + kLabelMargin;
        if (UIUnits::LaidOutWidth(widget) < wanted) {
            UIUnits::SetLaidOutWidth(widget, wanted);
            UIUnits::SetLaidOutWidth(label, wanted);
        }
    }
    UIUnits::SetLaidOutX(widget, x);
    CPV5BorderlessButton* button = Bind(widget, id);
    if (!button) {
        section->RemoveChild(widget, 0);
        return x;
    }
    button->m_nLabelID = int32_t(kMenuButtonLabel);
    x += UIUnits::LaidOutWidth(widget);
    if (CWidget* line = AddSeparator(section, uint32_t(id), x)) {
        // Slot 0 of the button's widget holds its separator, so the line can be reached from the
        // button. AddPanelButtons uses the same slot.
        widget->SetUserData(0, uint64_t(uintptr_t(line)));
        x += UIUnits::LaidOutWidth(line);
    }
    return x;
}

int CPV5MenuBar::AddColourItems(CWidget* section)
{
    int x = 0;
    // The colour button is already part of the section, so its own position counts: at x 4 and 40
    // wide, it puts the swatch button at 44. If it is missing or cannot be bound, the swatch
    // button starts at 0.
    if (CWidget* colour = section->FindByID(uint32_t(kColourButton)); colour && Bind(colour, kColourButton))
        x = int(colour->Positioner().m_rX) + UIUnits::LaidOutWidth(colour);
    if (GetMenuBarButton(kSwatchButton, section, x, AppString(3001000132u)))
        x += UIUnits::LaidOutWidth(section->FindByID(uint32_t(kSwatchButton)));
    if (CWidget* line = AddSeparator(section, kSeparator, x))
        x += UIUnits::LaidOutWidth(line);
    UIUnits::SetLaidOutWidth(section, x);
    return kErrNone;
}

// The tool button; the full bar adds the settings button and the size read-out.
int CPV5MenuBar::AddToolItems(CWidget* section)
{
    int x = 0;
    // The width is read through the control because this widget keeps the template's resource id
    // and cannot be found under kToolButton, as the other buttons can under theirs.
    if (CPV5BorderlessButton* tool = GetMenuBarButton(kToolButton, section, x, gCString()))
        x += UIUnits::LaidOutWidth(tool->Widget());
    CWidget* size = section->FindByID(uint32_t(kSizeReadout));
    if (m_fFull) {
        if (GetMenuBarButton(kSettingsButton, section, x, AppString(3001000134u)))
            x += UIUnits::LaidOutWidth(section->FindByID(uint32_t(kSettingsButton)));
        if (CPV5BorderlessButton* readout = size ? Bind(size, kSizeReadout) : nullptr) {
            readout->m_sTip = AppString(kStrSizePrompt);
            UIUnits::SetLaidOutX(size, x);
            x += UIUnits::LaidOutWidth(size);
        }
        if (CWidget* line = AddSeparator(section, kSeparator, x))
            x += UIUnits::LaidOutWidth(line);
    } else if (size) {
        // The pods bar removes the read-out altogether, so no later search of this section finds
        // it.
        section->RemoveChild(size, 0);
    }
    UIUnits::SetLaidOutWidth(section, x);
    return UpdateSelectedTool(-1, 0);
}

int CPV5MenuBar::AddPanelButtons(CWidget* section)
{
    CPV5BorderlessButton* last = nullptr;
    int x = 0;
    for (int i = 0; i < int(std::size(kPanelButtons)); ++i) {
        const SButton& item = kPanelButtons[i];
        // Rows are skipped before x moves or a separator is made, so a left-out button leaves
        // neither a gap nor a stray line.
        if ((i >= kFirstFullOnlyPanelButton && !m_fFull) || !PanelBuilt(item.nPanel))
            continue;
        if (item.nID == kFriendsButton && !CHFMApp::PaintLinkEnabled())
            continue;
        CPV5BorderlessButton* button =
            GetMenuBarButton(item.nID, section, x, item.nTip ? AppString(item.nTip) : gCString());
        if (!button)
            continue;
        if (item.nCommand)
            button->SetCommandID(int32_t(item.nCommand), 0);
        x += UIUnits::LaidOutWidth(button->Widget());
        // Every button but the last has a separator after it, kept with it.
        last = button;
        if (CWidget* line = AddSeparator(section, kSeparator, x)) {
            button->Widget()->SetUserData(0, uint64_t(uintptr_t(line)));
            x += UIUnits::LaidOutWidth(line);
        }
    }
    // Which row comes last is known only after the loop, since rows may be skipped or fail, so the
    // surplus line is taken back here. Two buttons of 40 with lines of 1 reach x = 82, which
    // becomes 81.
    if (last)
        if (auto* line = reinterpret_cast<CWidget*>(uintptr_t(last->Widget()->GetUserData(0)))) {
            x -= UIUnits::LaidOutWidth(line);
            // The slot is cleared before the line is removed, so the button does not keep a
            // pointer to a widget that has gone.
            last->Widget()->SetUserData(0, 0);
            section->RemoveChild(line, 0);
        }
    UIUnits::SetLaidOutWidth(section, x);
    return kErrNone;
}

// The documents button: its icon with the count over it; then the name.
int CPV5MenuBar::AddDocumentItems(CWidget* section)
{
    // Only the widget is made, without a control of its own, because kDocumentsButton is bound to
    // the section below.
    CWidget* icon = NewIconWidget(kDocumentsButton, section, 0);
    if (icon) {
        m_pDocumentCount = CTxWidget::CreateFromRes(int(kDocumentCountText), nullptr, nullptr, ScaleOf(section));
        if (m_pDocumentCount && icon->AddChild(m_pDocumentCount, 0) != kErrNone) {
            icon->RemoveChild(m_pDocumentCount, 0);
            // Cleared so that m_pDocumentCount is set only while the text really sits in the icon;
            // code that uses it must allow for null.
            m_pDocumentCount = nullptr;
        }
    }
    // The whole section is the button: a press on the name counts too.
    Bind(section, kDocumentsButton);
    return kErrNone;
}

int CPV5MenuBar::AddWindowItems(CWidget* section)
{
    int x = 0;
    for (const SButton& item : kWindowButtons) {
        CPV5BorderlessButton* button = GetMenuBarButton(item.nID, section, x, gCString());
        if (!button)
            continue;
        button->SetCommandID(int32_t(item.nCommand), 0);
        x += UIUnits::LaidOutWidth(button->Widget());
        // Unlike in the panel section, the last separator stays, since the zoom group or the mover
        // button follows it.
        if (CWidget* line = AddSeparator(section, kSeparator, x))
            x += UIUnits::LaidOutWidth(line);
    }
    if (CWidget* zoom = section->FindByID(kZoomGroup)) {
        if (CPV5BorderlessButton* readout = Bind(zoom->FindByID(uint32_t(kZoomReadout)), kZoomReadout))
            readout->m_sTip = AppString(kStrZoomPrompt);
        // The zoom buttons run through the bar, which then shows the new zoom.
        for (const auto& [id, command, glyph] : {std::tuple{kZoomInButton, kCmdZoomIn, kZoomInGlyph},
                                                 std::tuple{kZoomOutButton, kCmdZoomOut, kZoomOutGlyph}})
            if (CPV5BorderlessButton* button = Bind(zoom->FindByID(uint32_t(id)), id)) {
                // The glyph is named separately because a zoom button's id is not its image's id:
                // button 155447 shows image 130057.
                button->SetTipID(int32_t(command));
                ShowGlyph(button->Widget(), glyph);
            }
        UIUnits::SetLaidOutX(zoom, x);
        x += UIUnits::LaidOutWidth(zoom);
    }
    if (CPV5BorderlessButton* mover = GetMenuBarButton(kMoverButton, section, x, gCString())) {
        mover->SetCommandID(int32_t(kCmdCanvasMover), 0);
        x += UIUnits::LaidOutWidth(mover->Widget());
    }
    // This width must cover everything placed so far, because AddOwnerButton takes it as the x of
    // the next button.
    UIUnits::SetLaidOutWidth(section, x);
    return kErrNone;
}

// --- Tables ---

namespace {

struct SButtonPanel {
    int32_t nButton, nPanel;
};
// Searched in both directions, with the first match winning, so a button or a panel should stand
// in one row only. Pairs such as 150402 and 113001 also appear in kPanelButtons and have to agree
// with it.
constexpr SButtonPanel kButtonPanels[] = {
    {150402, 113001}, {150396, 118601}, {150403, 119001}, {150395, 124000}, {120164, 124100}, {124230, 124200},
    {155436, 140250}, {150397, 150200}, {150399, 150550}, {130064, 155100}, {120145, 155700}, {160200, 160100},
};

} // namespace

// Button 130064 gives panel 155100. An id outside the table, such as the menus button's 109041,
// gives -1, the same value kPanelButtons uses for no panel.
int32_t CPV5MenuBar::PanelIDForPodButtonID(int32_t buttonID)
{
    for (const SButtonPanel& pair : kButtonPanels)
        if (pair.nButton == buttonID)
            return pair.nPanel;
    return -1;
}

// The reverse search: panel 155100 gives button 130064, and -1 means that no button in the table
// stands for the panel.
int32_t CPV5MenuBar::PodButtonIDForPanelID(int32_t panelID)
{
    for (const SButtonPanel& pair : kButtonPanels)
        if (pair.nPanel == panelID)
            return pair.nButton;
    return -1;
}
