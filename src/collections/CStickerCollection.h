#pragma once
#include <memory>

#include "collections/CPV3ResourceCollection.h"
#include "stickers/IStickerCollection.h"

class CStickerManager;

// The sticker library as a resource collection: the categories of the
// application's and the user's sticker folders, holding the sheet files.
// The sticker manager makes and keeps it; the sticker panes show it.
class CStickerCollection : public CPV3ResourceCollection, public IStickerCollection {
public:
    // The sticker manager makes its collections from now on.
    static void InstallLayer();
    static std::unique_ptr<IStickerCollection> Make(const SSetup& setup);
    // The running sticker manager's collection, or null.
    static CPV3ResourceCollection* Shared();

    int Rescan() override { return RescanCollection(); }
    int CategoryCount() override { return CPV3ResourceCollection::CategoryCount(); }
    int32_t CategoryUID(int index) override;
    bool HasCategory(int32_t categoryUID) override { return CategoryByUID(categoryUID) != nullptr; }
    gCString CategoryName(int32_t categoryUID) override;
    int ObjectCount(int32_t categoryUID) override;
    gCFRef* Object(int32_t categoryUID, int index) override { return ItemByUID(categoryUID, index); }
    gCFolderRef* ObjectFolder(int32_t categoryUID, int index) override;
    gCFolderRef* UserFolder(int32_t categoryUID) override;
    int ReadCategoryContents(int32_t categoryUID) override;
    int32_t CategoryNamed(const gCString& name) override
    {
        if (CategoryUIDByName(name) < 0)
            (void)AddCategory(name, 0);
        return CategoryUIDByName(name);
    }
    int AddFavourite(const gCFRef& file) override { return CPV3ResourceCollection::AddFavourite(&file, 1); }
    int WritePersistencyData(gCStream* stream) override { return CPV3ResourceCollection::WritePersistencyData(stream); }

private:
    // The collection's item procedure handing the choice to the manager's.
    static int SelectItem(CPV3ResourceCollection* collection, int categoryUID, int index);

    IStickerCollection::SelectItemProc m_pSelectItem = nullptr;
};
