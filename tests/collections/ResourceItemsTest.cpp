// The resource pane's item operations as the user reaches them: the tile's
// edit menu (what installed items and the favourites leave out), renaming
// through the prompt (names trimmed, refused when they would leave the
// category), deleting after the question or with Shift, duplicating under a
// free name, moving and copying on the add-to-category dialog's answer, the
// failure dialog that shows the file's folder, and the title-bar menu.
#include "app/CHFMApp.h"
#include "base/gCFileIO.h"
#include "collections/CPV3ResourceCollection.h"
#include "collections/CPV3ResourcePane.h"
#include "platform/PlatformFileOps.h"
#include "support/ScratchFolder.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3TextEdit.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV4AddToCategoryDialog.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "ui/CPV5CommandHost.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/CStringPrompt.h"
#include "ui/UiAppTest.h"
#include "widgets/CCoWidget.h"
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// SetUp hands this to the collection as its validity check. Answering 1 whatever the arguments
// lets the one-byte text files written here count as items.
int AcceptAll(gCFile*, gCFRef*)
{
    return 1;
}

// Reads the bytes as UTF-8, which the rename cases rely on for names with an accent such as
// "Conté".
gCString Text(const std::string& utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

// A pane over the collection whose tiles are plain boxes.
class ItemPane : public CPV3ResourcePane {
public:
    // The pointer is borrowed, so the collection has to outlive the pane.
    explicit ItemPane(CPV3ResourceCollection* collection) : m_pCollection(collection) {}
    CPV3ResourceCollection* Collection() override { return m_pCollection; }
    int SetupFixedGroups() override { return AddFixedGroup(kGroupFavourites, CPV3ResourceCollection::kStrFavourites); }
    // Ignores which object is asked for: the tests look at names, files and menus, and need a tile
    // only so that the page can be laid out.
    CWidget* GetWidgetForObject(int, int, CWidget*, int) override
    {
        auto* tile = new CCoWidget;
        tile->SetVisibility(1, 0);
        tile->SetSize(60, 60, 0);
        return tile;
    }
    // Lets a test pass the pane off as another panel; the title-bar menu chooses its entries by
    // this number.
    void SetPanelID(int32_t id) { m_nPanelID = id; }
    // Makes the pane open kToolboxItemMenu in place of kItemMenu for its items.
    void SetToolboxItems() { m_fToolboxItems = 1; }
    CPV3ResourceCollection* m_pCollection;
};

// Command lines the program wanted to start, one entry for each call of the hook. It is global
// because the hook is a free function, and it outlives a single test, so SetUp empties it.
std::vector<std::vector<std::string>> g_aSpawned;

// Notes the command line and answers 0 without starting a process, so a test can check which
// folder would have been opened.
int RecordSpawn(const std::vector<std::string>& argv)
{
    g_aSpawned.push_back(argv);
    return 0;
}

// Gives the tests a Sketch page over real files in a scratch folder, with the user's own files
// under user/Lib and installed ones under app/Lib. Results are read back both from the page and
// from the disk, as an operation has to keep the two in step.
class ResourceItemsTest : public UiAppTest {
protected:
    void SetUp() override
    {
        UiAppTest::SetUp();
        // The dialogs are the program's own, shown through the manager.
        CUICommandHost::Install(&m_Host);
        // UI().GetPanel needs the factory to make the dialogs that Shown looks for. TearDown takes
        // it out again before the member m_Factory is destroyed.
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
        // The tests read Visible() straight after a pane is shown or hidden, with no wait for an
        // animation.
        UI().SetAnimatePanes(0);
        // "Chalk.txt" and "chalk.txt" are two separate files on purpose, which takes a file system
        // that tells case apart. Elsewhere the second write would land on the first and the
        // expected lists would be one name short.
        for (const char* name : {"Chalk.txt", "chalk.txt", "Charcoal.txt"})
            Write("user/Lib/Sketch/" + std::string(name));
        Write("user/Lib/Ink/Sepia.txt");
        // Installed content: it appears neither in the user's folder nor among the names expected
        // on the Sketch page until the defaults are restored.
        Write("app/Lib/Sketch/Pencil.txt");
        // This and the validity check come before SetupCollection, which builds the categories
        // that ShowCategory then looks up by name.
        m_Collection.SetRootIsCategory(0);
        m_Collection.SetValidityProc(&AcceptAll);
        gCFolderRef app(Text(m_Scratch / "app/Lib/"));
        gCFolderRef user(Text(m_Scratch / "user/Lib/"));
        ASSERT_EQ(m_Collection.SetupCollection(0, &m_Owner, &app, &user, 1, -1), kErrNone);
        // The order matters: the root is built, the pane is shown, and only then is a group
        // selected on it.
        ASSERT_EQ(m_Pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(m_Pane.Show(0, 0, 0, nullptr), kErrNone);
        ShowCategory("Sketch");
        g_aSpawned.clear();
        // The earlier hook is kept so that TearDown can put it back.
        m_pPreviousSpawn = platform::SetSpawnHook(&RecordSpawn);
    }
    void TearDown() override
    {
        // Undoes SetUp while the members still exist. The modifiers are cleared because the delete
        // test ends with Shift held, and the pane goes before the factory and the base fixture's
        // UI.
        platform::SetSpawnHook(m_pPreviousSpawn);
        Desktop().Input().SetModifiers(0);
        m_Pane.DestroyPane();
        ZER3AVAzoride::SetPanelFactory(nullptr);
        UiAppTest::TearDown();
    }
    // Creates missing parent folders first. The stream is a temporary, so the file is written and
    // closed by the end of its statement.
    void Write(const std::string& relative)
    {
        const fs::path path = m_Scratch / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }
    void ShowCategory(const char* name)
    {
        ASSERT_EQ(m_Pane.SelectGroup(m_Collection.CategoryUIDByName(Text(name)), 0), kErrNone);
    }
    // The page's items by file name, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& item : m_Pane.Items())
            names.push_back(item->FullName().Utf8());
        return names;
    }
    // Compares the exact name, so "chalk.txt" never finds "Chalk.txt"; -1 means the page lacks it.
    // Callers look the index up anew for each operation, since a rename, delete or copy can shift
    // the places.
    int Index(const std::string& fullName) const
    {
        const std::vector<std::string> names = Names();
        const auto at = std::find(names.begin(), names.end(), fullName);
        return at == names.end() ? -1 : int(at - names.begin());
    }
    // Lists what is on the disk, folders included, whatever the page shows. Directory order is not
    // fixed, hence the sort; it goes by byte value, so "Charcoal.txt" comes before "chalk.txt".
    std::vector<std::string> Files(const std::string& folder) const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(m_Scratch / folder))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    }
    // Null stands for a panel of another type as well as for a hidden one, so a test can also use
    // it to show that no dialog is up.
    template <class TPane> TPane* Shown(int32_t panelID)
    {
        auto* pane = dynamic_cast<TPane*>(static_cast<CPV5Pane*>(UI().GetPanel(panelID, nullptr, 0, nullptr)));
        return pane && pane->Visible() ? pane : nullptr;
    }
    // The shown question answered with its button (1 the first).
    void Answer(int32_t dialogID, int button)
    {
        // The same panel serves for different questions, so the dialog ID is checked before the
        // click. An ASSERT that fails here ends this helper, not the test that called it.
        auto* question = Shown<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID);
        ASSERT_NE(question, nullptr) << dialogID;
        EXPECT_EQ(question->DialogID(), dialogID);
        const int32_t control = button == 1 ? CPV3YesNoDialog::kButton1 : CPV3YesNoDialog::kButton2;
        ASSERT_NE(question->GetControl(control), nullptr);
        // Sends the control the notice of a click, so the answer takes the dialog's own path back
        // to the pane that asked.
        question->GetControl(control)->NotifyPoint(CPV2Control::kDataClick, gCPoint{1, 1});
    }
    // The item's edit menu as the desktop was asked to show it, the choice
    // queued (0 for none).
    platform::PopupMenuRequest EditMenu(int index, uint32_t choice = 0)
    {
        // Counting the menus before and after tells a menu opened by this call from an earlier
        // one. If none was opened, the result is a default request with no items.
        const size_t before = Desktop().PopupMenus().size();
        // The choice has to be waiting before the menu opens, because the menu is shown and
        // answered inside DoEditMenuForObject.
        if (choice)
            Desktop().QueuePopupChoice(choice);
        (void)m_Pane.DoEditMenuForObject(index);
        return Desktop().PopupMenus().size() > before ? Desktop().PopupMenus().back() : platform::PopupMenuRequest{};
    }
    // Separators are skipped as they are no choices, and entries inside submenus are not looked
    // at. Sorting makes the result independent of the menu's order.
    static std::vector<uint32_t> Disabled(const platform::PopupMenuRequest& menu)
    {
        std::vector<uint32_t> ids;
        for (const platform::PopupMenuItem& item : menu.items)
            if (!item.enabled && !item.separator)
                ids.push_back(item.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Members are destroyed in reverse order: the pane goes before the collection it points to,
    // and the scratch folder goes last.
    ScratchFolder m_Scratch;
    gCCmdTarget m_Owner;
    CPV3ResourceCollection m_Collection;
    ItemPane m_Pane{&m_Collection};
    CPV5CommandHost m_Host;
    CPV5PanelFactory m_Factory;
    platform::SpawnHook m_pPreviousSpawn = nullptr;
};

} // namespace

