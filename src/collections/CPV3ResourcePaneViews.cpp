// The resource pane's two views: the collection's categories, and the
// files received from each collaboration contact; showing an item by name.
#include "collections/CPV3ResourcePane.h"
#include "app/CCollabContact.h"

#include "app/CHFMApp.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "collections/CPV3ResourceCollection.h"
#include "text/CTextList.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV4TabControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "widgets/CCoWidget.h"
#include "widgets/CWidget.h"
#include <algorithm>

namespace {

// Fills the pane's group and item lists for two views and switches between them. GroupEntries
// yields id and title pairs, from the collection's categories in one view and from the contacts
// the backbone reports in the other. A contact's group id is its own id plus kFirstCategoryGroup,
// and ListReceivedFiles subtracts that again to find the contact's folder. Code that changes the
// view sets m_nDisplayMode first, then updates the group list, then selects a group, because
// GroupEntries picks its source by that mode.
constexpr uint32_t kTabTexts = 123171, kDividerY = 34;
// A received file's preview beside it, not an item.
constexpr char16_t kThumbSuffix[] = u".thumb.jpg";

bool SameName(const gCString& a, const gCString& b)
{
    return gCString::CompareStringsNoCase(a, b) == 0;
}

bool IsThumbnail(const gCString& reference)
{
    gCString suffix;
    suffix = kThumbSuffix;
    // The strict length test keeps a file called just ".thumb.jpg" out of the previews.
    // "cat.thumb.jpg" has 13 characters against the suffix's 10, so its last 10 are compared,
    // ignoring case.
    return reference.Length() > suffix.Length() && SameName(reference.GetRight(suffix.Length()), suffix);
}

} // namespace

std::vector<CResourcePaneContact> CPV3ResourcePane::SharedContacts() const
{
    std::vector<CResourcePaneContact> contacts;
    int32_t count = 0;
    if (gCCmdTarget::GetBackboneData(kDataContactCount, &count, int64_t(sizeof count)) != kErrNone)
        return contacts;
    for (int32_t i = 0; i < count; ++i) {
        // Made anew in each round, so nothing of one contact can carry over into the next.
        CResourcePaneContact contact;
        // A contact without an id is not one to show.
        if (FindContact(kDataContactAt, i, contact) && contact.m_nID != 0)
            contacts.push_back(std::move(contact));
    }
    return contacts;
}

// The id decides what key means: an index with kDataContactAt, a contact's own id with
// kDataContactByID. The backbone answers through the query's pointer, so a pointer that is still
// null counts as not found even when the call succeeds. On failure the caller's contact is left
// untouched.
bool CPV3ResourcePane::FindContact(int id, int32_t key, CResourcePaneContact& contact)
{
    CCollabContactQuery query{key, nullptr};
    if (gCCmdTarget::GetBackboneData(id, &query, int64_t(sizeof query)) != kErrNone || !query.pContact)
        return false;
    contact.m_nID = query.pContact->m_nID;
    contact.m_sName = query.pContact->m_sName;
    contact.m_ReceivedFiles = query.pContact->m_cReceivedFiles;
    return true;
}

std::vector<std::pair<int32_t, gCString>> CPV3ResourcePane::GroupEntries()
{
    std::vector<std::pair<int32_t, gCString>> entries;
    CPV3ResourceCollection* collection = Collection();
    if (!collection)
        return entries;
    if (m_nDisplayMode == kSharedView) {
        // Contacts stay in the order the backbone numbers them; only categories are sorted.
        for (const CResourcePaneContact& contact : SharedContacts())
            entries.emplace_back(contact.m_nID + kFirstCategoryGroup, contact.m_sName);
        return entries;
    }
    std::vector<CPV3ResourceCategory*> categories;
    for (int i = 0; i < collection->CategoryCount(); ++i)
        categories.push_back(collection->CategoryByIndex(i));
    // Stable, so categories that compare equal keep their order in the collection.
    std::stable_sort(categories.begin(), categories.end(), [](CPV3ResourceCategory* a, CPV3ResourceCategory* b) {
        // The comparison takes pointers to the elements, as qsort does, hence the addresses of the
        // two parameters; a negative result puts a first.
        return CPV3ResourceCollection::CategoryAlphaSortProc(&a, &b, 0) < 0;
    });
    for (CPV3ResourceCategory* category : categories)
        entries.emplace_back(category->UID(), category->CategoryName());
    return entries;
}

