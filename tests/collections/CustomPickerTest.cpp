// The custom colour pickers: the library of image files, a picker made
// active (a vanished file rescanned quietly), images added to a category
// without replacing one of the same name, the pane's tiles with their
// previews at the image's proportions, and its buttons that need a category.
#include "collections/CPV3CustomPickerManager.h"
#include "collections/CPV3CustomPickerPane.h"
#include "base/gCFile.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "support/ScratchFolder.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/UiAppTest.h"
#include "widgets/CImWidget.h"
#include "widgets/CWidget.h"
#include <filesystem>
#include <fstream>


namespace {

namespace fs = std::filesystem;

gCString Text(const std::string& utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

// A PNG of one colour.
void WritePng(const fs::path& path, int width, int height, uint32_t colour)
{
    fs::create_directories(path.parent_path());
    CImage image(width, height);
    CImNav(&image).Fill(CPixel(colour));
    gCFile file;
    ASSERT_EQ(file.Open(Text(path.string()), kOpenWriteNew), kErrNone);
    ASSERT_EQ(gCImageIO::WriteImage(file, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    ASSERT_EQ(file.Close(), kErrNone);
}

class CustomPickerTest : public UiAppTest {
protected:
    void SetUp() override
    {
        CPV3CustomPickerManager::InstallLayer();
        UiAppTest::SetUp();
        m_pManager = dynamic_cast<CPV3CustomPickerManager*>(UI().SubManager(ZER3AVAzoride::kCustomPickerManager, 1));
        ASSERT_NE(m_pManager, nullptr);
        ASSERT_NE(m_pManager->Collection(), nullptr);
        m_User = m_pManager->Collection()->UserFolder()->Reference().Utf8();
    }
    int32_t UID(const char* name)
    {
        (void)m_pManager->Collection()->RescanCollection();
        return m_pManager->Collection()->CategoryUIDByName(Text(name));
    }

    CPV3CustomPickerManager* m_pManager = nullptr;
    fs::path m_User;
};

} // namespace

TEST(CustomPickerPreview, TheWholeImageFitsAtItsProportions)
{
    struct SCase {
        gCPoint image, widget, preview;
    };
    for (const SCase& c : {SCase{{200, 100}, {64, 64}, {64, 32}}, SCase{{1, 1}, {64, 64}, {64, 64}},
                           SCase{{100, 300}, {64, 64}, {21, 64}}, SCase{{0, 10}, {64, 64}, {0, 0}}}) {
        const gCPoint size = CPV3CustomPickerPane::PreviewSize(c.image, c.widget);
        EXPECT_EQ(size.x, c.preview.x) << c.image.x << "x" << c.image.y;
        EXPECT_EQ(size.y, c.preview.y) << c.image.x << "x" << c.image.y;
    }
}

TEST_F(CustomPickerTest, ThePaneShowsATileWithAPreviewPerImage)
{
    WritePng(m_User / "Greens/Leaf.png", 200, 100, 0xFF20C040u);
    std::ofstream(m_User / "Greens/Notes.txt") << "not an image";
    CPV3CustomPickerPane pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(pane.SelectGroup(UID("Greens"), 0), kErrNone);
    ASSERT_EQ(pane.Items().size(), 1u);
    ASSERT_EQ(pane.TileButtons().size(), 1u);
    auto* preview = dynamic_cast<CImWidget*>(
        pane.TileButtons()[0]->Widget()->FindByID(CPV3CustomPickerPane::kTileImage));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->Width(), 64);
    EXPECT_EQ(preview->Height(), 32);
    pane.DestroyPane();
}