TEST_F(ResourceItemsTest, TheEditMenuLeavesOutWhatAnItemCannotHave)
{
    using P = CPV3ResourcePane;
    // Chalk.txt is the user's own file, so no entry is greyed out.
    platform::PopupMenuRequest menu = EditMenu(Index("Chalk.txt"));
    EXPECT_EQ(menu.menuID, uint32_t(P::kItemMenu));
    EXPECT_TRUE(Disabled(menu).empty());
    // The contacts online, to send the item to, are a submenu.
    const auto send = std::find_if(menu.items.begin(), menu.items.end(),
                                   [](const platform::PopupMenuItem& item) { return item.id == P::kContactsMenu; });
    // Has to hold before the iterator is followed on the next line.
    ASSERT_NE(send, menu.items.end());
    EXPECT_FALSE(send->submenu.empty());
    // Without live collaboration a contact chosen there gets nothing, and
    // nothing breaks.
    const size_t alerts = Desktop().Alerts().size();
    (void)EditMenu(Index("Chalk.txt"), 7);
    EXPECT_EQ(Desktop().Alerts().size(), alerts);
    // Without duplicates the copy is left out.
    m_Collection.SetAllowDuplicates(0);
    EXPECT_EQ(Disabled(EditMenu(Index("Chalk.txt"))), (std::vector<uint32_t>{P::kItemDuplicate}));
    // From here the pane answers with the other menu, so this step comes after the checks on
    // kItemMenu.
    m_Pane.SetToolboxItems();
    EXPECT_EQ(EditMenu(Index("Chalk.txt")).menuID, uint32_t(P::kToolboxItemMenu));
    // Neither the favourites nor a tile past the page open a menu.
    const size_t shown = Desktop().PopupMenus().size();
    (void)m_Pane.DoEditMenuForObject(99);
    ASSERT_EQ(m_Pane.SelectGroup(P::kGroupFavourites, 0), kErrNone);
    (void)m_Pane.DoEditMenuForObject(0);
    // One count taken before both calls covers the tile past the page as well as the favourites.
    EXPECT_EQ(Desktop().PopupMenus().size(), shown);
}

