// The text lists behind the recent-files menu and the filters menu.
#include "app/AppStrings.h"
#include "app/BackboneRecords.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "framework/CAppBase.h"
#include "text/CTextList.h"
#include <memory>

namespace {

// The ids do not fit in a signed int as written, so each is cast; without the cast the fixed int
// type of the enum would refuse the constant.
enum : int {
    kIdRecentCount = int(0xFF0010D2),
    kIdRecentAt = int(0xFF0010D3),
    kIdFilterCategoryCount = int(0xFF0010E6),
    kIdFilterCategoryAt = int(0xFF0010E7),
    kIdFilterAt = int(0xFF0010E8),
    kIdLastFilter = int(0xFF0010E9),
};
// The file at index i in the backbone's list gets the row ID 295 + i, so the first is 295 and the
// third 297.
constexpr int32_t kFirstRecentFileID = 295;
// The value is above the int32_t range and wraps to -1294967270, so it cannot meet the IDs counted
// up from 295.
constexpr int32_t kRecentSeparatorID = int32_t(3000000026u);
constexpr uint32_t kSeparatorString = 3001000509u;
constexpr uint32_t kClearRecentString = 3001000010u;
constexpr uint32_t kRedoFilterString = 3001000258u;
constexpr uint32_t kSubMenuPrefixString = 280;
constexpr int32_t kFixedFilterEntries = 100012;
constexpr int32_t kAdjustmentEntries = 100018;
constexpr int32_t kSubMenuResourceBase = 0x17000000;

gCString Literal(const char16_t* text)
{
    gCString s;
    s = text;
    return s;
}

// The sub-menu's list of that name in the shared pool, made (and pooled)
// when there is none; null when it cannot be pooled.
CTextList* SubMenuList(CAppBase& app, const gCString& name, int32_t category)
{
    if (auto* pooled = static_cast<CTextList*>(app.FindResourceByName(kResourcePoolTextLists, name)))
        return pooled;
    // The unique_ptr keeps the list until the pool has accepted it: a failed Add frees it on
    // return, and release() after a successful one leaves the pool's pointer valid. Category 2
    // gets resource ID 0x17000002.
    auto list = std::make_unique<CTextList>();
    list->SetResourceID(uint32_t(kSubMenuResourceBase + category));
    list->SetResourceName(name);
    if (app.ResourcePool(kResourcePoolTextLists).Add(list.get()) != kErrNone)
        return nullptr;
    return list.release();
}

} // namespace

int CHFMApp::PopulateMRUList(CTextList* pList)
{
    if (!pList)
        return 0;
    // Starts at zero so that a query that fills in nothing gives a list with no file rows.
    int32_t count = 0;
    GetBackboneData(kIdRecentCount, &count, sizeof count);
    pList->Clear();
    for (int32_t i = 0; i < count; ++i) {
        SRecentFileAt at;
        at.nIndex = i;
        GetBackboneData(kIdRecentAt, &at, sizeof at);
        gCFRef file;
        file.SetFileReference(at.sText);
        gCString name = file.FullName();
        TrimBlanks(name);
        // A ">" in a menu text names a submenu: a file name shows a look-alike.
        name.Replace(Literal(u">"), Literal(u"\u203A"));
        // A blank name gets no row, but the IDs still follow the index: with entry 1 blank,
        // entries 0 and 2 keep 295 and 297. The returned count includes the skipped entries.
        if (!name.IsEmpty())
            pList->Add(name, kFirstRecentFileID + i);
    }
    if (count > 0)
        pList->Add(AppEntry(kSeparatorString), kRecentSeparatorID);
    pList->Add(AppEntry(kClearRecentString), int32_t(kClearRecentString));
    return count;
}

// Replaces the marks ">", "*" and "+" in a filter's name before it becomes a menu row, working on
// a copy: "A>B*" becomes "A Bo". A ">" left in would make the row name a submenu.
gCString CHFMApp::FilterMenuText(const gCString& name)
{
    gCString text = name;
    text.Replace(Literal(u">"), Literal(u" "));
    text.Replace(Literal(u"*"), Literal(u"o"));
    text.Replace(Literal(u"+"), Literal(u"-"));
    return text;
}

int CHFMApp::PopulatePluginList(CTextList* pList)
{
    if (!pList)
        return 0;
    pList->Clear();
    pList->GetFromRes(kFixedFilterEntries, &AppResourceFile(), &AppResourceIndex(), &StringTable());
    const int32_t categories = AddPluginFilters(pList);
    // The program's own adjustments follow the plug-ins' filters.
    CTextList adjustments;
    adjustments.GetFromRes(kAdjustmentEntries, &AppResourceFile(), &AppResourceIndex(), &StringTable());
    // The separator is added only when there are rows on both sides of it, so it neither opens nor
    // ends the list.
    if (adjustments.GetCount() > 0 && pList->GetCount() > 0)
        pList->Add(AppEntry(kSeparatorString), int32_t(kSeparatorString));
    for (int32_t i = 0; i < adjustments.GetCount(); ++i)
        pList->Add(adjustments.GetTextByIndex(i), adjustments.ID(i));
    return categories;
}

// Adds one submenu row per category that has visible filters, then the redo row. The result is the
// backbone's category count, skipped ones included; without a plug-in module it is 0 and the list
// is left as it was.
int32_t CHFMApp::AddPluginFilters(CTextList* pList)
{
    const CHFMBackbone* backbone = CHFMBackbone::Registered();
    if (!backbone || !backbone->Module(CHFMBackbone::kPlugins))
        return 0;
    int32_t categories = 0, lastFilter = -1;
    GetBackboneData(kIdFilterCategoryCount, &categories, sizeof categories);
    GetBackboneData(kIdLastFilter, &lastFilter, sizeof lastFilter);
    gCString redo = AppEntry(kRedoFilterString);
    const gCString prefix = AppEntry(kSubMenuPrefixString);
    for (int32_t c = 0; c < categories; ++c) {
        SFilterCategoryAt category;
        category.nCategory = c;
        GetBackboneData(kIdFilterCategoryAt, &category, sizeof category);
        if (category.sName.IsEmpty())
            continue;
        // This one name is both the pool key of the submenu's list and the text after ">" in the
        // category's row. The two must stay identical, or the row would name a list that is not in
        // the pool.
        const gCString subName = prefix + (u"_" + category.sName);
        CTextList* sub = SubMenuList(*this, subName, c);
        if (!sub)
            continue;
        // A pooled list still holds the rows of an earlier call, which would otherwise appear
        // twice.
        sub->Clear();
        for (int32_t e = 0; e < category.nCount; ++e) {
            SFilterAt filter;
            filter.nCategory = c;
            filter.nEntry = e;
            GetBackboneData(kIdFilterAt, &filter, sizeof filter);
            if (filter.sName.IsEmpty() || filter.fHidden)
                continue;
            sub->Add(FilterMenuText(filter.sName), filter.nID);
            // The redo row takes on the last used filter's name, unaltered by FilterMenuText. With
            // no match, as when lastFilter stays -1 and no filter has that ID, the row keeps its
            // plain text.
            if (filter.nID == lastFilter)
                redo = redo + (u":  " + filter.sName);
        }
        // A category whose filters are all hidden or unnamed gets no row. Row IDs start at 1, so
        // category 0 gets 1, and skipped categories leave gaps.
        if (sub->GetCount() > 0)
            pList->Add(category.sName + (u">" + subName), c + 1);
    }
    if (pList->GetCount() > 0)
        pList->Add(AppEntry(kSeparatorString), int32_t(kSeparatorString));
    pList->Add(redo, int32_t(kRedoFilterString));
    return categories;
}
