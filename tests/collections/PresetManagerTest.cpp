// The tool preset manager: new presets written into a tool's category,
// names and existing files, the preset menu, imports, and the last
// category and preset of each tool kept in the preferences.
#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "base/gCMemFile.h"
#include "collections/CPV3PresetManager.h"
#include "collections/WithoutShippedPresets.h"
#include "collections/CPV3ToolPreset.h"
#include "support/TestStrings.h"
#include "text/CTextList.h"
#include "ui/UiAppTest.h"
#include "ui/cidPV3Commands.h"
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// These ids are above the largest int32_t, so they must stay unsigned here. Cast to int32_t,
// 3001000054 becomes -1293967242, the form the preferences use.
constexpr uint32_t kOilBrush = 3001000054u, kPen = 3001000061u;

// Reads the raw bytes, so two results compare equal only if the file did not change at all. A file
// that cannot be opened gives an empty string.
std::string Contents(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

class PresetManagerTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // The layer is installed before the base class sets up the program, and the manager is
        // fetched only afterwards. The shipped presets are then removed, so the counts and menus
        // below hold only what a test creates.
        CPV3PresetManager::InstallLayer();
        UiAppTest::SetUp();
        m_pManager = CPV3PresetManager::Current();
        ASSERT_NE(m_pManager, nullptr);
        m_UserFolder = RemoveShippedToolPresets();
        ASSERT_FALSE(m_UserFolder.empty());
        Select(kOilBrush);
    }
    // Translates the command id into a tool id and announces it as the selected tool. Create
    // depends on this: its request names no tool, so the preset goes to whichever tool was
    // selected last.
    static void Select(uint32_t command)
    {
        const int32_t type = cidPV3Commands::GetToolIDFromToolCommand(command);
        ASSERT_EQ(gCCmdTarget::SetBackboneData(ZER3AVAzoride::kDataToolSelected, &type, sizeof type), kErrNone);
    }
    // A preset of the current tool in the category: 0 or the failure.
    int Create(const std::string& name, const std::string& category, int overwrite)
    {
        CPV4CreatePresetData request;
        request.m_sName = Text(name);
        request.m_sCategory = Text(category);
        return m_pManager->CreatePreset(&request, overwrite, nullptr);
    }
    // Presets live under user folder / tool's command string / category / name plus suffix.
    fs::path ToolFolder(uint32_t command) const
    {
        return fs::path(m_UserFolder) / cidPV3Commands::GetCommandStringForCommandID(command).Utf8();
    }
    std::string Suffix() const { return AppString(CPV3PresetManager::kStrSuffix).Utf8(); }
    // The labels of the preset menu of the tool, less the excluded ids.
    std::vector<std::string> Menu(uint32_t tool, const std::vector<int32_t>& excluded, std::vector<int32_t>& disabled)
    {
        CTextList list;
        CPV3MenuInfo info;
        info.m_pTextList = &list;
        EXPECT_EQ(m_pManager->ConstructPresetPopupMenu(tool, info, &disabled, &excluded), kErrNone);
        std::vector<std::string> labels;
        for (int32_t i = 0; i < list.GetCount(); ++i)
            labels.push_back(list.ID(i) == int32_t(CPV3PresetManager::kSeparator) ? "-" : list.Text(i).Utf8());
        for (const CPV3MenuInfo& submenu : info.m_aSubmenus)
            labels.push_back(">" + submenu.m_sTitle.Utf8());
        return labels;
    }

    CPV3PresetManager* m_pManager = nullptr;
    std::string m_UserFolder;
};

} // namespace

TEST_F(PresetManagerTest, APresetIsWrittenIntoItsToolsCategoryAndReplacedOnlyWhenAsked)
{
    ASSERT_EQ(Create("Thick", "Oils", 0), kErrNone);
    const fs::path file = ToolFolder(kOilBrush) / "Oils" / ("Thick" + Suffix());
    ASSERT_TRUE(fs::exists(file));
    gCFRef ref(Text(file.string()));
    EXPECT_EQ(CPV3ToolPreset::IsPresetFile(&ref), 1);
    CPV3ResourceCollection* collection = m_pManager->GetCollectionForTool(kOilBrush, 0);
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->ObjectCount(), 1);

    const std::string before = Contents(file);
    // The count is taken before the refused attempt, because only a rise shows that this attempt
    // raised an alert.
    const size_t alerts = Desktop().Alerts().size();
    // With overwrite 0 an existing name is an error and the file keeps its bytes; the same call
    // with 1 below goes through.
    EXPECT_EQ(Create("Thick", "Oils", 0), kErrBadParam);
    EXPECT_GT(Desktop().Alerts().size(), alerts) << "the refusal was not shown";
    EXPECT_EQ(Contents(file), before);
    EXPECT_EQ(Create("Thick", "Oils", 1), kErrNone);
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(PresetManagerTest, NamesThatCouldLeaveTheFolderAreRefused)
{
    // Overwrite is 1, so a refusal cannot be put down to an existing file; it has to come from the
    // name.
    for (const char* name : {"a/../../x", "..", ".hidden", "in/side", ""}) {
        EXPECT_NE(Create(name, "Oils", 1), kErrNone) << name;
    }
    // Looks through the whole user folder for files only. Folders left behind by a refused attempt
    // do not count as a failure.
    for (const auto& entry : fs::recursive_directory_iterator(m_UserFolder))
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
}