// The files received from the group's contact, newest listed first: those
// the collection takes, without the previews kept beside them.
void CPV3ResourcePane::ListReceivedFiles(int group)
{
    CPV3ResourceCollection* collection = Collection();
    CResourcePaneContact contact;
    if (!FindContact(kDataContactByID, group - kFirstCategoryGroup, contact) ||
        contact.m_nID != group - kFirstCategoryGroup || !contact.m_ReceivedFiles.IsValid())
        return;
    gCFolderRef folder = contact.m_ReceivedFiles;
    if (collection->AppFolder() && AddAssetRootToFriendFolder(&folder) != kErrHandled) {
        // GetChildFolder writes its result into folder, so the parent is held in a separate object
        // while that happens. When AddAssetRootToFriendFolder returns kErrHandled this step is
        // skipped and the folder is listed as it stands.
        const gCFolderRef received = folder;
        received.GetChildFolder(collection->AppFolder()->Name(), folder);
    }
    gCArray<gCFRef*> files;
    gCArray<gCFolderRef*> folders;
    if (folder.Exists())
        (void)gCFileIO::GetDirectoryContents(folder, &files, &folders);
    // Walks from the end, so three files are added as 2, 1, 0. The file has to be open before
    // IsObjectValid is asked, and the && chain opens only files that exist and are not previews.
    // Entries are appended; nothing already in m_aItems is removed here.
    for (int i = files.GetSize() - 1; i >= 0; --i) {
        gCFRef& file = *files[i];
        gCFile opened;
        if (file.Exists() && !IsThumbnail(file.FileReference()) && opened.Open(&file, kOpenReadOnly) == kErrNone &&
            collection->IsObjectValid(&opened, &file))
            m_aItems.push_back(std::make_unique<gCFRef>(file));
    }
    // Both arrays hold bare pointers that are released here. m_aItems holds its own gCFRef
    // objects, so the deletion does not affect them; an early return added above these loops would
    // leak.
    for (int i = 0; i < files.GetSize(); ++i)
        delete files[i];
    for (int i = 0; i < folders.GetSize(); ++i)
        delete folders[i];
}

int CPV3ResourcePane::EnsureItemOfNameVisible(const gCString& name, int redraw)
{
    for (size_t i = 0; i < m_aItems.size(); ++i) {
        if (!SameName(m_aItems[i]->FileName(), name))
            continue;
        // A tile's user data 0 is its item's index in m_aItems, so tiles and items must be kept in
        // step. An item without a tile does not end the search; a later item of the same name may
        // have one.
        auto tile = std::find_if(m_aTileButtons.begin(), m_aTileButtons.end(),
                                 [&](const auto& b) { return b->Widget()->GetUserData(0) == i; });
        if (tile != m_aTileButtons.end() && m_pPageScrollBar) {
            (void)m_pPageScrollBar->EnsureItemVisible((*tile)->Widget(), redraw);
            return kErrNone;
        }
    }
    // Tells DisplayItem that nothing was shown, so it tries the next group.
    return kErrHandled;
}

