// Building a pane: the scale, the root and its frame, the content, and the
// palette window or the parent it lives in; its end.
#include "ui/CPV5Pane.h"
#include "app/AppStrings.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "framework/CWindowBase.h"
#include "framework/DesktopRects.h"
#include "framework/ErrorReport.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV3PanelStateManager.h"
#include "ui/CPV5BorderlessButton.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CRoRectWidget.h"
#include "widgets/CTransitionWidget.h"
#include <memory>
#include <new>

namespace {

// Builds a pane's widget tree and takes it down again. SetupRoot settles the scale, makes the
// root, adds the frame parts and the content, lays them out, and then hands the root to a parent
// widget or to a palette window made for it; a nonzero code from a building step stops the
// sequence and is returned. DestroyPane detaches the pane from its owner and manager, while the
// widgets are freed by DeleteContents, which the destructor runs. The window or parent can destroy
// the root first, so the closing and visibility code checks the root's life token before it uses
// the stored widget pointers.
constexpr CPixel kFrameBorder{0xFFF2F2F2};

// A widget of the resource at the scale added to the parent; null (and
// nothing left behind) when either fails.
template <class TWidget>
TWidget* AddFromResource(CWidget* parent, int32_t id, float scale, int& failure)
{
    std::unique_ptr<TWidget> widget(TWidget::CreateFromRes(id, nullptr, nullptr, scale));
    failure = widget ? kErrNone : kErrResourceNotFound;
    if (!widget)
        return nullptr;
    // The unique_ptr still owns the widget here, so a failed add is undone without deleting; a
    // deleting removal would free the widget a second time on return.
    if (parent->AddChild(widget.get(), 0) != kErrNone) {
        parent->RemoveChildNoDelete(widget.get(), 0);
        failure = kErrCreateObject;
        return nullptr;
    }
    return widget.release();
}

} // namespace

CPV5Pane::CPV5Pane() = default;

CPV5Pane::~CPV5Pane()
{
    // The derived part of the pane is already gone, so a hook called from here on would reach the
    // base's version.
    DeleteContents();
    // A pane that goes while it is listed as modal or hidden by a drag leaves no trace there.
    if (m_pUIManager && m_pUIManager == ZER3AVAzoride::Current()) {
        // The manager is used only while it is still the current one, so a pane that outlives its
        // manager does not call through the old pointer.
        m_pUIManager->ForgetPane(this);
        if (auto* states = static_cast<CPV3PanelStateManager*>(m_pUIManager->SubManager(ZER3AVAzoride::kPanelStateManager)))
            states->ForgetPane(this);
    }
}

// Null when the pane has no manager or its manager is no longer the current one, so callers must
// check the answer.
CPV3PanelStateManager* CPV5Pane::PanelStates() const
{
    return m_pUIManager && m_pUIManager == ZER3AVAzoride::Current() ? CPV3PanelStateManager::Of(m_pUIManager)
                                                                      : nullptr;
}

int CPV5Pane::SetupRoot(gCCmdTarget* target, CWidget* parent, int64_t value)
{
    m_pTarget = target;
    // The scale comes first because every part made below is created at m_rUIScale.
    m_rUIScale = ScaleForNewPane(parent);
    if (const int rc = BuildRoot(parent))
        return rc;
    if (m_fFramed) {
        m_pRoot->SetOpacity(255, 0);
        if (const int rc = SetupTitlebar())
            return rc;
        if (m_fOKCancel)
            if (const int rc = SetupOKCancelArea())
                return rc;
        // The grip follows the OK/Cancel area because SetupResizer moves that area, and can do so
        // only if it already exists.
        if (m_fResizable)
            if (const int rc = SetupResizer())
                return rc;
    }
    if (const int rc = SetupContent(value))
        return rc;
    // The layout must precede the attaching: ConstructPaletteForPane takes the window's size from
    // the root's size at that moment.
    LayoutPanelContents(0, 1);
    if (const int rc = parent ? AttachToParent(parent) : ConstructPaletteForPane())
        return rc;
    SetupComplete();
    return kErrNone;
}

