/*
 * Lists the installed fonts as rows of buttons and, on OK, sends the chosen font's index to the
 * backbone as a tool setting. The names are read once in the constructor, and LocalSetup builds
 * the rows from them. A row's widget carries two numbers in its user data, the font's index and
 * the row's position, and the methods go from a button up to that widget to learn which font it
 * means. Clicks, arrow keys, typed text and preselection all choose through SelectFontButton,
 * which keeps m_pSelectedRow, the highlight, the scroll position and the sample text in step.
 */
#include "ui/CPV4FontPicker.h"
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "canvas/CCurrentTextProperties.h"
#include "framework/CShortcutManagerBase.h"
#include "text/CRichTextFontList.h"
#include "text/CRichTextRenderer.h"
#include "text/CTxWidget.h"
#include "tools/CToolBase.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CWidgetEffectFill.h"
#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kDarkRow = 0xFF303030u;

bool TypeAheadKey(uint32_t key)
{
    return (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9') || key == ' ';
}

} // namespace

CPV4FontPicker::CPV4FontPicker()
{
    m_nPanelID = kPanelID;
    m_fModal = 1;
    m_fResizable = 1;
    m_fOKCancel = 1;
    m_fCloseButton = 0;
    m_aFonts = InstalledFonts();
}

// m_aRows holds plain pointers but owns its buttons, so they are deleted by hand here and in
// ClearListItems.
CPV4FontPicker::~CPV4FontPicker()
{
    // The scroll bar may have gone with the pane's contents already.
    for (int i = 0; i < m_aRows.GetSize(); ++i)
        delete m_aRows[i];
}

// The order of this list gives the font index its meaning: it is stored in the rows and sent by
// PrepareForHide, so sorting or filtering the names here would change which font a number stands
// for.
std::vector<gCString> CPV4FontPicker::InstalledFonts()
{
    CRichTextFontList installed;
    installed.RebuildFontList();
    std::vector<gCString> names;
    names.reserve(size_t(installed.GetCount()));
    for (int i = 0; i < installed.GetCount(); ++i)
        names.push_back(installed.FamilyName(i));
    return names;
}

int CPV4FontPicker::LocalSetup(int64_t)
{
    m_pListClip = m_pContent->FindByID(kClipID);
    m_pListContent = m_pListClip ? m_pListClip->FindByID(kListID) : nullptr;
    if (!m_pListClip || !m_pListContent) {
        // Both are cleared together, so PopulateFontList, which tests m_pListContent, does nothing
        // on a pane that lacks either widget.
        m_pListClip = m_pListContent = nullptr;
        ShowAppError(kErrCreateObject, kStrPaneFailed);
        return kErrNone;
    }
    if (CWidget* bar = m_pContent->FindByID(kScrollBarID)) {
        m_pScrollBar = AddScroller(bar, int32_t(kScrollBarID), m_pListClip, m_pListContent, 0);
        if (!m_pScrollBar)
            return kErrCreateObject;
    }
    return PopulateFontList(0, gCString());
}

// The selected and last clicked rows point into m_aRows and must be reset with it.
// PopulateFontList calls this before it removes the row widgets, so the buttons go before the
// widgets they were set up on.
void CPV4FontPicker::ClearListItems()
{
    for (int i = 0; i < m_aRows.GetSize(); ++i)
        delete m_aRows[i];
    m_aRows.RemoveAll();
    m_pSelectedRow = m_pLastClicked = nullptr;
    if (m_pScrollBar)
        m_pScrollBar->ClearQuickSearchList();
}

// Builds one row at y and moves y on to the next free place, one unit below the row's bottom: a
// row from 0 to 20 puts the next at 21. Null means that the row could not be made, and the caller
// goes on with the next font.
CWidget* CPV4FontPicker::AddRow(int32_t index, int32_t position, int& y)
{
    const float scale = m_pRoot->UIScale() > 0 ? m_pRoot->UIScale() : 1.0f;
    std::unique_ptr<CWidget> row(CWidget::CreateFromRes(int(kRowID), nullptr, nullptr, scale));
    CWidget* holder = row ? row->FindByID(kRowButtonID) : nullptr;
    if (!holder)
        return nullptr;
    auto button = std::make_unique<CPV5BorderlessButton>();
    if (button->SetupRoot(holder, this, 0, -1) != kErrNone)
        return nullptr;
    if (m_pUIManager)
        CPV3PushButton::UpdateButtonHighlightForColour(dynamic_cast<CWidgetEffectGradient*>(holder->EffectOver(1)),
                                                       m_pUIManager->StyleColour());
    if (m_pListContent->AddChild(row.get(), 0) != kErrNone)
        return nullptr;
    // The list content owns the row once AddChild has succeeded, so the unique_ptr lets go here.
    // On the returns before this point the button, declared later, is destroyed before the row it
    // sits on.
    CWidget* added = row.release();
    added->RecalcSizePosition(0);
    added->SetPosition(added->Rect().left, y, 0);
    y = added->Rect().bottom + 1;
    // The two numbers part when a row fails: if font 1 of 0, 1, 2 gets no row, font 2 is at
    // position 1. The first indexes m_aFonts, the second m_aRows.
    added->SetUserData(kWordFont, uint64_t(index));
    added->SetUserData(kWordPosition, uint64_t(position));
    auto* label = dynamic_cast<CTxWidget*>(added->FindByID(kRowLabelID));
    if (label)
        label->SetText(m_aFonts[size_t(index)], 0, 0);
    if (const int mode = m_pUIManager ? m_pUIManager->LightingMode() : 0; mode != 0) {
        if (label)
            CPV5Label::UpdateForLightingMode(label, mode, 0);
        if (auto* coloured = dynamic_cast<CCoWidget*>(added))
            coloured->SetClientColour(CPixel(kDarkRow), 0);
    }
    if (m_aRows.Add(button.get()) != kErrNone)
        return nullptr;
    button.release();
    if (m_pScrollBar)
        m_pScrollBar->AddQuickSearchItem(m_aFonts[size_t(index)], added);
    return added;
}

