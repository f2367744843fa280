// Resource collections: categories paired across the two libraries, their
// accepted files in name order, new categories, installed content copied
// without replacing, favourites and the remembered choice in the
// preferences block, the popup submenus, and the file operations.
#include "app/AppStrings.h"
#include "base/gCMemFile.h"
#include "base/gCPersistencyUtils.h"
#include "canvas/CUICommandHost.h"
#include "collections/CPV3ResourceCollection.h"
#include "support/ScratchFolder.h"
#include "text/CTextList.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

gCString Text(const std::string& utf8)
{
    gCString text;
    text.CopyStringUtf8(utf8);
    return text;
}

// Files ending ".bad" are refused; everything else is accepted.
int AcceptAllButBad(gCFile*, gCFRef* ref)
{
    // A null reference is refused too. The suffix is compared with its dot and with case, so
    // "c.bad" is turned away.
    return ref && ref->Suffix().Utf8() != ".bad" ? 1 : 0;
}

// Hears the clash notices.
class NoticeRecorder : public CUICommandHost {
public:
    // Stands in for the dialog: it notes which question was asked and returns 0 at once, whatever
    // the command.
    int ExecuteCommand(uint32_t command, void* record, void*) override
    {
        if (command == CPV3ResourceCollection::kCmdShowYesNoDialog)
            m_aQuestions.push_back(static_cast<CPV3YesNoDialogSetup*>(record)->m_nDialogID);
        return 0;
    }
    // The dialog IDs in the order they were asked, so one comparison checks both which notices
    // came and when.
    std::vector<int32_t> m_aQuestions;
};

// Gives each test two scratch roots of the same name and a command host that records notices
// instead of showing them.
class ResourceCollectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the application root is made here; the user root comes into being when a test first
        // writes below it or the code under test makes it.
        fs::create_directories(App());
        CUICommandHost::Install(&m_Notices);
    }
    // Takes the pointer to m_Notices out of the host before the fixture is destroyed.
    void TearDown() override { CUICommandHost::Install(nullptr); }

    // Both roots are named alike, as the two libraries of one kind are.
    std::string App() const { return m_Scratch / "app/Brushes"; }
    std::string User() const { return m_Scratch / "user/Brushes"; }
    // Makes missing parent folders first, so a test can name a file in a category that does not
    // exist yet. The default content serves where only the file's presence matters.
    void Write(const std::string& path, const std::string& content = "x") const
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << content;
    }
    // A file that cannot be opened reads as an empty string, so comparing it with real content
    // fails instead of throwing.
    std::string Read(const std::string& path) const
    {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // A set-up collection over the two roots.
    std::unique_ptr<CPV3ResourceCollection> Make(int rootIsCategory = 1, int32_t persistencyID = -1)
    {
        auto collection = std::make_unique<CPV3ResourceCollection>();
        // The root rule and the validity check are set before SetupCollection, because the
        // categories and their files are expected to be right as soon as it returns.
        collection->SetRootIsCategory(rootIsCategory);
        collection->SetValidityProc(&AcceptAllButBad);
        gCFolderRef app(Text(App()));
        gCFolderRef user(Text(User()));
        (void)app.SetReference(app.Reference());
        (void)user.SetReference(user.Reference());
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns one. The owner is a fixture member, so it outlives the collection held by
        // the test body.
        EXPECT_EQ(collection->SetupCollection(0, &m_Owner, &app, &user, 1, persistencyID), 0);
        return collection;
    }
    // Lists by index, so the result shows the order as well as the content.
    static std::vector<std::string> Names(CPV3ResourceCategory& category)
    {
        std::vector<std::string> names;
        for (int i = 0; i < category.ObjectCount(); ++i)
            names.push_back(category.ObjectFileByIndex(i)->FullName().Utf8());
        return names;
    }
    static std::vector<std::string> CategoryNames(CPV3ResourceCollection& collection)
    {
        std::vector<std::string> names;
        for (int i = 0; i < collection.CategoryCount(); ++i)
            names.push_back(collection.CategoryNameByIndex(i).Utf8());
        return names;
    }

    ScratchFolder m_Scratch;
    gCCmdTarget m_Owner;
    NoticeRecorder m_Notices;
};

} // namespace