TEST_F(ResourceItemsTest, RenamedNamesAreTrimmedAndNeverLeaveTheCategory)
{
    // The cases run in sequence on one file, each starting from the name the last one left. "
    // Pastel? " loses its blanks and the question mark, keeps the extension and becomes
    // "Pastel.txt"; a refused name leaves "Con*té.txt" as it was.
    struct SCase {
        const char* pTyped;
        const char* pFile; // the item's file afterwards
    } cases[] = {
        {"  Pastel? ", "Pastel.txt"},      // blanks and a forbidden end cut
        {"<Conté>", "Conté.txt"},          // angle brackets at the ends
        {"Con*té", "Con*té.txt"},          // a character inside stays
        {"Con*té", "Con*té.txt"},          // the same name changes nothing
        {" ** ", "Con*té.txt"},            // nothing left
        {"a/../../x", "Con*té.txt"},       // a path out of the category
        {"..", "Con*té.txt"},              //
        {".hidden", "Con*té.txt"},         // a hidden file
    };
    std::string current = "Charcoal.txt";
    for (const SCase& c : cases) {
        const int index = Index(current);
        ASSERT_GE(index, 0) << current;
        // A refused name also returns kErrNone, so the outcome is read from the disk instead.
        EXPECT_EQ(m_Pane.RenameObjectFile(index, Text(c.pTyped), 1), kErrNone);
        EXPECT_TRUE(fs::exists(fs::path(m_Scratch / "user/Lib/Sketch") / c.pFile)) << c.pTyped;
        current = c.pFile;
    }
    // The full list shows that the earlier names are gone and that the file never left the folder;
    // a name that had led out of the category would be missing here.
    EXPECT_EQ(Files("user/Lib/Sketch"), (std::vector<std::string>{"Chalk.txt", "Con*té.txt", "chalk.txt"}));
    EXPECT_EQ(Files("user"), (std::vector<std::string>{"Lib"}));
}

