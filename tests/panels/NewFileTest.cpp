// The new painting pane: its starting size, the size rules, the tracing
// image, and what OK and Cancel leave behind.
#include "app/CProjectInfo.h"
#include "ui/ZER3AVAzoride.h"
#include "panels/CAllPanesFactory.h"
#include "panels/CPV3NewFile.h"
#include "platform/PlatformClipboard.h"
#include "platform/headless/HeadlessClipboard.h"
#include "raster/CImNav.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV5CommandHost.h"
#include "ui/CPV5DocumentsPane.h"
#include "ui/UiAppTest.h"
#include <sys/stat.h>
#include <array>
#include <fstream>

namespace {

// A w x h PNG file of one colour.
void WritePng(const std::string& path, int width, int height, uint32_t colour)
{
    platform::ClipboardImage image;
    image.width = width;
    image.height = height;
    // Both sides are widened before multiplying, so the pixel count is not computed in int.
    image.pixels.assign(size_t(width) * size_t(height), colour);
    const std::vector<uint8_t> bytes = platform::EncodePng(image);
    // The temporary stream closes at the end of this statement, so the whole file is on disk when
    // the function returns. Binary mode keeps the PNG bytes unaltered.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

using Rect = std::array<int32_t, 4>;
// Turns a gCRect into an array in the order left, top, right, bottom, so that one EXPECT_EQ
// compares all four sides.
Rect Sides(const gCRect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// Holds the steps a user would take in the pane: typing a size and picking a tracing file. Both go
// through the pane's own fields and open dialog, so the tests cover its parsing and file checks as
// well as the result.
class NewFileTest : public UiAppTest {
protected:
    void TearDown() override
    {
        // An image left on the clipboard would set the starting size of a pane opened by a later
        // test.
        Clipboard().Clear();
        UiAppTest::TearDown();
    }
    platform::HeadlessClipboard& Clipboard()
    {
        // The cast is unchecked and holds only while the headless backend is the one in use.
        return static_cast<platform::HeadlessClipboard&>(platform::PlatformBackend::Get().Clipboard());
    }
    // The pane set up and shown, as the interface does it.
    void Show(CPV3NewFile& pane)
    {
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    }
    // Types the size into the pane's fields.
    void Type(CPV3NewFile& pane, const char* width, const char* height)
    {
        // The texts are read in the unit the fields show, so "3" is three inches in a painting
        // measured in inches. Nothing is confirmed here; the tests go on to CloseModalPane, which
        // takes the typed size.
        for (auto [id, text] : {std::pair{CPV4XYMeasure::kPixelWidth, width}, std::pair{CPV4XYMeasure::kPixelHeight, height}}) {
            CTxEdWidget* edit = pane.Field(id);
            ASSERT_NE(edit, nullptr);
            gCString typed;
            typed.CopyStringUtf8(text);
            ASSERT_EQ(edit->SetText(typed, 0, 0), kErrNone);
        }
    }
    // Chooses the file as tracing image through the open dialog.
    int ChooseTracing(CPV3NewFile& pane, const std::string& path)
    {
        // The answer is queued first because PreloadTracingPaper runs the dialog before it
        // returns. Its result tells whether the file was accepted.
        Desktop().Dialogs().QueueChoice(path);
        return pane.PreloadTracingPaper();
    }
    uint32_t PreviewPixel(CPV3NewFile& pane, int x, int y)
    {
        // Zero also stands for a preview that could not be locked, so a check for an empty pixel
        // needs a check for a coloured one beside it. The coordinates are not checked against the
        // preview's size.
        CImNav nav(&pane.TracePreview());
        return nav.m_fLocked ? nav.Row(y)[x].m_nValue : 0;
    }
};

} // namespace

TEST_F(NewFileTest, StartsWithTheActivePaintingsSize) {
    CProjectInfo& info = m_pManager->ActiveDocument()->Info();
    CPV3NewFile pane;
    Show(pane);
    EXPECT_EQ(pane.SizeEntry()->Width(), info.m_nWidth);
    EXPECT_EQ(pane.SizeEntry()->Height(), info.m_nHeight);
    EXPECT_EQ(pane.SizeEntry()->HasInitialFocus(), 1);
    // The lower limit of 50 is what turns a typed width of 20 into 50 in the OK test below.
    EXPECT_EQ(pane.SizeEntry()->SetupValues().m_nMinWidth, 50);
    EXPECT_EQ(pane.SizeEntry()->SetupValues().m_nMaxHeight, 32000);
}

TEST_F(NewFileTest, AClipboardImageGivesTheStartingSize) {
    platform::ClipboardImage image;
    image.width = 321;
    image.height = 123;
    image.pixels.assign(size_t(321 * 123), 0xFF102030);
    // The image has to be on offer before the pane is shown, since the starting size is settled by
    // then. Its sides differ, so a swap of width and height would be noticed.
    Clipboard().Offer("image/png", platform::EncodePng(image));
    CPV3NewFile pane;
    Show(pane);
    EXPECT_EQ(pane.SizeEntry()->Width(), 321);
    EXPECT_EQ(pane.SizeEntry()->Height(), 123);
}

TEST_F(NewFileTest, OKMakesAnActiveDocumentOfTheChosenSize) {
    const int32_t before = m_pManager->DocumentCount();
    // The name is copied now, because OK makes the new painting the active one and the old name
    // could no longer be read this way.
    const gCString oldName = m_pManager->ActiveDocument()->Info().m_sName;
    CPV3NewFile pane;
    Show(pane);
    // 20 is under the minimum width and must come out as 50, while 640 lies within the limits and
    // stays.
    Type(pane, "20", "640");
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultOK), kErrNone);
    ASSERT_EQ(m_pManager->DocumentCount(), before + 1);
    const CProjectInfo& made = m_pManager->ActiveDocument()->Info();
    EXPECT_EQ(made.m_nWidth, 50);
    EXPECT_EQ(made.m_nHeight, 640);
    // The canvas itself must have the raised width too, not just the project record.
    EXPECT_EQ(m_pManager->ActiveDocument()->Canvas().Width(), 50);
    EXPECT_NE(gCString::CompareStringsNoCase(made.m_sName, oldName), 0);
    EXPECT_EQ(made.m_fModified, 0);
}

