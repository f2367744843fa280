// A pane's controls and layout: binding controls to widgets of its tree,
// the title bar's and the OK/Cancel area's buttons, the frame around the
// content, the content's size and its custom data.
#include "ui/CPV5Pane.h"
#include "ui/ZER3AVAzoride.h"
#include "base/ErrorCodes.h"
#include "documents/CRedrawHold.h"
#include "framework/CWindowBase.h"
#include "framework/WindowGeometry.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV4Slider.h"
#include "ui/CPV4TabControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "widgets/CBackdrop.h"
#include "widgets/CCoWidget.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CPaletteWindow.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <memory>
#include <new>

namespace {

// The anchor bits of SetContentSize.
enum EAnchor : int {
    kKeepVertical = 1,
    kMoveUp = 2,
    kKeepHorizontal = 4,
    kMoveLeft = 8,
    kMoveLeftHalf = 16,
    kMoveUpHalf = 32,
};

// The alignments of the OK/Cancel area's buttons.
constexpr int32_t kAlignLeft = 4, kAlignRight = 8;

// The widget of a control that failed leaves its parent (when asked to).
void Discard(CWidget* widget)
{
    if (widget && widget->Parent())
        widget->Parent()->RemoveChild(widget, 0);
}

int CurrentLightingMode()
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->LightingMode() : 0;
}

} // namespace

CPV3Control* CPV5Pane::GetControl(int32_t id) const
{
    for (const auto& control : m_aControls)
        if (control->ControlID() == id)
            return control.get();
    return nullptr;
}

template <class TControl>
TControl* CPV5Pane::Bind(std::unique_ptr<TControl> control, CWidget* widget, int64_t setupValue, int32_t id,
                         CWidget* removed)
{
    if (!control || control->SetupRoot(widget, this, setupValue, id) != kErrNone) {
        Discard(removed);
        return nullptr;
    }
    return Adopt(std::move(control));
}

CPV3PushButton* CPV5Pane::AddPushButton(CWidget* widget, int32_t id, int64_t setupValue, int remove,
                                        int32_t commandID)
{
    if (!widget)
        return nullptr;
    CPV3PushButton* added = Bind(std::unique_ptr<CPV3PushButton>(new (std::nothrow) CPV3PushButton), widget,
                                 setupValue, id, remove ? widget : nullptr);
    if (added && commandID != -1)
        added->SetCommandID(commandID, 1);
    return added;
}

CPV5BorderlessButton* CPV5Pane::AddBorderlessButton(CWidget* widget, int32_t id, int64_t setupValue, int remove,
                                                    int32_t labelID)
{
    if (!widget)
        return nullptr;
    std::unique_ptr<CPV5BorderlessButton> button(new (std::nothrow) CPV5BorderlessButton);
    if (button)
        button->m_nLabelID = labelID;
    return Bind(std::move(button), widget, setupValue, id, remove ? widget : nullptr);
}

CPV3ScrollBar* CPV5Pane::AddScroller(CWidget* widget, int32_t id, CWidget* clip, CWidget* content, int remove)
{
    if (!widget || !clip || !content)
        return nullptr;
    CPV3ScrollBarConstruction construction;
    construction.m_pClip = clip;
    construction.m_pContent = content;
    return Bind(std::unique_ptr<CPV3ScrollBar>(new (std::nothrow) CPV3ScrollBar), widget,
                int64_t(intptr_t(&construction)), id, remove ? clip : nullptr);
}

CPV4Slider* CPV5Pane::AddSlider(CWidget* widget, int32_t id, CPV4SliderCreator* creator, int remove)
{
    if (!widget || !creator)
        return nullptr;
    creator->m_fLiveUpdate = 1;
    return Bind(std::unique_ptr<CPV4Slider>(new (std::nothrow) CPV4Slider), widget,
                int64_t(reinterpret_cast<intptr_t>(creator)), id, remove ? widget : nullptr);
}