TEST_F(ResourceItemsTest, RenameFromTheMenuAsksAndKeepsTheFavouriteInStep)
{
    // Made a favourite before the rename, so that the favourites hold a reference which the rename
    // has to carry along.
    const gCFRef chalk(Text(m_Scratch / "user/Lib/Sketch/chalk.txt"));
    ASSERT_EQ(m_Collection.AddFavourite(&chalk, 0), kErrNone);
    (void)EditMenu(Index("chalk.txt"), CPV3ResourcePane::kItemRename);
    auto* prompt = Shown<CStringPrompt>(CStringPrompt::kPanelID);
    ASSERT_NE(prompt, nullptr);
    CTxEdWidget* field = prompt->Field()->TextEdit();
    // The prompt offers the name without its extension, and the extension is put back when the
    // file is renamed.
    EXPECT_EQ(prompt->Field()->String().Utf8(), "chalk");
    // A name whose file is there keeps the prompt up.
    field->SetText(Text("Charcoal"), 0, 0);
    (void)prompt->CheckBeforeHide(CPV5Pane::kResultOK);
    EXPECT_TRUE(prompt->Visible());
    // The refusal comes up while the prompt is still open, in the same panel that asks the yes/no
    // questions.
    auto* refusal = Shown<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID);
    ASSERT_NE(refusal, nullptr);
    ASSERT_NE(refusal->MessageLabel(), nullptr);
    EXPECT_NE(refusal->MessageLabel()->String().Utf8().find("already there"), std::string::npos)
        << refusal->MessageLabel()->String().Utf8();
    // Closed so that the second try starts with only the prompt up.
    refusal->Hide(0, 0, 0);
    // This name is free. Confirming it does the rename within CheckBeforeHide, as the files are
    // read right afterwards.
    field->SetText(Text("Willow"), 0, 0);
    (void)prompt->CheckBeforeHide(CPV5Pane::kResultOK);
    EXPECT_EQ(Files("user/Lib/Sketch"), (std::vector<std::string>{"Chalk.txt", "Charcoal.txt", "Willow.txt"}));
    // Still one favourite: its reference was changed in place, with no second one added and none
    // lost.
    ASSERT_EQ(m_Collection.Favourites().ObjectCount(), 1);
    EXPECT_EQ(m_Collection.Favourites().ObjectFileByIndex(0)->FullName().Utf8(), "Willow.txt");
}