int CPV3ResourcePane::DisplayItem(const gCString& itemName, const gCString& groupTitle, int displayMode, int)
{
    if (itemName.IsEmpty() || groupTitle.IsEmpty())
        return kErrBadParam;
    if (displayMode != m_nDisplayMode) {
        m_nDisplayMode = displayMode;
        (void)UpdateGroupList(0);
        if (m_pViewTabs)
            (void)m_pViewTabs->SetTab(displayMode == kSharedView ? 1 : 0, 0);
    }
    // Selecting a group keeps the buttons, but their ids are read first.
    std::vector<int> groups;
    // Titles and buttons are parallel arrays: title i belongs to button i. Titles need not be
    // unique, as two contacts may share a name, so the ids of all matching groups are collected
    // and tried in turn.
    for (size_t i = 0; i < m_aGroupButtons.size(); ++i)
        if (SameName(m_aGroupTitles[i], groupTitle))
            groups.push_back(int(m_aGroupButtons[i]->Widget()->GetUserData(1)));
    for (int group : groups) {
        (void)SelectGroup(group, 0);
        if (EnsureItemOfNameVisible(itemName, 0) == kErrNone)
            break;
    }
    // Also the result when no group held the item; the last group tried then stays selected.
    return kErrNone;
}

int CPV3ResourcePane::SelectDisplayMode(int mode)
{
    m_nDisplayMode = mode;
    (void)UpdateGroupList(0);
    if (mode != kSharedView)
        return SelectGroup(m_nLastOwnGroup, 1);
    CResourcePaneSessionStatus status;
    (void)gCCmdTarget::GetBackboneData(kDataSessionStatus, &status, int64_t(sizeof status));
    // A running session comes first and selects its contact's group: contact 7 gives 7 +
    // kFirstCategoryGroup. Otherwise the last shared group is taken, then the first button, and
    // with no buttons nothing is selected.
    if (status.m_nState >= kSessionRunning)
        return SelectGroup(status.m_nContactID + kFirstCategoryGroup, 1);
    if (m_nLastSharedGroup >= 0)
        return SelectGroup(m_nLastSharedGroup, 1);
    if (!m_aGroupButtons.empty())
        return SelectGroup(int(m_aGroupButtons.front()->Widget()->GetUserData(1)), 1);
    return kErrNone;
}

// The tabs of the two views over the category list, while collaboration is
// on: without them only the collection view is reachable.
int CPV3ResourcePane::SetupViewTabs(CWidget* column)
{
    CWidget* area = CHFMApp::PaintLinkEnabled() ? column->FindByID(kCategoryArea) : nullptr;
    std::unique_ptr<CWidget> strip(area ? CWidget::CreateFromRes(int(kViewTabs), nullptr, nullptr, 1.0f) : nullptr);
    // The strip belongs to the unique_ptr until AddChild succeeds, so a refused strip is deleted
    // here. Only after that is it released to the area.
    if (!strip || area->AddChild(strip.get(), 0) != kErrNone)
        return m_fShowViewTabs = 0;
    CWidget* added = strip.release();
    (void)added->SetMeLowestPriority(0);
    m_pViewTabs = AddTabControl(added, int32_t(kViewTabs), int32_t(kTabTexts), -1, 0, 1);
    if (!m_pViewTabs)
        return m_fShowViewTabs = 0;
    (void)added->SetVisibility(1, 0);
    // The divider is optional: if it cannot be made or added, the tabs are still shown.
    std::unique_ptr<CWidget> divider(CCoWidget::CreateFromRes(int(kDivider), nullptr, nullptr, 1.0f));
    if (divider && area->AddChild(divider.get(), 0) == kErrNone)
        (void)divider.release()->SetYPos(int(kDividerY), 0);
    return m_fShowViewTabs = 1;
}

int CPV3ResourcePane::ViewTabChosen(int index)
{
    // Tabs are recognised by their text's id, not their position, so reordering them does not
    // change what they open.
    const int32_t stringID = m_pViewTabs ? m_pViewTabs->StringIDForTabIndex(index) : -1;
    if (uint32_t(stringID) == kStrSharedTab && m_fShowViewTabs)
        return SelectDisplayMode(kSharedView);
    if (uint32_t(stringID) != kStrCollectionTab)
        return kErrNone;
    m_nDisplayMode = kCollectionView;
    (void)UpdateGroupList(0);
    return SelectGroup(m_nLastOwnGroup, 1);
}