// Inside a parent, the parent's scale; otherwise the scale of the screen
// the pane will appear on, the one under the main window's centre.
float CPV5Pane::ScaleForNewPane(CWidget* parent) const
{
    if (parent)
        return parent->UIScale();
    CWindowBase* main = CWindowBase::AppWindow();
    if (!main)
        return 1.0f;
    // The centre is the mean of the edges: an area from 100 to 1300 across and 50 to 850 down
    // gives the point 700, 450.
    const gCRect area = main->ClientArea();
    return ScaleFactorForWindowAtPoint(gCPoint{(area.left + area.right) / 2, (area.top + area.bottom) / 2});
}

int CPV5Pane::BuildRoot(CWidget* parent)
{
    if (m_fLocalRoot) {
        // A pane that sets m_fLocalRoot must also override ConstructLocalRoot; the base hook
        // answers null, which ends the building with kErrCreateObject.
        m_pRoot = ConstructLocalRoot(m_rUIScale);
        if (m_pRoot)
            m_pRoot->SetVisibility(1, 0);
    } else {
        m_pRoot = CRoRectWidget::CreateFromRes(kRootID, nullptr, nullptr, m_rUIScale);
    }
    if (!m_pRoot)
        return kErrCreateObject;
    // An empty token counts as expired, so until this is set RootGone would report a living root
    // as gone.
    m_RootLife = m_pRoot->LifeToken();
    if (auto* shape = dynamic_cast<CRoRectWidget*>(m_pRoot))
        shape->SetClientColour(RootColourForDockState(parent ? 1 : 0), 1, 0);
    m_pRoot->EnableEvent(CWidget::kEventKey | CWidget::kEventHeartbeat | CWidget::kEventMessage |
                             CWidget::kEventLeftButton,
                         0);
    // The handlers get the pane itself as user data, which is why DestroyPane and DeleteContents
    // take the heartbeat off before the pane goes.
    m_pRoot->SetHeartbeat(&RootHeart, this);
    m_pRoot->SetKeyDown(&RootKey, this);
    m_pRoot->SetMessage(&RootMessage, this);
    m_pRoot->SetButtonDownL(&RootLButtonDown, this);
    return kErrNone;
}

int CPV5Pane::SetupTitlebar()
{
    if (!m_fHasTitlebar)
        return kErrNone;
    int failure = kErrNone;
    m_pTitlebar = AddFromResource<CWidget>(m_pRoot, kTitlebarID, m_rUIScale, failure);
    if (!m_pTitlebar)
        return kErrCreateObject;
    if (auto* shape = dynamic_cast<CRoRectWidget*>(m_pRoot)) {
        shape->SetTitleBarHeight(float(kTitlebarHeight), 0, 0);
        shape->SetBorderColour(kFrameBorder, 1, 0);
    }
    // Without a title string of its own the pane looks up the string with its panel id; if that is
    // empty or missing, the label keeps the text it was created with.
    const gCString title = AppString(uint32_t(m_nTitleStringID != -1 ? m_nTitleStringID : m_nPanelID));
    if (!title.IsEmpty() && !IsMissingText(title))
        SetTitle(title, 0);
    if (CTxWidget* label = TitleLabel())
        m_aStyledWidgets.Add(label);
    if (m_fTitlebarDrag)
        if (auto* drag = AddBorderlessButton(m_pTitlebar->FindByID(kDragAreaID), -1, 0, 0, -1))
            drag->m_fDoubleClick = 1;
    // A frame button that cannot be made is left out and the title bar still succeeds. The buttons
    // are added without a relayout, and the one at the end places them together.
    if (m_fCloseButton)
        if (CPV3Control* close = AddButtonToRootControlArea(kAreaTitlebar, kCloseButtonID, 0, 0, 0, -1))
            close->SetTipID(int32_t(kStrCloseTip));
    if (m_fTitlebarMenu)
        AddButtonToRootControlArea(kAreaTitlebar, kMenuButtonID, 0, 0, 0, -1);
    return LayoutRootControlArea(kAreaTitlebar, 0);
}

int CPV5Pane::AddOptionalPart(int32_t id, CWidget*& part)
{
    int failure = kErrNone;
    part = m_pRoot ? AddFromResource<CWidget>(m_pRoot, id, m_rUIScale, failure) : nullptr;
    // A missing resource is not passed on as an error, so a caller must test the part for null as
    // well as the code.
    return failure == kErrCreateObject ? int(kErrCreateObject) : int(kErrNone);
}

