/*
 * Ties a numeric text field and a menu button into one control that gives its owner a whole point
 * size. LocalSetup binds both widgets and hooks the edit widget's click, message and key handlers,
 * which get the control back as user data. A click starts typing through BeginEdit, which keeps
 * the current size and makes the edit widget modal; Commit or Restore then ends it through
 * EndEdit. A menu choice needs none of that state: OpenSizeMenu shows the shared list, and
 * HandlePopupSelection writes and reports the chosen size.
 */
#include "ui/CPV3FontSize.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV5Label.h"
#include "ui/CPV5Pane.h"
#include "ui/UIUnits.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr uint32_t kKeyReturn = 13, kKeyEnter = 3, kKeyEscape = 27;
// The framework's messages for a press outside the top modal widget.
constexpr uint32_t kMsgOutsideLeft = 0xF0000005u, kMsgOutsideRight = 0xF0000007u;
// The sizes of the menu when the resources give only the placeholder.
constexpr int32_t kCommonSizes[] = {4, 6, 8, 9, 10, 11, 12, 14, 18, 24, 30, 36, 48, 60, 72};

gCString WholeText(float size)
{
    gCString text;
    text.CopyStringUtf8(std::to_string(RoundHalfAway(double(size))));
    return text;
}

// The shared size list with the common sizes in place of the placeholder.
void PrepareSizeList()
{
    CTextList* list = CTextList::CreateSharedFromRes(CPV3FontSize::kSizeListID);
    // Once the shared list is filled its first id is 4, so setting up another control leaves it
    // alone.
    if (!list || list->GetCount() == 0 || list->ID(0) != CPV3FontSize::kPlaceholderItem)
        return;
    list->Clear();
    // Each entry's id is the size itself, so choosing "12" arrives as item id 12 and needs no
    // lookup.
    for (int32_t size : kCommonSizes)
        list->Add(WholeText(float(size)), size);
}

} // namespace

CPV3FontSize::CPV3FontSize() : CPV3Control(kTypeFontSize) {}

// A widget that goes takes its entries off the modal stack itself.
CPV3FontSize::~CPV3FontSize() = default;

CTxEdWidget* CPV3FontSize::Edit() const
{
    return m_pEdit ? m_pEdit->TextEdit() : nullptr;
}

bool CPV3FontSize::Editing() const
{
    // Typing has no flag of its own: the top of the modal stack decides, so anything that takes
    // the widget off the stack also ends Editing().
    CTxEdWidget* edit = Edit();
    return edit && CBackdrop::TopModal() == edit;
}

void CPV3FontSize::PlaceAfter(const CWidget* before, uint32_t id) const
{
    CWidget* widget = m_pRoot->FindByID(id);
    if (!widget || !before)
        return;
    // Only the horizontal place changes; the widget keeps its own top.
    widget->SetPosition(before->Rect().right + Scaled(*m_pRoot, kGap), widget->Rect().top, 0);
}

int CPV3FontSize::LocalSetup(int64_t)
{
    CWidget* field = m_pRoot->FindByID(kFieldID);
    if (!field)
        return kErrBadParam;
    auto edit = std::make_unique<CPV3TextEdit>();
    if (edit->SetupRoot(field, this, 0, -1) != kErrNone)
        return kErrCreateObject;
    m_pEdit = std::move(edit);
    if (CWidget* caption = m_pRoot->FindByID(kCaptionID))
        PlaceAfter(caption, kFieldID);
    m_pEdit->SetNumeric(1, 1);
    if (CTxEdWidget* text = Edit()) {
        text->SetButtonDownL(&FontTextEditClick, this);
        text->SetMessage(&FontSizeEditMessage, this);
        text->SetKeyDown(&FontSizeEditKey, this);
    }
    CWidget* buttonWidget = m_pRoot->FindByID(kButtonID);
    if (!buttonWidget)
        return kErrBadParam;
    auto button = std::make_unique<CPV3PushButton>();
    if (button->SetupRoot(buttonWidget, this, kButtonSetup, -1) != kErrNone)
        return kErrCreateObject;
    m_pSizeButton = std::move(button);
    // Must follow the field's own move after the caption, because the gap is measured from the
    // field's right edge.
    PlaceAfter(field, kAfterFieldID);
    PrepareSizeList();
    return kErrNone;
}