CPV4TabControl* CPV5Pane::AddTabControl(CWidget* widget, int32_t, int32_t textListID, int32_t imageListID,
                                        int32_t selected, int remove)
{
    if (!widget || textListID == -1)
        return nullptr;
    CPV4TabControlData data;
    data.m_nTextListID = textListID;
    data.m_nImageListID = imageListID;
    CPV4TabControl* tabs = Bind(std::unique_ptr<CPV4TabControl>(new (std::nothrow) CPV4TabControl), widget,
                                int64_t(reinterpret_cast<intptr_t>(&data)), -1, remove ? widget : nullptr);
    float index = float(selected);
    if (tabs)
        tabs->ProcessData(CPV2Control::kDataValue, this, int64_t(reinterpret_cast<intptr_t>(&index)), 1);
    return tabs;
}

// --- The frame's buttons ---

CPV3Control* CPV5Pane::AddButtonToRootControlArea(int area, int32_t resourceID, int64_t setupValue, int relayout, int,
                                                  int index)
{
    CWidget* item = area == kAreaOKCancel ? AddOKCancelButton(resourceID, setupValue, index)
                                          : AddTitlebarButton(resourceID, index);
    CPV3Control* button = item ? GetControl(resourceID) : nullptr;
    if (!button)
        return nullptr;
    button->UpdateControlForLightingStyle(CurrentLightingMode(), 0);
    if (relayout)
        LayoutRootControlArea(area, 0);
    return button;
}

// A rounded button measured from the area's right edge, centred in its height.
CWidget* CPV5Pane::AddOKCancelButton(int32_t resourceID, int64_t setupValue, int index)
{
    if (!m_fFramed || !m_pOKCancelArea)
        return nullptr;
    std::unique_ptr<CRoRectWidget> widget(CRoRectWidget::CreateFromRes(resourceID, nullptr, nullptr, m_rUIScale));
    if (!widget)
        return nullptr;
    CWidget::SPositioner& place = widget->Positioner();
    place.m_fCentreV = place.m_fXFromRight = place.m_fXPlacesRight = 1;
    if (m_pOKCancelArea->AddChild(widget.get(), 0) != kErrNone) {
        m_pOKCancelArea->RemoveChildNoDelete(widget.get(), 0);
        return nullptr;
    }
    CWidget* added = widget.release();
    if (!AddPushButton(added, -1, setupValue, 1, -1))
        return nullptr;
    const int at = index < 0 || index > m_aOKCancelItems.GetSize() ? m_aOKCancelItems.GetSize() : index;
    return m_aOKCancelItems.InsertAt(at, added) == kErrNone ? added : nullptr;
}

// The icon of the resource in a holder (155013), a borderless button whose
// icon follows the lighting style.
CWidget* CPV5Pane::AddTitlebarButton(int32_t resourceID, int index)
{
    if (!m_fFramed || !m_pTitlebar)
        return nullptr;
    std::unique_ptr<CMaskWidget> icon(CMaskWidget::CreateFromRes(resourceID, nullptr, nullptr, m_rUIScale));
    std::unique_ptr<CWidget> holder(CWidget::CreateFromRes(kTitleHolderID, nullptr, nullptr, m_rUIScale));
    if (!icon || !holder || holder->AddChild(icon.get(), 0) != kErrNone) {
        if (holder && icon)
            holder->RemoveChildNoDelete(icon.get(), 0);
        return nullptr;
    }
    icon.release();
    if (m_pTitlebar->AddChild(holder.get(), 0) != kErrNone) {
        m_pTitlebar->RemoveChildNoDelete(holder.get(), 0);
        return nullptr;
    }
    CWidget* added = holder.release();
    if (!AddBorderlessButton(added, resourceID, 0, 1, resourceID))
        return nullptr;
    const int at = index < 0 || index > m_aTitlebarItems.GetSize() ? m_aTitlebarItems.GetSize() : index;
    return m_aTitlebarItems.InsertAt(at, added) == kErrNone ? added : nullptr;
}