int CPV5Pane::SetupOKCancelArea()
{
    if (const int rc = AddOptionalPart(kOKCancelAreaID, m_pOKCancelArea); rc || !m_pOKCancelArea)
        return rc;
    const bool alt = m_fAltOKCancel != 0;
    // Bit 1 asks for OK and bit 2 for Cancel: the default 3 gives both, 2 gives Cancel alone.
    if (m_nOKCancelButtons & 1)
        AddButtonToRootControlArea(kAreaOKCancel, alt ? kAltOKButtonID : kOKButtonID, alt ? kStrAltOK : kStrOK, 0, 0,
                                   -1);
    if (m_nOKCancelButtons & 2)
        AddButtonToRootControlArea(kAreaOKCancel, alt ? kAltCancelButtonID : kCancelButtonID,
                                   alt ? kStrAltCancel : kStrCancel, 0, 0, -1);
    return LayoutRootControlArea(kAreaOKCancel, 0);
}

int CPV5Pane::SetupResizer()
{
    if (const int rc = AddOptionalPart(kResizerID, m_pResizer); rc || !m_pResizer)
        return rc;
    AddBorderlessButton(m_pResizer, -1, 0, 0, -1);
    // The area is offset by the grip's height so that the two do not take up the same strip.
    if (m_pOKCancelArea)
        m_pOKCancelArea->SetYPos(m_pResizer->UIHeight(), 0);
    return kErrNone;
}

int CPV5Pane::SetupContent(int64_t value)
{
    int failure = kErrNone;
    m_pContent = AddFromResource<CWidget>(m_pRoot, m_nPanelID, m_rUIScale, failure);
    // The string id doubles as the error code. As a 32-bit int 3000000216 becomes -1294967080, so
    // callers must test for nonzero, not for a positive value.
    if (!m_pContent)
        return int(kStrPaneFailed);
    // The hook runs with the content already in the tree, so it can find widgets and bind
    // controls. Any nonzero answer ends the building, including the 2 and 3 that mean "handled" in
    // other hooks.
    if (const int rc = LocalSetup(value))
        return rc;
    return m_fAutoLayout ? DoControlAutoLayout() : int(kErrNone);
}

int CPV5Pane::AttachToParent(CWidget* parent)
{
    // The root joins the parent hidden, so the pane does not appear before it is shown.
    m_pRoot->SetVisibility(0, 0);
    if (const int rc = parent->AddChild(m_pRoot, 0)) {
        parent->RemoveChildNoDelete(m_pRoot, 0);
        delete m_pRoot;
        m_pRoot = nullptr;
        return rc;
    }
    // The parent's chain must let the root's events through.
    m_pRoot->EnableEvent(m_pRoot->EventsHandled(), 1);
    if (m_fShadow)
        SetTrevikShadowForRoot(1, 0);
    return kErrNone;
}

// A palette window as large as the root, on the main window, transparent
// where the root leaves it clear.
int CPV5Pane::ConstructPaletteForPane()
{
    auto window = std::unique_ptr<CPaletteWindow>(new (std::nothrow) CPaletteWindow);
    if (!window)
        return kErrCreateObject;
    // The scale is set before MakeWindow because the client size passed to it is in interface
    // units.
    window->SetUIScale(m_rUIScale, 0);
    const gCRect client{0, 0, m_pRoot->UIWidth(), m_pRoot->UIHeight()};
    auto* backdrop = window->MakeWindow(client, m_fModal, m_fShadow) ? dynamic_cast<CBackdrop*>(window->Backdrop())
                                                                      : nullptr;
    if (!backdrop || backdrop->AddChild(m_pRoot, 0) != kErrNone) {
        // The window is ended through DestroyWindow, as in DeleteContents, so the unique_ptr must
        // give it up first.
        window.release()->DestroyWindow();
        return kErrCreateObject;
    }
    backdrop->SetBackgroundColour(CPixel(0u));
    backdrop->CreationComplete();
    // Stored only on success, since IsDocked takes a null palette window to mean that the pane is
    // not floating.
    m_pPaletteWindow = window.release();
    return kErrNone;
}