TEST_F(ResourceItemsTest, DeleteAsksFirstUnlessShiftIsHeldAndActsOnTheExactFile)
{
    // Both spellings become favourites, so a comparison that ignored case would show up as a wrong
    // file deleted or a wrong favourite dropped.
    const gCFRef lower(Text(m_Scratch / "user/Lib/Sketch/chalk.txt"));
    const gCFRef upper(Text(m_Scratch / "user/Lib/Sketch/Chalk.txt"));
    ASSERT_EQ(m_Collection.AddFavourite(&upper, 0), kErrNone);
    ASSERT_EQ(m_Collection.AddFavourite(&lower, 0), kErrNone);
    (void)EditMenu(Index("chalk.txt"), CPV3ResourcePane::kItemDelete);
    // The second button cancels. The question's dialog ID is the menu item's own number.
    Answer(int32_t(CPV3ResourcePane::kItemDelete), 2);
    EXPECT_TRUE(fs::exists(m_Scratch / "user/Lib/Sketch/chalk.txt")) << "Cancel deleted the file";
    (void)m_Pane.DeleteObjectFile(Index("chalk.txt"), 0);
    Answer(int32_t(CPV3ResourcePane::kItemDelete), 1);
    // "Chalk.txt" differs only in case: it stays, and so does its favourite.
    EXPECT_EQ(Files("user/Lib/Sketch"), (std::vector<std::string>{"Chalk.txt", "Charcoal.txt"}));
    // One of the two favourites went with its file.
    ASSERT_EQ(m_Collection.Favourites().ObjectCount(), 1);
    EXPECT_EQ(m_Collection.Favourites().ObjectFileByIndex(0)->FullName().Utf8(), "Chalk.txt");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Chalk.txt", "Charcoal.txt"}));

    // Shift stays held from here until TearDown.
    Desktop().Input().SetModifiers(platform::kInputShift);
    (void)m_Pane.DeleteObjectFile(Index("Charcoal.txt"), 0);
    EXPECT_EQ(Shown<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID), nullptr);
    EXPECT_EQ(Files("user/Lib/Sketch"), (std::vector<std::string>{"Chalk.txt"}));
    // An installed item stays whatever is asked.
    const gCFRef pencil(Text(m_Scratch / "app/Lib/Sketch/Pencil.txt"));
    // The Sketch page does not list installed files, so the favourites are the way to get this one
    // onto a page where it can be deleted.
    ASSERT_EQ(m_Collection.AddFavourite(&pencil, 0), kErrNone);
    ASSERT_EQ(m_Pane.SelectGroup(CPV3ResourcePane::kGroupFavourites, 0), kErrNone);
    (void)m_Pane.DeleteObjectFile(Index("Pencil.txt"), 1);
    EXPECT_TRUE(fs::exists(m_Scratch / "app/Lib/Sketch/Pencil.txt"));
}

TEST_F(ResourceItemsTest, DuplicatesTakeTheNextFreeCopyName)
{
    (void)EditMenu(Index("Chalk.txt"), CPV3ResourcePane::kItemDuplicate);
    (void)m_Pane.DuplicateObjectFile(Index("Chalk.txt"));
    // The first copy takes "Chalk copy.txt"; the second finds that name in use and becomes "Chalk
    // copy 2.txt". That one sorts first because a blank comes before a full stop.
    EXPECT_EQ(Files("user/Lib/Sketch"), (std::vector<std::string>{"Chalk copy 2.txt", "Chalk copy.txt", "Chalk.txt",
                                                                  "Charcoal.txt", "chalk.txt"}));
    EXPECT_GE(Index("Chalk copy 2.txt"), 0);
}

TEST_F(ResourceItemsTest, MoveAndCopyAskTheCategoryAndActOnTheAnswer)
{
    const int32_t sketch = m_Collection.CategoryUIDByName(Text("Sketch"));
    const int32_t ink = m_Collection.CategoryUIDByName(Text("Ink"));
    // The move never offers the category the item is in; the copy offers all.
    struct SCase {
        // The lists hold the state after the step, sorted as Files returns them. The copy runs
        // after the move, so its Ink list already contains Charcoal.txt.
        uint32_t nItem;
        const char* pFile;
        std::vector<int32_t> aOffered;
        std::vector<std::string> aInk, aSketch;
    } cases[] = {
        {CPV3ResourcePane::kItemMove, "Charcoal.txt", {ink}, {"Charcoal.txt", "Sepia.txt"}, {"Chalk.txt", "chalk.txt"}},
        {CPV3ResourcePane::kItemCopy, "Chalk.txt", {ink, sketch}, {"Chalk.txt", "Charcoal.txt", "Sepia.txt"},
         {"Chalk.txt", "chalk.txt"}},
    };
    for (const SCase& c : cases) {
        // The test picks nothing in the dialog, so its answer falls on the last category used. It
        // is set in each round so as not to depend on the previous one.
        m_Collection.SetLastCategoryByName(Text("Ink"));
        (void)EditMenu(Index(c.pFile), c.nItem);
        auto* dialog = Shown<CPV4AddToCategoryDialog>(CPV4AddToCategoryDialog::kPanelID);
        ASSERT_NE(dialog, nullptr) << c.pFile;
        std::vector<int32_t> offered = dialog->OfferedCategories();
        // Only which categories are offered matters, so both lists are sorted before they are
        // compared.
        std::sort(offered.begin(), offered.end());
        std::vector<int32_t> expected = c.aOffered;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(offered, expected) << c.pFile;
        EXPECT_EQ(dialog->NameEdit()->String().Utf8() + ".txt", c.pFile);
        // Closing with OK carries out the move or copy before it returns; the folders are read
        // next.
        dialog->CloseModalPane(CPV5Pane::kResultOK);
        EXPECT_EQ(Files("user/Lib/Ink"), c.aInk) << c.pFile;
        EXPECT_EQ(Files("user/Lib/Sketch"), c.aSketch) << c.pFile;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"Chalk.txt", "chalk.txt"}));
}