int CPV5Pane::LayoutRootControlArea(int area, int)
{
    if (area == kAreaOKCancel)
        LayoutOKCancelArea();
    else
        LayoutTitlebar();
    return kErrNone;
}

// Right to left from the title bar's right edge, one-unit separators between
// the visible buttons; the title keeps clear of them.
void CPV5Pane::LayoutTitlebar()
{
    if (!m_pTitlebar)
        return;
    while (m_pTitlebar->FindByID(kSeparatorID))
        m_pTitlebar->RemoveChildByID(kSeparatorID, 0);
    int x = 0;
    bool placed = false;
    for (int i = 0; i < m_aTitlebarItems.GetSize(); ++i) {
        CWidget* item = m_aTitlebarItems[i];
        if (!item->Visible())
            continue;
        if (placed) {
            std::unique_ptr<CCoWidget> separator(CCoWidget::CreateFromRes(kSeparatorID, nullptr, nullptr, m_rUIScale));
            if (separator) {
                separator->Positioner().m_fXFromRight = separator->Positioner().m_fXPlacesRight = 1;
                separator->Positioner().m_rX = float(x);
                if (m_pTitlebar->AddChild(separator.get(), 0) == kErrNone) {
                    separator.release();
                    x += 1;
                } else {
                    m_pTitlebar->RemoveChildNoDelete(separator.get(), 0);
                }
            }
        }
        CWidget::SPositioner& place = item->Positioner();
        place.m_fXFromRight = place.m_fXPlacesRight = 1;
        place.m_rX = float(x);
        item->RecalcSizePosition(0);
        x += item->UIWidth();
        placed = true;
    }
    CTxWidget* label = TitleLabel();
    if (!label)
        return;
    const int left = RoundHalfAway(double(label->Rect().left) / double(label->UIScale()));
    label->Positioner().m_fWidthLess = 1;
    label->Positioner().m_rWidth = float(placed ? x + left + kAreaGap : 2 * left);
    label->RecalcSizePosition(0);
}

// 10 units from the chosen edge and 10 units apart.
void CPV5Pane::LayoutOKCancelArea()
{
    int x = kAreaGap;
    for (int i = 0; i < m_aOKCancelItems.GetSize(); ++i) {
        CWidget* item = m_aOKCancelItems[i];
        CWidget::SPositioner& place = item->Positioner();
        if (m_nOKCancelAlign == kAlignLeft)
            place.m_fXFromRight = place.m_fXPlacesRight = 0;
        else if (m_nOKCancelAlign == kAlignRight)
            place.m_fXFromRight = place.m_fXPlacesRight = 1;
        place.m_rX = float(x);
        item->RecalcSizePosition(0);
        x += item->UIWidth() + kAreaGap;
    }
}

int CPV5Pane::LayoutPanelContents(int invalidate, int sizePalette)
{
    if (!m_pRoot)
        return kErrNone;
    int height = m_pTitlebar && m_pTitlebar->Visible() ? m_pTitlebar->UIHeight() : 0;
    int width = kDefaultContentWidth;
    if (m_pContent) {
        m_pContent->SetYPos(height, 0);
        width = m_pContent->UIWidth();
        height += m_pContent->UIHeight();
    }
    for (CWidget* band : {m_pOKCancelArea, m_pResizer})
        if (band && band->Visible())
            height += band->UIHeight();
    // A pane's own root (a turning one) sizes itself and its window around the content.
    if (!m_fTrayCollapsed && !m_fLocalRoot)
        m_pRoot->SetSize(width, height, 0);
    if (m_pOKCancelArea && m_pOKCancelArea->Visible())
        LayoutRootControlArea(kAreaOKCancel, 0);
    if (m_pDockTarget)
        m_pDockTarget->ProcessData(kDataTrayHeight, this, height, 1);
    if (sizePalette && m_pPaletteWindow && !m_fLocalRoot) {
        gCRect area = m_pPaletteWindow->ClientArea();
        area.right = area.left + m_pRoot->UIWidth();
        area.bottom = area.top + m_pRoot->UIHeight();
        m_pPaletteWindow->SetMacBounds(area);
    }
    if (invalidate)
        if (CBackdrop* backdrop = m_pRoot->Backdrop())
            backdrop->InvalidateTotal(1);
    return kErrNone;
}

