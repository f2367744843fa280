// The resource pane's group column: the fixed groups, one button per
// category, the group popup list of the folded pane, and choosing a group.
#include "collections/CPV3ResourcePane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3ResourceCollection.h"
#include "framework/CAppBase.h"
#include "raster/CColourSpace.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "widgets/CCoWidget.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

// A button's rollover opacity while its group is not the chosen one, and while it is locked as the
// chosen one. HighlightGroup switches a button between the two.
constexpr float kRestRollover = 90.0f, kLockedRollover = 200.0f;
constexpr int32_t kBlendMode = 5;

// Takes the eight bits at the shift and scales them to 0..1, the range the conversion to HLS works
// on: a byte of 0xD0 gives 208 / 255, about 0.82.
float Channel(CPixel colour, int shift)
{
    return float((colour.m_nValue >> shift) & 0xFF) / 255.0f;
}

} // namespace

// A tint that is too pale or too weakly saturated gives way to grey. Categories also refuse dark
// tints, which fixed groups keep: for 0x000080 the lightness is about 0.25 and the saturation 1,
// so a fixed group's button stays blue while a category's turns grey.
CPixel CPV3ResourcePane::GroupButtonColour(CPixel tint, int fixed)
{
    float h = 0, l = 0, s = 0;
    CColourSpace::RGBtoHLS(Channel(tint, 16), Channel(tint, 8), Channel(tint, 0), h, l, s);
    const bool grey = fixed ? (l > 0.95f || s < 0.3f) : (l < 0.5f || l > 0.95f || s < 0.2f);
    return grey ? CPixel(kGreyButton) : tint;
}

// The caller owns the button returned and must put it in a smart pointer or a list of them. Null
// means that the widget was missing or the set-up failed; in the latter case the button is already
// freed here.
CPV5BorderlessButton* CPV3ResourcePane::BindButton(CWidget* widget, float rollover)
{
    auto button = std::make_unique<CPV5BorderlessButton>();
    if (!widget || button->SetupRoot(widget, this, 0, -1) != kErrNone)
        return nullptr;
    button->m_rRolloverOpacity = rollover;
    return button.release();
}

// A group button's resource in the parent: the button widget carries the
// group id, the label the title.
CWidget* CPV3ResourcePane::MakeGroupResource(CWidget* parent, int32_t groupID, const gCString& title, CPixel colour)
{
    std::unique_ptr<CWidget> resource(CCoWidget::CreateFromRes(int(kGroupButtonResource), nullptr, nullptr, 1.0f));
    CWidget* button = resource ? resource->FindByID(kGroupButton) : nullptr;
    // The button is looked up before the resource joins the parent, so a resource without one is
    // dropped and leaves the parent unchanged.
    if (!button || parent->AddChild(resource.get(), 0) != kErrNone)
        return nullptr;
    // From here the parent owns the resource; until AddChild succeeded, the smart pointer had to
    // free it.
    CWidget* made = resource.release();
    (void)button->SetUserData(1, uint64_t(int64_t(groupID)));
    if (auto* fill = dynamic_cast<CCoWidget*>(button)) {
        fill->SetClientColour(colour, 0);
        (void)fill->SetBlendMode(kBlendMode, 0);
    }
    if (auto* label = dynamic_cast<CTxWidget*>(made->FindByID(kGroupTitle))) {
        (void)label->SetText(title, 0, 0);
        (void)CPV5Label::FitTextToWidget(label, kTitlePointSize, CPV5Label::kMinimumSize, 0);
    }
    return made;
}