TEST_F(ResourceCollectionTest, FoldersPairIgnoringCaseAndListAcceptedFilesInNameOrder)
{
    // Exists only on the application's side, so its absence from the list below shows that a
    // category lists the user's files.
    Write(App() + "/Sketch/installed.txt");
    fs::create_directories(App() + "/Oils");
    Write(User() + "/SKETCH/b.txt");
    Write(User() + "/SKETCH/A.txt");
    Write(User() + "/SKETCH/c.bad");
    // "SKETCH" and "sketch" must be two folders here, which needs a file system that tells case
    // apart. On another one hidden.txt would land among the files of "SKETCH" and spoil the
    // expected list.
    Write(User() + "/sketch/hidden.txt");
    Write(User() + "/Mine/m.txt");
    Write(User() + "/loose.txt");

    auto collection = Make();
    // The application root first, then its folders, then the user's own.
    EXPECT_EQ(CategoryNames(*collection), (std::vector<std::string>{"Brushes", "Oils", "Sketch", "Mine"}));
    CPV3ResourceCategory* sketch = collection->CategoryByName(Text("sketch"));
    ASSERT_NE(sketch, nullptr);
    ASSERT_NE(sketch->Synonym(), nullptr);
    // Of two user twins the first in name order joins; the other is ignored.
    EXPECT_EQ(sketch->Synonym()->Name().Utf8(), "SKETCH");
    // Three files are missing on purpose: c.bad is refused by the validity check, hidden.txt sits
    // in the ignored twin and installed.txt belongs to the application.
    EXPECT_EQ(Names(*sketch), (std::vector<std::string>{"A.txt", "b.txt"}));
    // The root category holds only the files directly in the root, not those of the folders below
    // it.
    EXPECT_EQ(Names(*collection->CategoryByName(Text("Brushes"))), std::vector<std::string>{"loose.txt"});
    // An application-only category lists nothing until its user side exists.
    EXPECT_EQ(collection->CategoryByName(Text("Oils"))->ObjectCount(), 0);
    EXPECT_EQ(collection->CategoryByName(Text("Oils"))->CategorySynonym(0), nullptr);

    // When the root is no category, its loose file belongs to none, so the search for "LOOSE"
    // below finds nothing.
    auto withoutRoot = Make(0);
    EXPECT_EQ(CategoryNames(*withoutRoot), (std::vector<std::string>{"Oils", "Sketch", "Mine"}));
    std::vector<gCFRef*> found;
    withoutRoot->FindItemsWithName(Text("LOOSE"), found);
    EXPECT_TRUE(found.empty());
    // The name is given without its extension and matches m.txt. The vector is still empty at this
    // point, so the count of one comes from this search alone.
    withoutRoot->FindItemsWithName(Text("m"), found);
    ASSERT_EQ(found.size(), 1u);
}

TEST_F(ResourceCollectionTest, EveryRescanGivesNewIdsFromAThousand)
{
    fs::create_directories(User() + "/One");
    fs::create_directories(User() + "/Two");
    auto collection = Make(0);
    std::vector<int32_t> before;
    for (int i = 0; i < collection->CategoryCount(); ++i)
        before.push_back(collection->CategoryByIndex(i)->UID());
    ASSERT_EQ(before.size(), 2u);
    EXPECT_GE(*std::min_element(before.begin(), before.end()), 1000);
    // The path is kept as text so that the comparison after the rescan does not reach into a
    // category from before it.
    const std::string folder = collection->CategoryByName(Text("One"))->Folder()->Reference().Utf8();

    ASSERT_EQ(collection->RescanCollection(), 0);
    // An ID held across a rescan finds nothing afterwards, so whoever keeps a category over one
    // has to look it up again by name.
    for (int32_t uid : before)
        EXPECT_EQ(collection->CategoryByUID(uid), nullptr);
    EXPECT_EQ(collection->CategoryByName(Text("One"))->Folder()->Reference().Utf8(), folder);
}

