// The floating sticker sheet: how a sheet is fitted into the pane, the
// curl's frames, and placing its stickers on the painting, each on a new
// sticker layer, with or without the drop shadow.
#include "base/gCImageCodec.h"
#include "base/gCMemFile.h"
#include "base/gUUID.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include "support/TestStrings.h"
#include "app/CProjectInfo.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "formats/gCImageIO.h"
#include "panels/CAllPanesFactory.h"
#include "panels/CPV3FloatingStickerSheet.h"
#include "panels/CPV3StickerPane.h"
#include "panels/StickerLibraryApp.h"
#include "raster/CImNav.h"
#include "stickers/CStickerLayer.h"
#include "stickers/StickerKit.h"
#include "stickers/CStickerParts.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/PanelIDs.h"
#include "ui/UiAppTest.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {


// A sheet of a red and a blue square of the side, at a quarter and three
// quarters of the sheet's width.
std::unique_ptr<CStickerSheet> TwoSquares(gCPoint size, int32_t side)
{
    auto sheet = std::make_unique<CStickerSheet>();
    CStickerSheet::SheetID id{};
    // Each call makes a new ID, so two sheets of the same size and stickers can still be told
    // apart.
    GenerateUUID(id.data());
    sheet->SetID(id);
    for (int i = 0; i < 2; ++i) {
        (void)sheet->SetImage(i, CSticker::kBaseColour, stickerkit::Colour(side, side, i ? 0xFF1848E0u : 0xFFE01818u));
        // The centres are fractions of the sheet: on a width of 200 they fall at 50 and 150.
        sheet->Sticker(i)->SetPosition(gCRPoint{0.25f + 0.5f * float(i), 0.5f});
    }
    sheet->SetSize(size);
    sheet->SetLargestSticker(gCPoint{side, side});
    return sheet;
}

// The application headless with the sticker parts, the user interface and
// one painting of 400 × 300.
class StickerSheetPaneTest : public StickerLibraryApp {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Start());
        CProjectInfo info;
        info.m_nWidth = 400;
        info.m_nHeight = 300;
        // The new painting becomes the active document that the helpers below work on. Its size
        // also sets the bounds that the placement test expects.
        ASSERT_EQ(gCCmdTarget::SetBackboneData(int(0xFF000002), &info, sizeof info), kErrNone);
    }
    void TearDown() override
    {
        // The pane was set up in the running application, so it is released before the base class
        // quits it.
        m_pPane.reset();
        StickerLibraryApp::TearDown();
    }
    // The sheet kept by the manager and used by the painting, where the
    // manager finds it.
    CStickerSheet* Pooled(std::unique_ptr<CStickerSheet> made)
    {
        // Ownership passes to the manager here; the caller keeps a plain pointer and must not
        // delete it.
        CStickerSheet* sheet = CStickerManager::Current()->Hold(std::move(made));
        // An EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns one.
        EXPECT_EQ(CStickerManager::Current()->AddStickerSheetToDocumentPool(sheet, m_pDocuments->ActiveDocument()),
                  kErrNone);
        return sheet;
    }
    CLayerManager& Layers() { return m_pDocuments->ActiveDocument()->Canvas().LayerManager(); }
    // Each call replaces the pane of the call before, so references to that pane and pointers to
    // its widgets end with it.
    CPV3FloatingStickerSheet& Show(gCPoint size, int32_t side)
    {
        m_pSheet = Pooled(TwoSquares(size, side));
        m_pPane = std::make_unique<CPV3FloatingStickerSheet>();
        // SetupRoot receives the sheet as an address inside its integer argument.
        EXPECT_EQ(m_pPane->SetupRoot(nullptr, nullptr, int64_t(reinterpret_cast<intptr_t>(m_pSheet))), kErrNone);
        return *m_pPane;
    }
    // The sticker widgets of the shown pane, in sticker order.
    std::vector<CImWidget*> StickerWidgets()
    {
        std::vector<CImWidget*> found;
        CWidget* container = m_pPane->Content()->FindByID(CPV3FloatingStickerSheet::kContainer);
        // A missing container gives an empty list, and children that are not image widgets are
        // passed over.
        for (int i = 0; container && i < container->ChildCount(); ++i)
            if (auto* widget = dynamic_cast<CImWidget*>(container->Child(i)))
                found.push_back(widget);
        // The first user value holds the sticker's index. Sorting by it frees the tests from the
        // order in which the container keeps its children.
        std::sort(found.begin(), found.end(),
                  [](CImWidget* a, CImWidget* b) { return a->GetUserData(0) < b->GetUserData(0); });
        return found;
    }

    CStickerSheet* m_pSheet = nullptr;
    std::unique_ptr<CPV3FloatingStickerSheet> m_pPane;
};

} // namespace