// Stacks the new button at the area's present height, then grows the area to one past the button's
// bottom. If that bottom is at 40, the area becomes 41 high and the next fixed group starts at 41.
int CPV3ResourcePane::AddFixedGroup(int32_t groupID, uint32_t titleStringID)
{
    CWidget* column = Content() ? Content()->FindByID(kGroupColumn) : nullptr;
    if (!column)
        return kErrCreateObject;
    CWidget* area = column->FindByID(kFixedGroupArea);
    if (!area) {
        std::unique_ptr<CWidget> made(CWidget::CreateFromRes(int(kFixedGroupArea), nullptr, nullptr, 1.0f));
        if (!made || column->AddChild(made.get(), 0) != kErrNone)
            return kErrCreateObject;
        area = made.release();
    }
    const gCString title = AppString(titleStringID);
    CWidget* resource = MakeGroupResource(area, groupID, title, GroupButtonColour(Tint(), 1));
    if (!resource)
        return kErrCreateObject;
    // Slot 1 already holds the group id, which highlighting and the popup list read. Slot 2 keeps
    // the title's string id, from which PopulateGroupPopupList fetches the text again.
    CWidget* widget = resource->FindByID(kGroupButton);
    (void)widget->SetUserData(0, uint64_t(groupID));
    (void)widget->SetUserData(2, titleStringID);
    std::unique_ptr<CPV5BorderlessButton> button(BindButton(widget, kRestRollover));
    // Without a bound button the resource comes out of the area again, before the area's height
    // has changed, so the next group is not pushed down.
    if (!button) {
        (void)area->RemoveChild(resource, 0);
        return kErrCreateObject;
    }
    m_aFixedGroupButtons.push_back(std::move(button));
    (void)resource->SetPosition(0, area->Height(), 0);
    (void)area->SetSize(area->Width(), resource->Rect().bottom + 1, 0);
    // The category area gives the fixed groups the room they take.
    if (CWidget* categories = column->FindByID(kCategoryArea)) {
        categories->Positioner().m_rHeight = float(area->UIHeight() + 10);
        (void)categories->RecalcSizePosition(0);
    }
    if (m_pGroupScrollBar)
        (void)m_pGroupScrollBar->RebuildContents(0);
    return kErrNone;
}

// Rebuilds the category or contact buttons from scratch; the fixed groups stay. The new buttons
// start unhighlighted, so the chosen group shows as such only after HighlightGroup has run again,
// which SelectGroup sees to.
int CPV3ResourcePane::UpdateGroupList(int redraw)
{
    if (!m_pGroupListContent)
        return kErrNone;
    // The button objects are bound to the widgets in the list, so they go before those widgets are
    // removed.
    m_aGroupButtons.clear();
    m_aGroupTitles.clear();
    (void)m_pGroupListContent->RemoveChildren(0);
    CPV3ResourceCollection* collection = Collection();
    // Categories are made in the collection view only.
    if (CPV3Control* create = GetControl(int32_t(kCreateCategoryButton)))
        (void)create->SetActive(collection && m_nDisplayMode == kCollectionView ? 1 : 0, 1, 0);
    int y = 0;
    const CPixel colour = GroupButtonColour(Tint(), 0);
    const std::vector<std::pair<int32_t, gCString>> entries = GroupEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        CWidget* resource = MakeGroupResource(m_pGroupListContent, entries[i].first, entries[i].second, colour);
        // An entry whose resource can't be made leaves no gap, as y only moves on for a resource
        // that was placed.
        if (!resource)
            continue;
        (void)resource->SetPosition(0, y, 0);
        y = resource->Rect().bottom + 1;
        // For these buttons slot 0 is the entry's position in the list, not the group id as with
        // fixed groups. Code that needs the id must read slot 1.
        CWidget* widget = resource->FindByID(kGroupButton);
        (void)widget->SetUserData(0, i);
        if (CPV5BorderlessButton* button = BindButton(widget, kRestRollover)) {
            // Button and title are added together, so that the same index fits both vectors.
            m_aGroupButtons.emplace_back(button);
            m_aGroupTitles.push_back(entries[i].second);
        }
    }
    ApplyGroupLighting(LightingMode(), kShadeDark);
    if (GroupPopup() && m_fCollapsed)
        (void)PopulateGroupPopupList();
    (void)m_pGroupListContent->SetPosition(m_pGroupListContent->Rect().left, 0, 0);
    (void)m_pGroupListContent->SetSize(m_pGroupListContent->Width(), y, 0);
    // The grip is set only now because the content has just been moved to the top and given its
    // new height.
    if (m_pGroupScrollBar) {
        m_pGroupScrollBar->SetGripSize(0);
        m_pGroupScrollBar->SetGripPos(0);
    }
    if (redraw && Content())
        Content()->PassRedraw();
    return kErrNone;
}

