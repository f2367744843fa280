// The new painting pane with the canvas preset manager: the preset menu,
// its canvas settings item, and the default canvas new paintings start from.
#include "app/CPV3FileLocationManager.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "canvas/LayerMessageIDs.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "panels/CPV3NewFile.h"
#include "panels/CPV4CanvasControls.h"
#include "raster/CImage8.h"
#include "support/FilledCategories.h"
#include "support/TestStrings.h"
#include "ui/CPV3Control.h"
#include "support/HeadlessClicks.h"
#include "ui/UiAppTest.h"
#include "widgets/CBackdrop.h"
#include "widgets/CPaletteWindow.h"
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Drives the new painting pane beside a live canvas preset manager and compares paper colours and
// opacities. Set-up installs the manager, lets the base class start the application, then keeps
// the manager and its user preset folder for the tests. A test either writes preset files into
// that folder or sets a default canvas, and then shows a pane. What the pane took over is read
// from its working canvas and, after OK, from the canvas the application reports.
class NewFilePresetsTest : public UiAppTest {
protected:
    void SetUp() override
    {
        CPV3CanvasPresetManager::InstallLayer();
        UiAppTest::SetUp();
        m_pPresets = CPV3CanvasPresetManager::Current();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use m_pPresets
        // and m_UserFolder unchecked.
        ASSERT_NE(m_pPresets, nullptr);
        gCFolderRef folder;
        ASSERT_EQ(CPV3FileLocationManager::GetUserFolderForID(CPV3CanvasPresetManager::kPresetLocation, &folder, 1),
                  kErrNone);
        m_UserFolder = folder.Reference().Utf8();
    }
    void Show(CPV3NewFile& pane)
    {
        // A failed ASSERT here returns from this helper alone; the calling test records the
        // failure and runs on.
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    }
    // A preset with a grain and the paper colour, written in the user folder.
    void WritePreset(const std::string& relative, uint32_t colour)
    {
        // The relative name carries a category folder, as in "Basic/Amber.pvcp". Creating a folder
        // that exists is no error, so several presets can share one category.
        const fs::path path = m_UserFolder / relative;
        fs::create_directories(path.parent_path());
        CPV3CanvasPreset preset;
        CImage8 grain(4, 4);
        ASSERT_EQ(preset.SetGrainImage(&grain), kErrNone);
        preset.CanvasInfo()->m_pxPaperColour = CPixel(colour);
        ASSERT_EQ(preset.CreatePreset(gCFRef(Text(path.string()))), kErrNone);
    }
    uint32_t WorkingColour(const CPV3NewFile& pane) const { return pane.WorkingCanvasInfo()->m_pxPaperColour.m_nValue; }

    CPV3CanvasPresetManager* m_pPresets = nullptr;
    fs::path m_UserFolder;
};

} // namespace

TEST_F(NewFilePresetsTest, APresetChosenInTheMenuBecomesTheCanvas) {
    // The library's own presets come first.
    const uint32_t library = FilledCategories(m_pPresets->Collection());
    // The category count above is taken before these two files exist, so it covers the library's
    // categories alone and serves as the index of the submenu that follows them.
    WritePreset("Basic/Amber.pvcp", 0xFFE0A020);
    WritePreset("Basic/Slate.pvcp", 0xFF405060);
    CPV3NewFile pane;
    Show(pane);
    auto* button = pane.GetControl(CPV3NewFile::kPresetMenuButton);
    ASSERT_NE(button, nullptr);
    // The choice must be waiting before the click, since the menu takes its answer while it opens.
    // Items count from kFirstItemID, so + 1 is the second preset of the submenu, Slate, whose
    // colour is checked below.
    Desktop().QueuePopupChoice(CPV3ResourceCollection::kFirstItemID + 1, CPV3ResourceCollection::kFirstSubmenuID + library);
    // A click of the window on the button.
    CWidget* widget = button->Widget();
    ClickInWindow(Desktop(), pane.PaletteWindow(), MiddleOfWidget(widget, pane.PaletteWindow()));
    // Stops the test before back() is called on an empty list.
    ASSERT_FALSE(Desktop().PopupMenus().empty());
    const platform::PopupMenuRequest& menu = Desktop().PopupMenus().back();
    EXPECT_EQ(menu.menuID, CPV3NewFile::kPresetMenu);
    // The menu opens under the button, like the pane's other menus.
    const gCPoint below = CPV5Pane::MenuPointBelow(widget);
    EXPECT_EQ(menu.x, below.x);
    EXPECT_EQ(menu.y, below.y);
    EXPECT_EQ(WorkingColour(pane), 0xFF405060u);
    const int32_t documents = m_pManager->DocumentCount();
    ASSERT_EQ(pane.CloseModalPane(CPV3NewFile::kResultOK), kErrNone);
    ASSERT_EQ(m_pManager->DocumentCount(), documents + 1);
    CCanvasInfo made;
    // Reads the colour through the backbone instead of the pane, which shows that OK carried the
    // choice out of the pane's working copy into the new painting.
    ASSERT_EQ(gCCmdTarget::GetBackboneData(int(kLayerMsgCanvasInfo), &made, -1), kErrNone);
    EXPECT_EQ(made.m_pxPaperColour.m_nValue, 0xFF405060u);
}

TEST_F(NewFilePresetsTest, TheMenusOwnItemOpensTheCanvasSettings) {
    CPV3NewFile pane;
    Show(pane);
    Desktop().QueuePopupChoice(CPV3NewFile::kItemCanvasSettings);
    ASSERT_EQ(pane.ShowPresetMenu(nullptr), kErrNone);
    ASSERT_NE(pane.CanvasPanel(), nullptr);
    EXPECT_EQ(pane.CanvasPanel()->Visible(), 1);
    // Calls the handler directly with 12345, with no choice queued, and still expects kErrNone.
    EXPECT_EQ(pane.LocalPopupMenuItemSelected(CPV3NewFile::kPresetMenu, 12345), kErrNone);
}

TEST_F(NewFilePresetsTest, PanesStartFromTheDefaultCanvasWhenThereIsOne) {
    CPV3NewFile plain;
    Show(plain);
    // The values without a default canvas come first: 255 here against the 128 set below, so the
    // later check cannot pass on the built-in opacity.
    EXPECT_EQ(plain.WorkingCanvasInfo()->m_nPaperOpacity, 255);
    ASSERT_EQ(plain.CloseModalPane(CPV3NewFile::kResultCancel), kErrNone);

    CPV3CanvasPreset preset;
    CImage8 grain(4, 4);
    ASSERT_EQ(preset.SetGrainImage(&grain), kErrNone);
    preset.CanvasInfo()->m_pxPaperColour = CPixel(0xFF102030);
    preset.CanvasInfo()->m_nPaperOpacity = 128;
    // The default has to be in place before the next pane is shown, because a pane fills its
    // working canvas as it opens.
    ASSERT_EQ(m_pPresets->SetDefaultCanvas(&preset), kErrNone);
    CPV3NewFile pane;
    Show(pane);
    EXPECT_EQ(WorkingColour(pane), 0xFF102030u);
    EXPECT_EQ(pane.WorkingCanvasInfo()->m_nPaperOpacity, 128);
    // The pane works on its own copy.
    EXPECT_NE(pane.WorkingPreset(), m_pPresets->CurrentPreset());
    ASSERT_EQ(m_pPresets->SetDefaultCanvas(nullptr), kErrNone);
}
