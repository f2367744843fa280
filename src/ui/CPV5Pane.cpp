// Building a pane: the root and its frame, the content, the controls, and
// the routing of the controls' notifications to the hooks.
#include "ui/CPV5Pane.h"
#include "app/AppStrings.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "framework/CWindowBase.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <new>

namespace {

constexpr uint32_t kMessageFailed = 3000000216u;
constexpr uint32_t kKeyReturn = 13, kKeyEscape = 27;
constexpr CPixel kFrameBorder{0xFFF2F2F2};
constexpr CPixel kFloatingClient{0xFEFFFFFF};
constexpr CPixel kInWindowClient{0xFFFFFFFF};

// A visible widget with the id, placed by the caller's positioner.
template <class TWidget>
TWidget* NewWidget(int32_t id)
{
    auto* widget = new (std::nothrow) TWidget;
    if (widget) {
        widget->SetResourceID(uint32_t(id));
        widget->SetVisibility(1, 0);
    }
    return widget;
}

int AddOrDelete(CWidget* parent, CWidget* child)
{
    if (parent->AddChild(child, 0) == kErrNone)
        return kErrNone;
    delete child;
    return kErrCreateObject;
}

} // namespace

CPV5Pane::CPV5Pane() = default;

CPV5Pane::~CPV5Pane()
{
    DeleteContents();
}

int CPV5Pane::SetupRoot(gCCmdTarget* target, CWidget* parent, int64_t value)
{
    m_pTarget = target;
    m_rUIScale = parent ? parent->UIScale() : 1.0f;
    if (const int rc = BuildRoot(parent))
        return rc;
    if (m_fFramed) {
        if (const int rc = SetupTitlebar())
            return rc;
        if (m_fOKCancel)
            if (const int rc = SetupOKCancelArea())
                return rc;
    }
    if (const int rc = SetupContent(value))
        return rc;
    LayoutPanelContents(0, 0);
    if (const int rc = PlaceInParentOrWindow(parent))
        return rc;
    return SetupComplete();
}

int CPV5Pane::BuildRoot(CWidget* parent)
{
    m_pRoot = NewWidget<CRoRectWidget>(155000);
    if (!m_pRoot)
        return kErrCreateObject;
    m_RootLife = m_pRoot->LifeToken();
    m_pRoot->SetUIScale(m_rUIScale, 0);
    m_pRoot->SetRadius(8.0f, 0, 0);
    m_pRoot->SetBorderWidth(1.0f, 0, 0);
    m_pRoot->SetBorderColour(kFrameBorder, 0, 0);
    m_pRoot->SetClientColour(parent ? kInWindowClient : kFloatingClient, 0, 0);
    m_pRoot->SetOpacity(255, 0);
    m_pRoot->EnableEvent(CWidget::kEventKey | CWidget::kEventLeftButton, 0);
    m_pRoot->SetKeyDown(&RootKey, this);
    return kErrNone;
}

int CPV5Pane::SetupTitlebar()
{
    if (!m_fHasTitlebar)
        return kErrNone;
    m_pTitlebar = NewWidget<CWidget>(kTitlebarID);
    if (!m_pTitlebar || AddOrDelete(m_pRoot, m_pTitlebar) != kErrNone) {
        m_pTitlebar = nullptr;
        return kErrCreateObject;
    }
    m_pRoot->SetTitleBarHeight(float(kTitlebarHeight), 0, 0);
    m_pTitleLabel = NewWidget<CTxWidget>(kTitleLabelID);
    if (!m_pTitleLabel || AddOrDelete(m_pTitlebar, m_pTitleLabel) != kErrNone) {
        m_pTitleLabel = nullptr;
        return kErrCreateObject;
    }
    m_pTitleLabel->Positioner().m_fCentreH = 1;
    m_pTitleLabel->Positioner().m_fCentreV = 1;
    m_pTitleLabel->SetAutoSizeImage(1);
    const gCString title = AppString(uint32_t(m_nTitleStringID != -1 ? m_nTitleStringID : m_nPanelID));
    if (!title.IsEmpty() && !IsMissingText(title))
        SetTitle(title, 0);
    m_aStyledWidgets.Add(m_pTitleLabel);
    if (m_fCloseButton && !AddButtonToRootControlArea(kAreaTitlebar, kCloseButtonID, 0, 0, 0, -1))
        return kErrCreateObject;
    return kErrNone;
}