// The children from the back (the first made) to the front, stacked from the
// top; between the row markers they stand side by side.
int CPV5Pane::DoControlAutoLayout()
{
    if (!m_pContent || !m_fAutoLayout)
        return kErrNone;
    int y = 0, row = 0, tallest = 0;
    bool inRow = false;
    for (int i = m_pContent->ChildCount() - 1; i >= 0; --i) {
        CWidget* child = m_pContent->Child(i);
        const uint32_t id = child->ResourceID();
        if (id == kMarkStop)
            break;
        if (id == kMarkRowStart) {
            inRow = true;
        } else if (id == kMarkRowEnd) {
            inRow = false;
            y += row;
            row = 0;
        } else if (id == kMarkTop) {
            y = 0;
        } else {
            child->SetYPos(y, 0);
            const int height = child->UIHeight();
            if (inRow) {
                row = std::max(row, height);
            } else {
                y += height;
                row = height;
            }
        }
        tallest = std::max(tallest, y);
    }
    return m_pContent->SetHeight(tallest, 0);
}

// --- Sizes ---

int CPV5Pane::SetContentSize(int width, int height, int redraw, int anchor)
{
    if (!m_pContent || !m_pRoot)
        return kErrNone;
    const int oldWidth = m_pContent->UIWidth(), oldHeight = m_pContent->UIHeight();
    const gCPoint size{width == -1 ? oldWidth : width, height == -1 ? oldHeight : height};
    if (size.x == oldWidth && size.y == oldHeight)
        return kErrNone;
    gCPoint at = m_pPaletteWindow ? m_pPaletteWindow->Position()
                                  : gCPoint{RoundHalfAway(double(m_pRoot->Rect().left) / double(m_rUIScale)),
                                            RoundHalfAway(double(m_pRoot->Rect().top) / double(m_rUIScale))};
    if (anchor && !(anchor & kKeepVertical)) {
        const int d = size.y - oldHeight;
        at.y -= anchor & kMoveUp ? d : anchor & kMoveUpHalf ? d / 2 : 0;
    }
    if (anchor && !(anchor & kKeepHorizontal)) {
        const int d = size.x - m_pRoot->UIWidth();
        at.x -= anchor & kMoveLeft ? d : anchor & kMoveLeftHalf ? d / 2 : 0;
    }
    {
        CRedrawHold hold(m_pRoot->Backdrop());
        ChangeContentSize(size);
        LayoutPanelContents(0, 0);
        if (m_pPaletteWindow && !m_fLocalRoot) {
            const gCRect area = m_pPaletteWindow->ClientArea();
            if (anchor || area.right - area.left != m_pRoot->UIWidth() || area.bottom - area.top != m_pRoot->UIHeight())
                m_pPaletteWindow->SetMacBounds(
                    gCRect{at.x, at.y, at.x + m_pRoot->UIWidth(), at.y + m_pRoot->UIHeight()});
        } else if (anchor && m_pRoot->Parent()) {
            m_pRoot->SetPosition(at, 0);
        }
    }
    if (redraw) {
        if (m_fResizable)
            UpdatePanelStateData();
        if (CBackdrop* backdrop = m_pRoot->Backdrop())
            backdrop->InvalidateTotal(1);
    }
    return kErrNone;
}

int CPV5Pane::ChangeContentSize(gCPoint size)
{
    const int local = LocalChangeContentSize(size);
    if (local != kErrHandled && local != kErrCompleted && m_pContent)
        m_pContent->SetSize(size, 0);
    return ContentSizeChanged(size);
}

