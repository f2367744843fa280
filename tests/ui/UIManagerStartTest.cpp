// The user interface's manager set up in a started application: what its
// start-up reads from the resources and the preferences, and how it fails.
#include "../app/AppTestSupport.h"
#include "app/AppStrings.h"
#include "app/CHFMBackbone.h"
#include "app/CHFMSound.h"
#include "app/CStylusState.h"
#include "documents/DocumentsAppTest.h"
#include "framework/ErrorReport.h"
#include "framework/gCStringTable.h"
#include "text/CTextList.h"
#include "ui/ZER3AVAzoride.h"
#include <limits>

namespace {

// Tests write this file before an application or a manager reads its preferences, to decide what
// it finds there.
std::string PrefsPath(const ScratchUserFolders& folders)
{
    return folders.Config() + "/Pictova0Studio.prs";
}

// Gives the four bytes of a float as the body of a preference record, as Int32Bytes does for whole
// numbers.
std::string Float32Bytes(float v)
{
    std::string s;
    PutBytes(s, &v, 4);
    return s;
}

// The application of the test's start-up, with the manager; the maker is
// installed while the fixture lives.
class UIManagerStartTest : public StartedAppTest {
protected:
    // The maker is static and has to be in place before Start() runs, so the constructor installs
    // it.
    UIManagerStartTest() { CHFMApp::SetUIMaker(&ZER3AVAzoride::Make); }
    ~UIManagerStartTest() override
    {
        CHFMApp::SetUIMaker(nullptr);
        // Takes back the sub-manager's maker that one test replaces, even if that test stops
        // early; otherwise it would carry over into later tests.
        ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kPodManager, nullptr);
    }
    // Usable just after a successful start, because before it there is no manager to dereference.
    ZER3AVAzoride& UI() { return *dynamic_cast<ZER3AVAzoride*>(m_cApp.UIManager()); }
};

// Plays a sub-manager that cannot be built, by giving back null.
std::unique_ptr<gCCmdTarget> FailingManager(ZER3AVAzoride&)
{
    return nullptr;
}

} // namespace

TEST_F(UIManagerStartTest, StartUpReadsTheCommandNamesTheInterfaceResourcesAndTheFriendsMenu)
{
    Start();
    EXPECT_EQ(gCCmdTarget::UIModule(), &UI());
    ASSERT_NE(UI().CommandStringTable(), nullptr);
    EXPECT_EQ(UI().CommandStringTable()->GetString(3001000002u, 0).Utf8(), "File New");
    EXPECT_EQ(UI().CommandStringTable()->GetString(3001000088u, 0).Utf8(), "Canvas Commands");
    EXPECT_TRUE(UI().UIResFile().IsOpen());
    EXPECT_NE(UI().UIResIndex(), nullptr);
    CTextList* friends = CTextList::CreateSharedFromRes(ZER3AVAzoride::kFriendsMenuList);
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(friends->GetCount(), 1);
    // No modes were stored for this start, so these are the defaults: pods, and lighting 0.
    EXPECT_EQ(UI().UIMode(), ZER3AVAzoride::kModePods);
    EXPECT_EQ(UI().LightingMode(), 0);
    EXPECT_EQ(UI().Sounds()->SoundCount(), 8);
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
}

TEST_F(UIManagerStartTest, TheStoredModesAreTakenAndAnUnknownUIModeIsPods)
{
    // The unknown interface mode falls back to pods, while the lighting mode is taken as stored, 2
    // included.
    struct SCase {
        uint32_t stored;
        int32_t lighting;
        uint32_t mode;
    } cases[] = {{ZER3AVAzoride::kModeTray, 1, ZER3AVAzoride::kModeTray},
                 {gFourCC("xxxx"), 0, ZER3AVAzoride::kModePods},
                 {ZER3AVAzoride::kModePods, 2, ZER3AVAzoride::kModePods}};
    for (const SCase& c : cases) {
        Write(PrefsPath(m_folders), Record(ZER3AVAzoride::kPrefUIMode, Int32Bytes(int32_t(c.stored))) +
                                        Record(ZER3AVAzoride::kPrefLightingMode, Int32Bytes(c.lighting)));
        // The modes are read at start-up, so each case needs an application of its own, built
        // after its preferences are written.
        StartedApp app;
        app.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(app.MacMain(gCString()), kErrNone);
        auto* ui = dynamic_cast<ZER3AVAzoride*>(app.UIManager());
        ASSERT_NE(ui, nullptr);
        EXPECT_EQ(ui->UIMode(), c.mode) << std::hex << c.stored;
        EXPECT_EQ(ui->LightingMode(), c.lighting);
        app.DoSystemQuit();
    }
}

TEST_F(UIManagerStartTest, ASubManagerThatCannotBeMadeEndsTheStartWith24)
{
    // Must come before MacMain, which makes the sub-managers during the start.
    ZER3AVAzoride::InstallManagerMaker(ZER3AVAzoride::kPodManager, &FailingManager);
    m_cApp.MacMain(gCString());
    EXPECT_NE(m_cApp.StartState(), 2);
    EXPECT_EQ(CAppBase::m_pMainWnd, nullptr);
    ASSERT_EQ(m_pDesktop->Alerts().size(), 1u);
    // Searching backwards from position 0 can match at the very beginning or not at all, so this
    // asks whether the message starts with the error's text.
    EXPECT_EQ(m_pDesktop->Alerts()[0].message.rfind(ErrorText(kErrCreateObject), 0), 0u);
}

