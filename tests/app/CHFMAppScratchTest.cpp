/*
 * Checks the application's services around files and menus: temporary files, saved states, the
 * recent files and filters menus, sort callbacks and the life of the scratch folder. The fixture
 * runs the application with the build's texts on a headless desktop; tests that need stored data
 * attach a backbone of their own. Two small classes further down play the plug-in side and answer
 * numbered requests with fixed data. The seed for temporary names is static, so tests set it
 * before they expect particular names.
 */
#include "app/BackboneRecords.h"
#include "AppTestSupport.h"
#include "app/CHFMApp.h"
#include "app/CHFMBackbone.h"
#include "base/gCFRef.h"
#include "base/gCFolderRef.h"
#include "platform/PlatformFileOps.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include "text/CTextList.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The application object with the build's texts, on a headless desktop,
// with the user's folders in a scratch folder.
class AppServicesTest : public ::testing::Test {
protected:
    AppServicesTest() {
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        // The roots are set before the resource file is opened, so the build's texts are the ones
        // in use.
        m_app.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        m_app.InitResFile();
    }
    // Tests hand over the address of a local backbone, which is gone once the test body ends. This
    // runs before m_app is destroyed, so the application's teardown does not meet the stale
    // pointer.
    ~AppServicesTest() override { gCCmdTarget::SetBackboneModule(nullptr); }

    // Plain joining of texts: it relies on the folder's reference ending in a separator.
    std::string ScratchPath(const gCString& name) const {
        return (m_app.ScratchFolder().Reference() + name).Utf8();
    }

    // Declared before m_app, so the scratch folders exist before the application is built and
    // outlive it.
    ScratchUserFolders m_folders;
    CHFMApp m_app;
};

// Flattens a list to its texts and IDs in order, so that one comparison covers rows, order and
// IDs. IDs are int32_t, so values such as 3001000509 wrap to negative numbers on both sides of a
// comparison.
std::vector<std::pair<std::string, int32_t>> Entries(CTextList& list) {
    std::vector<std::pair<std::string, int32_t>> out;
    for (int32_t i = 0; i < list.GetCount(); ++i)
        out.push_back({list.GetTextByIndex(i).Utf8(), list.ID(i)});
    return out;
}

} // namespace

