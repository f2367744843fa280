/*
 * Runs the application object through start-up, shutdown and error display on a headless desktop,
 * with the test holding the document list. StartupTest installs the desktop and a backbone that
 * answers document queries from a plain vector, and TestApp adds opened files to that same vector.
 * Each test lets MacMain finish before it tries a shutdown or an alert, and then reads the outcome
 * from the vector, the closing flag, the return codes or the alerts. Two further tests do without
 * the fixture, because they need a start that fails or a backbone the application builds itself.
 */
#include "AppTestSupport.h"
#include "app/AppDataIDs.h"
#include "app/CHFMBackbone.h"
#include "framework/CWindowBase.h"
#include "support/BuildRoot.h"
#include <algorithm>

namespace {

// The documents as the backbone answers for them.
class DocumentsBackbone : public gCCmdTarget {
public:
    // Any nonzero modified counts as unsaved; the field is 32 bits wide so that it can be copied
    // straight into the answers below.
    struct SDoc {
        int32_t id;
        int32_t modified;
    };
    // Queries and commands share one pointer: the const is cast away so that an answer can
    // overwrite the caller's value. The id is recorded before the switch, so an id without a case
    // is still logged, leaves the data untouched and reports success.
    int ProcessData(int id, const void* data, int64_t, int set) override {
        m_aIds.push_back(uint32_t(id));
        auto* value = static_cast<int32_t*>(const_cast<void*>(data));
        switch (uint32_t(id)) {
        case kDataDocumentCount:
            *value = int32_t(m_aDocs.size());
            break;
        // An empty list answers 0, which also avoids indexing the vector when it has no element.
        case kDataActiveDocument:
            *value = m_aDocs.empty() ? 0 : m_aDocs[m_nActive].id;
            break;
        // The value is a document's id, not its position. An id that is not in the list leaves the
        // active document as it was.
        case kDataActivateDocument:
            for (size_t i = 0; i < m_aDocs.size(); ++i)
                if (m_aDocs[i].id == *value)
                    m_nActive = i;
            break;
        case kDataCloseActiveDocument:
            // The last document is never closed here; with one left the request does nothing and
            // still succeeds. After an erase the index goes back to 0, since an index of 2 in a
            // list of three would lie past the end of the two that remain.
            if (m_aDocs.size() >= 2) {
                m_aDocs.erase(m_aDocs.begin() + long(m_nActive));
                m_nActive = 0;
            }
            break;
        case kDataAnyUnsaved:
            *value = std::any_of(m_aDocs.begin(), m_aDocs.end(), [](const SDoc& d) { return d.modified != 0; });
            break;
        // The caller fills in nIndex and gets the other two fields back. The index must be below
        // the count, because the vector does not check it.
        case kDataDocumentAt: {
            auto* at = static_cast<SDocumentAtIndex*>(const_cast<void*>(data));
            at->nID = m_aDocs[size_t(at->nIndex)].id;
            at->fModified = m_aDocs[size_t(at->nIndex)].modified;
            break;
        }
        // Only a set writes the flag, and it goes to the active document, so the list must not be
        // empty then.
        case kDataModifiedFlag:
            if (set)
                m_aDocs[m_nActive].modified = *value;
            break;
        default:
            break;
        }
        return kErrNone;
    }
    std::vector<SDoc> m_aDocs;
    size_t m_nActive = 0;
    std::vector<uint32_t> m_aIds;
};

// The application with the drop manager's part played by the test.
class TestApp : public CHFMApp {
public:
    // Each file goes in at the front with id 100 plus its position, so two files on a list holding
    // 1 give 101, 100, 1. The result is kErrNone whether or not a document was added, so only the
    // document list shows if a file really opened.
    int HandleDropFiles(gCArray<gCString>& files, int fAtLaunch) override {
        for (int i = 0; i < files.GetSize(); ++i) {
            m_aOpened.push_back(files[i].Utf8());
            if (m_pBackbone && m_fOpensAsDocuments)
                m_pBackbone->m_aDocs.insert(m_pBackbone->m_aDocs.begin(), {int32_t(100 + i), 0});
        }
        return kErrNone;
    }
    // Leaves the modified flag alone, so a test can tell that a failed save did not mark the
    // document as saved.
    int SaveActiveDocument() override { return m_nSaveResult; }
    // The test's own backbone stays the backbone module.
    int InitBackbone() override { return kErrNone; }

