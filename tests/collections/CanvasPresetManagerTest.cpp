// The canvas preset manager: presets listed by category in the popup, the
// choice sent to the target, applying a preset, the default canvas kept in
// the preferences.
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "app/CPV3PersistencyManager.h"
#include "ui/ZER3AVAzoride.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "collections/CPV3CanvasPreset.h"
#include "collections/CPV3CanvasPresetManager.h"
#include "collections/CPV3ResourceCategory.h"
#include "raster/CImage8.h"
#include "support/FilledCategories.h"
#include "support/TestStrings.h"
#include "ui/UiAppTest.h"
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Hears what the popup sends: its own items and chosen presets.
class PopupTarget : public gCCmdTarget, public CPopupMenuTarget {
public:
    // Answers kErrNone to whatever message arrives but records the preset choice alone, so other
    // data sent to this target leaves no trace in the lists the tests compare.
    int ProcessData(int id, const void* sender, int64_t value, int) override
    {
        if (id == CPV3CanvasPresetManager::kDataPresetChosen) {
            // The integer value carries the address of a gCFRef. Its path is copied out as UTF-8
            // during the call, so the test does not depend on how long the sender keeps that
            // reference alive.
            m_aChosen.push_back(reinterpret_cast<gCFRef*>(intptr_t(value))->FileReference().Utf8());
            m_pSender = sender;
        }
        return kErrNone;
    }
    // Gets the menu's own entries, the ones that are not presets. The menu and item ids are kept
    // as a pair, so a test can check that both arrive as they were.
    int PopupMenuItemSelected(uint32_t menuID, uint32_t itemID) override
    {
        m_aOwnItems.push_back({menuID, itemID});
        return kErrHandled;
    }
    using gCCmdTarget::ProcessData;

    std::vector<std::string> m_aChosen;
    // The sender of the latest preset choice. It is compared by address and not dereferenced.
    const void* m_pSender = nullptr;
    std::vector<std::pair<uint32_t, uint32_t>> m_aOwnItems;
};

class CanvasPresetManagerTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // The layer goes in before the base SetUp and Current() is asked after it. The assertion
        // then ends a test early instead of letting it run on a null manager.
        CPV3CanvasPresetManager::InstallLayer();
        UiAppTest::SetUp();
        m_pManager = CPV3CanvasPresetManager::Current();
        ASSERT_NE(m_pManager, nullptr);
        gCFolderRef folder;
        // The presets folder is asked for by the manager's own location id, so the files
        // WritePreset puts there are the ones the popup lists.
        ASSERT_EQ(CPV3FileLocationManager::GetUserFolderForID(CPV3CanvasPresetManager::kPresetLocation, &folder, 1),
                  kErrNone);
        m_sUserFolder = folder.Reference().Utf8();
    }

    // A preset file in the user folder's subfolder with that paper colour.
    std::string WritePreset(const std::string& relative, uint32_t colour)
    {
        // The directory part of the relative path becomes the category and the file's stem the
        // item: "Basic/Alpha.pvcp" is listed as Alpha in the submenu Basic.
        const fs::path path = fs::path(m_sUserFolder) / relative;
        fs::create_directories(path.parent_path());
        CCanvasInfo info;
        info.m_pxPaperColour = CPixel(colour);
        // A preset without a grain does not load, so each file gets a small one. It may live on
        // the stack because the preset takes its own copy in InitialiseFromCanvasInfo.
        CImage8 grain(4, 4);
        info.m_pPaperTexture = &grain;
        CColouredPaperInfo paper;
        CPV3CanvasPreset preset;
        // EXPECT is used because an ASSERT macro returns without a value and so cannot stand in a
        // function that returns a string.
        EXPECT_EQ(preset.InitialiseFromCanvasInfo(&info, &paper), kErrNone);
        EXPECT_EQ(preset.CreatePreset(gCFRef(Text(path.string()))), kErrNone);
        return path.string();
    }
    // A preset whose header differs in case only: listed and applied alike.
    std::string WriteLowerCasePreset(const std::string& relative)
    {
        const std::string path = WritePreset(relative, 0xFF000000);
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        char16_t unit = 0;
        // Walks the header as 16-bit units, two bytes at a time, and stops at the carriage return
        // so that the binary records behind it stay untouched. A failed read ends the loop as
        // well.
        for (std::streamoff at = 0; file.seekg(at).read(reinterpret_cast<char*>(&unit), 2) && unit != u'\r'; at += 2)
            if (unit >= u'A' && unit <= u'Z') {
                // Adding 32 turns an ASCII capital into its small letter, as 'A' (65) into 'a'
                // (97).
                unit = char16_t(unit + 32);
                // The read has moved the file position two bytes on, so it is set back to write
                // over the same unit. A file stream also needs a seek between reading and writing;
                // the seekg of the next round does this for the way back.
                file.seekp(at).write(reinterpret_cast<const char*>(&unit), 2);
            }
        return path;
    }
    // The submenus the library's own presets make ahead of the test's.
    uint32_t LibrarySubmenus() { return FilledCategories(m_pManager->Collection()); }
    CCanvasInfo CanvasSettings()
    {
        // Asked through the static backbone call and not from the manager, so the tests see the
        // settings the rest of the application would get.
        CCanvasInfo info;
        EXPECT_EQ(gCCmdTarget::GetBackboneData(CPV3CanvasPresetManager::kDataCanvasInfo, &info, -1), kErrNone);
        return info;
    }

    CPV3CanvasPresetManager* m_pManager = nullptr;
    std::string m_sUserFolder;
};

} // namespace