TEST_F(ResourceItemsTest, AFailedOperationOffersTheFilesFolder)
{
    // A move into a folder that is not there fails.
    (void)m_Pane.MoveObjectFile(Index("Chalk.txt"), m_Collection.CategoryUIDByName(Text("Ink")),
                                Text(m_Scratch / "nowhere/Chalk.txt"));
    Answer(int32_t(CPV3ResourcePane::kDialogFailed), 1);
    // Exactly one program is started: the first button opens the folder once.
    ASSERT_EQ(g_aSpawned.size(), 1u);
    // The folder opened is the one the item is still in, not the missing target.
    EXPECT_NE(g_aSpawned[0].back().find("user/Lib/Sketch"), std::string::npos) << g_aSpawned[0].back();
    EXPECT_TRUE(fs::exists(m_Scratch / "user/Lib/Sketch/Chalk.txt"));
}

TEST_F(ResourceItemsTest, TheTitlebarMenuRestoresDefaultsAndKeepsThePaneCollapsed)
{
    using P = CPV3ResourcePane;
    CPV3MenuInfo info;
    ASSERT_EQ(m_Pane.TitlebarMenu(info), kErrNone);
    ASSERT_NE(info.m_pTextList, nullptr);
    EXPECT_GE(info.m_pTextList->IndexForItemWithID(int32_t(P::kItemRestore)), 0);
    EXPECT_GE(info.m_pTextList->IndexForItemWithID(int32_t(P::kItemAlwaysCollapsed)), 0);
    EXPECT_TRUE(info.m_aTicked.empty());

    // Makes sure the file seen after the restore was put there by it. Removing a file that is
    // absent is no error.
    fs::remove(m_Scratch / "user/Lib/Sketch/Pencil.txt");
    EXPECT_EQ(m_Pane.LocalPopupMenuItemSelected(m_Pane.PanelID(), int(P::kItemRestore)), kErrHandled);
    EXPECT_TRUE(fs::exists(m_Scratch / "user/Lib/Sketch/Pencil.txt"));
    ASSERT_EQ(m_Pane.SelectGroup(P::kGroupFavourites, 0), kErrNone);
    // The favourites are on show and are no category, so -1 finds none to restore.
    EXPECT_EQ(m_Pane.RestoreDefaultItemsForCategory(-1, 0), kErrBadParam);

    EXPECT_EQ(m_Pane.LocalPopupMenuItemSelected(m_Pane.PanelID(), int(P::kItemAlwaysCollapsed)), kErrHandled);
    EXPECT_TRUE(m_Pane.AlwaysCollapsed());
    // The choice takes effect at once and does not wait for the next time the pane is shown.
    EXPECT_TRUE(m_Pane.Collapsed());
    ASSERT_EQ(m_Pane.TitlebarMenu(info), kErrNone);
    EXPECT_EQ(info.m_aTicked, (std::vector<int32_t>{int32_t(P::kItemAlwaysCollapsed)}));

    // The swatch-file pane has no always-collapsed entry.
    ItemPane swatches(&m_Collection);
    // The number alone decides this, so the pane needs no root and is never shown. A negative
    // index below means the entry is absent.
    swatches.SetPanelID(P::kSwatchFilePane);
    ASSERT_EQ(swatches.TitlebarMenu(info), kErrNone);
    EXPECT_LT(info.m_pTextList->IndexForItemWithID(int32_t(P::kItemAlwaysCollapsed)), 0);
}
