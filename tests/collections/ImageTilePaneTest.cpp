// The libraries of image files shown as tiles (paper grains, patterns,
// brush heads): the whole image fitted into each tile, the add button over
// the favourites, a double click that closes with the pick and puts it to
// use, and brush heads written as numbered PNG files.
#include "base/gCFile.h"
#include "base/gCFolderRef.h"
#include "canvas/CCanvasInfo.h"
#include "collections/CImageLibraryManager.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/CPV3GrainPane.h"
#include "collections/CPV4PatternPane.h"
#include "collections/CPV5BrushBitmapPane.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "support/TestStrings.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/UiAppTest.h"
#include "raster/CImNav8.h"
#include "widgets/CImWidget.h"
#include "widgets/CMaskWidget.h"
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Checks the panes that show image files as tiles against real files on disk. Apart from the
// category command test, the tests here call SetupRoot, have Category write files into a folder of
// the pane's collection, then call Show and SelectGroup before looking at the tiles. WritePng and
// WriteHead make the inputs, and TileImage reaches the picture inside a tile. Expected sizes come
// from fitting each whole image into a 64 x 64 box. DestroyPane ends each pane's use.
void WritePng(const fs::path& path, int width, int height)
{
    fs::create_directories(path.parent_path());
    CImage image(width, height);
    // The navigator is a temporary that ends with this statement, so it is gone before the image
    // is written. The colour does not matter: the tests using this helper look only at sizes.
    CImNav(&image).Fill(CPixel(0xFF806040u));
    gCFile file;
    // ASSERT_ needs a function returning void, and it leaves only this helper. The failure is
    // recorded, but the calling test goes on.
    ASSERT_EQ(file.Open(Text(path.string()), kOpenWriteNew), kErrNone);
    ASSERT_EQ(gCImageIO::WriteImage(file, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    ASSERT_EQ(file.Close(), kErrNone);
}

// A brush head: an 8-bit image of one grey.
void WriteHead(const fs::path& path, int width, int height, uint8_t grey)
{
    fs::create_directories(path.parent_path());
    CImage8 head(width, height);
    // One grey everywhere means that scaling cannot change a value, so a test may sample the tile
    // at any point.
    CImNav8(&head).Fill(grey);
    gCFile file;
    ASSERT_EQ(file.Open(Text(path.string()), kOpenWriteNew), kErrNone);
    ASSERT_EQ(gCImageIO::WriteImage(file, &head, Text("PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    ASSERT_EQ(file.Close(), kErrNone);
}

// Gives the tests the managers that the three kinds of pane depend on, and the helpers that fill a
// category and find a tile's picture.
class ImageTilePaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // The three managers are installed before the base SetUp runs, and looked up only after
        // it.
        CPV3CanvasPresetManager::InstallLayer();
        CPV4PatternManager::InstallLayer();
        CPV5BrushBitmapManager::InstallLayer();
        UiAppTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can count on
        // all three managers.
        ASSERT_NE(CPV3CanvasPresetManager::Current(), nullptr);
        ASSERT_NE(CPV4PatternManager::Current(), nullptr);
        ASSERT_NE(CPV5BrushBitmapManager::Current(), nullptr);
    }

    // A category of the pane's collection with the files written into it.
    static int32_t Category(CPV3ResourceCollection& collection, const char* name,
                            const std::function<void(const fs::path&)>& fill)
    {
        // EXPECT_ is used because the method returns a value, which ASSERT_ does not allow.
        EXPECT_EQ(collection.AddCategory(Text(name), 0), kErrNone);
        fill(fs::path(collection.UserFolder()->Reference().Utf8()) / name);
        // The files went straight to disk and not through the collection, so its lists are
        // refreshed before anyone selects the category.
        EXPECT_EQ(collection.UpdateCategoryLists(), kErrNone);
        return collection.CategoryUIDByName(Text(name));
    }

    // Gives null when the tile has no widget of that id or when the widget is of another class.
    // The tile index is not checked, so callers assert the number of tiles first.
    static CImWidget* TileImage(CPV3ResourcePane& pane, size_t tile, uint32_t imageID)
    {
        return dynamic_cast<CImWidget*>(pane.TileButtons()[tile]->Widget()->FindByID(imageID));
    }
};

} // namespace

TEST_F(ImageTilePaneTest, TilesFitTheWholeImageAndAddNeedsACategory)
{
    // Both panes run through one loop. The layouts below must stay in the same order as the panes,
    // because they are paired by index.
    std::unique_ptr<CImageTilePane> panes[] = {std::make_unique<CPV3GrainPane>(), std::make_unique<CPV4PatternPane>()};
    const SImageTileLayout layouts[] = {CPV3GrainPane::kLayout, CPV4PatternPane::kLayout};
    for (size_t i = 0; i < std::size(panes); ++i) {
        CImageTilePane& pane = *panes[i];
        const SImageTileLayout& layout = layouts[i];
        SCOPED_TRACE(layout.nPanelID);
        // SetupRoot comes first; the pane is asked for its collection only afterwards.
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_NE(pane.Collection(), nullptr);
        const int32_t uid = Category(*pane.Collection(), "Mine", [](const fs::path& folder) {
            WritePng(folder / "A Wide.png", 400, 100);
            WritePng(folder / "B Tall.png", 20, 40);
            // The temporary stream closes at the end of the statement, so the file is complete
            // when the lists are refreshed. Its name ends in .png but its content is plain words.
            std::ofstream(folder / "C Notes.png") << "not an image";
        });
        ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
        ASSERT_EQ(pane.SelectGroup(uid, 0), kErrNone);
        // Three files were written and two tiles are expected: the one that cannot be read as an
        // image gets none.
        ASSERT_EQ(pane.TileButtons().size(), 2u);
        CImWidget* wide = TileImage(pane, 0, layout.nImage);
        CImWidget* tall = TileImage(pane, 1, layout.nImage);
        ASSERT_TRUE(wide && tall);
        // 400 x 100 is scaled by 64/400 = 0.16, which gives 64 x 16. The width sets the scale and
        // nothing is cropped.
        EXPECT_EQ(wide->Width(), 64);
        EXPECT_EQ(wide->Height(), 16);
        // 20 x 40 is scaled by 64/40 = 1.6, which gives 32 x 64. Small images are enlarged to fill
        // the box too.
        EXPECT_EQ(tall->Width(), 32);
        EXPECT_EQ(tall->Height(), 64);
        // The button is active while a category is selected and goes inactive for the favourites.
        EXPECT_TRUE(pane.GetControl(int32_t(layout.nAddButton))->Active());
        ASSERT_EQ(pane.SelectGroup(CPV3ResourcePane::kGroupFavourites, 0), kErrNone);
        EXPECT_FALSE(pane.GetControl(int32_t(layout.nAddButton))->Active());
        pane.DestroyPane();
    }
}

TEST_F(ImageTilePaneTest, ADoubleClickClosesWithTheGrainWhichBecomesTheCanvasGrain)
{
    CPV3GrainPane pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    const int32_t uid = Category(*pane.Collection(), "Mine", [](const fs::path& folder) {
        // The two sizes differ, so the size of the canvas grain at the end tells which file was
        // picked.
        WritePng(folder / "A.png", 30, 10);
        WritePng(folder / "B.png", 12, 12);
    });
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(pane.SelectGroup(uid, 0), kErrNone);
    ASSERT_EQ(pane.TileButtons().size(), 2u);
    // Quick clicks on two tiles only move the pick.
    pane.TileButtons()[1]->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    // The click before this one was on tile 1, so this one starts a new pair and must not count as
    // a double click.
    pane.TileButtons()[0]->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_TRUE(pane.Visible());
    // Each of the two single clicks has already put its grain among the favourites.
    EXPECT_EQ(pane.Collection()->Favourites().ObjectCount(), 2);
    // A second click on the same tile closes, and the grain is the canvas's.
    pane.TileButtons()[0]->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_FALSE(pane.Visible());
    CCanvasInfo settings;
    // The grain is asked for through the backbone data and not from the pane, so this checks what
    // the rest of the program would receive.
    ASSERT_EQ(gCCmdTarget::GetBackboneData(CPV3CanvasPresetManager::kDataCanvasInfo, &settings, -1), kErrNone);
    ASSERT_NE(settings.m_pPaperTexture, nullptr);
    // 30 x 10 is the full size of A.png. The tile's picture, fitted to 64 wide, would be larger.
    EXPECT_EQ(settings.m_pPaperTexture->Width(), 30);
    EXPECT_EQ(settings.m_pPaperTexture->Height(), 10);
    pane.DestroyPane();
}

TEST_F(ImageTilePaneTest, BrushHeadsAreWrittenAsNumberedPngFiles)
{
    CPV5BrushBitmapPane pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    const int32_t uid = Category(*pane.Collection(), "Heads", [](const fs::path& folder) {
        // The category starts as an empty folder, so the three tiles counted at the end come from
        // the import alone.
        fs::create_directories(folder);
    });
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(pane.SelectGroup(uid, 0), kErrNone);
    CPSBrushImport::BrushList brushes;
    // The names cover a plain one, a repeated one, an empty one, and one whose brush gets no
    // image.
    for (const char* name : {"Leaf", "Leaf", "", "Empty"}) {
        CPSBrushImport::CPSBrushStruct brush;
        brush.m_sName = Text(name);
        // The name is made a std::string because comparing two char pointers would compare
        // addresses.
        if (std::string(name) != "Empty")
            brush.m_pImage = std::make_unique<CImage8>(6, 4);
        // The brush owns its image through a unique_ptr, so it can be moved into the list but not
        // copied.
        brushes.push_back(std::move(brush));
    }
    // Four brushes go in and three are written; the one without an image is passed over and not
    // counted.
    EXPECT_EQ(pane.ProcessImportedBrushHeads(brushes), 3);
    const fs::path folder = fs::path(pane.Collection()->UserFolder()->Reference().Utf8()) / "Heads";
    for (const char* file : {"Leaf.png", "Leaf 1.png", "Untitled.png"})
        EXPECT_TRUE(fs::exists(folder / file)) << file;
    EXPECT_FALSE(fs::exists(folder / "Empty.png"));
    // The test does not select the group again, so the import itself must have refreshed the
    // tiles.
    EXPECT_EQ(pane.TileButtons().size(), 3u);
    pane.DestroyPane();
}

// A brush head shows as a mask of its own values, tinted black on the light
// interface and white on the dark one.
TEST_F(ImageTilePaneTest, BrushHeadsShowAsMasksInTheLightingModesColour)
{
    CPV5BrushBitmapPane pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    const int32_t uid = Category(*pane.Collection(), "Heads", [](const fs::path& folder) {
        // 32 x 16 is doubled to 64 x 32 by the fit.
        WriteHead(folder / "Wide.png", 32, 16, 200);
    });
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(pane.SelectGroup(uid, 0), kErrNone);
    ASSERT_EQ(pane.TileButtons().size(), 1u);
    auto* mask = dynamic_cast<CMaskWidget*>(
        pane.TileButtons()[0]->Widget()->FindByID(CPV5BrushBitmapPane::kLayout.nImage));
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->Width(), 64);
    EXPECT_EQ(mask->Height(), 32);
    ASSERT_NE(mask->Image(), nullptr);
    CImNav8 values(mask->Image());
    ASSERT_TRUE(values.m_fLocked);
    // Row 16, column 32 is the middle of a 64 x 32 picture. The head's grey of 200 must come
    // through unchanged.
    EXPECT_EQ(values.Row(16)[32], 200);
    struct Case {
        int mode;
        uint32_t colour;
    };
    // Dark comes first and light second, so the second round must replace the tint left by the
    // first.
    for (const Case c : {Case{1, CImageTilePane::kDarkMaskColour}, Case{0, CImageTilePane::kLightMaskColour}}) {
        UI().SetLightingMode(c.mode, 0);
        ASSERT_EQ(pane.UpdatePanelForUILightingModeChange(c.mode, 0), kErrNone);
        // This is the widget found before the loop, so the mode change has to tint it in place and
        // not build a new tile.
        EXPECT_EQ(mask->GetClientColour().m_nValue, c.colour) << c.mode;
    }
    pane.DestroyPane();
}

// A large JPEG is read only as large as its tile's picture, in the file's
// own proportions.
TEST_F(ImageTilePaneTest, AJpegTileKeepsTheFilesProportions)
{
    CPV4PatternPane pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    const int32_t uid = Category(*pane.Collection(), "Photos", [](const fs::path& folder) {
        fs::create_directories(folder);
        // 1000 x 100 fitted to 64 wide is 6.4 high, cut to 6. Decoded at one eighth, the image is
        // 125 x 13, and 64 x 13 / 125 = 6.66 would round to 7. The height therefore shows whose
        // proportions were used.
        CImage image(1000, 100);
        CImNav(&image).Fill(CPixel(0xFF806040u));
        gCFile file;
        ASSERT_EQ(file.Open(Text((folder / "Strip.jpg").string()), kOpenWriteNew), kErrNone);
        ASSERT_EQ(gCImageIO::WriteImage(file, &image, Text("JPG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
        ASSERT_EQ(file.Close(), kErrNone);
    });
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(pane.SelectGroup(uid, 0), kErrNone);
    ASSERT_EQ(pane.TileButtons().size(), 1u);
    CImWidget* strip = TileImage(pane, 0, CPV4PatternPane::kLayout.nImage);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->Width(), 64);
    EXPECT_EQ(strip->Height(), 6) << "1000 x 100 fitted into 64 wide (a decoding of 125 x 13 would give 7)";
    pane.DestroyPane();
}

// New Category… runs the pane's own category command; the name the user
// then gives becomes a category folder of the pane's collection, unless it
// was asked for another collection or an owner took it already.
TEST_F(ImageTilePaneTest, ANamedCategoryJoinsThePanesCollectionUnlessTaken)
{
    std::unique_ptr<CImageTilePane> panes[] = {std::make_unique<CPV3GrainPane>(), std::make_unique<CPV4PatternPane>(),
                                               std::make_unique<CPV5BrushBitmapPane>()};
    const SImageTileLayout layouts[] = {CPV3GrainPane::kLayout, CPV4PatternPane::kLayout, CPV5BrushBitmapPane::kLayout};
    for (size_t i = 0; i < std::size(panes); ++i) {
        CImageTilePane& pane = *panes[i];
        const uint32_t own = layouts[i].nCmdAddCategory;
        SCOPED_TRACE(layouts[i].nPanelID);
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_NE(pane.Collection(), nullptr);
        // Commands left over from setup or from the previous pane are dropped, so the list below
        // can be compared as a whole.
        m_Commands.m_aCommands.clear();
        ASSERT_EQ(pane.TriggerGroupAdd(), kErrNone);
        EXPECT_EQ(m_Commands.m_aCommands, std::vector<uint32_t>{own});

        // resultBefore is what the request holds on arrival: kErrHandled means nobody has taken it
        // yet, kErrNone that an owner already has.
        struct Case {
            const char* name;
            uint32_t command;
            int32_t resultBefore;
            bool made;
        };
        const Case cases[] = {
            {"Sketchbook", own, kErrHandled, true},
            {"Elsewhere", own + 1000, kErrHandled, false},
            {"Taken", own, kErrNone, false},
        };
        const fs::path user(pane.Collection()->UserFolder()->Reference().Utf8());
        for (const Case& c : cases) {
            const gCString name = Text(c.name);
            // The request only points at the name, so the name must outlive the call.
            ZER3AVAzoride::SCategoryRequest request{c.command, &name, c.resultBefore};
            EXPECT_EQ(pane.ProcessLocalData(ZER3AVAzoride::kDataAddCategory, &request, int64_t(sizeof request), 1),
                      kErrNone);
            EXPECT_EQ(fs::is_directory(user / c.name), c.made) << c.name;
            EXPECT_EQ(pane.Collection()->CategoryUIDByName(name) != -1, c.made) << c.name;
            // The result turns to kErrNone only when the pane made the category. Otherwise it
            // stays as it came, although the call itself returns kErrNone in all three cases.
            EXPECT_EQ(request.nResult, c.made ? kErrNone : c.resultBefore) << c.name;
        }
        pane.DestroyPane();
    }
}
