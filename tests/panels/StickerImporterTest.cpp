// The sticker importer: opened over the main backdrop and kept between
// openings; typed counts held inside 1 to 30; pictures loaded, emptied and
// cut into a sheet file; a sheet taken back apart, whose identifier a
// sheet written over its own file keeps.
#include "base/gCFile.h"
#include "base/gCMemFile.h"
#include "panels/CPV3StickerPane.h"
#include "panels/StickerLibraryApp.h"
#include "stickers/CSticker.h"
#include "support/TestStrings.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CShinyButtonFace.h"
#include "ui/CStickerImportDlg.h"
#include "widgets/CBackdrop.h"
#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

using D = CStickerImportDlg;

// A picture file of the size in one colour.
void Picture(gCMemFile& png, int32_t w, int32_t h)
{
    // One colour is enough, since these tests look at the size and presence of pictures and not at
    // their pixels.
    std::unique_ptr<CImage> image(stickerkit::Colour(w, h, 0xFF2090E0u));
    ASSERT_EQ(gCImageIO::WriteImage(png, image.get(), S(u"PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
}

// Each test begins with the importer already open, because SetUp opens it. The tests press its
// buttons through ButtonAction, confirm counts through the text field's messages, and check the
// maker behind the window as well as what the window shows.
class StickerImporterTest : public StickerLibraryApp {
protected:
    void SetUp() override
    {
        WriteSheet("Pair.pvsk", {0xFFE01818u, 0xFF18E018u});
        ASSERT_NO_FATAL_FAILURE(Start());
        // The importer is asked for only after it has been opened, and the pointer then serves the
        // whole test, since closing and opening again keep the same window.
        ASSERT_EQ(Open(), kErrNone);
        m_pDialog = ZER3AVAzoride::Current()->StickerImporter();
        ASSERT_NE(m_pDialog, nullptr);
        ASSERT_NE(m_pDialog->Root(), nullptr);
    }
    // Opening goes through the program's UI data and not through the dialog, so it needs no dialog
    // pointer and works the same for the first and for later openings.
    static int Open() { return gCCmdTarget::SetUIData(D::kDataOpen, nullptr, 0); }
    // The name is only the text shown for the slot; the bytes come from memory, so no file of that
    // name has to exist.
    void Load(int slot, int32_t w, int32_t h, const char16_t* name = u"sheet.png")
    {
        gCMemFile png;
        Picture(png, w, h);
        ASSERT_EQ(m_pDialog->LoadImage(png, slot, S(name)), kErrNone);
    }
    CTxEdWidget* Field(uint32_t id) const { return dynamic_cast<CTxEdWidget*>(m_pDialog->Root()->FindByID(id)); }
    // Text typed into the count field and Return pressed there.
    void Type(uint32_t id, const char16_t* text)
    {
        ASSERT_NE(Field(id), nullptr);
        (void)Field(id)->SetText(S(text), 0, 0);
        // Setting the text alone does not change the grid. The dialog reads its fields when this
        // message arrives, with the field as its sender.
        EXPECT_EQ(m_pDialog->ProcessData(int(CTxEdWidget::kEnterID), Field(id), 0, 1), kErrNone);
    }
    // The places of the grid's vertical lines in the overlay.
    std::vector<int32_t> VerticalLines() const
    {
        // A vertical line is told from a horizontal one by its width of 1. The places are relative
        // to the overlay, and a missing overlay gives an empty list.
        std::vector<int32_t> xs;
        CWidget* overlay = m_pDialog->Root()->FindByID(D::kGrid);
        for (int i = 0; overlay && i < overlay->ChildCount(); ++i)
            if (overlay->Child(i)->UIWidth() == 1)
                xs.push_back(int32_t(overlay->Child(i)->Positioner().m_rX));
        // Sorted so that the comparison does not depend on the order in which the overlay holds
        // its lines.
        std::sort(xs.begin(), xs.end());
        return xs;
    }
    // The checks inside are not fatal, so a sheet comes back even when the file could not be
    // opened or loaded.
    std::unique_ptr<CStickerSheet> Read(const std::string& path)
    {
        auto sheet = std::make_unique<CStickerSheet>();
        gCFile file;
        gCFRef ref(Text(path));
        EXPECT_EQ(file.Open(&ref, kOpenReadOnly), kErrNone) << path;
        EXPECT_EQ(sheet->LoadData(file), kErrNone) << path;
        return sheet;
    }

    D* m_pDialog = nullptr;
};

} // namespace

TEST_F(StickerImporterTest, OpeningShowsTheWindowModalOverTheBackdropAndCancelKeepsItsPicturesForNextTime)
{
    // Remembered to show after the second opening that the window was not built again.
    CWidget* root = m_pDialog->Root();
    EXPECT_TRUE(root->Visible());
    EXPECT_EQ(CBackdrop::TopModal(), root);
    EXPECT_EQ(root->Parent(), ZER3AVAzoride::Current()->MainBackdrop());
    EXPECT_EQ(m_pDialog->CountText(D::kColumns), S(u"1"));

    Load(CSticker::kBaseHeight, 40, 20, u"bumps.png");
    // Together with the picture above, this is the state that has to outlive the cancel.
    Type(D::kColumns, u"4");
    // The second argument tells whether Ctrl is held.
    EXPECT_EQ(m_pDialog->ButtonAction(D::kCancel, false), kErrNone);
    EXPECT_FALSE(root->Visible());
    EXPECT_NE(CBackdrop::TopModal(), root);

    ASSERT_EQ(Open(), kErrNone);
    EXPECT_EQ(ZER3AVAzoride::Current()->StickerImporter(), m_pDialog) << "one window for the whole run";
    EXPECT_EQ(m_pDialog->Root(), root) << "built once";
    EXPECT_TRUE(root->Visible());
    EXPECT_NE(m_pDialog->Maker().BlockImage(CSticker::kBaseHeight), nullptr);
    EXPECT_EQ(m_pDialog->PathText(CSticker::kBaseHeight), S(u"bumps.png"));
    // The count survives in the maker too, not only as text in the field.
    EXPECT_EQ(m_pDialog->Maker().Grid().x, 4);
}

TEST_F(StickerImporterTest, TheBrowsersImportButtonOpensIt)
{
    // SetUp has left the importer open; unless it is closed first, the checks at the end would
    // pass without the button doing anything.
    ASSERT_EQ(m_pDialog->ButtonAction(D::kCancel, false), kErrNone);
    auto* browser = dynamic_cast<CPV3StickerPane*>(
        ZER3AVAzoride::Current()->GetPanel(CPV3StickerPane::kPanelID, nullptr, 1, nullptr));
    ASSERT_NE(browser, nullptr);
    CPV3Control* import = browser->GetControl(int32_t(CPV3StickerPane::kImportButton));
    ASSERT_NE(import, nullptr);
    EXPECT_EQ(browser->HandleLocalButton(import), kErrHandled);
    EXPECT_TRUE(m_pDialog->Root()->Visible());
    EXPECT_EQ(CBackdrop::TopModal(), m_pDialog->Root());
}

TEST_F(StickerImporterTest, TypedCountsStayInsideOneToThirtyAndReturnInOneFieldReadsBoth)
{
    // The cases share one dialog and build on each other, so their order matters: the 7 columns of
    // the third case are still there when the rows go to 30 in the fourth.
    const struct {
        uint32_t field;
        const char16_t* typed;
        const char16_t* shown;
        int32_t columns, rows;
    } cases[] = {
        {D::kColumns, u"0", u"1", 1, 1},
        {D::kColumns, u"45", u"30", 30, 1},
        {D::kColumns, u"7", u"7", 7, 1},
        {D::kRows, u"999", u"30", 7, 30},
        {D::kRows, u"00", u"1", 7, 1},
    };
    for (const auto& c : cases) {
        Type(c.field, c.typed);
        // The field itself is rewritten with the count that was taken, so a typed 45 reads 30
        // afterwards.
        EXPECT_EQ(m_pDialog->CountText(c.field), S(c.shown)) << S(c.typed).Utf8();
        EXPECT_EQ(m_pDialog->Maker().Grid().x, c.columns) << S(c.typed).Utf8();
        EXPECT_EQ(m_pDialog->Maker().Grid().y, c.rows) << S(c.typed).Utf8();
    }
    // Typing into the columns field without Return, then Return in the
    // rows field, takes both.
    (void)Field(D::kColumns)->SetText(S(u"3"), 0, 0);
    // The columns field still holds an unconfirmed 3 here; Return in the rows field makes the
    // dialog read both fields, giving 3 by 12.
    Type(D::kRows, u"12");
    EXPECT_EQ(m_pDialog->Maker().Grid().x, 3);
    EXPECT_EQ(m_pDialog->Maker().Grid().y, 12);
    // A field that loses the keyboard counts as confirmed.
    (void)Field(D::kColumns)->SetText(S(u"5"), 0, 0);
    // The message is sent by hand in place of a real change of focus, and no Return is pressed.
    EXPECT_EQ(Field(D::kColumns)->PassMessage(CTxEdWidget::kFocusLostID, Field(D::kColumns), 0), 0);
    EXPECT_EQ(m_pDialog->Maker().Grid().x, 5);
}

TEST_F(StickerImporterTest, TheGridFramesTheShownPictureAndTheEmptyPreviewShowsACross)
{
    // Nothing loaded: the lines frame the whole preview, columns 22 to 321
    // of the root, in the overlay that starts 22 further left.
    EXPECT_EQ(VerticalLines(), (std::vector<int32_t>{21, 321}));
    // 200 by 100 is shown unscaled and centred: columns 72 to 271 in the root.
    Load(CSticker::kUpperColour, 200, 100);
    // The preview is 300 columns wide from 22 on, so the picture starts at 22 + (300 - 200) / 2 =
    // 72. Its right side is the last column it covers, 72 + 200 - 1 = 271.
    EXPECT_EQ(m_pDialog->PreviewRect().left, 72);
    EXPECT_EQ(m_pDialog->PreviewRect().right, 271);
    Type(D::kColumns, u"4");
    // Four columns of 200 pixels are 50 apart. The first line stands one column left of the
    // picture, at 71, and the last one on the picture's last column, 71 + 4 * 50 = 271.
    EXPECT_EQ(VerticalLines(), (std::vector<int32_t>{71, 121, 171, 221, 271}));

    // The points lie on a square of 300: the middle and two points on the diagonals are full,
    // points 40 pixels off a diagonal are empty, and the one 5 pixels off falls on the soft edge
    // of an arm.
    const struct {
        int32_t x, y;
        int expected; // -1: strictly between 0 and 255
    } alphas[] = {{150, 150, 255}, {50, 50, 255}, {250, 50, 255}, {150, 110, 0}, {50, 55, -1}, {60, 20, 0}};
    for (const auto& a : alphas) {
        const int alpha = D::BlankAlpha(a.x, a.y, 300, 300);
        if (a.expected < 0) {
            EXPECT_GT(alpha, 0) << a.x << "," << a.y;
            EXPECT_LT(alpha, 255) << a.x << "," << a.y;
        } else {
            EXPECT_EQ(alpha, a.expected) << a.x << "," << a.y;
        }
    }
}

TEST_F(StickerImporterTest, CtrlOnALoadButtonEmptiesItsSlotAndABadFileKeepsTheSlot)
{
    // The gloss is loaded first so that the highlight then moves to the colour; emptying the gloss
    // slot has to bring it back.
    Load(CSticker::kUpperGloss, 30, 30, u"gloss.png");
    Load(CSticker::kUpperColour, 30, 30, u"colour.png");
    EXPECT_EQ(m_pDialog->Highlighted(), CSticker::kUpperColour);

    // A load button's id is kLoadButton plus its slot, and true stands for Ctrl being held.
    EXPECT_EQ(m_pDialog->ButtonAction(D::kLoadButton + CSticker::kUpperGloss, true), kErrNone);
    EXPECT_EQ(m_pDialog->Maker().BlockImage(CSticker::kUpperGloss), nullptr);
    EXPECT_TRUE(m_pDialog->PathText(CSticker::kUpperGloss).IsEmpty());
    EXPECT_EQ(m_pDialog->Highlighted(), CSticker::kUpperGloss);

    gCMemFile junk;
    ASSERT_EQ(junk.WriteBlock("not a picture", 13), kErrNone);
    EXPECT_EQ(m_pDialog->LoadImage(junk, CSticker::kUpperColour, S(u"junk.png")), kErrInvalidFile);
    // The old picture and the old name must both survive, so neither may be replaced before the
    // new file has been decoded.
    ASSERT_NE(m_pDialog->Maker().BlockImage(CSticker::kUpperColour), nullptr);
    EXPECT_EQ(m_pDialog->Maker().BlockImage(CSticker::kUpperColour)->Width(), 30);
    EXPECT_EQ(m_pDialog->PathText(CSticker::kUpperColour), S(u"colour.png"));
    // A file without any bytes must fail as well, and its slot, empty before, stays empty.
    gCMemFile empty;
    EXPECT_NE(m_pDialog->LoadImage(empty, CSticker::kBaseColour, S(u"empty.png")), kErrNone);
    EXPECT_EQ(m_pDialog->Maker().BlockImage(CSticker::kBaseColour), nullptr);
}

TEST_F(StickerImporterTest, PicturesAreCutIntoASheetFileWithTheSheetSuffixAndANewIdentifier)
{
    Load(CSticker::kUpperColour, 90, 40);
    Load(CSticker::kUpperHeight, 90, 40);
    Type(D::kColumns, u"3");
    // The path has no suffix here; the dialog adds it. The identifier test below passes paths that
    // already end in it, and they are used as they are.
    const std::string target = m_Folders.Data() + "/Made";
    ASSERT_EQ(m_pDialog->WriteSheet(gCFRef(Text(target))), kErrNone);
    ASSERT_TRUE(std::filesystem::exists(target + ".pvsk"));
    auto sheet = Read(target + ".pvsk");
    ASSERT_EQ(sheet->StickerCount(), 3);
    EXPECT_EQ(sheet->Grid().x, 3);
    // The last sticker is checked for its height picture, which shows that the second slot was cut
    // along the whole grid too.
    EXPECT_NE(sheet->Sticker(2)->Image(CSticker::kUpperHeight), nullptr);
    // A value-initialised identifier is the blank one, so this shows that the new sheet was given
    // one of its own.
    EXPECT_NE(sheet->ID(), CStickerSheetBase::SheetID{});

    // Too small for 30 columns of two pixels: nothing is written.
    Type(D::kColumns, u"30");
    // Across, 90 / 30 still leaves 3 pixels a cell; down, 40 / 30 leaves only 1, so it is the rows
    // that are too small.
    Type(D::kRows, u"30");
    EXPECT_EQ(m_pDialog->WriteSheet(gCFRef(Text(m_Folders.Data() + "/Small"))), kErrHandled);
    EXPECT_FALSE(std::filesystem::exists(m_Folders.Data() + "/Small.pvsk"));
}

TEST_F(StickerImporterTest, ASheetTakenApartFillsTheSlotsAndKeepsItsIdentifierOnlyInItsOwnFile)
{
    // A sheet of 40 by 2 cells whose stickers use the base colour and,
    // for the second, the upper gloss.
    CStickerSheet made;
    ASSERT_EQ(made.SetImage(0, CSticker::kBaseColour, stickerkit::Colour(10, 10, 0xFFFF0000u)), kErrNone);
    ASSERT_EQ(made.SetImage(1, CSticker::kBaseColour, stickerkit::Colour(10, 10, 0xFF00FF00u)), kErrNone);
    ASSERT_EQ(made.SetImage(1, CSticker::kUpperGloss, stickerkit::Grey(10, 10, 200)), kErrNone);
    made.Sticker(0)->SetPosition(gCRPoint{0.25f, 0.5f});
    made.Sticker(1)->SetPosition(gCRPoint{0.75f, 0.5f});
    made.SetSize(gCPoint{40, 20});
    made.SetLargestSticker(gCPoint{10, 10});
    // The 40 lies above the limit of 30 for typed counts, so the check after the import can tell
    // that the field was not clamped. The grid is a stored value of its own and need not match the
    // two stickers.
    made.SetGrid(gCPoint{40, 2});
    const std::string own = m_Folders.Data() + "/Own.pvsk";
    {
        // The block ends the life of the writing file before the same path is opened for reading.
        gCFile out;
        gCFRef ref(Text(own));
        ASSERT_EQ(out.Open(&ref, kOpenWriteNew), kErrNone);
        ASSERT_EQ(made.SaveData(out, 1), kErrNone);
    }
    auto loaded = Read(own);
    // The path is handed over with the sheet, because the dialog later compares the target with it
    // to decide whether the identifier is kept.
    ASSERT_EQ(m_pDialog->ImportSticker(*loaded, gCFRef(Text(own))), kErrNone);

    EXPECT_EQ(m_pDialog->CountText(D::kColumns), S(u"40")) << "shown as it is until confirmed";
    EXPECT_EQ(m_pDialog->CountText(D::kRows), S(u"2"));
    for (int slot = 0; slot < D::kSlots; ++slot) {
        // A slot counts as used when at least one sticker fills it: the upper gloss belongs to the
        // second sticker alone.
        const bool used = slot == CSticker::kBaseColour || slot == CSticker::kUpperGloss;
        EXPECT_EQ(m_pDialog->PathText(slot), used ? S(u"<Imported Sticker Image>") : gCString()) << slot;
    }
    EXPECT_EQ(m_pDialog->Highlighted(), CSticker::kBaseColour) << "the last slot of the last sticker";

    // Two columns and one row fit the two stickers and replace the imported 40 by 2 before
    // writing.
    Type(D::kColumns, u"2");
    Type(D::kRows, u"1");
    ASSERT_EQ(m_pDialog->WriteSheet(gCFRef(Text(own))), kErrNone);
    // The sheet in memory still has the identifier read before the file was overwritten, so it can
    // stand as the reference here and below.
    EXPECT_EQ(Read(own)->ID(), loaded->ID());
    ASSERT_EQ(m_pDialog->WriteSheet(gCFRef(Text(m_Folders.Data() + "/Other.pvsk"))), kErrNone);
    EXPECT_NE(Read(m_Folders.Data() + "/Other.pvsk")->ID(), loaded->ID());

    // A new opening forgets the loaded sheet: its own file gets a new identifier.
    ASSERT_EQ(m_pDialog->ButtonAction(D::kCancel, false), kErrNone);
    ASSERT_EQ(Open(), kErrNone);
    // The pictures are still in their slots after the cancel, so the sheet can be written again
    // without loading; only its tie to the file is gone.
    ASSERT_EQ(m_pDialog->WriteSheet(gCFRef(Text(own))), kErrNone);
    EXPECT_NE(Read(own)->ID(), loaded->ID());
}

// These are direct calls that need no running program, hence a plain test without the fixture.
TEST(ShinyButtonFace, MarbleLightensTowardWhiteAndTheCornersAreRounded)
{
    // The amount runs from 0, which keeps the colour, to 255, which gives white; 0x1FF gives white
    // as well. Black at 128 becomes 128, or 0x80, in each channel. The alpha stays as it was, as
    // the 0x80 case shows.
    const struct {
        uint32_t colour, v, expected;
    } lightened[] = {
        {0xFF8080FFu, 0, 0xFF8080FFu},   {0xFF8080FFu, 255, 0xFFFFFFFFu}, {0x80FFFFFFu, 100, 0x80FFFFFFu},
        {0xFF000000u, 128, 0xFF808080u}, {0xFF70FF70u, 0x1FF, 0xFFFFFFFFu},
    };
    for (const auto& l : lightened)
        EXPECT_EQ(CShinyButtonFace::Lighten(CPixel(l.colour), l.v).m_nValue, l.expected) << std::hex << l.colour << " " << l.v;

    // Coverage runs from 0 to 256 on a face of 74 by 22 with a radius of 8. The first four points
    // lie one pixel in from each corner and are cut away. The last, at the left side but halfway
    // down, is full: only the corners are rounded.
    const struct {
        int32_t j, i, coverage;
    } corners[] = {{1, 1, 0}, {72, 1, 0}, {1, 20, 0}, {72, 20, 0}, {36, 10, 256}, {9, 9, 256}, {1, 10, 256}};
    for (const auto& c : corners)
        EXPECT_EQ(CShinyButtonFace::CornerCoverage(c.j, c.i, 74, 22, 8.0f), c.coverage) << c.j << "," << c.i;
    // Along the rim of the corner the edge is soft.
    const int32_t soft = CShinyButtonFace::CornerCoverage(3, 3, 74, 22, 8.0f);
    EXPECT_GT(soft, 0);
    EXPECT_LT(soft, 256);

    // The rectangle measures 82 - 10 = 72 by 30 - 10 = 20, and the face comes out 2 larger each
    // way, at the 74 by 22 used for the corners above.
    auto face = CShinyButtonFace::Make(gCRect{10, 10, 82, 30}, 8.0f, CPixel(0xFF8080FFu));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->Width(), 74);
    EXPECT_EQ(face->Height(), 22);
}