TEST_F(UIManagerStartTest, MissingCommandNamesOrInterfaceResourcesAreReported)
{
    // Both files are tried with two bad names: the table's own error text, which is refused as a
    // bad parameter, and a file that does not exist, which ends in a read error.
    struct SCase {
        uint32_t string;
        const char16_t* name;
        int rc;
        uint32_t detail;
    } cases[] = {
        {ZER3AVAzoride::kStrCommandNamesFile, u"%%String Table Error", kErrBadParam, ZER3AVAzoride::kStrNoCommandNames},
        {ZER3AVAzoride::kStrCommandNamesFile, u"missing.tsf", kErrFileReadWrite, ZER3AVAzoride::kStrNoCommandNames},
        {ZER3AVAzoride::kStrUIResourceFile, u"%%String Table Error", kErrBadParam, ZER3AVAzoride::kStrNoUIResources},
        {ZER3AVAzoride::kStrUIResourceFile, u"missing.trf", kErrFileReadWrite, ZER3AVAzoride::kStrNoUIResources},
    };
    Start();
    for (const SCase& c : cases) {
        // Kept and put back at the end of the round, so that the next case fails through its own
        // entry and not through this one.
        const gCString kept = m_cApp.StringTable().GetEntry(c.string);
        ASSERT_EQ(m_cApp.StringTable().ChangeEntry(c.string, S(c.name)), kErrNone);
        // The alerts pile up over the cases, so the count before the call is subtracted to find
        // the one this case adds.
        const size_t alerts = m_pDesktop->Alerts().size();
        EXPECT_EQ(UI().SetupCommandIDStrings(), c.rc) << S(c.name).Utf8();
        ASSERT_EQ(m_pDesktop->Alerts().size() - alerts, 1u) << S(c.name).Utf8();
        EXPECT_NE(m_pDesktop->Alerts().back().message.find(AppString(c.detail).Utf8()), std::string::npos);
        m_cApp.StringTable().ChangeEntry(c.string, kept);
    }
}

TEST_F(UIManagerStartTest, TheInterfaceScaleIsTheApplicationsOrTheStoredOne)
{
    // A 0 here makes the manager take the stored scale; with a 1 it takes the application's, as
    // the end of the test shows.
    Write(PrefsPath(m_folders), Record(ZER3AVAzoride::kPrefOwnScale, Int32Bytes(0)) +
                                    Record(ZER3AVAzoride::kPrefUIScale, Float32Bytes(1.5f)));
    Start();
    EXPECT_EQ(UI().GlobalUIScale(), 1.5f);
    Write(PrefsPath(m_folders), Record(ZER3AVAzoride::kPrefOwnScale, Int32Bytes(1)));
    EXPECT_EQ(UI().GlobalUIScale(), 1.5f) << "found once, then kept";
    // A NaN is neither above nor below zero, so a plain test for values up to zero would miss it;
    // it has a case of its own for that reason.
    for (float damaged : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
        Write(PrefsPath(m_folders), Record(ZER3AVAzoride::kPrefOwnScale, Int32Bytes(0)) +
                                        Record(ZER3AVAzoride::kPrefUIScale, Float32Bytes(damaged)));
        // The first manager has kept its 1.5, so a new one is needed to look at the preferences
        // again.
        ZER3AVAzoride fresh(m_cApp.Preferences());
        EXPECT_EQ(fresh.GlobalUIScale(), -1.0f) << damaged << " is no scale";
    }
    Write(PrefsPath(m_folders), Record(ZER3AVAzoride::kPrefOwnScale, Int32Bytes(1)));
    ZER3AVAzoride fresh(m_cApp.Preferences());
    EXPECT_EQ(fresh.GlobalUIScale(), m_cApp.UIScale());
}

// The pens' own settings, and whether they are kept per pen, come back at
// the next start.
TEST(UIManagerPensTest, ThePensAreKeptInThePreferences)
{
    ScratchUserFolders folders;
    // This test uses no fixture, so it chooses the backend without a screen and installs the maker
    // itself.
    platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
    CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
    const uint64_t pen = 0x804;
    {
        // The first application lives in its own scope and is gone before the second starts, so
        // what the second knows must come from the preferences.
        DocumentsApp app;
        app.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(app.MacMain(gCString()), kErrNone);
        // Announcing the pen creates its state, which is why index 0 can be used on the next line.
        app.Backbone()->StylusIDChanged(&pen);
        app.Backbone()->StylusStates()[0]->m_sStylusName = S(u"Broad");
        const int32_t off = 0;
        ASSERT_EQ(gCCmdTarget::SetBackboneData(ZER3AVAzoride::kDataStylusTracking, &off, sizeof off), kErrNone);
        // Written after the name and the tracking were changed, so that both get into the file.
        ASSERT_EQ(app.WritePreferences(), kErrNone);
        app.DoSystemQuit();
    }
    DocumentsApp again;
    again.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
    ASSERT_EQ(again.MacMain(gCString()), kErrNone);
    ASSERT_EQ(again.Backbone()->StylusStates().size(), 1u);
    EXPECT_EQ(again.Backbone()->StylusStates()[0]->m_nStylusID, pen);
    EXPECT_EQ(again.Backbone()->StylusStates()[0]->m_sStylusName, S(u"Broad"));
    // Starts as 1, the opposite of what was stored, so that the 0 below must have been read.
    int32_t tracking = 1;
    gCCmdTarget::GetBackboneData(ZER3AVAzoride::kDataStylusTracking, &tracking, sizeof tracking);
    EXPECT_EQ(tracking, 0);
    again.DoSystemQuit();
    CHFMApp::SetUIMaker(nullptr);
}
