/*
 * Adapts a resource collection to the interface that the sticker code works with: calls name a
 * category by UID, the category is looked up and the work is forwarded to it. A UID that finds no
 * category gives null, 0, an empty name or kErrBadParam, according to the call. InstallLayer
 * registers Make, and an item's selection comes back through SelectItem to the procedure stored
 * from the setup.
 */
#include "collections/CStickerCollection.h"

#include "base/ErrorCodes.h"
#include "stickers/CStickerManager.h"

void CStickerCollection::InstallLayer() { IStickerCollection::InstallMaker(&Make); }

std::unique_ptr<IStickerCollection> CStickerCollection::Make(const SSetup& setup)
{
    auto collection = std::make_unique<CStickerCollection>();
    collection->SetAllowDuplicates(0);
    collection->SetValidityProc(setup.m_pValidity);
    // Kept in the object because the base class is given the static SelectItem, which finds it
    // again through the collection it is passed.
    collection->m_pSelectItem = setup.m_pSelectItem;
    collection->SetSelectItemProc(&SelectItem);
    // When setup fails, the half-made collection is destroyed on return, so a caller has to test
    // for null.
    if (collection->SetupCollection(0, setup.m_pOwner, setup.m_pAppFolder, setup.m_pUserFolder, 1,
                                    setup.m_nPersistencyID) != kErrNone)
        return nullptr;
    return collection;
}

CPV3ResourceCollection* CStickerCollection::Shared()
{
    CStickerManager* manager = CStickerManager::Current();
    // Null also when the manager's collection is of another class.
    return manager ? dynamic_cast<CStickerCollection*>(manager->Collection()) : nullptr;
}

int CStickerCollection::SelectItem(CPV3ResourceCollection* collection, int categoryUID, int index)
{
    auto* stickers = dynamic_cast<CStickerCollection*>(collection);
    if (!stickers || !stickers->m_pSelectItem)
        return kErrBadParam;
    return stickers->m_pSelectItem(stickers, categoryUID, index);
}

int32_t CStickerCollection::CategoryUID(int index)
{
    const CPV3ResourceCategory* category = CategoryByIndex(index);
    return category ? category->UID() : -1;
}

int CStickerCollection::ObjectCount(int32_t categoryUID)
{
    CPV3ResourceCategory* category = CategoryByUID(categoryUID);
    return category ? category->ObjectCount() : 0;
}

gCFolderRef* CStickerCollection::ObjectFolder(int32_t categoryUID, int index)
{
    CPV3ResourceCategory* category = CategoryByUID(categoryUID);
    return category ? category->FolderForObject(index) : nullptr;
}

gCFolderRef* CStickerCollection::UserFolder(int32_t categoryUID)
{
    CPV3ResourceCategory* category = CategoryByUID(categoryUID);
    return category ? category->CategorySynonym(1) : nullptr;
}

int CStickerCollection::ReadCategoryContents(int32_t categoryUID)
{
    CPV3ResourceCategory* category = CategoryByUID(categoryUID);
    return category ? category->InitialiseCategoryContents(0) : int(kErrBadParam);
}

gCString CStickerCollection::CategoryName(int32_t categoryUID)
{
    const CPV3ResourceCategory* category = CategoryByUID(categoryUID);
    return category ? category->CategoryName() : gCString();
}
