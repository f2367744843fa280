// The collection as popup submenus: one per category that has objects.
#include "collections/CPV3ResourceCollection.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"

namespace {

// Builds a popup submenu for each category with objects, as far as the menu ids reach, and turns a
// chosen menu and item id back into a category and index. The registrations in m_aCollectionMenus
// serve both directions, so a choice can be resolved only until they are cleared or rebuilt.
constexpr uint32_t kDividerItem = 3000000026u;

bool EndsWithSeparator(const CTextList& list)
{
    // The list must not be empty; the caller checks that first.
    const int32_t last = list.ID(list.GetCount() - 1);
    return uint32_t(last) == kDividerItem || uint32_t(last) == CPV3MenuManager::kSeparatorItem;
}

} // namespace

int CPV3ResourceCollection::GenerateCollectionMenu(CPV3MenuInfo& info)
{
    ClearCollectionMenus();
    if (!info.m_pTextList)
        return kErrBadParam;
    EnsureLists();
    CTextList& list = *info.m_pTextList;
    if (list.GetCount() > 0 && !EndsWithSeparator(list))
        (void)list.Add(TextOf(u"-"), int32_t(CPV3MenuManager::kSeparatorItem));
    uint32_t menuID = kFirstSubmenuID;
    for (auto& category : m_aCategories) {
        const int count = category->ObjectCount();
        // Categories beyond the last submenu id are left out.
        if (count == 0 || menuID > kLastSubmenuID)
            continue;
        auto items = std::make_unique<CTextList>();
        // The id carries the index: item 3 gets kFirstItemID + 3, and SelectMenuItem subtracts it
        // again.
        for (int i = 0; i < count; ++i)
            (void)items->Add(category->ObjectFileByIndex(i)->FileName(), kFirstItemID + i);
        CPV3MenuInfo submenu;
        // A raw pointer: the list itself is owned by m_aCollectionMenus and must outlive the menu.
        submenu.m_pTextList = items.get();
        submenu.m_nMenuID = menuID;
        submenu.m_sTitle = category->CategoryName();
        info.m_aSubmenus.push_back(std::move(submenu));
        m_aCollectionMenus.push_back({menuID++, category->UID(), std::move(items)});
    }
    return kErrNone;
}

void CPV3ResourceCollection::ClearCollectionMenus()
{
    m_aCollectionMenus.clear();
}

int32_t CPV3ResourceCollection::CategoryUIDForMenu(uint32_t menuID) const
{
    for (const SRegisteredMenu& menu : m_aCollectionMenus)
        if (menu.nMenuID == menuID)
            return menu.nCategoryUID;
    return -1;
}

int CPV3ResourceCollection::SelectMenuItem(uint32_t menuID, uint32_t itemID)
{
    const int32_t uid = CategoryUIDForMenu(menuID);
    if (uid < 0 || itemID < uint32_t(kFirstItemID))
        return kErrBadParam;
    return SelectItem(uid, int(itemID) - kFirstItemID);
}