int CPV4FontPicker::PopulateFontList(int redraw, const gCString& selectName)
{
    if (!m_pListContent)
        return kErrNone;
    ClearListItems();
    m_pListContent->RemoveChildren(0);
    if (!gCCmdTarget::BackboneModule())
        return kErrNone;
    int y = 0;
    int32_t position = 0;
    CPV5BorderlessButton* match = nullptr;
    for (size_t i = 0; i < m_aFonts.size(); ++i) {
        if (!AddRow(int32_t(i), position, y))
            continue;
        if (!match && !selectName.IsEmpty() && gCString::CompareStringsNoCase(m_aFonts[i], selectName) == 0)
            match = m_aRows[m_aRows.GetSize() - 1];
        // Advances just for rows that were made, which keeps the position equal to the button's
        // index in m_aRows.
        ++position;
    }
    // Takes off the gap after the last row: two rows 20 high leave y at 42 and the content 41
    // high. An empty list gets height 0.
    m_pListContent->SetSize(m_pListContent->Width(), y > 0 ? y - 1 : 0, 0);
    if (m_pScrollBar)
        m_pScrollBar->ContentSizeChanged(0);
    if (match)
        return SelectFontButton(match, redraw);
    if (redraw)
        m_pContent->InvalidateTotal(1);
    return kErrNone;
}

// The button sits on a widget inside the row, so this climbs the parents to the row itself; a null
// button or a missing row gives null.
CWidget* CPV4FontPicker::RowWidget(const CPV5BorderlessButton* row) const
{
    CWidget* widget = row ? row->Widget() : nullptr;
    while (widget && widget->ResourceID() != kRowID)
        widget = widget->Parent();
    return widget;
}

int32_t CPV4FontPicker::RowPosition(const CPV5BorderlessButton* row) const
{
    CWidget* widget = RowWidget(row);
    return widget ? int32_t(widget->GetUserData(kWordPosition)) : -1;
}

gCString CPV4FontPicker::SelectedName() const
{
    CWidget* widget = RowWidget(m_pSelectedRow);
    // Without a selection the index becomes the list's size, which fails the range test below and
    // yields an empty name.
    const size_t index = widget ? size_t(widget->GetUserData(kWordFont)) : m_aFonts.size();
    return index < m_aFonts.size() ? m_aFonts[index] : gCString();
}

int CPV4FontPicker::SelectFontButton(CPV5BorderlessButton* row, int redraw)
{
    if (!row || row == m_pSelectedRow)
        return kErrNone;
    // The chosen row is held in its state by a lock. The old row must be set back and unlocked
    // before the new one is locked, or two rows would show as chosen.
    if (m_pSelectedRow) {
        m_pSelectedRow->LockState(0, 1, 0);
        m_pSelectedRow->UnlockState();
    }
    row->LockState(1, 1, 0);
    m_pSelectedRow = row;
    CWidget* widget = RowWidget(row);
    if (m_pScrollBar)
        m_pScrollBar->EnsureItemVisible(widget, 0);
    return UpdateTextSampleForFont(widget ? int32_t(widget->GetUserData(kWordFont)) : 0, redraw);
}

// Returns kErrNone when a row was found and kErrHandled when the name is empty or not listed; the
// selection then stays as it was.
int CPV4FontPicker::SelectFontByName(const gCString& name, int redraw)
{
    if (name.IsEmpty())
        return kErrHandled;
    for (int i = 0; i < m_aRows.GetSize(); ++i) {
        auto* label = dynamic_cast<CTxWidget*>(RowWidget(m_aRows[i])->FindByID(kRowLabelID));
        if (label && gCString::CompareStringsNoCase(label->String(), name) == 0) {
            SelectFontButton(m_aRows[i], redraw);
            return kErrNone;
        }
    }
    return kErrHandled;
}