TEST_F(NewFileTest, CancelRestoresTheModifiedFlagAndForgetsTheTracingImage) {
    const std::string png = m_Folders / "trace.png";
    WritePng(png, 200, 100, 0xFF00FF00);
    *m_pManager->ActiveDocument()->ModifiedFlag() = 0;
    const int32_t before = m_pManager->DocumentCount();
    CPV3NewFile pane;
    // The flag is 0 as the pane opens. Cancel must bring back that value, not the 1 written
    // further down.
    Show(pane);
    ASSERT_EQ(ChooseTracing(pane, png), kErrNone);
    ASSERT_NE(pane.TracingFile(), nullptr);
    EXPECT_EQ(pane.TracingSize().x, 200);
    EXPECT_EQ(pane.TracingSize().y, 100);
    EXPECT_EQ(pane.NoTraceWidgetShown(), 0);
    // Something marked the painting changed while the pane was open.
    *m_pManager->ActiveDocument()->ModifiedFlag() = 1;
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultCancel), kErrNone);
    EXPECT_EQ(*m_pManager->ActiveDocument()->ModifiedFlag(), 0);
    EXPECT_EQ(m_pManager->DocumentCount(), before);
    // Cancel drops the image from the closed pane itself: the file, the preview's picture and the
    // trace button all go back to the state without one.
    EXPECT_EQ(pane.TracingFile(), nullptr);
    EXPECT_EQ(pane.NoTraceWidgetShown(), 1);
    EXPECT_EQ(pane.SizeEntry()->TraceButtonActive(), 0);
    // The next opening starts without a tracing image.
    CPV3NewFile next;
    Show(next);
    // This is a new pane object, so an image found here could only have come from something kept
    // outside the cancelled pane.
    EXPECT_EQ(next.TracingFile(), nullptr);
}

