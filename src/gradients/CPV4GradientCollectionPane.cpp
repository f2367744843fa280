/*
 * Draws the tiles of the gradient library and carries gradients between its files and the rest of
 * the program. ReadGradientFile is the way in for tiles and picks alike; SaveToLibraryFile and
 * ImportGradientFilesFromArray write files and then have the category read its contents again. The
 * import button asks the interface for gradients with this pane as the receiver, and
 * ProcessLocalData takes the delivered array and writes it into the category on display. ApplyPick
 * hands a file's gradient to the gradient manager as the current one.
 */
#include "gradients/CPV4GradientCollectionPane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCFolderRef.h"
#include "framework/ErrorReport.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include "gradients/CGradientParts.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV4AddToCategoryDialog.h"
#include "ui/CPV4PSGradientImportSetup.h"
#include "ui/CPV5Label.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <memory>

int CPV4GradientCollectionPane::ReadGradientFile(const gCFRef& item, CGradientManager::CPVGradient& gradient)
{
    gCFRef file(item);
    gCFile opened;
    if (const int rc = opened.Open(&file, kOpenReadOnly))
        return rc;
    // The format is checked before parsing, so that a file of another kind gives kErrInvalidFile,
    // which GetWidgetForObject treats more mildly than a real read error.
    if (!CGradientManager::CPVGradient::IsPVGrad(&opened))
        return kErrInvalidFile;
    return gradient.InitialiseFromPVGrad(opened);
}

// The file is replaced whole, so a shorter gradient leaves no old tail
// behind, and a failed write leaves the old file as it was.
int CPV4GradientCollectionPane::SaveToLibraryFile(CGradientManager::CPVGradient& gradient, const gCFRef& file)
{
    gCFRef target(file);
    // The name is set before the export and stays set if the write then fails. A caller that must
    // keep the old name on failure passes a copy, as CPV4GradientPane::SaveToLibrary does.
    gradient.m_Name = target.FileName();
    gCFile out;
    int rc = out.Open(&target, kOpenWriteNew);
    rc = rc ? rc : gradient.ExportToPVGrad(&out);
    if (rc) {
        ShowAppError(rc, kStrSaveFailed);
        return rc;
    }
    CGradientManager* manager = CGradientParts::Gradients();
    CPV3ResourceCollection* collection = manager ? manager->Collection() : nullptr;
    gCFolderRef folder;
    // The category is found by the folder's name alone. When none matches, nothing is re-read and
    // the save still counts as done, since the file is already written.
    if (collection && target.GetParentDirectory(folder) == kErrNone)
        if (CPV3ResourceCategory* category = collection->CategoryByUID(collection->CategoryUIDByName(folder.Name())))
            (void)category->InitialiseCategoryContents(0);
    return kErrNone;
}

CPV4GradientCollectionPane::CPV4GradientCollectionPane() : CPV3PickerPane(kTile)
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_nTitleStringID = int32_t(kStrTitle);
    // A tile is a strip as wide as the page: one a row.
    m_nTilesPerRow = 1;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fTitlebarMenu = 1;
}

CPV3ResourceCollection* CPV4GradientCollectionPane::Collection()
{
    CGradientManager* manager = CGradientParts::Gradients();
    return manager ? manager->Collection() : nullptr;
}

int CPV4GradientCollectionPane::SetupFixedGroups() { return AddFixedGroup(kGroupFavourites, kStrFavourites); }

int CPV4GradientCollectionPane::SetupCustomControls()
{
    // The button belongs to this function until the top bar has accepted it; a failure before that
    // deletes it on return.
    std::unique_ptr<CWidget> button(CRoRectWidget::CreateFromRes(int(kImportButton), nullptr, nullptr, 1.0f));
    if (!button)
        return kErrCreateObject;
    if (const int rc = AddButtonToTopBar(button.get(), int32_t(kImportButton), 0))
        return rc;
    (void)button.release();
    return kErrNone;
}

// Nothing is imported into the favourites.
int CPV4GradientCollectionPane::LocalGroupSelected(int group)
{
    if (CPV3Control* button = GetControl(int32_t(kImportButton)))
        (void)button->SetActive(group == kGroupFavourites ? 0 : 1, 1, 0);
    return kErrNone;
}

int CPV4GradientCollectionPane::HandleOtherButton(CWidget* widget)
{
    if (widget->ResourceID() != kImportButton)
        return kErrNone;
    if (m_pUIManager)
        (void)m_pUIManager->GetGradientFromDiskFile(this, CPV4PSGradientImportSetup::kAnyNumber);
    return kErrHandled;
}