int CPV5Pane::SetupOKCancelArea()
{
    m_pOKCancelArea = NewWidget<CWidget>(kOKCancelAreaID);
    if (!m_pOKCancelArea || AddOrDelete(m_pRoot, m_pOKCancelArea) != kErrNone) {
        m_pOKCancelArea = nullptr;
        return kErrCreateObject;
    }
    const int32_t ok = m_fAltOKCancel ? kAltOKButtonID : kOKButtonID;
    const int32_t cancel = m_fAltOKCancel ? kAltCancelButtonID : kCancelButtonID;
    if (m_nOKCancelButtons & 1)
        AddButtonToRootControlArea(kAreaOKCancel, ok, m_fAltOKCancel ? kStrAltOK : kStrOK, 0, 0, -1);
    if (m_nOKCancelButtons & 2)
        AddButtonToRootControlArea(kAreaOKCancel, cancel, m_fAltOKCancel ? kStrAltCancel : kStrCancel, 0, 0, -1);
    LayoutArea(kAreaOKCancel);
    return kErrNone;
}

int CPV5Pane::SetupContent(int64_t value)
{
    m_pContent = NewWidget<CWidget>(m_nPanelID);
    if (!m_pContent)
        return int(kMessageFailed);
    m_pContent->Positioner().m_rWidth = float(kDefaultContentWidth);
    m_pContent->Positioner().m_rHeight = float(kDefaultContentHeight);
    if (AddOrDelete(m_pRoot, m_pContent) != kErrNone) {
        m_pContent = nullptr;
        return int(kMessageFailed);
    }
    return LocalSetup(value);
}

int CPV5Pane::PlaceInParentOrWindow(CWidget* parent)
{
    if (parent) {
        m_pRoot->SetVisibility(0, 0);
        if (const int rc = parent->AddChild(m_pRoot, 0)) {
            delete m_pRoot;
            m_pRoot = nullptr;
            return rc;
        }
        // The parent's chain must let the root's events through.
        m_pRoot->EnableEvent(m_pRoot->EventsHandled(), 1);
        return kErrNone;
    }
    auto* window = new (std::nothrow) CPaletteWindow;
    if (!window)
        return kErrCreateObject;
    window->SetUIScale(m_rUIScale, 0);
    const gCRect client{0, 0, m_pRoot->UIWidth(), m_pRoot->UIHeight()};
    auto* backdrop = window->MakeWindow(client, 0, 1) ? dynamic_cast<CBackdrop*>(window->Backdrop()) : nullptr;
    if (!backdrop || backdrop->AddChild(m_pRoot, 0) != kErrNone) {
        window->DestroyWindow();
        return kErrCreateObject;
    }
    backdrop->SetBackgroundColour(CPixel(0u));
    backdrop->CreationComplete();
    m_pPaletteWindow = window;
    return kErrNone;
}

void CPV5Pane::SetTitle(const gCString& title, int)
{
    if (!m_pTitleLabel)
        return;
    m_pTitleLabel->SetText(title, 1, 0);
    m_pTitleLabel->RecalcSizePosition(0);
}

// --- Controls ---

CPV3Control* CPV5Pane::GetControl(int32_t id) const
{
    for (const auto& control : m_aControls)
        if (control->ControlID() == id)
            return control.get();
    return nullptr;
}