int CPV5Pane::SetPanelFrameSize(int width, int height, int redraw, int)
{
    if (!m_pRoot)
        return kErrNone;
    {
        CRedrawHold hold(m_pRoot->Backdrop());
        ChangeContentSize(gCPoint{width == -1 ? m_pRoot->UIWidth() : width, height == -1 ? m_pRoot->UIHeight() : height});
    }
    if (redraw)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// The pane placed so that its content's top left lies at the point.
int CPV5Pane::SetContentPosition(int x, int y, int redraw, int, int)
{
    if (!m_pRoot || !m_pContent)
        return kErrNone;
    const gCRect* content = m_pContent->UIClientArea();
    if (x != -1)
        x -= content->left;
    if (y != -1)
        y -= content->top;
    if (m_pPaletteWindow) {
        const gCPoint at = m_pPaletteWindow->Position();
        return m_pPaletteWindow->SetPosition(x == -1 ? at.x : x, y == -1 ? at.y : y, redraw);
    }
    const gCRect* root = m_pRoot->UIClientArea();
    return m_pRoot->SetPosition(x == -1 ? root->left : x, y == -1 ? root->top : y, redraw);
}

// --- Custom data ---

CPV4DialogCustomData* CPV5Pane::GetCustomData(int32_t key)
{
    for (CPV4DialogCustomData& item : m_aCustomData)
        if (item.m_nKey == key)
            return &item;
    return nullptr;
}

int CPV5Pane::AddCustomData(int32_t key, int64_t value)
{
    try {
        m_aCustomData.push_back(CPV4DialogCustomData{key, value, gCString()});
    } catch (const std::bad_alloc&) {
        return kErrOutOfMemory;
    }
    return kErrNone;
}

int CPV5Pane::DeleteCustomData(int32_t key)
{
    std::erase_if(m_aCustomData, [key](const CPV4DialogCustomData& item) { return key == -1 || item.m_nKey == key; });
    return kErrNone;
}

gCPoint CPV5Pane::MenuPointBelow(CWidget* widget)
{
    return MenuPointAt(widget, gCPoint{0, widget->Height()});
}

int CPV5Pane::PopTitlebarMenu(CPV3Control* button, uint32_t menuID, const std::vector<int32_t>& disabled,
                              const std::vector<int32_t>& ticked)
{
    CWidget* widget = button ? button->Widget() : nullptr;
    std::unique_ptr<CTextList> list(CTextList::CreateFromRes(int32_t(menuID), nullptr, nullptr, nullptr));
    if (!widget || !list)
        return kErrHandled;
    CPV3MenuInfo info;
    info.m_pTextList = list.get();
    info.m_nMenuID = menuID;
    info.m_aDisabled = disabled;
    info.m_aTicked = ticked;
    info.m_ptAt = MenuPointAt(widget, gCPoint{widget->Width(), 0});
    CPV3MenuManager::TakeFriendsSubmenu(*list, info);
    (void)CPV3MenuManager::DoPopupMenu(&info, this);
    return kErrHandled;
}

gCPoint CPV5Pane::MenuPointAt(CWidget* widget, gCPoint at)
{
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

CTxWidget* CPV5Pane::AddContentLabel(int32_t id, float top)
{
    auto* label = new (std::nothrow) CTxWidget;
    if (!label)
        return nullptr;
    label->SetResourceID(uint32_t(id));
    label->Positioner().m_rX = 10.0f;
    label->Positioner().m_rY = top;
    label->SetAutoSizeImage(1);
    label->SetVisibility(1, 0);
    if (m_pContent->AddChild(label, 0) != kErrNone || m_aStyledWidgets.Add(label) != kErrNone) {
        m_pContent->RemoveChild(label, 0);
        return nullptr;
    }
    return label;
}
