// The canvas presets pane: each preset's paper painted on its tile, a double
// click that chooses, the import and menu buttons over the favourites, and
// the menu's paper grains (a grain picked there goes where a preset would)
// and default canvas.
#include "base/gCFRef.h"
#include "canvas/CCanvasInfo.h"
#include "canvas/LayerMessageIDs.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/CPV3GrainPane.h"
#include "formats/gCImageIO.h"
#include "panels/CAllPanesFactory.h"
#include "panels/CPV3CanvasPane.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "support/TestStrings.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/UiAppTest.h"
#include "widgets/CImWidget.h"
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both are opaque ARGB values whose strong channel leads the weak one by 128 (0xB0 = 176 against
// 0x30 = 48), well past the margin of 60 that Bluish and Reddish ask for.
constexpr uint32_t kBlue = 0xFF3050B0u, kRed = 0xFFB03030u;

// Hears what the pane hands to whoever asked.
class Asker : public gCCmdTarget {
public:
    int ProcessData(int id, const void* data, int64_t size, int set) override
    {
        // A pick carries the address of a gCFRef in the size argument and its sender in data. A
        // null reference is recorded as an empty string, so that it still counts as a pick.
        if (id == CPV3ResourcePane::kDataItemPicked && set) {
            const auto* file = reinterpret_cast<const gCFRef*>(intptr_t(size));
            m_aPicked.push_back(file ? file->Reference().Utf8() : std::string());
            m_pSender = data;
        }
        // Other messages the pane sends are accepted and leave no trace in the record.
        return kErrNone;
    }
    using gCCmdTarget::ProcessData;
    std::vector<std::string> m_aPicked;
    const void* m_pSender = nullptr;
};

// The margin of 60 leaves greys out: kBlue passes with 176 > 48 + 60, while a pixel with equal red
// and blue fails.
bool Bluish(CPixel p) { return p.Blue() > p.Red() + 60; }
bool Reddish(CPixel p) { return p.Red() > p.Blue() + 60; }
// The crayon's blue over the red paper, whose green and blue are alike.
bool Stroked(CPixel p) { return p.Blue() > p.Green() + 40; }

// How many pixels of the image pass the test.
template <class Test>
int CountWhere(CImage* image, Test test)
{
    // An image that cannot be locked counts as 0, because the lock is part of the outer loop's
    // condition. The tests ask for more than some number of pixels, so they then fail instead of
    // reading rows.
    CImNav nav(image);
    int count = 0;
    for (int32_t y = 0; nav.m_fLocked && y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            count += test(nav.Row(y)[x]) ? 1 : 0;
    return count;
}

// Runs the pane against a user category "Mine" that holds two presets written to disk, one with
// blue paper and one with red. SetUp only builds the pane; each test shows it through
// ShowCategory, with or without an asker.
class CanvasPresetsPaneTest : public UiAppTest {
protected:
    void SetUp() override
    {
        CPV3CanvasPresetManager::InstallLayer();
        UiAppTest::SetUp();
        // The factory is a member of the fixture, so TearDown has to take this pointer back before
        // the fixture goes.
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        m_pManager = CPV3CanvasPresetManager::Current();
        ASSERT_NE(m_pManager, nullptr);
        CPV3ResourceCollection& presets = m_pManager->Collection();
        ASSERT_EQ(presets.AddCategory(Text("Mine"), 0), kErrNone);
        // The presets are written straight into the folder of the new category, under the
        // collection's user folder, so the path must end in the category's name.
        m_Folder = fs::path(presets.UserFolder()->Reference().Utf8()) / "Mine";
        WritePreset("Blue.pvcp", kBlue);
        WritePreset("Red.pvcp", kRed);
        // The files were written behind the collection's back; the lists are read again so that
        // the category shows them as tiles.
        ASSERT_EQ(presets.UpdateCategoryLists(), kErrNone);
        m_nCategory = presets.CategoryUIDByName(Text("Mine"));
        ASSERT_EQ(m_pPane->SetupRoot(nullptr, nullptr, 0), kErrNone);
    }
    void TearDown() override
    {
        // The pane goes first, while the factory and the application it was set up in are still
        // there.
        m_pPane->DestroyPane();
        m_pPane.reset();
        ZER3AVAzoride::SetPanelFactory(nullptr);
        UiAppTest::TearDown();
    }
    // An ASSERT here ends only this helper, not the SetUp that calls it.
    void WritePreset(const std::string& name, uint32_t colour)
    {
        CPV3CanvasPreset preset;
        CImage8 grain(8, 8);
        // A flat mid-grey grain gives the paper no pattern of its own, so the two presets differ
        // only in their paper colour.
        CImNav8(&grain).Fill(128);
        ASSERT_EQ(preset.SetGrainImage(&grain), kErrNone);
        preset.CanvasInfo()->m_pxPaperColour = CPixel(colour);
        fs::create_directories(m_Folder);
        ASSERT_EQ(preset.CreatePreset(gCFRef(Text((m_Folder / name).string()))), kErrNone);
    }
    // Brings the pane to the state the tests start from: visible, on "Mine", with one tile for
    // each of the two presets. The asker may be null; otherwise it must outlive the pane.
    void ShowCategory(gCCmdTarget* asker)
    {
        ASSERT_EQ(m_pPane->Show(0, 0, 0, asker), kErrNone);
        ASSERT_EQ(m_pPane->SelectGroup(m_nCategory, 0), kErrNone);
        ASSERT_EQ(m_pPane->TileButtons().size(), 2u);
    }
    CImage* TileImage(size_t tile)
    {
        // The result is null if the tile has no widget of that ID or if it is no image widget, so
        // callers check it before reading pixels.
        auto* widget = dynamic_cast<CImWidget*>(
            m_pPane->TileButtons()[tile]->Widget()->FindByID(CPV3CanvasPane::kTileImage));
        return widget ? widget->Image() : nullptr;
    }
    // Calls the pane's button handler directly, with no mouse event, and ignores its result.
    void Click(uint32_t control)
    {
        (void)m_pPane->HandleLocalButton(m_pPane->GetControl(int32_t(control)));
    }
    // A grain file of the pane's grain library, as the grain pane would pick it.
    gCFRef GrainFile()
    {
        // The parent of "Mine" is the presets' user folder, so the file lies beside the category
        // and adds no tile to it.
        const fs::path path = fs::path(m_Folder).parent_path() / "Dots.png";
        // The unusual size is a mark: the grain test recognises this image on the canvas by its
        // width of 6.
        CImage image(6, 3);
        CImNav(&image).Fill(CPixel(0xFF404040u));
        gCFile file;
        // The checks are EXPECT because ASSERT returns without a value and cannot be used in a
        // function that returns one.
        EXPECT_EQ(file.Open(Text(path.string()), kOpenWriteNew), kErrNone);
        EXPECT_EQ(gCImageIO::WriteImage(file, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
        EXPECT_EQ(file.Close(), kErrNone);
        return gCFRef(Text(path.string()));
    }

    CAllPanesFactory m_Factory;
    CPV3CanvasPresetManager* m_pManager = nullptr;
    // Whoever asked for a preset outlives the pane, which tells it when it goes.
    Asker m_Asker;
    std::unique_ptr<CPV3CanvasPane> m_pPane = std::make_unique<CPV3CanvasPane>();
    fs::path m_Folder;
    // Stays -1 until SetUp has looked the category up by name.
    int32_t m_nCategory = -1;
};

} // namespace

TEST_F(CanvasPresetsPaneTest, TilesShowEachPresetsPaperAndADoubleClickChooses)
{
    Asker& asker = m_Asker;
    ShowCategory(&asker);
    CImage* blue = TileImage(0);
    CImage* red = TileImage(1);
    ASSERT_TRUE(blue && red);
    EXPECT_EQ(blue->Width(), CPV3CanvasPane::kPreviewWidth);
    EXPECT_EQ(blue->Height(), CPV3CanvasPane::kPreviewHeight);
    // More than half the tile must show the paper colour, which leaves room for the crayon stroke
    // drawn across it.
    const int half = blue->Width() * blue->Height() / 2;
    EXPECT_GT(CountWhere(blue, &Bluish), half);
    EXPECT_GT(CountWhere(red, &Reddish), half);
    // Bare red paper never counts as stroked, its blue of 48 being no more than its green of 48
    // plus 40, so these pixels must come from the stroke.
    EXPECT_GT(CountWhere(red, &Stroked), 20) << "no crayon stroke across the paper";

    // Quick clicks on two tiles only move the choice; a second click on one closes with it.
    m_pPane->TileButtons()[1]->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    // Tile 1 was clicked just before, so this is the first click on tile 0 and must not pass for
    // the second half of a double click.
    m_pPane->TileButtons()[0]->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_TRUE(m_pPane->Visible());
    EXPECT_TRUE(asker.m_aPicked.empty());
    m_pPane->TileButtons()[0]->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    EXPECT_FALSE(m_pPane->Visible());
    // Comparing the whole list also proves that the pick was sent once only.
    EXPECT_EQ(asker.m_aPicked, std::vector<std::string>{(m_Folder / "Blue.pvcp").string()});
}

TEST_F(CanvasPresetsPaneTest, TheImportAndMenuButtonsRestOverTheFavourites)
{
    ShowCategory(nullptr);
    // The buttons must be active over an ordinary category first; otherwise the check over the
    // favourites would prove nothing.
    for (uint32_t id : {CPV3CanvasPane::kImportButton, CPV3CanvasPane::kMenuButton})
        EXPECT_TRUE(m_pPane->GetControl(int32_t(id))->Active()) << id;
    ASSERT_EQ(m_pPane->SelectGroup(CPV3ResourcePane::kGroupFavourites, 0), kErrNone);
    for (uint32_t id : {CPV3CanvasPane::kImportButton, CPV3CanvasPane::kMenuButton})
        EXPECT_FALSE(m_pPane->GetControl(int32_t(id))->Active()) << id;
}

TEST_F(CanvasPresetsPaneTest, TheMenuForgetsTheDefaultCanvasOnlyWhenThereIsOne)
{
    ShowCategory(nullptr);
    // Reads the item from the menu the desktop recorded last, so each call must follow a click on
    // the menu button.
    const auto forgetEnabled = [&] {
        const platform::PopupMenuRequest& menu = Desktop().PopupMenus().back();
        EXPECT_EQ(menu.menuID, uint32_t(CPV3CanvasPane::kMenu));
        for (const platform::PopupMenuItem& item : menu.items)
            if (item.id == CPV3CanvasPane::kItemClearDefault)
                return item.enabled;
        ADD_FAILURE() << "the menu has no item to forget the default canvas";
        return false;
    };
    Click(CPV3CanvasPane::kMenuButton);
    EXPECT_FALSE(forgetEnabled());

    CPV3CanvasPreset preset;
    CImage8 grain(4, 4);
    ASSERT_EQ(preset.SetGrainImage(&grain), kErrNone);
    ASSERT_EQ(m_pManager->SetDefaultCanvas(&preset), kErrNone);
    // The choice is queued before the click because the menu opens and is answered within it.
    Desktop().QueuePopupChoice(CPV3CanvasPane::kItemClearDefault, uint32_t(CPV3CanvasPane::kMenu));
    Click(CPV3CanvasPane::kMenuButton);
    // The recorded menu keeps its items as they were on opening, so the item still reads as
    // enabled although choosing it has already cleared the default.
    EXPECT_TRUE(forgetEnabled());
    EXPECT_EQ(m_pManager->CurrentPreset(), nullptr);
}

// The grain pane opens for the pane; its pick goes on to whoever asked for
// a preset, or, with nobody asking, becomes the canvas's grain.
TEST_F(CanvasPresetsPaneTest, AGrainFromTheMenuGoesWhereAPresetWould)
{
    Asker& asker = m_Asker;
    ShowCategory(&asker);
    Desktop().QueuePopupChoice(CPV3CanvasPane::kItemGrains, uint32_t(CPV3CanvasPane::kMenu));
    Click(CPV3CanvasPane::kMenuButton);
    auto* grains = dynamic_cast<CPV5Pane*>(UI().GetPanel(CPV3GrainPane::kPanelID, nullptr, 0, nullptr));
    ASSERT_NE(grains, nullptr) << "the grain pane did not open";
    EXPECT_TRUE(grains->Visible());
    // The presets pane is the grain pane's target, which is how a picked grain comes back to it.
    EXPECT_EQ(grains->Target(), m_pPane.get());

    gCFRef grain = GrainFile();
    // Plays the grain pane's message by hand. Only the address of the reference travels, so it has
    // to live through the call.
    m_pPane->ProcessData(CPV3ResourcePane::kDataItemPicked, grains, int64_t(intptr_t(&grain)), 1);
    EXPECT_EQ(asker.m_aPicked, std::vector<std::string>{grain.Reference().Utf8()});
    EXPECT_EQ(asker.m_pSender, grains) << "the grain went on as the grain pane's";

    CPV3CanvasPane unasked;
    ASSERT_EQ(unasked.SetupRoot(nullptr, nullptr, 0), kErrNone);
    // Shown with the UI itself as its target, which counts as nobody asking for a preset.
    ASSERT_EQ(unasked.Show(0, 0, 0, &UI()), kErrNone);
    unasked.ProcessData(CPV3ResourcePane::kDataItemPicked, grains, int64_t(intptr_t(&grain)), 1);
    // TearDown looks after m_pPane only, so this pane is destroyed here.
    unasked.DestroyPane();
    CCanvasInfo canvas;
    // Layer -1 stands for the canvas's own paper, not that of a layer.
    ASSERT_EQ(gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &canvas, -1), kErrNone);
    ASSERT_NE(canvas.m_pPaperTexture, nullptr);
    EXPECT_EQ(canvas.m_pPaperTexture->Width(), 6);
    // The count is still the one from the first pick: the second grain went to the canvas and did
    // not reach the earlier asker.
    EXPECT_EQ(asker.m_aPicked.size(), 1u);
}