CPV3PopupListControl* CPV3ResourcePane::GroupPopup() const
{
    return m_pGroupPopup;
}

// Fills the text list kept in the application's pool under the panel's id, making it on first use.
// Each entry's id, the divider's apart, is a group id: fixed groups first, then the contacts or
// the categories, depending on the view.
int CPV3ResourcePane::PopulateGroupPopupList()
{
    if (!CAppBase::m_pApp)
        return kErrNone;
    auto* list = dynamic_cast<CTextList*>(CAppBase::m_pApp->FindResourceByID(kResourcePoolTextLists, uint32_t(m_nPanelID)));
    if (!list) {
        auto made = std::make_unique<CTextList>();
        made->SetResourceID(uint32_t(m_nPanelID));
        if (CAppBase::m_pApp->ResourcePool(kResourcePoolTextLists).Add(made.get()) != kErrNone)
            return kErrCreateObject;
        // The pool has accepted the list, so ownership is given up here; a refused list is freed
        // on return.
        list = made.release();
    }
    (void)list->Clear();
    for (const auto& button : m_aFixedGroupButtons)
        (void)list->Add(AppString(uint32_t(button->Widget()->GetUserData(2))),
                        int32_t(button->Widget()->GetUserData(1)));
    if (list->GetCount() > 0)
        (void)list->Add(AppString(CPV3MenuManager::kSeparatorItem), int32_t(kStrDivider));
    CPV3ResourceCollection* collection = Collection();
    if (m_nDisplayMode == kSharedView) {
        // Contact ids are shifted clear of the fixed group ids: contact 7 becomes group 1007.
        for (const CResourcePaneContact& contact : SharedContacts())
            (void)list->Add(contact.m_sName, contact.m_nID + kFirstCategoryGroup);
        return kErrNone;
    }
    for (int i = 0; collection && i < collection->CategoryCount(); ++i)
        (void)list->Add(collection->CategoryNameByIndex(i), collection->CategoryByIndex(i)->UID());
    return kErrNone;
}

// Group ids below 1000 stand for another group: the current one, or the
// favourites when there are any, else the first category. -1: none.
int CPV3ResourcePane::ResolveGroup(int group)
{
    // This comes first because the current group may itself still be kGroupDefault, its initial
    // value, and must then be resolved further.
    if (group == kGroupCurrent)
        group = m_nCurrentGroup;
    if (group != kGroupDefault)
        return group;
    // Used without a null check: SelectGroup makes sure that there is a collection before it
    // calls.
    CPV3ResourceCollection* collection = Collection();
    if (collection->Favourites().ObjectCount() > 0)
        return kGroupFavourites;
    CPV3ResourceCategory* first = collection->CategoryByIndex(0);
    return first ? first->UID() : -1;
}

// Goes through both button lists, so choosing a category also releases a fixed group and the
// reverse. An id that no button carries leaves them all unlocked.
void CPV3ResourcePane::HighlightGroup(int group)
{
    for (const auto* buttons : {&m_aGroupButtons, &m_aFixedGroupButtons})
        for (const auto& button : *buttons) {
            if (int64_t(button->Widget()->GetUserData(1)) == group) {
                button->m_rRolloverOpacity = kLockedRollover;
                (void)button->LockState(1, 0, 0);
            } else {
                button->m_rRolloverOpacity = kRestRollover;
                (void)button->UnlockState();
            }
        }
}

