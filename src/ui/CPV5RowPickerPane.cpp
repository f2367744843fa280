/*
 * Keeps a modal, scrolling list of selectable rows. LocalSetup builds the clip, the list inside it
 * and the scroll bar, and has to succeed before rows can be added. UpdateListContents then asks
 * the derived class for each row through AddRow, which has NewRow and FinishRow to build with.
 * Rows, their buttons and the selection flags are parallel vectors, so one index means the same
 * row in all three. Clicks and keys change the flags, and ShowSelection turns them into row
 * colours.
 */
#include "ui/CPV5RowPickerPane.h"

#include <algorithm>

#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/RowSelection.h"
#include "ui/WidgetPlacing.h"
#include "widgets/CRoRectWidget.h"

namespace {

// The layout, in interface units.
constexpr float kMargin = 10, kListHeight = 300, kBarWidth = 14;

} // namespace

CPV5RowPickerPane::CPV5RowPickerPane()
{
    m_nMinContentHeight = 160;
    m_fModal = 1;
    m_fDestroyOnHide = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
}

CPV5RowPickerPane::~CPV5RowPickerPane() = default;

void CPV5RowPickerPane::ClickRow(std::vector<bool>& selected, int32_t c, bool ctrl, bool shift) const
{
    ClickListRow(selected, c, ctrl, shift);
}

void CPV5RowPickerPane::SetSelection(std::vector<bool> selected)
{
    // One flag per row: a short vector is filled up with false, and flags past the last row are
    // dropped.
    selected.resize(m_aRows.size(), false);
    m_aSelected = std::move(selected);
    ShowSelection(1);
}

void CPV5RowPickerPane::ClickRowWith(int32_t row, bool ctrl, bool shift)
{
    ClickRow(m_aSelected, row, ctrl, shift);
    ShowSelection(1);
}

std::vector<size_t> CPV5RowPickerPane::SelectedItems() const
{
    std::vector<size_t> items;
    // A row's index need not be its item: if item 1 of 0, 1, 2 could not be built, row 1 stands
    // for item 2. The item number is therefore read from the row's user data.
    for (size_t c = 0; c < m_aRows.size() && c < m_aSelected.size(); ++c)
        if (m_aSelected[c])
            items.push_back(size_t(m_aRows[c]->GetUserData(0)));
    return items;
}

int CPV5RowPickerPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    // Each widget is tried only if the one it sits in exists, so a single test afterwards catches
    // any failure. The list's height of 1 is provisional until UpdateListContents fills it.
    m_pClip = content ? PlaceWidget<CWidget>(content, kClip, kMargin, kMargin, kListWidth, kListHeight) : nullptr;
    m_pList = m_pClip ? PlaceWidget<CWidget>(m_pClip, kList, 0, 0, kListWidth, 1) : nullptr;
    CWidget* bar = content ? PlaceWidget<CWidget>(content, kScrollBar, kMargin + kListWidth + 2, kMargin, kBarWidth,
                                                  kListHeight) : nullptr;
    if (!m_pClip || !m_pList || !bar)
        return kErrCreateObject;
    m_pScrollBar = AddScroller(bar, int32_t(kScrollBar), m_pClip, m_pList, 0);
    if (!m_pScrollBar)
        return kErrCreateObject;
    return SetContentSize(int(2 * kMargin + kListWidth + kBarWidth + 2), int(2 * kMargin + kListHeight), 0, 0);
}

int CPV5RowPickerPane::UpdateListContents(size_t items)
{
    if (!m_pList || !m_pClip)
        return kErrNone;
    // The old buttons leave m_aControls, which owns them, before RemoveChildren takes away the
    // rows they are bound to.
    for (CPV3Control* button : m_aRowButtons)
        std::erase_if(m_aControls, [&](const auto& owned) { return owned.get() == button; });
    m_aRowButtons.clear();
    m_aRows.clear();
    (void)m_pList->RemoveChildren(0);
    float y = 0;
    // Rows are one unit apart: heights of 40 and 40 put the second at 41 and a third at 82. A
    // negative height adds nothing, so an item left out leaves no gap.
    for (size_t i = 0; i < items; ++i)
        if (const float height = AddRow(i, y); height >= 0)
            y += height + 1;
    m_aSelected.assign(m_aRows.size(), false);
    (void)m_pList->SetPosition(0, 0, 0);
    (void)m_pList->SetSize(m_pList->Width(), m_aRows.empty() ? 1 : int(m_aRows.back()->Rect().bottom), 0);
    m_pScrollBar->SetGripSize(0);
    m_pScrollBar->SetGripPos(0);
    ShowSelection(0);
    return kErrNone;
}

CRoRectWidget* CPV5RowPickerPane::NewRow(uint32_t id, float y, float height)
{
    return m_pList ? Pressable(PlaceRoundedBox(m_pList, id, 0, y, kListWidth, height, 0, CPixel(kRowColour)))
                   : nullptr;
}

int CPV5RowPickerPane::FinishRow(CWidget* row, size_t item)
{
    // A row without a button could not be clicked, so it is taken out of the list again and
    // neither vector grows.
    CPV5BorderlessButton* button = AddBorderlessButton(row, int32_t(kRowButton), 0, 0, -1);
    if (!button) {
        (void)m_pList->RemoveChild(row, 0);
        return kErrCreateObject;
    }
    row->SetUserData(0, item);
    m_aRows.push_back(row);
    m_aRowButtons.push_back(reinterpret_cast<CPV3Control*>(button));
    return kErrNone;
}

void CPV5RowPickerPane::ShowSelection(int redraw)
{
    for (size_t i = 0; i < m_aRows.size() && i < m_aSelected.size(); ++i)
        if (auto* row = dynamic_cast<CRoRectWidget*>(m_aRows[i]))
            (void)row->SetClientColour(CPixel(m_aSelected[i] ? kSelectedColour : kRowColour), 1, 0);
    if (redraw && m_pList)
        m_pList->InvalidateTotal(1);
}

int CPV5RowPickerPane::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control || uint32_t(control->ControlID()) != kRowButton)
        return kErrNone;
    // The button's position in the vector is the row's index.
    const auto at = std::find(m_aRowButtons.begin(), m_aRowButtons.end(), control);
    if (at == m_aRowButtons.end())
        return kErrNone;
    const CAppBase* app = CAppBase::m_pApp;
    ClickRowWith(int32_t(at - m_aRowButtons.begin()), app && app->IsCtrlKeyDown(), app && app->IsShiftKeyDown());
    return kErrHandled;
}

int CPV5RowPickerPane::LocalRootKey(void*, CWidget*, CWidget*&, uint32_t key)
{
    const CAppBase* app = CAppBase::m_pApp;
    if (!ChoosesMany() || !app || !app->IsCtrlKeyDown())
        return kErrNone;
    // With Ctrl held the key may also come as a control character, 1 for Ctrl+A and 4 for Ctrl+D.
    const bool all = key == 'A' || key == 'a' || key == 1, none = key == 'D' || key == 'd' || key == 4;
    if (!all && !none)
        return kErrNone;
    // Here all is false exactly when the key asked for none, so one fill serves both.
    std::fill(m_aSelected.begin(), m_aSelected.end(), all);
    ShowSelection(1);
    return kErrCompleted;
}

int CPV5RowPickerPane::ContentSizeChanged(gCPoint)
{
    return m_pScrollBar ? m_pScrollBar->UpdateForSizeChange(1) : int(kErrNone);
}