    std::vector<std::string> m_aOpened;
    DocumentsBackbone* m_pBackbone = nullptr;
    bool m_fOpensAsDocuments = true;
    int m_nSaveResult = kErrNone;
};

// The order of the members matters: the application is declared last and therefore destroyed
// first, while the backbone and the scratch folders it may still use exist.
class StartupTest : public ::testing::Test {
protected:
    // The raw desktop pointer is taken before the backend is moved away, because the platform owns
    // the backend from then on. Pointing the application at the backbone lets dropped files reach
    // the same list the queries read.
    StartupTest() {
        auto backend = std::make_unique<platform::HeadlessBackend>();
        m_pDesktop = backend.get();
        platform::PlatformBackend::Select(std::move(backend));
        gCCmdTarget::SetBackboneModule(&m_backbone);
        m_app.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        m_app.m_pBackbone = &m_backbone;
    }
    // Unsaved documents stop DoSystemQuit, so the list is emptied first and the quit goes through
    // even after a test that left changes behind. The module pointer is cleared before the
    // backbone member is destroyed.
    ~StartupTest() override {
        m_backbone.m_aDocs.clear();
        m_app.DoSystemQuit();
        gCCmdTarget::SetBackboneModule(nullptr);
    }

    ScratchUserFolders m_folders;
    platform::HeadlessBackend* m_pDesktop = nullptr;
    DocumentsBackbone m_backbone;
    TestApp m_app;
};

// Splitting at the percent signs gives a path, an empty entry, two blanks, and a path between a
// tab and a line end. The middle two are dropped and the last is trimmed, which leaves two files.
TEST(CHFMAppLaunchFilesTest, EmptyAndBlankEntriesAreDropped) {
    const gCArray<gCString> files = CHFMApp::SplitLaunchFiles(S(u"/tmp/a.ptg%%  %\t/tmp/b.png\r\n"));
    ASSERT_EQ(files.GetSize(), 2);
    EXPECT_EQ(files[0], S(u"/tmp/a.ptg"));
    EXPECT_EQ(files[1], S(u"/tmp/b.png"));
    EXPECT_EQ(CHFMApp::SplitLaunchFiles(gCString()).GetSize(), 0);
}

// Both files are added in front of painting 1, giving 101, 100, 1. Start-up then closes painting
// 1, so two documents remain and neither has id 1.
TEST_F(StartupTest, FilesGivenAtLaunchReplaceTheFirstPainting) {
    m_backbone.m_aDocs = {{1, 0}};
    ASSERT_EQ(m_app.MacMain(S(u"/tmp/a.ptg%%  %/tmp/b.ptg")), kErrNone);
    EXPECT_EQ(m_app.m_aOpened, (std::vector<std::string>{"/tmp/a.ptg", "/tmp/b.ptg"}));
    ASSERT_EQ(m_backbone.m_aDocs.size(), 2u);
    EXPECT_TRUE(std::none_of(m_backbone.m_aDocs.begin(), m_backbone.m_aDocs.end(),
                             [](const DocumentsBackbone::SDoc& d) { return d.id == 1; }));
}

TEST_F(StartupTest, TheFirstPaintingStaysWhenNoFileOpens) {
    m_backbone.m_aDocs = {{1, 0}};
    // The file is still handed over and reported as kErrNone, but no document appears. Start-up
    // must therefore keep painting 1, or the user would be left without one.
    m_app.m_fOpensAsDocuments = false;
    ASSERT_EQ(m_app.MacMain(S(u"/tmp/missing.ptg")), kErrNone);
    ASSERT_EQ(m_backbone.m_aDocs.size(), 1u);
    EXPECT_EQ(m_backbone.m_aDocs[0].id, 1);
}

// The screen and the preference file must be in place before MacMain. A stored 50 by 700 comes out
// as 1152 by 720, nine tenths of the 1280 by 800 screen in both directions, so not even the 700,
// which would fit, is kept.
TEST_F(StartupTest, TheStoredWindowSizeIsUsedOnTheMainScreen) {
    m_pDesktop->SetScreens({{{0, 0, 1280, 800}, 1.0f}});
    std::string prefs = Record(kPrefWindowSize, Int32Bytes(50) + Int32Bytes(700));
    Write(m_folders.Config() + "/Pictova0Studio.prs", prefs);
    ASSERT_EQ(m_app.MacMain(gCString()), kErrNone);
    EXPECT_EQ(m_app.StoredWindowSize().x, 1152);
    EXPECT_EQ(m_app.StoredWindowSize().y, 720);
    ASSERT_NE(m_pDesktop->LastWindow(), nullptr);
}

// The answers are used in the order they were queued. Document 1 is closed unsaved, the question
// about document 2 is cancelled, and so 2, 3 and 4 remain. The cancelled shutdown must also take
// back the closing flag and leave no modal window counted.
TEST_F(StartupTest, CancellingTheShutdownKeepsTheDocumentsNotYetAnswered) {
    ASSERT_EQ(m_app.MacMain(gCString()), kErrNone);
    m_backbone.m_aDocs = {{1, 1}, {2, 1}, {3, 1}, {4, 0}};
    m_pDesktop->QueueAnswer(2); // don't save the first
    m_pDesktop->QueueAnswer(1); // cancel at the second
    EXPECT_EQ(m_app.DoOSShutDown(), kErrCancelled);
    ASSERT_EQ(m_backbone.m_aDocs.size(), 3u);
    EXPECT_EQ(m_backbone.m_aDocs[0].id, 2);
    EXPECT_EQ(m_app.IsAppClosing(), 0);
    EXPECT_EQ(m_app.ModalCount(), 0);
}

// The caller sees kErrCancelled, not the error of the save. Both documents stay, and the first
// keeps its modified flag so that its changes are asked about again.
TEST_F(StartupTest, AFailedSaveKeepsTheDocumentAndStopsTheQuit) {
    ASSERT_EQ(m_app.MacMain(gCString()), kErrNone);
    m_backbone.m_aDocs = {{1, 1}, {2, 0}};
    m_app.m_nSaveResult = kErrFileReadWrite;
    m_pDesktop->QueueAnswer(0); // save
    EXPECT_EQ(m_app.DoOSShutDown(), kErrCancelled);
    ASSERT_EQ(m_backbone.m_aDocs.size(), 2u);
    EXPECT_EQ(m_backbone.m_aDocs[0].modified, 1);
    EXPECT_EQ(m_app.IsAppClosing(), 0);
}

// The only document is unmodified, so no answer has to be queued.
TEST_F(StartupTest, ShuttingDownWritesThePreferences) {
    ASSERT_EQ(m_app.MacMain(gCString()), kErrNone);
    m_backbone.m_aDocs = {{1, 0}};
    EXPECT_EQ(m_app.DoOSShutDown(), kErrNone);
    EXPECT_EQ(m_app.IsAppClosing(), 1);
    EXPECT_TRUE(std::filesystem::exists(m_folders.Config() + "/Pictova0Studio.prs"));
}

// ExitApp tells the two cases apart by its result: kErrNone while a document is unsaved,
// kErrHandled once none is.
TEST_F(StartupTest, QuittingWithUnsavedChangesStops) {
    ASSERT_EQ(m_app.MacMain(gCString()), kErrNone);
    m_backbone.m_aDocs = {{1, 1}};
    m_app.DoSystemQuit();
    EXPECT_EQ(m_app.IsAppClosing(), 0);
    EXPECT_EQ(m_app.ExitApp(), kErrNone);
    m_backbone.m_aDocs = {{1, 0}};
    EXPECT_EQ(m_app.ExitApp(), kErrHandled);
}

TEST_F(StartupTest, AnErrorWithoutTextShowsNothing) {
    ASSERT_EQ(m_app.MacMain(gCString()), kErrNone);
    // Counted after start-up, so that alerts shown earlier do not matter. Code 999 has no text and
    // shows nothing although a detail is passed; kErrBadParam adds exactly one alert, whose
    // message is the detail.
    const size_t shown = m_pDesktop->Alerts().size();
    m_app.ShowErrorMessage(999, S(u"detail"));
    EXPECT_EQ(m_pDesktop->Alerts().size(), shown);
    m_app.ShowErrorMessage(kErrBadParam, S(u"detail"));
    ASSERT_EQ(m_pDesktop->Alerts().size(), shown + 1);
    EXPECT_EQ(m_pDesktop->Alerts().back().message, "detail");
}

TEST(CHFMAppFailedStartTest, AMissingSharedStringFileEndsStartUpCleanly) {
    ScratchUserFolders folders;
    auto backend = std::make_unique<platform::HeadlessBackend>();
    // The reference stays good after the move, since only the ownership changes hands.
    platform::HeadlessBackend& desktop = *backend;
    platform::PlatformBackend::Select(std::move(backend));
    CHFMApp app;
    // This folder is never created, so the string file cannot be found. The user gets an alert,
    // but no window is made.
    app.SetRootsFromFolder(folders / "nowhere");
    EXPECT_EQ(app.MacMain(gCString()), kErrCreateObject);
    EXPECT_EQ(app.StartState(), 0);
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
    EXPECT_EQ(desktop.LastWindow(), nullptr);
    EXPECT_FALSE(desktop.Alerts().empty());
}

// Its own backbone, whose renderer may refuse to set up.
class BackboneApp : public CHFMApp {
public:
    explicit BackboneApp(int rendererRc) : m_nRendererRc(rendererRc) {}

protected:
    // The result code is copied from the application to the parts and from there to the renderer,
    // because each object is created only when the one before it is asked for it.
    std::unique_ptr<CBackboneParts> NewBackboneParts() override {
        struct Renderer : CBackboneRenderer {
            int rc = 0;
            int SetupRenderer() override { return rc; }
        };
        struct Parts : CBackboneParts {
            int rc = 0;
            std::unique_ptr<CBackboneRenderer> NewRenderer() override {
                auto renderer = std::make_unique<Renderer>();
                renderer->rc = rc;
                return renderer;
            }
        };
        auto parts = std::make_unique<Parts>();
        parts->rc = m_nRendererRc;
        return parts;
    }

private:
    int m_nRendererRc;
};

// Two starts run one after the other. The first application lives in its own block, so that the
// module pointer can be checked once it is destroyed.
TEST(CHFMAppBackboneTest, TheBackboneIsTheBackboneModuleAndItsFailureEndsStartUp) {
    ScratchUserFolders folders;
    auto backend = std::make_unique<platform::HeadlessBackend>();
    platform::PlatformBackend::Select(std::move(backend));
    {
        BackboneApp app(kErrNone);
        app.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(app.MacMain(gCString()), kErrNone);
        ASSERT_NE(app.Backbone(), nullptr);
        EXPECT_EQ(gCCmdTarget::BackboneModule(), app.Backbone());
        int32_t generations = 3;
        gCCmdTarget::SetBackboneData(int(kDataKeptGenerations), &generations, sizeof generations);
        // Zeroing the variable between the set and the get proves that the 3 comes back from the
        // backbone and is not just left over.
        generations = 0;
        gCCmdTarget::GetBackboneData(int(kDataKeptGenerations), &generations, sizeof generations);
        EXPECT_EQ(generations, 3);
        app.DoSystemQuit();
    }
    EXPECT_EQ(gCCmdTarget::BackboneModule(), nullptr);
    auto second = std::make_unique<platform::HeadlessBackend>();
    platform::PlatformBackend::Select(std::move(second));
    // A renderer that refuses must undo the whole start: no backbone is kept and the module
    // pointer is null again.
    BackboneApp failing(kErrOutOfMemory);
    failing.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
    failing.MacMain(gCString());
    EXPECT_NE(failing.StartState(), 2);
    EXPECT_EQ(failing.Backbone(), nullptr);
    EXPECT_EQ(gCCmdTarget::BackboneModule(), nullptr);
    // No main window was made, and the splash is gone with the failed start.
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
    EXPECT_EQ(CAppBase::m_awndWindows.GetSize(), 0);
}

} // namespace

namespace {

// The message carries the address of the joined string as an integer, so the string has to live
// until PassMessage returns. The blank entry between the percent signs is dropped, and both paths
// are opened by the time the call comes back.
TEST_F(StartupTest, FilesFromTheDesktopAfterStartUpAreOpened) {
    m_backbone.m_aDocs = {{1, 0}};
    ASSERT_EQ(m_app.MacMain(gCString()), kErrNone);
    const gCString joined = S(u"/tmp/c.ptg% %/tmp/d.png");
    m_app.PassMessage(kMsgOpenFiles, &m_app, reinterpret_cast<uint64_t>(&joined));
    EXPECT_EQ(m_app.m_aOpened, (std::vector<std::string>{"/tmp/c.ptg", "/tmp/d.png"}));
    // After start-up the first painting stays.
    EXPECT_TRUE(std::any_of(m_backbone.m_aDocs.begin(), m_backbone.m_aDocs.end(),
                            [](const DocumentsBackbone::SDoc& d) { return d.id == 1; }));
}

} // namespace