int CPV4FontPicker::SelectSequentialItem(int down, int redraw)
{
    const int count = m_aRows.GetSize();
    if (count == 0)
        return kErrNone;
    int at = 0;
    if (m_pSelectedRow) {
        // Wraps at both ends: with three rows, down from 2 gives 3 and so 0, and up from 0 gives
        // -1 and so 2. Without a selection, either direction starts at the first row.
        at = RowPosition(m_pSelectedRow) + (down ? 1 : -1);
        at = at >= count ? 0 : at < 0 ? count - 1 : at;
    }
    return SelectFontButton(m_aRows[at], redraw);
}

int CPV4FontPicker::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    if (!control || control->ControlID() != int32_t(kRowButtonID))
        return kErrNone;
    // The cast relies on the control ID tested above, which marks the row buttons.
    auto* row = static_cast<CPV5BorderlessButton*>(control);
    // A second click on the same row within kDoubleClickMs counts as OK. A slower one, or one on
    // another row, restarts the timer and becomes the first click of a new pair.
    if (row == m_pLastClicked && m_pDoubleClickTimer && m_pDoubleClickTimer->ElapsedMilliSeconds() < kDoubleClickMs)
        return Hide(0, 1, kResultOK);
    SelectFontButton(row, 1);
    m_pLastClicked = row;
    if (!m_pDoubleClickTimer)
        m_pDoubleClickTimer = std::make_unique<CTimer>();
    m_pDoubleClickTimer->StartTimer();
    return kErrNone;
}

int CPV4FontPicker::LocalRootKey(void*, CWidget*, CWidget*&, uint32_t key)
{
    switch (key) {
    case kKeyUp:
    case kKeyDown: SelectSequentialItem(key == kKeyDown ? 1 : 0, 1); return kErrHandled;
    case kKeyPageUp:
    case kKeyPageDown:
        if (m_pScrollBar)
            m_pScrollBar->PageList(key == kKeyPageUp ? 1 : 0, 1);
        return kErrHandled;
    default: break;
    }
    if (!TypeAheadKey(key) || !m_pScrollBar)
        return kErrNone;
    gCString typed;
    typed.Insert(uint16_t(key), 0);
    // The search returns the row widget registered in AddRow; its stored position leads back to
    // the button in m_aRows.
    CWidget* found = m_pScrollBar->AddQuickSearchCharacter(typed, 0, 0);
    const int32_t position = found ? int32_t(found->GetUserData(kWordPosition)) : -1;
    if (position >= 0 && position < m_aRows.GetSize()) {
        SelectFontButton(m_aRows[position], 1);
        return kErrHandled;
    }
    // A key that lengthens the text the chosen row still matches is taken
    // too: handed on, it would come back from the main window and be typed twice.
    return TypedTextMatchesSelection() ? kErrHandled : kErrNone;
}

// Compares over the shorter of the two lengths, ignoring case: typed "ari" matches a chosen
// "Arial" on three characters. With nothing typed or chosen the length is 0 and there is no match.
// The caller must have tested m_pScrollBar.
bool CPV4FontPicker::TypedTextMatchesSelection() const
{
    const gCString name = SelectedName();
    const gCString& typed = m_pScrollBar->QuickSearchText();
    const int64_t n = std::min(name.Length(), typed.Length());
    return n > 0 && gCString::CompareStringsNoCase(name.GetLeft(n), typed.GetLeft(n)) == 0;
}

int CPV4FontPicker::PrepareForShow(int, int, int64_t)
{
    CCurrentTextProperties settings;
    if (gCCmdTarget::BackboneModule() &&
        gCCmdTarget::GetBackboneData(kDataTextSettings, &settings, sizeof settings) == kErrNone)
        SelectFontByName(settings.m_sFontName, 0);
    if (m_pScrollBar && m_pUIManager)
        m_pScrollBar->UpdateCustomColourItems(m_pUIManager->StyleColour(), 0);
    if (!m_pDoubleClickTimer)
        m_pDoubleClickTimer = std::make_unique<CTimer>();
    // Keeps a click from an earlier showing from pairing with the first click of this one.
    m_pLastClicked = nullptr;
    return kErrNone;
}

// Acts on OK with a row chosen; otherwise the tool setting stays unchanged. The index travels as a
// float in the setting record.
int CPV4FontPicker::PrepareForHide(int, int, int64_t value)
{
    if (value != kResultOK || !m_pSelectedRow)
        return kErrNone;
    CWidget* widget = RowWidget(m_pSelectedRow);
    CToolBase::CSettingRecord setting{kPropFont, widget ? float(widget->GetUserData(kWordFont)) : 0.0f};
    return gCCmdTarget::SetBackboneData(kDataToolSetting, &setting, sizeof setting);
}

int CPV4FontPicker::ContentSizeChanged(gCPoint)
{
    return m_pScrollBar ? m_pScrollBar->UpdateForSizeChange(0) : int(kErrNone);
}