TEST(CHFMAppTempNameTest, SixLettersOfTheSeedFiveBitsEach) {
    const struct {
        uint32_t seed;
        const char* name;
    } cases[] = {
        {0, "PVTx_AAAAAA.tmp"},          {1, "PVTx_BAAAAA.tmp"},  {31, "PVTx_9AAAAA.tmp"},
        {32, "PVTx_ABAAAA.tmp"},         {8, "PVTx_JAAAAA.tmp"},  {14, "PVTx_QAAAAA.tmp"},
        {0xFFFFFFFFu, "PVTx_999999.tmp"}, {1u << 25, "PVTx_AAAAAB.tmp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CHFMApp::TempFileName(S(u"PVTx"), c.seed).Utf8(), c.name) << c.seed;
}

TEST_F(AppServicesTest, TempFilesAreNewPrivateFilesAndTheSeedMovesOn) {
    // The first file takes the name of seed 0 and the second that of seed 1, which shows that each
    // creation moves the seed on by one.
    CHFMApp::SetTempNameSeed(0);
    gCFRef first, second;
    ASSERT_EQ(m_app.CreateTempFileRef(first, S(u"PVRec")), kErrNone);
    ASSERT_EQ(m_app.CreateTempFileRef(second, S(u"PVRec")), kErrNone);
    EXPECT_EQ(first.FullName(), S(u"PVRec_AAAAAA.tmp"));
    EXPECT_EQ(second.FullName(), S(u"PVRec_BAAAAA.tmp"));
    struct stat st {};
    ASSERT_EQ(stat(first.FileReference().Utf8().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask strips the file type and leaves the permission bits: read and write for the owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    // For a folder the owner also needs the execute bit to enter it, hence 0700 rather than 0600.
    ASSERT_EQ(stat(m_app.ScratchFolder().Reference().Utf8().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "the scratch folder is this user's alone";
    m_app.DeleteTempFileReference(first);
    EXPECT_FALSE(fs::exists(first.FileReference().Utf8()));
    m_app.DeleteTempFileReference(first); // already gone: nothing happens
    m_app.DeleteTempFileReference(second);
}

TEST_F(AppServicesTest, TakenNamesAndLinksAreSkippedAndNeverReused) {
    // The probe uses up seed 1000, so the next attempt begins at 1001.
    CHFMApp::SetTempNameSeed(1000);
    gCFRef probe;
    ASSERT_EQ(m_app.CreateTempFileRef(probe, S(u"PVTx")), kErrNone); // makes the scratch folder known
    m_app.DeleteTempFileReference(probe);
    // The next name is taken by a file, the one after by a link to a file elsewhere.
    ScratchFolder elsewhere;
    elsewhere.Touch("target");
    std::ofstream(ScratchPath(CHFMApp::TempFileName(S(u"PVTx"), 1001))) << "keep";
    // The link itself must count as a taken name. A creation that followed it would end up in the
    // target, outside the scratch folder.
    fs::create_symlink(elsewhere / "target", ScratchPath(CHFMApp::TempFileName(S(u"PVTx"), 1002)));
    gCFRef made;
    ASSERT_EQ(m_app.CreateTempFileRef(made, S(u"PVTx")), kErrNone);
    // 1001 and 1002 are passed over, and both are found unchanged below.
    EXPECT_EQ(made.FullName(), CHFMApp::TempFileName(S(u"PVTx"), 1003));
    EXPECT_EQ(Read(ScratchPath(CHFMApp::TempFileName(S(u"PVTx"), 1001))), "keep");
    EXPECT_TRUE(fs::is_symlink(ScratchPath(CHFMApp::TempFileName(S(u"PVTx"), 1002))));
    m_app.DeleteTempFileReference(made);
}

TEST_F(AppServicesTest, AfterAHundredTakenNamesTheCallFailsAndOverwritesNothing) {
    CHFMApp::SetTempNameSeed(5000);
    gCFRef probe;
    ASSERT_EQ(m_app.CreateTempFileRef(probe, S(u"PVTx")), kErrNone);
    m_app.DeleteTempFileReference(probe);
    // The probe took 5000, so 5001 to 5100 are exactly the hundred names the next call will try.
    // Each file holds its own seed as text, so an overwritten one would show up below.
    for (uint32_t seed = 5001; seed < 5101; ++seed)
        std::ofstream(ScratchPath(CHFMApp::TempFileName(S(u"PVTx"), seed))) << seed;
    gCFRef result;
    EXPECT_EQ(m_app.CreateTempFileRef(result, S(u"PVTx")), kErrFileExists);
    // A failed call must not leave a reference behind that looks usable.
    EXPECT_FALSE(result.IsValid());
    for (uint32_t seed = 5001; seed < 5101; ++seed)
        EXPECT_EQ(Read(ScratchPath(CHFMApp::TempFileName(S(u"PVTx"), seed))), std::to_string(seed));
    // The seed moved past the taken names: the next call finds a free one.
    ASSERT_EQ(m_app.CreateTempFileRef(result, S(u"PVTx")), kErrNone);
    EXPECT_EQ(result.FullName(), CHFMApp::TempFileName(S(u"PVTx"), 5101));
    m_app.DeleteTempFileReference(result);
    for (uint32_t seed = 5001; seed < 5101; ++seed)
        fs::remove(ScratchPath(CHFMApp::TempFileName(S(u"PVTx"), seed)));
}

TEST_F(AppServicesTest, APrefixThatNamesAFolderIsRefused) {
    gCFRef result;
    // A slash in the prefix could place the file in another folder, so it is refused before any
    // name is tried.
    EXPECT_EQ(m_app.CreateTempFileRef(result, S(u"../PVTx")), kErrBadParam);
    EXPECT_EQ(m_app.CreateTempFileRef(result, S(u"a/b")), kErrBadParam);
}

TEST_F(AppServicesTest, StateFileNamesKeepTheNumberWithinZeroToNinetyNine) {
    // Numbers are clamped and then padded to three digits: 150 becomes 099 and -3 becomes 000.
    const struct {
        int32_t state;
        const char* name;
    } cases[] = {{7, "Pictova007.prs"}, {99, "Pictova099.prs"}, {150, "Pictova099.prs"}, {-3, "Pictova000.prs"},
                 {0, "Pictova000.prs"}, {42, "Pictova042.prs"}};
    for (const auto& c : cases)
        EXPECT_EQ(CHFMApp::StateFileName(c.state).Utf8(), c.name) << c.state;
}

TEST_F(AppServicesTest, StateNinetyNineIsWrittenInThePreferencesFolderAndReadBack) {
    CHFMBackbone backbone;
    gCCmdTarget::SetBackboneModule(&backbone);
    ASSERT_EQ(m_app.SaveState(99), kErrNone);
    // State 99 lies directly in the config folder, not in the versions folder that the next test
    // uses.
    EXPECT_TRUE(fs::exists(m_folders.Config() + "/Pictova099.prs"));
    EXPECT_EQ(m_app.RestoreState(99), kErrNone);
    EXPECT_EQ(m_app.RestoreState(98), kErrHandled) << "a state never saved is missing";
}

TEST_F(AppServicesTest, WipeAndHasSavedStateWorkInTheVersionsFolder) {
    // Wiping before the versions folder exists must simply do nothing.
    m_app.WipeState(-1);
    EXPECT_EQ(m_app.HasSavedState(3), 0);
    const std::string folder = m_folders.Config() + "/Corvane Studio";
    fs::create_directories(folder);
    const std::string version = m_app.AppVersionString().Utf8();
    // The folder's name is the first text of list 150167, a space and the version up to its first
    // dot. If the version has no dot, find returns npos and the whole text is used.
    const std::string sub = folder + "/" + m_app.StringTable().GetString(150167, 0).Utf8() + " " +
                            version.substr(0, version.find('.'));
    fs::create_directories(sub);
    // One byte is no real state, so the answer below rests on the file being there and not on its
    // content.
    std::ofstream(sub + "/Pictova003.prs") << "x";
    std::ofstream(sub + "/Pictova005.prs") << "x";
    EXPECT_EQ(m_app.HasSavedState(3), 1);
    EXPECT_EQ(m_app.HasSavedState(99), 0) << "state 99 is outside what these see";
    // A number wipes that state alone, and state 5 survives; -1 wipes the remaining ones.
    m_app.WipeState(3);
    EXPECT_EQ(m_app.HasSavedState(3), 0);
    EXPECT_EQ(m_app.HasSavedState(5), 1);
    m_app.WipeState(-1);
    EXPECT_EQ(m_app.HasSavedState(5), 0);
}

TEST_F(AppServicesTest, WithoutRecentFilesTheListHoldsOnlyTheClearCommand) {
    CHFMBackbone backbone;
    gCCmdTarget::SetBackboneModule(&backbone);
    CTextList list;
    // An old row shows that the list is emptied before it is filled.
    list.Add(S(u"old"), 1);
    EXPECT_EQ(m_app.PopulateMRUList(nullptr), 0);
    // The result counts recent files, so it is 0 although the list ends up with one row.
    EXPECT_EQ(m_app.PopulateMRUList(&list), 0);
    EXPECT_EQ(Entries(list), (std::vector<std::pair<std::string, int32_t>>{{"Clear Recent File list", 3001000010}}));
}

TEST_F(AppServicesTest, RecentFilesShowTheirNamesThenTheSeparatorAndTheClearCommand) {
    CHFMBackbone backbone;
    gCCmdTarget::SetBackboneModule(&backbone);
    for (const char16_t* path : {u"/home/u/first.ptg", u"/home/u/Second Picture.ptg"}) {
        gCString p = S(path);
        // Each call adds one path to the recent files; the data is the string object itself,
        // passed by address with its size.
        gCCmdTarget::SetBackboneData(int(0xFF0010D0), &p, sizeof p);
    }
    CTextList list;
    EXPECT_EQ(m_app.PopulateMRUList(&list), 2);
    // The path added last comes first, and the IDs count up from 295 in the order shown. Only file
    // names appear, without folders, and the result of 2 leaves out the separator and the command.
    EXPECT_EQ(Entries(list), (std::vector<std::pair<std::string, int32_t>>{{"Second Picture.ptg", 295},
                                                                           {"first.ptg", 296},
                                                                           {"-", int32_t(3000000026u)},
                                                                           {"Clear Recent File list", 3001000010}}));
}

namespace {

// A filter plug-in manager with two categories: "Blur" (one hidden filter,
// one whose name holds ">", "*" and "+", and the last filter used) and
// "Hidden" (only hidden filters), and a category without a name.
class FilterManager : public CBackboneModule {
public:
    // Each request writes its answer into the caller's own data, which is why the const is cast
    // away. Unknown requests return 0 and leave the data alone.
    int ProcessData(int id, const void* data, int64_t, int) override {
        switch (uint32_t(id)) {
        case 0xFF0010E6:
            *static_cast<int32_t*>(const_cast<void*>(data)) = 3;
            return 0;
        case 0xFF0010E9:
            *static_cast<int32_t*>(const_cast<void*>(data)) = 702;
            return 0;
        case 0xFF0010E7: {
            auto* c = static_cast<SFilterCategoryAt*>(const_cast<void*>(data));
            c->sName = c->nCategory == 0 ? S(u"Blur") : c->nCategory == 1 ? S(u"Hidden") : gCString();
            // The nameless category reports one filter, the named ones two.
            c->nCount = c->nCategory == 2 ? 1 : 2;
            return 0;
        }
        case 0xFF0010E8: {
            auto* f = static_cast<SFilterAt*>(const_cast<void*>(data));
            f->sName = f->nEntry == 0 ? S(u"Soft") : S(u"Edge>Glow*Star+Plus");
            // The second filter of "Blur" gets 700 + 0 + 1 + 1 = 702, the very ID reported above
            // as the last one used; the first gets 700. "Hidden" has 710 and 712.
            f->nID = 700 + f->nCategory * 10 + f->nEntry + (f->nEntry == 1 ? 1 : 0);
            // With these rules 702 is the one visible filter: the first entry is hidden in each
            // category, and category 1 is hidden as a whole.
            f->fHidden = f->nCategory == 1 || f->nEntry == 0;
            return 0;
        }
        default:
            return 0;
        }
    }
};

// Puts the manager above in the plug-in slot and a plain module in the other slots. The backbone
// takes over the parts object and gets its modules from here.
class FilterParts : public CBackboneParts {
public:
    std::unique_ptr<CBackboneModule> NewModule(int module) override {
        return module == CHFMBackbone::kPlugins ? std::make_unique<FilterManager>() : std::make_unique<CBackboneModule>();
    }
};

} // namespace

TEST(CHFMAppFilterTextTest, MarkersBecomeASpaceAnOAndAHyphen) {
    // Each marker is replaced by one character, so the text keeps its length: ">>" becomes two
    // spaces.
    const struct {
        const char16_t* name;
        const char* text;
    } cases[] = {{u"Edge>Glow*Star+Plus", "Edge GlowoStar-Plus"}, {u">>", "  "}, {u"**++", "oo--"}, {u"", ""},
                 {u"Plain", "Plain"}};
    for (const auto& c : cases)
        EXPECT_EQ(CHFMApp::FilterMenuText(S(c.name)).Utf8(), c.text);
}

TEST_F(AppServicesTest, TheFiltersMenuListsVisibleFiltersInSubMenusAndNamesTheLastOne) {
    CHFMBackbone backbone(std::make_unique<FilterParts>());
    gCCmdTarget::SetBackboneModule(&backbone);
    CTextList list;
    // Before the interface starts there is no plug-in manager.
    EXPECT_EQ(m_app.PopulatePluginList(&list), 0);
    EXPECT_EQ(m_app.PopulatePluginList(nullptr), 0);
    // This request starts the interface, and from here on the backbone has the manager made by
    // FilterParts.
    gCCmdTarget::SetBackboneData(int(0xFF000001), nullptr, 0);
    EXPECT_EQ(m_app.PopulatePluginList(&list), 3);
    // In the first row the part after ">" is the name of the pooled list that holds the sub menu,
    // the same name looked up below. "Hidden" and the nameless category get no row. The redo row
    // shows the filter's raw name, while the sub menu shows it with its markers replaced. The
    // result of 3 is not the number of rows, which is 8.
    EXPECT_EQ(Entries(list), (std::vector<std::pair<std::string, int32_t>>{
                                 {"Blur>FilterMenu_Blur", 1},
                                 {"-", int32_t(3001000509u)},
                                 {"Redo Last Filter:  Edge>Glow*Star+Plus", int32_t(3001000258u)},
                                 // The program's own adjustments end the menu.
                                 {"-", int32_t(3001000509u)},
                                 {"Blur…", int32_t(3001000122u)},
                                 {"Add Noise…", int32_t(3001000124u)},
                                 {"Colour Adjustment…", int32_t(3001000123u)},
                                 {"UnMatte…", int32_t(3001000126u)}}));
    auto* blur = static_cast<CTextList*>(m_app.FindResourceByName(kResourcePoolTextLists, S(u"FilterMenu_Blur")));
    ASSERT_NE(blur, nullptr);
    // The ID is 0x17000000 plus the category's index, so "Hidden" gets 0x17000001 below.
    EXPECT_EQ(blur->ResourceID(), 0x17000000u);
    EXPECT_EQ(Entries(*blur), (std::vector<std::pair<std::string, int32_t>>{{"Edge GlowoStar-Plus", 702}}));
    // A category whose filters are all hidden still has its (empty) list.
    auto* hidden = static_cast<CTextList*>(m_app.FindResourceByName(kResourcePoolTextLists, S(u"FilterMenu_Hidden")));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->ResourceID(), 0x17000001u);
    EXPECT_EQ(hidden->GetCount(), 0);
    // Filling again reuses the pooled lists.
    EXPECT_EQ(m_app.PopulatePluginList(&list), 3);
    // The same pointer means the pooled list was found again, and the count of 1 means it was
    // emptied before being refilled.
    EXPECT_EQ(m_app.FindResourceByName(kResourcePoolTextLists, S(u"FilterMenu_Blur")), blur);
    EXPECT_EQ(blur->GetCount(), 1);
}

TEST(CHFMAppSortTest, NullsFirstThenNamesWithoutRegardToCase) {
    gCFRef a, b;
    // The folders are chosen against the names: by whole path /a/Banana.ptg would come first, yet
    // apple must sort before Banana.
    a.SetFileReference(S(u"/x/apple.png"));
    b.SetFileReference(S(u"/a/Banana.ptg"));
    const gCFRef* pa = &a;
    const gCFRef* pb = &b;
    const gCFRef* none = nullptr;
    // The callbacks receive the addresses of the pointers, as when sorting an array of pointers,
    // so a null element is something they can meet and must order.
    EXPECT_LT(CHFMApp::FileAlphaSortProc(&pa, &pb, 0), 0);
    EXPECT_GT(CHFMApp::FileAlphaSortProc(&pb, &pa, 0), 0);
    EXPECT_LT(CHFMApp::FileAlphaSortProc(&none, &pa, 0), 0);
    EXPECT_GT(CHFMApp::FileAlphaSortProc(&pa, &none, 0), 0);
    EXPECT_EQ(CHFMApp::FileAlphaSortProc(&none, &none, 0), 0);
    gCFolderRef f1(S(u"/p/zeta")), f2(S(u"/q/ALPHA"));
    const gCFolderRef* p1 = &f1;
    const gCFolderRef* p2 = &f2;
    EXPECT_GT(CHFMApp::FolderAlphaSortProc(&p1, &p2, 0), 0);
    gCString s1 = S(u"abc"), s2 = S(u"ABC");
    const gCString* q1 = &s1;
    const gCString* q2 = &s2;
    // Texts that differ only in case compare as equal.
    EXPECT_EQ(CHFMApp::StringAlphaSortProc(&q1, &q2, 0), 0);
}

TEST(CHFMAppPaintLinkTest, OffAtStartAndSwitchable) {
    EXPECT_EQ(CHFMApp::PaintLinkEnabled(), 0);
    CHFMApp::SetPaintLinkEnabled(1);
    EXPECT_EQ(CHFMApp::PaintLinkEnabled(), 1);
    // The switch is static and outlives this test, so it is put back to off for the tests that
    // follow.
    CHFMApp::SetPaintLinkEnabled(0);
}

TEST(CHFMAppScratchFolderTest, TheSessionsScratchFolderGoesWithTheApplication) {
    // Here the desktop is selected before the application is built, since there is no fixture to
    // do it.
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
    ScratchUserFolders folders;
    std::string folder, file;
    {
        // The inner block ends the application's life, so its destructor has run before the checks
        // below. The paths are therefore copied into strings declared outside it.
        CHFMApp app;
        app.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        app.InitResFile();
        gCFRef temp;
        ASSERT_EQ(app.CreateTempFileRef(temp, S(u"PVRec")), kErrNone);
        folder = app.ScratchFolder().Reference().Utf8();
        file = temp.FileReference().Utf8();
        ASSERT_TRUE(fs::exists(file));
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(folder)) << folder;
    // A later session in the same process gets a folder of its own.
    const std::string next = platform::ScratchFolder();
    EXPECT_TRUE(fs::is_directory(next));
    EXPECT_NE(fs::path(next), fs::path(folder));
    // Called by hand because no application owns this second folder and would remove it.
    platform::RemoveScratchFolder();
    EXPECT_FALSE(fs::exists(next));
}
