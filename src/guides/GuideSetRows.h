#pragma once
#include "base/gCString.h"
#include <cstdint>
#include <vector>

// The rows of the guide set manager: one per named saved set, sorted by
// name without regard to case, sets of equal names in the painting's order.
struct SGuideSetRow {
    int32_t nID = -1;
    gCString sName;
};

namespace GuideSetRows {

// The longest name a set takes; longer ones are cut.
constexpr int64_t kMaxNameLength = 64;

// Names compared without regard to case: below 0, 0 or above 0.
int Compare(const gCString& a, const gCString& b);
// Where a row of the name goes: before the first row whose name compares greater.
size_t InsertionIndex(const std::vector<SGuideSetRow>& rows, const gCString& name);
void Insert(std::vector<SGuideSetRow>& rows, SGuideSetRow row);
// The row of the set, or null.
SGuideSetRow* Find(std::vector<SGuideSetRow>& rows, int32_t id);
// Whether another set's row has the name (without regard to case).
bool NameTaken(const std::vector<SGuideSetRow>& rows, int32_t id, const gCString& name);
// A name the user typed, as a set keeps it: trimmed of white space and cut
// to the longest name; empty when nothing is left.
gCString CleanName(const gCString& typed);

} // namespace GuideSetRows