TEST_F(CanvasPresetManagerTest, PopupOffersCategoriesAndSendsTheChosenFile)
{
    // Counted before the test writes its files, since Basic and Textured would otherwise be able
    // to enter the count and shift each index built on it.
    const uint32_t first = LibrarySubmenus();
    const std::string a = WritePreset("Basic/Alpha.pvcp", 0xFF112233);
    const std::string b = WritePreset("Basic/Beta.pvcp", 0xFF445566);
    const std::string c = WritePreset("Textured/Coarse.pvcp", 0xFF778899);
    WriteLowerCasePreset("Basic/Lower.pvcp");
    std::ofstream(fs::path(m_sUserFolder) / "Basic/notes.txt") << "not a preset";

    PopupTarget target;
    // The first file of the second category: the same item id as the
    // first category's first file, told apart by the submenu's id.
    Desktop().QueuePopupChoice(CPV3ResourceCollection::kFirstItemID, CPV3ResourceCollection::kFirstSubmenuID + first + 1);
    ASSERT_EQ(m_pManager->DoCanvasPresetPopupMenu(CPV3CanvasPresetManager::kNewPaintingList, &target, nullptr), kErrNone);
    EXPECT_EQ(target.m_aChosen, std::vector<std::string>{c});
    EXPECT_EQ(target.m_pSender, m_pManager);

    const platform::PopupMenuRequest& menu = Desktop().PopupMenus().back();
    EXPECT_EQ(menu.menuID, uint32_t(CPV3CanvasPresetManager::kNewPaintingList));
    // The four are the settings item, the separator, Basic and Textured. With two library submenus
    // the menu has six entries: 0 settings, 1 separator, 2 and 3 the library's, 4 Basic, 5
    // Textured.
    ASSERT_EQ(menu.items.size(), 4u + first);
    EXPECT_EQ(menu.items[0].id, uint32_t(CPV3CanvasPresetManager::kItemCanvasSettings));
    EXPECT_EQ(menu.items[0].label, AppString(CPV3CanvasPresetManager::kItemCanvasSettings).Utf8());
    EXPECT_TRUE(menu.items[1].separator);
    EXPECT_EQ(menu.items[2 + first].label, "Basic");
    EXPECT_EQ(menu.items[3 + first].label, "Textured");
    // The file with another header's case is listed; other files are not.
    std::vector<std::string> basic;
    for (const platform::PopupMenuItem& item : menu.items[2 + first].submenu)
        basic.push_back(item.label);
    // Labels come without the extension and in name order, and notes.txt is absent.
    EXPECT_EQ(basic, (std::vector<std::string>{"Alpha", "Beta", "Lower"}));

    // The second file of Basic is Beta. The target still holds the first choice, so the check
    // looks at the last entry.
    Desktop().QueuePopupChoice(CPV3ResourceCollection::kFirstItemID + 1, CPV3ResourceCollection::kFirstSubmenuID + first);
    ASSERT_EQ(m_pManager->DoCanvasPresetPopupMenu(CPV3CanvasPresetManager::kNewPaintingList, &target, nullptr), kErrNone);
    EXPECT_EQ(target.m_aChosen.back(), b);
    (void)a;
}