TEST_F(PresetManagerTest, TheMenuOffersTheFixedEntriesAndTheCategoriesWithPresets)
{
    std::vector<int32_t> disabled;
    const std::string create = "Create New Preset", toggle = "Toggle Presets Panel", add = "Add Preset to Toolbox",
                      reset = "Reset Current Tool", none = AppString(CPV3PresetManager::kStrNoPresets).Utf8();
    // The collection's part begins with a separator, which the shown menu
    // drops when nothing follows it.
    EXPECT_EQ(Menu(kOilBrush, {}, disabled), (std::vector<std::string>{create, "-", toggle, add, "-", reset, "-"}));
    // With no preset yet, adding to the toolbox is the one entry disabled.
    EXPECT_EQ(disabled, std::vector<int32_t>{int32_t(CPV3PresetManager::kCmdAddToToolbox)});
    disabled.clear();
    // Leaving out the reset entry brings in the line saying there are no presets, and that line
    // must be listed as disabled so that it cannot be chosen.
    EXPECT_EQ(Menu(kOilBrush, {int32_t(CPV3PresetManager::kCmdResetTool)}, disabled),
              (std::vector<std::string>{create, "-", toggle, add, "-", "-", none}));
    EXPECT_NE(std::find(disabled.begin(), disabled.end(), int32_t(CPV3PresetManager::kStrNoPresets)), disabled.end());
    disabled.clear();
    // Excluding both entries of a group takes out only those entries. Their separators stay, which
    // is why two stand side by side.
    EXPECT_EQ(Menu(kOilBrush,
                   {int32_t(CPV3PresetManager::kCmdTogglePanel), int32_t(CPV3PresetManager::kCmdAddToToolbox)},
                   disabled),
              (std::vector<std::string>{create, "-", "-", reset, "-"}));

    ASSERT_EQ(Create("Thick", "Oils", 0), kErrNone);
    disabled.clear();
    EXPECT_EQ(Menu(kOilBrush, {}, disabled), (std::vector<std::string>{create, "-", toggle, add, "-", reset, "-", ">Oils"}));
    // A choice in the category's submenu applies the preset and remembers it.
    std::vector<int32_t> ignored;
    CTextList list;
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    ASSERT_EQ(m_pManager->ConstructPresetPopupMenu(kOilBrush, info, &ignored, nullptr), kErrNone);
    ASSERT_EQ(info.m_aSubmenus.size(), 1u);
    // The submenu's id tells the manager which category is meant, and the item id which preset in
    // it. Thick is the only preset, so the first item id stands for it.
    EXPECT_EQ(m_pManager->HandlePopupSelection(info.m_aSubmenus[0].m_nMenuID, CPV3ResourceCollection::kFirstItemID),
              kErrHandled);
    CPV3ResourceCollection* collection = m_pManager->GetCollectionForTool(kOilBrush, 0);
    // Looks for the name inside the remembered text instead of comparing the whole, so the test
    // does not depend on what else the text holds.
    EXPECT_NE(collection->LastItem().Utf8().find("Thick"), std::string::npos);
}

