#pragma once
#include <cstdint>

#include "collections/CPV3ResourceCollection.h"

class gCCmdTarget;

// Adding a file that the user chooses to one category of a collection: the
// choice at a file location, the file tested, copied into the category's
// user folder (never over a file of the same name), the category listed
// again and the owner's notice sent (value: the category UID).
struct SCategoryImport {
    uint32_t nLocation = 0;
    CPV3ResourceCollection::ValidityProc pValid = nullptr;
    // Shown for a failed choice, opening or copy; for a file of the wrong kind.
    uint32_t nStrFailed = 0;
    uint32_t nStrWrongKind = 0;
    int nNotice = 0;
    const void* pSender = nullptr;
};

// 24 without the collection or the category; otherwise 0, also after a
// cancelled choice or a failure, which the user has been shown (16).
int ImportIntoCategory(CPV3ResourceCollection* collection, int32_t categoryUID, const SCategoryImport& how);