CWidget* CPV4GradientCollectionPane::GetWidgetForObject(int, int index, CWidget* pageContent, int)
{
    const auto& items = Items();
    const gCFRef* item = index >= 0 && index < int(items.size()) ? items[size_t(index)].get() : nullptr;
    // The tile is owned here until AddChild succeeds. The tests run from left to right, so a bad
    // index or a missing page is caught before the tile is attached, and the tile is then freed on
    // return.
    std::unique_ptr<CCoWidget> tile(CCoWidget::CreateFromRes(int(kTile), nullptr, nullptr, 1.0f));
    if (!item || !tile || !pageContent || pageContent->AddChild(tile.get(), 0) != kErrNone)
        return nullptr;
    CCoWidget* made = tile.release();
    auto* preview = dynamic_cast<CImWidget*>(made->FindByID(kTilePreview));
    gCFRef file(*item);
    // A file that is gone still gets its tile and name, but no strip is drawn for it.
    if (preview && gCFileIO::Verify(file)) {
        CGradientManager::CPVGradient gradient;
        const int rc = ReadGradientFile(*item, gradient);
        // A file that is no gradient keeps its tile without a drawn strip; any other read error
        // takes the tile off the page again and gives null.
        if (rc && rc != kErrInvalidFile) {
            (void)pageContent->RemoveChild(made, 0); // which deletes it
            return nullptr;
        }
        CImage* image = preview->Image();
        // The strip is drawn into the preview's own pixels, so a compressed image is unpacked
        // first, and one that cannot be unpacked is left alone.
        if (!rc && image && image->IsValid() && (!image->IsCompressed() || image->Decompress() == kErrNone)) {
            CImNav nav(image);
            if (nav.m_fLocked)
                (void)gradient.RenderProxy(nav, 0, 1, 0);
            (void)preview->SetVisibility(1, 0);
        }
    }
    SetTileLitState(made, ShowsPick(*item) ? 1 : 0, 0);
    if (auto* label = dynamic_cast<CTxWidget*>(made->FindByID(kTileName)))
        (void)label->SetText(item->FileName(), 0, 0);
    return made;
}

void CPV4GradientCollectionPane::LocalUpdateTileForLightingModeChange(CWidget* tile, int mode)
{
    if (auto* label = tile ? dynamic_cast<CTxWidget*>(tile->FindByID(kTileName)) : nullptr)
        (void)CPV5Label::UpdateForLightingMode(label, mode, 0);
}

int CPV4GradientCollectionPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    if (id == kDataGradients) {
        // For this message the size argument carries the array's address, not a length.
        const auto* gradients = reinterpret_cast<const gCArray<CGradientManager::CPVGradient*>*>(intptr_t(size));
        if (gradients && gradients->GetSize() > 0)
            (void)ImportGradientFilesFromArray(*gradients);
        return kErrNone;
    }
    return CPV3ResourcePane::ProcessLocalData(id, data, size, set);
}

// Opened from the menu, nobody asked: the picked file becomes the current
// gradient.
int CPV4GradientCollectionPane::ApplyPick(const gCFRef& picked)
{
    CGradientManager::CPVGradient gradient;
    if (const int rc = ReadGradientFile(picked, gradient)) {
        ShowAppError(rc, kStrNotLoaded);
        return rc;
    }
    // The manager is given the address of a pointer, hence the pointer's size. The gradient itself
    // ends with this call, so the manager has to copy it before returning.
    const CGradientManager::CPVGradient* current = &gradient;
    return SetBackboneData(CGradientManager::kIdCurrentGradient, &current, sizeof current);
}

gCString CPV4GradientCollectionPane::FileNameFor(const gCString& name)
{
    // The length is tested first so that three characters are there to compare: "$$$" alone gives
    // the title, while "$$" is kept as a name.
    const bool key = name.Length() > 2 && name.GetLeft(3) == TextOf(u"$$$");
    const gCString base = key || name.IsEmpty() ? AppString(kStrTitle) : name;
    return CPV4AddToCategoryDialog::SafeName(base) + AppString(kStrSuffix);
}

int CPV4GradientCollectionPane::ImportGradientFilesFromArray(const gCArray<CGradientManager::CPVGradient*>& gradients)
{
    CPV3ResourceCollection* collection = Collection();
    // A group number from kFirstCategoryGroup up is also the category's UID; a lower one, or one
    // without a category or folder, ends in kErrHandled before anything is written.
    CPV3ResourceCategory* category =
        collection && DisplayedGroup() >= kFirstCategoryGroup ? collection->CategoryByUID(DisplayedGroup()) : nullptr;
    gCFolderRef* folder = category ? category->CategorySynonym(1) : nullptr;
    if (gradients.GetSize() < 1 || !folder)
        return kErrHandled;
    gCString failed;
    for (int i = 0; i < gradients.GetSize(); ++i) {
        const CGradientManager::CPVGradient* gradient = gradients[i];
        if (!gradient)
            continue;
        const gCString fileName = FileNameFor(gradient->m_Name);
        gCFRef file;
        int rc = CPV4AddToCategoryDialog::FileInFolder(*folder, fileName, file);
        if (!rc) {
            // GenerateUniqueReference may answer kErrHandled, which counts as success here;
            // otherwise the rc chain below would skip the write.
            rc = CPV3ResourceCategory::GenerateUniqueReference(&file);
            rc = rc == kErrHandled ? int(kErrNone) : rc;
        }
        gCFile out;
        rc = rc ? rc : out.Open(&file, kOpenWriteNew);
        rc = rc ? rc : gradient->ExportToPVGrad(&out);
        // A failure does not stop the loop. The names are gathered, as in "A, C" when the first
        // and third of three fail, and reported once at the end.
        if (rc)
            failed = failed.IsEmpty() ? fileName : failed + TextOf(u", ") + fileName;
    }
    if (!failed.IsEmpty())
        ReportError(kErrFileReadWrite, AppString(kStrNotImported) + failed);
    // The category is read again even after failures, so that the files that were written show up.
    // The result is that of this reading, not of the imports.
    return category->InitialiseCategoryContents(1);
}
