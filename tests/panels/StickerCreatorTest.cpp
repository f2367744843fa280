// The sticker sheet creator: pictures loaded into its entries are cut
// along the grid into a sheet written under the cleaned-up name into the
// chosen category; a sheet written over its own file keeps its identifier.
#include "app/AppStrings.h"
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "collections/CPV3ResourceCategory.h"
#include "collections/CPV3ResourceCollection.h"
#include "panels/CPV3StickerCreatorDialog.h"
#include "panels/CPV3StickerPane.h"
#include "panels/StickerLibraryApp.h"
#include "stickers/CSticker.h"
#include "support/TestStrings.h"
#include "text/CTxEdWidget.h"
#include <filesystem>

namespace {

// A picture file of the size, its left half red and its right half blue.
void Picture(gCMemFile& png, int32_t w, int32_t h)
{
    std::unique_ptr<CImage> image(stickerkit::Colour(w, h, [w](int32_t x, int32_t) {
        return x < w / 2 ? 0xFFE01818u : 0xFF1848E0u;
    }));
    EXPECT_EQ(gCImageIO::WriteImage(png, image.get(), S(u"PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
}

// Each test starts with the program running, the Shapes category chosen and the dialog at hand.
// The tests then call the dialog's own methods and judge the result by its state or by the sheet
// file read back from disk.
class StickerCreatorTest : public StickerLibraryApp {
protected:
    using D = CPV3StickerCreatorDialog;
    void SetUp() override
    {
        // The sheet is on disk before the program starts; the identifier test later reads it back
        // from the category's folder.
        WriteSheet("Blue.pvsk", {0xFF1848E0u});
        // A fatal failure inside Start ends only Start, so this wrapper ends SetUp as well, before
        // the collection is asked for.
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NE(Collection(), nullptr);
        CPV3ResourceCategory* shapes = Collection()->CategoryByName(S(u"Shapes"));
        ASSERT_NE(shapes, nullptr);
        ASSERT_EQ(ZER3AVAzoride::Current()->ExecuteCommand(3001000461u, shapes->UID(), nullptr, ECommandOrigin::kUser),
                  kErrNone);
        // The cast gives null both for a missing panel and for a panel of another class, so the
        // one check below covers both.
        m_pDialog = dynamic_cast<D*>(ZER3AVAzoride::Current()->GetPanel(D::kPanelID, nullptr, 0, nullptr));
        ASSERT_NE(m_pDialog, nullptr);
        ASSERT_NE(m_pDialog->NameEdit(), nullptr);
    }
    // The sticker manager's library, which the browser and the dialog share.
    CPV3ResourceCollection* Collection()
    {
        auto* browser = dynamic_cast<CPV3StickerPane*>(
            ZER3AVAzoride::Current()->GetPanel(CPV3StickerPane::kPanelID, nullptr, 1, nullptr));
        return browser ? browser->Collection() : nullptr;
    }
    // The picture goes in as PNG bytes from memory, so each load also runs the decoder. A failed
    // assertion here ends only this helper, not the test that called it.
    void Load(int slot, int32_t w, int32_t h)
    {
        gCMemFile png;
        Picture(png, w, h);
        ASSERT_EQ(m_pDialog->AssignImageToEntry(png, slot, 1), kErrNone);
    }
    void Name(const char16_t* name) { (void)m_pDialog->NameEdit()->SetText(S(name), 0, 0); }
    // Reads into a fresh sheet, so the checks see what was saved and not what the dialog holds.
    // The checks are not fatal because a fatal one needs a function that returns void; after a
    // failure the caller still gets a sheet, never null.
    std::unique_ptr<CStickerSheet> Written(const std::string& path)
    {
        auto sheet = std::make_unique<CStickerSheet>();
        gCFile file;
        gCFRef ref(Text(path));
        EXPECT_EQ(file.Open(&ref, kOpenReadOnly), kErrNone) << path;
        EXPECT_EQ(sheet->LoadData(file), kErrNone) << path;
        return sheet;
    }

    // Borrowed from the program; the fixture never deletes it.
    D* m_pDialog = nullptr;
};

} // namespace

TEST_F(StickerCreatorTest, OKCutsThePicturesAlongTheGridIntoASheetOfTheTrimmedName)
{
    Load(CSticker::kUpperColour, 100, 40);
    Load(CSticker::kUpperHeight, 100, 40);
    // The picture is centred in the preview, never enlarged; the grid frames it.
    EXPECT_EQ(m_pDialog->PreviewRect().left, 70);
    // 170 - 70 is the picture's own width of 100, so the right side lies one past the last column.
    EXPECT_EQ(m_pDialog->PreviewRect().right, 170);
    // SetCount takes a slider position, so the count has to pass through SliderFromCount first.
    m_pDialog->SetCount(D::kColumnsSlider, CStickerSheetMaker::SliderFromCount(3));
    const std::vector<gCRect>& lines = m_pDialog->GridLines();
    // Three columns need 4 vertical lines and the single row needs 2 horizontal ones.
    ASSERT_EQ(lines.size(), 4u + 2u);
    // The division is in whole numbers: 101 / 3 is 33, so the second line stands at 33 + 70 - 1 =
    // 102.
    EXPECT_EQ(lines[1].left, 1 * 101 / 3 + 70 - 1);
    Name(u"  my:sheet?  ");
    ASSERT_EQ(m_pDialog->CloseModalPane(CPV5Pane::kResultOK), kErrNone);

    // The inner colour stays in the name; it is no separator in the file's.
    const std::string path = Category() + "/my_sheet.pvsk";
    // The outer blanks and the question mark are gone, and the colon between the words has become
    // an underscore.
    ASSERT_TRUE(std::filesystem::exists(path));
    auto sheet = Written(path);
    ASSERT_EQ(sheet->StickerCount(), 3);
    // 100 does not divide by 3: cuts at 100 * i / 3, rounded down, fall on 0, 33, 66 and 100,
    // which leaves the odd pixel to the last sticker.
    const int32_t widths[] = {33, 33, 34};
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(sheet->Sticker(i)->Image(CSticker::kUpperColour), nullptr) << i;
        EXPECT_EQ(sheet->Sticker(i)->Image(CSticker::kUpperColour)->Width(), widths[i]) << i;
        EXPECT_NE(sheet->Sticker(i)->Image(CSticker::kUpperHeight), nullptr) << i;
        EXPECT_EQ(sheet->Sticker(i)->Image(CSticker::kBaseColour), nullptr) << i;
    }
    // The sheet's width counts the widest sticker for every column, so it is 102 and not the
    // picture's 100.
    EXPECT_EQ(sheet->Size().x, 3 * 34);
    EXPECT_EQ(sheet->Grid().x, 3);
}

TEST_F(StickerCreatorTest, ASheetWrittenOverItsOwnFileKeepsItsIdentifierAndANewNameGetsANewOne)
{
    const std::string blue = Category() + "/Blue.pvsk";
    // Kept in memory because the file is overwritten below, and its identifier is still needed for
    // both comparisons.
    auto original = Written(blue);
    gCFRef file(Text(blue));
    ASSERT_EQ(m_pDialog->ImportSticker(*original, &file), kErrNone);
    EXPECT_EQ(m_pDialog->SelectedBlock(), CSticker::kBaseColour) << "the first filled entry is shown";

    Name(u"Blue");
    // kErrHandled means that the question is now open, so approval is still missing. The direct
    // call to CreateStickerSheet below then writes without asking again.
    EXPECT_EQ(m_pDialog->CheckDataBeforeApply(), kErrHandled) << "replacing a file is asked first";
    EXPECT_FALSE(m_pDialog->Approved());
    ASSERT_EQ(m_pDialog->CreateStickerSheet(), kErrNone);
    EXPECT_EQ(Written(blue)->ID(), original->ID());

    Name(u"Azure");
    // No file has this name yet, so the check approves at once.
    ASSERT_EQ(m_pDialog->CheckDataBeforeApply(), kErrNone);
    EXPECT_TRUE(m_pDialog->Approved());
    ASSERT_EQ(m_pDialog->CreateStickerSheet(), kErrNone);
    EXPECT_NE(Written(Category() + "/Azure.pvsk")->ID(), original->ID());
}

TEST_F(StickerCreatorTest, NothingIsWrittenWithoutPicturesOrAName)
{
    // The return value is kErrNone whether or not a sheet will follow; only Approved tells the two
    // apart.
    EXPECT_EQ(m_pDialog->CheckDataBeforeApply(), kErrNone);
    EXPECT_FALSE(m_pDialog->Approved()) << "no pictures: the dialog closes without a sheet";
    Load(CSticker::kBaseColour, 30, 30);
    Name(u" \t ");
    EXPECT_EQ(m_pDialog->CheckDataBeforeApply(), kErrNone);
    EXPECT_FALSE(m_pDialog->Approved()) << "a name of blanks makes nothing";
    // 30 pixels do not give 16 columns two pixels each.
    Name(u"Small");
    m_pDialog->SetCount(D::kColumnsSlider, CStickerSheetMaker::SliderFromCount(16));
    // The check lets the name and picture pass. The size shows only in the cutting, where 30 / 16
    // leaves 1 whole pixel a column.
    ASSERT_EQ(m_pDialog->CheckDataBeforeApply(), kErrNone);
    EXPECT_NE(m_pDialog->CreateStickerSheet(), kErrNone);
    EXPECT_FALSE(std::filesystem::exists(Category() + "/Small.pvsk"));
}

TEST_F(StickerCreatorTest, EntriesFillEmptyAndFallBackAndABadFileKeepsTheEntry)
{
    Load(CSticker::kUpperColour, 20, 20);
    Load(CSticker::kBaseGloss, 20, 20);
    Load(CSticker::kUpperHeight, 20, 20);
    m_pDialog->SelectBlock(CSticker::kUpperColour, 0);
    // The base gloss and the upper height are still filled after this, and the height comes first
    // in the fallback order.
    m_pDialog->DeleteBlockImage(CSticker::kUpperColour);
    EXPECT_EQ(m_pDialog->Maker().BlockImage(CSticker::kUpperColour), nullptr);
    EXPECT_EQ(m_pDialog->SelectedBlock(), CSticker::kUpperHeight) << "order 0, 4, 1, 5, 2, 6, 3, 7";

    // A picture dragged onto another entry is copied there in its depth.
    ASSERT_EQ(m_pDialog->CopyBlockImage(CSticker::kUpperHeight, CSticker::kBaseColour), kErrNone);
    const CImageBase* copy = m_pDialog->Maker().BlockImage(CSticker::kBaseColour);
    ASSERT_NE(copy, nullptr);
    // A colour entry needs a CImage; the cast gives null if the copy had stayed in another image
    // class.
    EXPECT_NE(dynamic_cast<const CImage*>(copy), nullptr);
    EXPECT_EQ(copy->Width(), 20);
    EXPECT_EQ(m_pDialog->SelectedBlock(), CSticker::kBaseColour);

    gCMemFile junk;
    // 13 is the length of the text without its closing zero.
    ASSERT_EQ(junk.WriteBlock("not a picture", 13), kErrNone);
    EXPECT_NE(m_pDialog->AssignImageToEntry(junk, CSticker::kBaseGloss, 1), kErrNone);
    ASSERT_NE(m_pDialog->Maker().BlockImage(CSticker::kBaseGloss), nullptr);
    EXPECT_EQ(m_pDialog->Maker().BlockImage(CSticker::kBaseGloss)->Width(), 20);
}