TEST_F(CanvasPresetManagerTest, ListItemsGoToTheTargetUnchanged)
{
    PopupTarget target;
    // Queued without a submenu id, since this item stands in the menu itself. It must reach
    // PopupMenuItemSelected and leave the list of chosen presets empty.
    Desktop().QueuePopupChoice(CPV3CanvasPresetManager::kItemCanvasSettings);
    ASSERT_EQ(m_pManager->DoCanvasPresetPopupMenu(CPV3CanvasPresetManager::kNewPaintingList, &target, nullptr), kErrNone);
    using Choice = std::pair<uint32_t, uint32_t>;
    EXPECT_EQ(target.m_aOwnItems, (std::vector<Choice>{{CPV3CanvasPresetManager::kNewPaintingList,
                                                         CPV3CanvasPresetManager::kItemCanvasSettings}}));
    EXPECT_TRUE(target.m_aChosen.empty());
    // A menu id the manager does not know is refused with an error.
    EXPECT_EQ(m_pManager->DoCanvasPresetPopupMenu(12345, &target, nullptr), kErrCreateObject);
}

TEST_F(CanvasPresetManagerTest, ActivatePresetAppliesOnlyAWholePreset)
{
    const CCanvasInfo before = CanvasSettings();
    const size_t alerts = Desktop().Alerts().size();
    // A preset cut short in its last record is refused whole.
    const std::string cut = WritePreset("Basic/Cut.pvcp", 0xFF00FF00);
    // Two bytes less leave the last record's stored length reaching past the end of the file,
    // while the records before it are still whole.
    fs::resize_file(cut, fs::file_size(cut) - 2);
    gCFRef shortened(Text(cut));
    EXPECT_EQ(m_pManager->ActivatePreset(&shortened, -1), kErrBadParam);
    EXPECT_EQ(m_pManager->ActivatePreset(nullptr, -1), kErrBadParam);
    // The settings are fetched afresh and compared with the copy taken at the start. A loader that
    // applied records while reading would already have changed something here.
    EXPECT_EQ(CanvasSettings().m_pxPaperColour.m_nValue, before.m_pxPaperColour.m_nValue);
    EXPECT_EQ(CanvasSettings().m_sPresetPath, before.m_sPresetPath);
    // A refusal is shown to the user; how many alerts the two failed calls raise is left open.
    EXPECT_GT(Desktop().Alerts().size(), alerts);

    const std::string path = WritePreset("Basic/Blue.pvcp", 0xFF0000FF);
    gCFRef blue(Text(path));
    ASSERT_EQ(m_pManager->ActivatePreset(&blue, -1), kErrNone);
    EXPECT_EQ(CanvasSettings().m_pxPaperColour.m_nValue, 0xFF0000FFu);
    // Black differs from the blue applied just before, so the last check cannot pass on settings
    // left over from the earlier preset.
    gCFRef lower(Text(WriteLowerCasePreset("Basic/Lower.pvcp")));
    ASSERT_EQ(m_pManager->ActivatePreset(&lower, -1), kErrNone) << "a listed preset is applied too";
    EXPECT_EQ(CanvasSettings().m_pxPaperColour.m_nValue, 0xFF000000u);
}

