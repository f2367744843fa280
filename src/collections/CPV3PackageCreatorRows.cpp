// The package creator's list: group rows, each followed by its file rows,
// made, named, removed, folded and stacked.
#include "collections/CPV3PackageCreator.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3PackageFileGroup.h"
#include "collections/PackagePanes.h"
#include "framework/ErrorReport.h"
#include "raster/CImNav.h"
#include "text/CTxWidget.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "ui/UIUnits.h"
#include "widgets/CImWidget.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CWidgetEffectBase.h"
#include <algorithm>
#include <new>

using namespace package_panes;

namespace {

// Group titles shrink to fit, from their size down to this.
constexpr float kTitleSize = 16.0f;
// Where a group's title stands, and how much narrower than its row it is.
constexpr float kTitleX = 26.0f, kTitleLess = 116.0f;

// Used for group names and file paths alike, so "Ink" and "INK" are the same group.
bool SameNoCase(const gCString& a, const gCString& b)
{
    return gCString::CompareStringsNoCase(a, b) == 0;
}

// A row in m_aRows that fails this test is treated as a file row.
bool IsGroupRow(const CWidget* row)
{
    return row && row->ResourceID() == CPV3PackageCreator::kGroupRow;
}

} // namespace

// An absent row gives m_aRows.size(), which callers test for. The row is compared and not read, so
// even a pointer to a deleted row may be asked about.
size_t CPV3PackageCreator::IndexOf(const CWidget* row) const
{
    return size_t(std::find(m_aRows.begin(), m_aRows.end(), row) - m_aRows.begin());
}

// A group and its files share a UID, so one past the last match is where its next file goes: UIDs
// 1, 1, 1, 2 give 3 for group 1. An unknown UID gives the end of the list.
size_t CPV3PackageCreator::EndOfGroup(int64_t uid) const
{
    size_t end = m_aRows.size();
    for (size_t i = 0; i < m_aRows.size(); ++i)
        if (int64_t(m_aRows[i]->GetUserData(kDataUID)) == uid)
            end = i + 1;
    return end;
}

// The new row belongs to the caller until AddToList takes it; null means it could not be made or
// bound. m_pListContent has to exist: AddGroup checks it, and AddFile works only with a group
// already in the list.
CWidget* CPV3PackageCreator::NewRow(uint32_t resource, uint32_t band)
{
    std::unique_ptr<CWidget> row(CWidget::CreateFromRes(int(resource), nullptr, nullptr, m_pListContent->UIScale()));
    CWidget* face = row ? row->FindByID(band) : nullptr;
    // The row's band takes the row's own clicks.
    if (!BindButton(face, 0, this, resource))
        return nullptr;
    // In lighting mode 0 the row keeps the colours of its resource.
    if (LightingMode() != 0) {
        SetClientColour(face, resource == kGroupRow ? kDarkGroup : kDarkRow);
        if (CWidgetEffectBase* effect = resource == kGroupRow ? face->EffectBetween(0) : nullptr)
            effect->SetOpacity(kDarkEffectOpacity, 0);
        SetClientColour(face->FindByID(kExpander), kWhite);
    }
    return row.release();
}

// Slot 0 is taken by the band in NewRow, so a row's buttons count from 1: remove 1, add 2, rename
// 3. A file row has only the first.
int CPV3PackageCreator::BindRowButton(CWidget* row, uint32_t id, int slot)
{
    CWidget* widget = row->FindByID(id);
    if (!BindButton(widget, slot, this, id))
        return kErrCreateObject;
    // The button's picture is its first child, and it is whitened only if it is a mask.
    if (LightingMode() != 0 && widget->ChildCount() > 0)
        if (auto* mask = dynamic_cast<CMaskWidget*>(widget->Child(0)))
            mask->SetClientColour(kWhite, 0);
    return kErrNone;
}

// File rows carry the same UID, so without the test for a group row a file could be returned.
CWidget* CPV3PackageCreator::GetGroup(int64_t uid) const
{
    for (CWidget* row : m_aRows)
        if (IsGroupRow(row) && int64_t(row->GetUserData(kDataUID)) == uid)
            return row;
    return nullptr;
}

// Kind, tool and name together identify a group, so one name may occur once for each pair of kind
// and tool.
CWidget* CPV3PackageCreator::GetGroup(int32_t kind, const gCString& name, int64_t tool) const
{
    for (CWidget* row : m_aRows)
        if (IsGroupRow(row) && int32_t(row->GetUserData(kDataKind)) == kind &&
            int64_t(row->GetUserData(kDataTool)) == tool && SameNoCase(row->ResourceName(), name))
            return row;
    return nullptr;
}

// A uid of -1 searches all groups. Group rows are passed over because their resource name is a
// title and not a path.
int CPV3PackageCreator::FileInGroup(int64_t uid, const gCString& path) const
{
    for (const CWidget* row : m_aRows)
        if ((uid == -1 || int64_t(row->GetUserData(kDataUID)) == uid) && !IsGroupRow(row) &&
            SameNoCase(row->ResourceName(), path))
            return 1;
    return 0;
}