// The fit takes the smaller of the two side ratios and halves what is left over. For 400 x 100 in
// 96 x 72 that is 96 / 400 = 0.24, giving 24 rows with 24 free above and below. For 10 x 30 it is
// 72 / 30 = 2.4, giving 24 columns with 36 free on each side, so small images are enlarged.
TEST_F(NewFileTest, TheTracingImageIsLetterboxedAndSizesThePainting) {
    const std::string png = m_Folders / "wide.png";
    WritePng(png, 400, 100, 0xFFFF0000);
    CPV3NewFile pane;
    Show(pane);
    ASSERT_EQ(ChooseTracing(pane, png), kErrNone);
    // 96 x 72 button: a 4:1 image fills the width, 24 rows high, centred.
    EXPECT_EQ(Sides(CPV3NewFile::LetterboxRect(400, 100, {0, 0, 96, 72})), (Rect{0, 24, 96, 48}));
    // Rows 10 and 60 lie in the empty bars above 24 and below 48; row 36 is the middle of the
    // image.
    EXPECT_EQ(PreviewPixel(pane, 48, 10), 0u);
    EXPECT_EQ(PreviewPixel(pane, 48, 36), 0xFFFF0000u);
    EXPECT_EQ(PreviewPixel(pane, 48, 60), 0u);
    // The trace button takes the image's size.
    ASSERT_EQ(pane.SizeEntry()->TraceButtonActive(), 1);
    ASSERT_EQ(pane.SizeEntry()->SizeToTracingImage(), kErrNone);
    // The size comes from the file's 400 x 100 pixels, not from the 96 x 24 preview.
    EXPECT_EQ(pane.SizeEntry()->Width(), 400);
    EXPECT_EQ(pane.SizeEntry()->Height(), 100);
    // A small tall image is centred at full height.
    EXPECT_EQ(Sides(CPV3NewFile::LetterboxRect(10, 30, {0, 0, 96, 72})), (Rect{36, 0, 60, 72}));
}

TEST_F(NewFileTest, OnlyReadableRegularImageFilesBecomeTracingImages) {
    const std::string fifo = m_Folders / "pipe.png";
    // Opening a pipe for reading normally blocks until something opens it for writing. The pane
    // has to turn it down without waiting, or this test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = m_Folders / "notes.png";
    std::ofstream(text) << "not an image";
    CPV3NewFile pane;
    Show(pane);
    // A pipe, a text file with an image's extension, a missing file and a folder. One pane takes
    // them all in turn, so each refusal must leave it ready for the next choice.
    for (const std::string& path : {fifo, text, m_Folders / "missing.png", m_Folders.Path()}) {
        EXPECT_NE(ChooseTracing(pane, path), kErrNone) << path;
        EXPECT_EQ(pane.TracingFile(), nullptr) << path;
        // -1 by -1 is the size reported when there is no tracing image.
        EXPECT_EQ(pane.TracingSize().x, -1);
        EXPECT_EQ(pane.TracingSize().y, -1);
    }
    // Cancelling the dialog changes nothing.
    Desktop().Dialogs().QueueCancel();
    // Cancelling counts as success, unlike a refused file, which returns an error.
    EXPECT_EQ(pane.PreloadTracingPaper(), kErrNone);
}

TEST_F(NewFileTest, OKWithATracingImageHandsItsPathToTheNewPainting) {
    const std::string png = m_Folders / "trace.png";
    WritePng(png, 60, 60, 0xFF0000FF);
    CPV3NewFile pane;
    Show(pane);
    ASSERT_EQ(ChooseTracing(pane, png), kErrNone);
    CProjectInfo info;
    // Builds the record directly instead of pressing OK, so it can be inspected without making a
    // painting.
    ASSERT_EQ(pane.BuildProjectInfo(info), kErrNone);
    EXPECT_EQ(info.m_sTracingPath.Utf8(), png);
    // The record points at the pane's own working canvas and holds no copy, so it must not be used
    // after the pane has given that canvas up.
    EXPECT_EQ(info.m_pCanvasInfo, pane.WorkingCanvasInfo());
    EXPECT_EQ(info.m_pCanvasInfo->m_nPaperOpacity, 255);
}

TEST_F(NewFileTest, TheRemoveItemIsOffWithoutATracingImage) {
    CPV3NewFile pane;
    Show(pane);
    // The choice names an item that is switched off at this point; the menu call must still return
    // kErrNone.
    Desktop().QueuePopupChoice(CPV3NewFile::kItemRemoveTrace);
    ASSERT_EQ(pane.ShowTraceMenu({5, 5}), kErrNone);
    const platform::PopupMenuRequest& menu = Desktop().PopupMenus().back();
    EXPECT_EQ(menu.menuID, CPV3NewFile::kTraceMenu);
    // Fatal on purpose, because the next lines index both items.
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_TRUE(menu.items[0].enabled);
    EXPECT_FALSE(menu.items[1].enabled);

    const std::string png = m_Folders / "trace.png";
    WritePng(png, 60, 60, 0xFF0000FF);
    ASSERT_EQ(ChooseTracing(pane, png), kErrNone);
    Desktop().QueuePopupChoice(CPV3NewFile::kItemRemoveTrace);
    ASSERT_EQ(pane.ShowTraceMenu({5, 5}), kErrNone);
    // The request keeps the items as they were when the menu opened. The remove item therefore
    // still reads as enabled although the image is already gone. back() is called again because
    // the reference above belongs to the first menu.
    EXPECT_TRUE(Desktop().PopupMenus().back().items[1].enabled);
    EXPECT_EQ(pane.TracingFile(), nullptr);
    EXPECT_EQ(pane.NoTraceWidgetShown(), 1);
}

