#pragma once
#include "base/gCString.h"
#include <cstdint>

class gCFolderRef;

// The categories of a resource library as the add-to-category dialog
// offers them: the library (a resource collection) implements it.
class CCategoryCatalogue {
public:
    virtual ~CCategoryCatalogue() = default;
    virtual int CatalogueCount() = 0;
    virtual int32_t CatalogueUID(int index) = 0;
    virtual gCString CatalogueName(int index) = 0;
    // The category's folder in the user's library, made when missing: 0,
    // or kErrBadParam when there is no such category.
    virtual int CatalogueFolder(int32_t uid, gCFolderRef& folder) = 0;
    // Whether the category lists an item of the name (without suffix).
    virtual int CatalogueHasItem(int32_t uid, const gCString& name) = 0;
    virtual gCString CatalogueLastCategory() = 0;
    virtual void CatalogueSetLastCategory(const gCString& name) = 0;
    // A new category of the name: 0 or the failure.
    virtual int CatalogueAddCategory(const gCString& name) = 0;
};