int CPV3FontSize::UpdatePointValue(float size, int redraw)
{
    // Writes the field only; a caller that owes the owner a notice calls ReportSize as well.
    if (CTxEdWidget* text = Edit())
        text->SetText(WholeText(size), 1, redraw);
    return kErrNone;
}

float CPV3FontSize::FieldSize() const
{
    const std::string text = m_pEdit ? m_pEdit->String().Utf8() : std::string();
    // from_chars does not skip blanks itself. An empty or blank text makes the search return npos,
    // which min turns into the text's length, so parsing starts at the end and whole stays 0.
    const size_t skip = std::min(text.find_first_not_of(" \t"), text.size());
    long long whole = 0;
    const auto [end, error] = std::from_chars(text.data() + skip, text.data() + text.size(), whole);
    // from_chars leaves whole untouched on overflow, so the sign picks the side: a huge number
    // ends as 1000, a huge negative one as 1.
    if (error == std::errc::result_out_of_range)
        whole = text.compare(skip, 1, "-") == 0 ? -1 : 1000000;
    // "12.7" stops at the dot and gives 12, while text without a leading number gives 0 and so 1.
    return std::clamp(float(std::clamp(whole, -1LL, 1000000LL)), kSmallest, kLargest);
}

int CPV3FontSize::ReportSize(float size)
{
    // The address is that of this call's parameter and dies on return, so a receiver must copy the
    // size during Notify.
    return Notify(kDataValueChanged, int64_t(reinterpret_cast<intptr_t>(&size)));
}

int CPV3FontSize::BeginEdit()
{
    CTxEdWidget* text = Edit();
    CBackdrop* backdrop = text ? text->Backdrop() : nullptr;
    if (!backdrop)
        return kErrNone;
    // Read before any typing; being a FieldSize result it is already clamped, so Escape over a
    // field that was empty puts back 1.
    m_rValueBeforeEdit = FieldSize();
    text->SetFocus(1);
    text->SelectText(1);
    backdrop->DoSoftModal(text);
    return kErrNone;
}

void CPV3FontSize::EndEdit()
{
    CTxEdWidget* text = Edit();
    if (!text)
        return;
    // Typing may no longer be modal here, so the stack is touched only while this widget is on top
    // of it.
    if (Editing())
        CBackdrop::EndModalOf(text);
    if (CBackdrop* backdrop = text->Backdrop())
        backdrop->SetFocus(0);
    text->UnselectText(1);
}

int CPV3FontSize::Commit()
{
    // The size is read first and written back after typing ends, so "1500" shows and reports 1000.
    // The owner hears last, when the control has left its editing state.
    const float size = FieldSize();
    EndEdit();
    UpdatePointValue(size, 1);
    ReportSize(size);
    return kErrNone;
}

int CPV3FontSize::Restore()
{
    UpdatePointValue(m_rValueBeforeEdit, 1);
    EndEdit();
    return kErrNone;
}

int CPV3FontSize::FontTextEditClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    auto* control = static_cast<CPV3FontSize*>(user);
    taker = widget;
    // The first press only starts typing and selects the text; presses during typing go on to the
    // widget's own ButtonDownL.
    if (!control->Editing())
        return control->BeginEdit();
    CTxEdWidget* text = control->Edit();
    return text ? text->ButtonDownL(taker, point) : int(kErrNone);
}

int CPV3FontSize::FontSizeEditMessage(void* user, CWidget*, uint32_t message, void*, uint64_t)
{
    auto* control = static_cast<CPV3FontSize*>(user);
    // Without the Editing() test, a message in this range would report a size although nothing was
    // being typed.
    if (message >= kMsgOutsideLeft && message <= kMsgOutsideRight && control->Editing())
        return control->Commit();
    return kErrNone;
}