TEST_F(NewFileTest, ThePreviewShowsTheCanvasWithACrayonStroke) {
    CPV3NewFile pane;
    Show(pane);
    ASSERT_NE(pane.PreviewCanvas(), nullptr);
    CImage& preview = pane.CanvasPreview();
    ASSERT_TRUE(preview.IsValid());
    CImNav nav(&preview);
    ASSERT_TRUE(nav.m_fLocked);
    // The stroke stands out from the paper somewhere.
    const uint32_t paper = nav.Row(0)[0].m_nValue;
    bool stroke = false;
    for (int y = 0; y < preview.Height() && !stroke; ++y)
        for (int x = 0; x < preview.Width() && !stroke; ++x)
            stroke = nav.Row(y)[x].m_nValue != paper;
    EXPECT_TRUE(stroke);
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultCancel), kErrNone);
    // The preview's canvas lasts only while the pane is open; closing releases it.
    EXPECT_EQ(pane.PreviewCanvas(), nullptr);
}

TEST_F(NewFileTest, TheFactoryMakesTheNewPaintingAndDocumentsPanes) {
    CAllPanesFactory factory;
    for (int32_t id : {CPV3NewFile::kPanelID, CPV5DocumentsPane::kPanelID}) {
        // The factory hands over ownership, and the pane is deleted through its base class.
        std::unique_ptr<CPV5Pane> pane(factory.NewPane(id));
        ASSERT_NE(pane, nullptr) << id;
        EXPECT_EQ(pane->PanelID(), id);
    }
    EXPECT_EQ(std::unique_ptr<CPV5Pane>(factory.NewPane(CPV3NewFile::kPanelID))->IsModal(), 1);
}

TEST_F(NewFileTest, FileNewShowsThePaneAndItsOKMakesThePainting) {
    CAllPanesFactory factory;
    // The command reaches the pane through both the factory and the command host, so both are in
    // place before it runs.
    ZER3AVAzoride::SetPanelFactory(&factory);
    CPV5CommandHost host;
    CUICommandHost::Install(&host);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(CUICommandHost::Execute(cidPV3Commands::kCmdFileNew, nullptr, nullptr), kErrNone);
    auto* pane = dynamic_cast<CPV3NewFile*>(ui->GetPanel(CPV3NewFile::kPanelID, nullptr, 0, nullptr));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->Visible(), 1);
    // Counted with the pane already open, so the difference is what OK alone adds.
    const int32_t before = m_pManager->DocumentCount();
    Type(*pane, "300", "200");
    ASSERT_EQ(pane->CloseModalPane(CPV3NewFile::kResultOK), kErrNone);
    // Closing hides the pane but does not delete it, so the pointer can still be asked.
    EXPECT_EQ(pane->Visible(), 0);
    EXPECT_EQ(m_pManager->DocumentCount(), before + 1);
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_nWidth, 300);
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_nHeight, 200);
    // The factory is a local of this test, so the interface must let go of its address before the
    // test returns.
    ZER3AVAzoride::SetPanelFactory(nullptr);
}

TEST_F(NewFileTest, TheFieldsShowAndTakeTheSizeInThePaintingsUnits) {
    CProjectInfo& info = m_pManager->ActiveDocument()->Info();
    // These go into the active painting before the pane is shown, because the pane takes its size,
    // resolution and unit from there.
    info.m_nWidth = 800;
    info.m_nHeight = 600;
    info.m_rResolution = 100.0f;
    info.m_nUnit = CPV4XYMeasure::kInches;
    CPV3NewFile pane;
    Show(pane);
    CTxEdWidget* width = pane.Field(CPV4XYMeasure::kPixelWidth);
    ASSERT_NE(width, nullptr);
    // 800 pixels at 100 per inch are 8 inches, shown with two decimals. The field shows the
    // painting's unit although its ID speaks of pixels.
    EXPECT_EQ(width->String().Utf8(), "8.00");
    Type(pane, "3", "2.5");
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultOK), kErrNone);
    // The way back uses the same resolution: 3 x 100 = 300 and 2.5 x 100 = 250 pixels.
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_nWidth, 300);
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_nHeight, 250);
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_nUnit, CPV4XYMeasure::kInches);
}
