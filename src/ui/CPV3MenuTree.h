#pragma once
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include <deque>

// A popup menu made from a named list as the menu bar makes its menus: the
// list's plain items, then a submenu for each item "Title>List name", each
// with the id of its own list. The lists live as long as the tree.
class CPV3MenuTree {
public:
    // False without a list (or past a sane nesting depth).
    bool Build(CTextList* shared, CPV3MenuInfo& info, int depth = 0);

private:
    static constexpr int kMaxDepth = 8;
    std::deque<CTextList> m_aLists;
};
