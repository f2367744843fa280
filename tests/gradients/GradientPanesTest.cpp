// The gradient editor and the gradient library as panes of the running
// interface: presses on the editor's tracks, its keys, OK and Cancel, and
// the file names the library gives the gradients it is handed.
#include "GradientTestSupport.h"

#include <gtest/gtest.h>

#include "base/ErrorCodes.h"
#include "gradients/CGradientParts.h"
#include "gradients/CPV4GradientCollectionPane.h"
#include "gradients/CPV4GradientPane.h"
#include "app/CHFMApp.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include "ui/UiAppTest.h"

using namespace gradient_test;

namespace {

constexpr int kTrackWidth = 340;

// The application with the gradient parts on its backbone.
class GradientApp : public CHFMApp {
protected:
    std::unique_ptr<CBackboneParts> NewBackboneParts() override { return CGradientParts::Make(); }
};

// The application started headless with the user interface's manager, the
// panes' commands recorded.
class GradientPanes : public testing::Test {
protected:
    void SetUp() override
    {
        CGradientParts::InstallLayer();
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(m_App.MacMain(gCString()), kErrNone);
        CUICommandHost::Install(&m_Commands);
        ZER3AVAzoride::Current()->SetAnimatePanes(0);
        ASSERT_NE(CGradientParts::Gradients(), nullptr);
    }
    void TearDown() override
    {
        CUICommandHost::Install(nullptr);
        m_App.DoSystemQuit();
        CHFMApp::SetUIMaker(nullptr);
    }
    static const CPVGradient& Current() { return CGradientParts::Gradients()->CurrentGradient(); }
    // An editor shown on the current gradient.
    static void Open(CPV4GradientPane& pane)
    {
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    }
    static void Key(CPV4GradientPane& pane, uint32_t key)
    {
        CWidget* taker = nullptr;
        (void)CPV5Pane::RootKey(&pane, pane.Root(), taker, key);
    }

    ScratchUserFolders m_Folders;
    GradientApp m_App;
    CommandRecorder m_Commands;
};

TEST_F(GradientPanes, OKMakesTheWorkingGradientCurrentAndCancelLeavesItAlone)
{
    for (const int result : {CPV5Pane::kResultCancel, CPV5Pane::kResultOK}) {
        CPV4GradientPane editor;
        CPV4GradientPane* pane = &editor;
        Open(*pane);
        EXPECT_EQ(pane->PressTrack(CGradientEdit::kColourTrack, 3, kTrackWidth), CGradientEdit::kNoPoint)
            << "a press before the track's first place, out of the handle's reach, adds nothing";
        EXPECT_NE(pane->PressTrack(CGradientEdit::kColourTrack, 106, kTrackWidth), CGradientEdit::kNoPoint);
        ASSERT_EQ(pane->Edit().Count(CGradientEdit::kColourTrack), 3);
        EXPECT_EQ(pane->CloseModalPane(result), kErrNone);
        EXPECT_EQ(Current().m_aColourPoints.GetSize(), result == CPV5Pane::kResultOK ? 3 : 0) << result;
    }
    EXPECT_NEAR(Current().m_aColourPoints[1].m_rPosition, 0.3f, 1e-6);
    EXPECT_EQ(Current().m_aAlphaPoints.GetSize(), 2);
}

TEST_F(GradientPanes, APressNearAHandleSelectsItAndKeysStepAndDelete)
{
    CPV4GradientPane editor;
    CPV4GradientPane* pane = &editor;
    Open(*pane);
    const uint32_t last = pane->PressTrack(CGradientEdit::kColourTrack, 326, kTrackWidth);
    EXPECT_EQ(pane->Edit().Count(CGradientEdit::kColourTrack), 2) << "the end handle is in reach";
    EXPECT_EQ(pane->Edit().SelectedIndex(), 1);
    Key(*pane, 9);
    EXPECT_EQ(pane->Edit().SelectedIndex(), 0) << "Tab wraps to the first point";
    Key(*pane, 8);
    EXPECT_EQ(pane->Edit().Count(CGradientEdit::kColourTrack), 1);
    EXPECT_EQ(pane->Edit().SelectedID(), last);
    Key(*pane, 8);
    EXPECT_EQ(pane->Edit().Count(CGradientEdit::kColourTrack), 1) << "the last point stays";
    EXPECT_EQ(pane->CloseModalPane(CPV5Pane::kResultCancel), kErrNone);
}

TEST_F(GradientPanes, DeliveredGradientsGetOnePlainFileName)
{
    struct Case {
        const char16_t* name;
        const char16_t* file;
    };
    const Case cases[] = {
        {u"Dusk", u"Dusk.pvgr"},        {u"$$$/Grad/Key", u"Gradients.pvgr"}, {u"$$", u"$$.pvgr"},
        {u"", u"Gradients.pvgr"},      {u"../../up", u"_._.._up.pvgr"},      {u"a\\b:c", u"a_b_c.pvgr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPV4GradientCollectionPane::FileNameFor(S(c.name)).Utf8(), S(c.file).Utf8());
}

} // namespace