TEST(FloatingStickerSheetLayout, ASheetFitsIntoSixHundredSquareAndThePaneIsAtLeast180)
{
    // The scale is 600 divided by the longer side, but never above 1. The content adds 2 to the
    // shown width and 45 to the height, with 180 as the least for either: 1200 × 600 is halved to
    // 600 × 300 and gives 602 × 345, while 200 × 100 gives 202 and, in place of 145, 180. In the
    // last case 3 × 0.6 is 1.8, which is cut to 1.
    const struct {
        gCPoint sheet, shown;
        float scale;
        gCPoint content;
    } cases[] = {
        {{200, 100}, {200, 100}, 1.0f, {202, 180}},   {{600, 600}, {600, 600}, 1.0f, {602, 645}},
        {{1200, 600}, {600, 300}, 0.5f, {602, 345}},  {{300, 1200}, {150, 600}, 0.5f, {180, 645}},
        {{10, 10}, {10, 10}, 1.0f, {180, 180}},       {{1000, 3}, {600, 1}, 0.6f, {602, 180}},
    };
    for (const auto& c : cases) {
        const CPV3FloatingStickerSheet::SLayout layout = CPV3FloatingStickerSheet::Fit(c.sheet);
        EXPECT_TRUE(layout.m_szShown == c.shown) << c.sheet.x << "x" << c.sheet.y;
        EXPECT_FLOAT_EQ(layout.m_rScale, c.scale) << c.sheet.x << "x" << c.sheet.y;
        EXPECT_TRUE(layout.m_szContent == c.content) << c.sheet.x << "x" << c.sheet.y;
    }
}