// Gives the paths in list order, including those of a folded group, whose rows are only hidden.
std::vector<gCString> CPV3PackageCreator::GroupFiles(int64_t uid) const
{
    std::vector<gCString> files;
    for (const CWidget* row : m_aRows)
        if (!IsGroupRow(row) && int64_t(row->GetUserData(kDataUID)) == uid)
            files.push_back(row->ResourceName());
    return files;
}

// Null does not have to mean failure: with an empty name it means that the user is being asked for
// one. A group that already exists is returned as it is, so callers need not look for it first.
CWidget* CPV3PackageCreator::AddGroup(int32_t kind, const gCString& name, int redraw, int64_t tool)
{
    if (name.IsEmpty()) {
        // Kind and tool travel with the prompt so that the group can still be made when the name
        // comes back.
        Prompt(kCmdStringPrompt, AppString(kStrUntitled), kStrGroupPrompt, -1,
               {{kKeyField, kAddGroupButton, gCString()}, {kKeyKind, kind, gCString()}, {kKeyTool, tool, gCString()}});
        return nullptr;
    }
    if (CWidget* existing = GetGroup(kind, name, tool))
        return existing;
    CWidget* row = m_pListContent ? NewRow(kGroupRow, kGroupBand) : nullptr;
    CTxWidget* title = Label(row, kGroupTitle);
    if (!title) {
        delete row;
        ReportError(kErrCreateObject, AppString(kStrRowFailed));
        return nullptr;
    }
    // The title shares its layout with the installer's groups, which have a
    // check box where it starts here and no buttons at its right.
    title->Positioner().m_rX = kTitleX;
    title->Positioner().m_rWidth = kTitleLess;
    title->RecalcSizePosition(0);
    row->SetResourceName(name);
    // Each new group takes the next number, so a group added after a removal does not inherit the
    // UID of the removed one.
    row->SetUserData(kDataUID, uint64_t(m_nNextGroupUID++));
    // Widened through int64_t so that a negative kind survives; readers cast it back to int32_t.
    row->SetUserData(kDataKind, uint64_t(int64_t(kind)));
    row->SetUserData(kDataTool, uint64_t(tool));
    row->SetUserData(kDataCollapsed, 0);
    CPV5Label::UpdateForLightingMode(title, LightingMode(), 0);
    title->SetText(CPV3PackageFileGroup::FormattedGroupName(kind, tool, name), 0, 0);
    int slot = 1;
    // A button that cannot be bound is passed over, whereas a missing title gives up the row.
    for (uint32_t id : {uint32_t(kRemoveButton), uint32_t(kAddFileButton), uint32_t(kRenameButton)})
        (void)BindRowButton(row, id, slot++);
    int code = kErrNone;
    row = AddToList(m_pListContent, std::unique_ptr<CWidget>(row), code);
    if (!row) {
        ReportError(kErrCreateObject, AppString(kStrRowFailed));
        return nullptr;
    }
    m_aRows.push_back(row);
    Changed();
    CPV5Label::FitTextToWidget(title, -1.0f, CPV5Label::kMinimumSize, 0);
    // EnsureItemVisible reads the row's position, so the rows have to be stacked first.
    PositionListContents(0, 0);
    EnsureItemVisible(row, redraw);
    return row;
}

// set decides what an empty name means: with 0 the user is asked, otherwise the group gets the
// untitled name.
int CPV3PackageCreator::SetGroupName(CWidget* row, const gCString& name, int set, int redraw)
{
    if (!row)
        return kErrNone;
    // The row itself travels as a number under kKeyKind, where AddGroup puts the kind; kKeyField
    // tells the two prompts apart.
    if (!set && name.IsEmpty())
        return Prompt(kCmdStringPrompt, row->ResourceName(), kStrGroupPrompt, -1,
                      {{kKeyField, kRenameButton, gCString()}, {kKeyKind, int64_t(intptr_t(row)), gCString()}});
    const gCString newName = name.IsEmpty() ? AppString(kStrUntitled) : name;
    const int32_t kind = int32_t(row->GetUserData(kDataKind));
    const int64_t tool = int64_t(row->GetUserData(kDataTool));
    if (GetGroup(kind, newName, tool)) {
        ReportError(kErrCreateObject, AppString(kStrNameTaken));
        return kErrNone;
    }
    row->SetResourceName(newName);
    Changed();
    // The title shows the formatted name, while the resource name keeps the bare one that GetGroup
    // compares. Fitting starts from kTitleSize again, so a short name is not held to the size a
    // long one needed.
    if (CTxWidget* title = Label(row, kGroupTitle)) {
        title->SetText(CPV3PackageFileGroup::FormattedGroupName(kind, tool, newName), 0, 0);
        CPV5Label::FitTextToWidget(title, kTitleSize, CPV5Label::kMinimumSize, 0);
    }
    row->InvalidateTotal(redraw);
    return kErrNone;
}