// Replaces the page's items with the group's own. A category UID the collection doesn't know
// leaves the list empty.
void CPV3ResourcePane::ListGroupItems(int group)
{
    m_aItems.clear();
    CPV3ResourceCollection* collection = Collection();
    if (group == kGroupFavourites) {
        CPV3ResourceCategory& favourites = collection->Favourites();
        for (int i = 0; i < favourites.ObjectCount(); ++i)
            m_aItems.push_back(std::make_unique<gCFRef>(*favourites.ObjectFileByIndex(i)));
    } else if (group < kFirstCategoryGroup) {
        (void)UpdateLocalGroupContents(group);
    } else if (m_nDisplayMode == kSharedView) {
        // The view is tested before the category lookup because the ids overlap: 1005 is contact 5
        // in this view but may be a category's UID in the other.
        ListReceivedFiles(group);
    } else if (CPV3ResourceCategory* category = collection->CategoryByUID(group)) {
        (void)category->InitialiseCategoryContents(0);
        // The count is read after the category's contents have been initialised, so the order of
        // these two steps matters.
        for (int i = 0; i < category->ObjectCount(); ++i)
            m_aItems.push_back(std::make_unique<gCFRef>(*category->ObjectFileByIndex(i)));
        // Only a real category is remembered as the last one; favourites, other fixed groups and
        // contacts leave the collection's record alone.
        collection->SetLastCategoryByName(category->CategoryName());
    }
}

void CPV3ResourcePane::InsertItem(size_t at, const gCFRef& item)
{
    // An index past the end is cut to the size, so 5 in a list of three items appends. The list
    // holds its own copy of the item.
    m_aItems.insert(m_aItems.begin() + std::ptrdiff_t(std::min(at, m_aItems.size())), std::make_unique<gCFRef>(item));
}

// Resolves the id, marks the button, lists the items, then builds the page from them. The steps
// inside pass 0 for redraw, so one redraw at the end covers them.
int CPV3ResourcePane::SelectGroup(int group, int redraw)
{
    CPV3ResourceCollection* collection = Collection();
    if (!collection)
        return UpdatePageContents(-1, redraw);
    group = ResolveGroup(group);
    // There is neither a favourite nor a category to fall back on; the group shown before stays.
    if (group < 0)
        return kErrNone;
    if (m_pGroupPopup && m_fCollapsed && collection->CategoryByUID(group))
        (void)m_pGroupPopup->SetValueByID(group, 0);
    HighlightGroup(group);
    // Listing clears the old items, so it has to precede AddSpecialGroupContents, whose insertions
    // would otherwise be lost.
    ListGroupItems(group);
    (void)AddSpecialGroupContents(group);
    (void)EnsureGroupVisible(group, 0);
    // Until this point CurrentGroup() still gives the previous group. The hooks that fill the list
    // run earlier and must rely on their argument; LocalGroupSelected already sees the new one.
    m_nDisplayedGroup = m_nCurrentGroup = group;
    (m_nDisplayMode == kSharedView ? m_nLastSharedGroup : m_nLastOwnGroup) = group;
    (void)UpdatePageContents(group, 0);
    (void)LocalGroupSelected(group);
    if (redraw && Content())
        Content()->PassRedraw();
    return kErrNone;
}

// Scrolls the list just far enough to show the group's row. Fixed groups are not in the searched
// list, so for them nothing moves.
int CPV3ResourcePane::EnsureGroupVisible(int group, int redraw)
{
    auto found = std::find_if(m_aGroupButtons.begin(), m_aGroupButtons.end(),
                              [&](const auto& b) { return int64_t(b->Widget()->GetUserData(1)) == group; });
    if (found == m_aGroupButtons.end() || !m_pGroupListHolder || !m_pGroupListContent)
        return kErrNone;
    // The row's place in the list is that of the button's parent, the resource. Adding the
    // content's top turns it into holder coordinates.
    const gCRect row = (*found)->Widget()->Parent()->Rect();
    const int top = row.top + m_pGroupListContent->Rect().top;
    const int bottom = row.bottom + m_pGroupListContent->Rect().top;
    int shift = top < 0 ? -top : 0;
    // With a holder 200 high, the content at 0 and a row from 230 to 260, the shift is 200 - 260 =
    // -60 and the row ends up at 170 to 200. For a row taller than the holder this test overrides
    // the one above, so its bottom edge is the one aligned.
    if (bottom + shift > m_pGroupListHolder->Height())
        shift = m_pGroupListHolder->Height() - bottom;
    if (shift == 0)
        return kErrNone;
    (void)m_pGroupListContent->SetYPos(m_pGroupListContent->Rect().top + shift, 0);
    if (m_pGroupScrollBar)
        m_pGroupScrollBar->SetGripPos(redraw);
    return kErrNone;
}