CTxWidget* CPV5Pane::TitleLabel() const
{
    return m_pTitlebar ? dynamic_cast<CTxWidget*>(m_pTitlebar->FindByID(kTitleLabelID)) : nullptr;
}

void CPV5Pane::SetTitle(const gCString& title, int)
{
    CTxWidget* label = TitleLabel();
    if (!m_fFramed || !label)
        return;
    label->SetText(title, 1, 0);
    LayoutRootControlArea(kAreaTitlebar, 0);
}

int CPV5Pane::Visible() const
{
    if (!m_pRoot || RootGone())
        return 0;
    // For a floating pane the window alone decides; the root's own flag is not consulted.
    if (m_pPaletteWindow)
        return m_pPaletteWindow->IsWindowVisible() ? 1 : 0;
    return m_pRoot->Visible();
}

// Switches the window or the root directly, without the hooks, fades or m_fShowing of Show and
// Hide.
int CPV5Pane::SetTransientVisibility(int visible, int redraw)
{
    ForgetGoneRoot();
    if (m_pPaletteWindow)
        m_pPaletteWindow->ShowWindow(visible ? 1 : 0);
    else if (m_pRoot)
        m_pRoot->SetVisibility(visible ? 1 : 0, redraw);
    return kErrNone;
}

int CPV5Pane::SetupPlatter()
{
    if (m_fFramed && m_pRoot)
        m_pRoot->SetOpacity(255, 0);
    return kErrNone;
}

// --- The end ---

int CPV5Pane::DestroyPane()
{
    if (m_fDestroyed)
        return kErrNone;
    // Set before the calls below, so that a nested call from the owner or the manager returns at
    // once.
    m_fDestroyed = 1;
    ForgetGoneRoot();
    if (m_pRoot) {
        m_pRoot->SetActive(0);
        m_pRoot->SetHeartbeat(nullptr, nullptr);
    }
    if (gCCmdTarget* owner = m_pTarget) {
        // Cleared before the owner is told, so the pane no longer refers to it while it handles
        // the message.
        m_pTarget = nullptr;
        owner->ProcessData(kDataTargetDestroyed, this, m_nPanelID, 1);
    }
    if (m_pUIManager && m_pUIManager == ZER3AVAzoride::Current())
        m_pUIManager->RemovePanel(this);
    return kErrNone;
}

bool CPV5Pane::RootGone() const
{
    // A null root does not count as gone; callers test for that separately.
    return m_pRoot && m_RootLife.expired();
}

// The root goes with its window or parent when they are destroyed first
// (the program's windows at quit): the pane then forgets it.
void CPV5Pane::ForgetGoneRoot()
{
    if (!RootGone())
        return;
    // The pointers are only cleared: the parts were children of the root and were destroyed with
    // it.
    m_pPaletteWindow = nullptr;
    m_pRoot = m_pContent = m_pTitlebar = m_pOKCancelArea = m_pResizer = nullptr;
}

void CPV5Pane::DeleteContents()
{
    m_Transition.Remove();
    ForgetGoneRoot();
    if (m_pRoot) {
        m_pRoot->SetActive(0);
        m_pRoot->SetHeartbeat(nullptr, nullptr);
    }
    // The controls go before the widgets they are bound to are deleted below.
    m_aControls.clear();
    if (m_pContent && m_pContent->Parent())
        m_pContent->Parent()->RemoveChild(m_pContent, 0);
    else
        delete m_pContent;
    // A floating root goes down with its window, an attached one is removed through its parent,
    // and one that never got a place, as when a building step failed, is deleted directly.
    if (m_pPaletteWindow) {
        m_pPaletteWindow->ShowWindow(0);
        m_pPaletteWindow->DestroyWindow();
    } else if (m_pRoot && m_pRoot->Parent()) {
        m_pRoot->Parent()->RemoveChild(m_pRoot, 0);
    } else {
        delete m_pRoot;
    }
    m_pPaletteWindow = nullptr;
    m_pRoot = m_pContent = m_pTitlebar = m_pOKCancelArea = m_pResizer = nullptr;
    m_aTitlebarItems.RemoveAll();
    m_aOKCancelItems.RemoveAll();
    m_aStyledWidgets.RemoveAll();
    m_aPaneWidgets.RemoveAll();
    ReleaseSystemCursor();
    m_pHideCursor.reset();
}
