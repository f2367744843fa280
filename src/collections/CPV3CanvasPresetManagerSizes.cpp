// The canvas preset manager as the size entries' library of size presets:
// the preset files of its size preset collection as menus, read and written.
#include "collections/CPV3CanvasPresetManager.h"

#include "base/ErrorCodes.h"
#include "collections/CPV3SizePreset.h"

int CPV3CanvasPresetManager::AddPresetMenus(CPV3MenuInfo& info)
{
    if (!m_pSizePresetCollection)
        return kErrNone;
    // The folders may have changed since the last menu.
    (void)m_pSizePresetCollection->RescanCollection();
    return m_pSizePresetCollection->GenerateCollectionMenu(info);
}

void CPV3CanvasPresetManager::EndPresetMenus()
{
    if (m_pSizePresetCollection)
        m_pSizePresetCollection->ClearCollectionMenus();
}

int CPV3CanvasPresetManager::PresetForChoice(uint32_t menuID, uint32_t itemID, SPreset& preset)
{
    const int32_t category = m_pSizePresetCollection ? m_pSizePresetCollection->CategoryUIDForMenu(menuID) : -1;
    gCFRef* file = category >= 0 ? m_pSizePresetCollection->ItemByUID(
                                       category, int(itemID) - CPV3ResourceCollection::kFirstItemID)
                                 : nullptr;
    CPV3SizePreset read;
    // A file named in the menu is read as it stands: no chooser for one gone.
    if (!file || !file->IsValid() || read.ReadPreset(file) != kErrNone || !read.Valid())
        return kErrCreateObject;
    preset = SPreset{read.m_rWidth, read.m_rHeight, read.m_rResolution, read.m_nUnits, read.m_nSizingType};
    return kErrNone;
}

CCategoryCatalogue* CPV3CanvasPresetManager::PresetCategories()
{
    return m_pSizePresetCollection.get();
}

int CPV3CanvasPresetManager::SavePreset(const SPreset& preset, const gCFRef& file)
{
    CPV3SizePreset written;
    written.m_rWidth = preset.rWidth;
    written.m_rHeight = preset.rHeight;
    written.m_rResolution = preset.rResolution;
    written.m_nUnits = preset.nUnits;
    written.m_nSizingType = preset.nSizingType;
    gCFRef target = file;
    const int rc = written.WritePreset(&target);
    if (m_pSizePresetCollection)
        (void)m_pSizePresetCollection->RescanCollection();
    return rc;
}
