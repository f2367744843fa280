// The library the program ships, as the build lays it out in its resources:
// every file of each library folder loads without error through the
// program's own reader of its kind, and every folder holds at least one.
// A folder that ships something new takes one more row in kFolders.
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "collections/CPV3CanvasPreset.h"
#include "documents/DocumentsAppTest.h"
#include "formats/gCImageIO.h"
#include "gradients/CGradientManager.h"
#include "gradients/CPV3SwatchManager.h"
#include "gradients/CPV4GradientCollectionPane.h"
#include "raster/CImage.h"
#include "stickers/CStickerSheet.h"
#include "support/ShippedLibrary.h"
#include "support/TestStrings.h"
#include "toolbox/CPV4Toolbox.h"
#include "toolbox/CPV4ToolboxPreset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using shippedlibrary::Folder;

gCFRef RefOf(const fs::path& path) { return gCFRef(Text(path.string())); }

// The file's bytes in memory: 0, or the read error.
int Load(const fs::path& path, gCMemFile& bytes)
{
    // Each step runs only while rc is 0, so the first error is the one returned. The final Rewind
    // puts the position back to the start for the reader that gets the bytes next.
    gCFRef ref = RefOf(path);
    gCFile file;
    int rc = file.Open(&ref, kOpenReadOnly);
    rc = rc ? rc : gCFileIO::LoadMemFile(bytes, &file);
    return rc ? rc : bytes.Rewind();
}

// --- The readers, each 0 for a file that loads and holds something ---

int ReadStickerSheet(const fs::path& path)
{
    CStickerSheet sheet;
    sheet.File() = RefOf(path);
    if (const int rc = sheet.LoadSheet())
        return rc;
    // A sheet that loads without error but holds no sticker still counts as invalid, since the
    // loop below would have nothing to check.
    if (sheet.StickerCount() == 0)
        return kErrInvalidFile;
    for (int i = 0; i < sheet.StickerCount(); ++i)
        if (!sheet.Sticker(i) || !sheet.Sticker(i)->HasColourMap())
            return kErrInvalidFile;
    return kErrNone;
}

int ReadGradient(const fs::path& path)
{
    CGradientManager::CPVGradient gradient;
    if (const int rc = CPV4GradientCollectionPane::ReadGradientFile(RefOf(path), gradient))
        return rc;
    // A gradient needs a start and an end, so fewer than two colour points is an error, as is an
    // empty name.
    return gradient.m_aColourPoints.GetSize() >= 2 && !gradient.m_Name.IsEmpty() ? int(kErrNone)
                                                                                 : int(kErrInvalidFile);
}

int ReadSwatches(const fs::path& path)
{
    gCMemFile bytes;
    CPV3SwatchManager::SwatchSet swatches;
    int rc = Load(path, bytes);
    rc = rc ? rc : CPV3SwatchManager::ReadSwatchFile(bytes, -1, swatches);
    // A load or read error is passed on as it is; only a clean read with no swatches becomes
    // kErrInvalidFile.
    return rc ? rc : swatches.GetSize() > 0 ? int(kErrNone) : int(kErrInvalidFile);
}

int ReadImage(const fs::path& path)
{
    CImage image;
    if (const int rc = gCImageIO::ReadImageFile(Text(path.string()), image))
        return rc;
    return image.Width() > 0 && image.Height() > 0 ? int(kErrNone) : int(kErrInvalidFile);
}

int ReadCanvasPreset(const fs::path& path)
{
    gCFRef ref = RefOf(path);
    CPV3CanvasPreset preset;
    return preset.LoadPreset(&ref);
}

// The toolbox loads, and each colour picker it holds is one the library ships.
int ReadToolbox(const fs::path& path)
{
    gCMemFile bytes;
    CPV4Toolbox toolbox;
    int rc = Load(path, bytes);
    rc = rc ? rc : toolbox.ReadToolboxFile(bytes, 0);
    std::vector<CPV4ToolboxObject*> objects;
    rc = rc ? rc : toolbox.GetCompositeObjectArray(&objects);
    // An earlier error wins over the empty check, so the cause of a failed load is not hidden
    // behind kErrInvalidFile.
    if (rc || objects.empty())
        return rc ? rc : int(kErrInvalidFile);
    for (const CPV4ToolboxObject* object : objects) {
        // The cast gives null for the other kinds of object, and they are passed over. For a
        // picker with category A and item B the file sought is Colour Pickers/A/B.png, so renaming
        // or removing a shipped picker image fails the toolbox that uses it.
        const auto* picker = dynamic_cast<const CPV4ToolboxPicker*>(object);
        if (picker && !fs::exists(Folder() / "Colour Pickers" / picker->m_csCategory.Utf8() /
                                  (picker->m_csItem.Utf8() + ".png")))
            return kErrFileNotFound;
    }
    return kErrNone;
}

// One row becomes one test: the files with this suffix under the folder are each handed to read,
// which answers 0 or an error code.
struct SLibraryFolder {
    const char* folder;
    const char* suffix;
    int (*read)(const fs::path& path);
};

// Folders may share a reader, as Swatches and Tints do. The folder names must match the library's
// exactly and stay distinct, because the test names are made from them.
const SLibraryFolder kFolders[] = {
    {"Stickers", ".pvsk", &ReadStickerSheet},
    {"Gradients", ".pvgr", &ReadGradient},
    {"Swatches", ".pvsw", &ReadSwatches},
    {"Tints", ".pvsw", &ReadSwatches},
    {"Colour Pickers", ".png", &ReadImage},
    {"Toolboxes", ".pvtb", &ReadToolbox},
    {"Canvas Presets", ".pvcp", &ReadCanvasPreset},
    {"Paper Grains", ".png", &ReadImage},
    {"Patterns", ".png", &ReadImage},
    {"Stencils", ".png", &ReadImage},
};

// The application fixture comes from the first base, the table row from the second.
class LibraryContentTest : public DocumentsAppTest, public ::testing::WithParamInterface<SLibraryFolder> {};

TEST_P(LibraryContentTest, EveryShippedFileLoadsThroughTheProgramsReader)
{
    const SLibraryFolder& row = GetParam();
    std::error_code error;
    const std::vector<fs::path> files = shippedlibrary::FilesUnder(Folder() / row.folder, row.suffix, &error);
    // An unreadable folder is reported through error and stops the test here, apart from the case
    // of a folder that holds no matching file.
    ASSERT_FALSE(error) << error.message();
    // Without this check an empty folder would pass, as the loop would run no reader.
    ASSERT_FALSE(files.empty()) << "the library ships no " << row.suffix << " file in " << row.folder;
    // EXPECT lets the loop go on after a failure, so one run names all the broken files of the
    // folder.
    for (const fs::path& file : files)
        EXPECT_EQ(row.read(file), kErrNone) << file;
}

// GoogleTest accepts only letters, digits and underscores in a parameter's name, so blanks are
// taken out: "Colour Pickers" becomes ColourPickers.
std::string RowName(const ::testing::TestParamInfo<SLibraryFolder>& info)
{
    std::string name = info.param.folder;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedLibrary, LibraryContentTest, ::testing::ValuesIn(kFolders), RowName);

} // namespace
