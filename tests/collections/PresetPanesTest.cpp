// The preset browser and the add-preset dialog: tiles of the current tool's
// presets that light when applied and unlight at any change, a file that
// cannot be read getting no tile, the pane's state without presets, and the
// dialog's checks of the name before it saves.
#include "app/AppStrings.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "collections/CPV3AddPresetDialog.h"
#include "collections/CPV3PresetManager.h"
#include "collections/WithoutShippedPresets.h"
#include "collections/CPV3ToolPreset.h"
#include "collections/CPV5PresetPane.h"
#include "support/TestStrings.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "tools/CToolBase.h"
#include "ui/CPV2Control.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/UiAppTest.h"
#include "ui/cidPV3Commands.h"
#include "widgets/CCoWidget.h"
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kOilBrush = 3001000054u;

class PresetPanesTest : public UiAppTest {
protected:
    void SetUp() override
    {
        CPV3PresetManager::InstallLayer();
        UiAppTest::SetUp();
        ASSERT_FALSE(RemoveShippedToolPresets().empty());
        // The questions are the program's own, shown through the manager.
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        UI().SetAnimatePanes(0);
        m_pManager = CPV3PresetManager::Current();
        ASSERT_NE(m_pManager, nullptr);
        const int32_t type = cidPV3Commands::GetToolIDFromToolCommand(kOilBrush);
        ASSERT_EQ(gCCmdTarget::SetBackboneData(ZER3AVAzoride::kDataToolSelected, &type, sizeof type), kErrNone);
    }
    void TearDown() override
    {
        ZER3AVAzoride::SetPanelFactory(nullptr);
        UiAppTest::TearDown();
    }
    fs::path Create(const std::string& name, const std::string& category)
    {
        CPV4CreatePresetData request;
        request.m_sName = Text(name);
        request.m_sCategory = Text(category);
        gCFRef written;
        EXPECT_EQ(m_pManager->CreatePreset(&request, 0, &written), kErrNone);
        return written.FileReference().Utf8();
    }
    int32_t UID(const char16_t* category)
    {
        CPV3ResourceCategory* found = m_pManager->CurrentCollection(1)->CategoryByName(S(category));
        return found ? found->UID() : -1;
    }
    static uint32_t TileColour(const std::unique_ptr<CPV5BorderlessButton>& button)
    {
        return static_cast<CCoWidget*>(button->Widget())->GetClientColour().m_nValue;
    }
    // The dialog shown for the current tool, its name field holding the text.
    void ShowDialog(CPV3AddPresetDialog& dialog, const std::string& name)
    {
        ASSERT_EQ(dialog.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(dialog.Show(0, 0, 0, nullptr), kErrNone);
        ASSERT_NE(dialog.NameEdit(), nullptr);
        ASSERT_EQ(dialog.NameEdit()->SetText(Text(name), 0, 0), kErrNone);
    }

    CPV3PresetManager* m_pManager = nullptr;
    CPV5PanelFactory m_Factory;
};

} // namespace

TEST_F(PresetPanesTest, AnAppliedTileLightsAndAnyChangeOfTheToolUnlightsIt)
{
    const fs::path thick = Create("Thick", "Oils");
    Create("Thin", "Oils");
    // A file that passes the header test but cannot be read gets no tile.
    std::ofstream(thick.parent_path() / ("Broken" + thick.extension().string()), std::ios::binary)
        .write("\x01\0\0\0\x28\0\0\0\0\0\0\0P\0i\0c\0t\0o\0v\0a\0" "3\0T\0o\0o\0l\0P\0r\0e\0s\0e\0t\0\r\0\n\0"
               "\x02\0\0\0\x04\0\0\0\0\0\0\0\x07\0\0\0",
               56);
    m_pManager->CurrentCollection(1)->RescanCollection();
    CPV5PresetPane pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    ASSERT_EQ(pane.SelectGroup(UID(u"Oils"), 0), kErrNone);
    ASSERT_EQ(pane.Items().size(), 3u);
    ASSERT_EQ(pane.TileButtons().size(), 2u) << "the unreadable file got a tile";
    EXPECT_TRUE(pane.GetControl(int32_t(CPV5PresetPane::kCreateButton))->Active());

    CToolBase* oil = nullptr;
    gCCmdTarget::GetBackboneData(CPV3ToolPreset::kDataCurrentTool, &oil, sizeof oil);
    ASSERT_NE(oil, nullptr);
    oil->SetToolSize(0.05f);
    pane.TileButtons()[1]->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    // Items are in name order: Broken (no tile), Thick, Thin.
    EXPECT_EQ(pane.HighlightedIndex(), 2);
    EXPECT_EQ(TileColour(pane.TileButtons()[1]), CPV5PresetPane::kLitColour);
    EXPECT_NE(TileColour(pane.TileButtons()[0]), CPV5PresetPane::kLitColour);
    EXPECT_NE(m_pManager->CurrentCollection(0)->LastItem().Utf8().find("Thin"), std::string::npos);

    // Any setting of the tool changed by hand: the light goes.
    CToolBase::CSettingRecord weight{CToolBase::kPropWeight, 0.9f};
    ASSERT_EQ(oil->ProcessData(int(0xFF001078), &weight, sizeof weight, 1), kErrNone);
    EXPECT_EQ(pane.HighlightedIndex(), -1);
    EXPECT_NE(TileColour(pane.TileButtons()[1]), CPV5PresetPane::kLitColour);
    pane.DestroyPane();
}