int CPV3PackageCreator::RemoveGroup(int64_t uid, int redraw)
{
    // Goes backwards so that erasing a row does not shift those still to be looked at. With the
    // group at 1 to 3 of five rows, 3, 2 and 1 are erased in turn.
    for (size_t i = m_aRows.size(); i-- > 0;)
        if (int64_t(m_aRows[i]->GetUserData(kDataUID)) == uid) {
            CWidget* row = m_aRows[i];
            m_aRows.erase(m_aRows.begin() + std::ptrdiff_t(i));
            m_pListContent->RemoveChild(row, 0);
            Changed();
        }
    return PositionListContents(0, redraw);
}

// A row that is not in the list is ignored. The group row stays even when its last file goes.
int CPV3PackageCreator::RemoveFile(CWidget* row, int redraw)
{
    const size_t at = IndexOf(row);
    if (at >= m_aRows.size())
        return kErrNone;
    m_aRows.erase(m_aRows.begin() + std::ptrdiff_t(at));
    m_pListContent->RemoveChild(row, 0);
    Changed();
    return PositionListContents(0, redraw);
}

// The visible rows one unit apart from the row at from on; the content as
// tall as they are, and the package can be written while there are rows.
int CPV3PackageCreator::PositionListContents(int from, int redraw)
{
    if (!m_pListView || !m_pListContent)
        return kErrNone;
    // Rows before from keep their places, so from must not lie after the first row that changed.
    // The result becomes the content's height, which has to be set before the scroll bar is
    // updated.
    const int y = StackRows(m_aRows, from);
    SetHeight(m_pListContent, y);
    if (CPV3Control* create = GetControl(kOKButtonID))
        create->SetActive(m_aRows.empty() ? 0 : 1, 1, 0);
    if (m_pScrollBar)
        m_pScrollBar->UpdateForSizeChange(0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

// A uid of -1 folds or unfolds every group. kDataCollapsed holds the opposite of expanded, and
// AddFile reads it to open a folded group.
int CPV3PackageCreator::SetGroupVisibility(int64_t uid, int expanded, int redraw)
{
    size_t last = 0;
    for (size_t i = 0; i < m_aRows.size(); ++i) {
        CWidget* row = m_aRows[i];
        if (uid != -1 && int64_t(row->GetUserData(kDataUID)) != uid)
            continue;
        if (!IsGroupRow(row)) {
            row->SetVisibility(expanded ? 1 : 0, 0);
            continue;
        }
        row->SetUserData(kDataCollapsed, expanded ? 0 : 1);
        if (auto* indicator = dynamic_cast<CMaskWidget*>(row->FindByID(kExpander)))
            indicator->SetImage(expanded ? 1 : 0, 0, 0);
        // Reached only for group rows, so last is the group's own row, and the rows from there
        // down are stacked again.
        last = i;
    }
    // When all groups change, the old scroll offset may no longer suit the new height, so the list
    // returns to its top.
    if (uid == -1) {
        PlaceAt(m_pListContent, 0);
        last = 0;
    }
    return PositionListContents(int(last), redraw);
}

int CPV3PackageCreator::EnsureItemVisible(CWidget* row, int redraw)
{
    if (!row || !m_pListView || !m_pListContent)
        return kErrNone;
    // The content's top is negative once scrolled. With a view of 200, content at -50 and a row at
    // 260 of height 30, the row spans 210 to 240; the content moves to -90 and the row ends at
    // 200.
    const int top = Top(m_pListContent) + Top(row);
    const int bottom = top + UIUnits::Height(row);
    const int view = UIUnits::Height(m_pListView);
    if (top < 0)
        PlaceAt(m_pListContent, Top(m_pListContent) - top);
    else if (bottom > view)
        PlaceAt(m_pListContent, Top(m_pListContent) - (bottom - view));
    if (m_pScrollBar)
        m_pScrollBar->ContentSizeChanged(0);
    if (redraw && m_pRoot)
        m_pRoot->InvalidateTotal(1);
    return kErrNone;
}

int CPV3PackageCreator::ClearContents(int redraw)
{
    m_pTemplateFile.reset();
    if (auto* well = dynamic_cast<CImWidget*>(m_pContent ? m_pContent->FindByID(kWell) : nullptr)) {
        // The well keeps its image, which is filled with a plain colour, and the placeholder is
        // shown again over it.
        if (CImage* image = well->Image()) {
            CImNav nav(image);
            nav.Fill(CPixel(0xFFDCDCDCu));
        }
        well->InvalidateTotal(0);
        well->SetUserData(0, 0);
        if (CWidget* placeholder = well->FindByID(kWellPlaceholder))
            placeholder->SetVisibility(1, 0);
    }
    SetName(gCString(), 1, 0);
    SetAuthor(gCString(), 1, 0);
    SetComment(gCString(), 1, 0);
    if (m_pListContent)
        m_pListContent->RemoveChildren(0);
    // The widgets have just been removed, so these pointers must not be used again. With no rows
    // left, PositionListContents also switches off the create button.
    m_aRows.clear();
    return PositionListContents(0, redraw);
}
