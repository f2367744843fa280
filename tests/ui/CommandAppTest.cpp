// The commands in the program itself: what each family changes in the
// painting, the view, the tools, the files it writes and the printer, and
// that every command of the table runs without harm.
#include "../canvas/LayerFixture.h"
#include "UiAppTest.h"
#include "app/CCollabLogin.h"
#include "base/gCFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerManager.h"
#include "documents/CDocument.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include "support/TestStrings.h"
#include "tools/CSelectionMarquee.h"
#include "ui/cidPV3Commands.h"
#include <filesystem>

namespace {

// The helpers look up the active document at each call and keep nothing, so after a command that
// opens another painting they speak of that one. A test that needs the earlier painting must take
// its reference before running the command.
class CommandAppTest : public UiAppTest {
protected:
    void Run(uint32_t command, int64_t value = 0) { UI().ExecuteCommand(command, value); }
    CCanvas& Canvas() { return m_pManager->ActiveDocument()->Canvas(); }
    CLayerManager& Layers() { return Canvas().LayerManager(); }
    int32_t LayerCount() { return Layers().LayerCount(); }
    // Fills the active layer with one colour and returns it, so that copy, cut and export have
    // paint to work on. The null check is an EXPECT because ASSERT returns without a value, which
    // a function returning a reference cannot do.
    CLayer& PaintedActiveLayer()
    {
        auto* layer = dynamic_cast<CLayer*>(Layers().ActiveLayer());
        EXPECT_NE(layer, nullptr);
        layertest::FillLayer(*layer, layertest::Cell(0xFF2040A0, 100));
        return *layer;
    }
    std::string PathOf(const char* name) { return m_Folders.Documents() + "/" + name; }
    // Asks the backbone for the view's scale, as other parts of the program would. If nothing
    // answers, the 0 set here comes back and fails the comparison with 1.
    float Scale()
    {
        float scale = 0;
        gCCmdTarget::GetBackboneData(int(0xFF00106D), &scale, sizeof scale);
        return scale;
    }
};

TEST_F(CommandAppTest, UndoAndRedoFollowALayerACommandAdded)
{
    // Counts are compared with the number at the start, so the test does not depend on how many
    // layers a new painting has.
    const int32_t before = LayerCount();
    Run(3001000021u); // Add New Layer
    ASSERT_EQ(LayerCount(), before + 1);
    Run(cidPV3Commands::kCmdUndo);
    EXPECT_EQ(LayerCount(), before);
    Run(cidPV3Commands::kCmdRedo);
    EXPECT_EQ(LayerCount(), before + 1);
    EXPECT_TRUE(Desktop().Alerts().empty());
}

TEST_F(CommandAppTest, LayerCommandsActOnTheCurrentLayer)
{
    Run(3001000021u); // Add New Layer
    const int32_t count = LayerCount();
    Run(3001000024u); // Duplicate Layer
    EXPECT_EQ(LayerCount(), count + 1);
    // Taken after the duplication, so the toggles below are checked on the layer they act on. The
    // pointer must not be used after the delete command, which removes the current layer.
    CLayerBase* layer = Layers().ActiveLayer();
    Run(3001000041u); // Toggle Layer Visibility
    EXPECT_EQ(layer->m_fVisible, 0);
    Run(3001000041u);
    EXPECT_EQ(layer->m_fVisible, 1);
    Run(3001000044u); // Toggle Position Lock
    EXPECT_EQ(layer->m_fPreservePosition, 1);
    Run(3001000022u); // Delete Layer
    EXPECT_EQ(LayerCount(), count);
    // Before the first layer there is none: the first stays current.
    Run(3001000393u, 0);
    Run(3001000040u); // Select Previous Layer
    EXPECT_EQ(Layers().ClampedActiveIndex(), 0);
    EXPECT_TRUE(Desktop().Alerts().empty());
}

TEST_F(CommandAppTest, CopyAndPasteMakeANewLayerAndCutEmptiesTheLayer)
{
    CLayer& layer = PaintedActiveLayer();
    const int32_t before = LayerCount();
    Run(cidPV3Commands::kCmdCopy);
    Run(cidPV3Commands::kCmdPaste);
    EXPECT_EQ(LayerCount(), before + 1);
    // Command 3001000393 takes a layer index as its value. The painted layer is made current by
    // its index, so the cut acts on it whichever layer the paste left current.
    Run(3001000393u, Layers().IndexOfEntry(&layer));
    Run(cidPV3Commands::kCmdCut);
    EXPECT_TRUE(layer.IsEmptyLayer());
    EXPECT_TRUE(Desktop().Alerts().empty());
}

TEST_F(CommandAppTest, SelectAllSelectsTheCanvasAndDeselectAllLetsItGo)
{
    // The selections are the tools' to make, as the program installs them.
    CSelectionMarquee::InstallLayer();
    // The marquee is set through a static function of CCanvas and would outlast this test. The
    // destructor takes it away again on each way out, including an early return from a failed
    // assertion.
    struct SUninstall {
        ~SUninstall() { CCanvas::SetSelectionMarquee(nullptr); }
    } uninstall;
    int32_t selected = 0;
    Run(cidPV3Commands::kCmdSelectAll);
    gCCmdTarget::GetBackboneData(int(0xFF001134), &selected, sizeof selected);
    EXPECT_EQ(selected, 1);
    Run(3001000248u); // Deselect All
    // The variable still holds 1 from the query above, so reading 0 shows that the answer was
    // written and not merely left alone.
    gCCmdTarget::GetBackboneData(int(0xFF001134), &selected, sizeof selected);
    EXPECT_EQ(selected, 0);
}

TEST_F(CommandAppTest, ExportWritesThePaintingAndALayerAsImagesOfTheirSize)
{
    PaintedActiveLayer();
    const std::pair<uint32_t, const char*> exports[] = {{cidPV3Commands::kCmdFileExport, "Painting.png"},
                                                         {3001000025u, "Layer.png"}}; // Export Layer
    for (const auto& [command, name] : exports) {
        // The choice must be queued before the command runs, because the command asks for the file
        // name while it runs. One choice is queued for each command, so the export after the loop
        // finds none and counts as cancelled.
        Desktop().Dialogs().QueueChoice(PathOf(name));
        Run(command);
        // The chooser offers PNG first, not only JPEG.
        const auto& asked = Desktop().Dialogs().AskedDialogs().back();
        // Both bounds are asserted before the index is used, as a chooser with no preselected
        // filter would otherwise index outside the list.
        ASSERT_GE(asked.preselected, 0);
        ASSERT_LT(size_t(asked.preselected), asked.filters.size());
        EXPECT_EQ(asked.filters[size_t(asked.preselected)].patterns, std::vector<std::string>{"*.png"}) << name;
        ASSERT_TRUE(std::filesystem::exists(PathOf(name))) << name;
        CImage image;
        ASSERT_EQ(gCImageIO::ReadImageFile(Text(PathOf(name)), image), kErrNone) << name;
        // The layer is expected at the full canvas size too, not cropped to its paint.
        EXPECT_EQ(image.Width(), Canvas().Width()) << name;
        EXPECT_EQ(image.Height(), Canvas().Height()) << name;
        // The paint shows, not the white paper.
        const CPixel centre = CImNav(&image).Row(image.Height() / 2)[image.Width() / 2];
        // The fill colour has red 0x20 and blue 0xA0, while white has 0xFF in both. Red below 0x80
        // therefore rules out bare paper, and blue above red rules out swapped channels.
        EXPECT_LT(centre.Red(), 0x80) << name;
        EXPECT_GT(centre.Blue(), centre.Red()) << name;
    }
    // A cancelled choice writes nothing and shows nothing.
    Run(cidPV3Commands::kCmdFileExport);
    EXPECT_TRUE(Desktop().Alerts().empty());
}

TEST_F(CommandAppTest, PrintAndPageSetUpReachThePrinter)
{
    Run(cidPV3Commands::kCmdFilePrint);
    // Asserted, not just expected, because the next lines read the first print.
    ASSERT_EQ(Desktop().Printer().Prints().size(), 1u);
    EXPECT_EQ(Desktop().Printer().Prints()[0].width, Canvas().Width());
    EXPECT_EQ(Desktop().Printer().Prints()[0].height, Canvas().Height());
    Run(3001000009u); // File Print Preferences
    EXPECT_EQ(Desktop().Printer().PageSetups(), 1);
    EXPECT_TRUE(Desktop().Alerts().empty());
}

TEST_F(CommandAppTest, ViewCommandsZoomAndResetTheView)
{
    // Zooming to 100 first gives the steps a known start: in must then pass 1, and out must fall
    // below the scale that zooming in reached.
    Run(3001000091u); // Canvas Zoom 100
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Run(3001000089u); // Canvas Zoom In
    const float in = Scale();
    EXPECT_GT(in, 1.0f);
    Run(3001000090u); // Canvas Zoom Out
    EXPECT_LT(Scale(), in);
    Run(3001000092u); // Canvas reset Scale: the painting fits
    EXPECT_LE(Scale(), 1.0f);
    // The scaled width must end within the right edge of the canvas area; the half pixel leaves
    // room for rounding.
    EXPECT_LE(float(Canvas().Width()) * Scale(), float(UI().AvailableCanvasArea().right) + 0.5f);
}

TEST_F(CommandAppTest, ToolCommandsChooseTheToolAndStepItsSize)
{
    Run(3001000057u); // Airbrush
    ASSERT_NE(m_App.Backbone()->CurrentTool(), nullptr);
    // 4914 is the tool id that the command table pairs with the airbrush command.
    EXPECT_EQ(m_App.Backbone()->CurrentTool()->Type(), 4914);
    float size = 0.5f;
    // The value of this command is the address of a float, not the size itself, so the variable
    // has to live until the command returns.
    Run(3001000408u, int64_t(reinterpret_cast<intptr_t>(&size)));
    Run(3001000080u); // Tool Size +10%
    gCCmdTarget::GetBackboneData(int(0xFF00002A), &size, sizeof size);
    // The step adds a tenth of the whole range: 0.5 becomes 0.6. Ten per cent of the current size
    // would give 0.55 and fail.
    EXPECT_NEAR(size, 0.6f, 1e-5f);
}

TEST_F(CommandAppTest, FileImportOpensAnImageAsANewPaintingOfAtLeastFiftyPixels)
{
    // Both sides are below 50 and they differ, so the 50 by 50 result shows that each side is
    // raised on its own; keeping the proportions would give 50 by 75.
    CImage image(20, 30);
    CImNav(&image).Fill(CPixel(0xFF2040A0u));
    gCFile file;
    ASSERT_EQ(file.Open(Text(PathOf("Leaf.png")), kOpenWriteNew), kErrNone);
    ASSERT_EQ(gCImageIO::WriteImage(file, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    // The file is closed before the import opens it by name, so the import reads a finished image.
    ASSERT_EQ(file.Close(), kErrNone);
    const int32_t documents = m_pManager->DocumentCount();
    Desktop().Dialogs().QueueChoice(PathOf("Leaf.png"));
    Run(cidPV3Commands::kCmdFileImport);
    ASSERT_EQ(m_pManager->DocumentCount(), documents + 1);
    EXPECT_EQ(Canvas().Width(), 50);
    EXPECT_EQ(Canvas().Height(), 50);
    // The painting takes the file's name without its extension.
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_sName.Utf8(), "Leaf");
    EXPECT_TRUE(Desktop().Alerts().empty());
}

TEST_F(CommandAppTest, AStreamFromAPeerBecomesALayerThroughTheBoundedDecoders)
{
    CImage image(16, 12);
    CImNav(&image).Fill(CPixel(0xFF2040A0u));
    gCMemFile encoded;
    ASSERT_EQ(gCImageIO::WriteImage(encoded, &image, Text("PNG"), gCImageIO::m_sDefaultSaveParams), kErrNone);
    // The stream command takes plain bytes, so the encoded image is copied out of the memory file.
    const std::vector<uint8_t> png(encoded.Data(), encoded.Data() + encoded.Length());
    const int32_t before = LayerCount();
    ASSERT_EQ(UI().ExecuteStreamCommand(ECommandOrigin::kPeer, Text("CID_LayerImportFromStream"), png), kErrNone);
    EXPECT_EQ(LayerCount(), before + 1);
    // Bytes that are no image add nothing and say so.
    const std::vector<uint8_t> junk(64, 0x5A);
    // The call still returns kErrNone for bytes that cannot be decoded; the failure shows in the
    // alert. The single alert counted below also proves that the good image raised none.
    ASSERT_EQ(UI().ExecuteStreamCommand(ECommandOrigin::kPeer, Text("CID_LayerImportFromStream"), junk), kErrNone);
    EXPECT_EQ(LayerCount(), before + 1);
    EXPECT_EQ(Desktop().Alerts().size(), 1u);
}

TEST_F(CommandAppTest, TheAccountKeepsItsPasswordInTheKeyringAndNeverHandsItBack)
{
    // The cast reaches the headless keyring's own list of passwords, which the test needs to look
    // inside the store.
    auto& keyring = static_cast<platform::HeadlessKeyring&>(Desktop().Keyring());
    CCollabLoginCredentials login;
    login.m_sUserName = S(u"ada");
    login.m_sNewPassword = S(u"s3cret");
    ASSERT_EQ(gCCmdTarget::SetBackboneData(CCollabLogin::kDataLogin, &login, sizeof login), kErrNone);
    // The caller's own structure is changed: its password is emptied once it has been handed over,
    // so no copy stays there.
    EXPECT_TRUE(login.m_sNewPassword.IsEmpty());
    const platform::HeadlessKeyring::Key account{CCollabLogin::kKeyringService, "ada"};
    ASSERT_EQ(keyring.Passwords().count(account), 1u);
    EXPECT_EQ(keyring.Passwords().at(account), "s3cret");

    // The command toggles, so the first run turns the automatic connection on and the second turns
    // it off.
    for (int32_t expected : {1, 0}) {
        Run(3001000367u); // Auto Connect
        CCollabLoginCredentials read;
        // Filled beforehand so that the read has to empty the field. A read that just skipped it
        // would leave this text and fail.
        read.m_sNewPassword = S(u"left over");
        ASSERT_EQ(gCCmdTarget::GetBackboneData(CCollabLogin::kDataLogin, &read, sizeof read), kErrNone);
        EXPECT_EQ(read.m_fAutoConnect, expected);
        EXPECT_EQ(read.m_sUserName.Utf8(), "ada");
        // The flag tells that a password is stored, without giving the password itself.
        EXPECT_EQ(read.m_fHasPassword, 1);
        EXPECT_TRUE(read.m_sNewPassword.IsEmpty());
    }
    // Switching the auto connection keeps the password; clearing the account takes it away.
    EXPECT_EQ(keyring.Passwords().count(account), 1u);
    Run(3001000368u); // Clear Account Details
    EXPECT_TRUE(keyring.Passwords().empty());
    CCollabLoginCredentials read;
    gCCmdTarget::GetBackboneData(CCollabLogin::kDataLogin, &read, sizeof read);
    EXPECT_TRUE(read.m_sUserName.IsEmpty());
    EXPECT_EQ(read.m_fHasPassword, 0);
}

TEST_F(CommandAppTest, EveryCommandOfTheTableRunsWithoutHarm)
{
    // Left out: quitting, and those that start another program.
    const auto leftOut = [](uint32_t id) {
        return id == cidPV3Commands::kCmdQuit || (id >= 3001000266u && id <= 3001000279u) || id == 3001000303u;
    };
    // Each command gets the value 0, so one that expects an address, such as the tool size command
    // 3001000408, is run with null. They share one program in table order, so later commands meet
    // whatever state the earlier ones left.
    for (const cidPV3Commands::SRow& row : cidPV3Commands::Rows())
        if (!leftOut(row.m_nCommandID))
            Run(row.m_nCommandID);
    EXPECT_GE(m_pManager->DocumentCount(), 1);
}

} // namespace
