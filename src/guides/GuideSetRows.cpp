/*
 * Keeps the manager's rows in name order and checks the names typed for them. Compare defines both
 * the order and what counts as the same name, so InsertionIndex and NameTaken cannot disagree.
 */
#include "guides/GuideSetRows.h"
#include "app/AppStrings.h"
#include <algorithm>
#include <cwctype>

namespace GuideSetRows {

int Compare(const gCString& a, const gCString& b)
{
    const std::string left = a.Utf8(), right = b.Utf8();
    // Only ASCII letters are folded; other UTF-8 bytes compare by value, so accented letters
    // differ by case. A name that is a prefix of another sorts first: "Grid" comes before "grid
    // 2".
    const auto lower = [](unsigned char c) { return c < 0x80 ? std::tolower(c) : int(c); };
    const size_t n = std::min(left.size(), right.size());
    for (size_t i = 0; i < n; ++i) {
        const int l = lower(static_cast<unsigned char>(left[i])), r = lower(static_cast<unsigned char>(right[i]));
        if (l != r)
            return l < r ? -1 : 1;
    }
    return left.size() == right.size() ? 0 : left.size() < right.size() ? -1 : 1;
}

size_t InsertionIndex(const std::vector<SGuideSetRow>& rows, const gCString& name)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (Compare(rows[i].sName, name) > 0)
            return i;
    return rows.size();
}

void Insert(std::vector<SGuideSetRow>& rows, SGuideSetRow row)
{
    // The index is found before the row is moved from, while its name is still intact.
    const size_t at = InsertionIndex(rows, row.sName);
    rows.insert(rows.begin() + std::ptrdiff_t(at), std::move(row));
}

SGuideSetRow* Find(std::vector<SGuideSetRow>& rows, int32_t id)
{
    for (SGuideSetRow& row : rows)
        if (row.nID == id)
            return &row;
    return nullptr;
}

bool NameTaken(const std::vector<SGuideSetRow>& rows, int32_t id, const gCString& name)
{
    return std::any_of(rows.begin(), rows.end(),
                       [&](const SGuideSetRow& row) { return row.nID != id && Compare(row.sName, name) == 0; });
}

gCString CleanName(const gCString& typed)
{
    // Trimmed before the cut, so leading blanks do not use up the 64.
    gCString name = typed.GetTrim(TextOf(u" \t\r\n"));
    return name.GetLeft(kMaxNameLength);
}

} // namespace GuideSetRows
