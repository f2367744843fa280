/*
 * Turns a shared text list into a menu tree: Build copies plain entries into a list kept in
 * m_aLists and calls itself for each entry that splits at ">" into a title and the name of another
 * list.
 */
#include "ui/CPV3MenuTree.h"
#include "base/ErrorCodes.h"
#include "app/AppStrings.h"

bool CPV3MenuTree::Build(CTextList* shared, CPV3MenuInfo& info, int depth)
{
    if (!shared || depth > kMaxDepth)
        return false;
    info.m_nMenuID = shared->ResourceID();
    CPV3MenuManager::HandleSpecialCaseConstruction(int32_t(info.m_nMenuID), *shared);
    // The recursion adds to m_aLists while items and m_pTextList still refer to this element, so
    // the container must not move its elements as it grows.
    CTextList& items = m_aLists.emplace_back();
    info.m_pTextList = &items;
    for (int i = 0; i < shared->GetCount(); ++i) {
        gCString title, name;
        const gCString text = shared->GetTextByIndex(i);
        if (text.SplitString(title, name, TextOf(u">"), 0) != kErrNone) {
            items.Add(text, shared->ID(i));
            continue;
        }
        CPV3MenuInfo submenu;
        submenu.m_sTitle = title;
        if (Build(CTextList::CreateSharedFromRes(name), submenu, depth + 1))
            info.m_aSubmenus.push_back(std::move(submenu));
    }
    return true;
}