TEST(FloatingStickerSheetCurl, TheFlapsBackTurnsGreyBlueAndKeepsItsAlpha)
{
    // The expected colours keep roughly three tenths of each channel above a floor of 141 for red
    // and green and 158 for blue. A red of 100 thus becomes 170, and black becomes the floor
    // itself, 8D8D9E. The third colour is one that comes out unchanged.
    const struct {
        uint32_t in, out;
    } cases[] = {
        {0xFF000000u, 0xFF8D8D9Eu}, {0x80FFFFFFu, 0x80D9D9EAu}, {0xFFC8C8E0u, 0xFFC8C8E0u}, {0xFF6496FAu, 0xFFAAB9E8u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPV3FloatingStickerSheet::FlapColour(CPixel(c.in)).m_nValue, c.out) << std::hex << c.in;
}

TEST(FloatingStickerSheetCurl, AFrameLiftsTheCornerAndFoldsItsBackOver)
{
    // A 6 × 6 source of distinct pixels, and a 4 × 4 curl at its bottom right.
    CImage source(6, 6), curl(4, 4);
    {
        // The navigator has a block of its own, so it is gone before CurlFrame reads the source.
        CImNav nav(&source);
        // The low byte tells where a pixel came from, the row in its first hex digit and the
        // column in the second: 0x54 is row 5, column 4.
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                nav.Row(y)[x] = CPixel(0xFF000000u | uint32_t(y * 16 + x));
    }
    CPV3FloatingStickerSheet::CurlFrame(curl, source, 0);
    CImNav out(&curl);
    // Unlifted, the curl is the source's corner, the last pixel flapless.
    EXPECT_EQ(out.Row(0)[0].m_nValue, 0xFF000022u);
    // The curl starts at column 2, row 2 of the source, so its column 2, row 3 is the source's
    // column 4, row 5.
    EXPECT_EQ(out.Row(3)[2].m_nValue, 0xFF000054u);

    // Lifted by the whole side: past the fold (x > 3 - y) the corner is
    // gone; before it, where the folded point falls on the source, the
    // flap's back covers the sheet; elsewhere the sheet shows.
    CPV3FloatingStickerSheet::CurlFrame(curl, source, 4);
    // Pixels on the fold itself are not cut away: at (0,3) the sheet's own pixel 0x52 still shows,
    // and (3,0) carries the flap. The flap's pixels have 8D in red and green, the floor of
    // FlapColour, because the source is zero in both; only blue varies with the place it was taken
    // from.
    const struct {
        int x, y;
        uint32_t pixel;
    } cases[] = {
        {3, 3, 0u}, {3, 1, 0u}, {1, 3, 0u}, {0, 3, 0xFF000052u}, {2, 0, 0xFF8D8DB7u}, {3, 0, 0xFF8D8DB2u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(out.Row(c.y)[c.x].m_nValue, c.pixel) << c.x << "," << c.y;
}

TEST_F(StickerSheetPaneTest, TheStickersStandAtTheirPlacesScaledWithTheSheet)
{
    // The second sheet is shown at half size, so its stickers of 300 become 150. The first centre
    // is a quarter of the shown 600 across and half of the shown 300 down, which is 150 both ways.
    const struct {
        gCPoint sheet;
        int32_t side;
        gCPoint size, firstCentre;
    } cases[] = {{{200, 100}, 80, {80, 80}, {50, 50}}, {{1200, 600}, 300, {150, 150}, {150, 150}}};
    for (const auto& c : cases) {
        CPV3FloatingStickerSheet& pane = Show(c.sheet, c.side);
        EXPECT_EQ(pane.SheetName(), gCString()) << "a sheet without file or title has no name";
        // Fetched anew for each case, since Show has just destroyed the pane that held the earlier
        // widgets.
        const std::vector<CImWidget*> widgets = StickerWidgets();
        ASSERT_EQ(widgets.size(), 2u);
        for (size_t i = 0; i < widgets.size(); ++i) {
            EXPECT_EQ(widgets[i]->GetUserData(0), i);
            EXPECT_EQ(widgets[i]->UIWidth(), c.size.x);
            EXPECT_EQ(widgets[i]->UIHeight(), c.size.y);
        }
        const gCRect& first = widgets[0]->Rect();
        EXPECT_EQ((first.left + first.right) / 2, c.firstCentre.x) << c.sheet.x;
        EXPECT_EQ((first.top + first.bottom) / 2, c.firstCentre.y) << c.sheet.x;
        EXPECT_TRUE(pane.ShowsSheet(m_pSheet->ID()));
    }
}

TEST_F(StickerSheetPaneTest, EachStickerPlacedGoesOnANewStickerLayerWithTheToggledShadow)
{
    CPV3FloatingStickerSheet& pane = Show({200, 100}, 40);
    // Counted before anything is placed, this is also the index of the first new layer in the
    // checks below.
    const int32_t before = Layers().LayerCount();
    // The first sticker is placed before the toggle is flipped and the second after it. Both are
    // examined only at the end, which also shows that the flip leaves a sticker already placed
    // alone.
    ASSERT_EQ(pane.AddStickerToCanvas(0, {120, 90}), kErrNone);
    auto* toggle = dynamic_cast<CPV4ToggleControl*>(pane.GetControl(int32_t(CPV3FloatingStickerSheet::kShadowToggle)));
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(pane.ShadowOn()) << "the sheet's flag turns the shadow on";
    ASSERT_EQ(toggle->Flip(), kErrNone);
    EXPECT_FALSE(pane.ShadowOn());
    // With this value for both coordinates the pane picks the place itself, so only a region can
    // be checked. On a painting of 400 × 300 that is x from 280 up and y up to 135.
    ASSERT_EQ(pane.AddStickerToCanvas(1, {CPV3FloatingStickerSheet::kChooseThePlace,
                                          CPV3FloatingStickerSheet::kChooseThePlace}),
              kErrNone);
    ASSERT_EQ(Layers().LayerCount(), before + 2);
    const CCanvas& canvas = m_pDocuments->ActiveDocument()->Canvas();
    for (int32_t i = 0; i < 2; ++i) {
        auto* layer = dynamic_cast<CStickerLayer*>(Layers().Layer(before + i));
        ASSERT_NE(layer, nullptr) << i;
        // The second sticker must not join the layer of the first.
        ASSERT_EQ(layer->StickerCount(), 1) << i;
        const CStickerInstance::Param& placed = layer->Sticker(0)->Settings();
        EXPECT_EQ(placed.m_nStickerIndex, i);
        EXPECT_EQ(placed.m_nShadowColour != 0, i == 0) << "the toggle decides the shadow";
        if (i == 0) {
            EXPECT_FLOAT_EQ(placed.m_ptOrigin.x, 120.0f);
            EXPECT_FLOAT_EQ(placed.m_ptOrigin.y, 90.0f);
        } else {
            EXPECT_GE(placed.m_ptOrigin.x, 0.7f * float(canvas.Width()));
            EXPECT_LE(placed.m_ptOrigin.y, 0.45f * float(canvas.Height()));
        }
    }
}

TEST_F(StickerSheetPaneTest, AStickerOfASheetThatIsGoneIsNotPlaced)
{
    CPV3FloatingStickerSheet& pane = Show({200, 100}, 40);
    const int32_t before = Layers().LayerCount();
    // This sheet does not go through Pooled, so neither the manager nor the painting is given it.
    auto other = TwoSquares({200, 100}, 40);
    CPV3FloatingStickerSheet stranger;
    ASSERT_EQ(stranger.SetupRoot(nullptr, nullptr, int64_t(reinterpret_cast<intptr_t>(other.get()))), kErrNone);
    // The sheet is destroyed while its pane lives on, so placing a sticker must not rely on the
    // pointer the pane was set up with.
    other.reset();
    // Nothing to place is not reported as an error; the unchanged layer count is what shows the
    // refusal.
    EXPECT_EQ(stranger.AddStickerToCanvas(0, {10, 10}), kErrNone);
    EXPECT_EQ(Layers().LayerCount(), before) << "no layer for a sticker that cannot be placed";
    EXPECT_FALSE(stranger.ShowsSheet(m_pSheet->ID()));
    EXPECT_TRUE(pane.ShowsSheet(m_pSheet->ID()));
}

TEST_F(StickerSheetPaneTest, TheManagerShowsEachSheetOnce)
{
    // The pane is asked for by ID alone, so the manager has to hold the sheet first.
    CStickerSheet* sheet = Pooled(TwoSquares({200, 100}, 40));
    ZER3AVAzoride& ui = *ZER3AVAzoride::Current();
    const int before = ui.PanelCount();
    ASSERT_EQ(ui.ShowFloatingStickerSheet(sheet->ID()), kErrNone);
    ASSERT_EQ(ui.ShowFloatingStickerSheet(sheet->ID()), kErrNone);
    EXPECT_EQ(ui.PanelCount(), before + 1) << "a sheet shown again keeps its one pane";
    // An ID that no sheet here was given must be refused as a bad parameter.
    CStickerSheetBase::SheetID unknown{};
    unknown[0] = 1;
    EXPECT_EQ(ui.ShowFloatingStickerSheet(unknown), kErrBadParam);
    EXPECT_TRUE(ZER3AVAzoride::HasPanelClass(PanelID::kStickers));
}

TEST_F(StickerSheetPaneTest, ATileOfTheBrowserShowsItsSheetFloatingAndTheFavouritesTakeNoNewFile)
{
    const std::string folder = m_Folders.Data() + "/Library/Stickers/Shapes";
    std::filesystem::create_directories(folder);
    // The sheet stays in memory after it is saved, so that its ID can be compared with that of the
    // sheet loaded from the file.
    auto written = TwoSquares({200, 100}, 40);
    {
        gCMemFile bytes;
        ASSERT_EQ(written->SaveData(bytes, 1), kErrNone);
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the scan.
        std::ofstream(folder + "/Squares.pvsk", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.Data()), std::streamsize(bytes.Length()));
        // The extension is right but the content is not, so the count of one below shows that the
        // name alone does not make a sheet.
        std::ofstream(folder + "/Notes.pvsk") << "not a sheet";
    }
    // The files were written after the start, so the library learns of them only through this
    // scan.
    ASSERT_EQ(CStickerManager::Current()->ScanForStickerSheets(), kErrNone);
    CPV3StickerPane browser;
    ASSERT_EQ(browser.SetupRoot(nullptr, nullptr, 0), kErrNone);
    CPV3ResourceCollection* collection = browser.Collection();
    ASSERT_NE(collection, nullptr);
    CPV3ResourceCategory* shapes = collection->CategoryByName(Text("Shapes"));
    ASSERT_NE(shapes, nullptr);
    ASSERT_EQ(shapes->ObjectCount(), 1) << "only sheet files are the browser's";
    const gCFRef item(*shapes->ObjectFileByIndex(0));
    int32_t index = -1;
    EXPECT_NE(CStickerManager::Current()->StickerSheetByFile(item, &index), nullptr);
    EXPECT_GE(index, 0);

    ZER3AVAzoride& ui = *ZER3AVAzoride::Current();
    // Taken once the browser is set up, so the one panel more is the floating sheet.
    const int before = ui.PanelCount();
    ASSERT_EQ(browser.ShowSheetOfFile(item), kErrNone);
    ASSERT_EQ(ui.PanelCount(), before + 1);
    // The pane just opened is expected at the end of the list.
    const auto* shown = dynamic_cast<const IStickerSheetPane*>(ui.Panels().back());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->ShowsSheet(written->ID()));
    EXPECT_EQ(collection->Favourites().ObjectCount(), 1) << "a shown sheet's file becomes a favourite";

    CPV3Control* add = browser.GetControl(int32_t(CPV3StickerPane::kAddButton));
    ASSERT_NE(add, nullptr);
    // The add button is active, 1, in a category and inactive, 0, among the favourites.
    for (int group : {int(CPV3ResourcePane::kGroupFavourites), int(shapes->UID())}) {
        ASSERT_EQ(browser.LocalGroupSelected(group), kErrNone);
        EXPECT_EQ(add->Active(), group == CPV3ResourcePane::kGroupFavourites ? 0 : 1) << group;
    }
    // A path with no file behind it gives a read error and must open no pane.
    const gCFRef missing(Text(folder + "/Gone.pvsk"));
    EXPECT_EQ(browser.ShowSheetOfFile(missing), kErrFileReadWrite);
    EXPECT_EQ(ui.PanelCount(), before + 1);
}

TEST_F(StickerSheetPaneTest, ADeletedLibraryFileLeavesItsSheetWithThePaintingThatUsesIt)
{
    // SetUp has already started the application, so this sheet too needs a scan to be found.
    WriteSheet("Red.pvsk", {0xFFE01818u});
    CStickerManager& manager = *CStickerManager::Current();
    ASSERT_EQ(manager.ScanForStickerSheets(), kErrNone);
    const gCFRef file(Text(Category() + "/Red.pvsk"));
    int32_t index = -1;
    CStickerSheet* sheet = manager.StickerSheetByFile(file, &index);
    ASSERT_NE(sheet, nullptr);
    // Counted after the scan, so that Red is included and its removal shows as one less.
    const int32_t count = manager.LibraryCount();
    CDocument* painting = m_pDocuments->ActiveDocument();
    // From here the sheet has two users, the library and the painting, and the deletion below ends
    // only the first.
    ASSERT_EQ(manager.AddStickerSheetToDocumentPool(sheet, painting), kErrNone);

    ASSERT_EQ(manager.DeleteStickerSheet(&file), kErrNone);
    EXPECT_EQ(manager.LibraryCount(), count - 1);
    EXPECT_EQ(manager.StickerSheetByFile(file, nullptr), nullptr);
    // Lookup by file and lookup by ID part here: the file no longer leads to a sheet, while the ID
    // still gives the same object.
    EXPECT_EQ(manager.StickerSheetFromID(sheet->ID()), sheet) << "the painting keeps the sheet it uses";
    EXPECT_TRUE(manager.KnowsSheet(sheet)) << "the manager still owns it, once";
    // Reading through the old pointer relies on the sheet not having been destroyed along with its
    // file.
    EXPECT_EQ(sheet->StickerCount(), 1);
}