int CPV3FontSize::FontSizeEditKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key)
{
    auto* control = static_cast<CPV3FontSize*>(user);
    CTxEdWidget* text = control->Edit();
    if (!text)
        return kErrNone;
    switch (key) {
    case kKeyReturn:
    case kKeyEnter:
        taker = widget;
        return control->Commit();
    case kKeyEscape:
        taker = widget;
        return control->Restore();
    default:
        // Return, Enter and Escape stop above, so the widget's own KeyDown does not see them.
        return text->KeyDown(taker, key);
    }
}

int CPV3FontSize::OpenSizeMenu()
{
    CTextList* list = CTextList::CreateSharedFromRes(kSizeListID);
    if (!list)
        return kErrNone;
    CPV3MenuInfo menu;
    menu.m_pTextList = list;
    menu.m_nMenuID = uint32_t(kSizeListID);
    // Ids are sizes, so with the common sizes listed a field of 12 ticks that entry, and 13
    // matches none.
    menu.m_aTicked.push_back(int32_t(FieldSize()));
    menu.m_ptAt = gCPoint{-1, -1};
    return CPV3MenuManager::DoPopupMenu(&menu, this);
}

int CPV3FontSize::HandlePopupSelection(int64_t menuID, int64_t itemID)
{
    if (menuID != kSizeListID)
        return kErrNone;
    // The id is bounded as an integer before it becomes a float; 0 gives 1 and 5000 gives 1000.
    const float size = std::clamp(float(std::clamp<int64_t>(itemID, -1, 1000000)), kSmallest, kLargest);
    UpdatePointValue(size, 1);
    ReportSize(size);
    return kErrNone;
}

int CPV3FontSize::PopupMenuItemSelected(uint32_t menuID, uint32_t itemID)
{
    // The int32_t cast restores the sign: 0xFFFFFFFF becomes -1 and ends as 1, where the unsigned
    // value would end as 1000.
    HandlePopupSelection(int64_t(menuID), int64_t(int32_t(itemID)));
    // Handled is the answer for any menu id, so HandleMenuMessage stops and cannot take a size for
    // a command id.
    return kErrHandled;
}

int CPV3FontSize::ProcessLocalData(int id, const void* data, int64_t value, int set)
{
    // The last test matters while no button is bound: null data would then equal the null pointer.
    if (id == kDataClick && data == m_pSizeButton.get() && m_pSizeButton) {
        OpenSizeMenu();
        return kErrNone;
    }
    if (id == kDataMenuChoice) {
        // For this id, data carries the menu id as a number, not an address.
        HandlePopupSelection(int64_t(intptr_t(data)), value);
        return kErrHandled;
    }
    auto* number = reinterpret_cast<float*>(intptr_t(value));
    if (id != kDataValue || !number)
        return kErrNone;
    // The owner sets the size without a redraw and without ReportSize, so its own value does not
    // come back as a change.
    if (set)
        UpdatePointValue(*number, 0);
    else
        *number = m_pEdit ? float(m_pEdit->String().Int32()) : 0.0f;
    return kErrNone;
}

int CPV3FontSize::ResetAnimations()
{
    return m_pSizeButton ? m_pSizeButton->ResetAnimations() : int(kErrNone);
}

int CPV3FontSize::UpdateCustomColourItems(CPixel colour, int)
{
    return m_pSizeButton ? m_pSizeButton->UpdateCustomColourItems(colour, 0) : int(kErrNone);
}

int CPV3FontSize::LocalUpdateControlForLightingStyle(int style)
{
    if (m_pEdit)
        m_pEdit->UpdateControlForLightingStyle(style, 0);
    if (m_pSizeButton)
        m_pSizeButton->UpdateControlForLightingStyle(style, 0);
    // Direct children that are plain text widgets are restyled as labels; edit widgets are left
    // out, since m_pEdit styles the field above.
    for (int i = 0; i < m_pRoot->ChildCount(); ++i)
        if (auto* label = dynamic_cast<CTxWidget*>(m_pRoot->Child(i)); label && !dynamic_cast<CTxEdWidget*>(label))
            CPV5Label::UpdateForLightingMode(label, style, 0);
    return kErrNone;
}