CPV3PushButton* CPV5Pane::AddPushButton(CWidget* widget, int32_t id, int64_t setupValue, int remove)
{
    if (!widget)
        return nullptr;
    auto button = std::unique_ptr<CPV3PushButton>(new (std::nothrow) CPV3PushButton);
    if (!button || button->SetupRoot(widget, this, id, setupValue) != kErrNone) {
        if (remove && widget->Parent())
            widget->Parent()->RemoveChild(widget, 0);
        return nullptr;
    }
    try {
        m_aControls.push_back(std::move(button));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return static_cast<CPV3PushButton*>(m_aControls.back().get());
}

CPV3PushButton* CPV5Pane::AddButtonToRootControlArea(int area, int32_t id, int64_t setupValue, int relayout, int,
                                                      int index)
{
    CWidget* holder = area == kAreaOKCancel ? m_pOKCancelArea : m_pTitlebar;
    gCArray<CWidget*>& items = area == kAreaOKCancel ? m_aOKCancelItems : m_aTitlebarItems;
    if (!holder || !m_fFramed)
        return nullptr;
    auto* widget = NewWidget<CRoRectWidget>(id);
    if (!widget)
        return nullptr;
    const int small = area == kAreaTitlebar;
    widget->Positioner().m_rWidth = float(small ? kButtonHeight - 8 : kButtonWidth);
    widget->Positioner().m_rHeight = float(small ? kButtonHeight - 8 : kButtonHeight);
    widget->Positioner().m_fCentreV = 1;
    widget->Positioner().m_fXFromRight = 1;
    widget->Positioner().m_fXPlacesRight = 1;
    widget->SetRadius(small ? 10.0f : 6.0f, 0, 0);
    widget->SetClientColour(CPixel(0xFFE0E0E0), 0, 0);
    if (AddOrDelete(holder, widget) != kErrNone)
        return nullptr;
    CPV3PushButton* button = AddPushButton(widget, id, setupValue ? setupValue : (small ? 0 : id), 1);
    if (!button)
        return nullptr;
    const int at = index < 0 || index > items.GetSize() ? items.GetSize() : index;
    if (items.InsertAt(at, widget) != kErrNone)
        return nullptr;
    if (relayout)
        LayoutArea(area);
    return button;
}

void CPV5Pane::LayoutArea(int area)
{
    const gCArray<CWidget*>& items = area == kAreaOKCancel ? m_aOKCancelItems : m_aTitlebarItems;
    float right = float(kButtonGap);
    for (int i = 0; i < items.GetSize(); ++i) {
        CWidget* item = items[i];
        item->Positioner().m_rX = right;
        item->RecalcSizePosition(0);
        right += item->Positioner().m_rWidth + float(kButtonGap);
    }
}

int CPV5Pane::SetContentSize(int width, int height, int redraw, int)
{
    if (!m_pContent)
        return kErrInvalidObject;
    if (width >= 0)
        m_pContent->Positioner().m_rWidth = float(width);
    if (height >= 0)
        m_pContent->Positioner().m_rHeight = float(height);
    LayoutPanelContents(redraw, 1);
    ContentSizeChanged(gCPoint{m_pContent->UIWidth(), m_pContent->UIHeight()});
    return kErrNone;
}

int CPV5Pane::LayoutPanelContents(int invalidate, int sizePalette)
{
    if (!m_pRoot || !m_pContent)
        return kErrInvalidObject;
    const float width = m_pContent->Positioner().m_rWidth;
    const float top = m_pTitlebar ? float(kTitlebarHeight) : 0.0f;
    const float bottom = m_pOKCancelArea ? float(kOKCancelHeight) : 0.0f;
    const float height = top + m_pContent->Positioner().m_rHeight + bottom;
    m_pRoot->Positioner().m_rWidth = width;
    m_pRoot->Positioner().m_rHeight = height;
    m_pRoot->RecalcSizePosition(0);
    if (m_pTitlebar) {
        m_pTitlebar->Positioner() = CWidget::SPositioner{};
        m_pTitlebar->Positioner().m_rWidth = width;
        m_pTitlebar->Positioner().m_rHeight = top;
        m_pTitlebar->RecalcSizePosition(0);
        LayoutArea(kAreaTitlebar);
    }
    m_pContent->Positioner().m_rX = 0;
    m_pContent->Positioner().m_rY = top;
    m_pContent->RecalcSizePosition(0);
    if (m_pOKCancelArea) {
        m_pOKCancelArea->Positioner() = CWidget::SPositioner{};
        m_pOKCancelArea->Positioner().m_rY = top + m_pContent->Positioner().m_rHeight;
        m_pOKCancelArea->Positioner().m_rWidth = width;
        m_pOKCancelArea->Positioner().m_rHeight = bottom;
        m_pOKCancelArea->RecalcSizePosition(0);
        LayoutArea(kAreaOKCancel);
    }
    if (sizePalette && m_pPaletteWindow) {
        gCRect area = m_pPaletteWindow->ClientArea();
        area.right = area.left + m_pRoot->UIWidth();
        area.bottom = area.top + m_pRoot->UIHeight();
        m_pPaletteWindow->SetMacBounds(area);
    }
    if (invalidate)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// --- Notifications ---

int CPV5Pane::ProcessData(int id, const void* data, int64_t size, int set)
{
    if (!m_pRoot)
        return kErrNone;
    const int local = ProcessLocalData(id, data, size, set);
    if (local == kErrHandled || local == kErrCompleted)
        return kErrHandled;
    if (local != kErrNone)
        return local;
    auto* control = static_cast<CPV3Control*>(const_cast<void*>(data));
    auto* point = reinterpret_cast<gCPoint*>(intptr_t(size));
    switch (id) {
    case CPV3Control::kDataButtonDown:
        return control ? ButtonMouseLDown(control, point) : int(kErrNone);
    case CPV3Control::kDataButtonClicked:
        return control ? ButtonClicked(control, point) : int(kErrNone);
    case int(CTxEdWidget::kEnterID):
    case int(CTxEdWidget::kEscapeID):
        return FieldKey(id == int(CTxEdWidget::kEnterID) ? kKeyReturn : kKeyEscape);
    case kDataTargetDestroyed:
        if (data && data == m_pTarget)
            m_pTarget = nullptr;
        return kErrNone;
    default:
        return kErrNone;
    }
}

gCPoint CPV5Pane::MenuPointBelow(CWidget* widget)
{
    gCPoint at{0, widget->Height()};
    widget->LocalToBackdrop(at);
    CWindowBase* main = CWindowBase::AppWindow();
    CBackdrop* backdrop = widget->Backdrop();
    CWindowBase* own = backdrop ? backdrop->Window() : nullptr;
    if (main && own && own != main) {
        const gCRect from = own->ClientArea(), to = main->ClientArea();
        // The main window's menu bar lies above its backdrop, inside its client area.
        const int menuBar = main->Backdrop() ? std::max(0, (to.bottom - to.top) - main->Backdrop()->BufferHeight()) : 0;
        at.x += from.left - to.left;
        at.y += from.top - to.top - menuBar;
    }
    return at;
}

// A field takes Return and Escape for itself and hands them on to its
// notify target: the pane then treats them as keys on its root.
int CPV5Pane::FieldKey(uint32_t key)
{
    CWidget* taker = nullptr;
    return RootKey(this, m_pRoot, taker, key);
}

int CPV5Pane::ButtonMouseLDown(CPV3Control* control, gCPoint* point)
{
    const int rc = LocalButtonMouseLDown(control, point);
    return rc == kErrCompleted ? int(kErrNone) : rc;
}

int CPV5Pane::ButtonClicked(CPV3Control* control, gCPoint* point)
{
    if (const int rc = LocalButtonClicked(control, point))
        return rc == kErrCompleted ? int(kErrNone) : rc;
    switch (control->ControlID()) {
    case kCloseButtonID:
        if (m_fModal)
            CloseModalPane(kResultCancel);
        else
            Hide(m_fAnimate, 1, 0);
        return kErrHandled;
    case kOKButtonID:
    case kAltOKButtonID:
        CloseModalPane(kResultOK);
        return kErrHandled;
    case kCancelButtonID:
    case kAltCancelButtonID:
        CloseModalPane(kResultCancel);
        return kErrHandled;
    case kTrayExpanderID:
        ToggleDockTrayExpandedState(control);
        return kErrHandled;
    default:
        return kErrNone;
    }
}

int CPV5Pane::DestroyPane()
{
    if (m_fDestroyed)
        return kErrNone;
    m_fDestroyed = 1;
    if (m_pTarget)
        m_pTarget->ProcessData(kDataTargetDestroyed, this, m_nPanelID, 1);
    m_pTarget = nullptr;
    if (m_pUIManager && m_pUIManager == ZER3AVAzoride::Current())
        m_pUIManager->RemovePanel(this);
    return kErrNone;
}

void CPV5Pane::ForgetGoneRoot()
{
    if (!RootGone())
        return;
    m_pPaletteWindow = nullptr;
    m_pRoot = nullptr;
}

void CPV5Pane::DeleteContents()
{
    ForgetGoneRoot();
    m_aControls.clear();
    if (m_pRoot)
        CBackdrop::RemoveModal(m_pRoot);
    if (m_pPaletteWindow) {
        m_pPaletteWindow->ShowWindow(0);
        m_pPaletteWindow->DestroyWindow();
    } else if (m_pRoot && m_pRoot->Parent()) {
        m_pRoot->Parent()->RemoveChild(m_pRoot, 0);
    } else {
        delete m_pRoot;
    }
    m_pPaletteWindow = nullptr;
    m_pRoot = nullptr;
    m_pContent = m_pTitlebar = m_pOKCancelArea = nullptr;
    m_pTitleLabel = nullptr;
    m_aTitlebarItems.RemoveAll();
    m_aOKCancelItems.RemoveAll();
    m_aStyledWidgets.RemoveAll();
}