TEST_F(CanvasPresetManagerTest, DefaultCanvasSurvivesThePreferences)
{
    EXPECT_EQ(m_pManager->CurrentPreset(), nullptr);
    gCFRef blue(Text(WritePreset("Basic/Blue.pvcp", 0xFF0000FF)));
    CPV3CanvasPreset preset;
    ASSERT_EQ(preset.InitialiseFromPresetFile(&blue), kErrNone);
    ASSERT_EQ(m_pManager->SetDefaultCanvas(&preset), kErrNone);
    ASSERT_NE(m_pManager->CurrentPreset(), nullptr);
    // The manager holds a preset of its own, so the caller's object may go out of scope after the
    // call.
    EXPECT_NE(m_pManager->CurrentPreset(), &preset);

    ASSERT_EQ(m_App.WritePreferences(), kErrNone);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    ASSERT_NE(ui, nullptr);
    // A second manager plays the next start of the program: it knows nothing but what
    // WritePreferences has just stored, so the write has to come before SetupManager.
    CPV3CanvasPresetManager next;
    ASSERT_EQ(next.SetupManager(ui->Preferences()), kErrNone);
    ASSERT_NE(next.CurrentPreset(), nullptr);
    EXPECT_EQ(next.CurrentPreset()->CanvasInfo()->m_pxPaperColour.m_nValue, 0xFF0000FFu);
    ASSERT_NE(next.CurrentPreset()->GrainImage(), nullptr);
    // Width 4 is the grain WritePreset made, so the image comes back along with the plain
    // settings.
    EXPECT_EQ(next.CurrentPreset()->GrainImage()->Width(), 4);

    // Dropped, it is gone from the next preferences too.
    ASSERT_EQ(m_pManager->SetDefaultCanvas(nullptr), kErrNone);
    ASSERT_EQ(m_App.WritePreferences(), kErrNone);
    CPV3CanvasPresetManager after;
    ASSERT_EQ(after.SetupManager(ui->Preferences()), kErrNone);
    EXPECT_EQ(after.CurrentPreset(), nullptr);
}

TEST_F(CanvasPresetManagerTest, TheLastPresetChosenSurvivesThePreferences)
{
    const uint32_t first = LibrarySubmenus();
    const std::string chosen = WritePreset("Textured/Coarse.pvcp", 0xFF778899);
    PopupTarget target;
    // Textured is the test's only category here, so its submenu follows the library's directly,
    // without the extra 1 the popup test adds.
    Desktop().QueuePopupChoice(CPV3ResourceCollection::kFirstItemID, CPV3ResourceCollection::kFirstSubmenuID + first);
    ASSERT_EQ(m_pManager->DoCanvasPresetPopupMenu(CPV3CanvasPresetManager::kNewPaintingList, &target, nullptr), kErrNone);
    ASSERT_EQ(target.m_aChosen, std::vector<std::string>{chosen});
    EXPECT_EQ(m_pManager->Collection().LastCategory().Utf8(), "Textured");

    ASSERT_EQ(m_App.WritePreferences(), kErrNone);
    CPV3CanvasPresetManager next;
    ASSERT_EQ(next.SetupManager(ZER3AVAzoride::Current()->Preferences()), kErrNone);
    EXPECT_EQ(next.Collection().LastCategory().Utf8(), "Textured");
    // The last item is remembered by its full path, the last category by its bare name.
    EXPECT_EQ(next.Collection().LastItem().Utf8(), chosen);
}

TEST_F(CanvasPresetManagerTest, DefaultCanvasIsWhatAnImportedPaintingStartsFrom)
{
    // Without a default canvas the question goes unanswered.
    CCanvasInfo canvas;
    // The query carries a pointer to the canvas to fill and a flag for whether anyone did.
    ZER3AVAzoride::SCanvasQuery query{&canvas, 0};
    ASSERT_EQ(gCCmdTarget::SetUIData(ZER3AVAzoride::kDataNewPaintingCanvas, &query, sizeof query), kErrNone);
    // The call returns kErrNone even when there is no default, so a caller has to look at fFound
    // and not at the result code.
    EXPECT_EQ(query.fFound, 0);
    gCFRef blue(Text(WritePreset("Basic/Blue.pvcp", 0xFF0000FF)));
    CPV3CanvasPreset preset;
    ASSERT_EQ(preset.InitialiseFromPresetFile(&blue), kErrNone);
    ASSERT_EQ(m_pManager->SetDefaultCanvas(&preset), kErrNone);
    // The same query is sent again: the flag goes from 0 to 1 and the colour arrives in canvas
    // through the pointer.
    ASSERT_EQ(gCCmdTarget::SetUIData(ZER3AVAzoride::kDataNewPaintingCanvas, &query, sizeof query), kErrNone);
    EXPECT_EQ(query.fFound, 1);
    EXPECT_EQ(canvas.m_pxPaperColour.m_nValue, 0xFF0000FFu);
}
