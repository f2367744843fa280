// The scroll bar's type-ahead search over its list's item names.
#include "ui/CPV3ScrollBar.h"
#include "base/ErrorCodes.h"
#include <algorithm>

void CPV3ScrollBar::AddQuickSearchItem(const gCString& name, CWidget* widget)
{
    if (!widget || name.IsEmpty())
        return;
    // Before the first name that is not smaller: found by halves, the list being sorted.
    const auto at = std::lower_bound(m_aQuickSearchItems.begin(), m_aQuickSearchItems.end(), name,
                                     [](const SQuickSearchItem& item, const gCString& key) {
                                         return gCString::CompareStringsNoCase(item.m_sName, key) < 0;
                                     });
    m_aQuickSearchItems.insert(at, SQuickSearchItem{name, widget});
}

void CPV3ScrollBar::ClearQuickSearchList()
{
    m_aQuickSearchItems.clear();
    m_nQuickSearchIndex = -1;
}

// The items are sorted, so the walk stops at the first name that sorts
// after the prefix. A name shorter than the prefix matches on its own
// length, but a later name that begins with the whole prefix wins over it:
// typing a long name reaches it past the shorter names it begins with.
CWidget* CPV3ScrollBar::AddQuickSearchCharacter(const gCString& characters, int ensureVisible, int redraw)
{
    if (m_tQuickSearch.ElapsedMilliSeconds() > kQuickSearchMs) {
        m_sQuickSearch = gCString();
        m_nQuickSearchIndex = -1;
    }
    m_sQuickSearch = m_sQuickSearch + characters;
    int shorter = -1, whole = -1;
    for (int i = std::max(m_nQuickSearchIndex, 0); i < QuickSearchCount() && whole < 0; ++i) {
        const SQuickSearchItem& item = m_aQuickSearchItems[size_t(i)];
        const int64_t n = std::min(item.m_sName.Length(), m_sQuickSearch.Length());
        if (n == 0)
            continue;
        const int order = gCString::CompareStringsNoCase(m_sQuickSearch.GetLeft(n), item.m_sName.GetLeft(n));
        if (order > 0)
            continue;
        if (order < 0)
            break;
        if (n == m_sQuickSearch.Length())
            whole = i;
        else if (shorter < 0)
            shorter = i;
    }
    const int match = whole >= 0 ? whole : shorter;
    CWidget* found = nullptr;
    if (match >= 0 && match != m_nQuickSearchIndex) {
        m_nQuickSearchIndex = match;
        found = m_aQuickSearchItems[size_t(match)].m_pWidget;
        if (ensureVisible)
            EnsureItemVisible(found, redraw);
    }
    m_tQuickSearch.StartTimer();
    return found;
}
