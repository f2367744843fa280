#pragma once
// The categories of a collection that hold files: each makes a submenu of
// the collection's menus, the library's own ahead of those a test writes.
#include "base/ErrorCodes.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include <cstdint>

inline uint32_t FilledCategories(CPV3ResourceCollection& collection)
{
    if (collection.UpdateCategoryLists() != kErrNone)
        return 0;
    uint32_t count = 0;
    for (int i = 0; i < collection.CategoryCount(); ++i)
        count += collection.CategoryByIndex(i)->ObjectCount() > 0 ? 1 : 0;
    return count;
}