TEST_F(PresetManagerTest, OnlyTheCurrentToolsPresetsAreImported)
{
    // A pen preset, made where the pen's presets live.
    Select(kPen);
    // The pen has to be selected while this is made, or the file would become an oil brush preset
    // and the refusal below would have nothing to refuse.
    ASSERT_EQ(Create("Fine", "Inks", 0), kErrNone);
    gCFRef penPreset(Text((ToolFolder(kPen) / "Inks" / ("Fine" + Suffix())).string()));
    Select(kOilBrush);
    ASSERT_EQ(Create("Thick", "Oils", 0), kErrNone);
    CPV3ResourceCollection* oils = m_pManager->CurrentCollection(0);
    ASSERT_NE(oils, nullptr);
    // Imports name their target category by uid, so it is looked up once and used for both
    // attempts.
    const int32_t uid = oils->CategoryByName(S(u"Oils"))->UID();

    const size_t alerts = Desktop().Alerts().size();
    EXPECT_EQ(m_pManager->ImportPresetFile(uid, penPreset), kErrBadParam);
    ASSERT_GT(Desktop().Alerts().size(), alerts);
    // The alert must name the tool the preset belongs to, not merely report a failure.
    EXPECT_NE(Desktop().Alerts().back().message.find("Pen."), std::string::npos) << Desktop().Alerts().back().message;
    EXPECT_FALSE(fs::exists(ToolFolder(kOilBrush) / "Oils" / ("Fine" + Suffix())));

    // The oil brush's own preset under a new name comes in.
    const fs::path copy = fs::path(m_UserFolder) / ("Other" + Suffix());
    fs::copy_file(ToolFolder(kOilBrush) / "Oils" / ("Thick" + Suffix()), copy);
    gCFRef oilPreset(Text(copy.string()));
    EXPECT_EQ(m_pManager->ImportPresetFile(uid, oilPreset), kErrNone);
    EXPECT_TRUE(fs::exists(ToolFolder(kOilBrush) / "Oils" / ("Other" + Suffix())));
}

TEST_F(PresetManagerTest, TheLastCategoryAndPresetOfEachToolComeBack)
{
    ASSERT_EQ(Create("Thick", "Oils", 0), kErrNone);
    // A second category gives the oil brush a real choice, so getting Oils back later means it was
    // remembered.
    ASSERT_EQ(Create("Dry", "Dry Oils", 0), kErrNone);
    Select(kPen);
    ASSERT_EQ(Create("Fine", "Inks", 0), kErrNone);
    CPV3ResourceCollection* oils = m_pManager->GetCollectionForTool(kOilBrush, 0);
    CPV3ResourceCollection* pens = m_pManager->GetCollectionForTool(kPen, 0);
    ASSERT_TRUE(oils && pens);
    ASSERT_EQ(oils->UpdateSelectedItemData(oils->CategoryByName(S(u"Oils"))->UID(), 0), kErrNone);
    // Only the category is set for the pen. Its last item must therefore come back empty, while
    // the oil brush gets both back.
    pens->SetLastCategoryByName(S(u"Inks"));

    gCMemFile prefs;
    ASSERT_EQ(m_pManager->WritePersistencyData(&prefs), kErrNone);
    // The block's records name the tools by their command ids as signed numbers.
    const std::string bytes(reinterpret_cast<const char*>(prefs.Data()), size_t(prefs.Length()));
    // The text is stored as two bytes per character with the low byte first, so keeping every
    // other byte leaves plain ASCII to search in. This works only while the text starts at an even
    // offset.
    std::string narrow;
    for (size_t i = 0; i < bytes.size(); i += 2)
        narrow.push_back(bytes[i]);
    // The record sought begins "-1293967242|Oils|": the signed form of the oil brush's command id,
    // then its last category.
    EXPECT_NE(narrow.find(std::to_string(int32_t(kOilBrush)) + "|Oils|"), std::string::npos);

    // A fresh manager is used, so what it reports can only have come from the bytes read and not
    // from the running one's memory.
    CPV3PresetManager restored;
    // Reading starts behind the first 12 bytes of what was written, so the position must be set
    // before the call.
    ASSERT_EQ(prefs.SetFilePos(12), kErrNone);
    ASSERT_EQ(restored.ReadPersistencyBlock(prefs), kErrNone);
    CPV3ResourceCollection* oilsBack = restored.GetCollectionForTool(kOilBrush, 0);
    CPV3ResourceCollection* pensBack = restored.GetCollectionForTool(kPen, 0);
    ASSERT_TRUE(oilsBack && pensBack);
    EXPECT_EQ(oilsBack->LastCategory().Utf8(), "Oils");
    EXPECT_EQ(oilsBack->LastItem(), oils->LastItem());
    EXPECT_EQ(pensBack->LastCategory().Utf8(), "Inks");
    EXPECT_TRUE(pensBack->LastItem().IsEmpty());

    // A damaged length stops the reading without going backwards.
    gCMemFile damaged;
    const int32_t tag = 0;
    // The tag and length together take 12 bytes. Taken at face value, a length of -12 would lead
    // from position 12 back to 0, and the same header would be read again without end. The reader
    // has to answer with kErrInvalidFile.
    const int64_t length = -12;
    ASSERT_EQ(damaged.WriteBlock(&tag, 4), kErrNone);
    ASSERT_EQ(damaged.WriteBlock(&length, 8), kErrNone);
    // Writing leaves the position at the end, so without this the reader would find no header at
    // all.
    ASSERT_EQ(damaged.Rewind(), kErrNone);
    EXPECT_EQ(restored.ReadPersistencyBlock(damaged), kErrInvalidFile);
}