TEST_F(ResourceCollectionTest, TypedCategoryNamesNameOneFolder)
{
    auto collection = Make(0);
    struct Case {
        std::string name;
        int result;
        std::string folder; // made in the user root, or empty
    };
    // In the first name the dot turns into a space and the colon into a hyphen. Separators, dot
    // entries and an empty name are refused with 6. The name of the favourites is accepted with 0
    // but makes no category.
    const std::vector<Case> cases = {
        {"My.Brushes:Old", 0, "My Brushes-Old"},
        {"a/../../x", 6, ""},
        {"a\\b", 6, ""},
        {"..", 6, ""},
        {".", 6, ""},
        {"", 6, ""},
        {AppString(CPV3ResourceCollection::kStrFavourites).Utf8(), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, since a case that succeeds leaves its category in place for
        // the next.
        const int before = collection->CategoryCount();
        EXPECT_EQ(collection->AddCategory(Text(c.name), 0), c.result);
        EXPECT_EQ(collection->CategoryCount(), before + (c.folder.empty() ? 0 : 1));
        if (!c.folder.empty()) {
            EXPECT_TRUE(fs::is_directory(User() + "/" + c.folder));
        }
    }
    EXPECT_FALSE(fs::exists(m_Scratch / "x"));
    // From the user root "a/../../x" leads to "user/x"; the line above looks one level higher
    // still.
    EXPECT_FALSE(fs::exists(m_Scratch / "user/x"));
    // Asking again for a folder that exists adds nothing.
    EXPECT_EQ(collection->AddCategory(Text("My Brushes-Old"), 0), 0);
    // Of all the names tried, only "My Brushes-Old" has become a category.
    EXPECT_EQ(collection->CategoryCount(), 1);
}

TEST_F(ResourceCollectionTest, InstallingCopiesWhatTheUserLacksAndNeverWritesTheApplicationLibrary)
{
    Write(App() + "/Sketch/a.txt", "installed a");
    Write(App() + "/Sketch/b.txt", "installed b");
    Write(App() + "/Oils/o.txt", "installed o");
    Write(User() + "/Sketch/a.txt", "mine");

    auto collection = Make(0);
    // This ID is used again after the install, which therefore has to keep it valid and fill the
    // same category.
    const int32_t oils = collection->CategoryUIDByName(Text("Oils"));
    ASSERT_EQ(collection->InstallDefaultItems(oils, 0), 0);
    EXPECT_EQ(Names(*collection->CategoryByUID(oils)), std::vector<std::string>{"o.txt"});
    // -1 installs for all categories at once, including "Oils", which already has its file.
    ASSERT_EQ(collection->InstallDefaultItems(-1, 0), 0);
    // The user already has a file of this name, so the installed one is left out; b.txt was
    // lacking and is copied.
    EXPECT_EQ(Read(User() + "/Sketch/a.txt"), "mine");
    EXPECT_EQ(Read(User() + "/Sketch/b.txt"), "installed b");
    EXPECT_EQ(Names(*collection->CategoryByName(Text("Sketch"))), (std::vector<std::string>{"a.txt", "b.txt"}));
    // Nothing new appeared in the application's library.
    size_t files = 0;
    for (auto it = fs::recursive_directory_iterator(App()); it != fs::recursive_directory_iterator(); ++it)
        files += it->is_regular_file() ? 1 : 0;
    // The three files written above: a.txt, b.txt and o.txt.
    EXPECT_EQ(files, 3u);
}

TEST_F(ResourceCollectionTest, ALibraryThatIsNotThereIsAnEmptyOne)
{
    Write(User() + "/Mine/m.txt");
    // An ordinary file, used below where a library folder is expected.
    Write(m_Scratch / "plain-file");
    struct Case {
        std::string app, user;
        std::vector<std::string> categories;
    };
    // No installed library: its root category comes from the user's side
    // alone. A user library that is a file adds nothing.
    const std::vector<Case> cases = {
        {m_Scratch / "nowhere/Brushes", User(), {"Brushes", "Mine"}},
        {App(), m_Scratch / "plain-file", {"Brushes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app + " " + c.user);
        // Built by hand because the roots differ from the fixture's. SetRootIsCategory is not
        // called, so the expected "Brushes" shows that the root counts as a category by default.
        CPV3ResourceCollection collection;
        collection.SetValidityProc(&AcceptAllButBad);
        gCFolderRef app(Text(c.app));
        gCFolderRef user(Text(c.user));
        ASSERT_EQ(collection.SetupCollection(0, &m_Owner, &app, &user, 1, -1), 0);
        EXPECT_EQ(CategoryNames(collection), c.categories);
        // Installing succeeds even when the installed library is missing or the user's library is
        // not a folder.
        EXPECT_EQ(collection.InstallDefaultItems(-1, 0), 0);
    }
    // Neither setting up nor installing makes the missing application library.
    EXPECT_FALSE(fs::exists(m_Scratch / "nowhere"));
}

TEST_F(ResourceCollectionTest, FavouritesKeepTheTenLatestAndAllThatABlockHolds)
{
    std::vector<gCFRef> files;
    // Twelve files: more than the ten favourites that adding keeps, so that both adding and
    // reading can be tested against that number.
    for (int i = 0; i < 12; ++i) {
        const std::string path = User() + "/Mine/f" + std::to_string(i) + ".txt";
        Write(path);
        files.emplace_back(Text(path));
    }
    auto collection = Make(0, 0x7F003701);
    // Adds f0 to f10, eleven in all. The newest goes to the front and the oldest falls off the
    // end, which leaves f10 at index 0 and f1 at index 9.
    for (int i = 0; i < 11; ++i)
        collection->AddFavourite(&files[size_t(i)], 0);
    CPV3ResourceCategory& favourites = collection->Favourites();
    ASSERT_EQ(favourites.ObjectCount(), 10);
    EXPECT_EQ(favourites.ObjectFileByIndex(0)->FileName().Utf8(), "f10");
    EXPECT_EQ(favourites.ObjectFileByIndex(9)->FileName().Utf8(), "f1");
    // One already there stays where it is.
    collection->AddFavourite(&files[5], 0);
    EXPECT_EQ(favourites.ObjectFileByIndex(0)->FileName().Utf8(), "f10");
    EXPECT_EQ(favourites.ObjectCount(), 10);

    const int32_t mine = collection->CategoryUIDByName(Text("Mine"));
    // "F3" finds f3.txt: the lookup ignores case and needs no extension.
    collection->UpdateSelectedItemData(mine, collection->CategoryByUID(mine)->ObjectIndexByName(Text("F3")));
    EXPECT_EQ(collection->LastCategory().Utf8(), "Mine");
    EXPECT_EQ(collection->LastItem(), files[3].FileReference());

    // A block written by hand with twelve favourites, one of them gone.
    gCMemFile block;
    for (int i = 0; i < 12; ++i)
        gCPersistencyUtils::WritePersistencyData(&block, CPV3ResourceCollection::kTagFavourite,
                                                 files[size_t(i)].FileReference());
    // This file is not on disk, so of the thirteen favourites in the block twelve are read. The
    // limit of ten applies to adding, not to reading.
    gCPersistencyUtils::WritePersistencyData(&block, CPV3ResourceCollection::kTagFavourite,
                                             Text(User() + "/Mine/gone.txt"));
    // No category has this name, so the remembered choice comes back empty.
    gCPersistencyUtils::WritePersistencyData(&block, CPV3ResourceCollection::kTagLastCategory, Text("Nowhere"));
    // Writing left the position at the end, and the reader starts from where the stream stands.
    block.Rewind();
    auto next = Make(0, 0x7F003701);
    EXPECT_EQ(next->ReadPersistencyBlock(block), 0);
    EXPECT_EQ(next->Favourites().ObjectCount(), 12);
    EXPECT_TRUE(next->LastCategory().IsEmpty());

    // What the collection writes it reads back.
    gCMemFile written;
    ASSERT_EQ(collection->WritePersistencyData(&written), 0);
    ASSERT_GT(written.Length(), 12);
    // Steps over the 12 bytes in front of the block's contents. The reader takes the bare records,
    // just as the handwritten block above had them.
    written.SetFilePos(12);
    EXPECT_EQ(next->ReadPersistencyBlock(written), 0);
    // Reading replaces the favourites held so far: the twelve from the first block give way to
    // these ten.
    EXPECT_EQ(next->Favourites().ObjectCount(), 10);
    EXPECT_EQ(next->LastCategory().Utf8(), "Mine");
    EXPECT_EQ(next->LastItem(), files[3].FileReference());

    // This collection was never set up and has no persistency ID, so it writes no bytes and still
    // reports success.
    CPV3ResourceCollection unpersisted;
    gCMemFile nothing;
    EXPECT_EQ(unpersisted.WritePersistencyData(&nothing), 0);
    EXPECT_EQ(nothing.Length(), 0);
}

TEST_F(ResourceCollectionTest, ADamagedBlockKeepsWhatCameBeforeTheDamage)
{
    const std::string kept = User() + "/Mine/kept.txt";
    Write(kept);
    auto collection = Make(0);
    // The record header is 12 bytes, so -12 leads back to its own start and would repeat without
    // end. -1 steps back into the length itself, and 1 << 40 lies far past the end of the block.
    for (long long length : {-12LL, -1LL, 1LL << 40}) {
        SCOPED_TRACE(length);
        gCMemFile block;
        gCPersistencyUtils::WritePersistencyData(&block, CPV3ResourceCollection::kTagFavourite, Text(kept));
        block.WriteUint32(CPV3ResourceCollection::kTagFavourite);
        block.WriteInt64(length);
        block.WriteUint32(0);
        block.Rewind();
        EXPECT_EQ(collection->ReadPersistencyBlock(block), 2);
        // The same collection reads all three blocks, yet kept.txt is there once each time; the
        // favourites do not pile up.
        EXPECT_EQ(collection->Favourites().ObjectCount(), 1);
    }
}

TEST_F(ResourceCollectionTest, CategoriesWithFilesBecomeSubmenusWithReservedIds)
{
    Write(User() + "/Alpha/one.txt");
    Write(User() + "/Alpha/two.txt");
    // A category without files gets no submenu, so "Gamma" follows "Alpha" directly at index 1.
    fs::create_directories(User() + "/Empty");
    Write(User() + "/Gamma/three.txt");
    auto collection = Make(0);

    CTextList list;
    list.Add(Text("Own item"), 7);
    // The list already ends in a separator, so the submenus can follow without another one.
    list.Add(Text("-"), int32_t(CPV3MenuManager::kSeparatorItem));
    CPV3MenuInfo info;
    info.m_pTextList = &list;
    ASSERT_EQ(collection->GenerateCollectionMenu(info), 0);
    EXPECT_EQ(list.GetCount(), 2); // the separator is not doubled
    ASSERT_EQ(info.m_aSubmenus.size(), 2u);
    EXPECT_EQ(info.m_aSubmenus[0].m_sTitle.Utf8(), "Alpha");
    EXPECT_EQ(info.m_aSubmenus[1].m_sTitle.Utf8(), "Gamma");
    EXPECT_EQ(info.m_aSubmenus[0].m_nMenuID, CPV3ResourceCollection::kFirstSubmenuID);
    // Item IDs count up from kFirstItemID within the submenu, so the second file, two.txt, has the
    // offset 1.
    EXPECT_EQ(info.m_aSubmenus[0].m_pTextList->ID(1), CPV3ResourceCollection::kFirstItemID + 1);

    // Rescans renew the category ids; the submenu ids stay in their range.
    collection->RescanCollection();
    // This list does not end in a separator, so one is added and the count goes from 1 to 2.
    CTextList own;
    own.Add(Text("Own item"), 7);
    CPV3MenuInfo again;
    again.m_pTextList = &own;
    ASSERT_EQ(collection->GenerateCollectionMenu(again), 0);
    EXPECT_EQ(own.GetCount(), 2);
    EXPECT_EQ(again.m_aSubmenus[1].m_nMenuID, CPV3ResourceCollection::kFirstSubmenuID + 1);
    // The offsets lead back to the category and file: submenu 0 is "Alpha" and item 1 is two.txt,
    // which then become the remembered choice.
    EXPECT_EQ(collection->SelectMenuItem(CPV3ResourceCollection::kFirstSubmenuID, CPV3ResourceCollection::kFirstItemID + 1),
              2);
    EXPECT_EQ(collection->LastCategory().Utf8(), "Alpha");
    EXPECT_EQ(gCFRef(collection->LastItem()).FullName().Utf8(), "two.txt");
    // A menu ID outside the reserved range is refused with 6.
    EXPECT_EQ(collection->SelectMenuItem(12345, CPV3ResourceCollection::kFirstItemID), 6);

    CTextList empty;
    CPV3MenuInfo fresh;
    fresh.m_pTextList = &empty;
    ASSERT_EQ(collection->GenerateCollectionMenu(fresh), 0);
    // With nothing above the submenus there is nothing to separate, so the list stays empty.
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST_F(ResourceCollectionTest, UniqueNamesCountOnFromTwo)
{
    const std::string chalk = User() + "/Mine/Chalk.png";
    Write(chalk);
    Write(User() + "/Mine/Chalk 2.png");
    gCFRef ref(Text(chalk));
    // "Chalk.png" and "Chalk 2.png" are taken, so the reference itself is changed to "Chalk 3.png"
    // and the result is 2. Only the name is chosen; no file is made.
    EXPECT_EQ(CPV3ResourceCategory::GenerateUniqueReference(&ref), 2);
    EXPECT_EQ(ref.FullName().Utf8(), "Chalk 3.png");

    gCFRef missing(Text(User() + "/Mine/Pastel.png"));
    // A name that is free stays as it is, with the result 0.
    EXPECT_EQ(CPV3ResourceCategory::GenerateUniqueReference(&missing), 0);
    EXPECT_EQ(missing.FullName().Utf8(), "Pastel.png");

    // Together with "Chalk 2.png" from above this takes the numbers 2 to 998. With none left the
    // result is 24 and the reference keeps its old name.
    for (int i = 3; i <= 998; ++i)
        std::ofstream(User() + "/Mine/Chalk " + std::to_string(i) + ".png");
    gCFRef full(Text(chalk));
    EXPECT_EQ(CPV3ResourceCategory::GenerateUniqueReference(&full), 24);
    EXPECT_EQ(full.FullName().Utf8(), "Chalk.png");
}

TEST_F(ResourceCollectionTest, InstalledItemsAreNeitherDeletedNorMoved)
{
    Write(App() + "/Sketch/shipped.txt");
    Write(m_Scratch / "app/Brushes2/near.txt");
    fs::create_directories(User() + "/Mine");
    auto collection = Make(0);
    CPV3ResourceCategory* mine = collection->CategoryByName(Text("Mine"));
    ASSERT_NE(mine, nullptr);
    // Categories list the user's files, so the installed one is added by hand to bring it within
    // reach of deleting and moving.
    ASSERT_EQ(mine->AddObject(std::make_unique<gCFRef>(Text(App() + "/Sketch/shipped.txt")), -1), 0);

    EXPECT_EQ(collection->IsInstalledItem(mine->ObjectFileByIndex(0)), 1);
    // A folder whose name only begins like the root's is not inside it.
    gCFRef near(Text(m_Scratch / "app/Brushes2/near.txt"));
    EXPECT_EQ(collection->IsInstalledItem(&near), 0);

    EXPECT_EQ(collection->DeleteResourceObject(mine->UID(), 0), 6);
    EXPECT_EQ(collection->MoveResourceObject(mine->UID(), 0, gCFRef(Text(User() + "/Mine/moved.txt")), mine->UID()), 2);
    // Both refusals leave the file on disk and the entry in the list.
    EXPECT_TRUE(fs::exists(App() + "/Sketch/shipped.txt"));
    EXPECT_EQ(mine->ObjectCount(), 1);
}

TEST_F(ResourceCollectionTest, FileOperationsKeepDiskAndListsInStepAndNeverReplace)
{
    Write(User() + "/Mine/a.txt", "a");
    Write(User() + "/Mine/b.txt", "b");
    Write(User() + "/Other/z.txt", "z");
    auto collection = Make(0);
    // Both IDs are used to the end of the test, because these operations, unlike a rescan, leave
    // them valid.
    const int32_t mine = collection->CategoryUIDByName(Text("Mine"));
    const int32_t other = collection->CategoryUIDByName(Text("Other"));

    // Onto an existing name: the notice, and nothing changes.
    EXPECT_EQ(collection->RenameResourceObject(mine, 0, Text("b")), 0);
    EXPECT_EQ(collection->DuplicateResourceObject(mine, 0, gCFRef(Text(User() + "/Mine/b.txt"))), 0);
    EXPECT_EQ(collection->MoveResourceObject(mine, 0, gCFRef(Text(User() + "/Other/z.txt")), other), 0);
    // In the order of the calls: rename, duplicate, move. Moving asks the same question as
    // duplicating.
    EXPECT_EQ(m_Notices.m_aQuestions, (std::vector<int32_t>{int32_t(CPV3ResourceCollection::kStrRenameClash),
                                                            int32_t(CPV3ResourceCollection::kStrCopyClash),
                                                            int32_t(CPV3ResourceCollection::kStrCopyClash)}));
    EXPECT_EQ(Read(User() + "/Mine/b.txt"), "b");
    EXPECT_EQ(Read(User() + "/Other/z.txt"), "z");
    EXPECT_EQ(Names(*collection->CategoryByUID(mine)), (std::vector<std::string>{"a.txt", "b.txt"}));
    // A new name is one file name, never a path.
    EXPECT_EQ(collection->RenameResourceObject(mine, 0, Text("../escaped")), 6);
    // From "Mine" the name "../escaped" with the kept extension would end up here.
    EXPECT_FALSE(fs::exists(User() + "/escaped.txt"));

    ASSERT_EQ(collection->RenameResourceObject(mine, 0, Text("c")), 0);
    EXPECT_EQ(Read(User() + "/Mine/c.txt"), "a");
    ASSERT_EQ(collection->DuplicateResourceObject(mine, 0, gCFRef(Text(User() + "/Mine/d.txt"))), 0);
    // The renamed file keeps its place and the duplicate goes to the end, so "c.txt" stands before
    // "b.txt": the list is not sorted again after an operation.
    EXPECT_EQ(Names(*collection->CategoryByUID(mine)), (std::vector<std::string>{"c.txt", "b.txt", "d.txt"}));

    // A moved file goes to the end of the destination and leaves the source.
    ASSERT_EQ(collection->MoveResourceObject(mine, 1, gCFRef(Text(User() + "/Other/b.txt")), other), 0);
    EXPECT_EQ(Names(*collection->CategoryByUID(mine)), (std::vector<std::string>{"c.txt", "d.txt"}));
    EXPECT_EQ(Names(*collection->CategoryByUID(other)), (std::vector<std::string>{"z.txt", "b.txt"}));
    EXPECT_FALSE(fs::exists(User() + "/Mine/b.txt"));

    // Index 1 was b.txt before the move and is d.txt now; indexes shift as soon as an entry leaves
    // the list.
    ASSERT_EQ(collection->DeleteResourceObject(mine, 1), 0);
    EXPECT_FALSE(fs::exists(User() + "/Mine/d.txt"));
    // Only c.txt is left, so index 5 is past the end and is refused with 6.
    EXPECT_EQ(collection->DeleteResourceObject(mine, 5), 6);

    // With duplicates switched off the call still returns 0 but makes no file, so the result alone
    // does not show whether a copy exists.
    collection->SetAllowDuplicates(0);
    EXPECT_EQ(collection->DuplicateResourceObject(mine, 0, gCFRef(Text(User() + "/Mine/e.txt"))), 0);
    EXPECT_FALSE(fs::exists(User() + "/Mine/e.txt"));
}