TEST_F(PresetPanesTest, WithoutPresetsThePaneOffersNoTilesAndTheTitlebarEntriesFollowTheTool)
{
    CPV5PresetPane pane;
    ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    EXPECT_TRUE(pane.TileButtons().empty());
    CTextList list;
    ASSERT_EQ(pane.AddLocalItemsToTitlebarMenu(list), kErrNone);
    EXPECT_GE(list.IndexForItemWithID(int32_t(CPV5PresetPane::kItemImport)), 0);
    EXPECT_LT(list.IndexForItemWithID(int32_t(CPV5PresetPane::kItemImportBrush)), 0)
        << "the brush import is the sticker spray's only";
    // A tool without presets (the perspective tool) leaves the pane without a collection.
    const int32_t perspective = 4924;
    ASSERT_EQ(gCCmdTarget::SetBackboneData(ZER3AVAzoride::kDataToolSelected, &perspective, sizeof perspective),
              kErrNone);
    EXPECT_EQ(pane.Collection(), nullptr);
    EXPECT_FALSE(pane.GetControl(int32_t(CPV5PresetPane::kCreateButton))->Active());
    CPV3MenuInfo info;
    ASSERT_EQ(pane.SetStateForTitlebarMenuItems(info), kErrNone);
    EXPECT_EQ(info.m_aDisabled, (std::vector<int32_t>{int32_t(CPV5PresetPane::kItemImport),
                                                      int32_t(CPV5PresetPane::kCmdManagePresets)}));
    pane.DestroyPane();
}

TEST_F(PresetPanesTest, TheDialogSavesATrimmedNameAndAsksBeforeReplacing)
{
    Create("Thick", "Oils");
    struct Case {
        const char* typed;
        int closes;
        int32_t question;
    };
    const Case cases[] = {
        {"  :Wide Flat*  ", 1, -1},
        {" */:? ", 0, -1},
        {"Thick", 0, CPV3AddPresetDialog::kQuestionReplace},
        // Listed in the category under another file name (letter case).
        {"THICK", 0, CPV3AddPresetDialog::kQuestionListed},
        {"in/side", 0, -1},
    };
    for (const Case& c : cases) {
        CPV3AddPresetDialog dialog;
        ShowDialog(dialog, c.typed);
        CTextList* categories = dialog.CategoryPopup()->List();
        ASSERT_EQ(dialog.CategoryPopup()->SetValueByIndex(categories->IndexForItemWithID(UID(u"Oils")), 0), kErrNone);
        EXPECT_EQ(dialog.CheckDataBeforeApply() == kErrNone, bool(c.closes)) << c.typed;
        auto* question = dynamic_cast<CPV3YesNoDialog*>(
            static_cast<CPV5Pane*>(UI().GetPanel(CPV3YesNoDialog::kPanelID, nullptr, 0, nullptr)));
        const bool asked = question && question->Visible();
        EXPECT_EQ(asked, c.question != -1) << c.typed;
        if (asked) {
            EXPECT_EQ(question->DialogID(), c.question) << c.typed;
            // The second button keeps the dialog and writes nothing.
            question->GetControl(CPV3YesNoDialog::kButton2)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
        }
        dialog.DestroyPane();
    }
    // OK with the trimmed name: the preset is written without an icon of
    // its own (the default preview), with the toggles' flags.
    CPV3AddPresetDialog dialog;
    ShowDialog(dialog, "  :Wide Flat*  ");
    CTextList* categories = dialog.CategoryPopup()->List();
    ASSERT_EQ(dialog.CategoryPopup()->SetValueByIndex(categories->IndexForItemWithID(UID(u"Oils")), 0), kErrNone);
    dialog.Toggle(CPV3AddPresetDialog::kApplySize)->Flip();
    ASSERT_EQ(dialog.CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    CPV3ResourceCategory* oils = m_pManager->CurrentCollection(0)->CategoryByUID(UID(u"Oils"));
    gCFRef* saved = oils ? oils->ObjectFileByName(S(u"Wide Flat")) : nullptr;
    ASSERT_NE(saved, nullptr) << "no preset named Wide Flat";
    CPV3ToolPreset preset;
    ASSERT_EQ(preset.ReadPreset(saved, 1), kErrNone);
    EXPECT_EQ(preset.Icon(), nullptr);
    EXPECT_EQ(preset.m_fIncludeSize, 1);
    EXPECT_EQ(preset.m_fIncludeColour, 0);
}

// The dialog's title bar menu is the preset pane's: Manage Presets.
TEST_F(PresetPanesTest, TheDialogsTitlebarMenuOffersManagePresets)
{
    CPV3AddPresetDialog dialog;
    ShowDialog(dialog, "Any");
    CPV3Control* button = dialog.GetControl(CPV5Pane::kMenuButtonID);
    ASSERT_NE(button, nullptr) << "the dialog has no title bar menu";
    const size_t shown = Desktop().PopupMenus().size();
    button->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    ASSERT_EQ(Desktop().PopupMenus().size(), shown + 1);
    const platform::PopupMenuRequest& menu = Desktop().PopupMenus().back();
    EXPECT_EQ(menu.menuID, uint32_t(CPV3AddPresetDialog::kTitlebarMenu));
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].id, 3001000272u);
    dialog.DestroyPane();
}
