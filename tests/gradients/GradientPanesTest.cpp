// The gradient editor and the gradient library as panes of the running
// interface: presses on the editor's tracks, its keys, OK and Cancel, and
// the file names the library gives the gradients it is handed.
#include "GradientTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/ErrorCodes.h"
#include "gradients/CGradientParts.h"
#include "gradients/CPV4GradientCollectionPane.h"
#include "gradients/CPV4GradientControl.h"
#include "ui/CPV4AddToCategorySetup.h"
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

TEST_F(GradientPanes, TheControlTakesOnlyTheAnswersMeantForIt)
{
    CPV4GradientControl control;
    CPVGradient dusk;
    dusk.m_Name = S(u"Dusk");
    AddColour(dusk, 0.4f, 1, 0, 0);
    CPVGradient* none = nullptr;
    gCArray<CPVGradient*> empty, nullFirst, one;
    nullFirst.Add(none);
    one.Add(&dusk);
    for (const auto* delivered : {&empty, &nullFirst}) {
        EXPECT_EQ(control.ProcessLocalData(CPV4GradientControl::kDataGradients, nullptr, int64_t(intptr_t(delivered)), 1),
                  kErrNone);
        EXPECT_EQ(Current().m_aColourPoints.GetSize(), 0);
    }
    // A gradient file picked anywhere but in the gradient library is not the control's.
    ScratchFolder files;
    gCFRef file(Text(files / "Saved.pvgr"));
    CPV4GradientPane other;
    CPV4GradientCollectionPane library;
    ASSERT_EQ(CPV4GradientCollectionPane::SaveToLibraryFile(dusk, file), kErrNone);
    EXPECT_EQ(dusk.m_Name.Utf8(), "Saved");
    EXPECT_EQ(control.ProcessLocalData(CPV3ResourcePane::kDataItemPicked, static_cast<CPV3UIBaseObject*>(&other),
                                       int64_t(intptr_t(&file)), 1),
              kErrNone);
    EXPECT_EQ(Current().m_aColourPoints.GetSize(), 0);
    (void)control.ProcessLocalData(CPV3ResourcePane::kDataItemPicked, static_cast<CPV3UIBaseObject*>(&library),
                                   int64_t(intptr_t(&file)), 1);
    ASSERT_EQ(Current().m_aColourPoints.GetSize(), 1);
    EXPECT_EQ(Current().m_Name.Utf8(), "Saved");

    // Saving answers only the control's own request, and names the current gradient after the file.
    gCFRef named(Text(files / "Ember.pvgr"));
    CPV4AddToCategorySetup request;
    for (const uint32_t id : {0u, CPV4GradientControl::kItemSave}) {
        request.m_nRequestID = id;
        (void)control.ProcessLocalData(CPV4AddToCategorySetup::kDataAnswer, &request, int64_t(intptr_t(&named)), 1);
        EXPECT_EQ(std::filesystem::exists(files / "Ember.pvgr"), id != 0) << id;
    }
    EXPECT_EQ(Current().m_Name.Utf8(), "Ember");
    dusk.m_Name = S(u"Dusk");
    (void)control.ProcessLocalData(CPV4GradientControl::kDataGradients, nullptr, int64_t(intptr_t(&one)), 1);
    EXPECT_EQ(Current().m_Name.Utf8(), "Dusk") << "the first gradient delivered becomes current";
}

TEST_F(GradientPanes, AFileThatIsNoGradientIsRefusedWithAnError)
{
    ScratchFolder files;
    files.Touch("notes.pvgr");
    CPVGradient gradient;
    EXPECT_EQ(CPV4GradientCollectionPane::ReadGradientFile(gCFRef(Text(files / "notes.pvgr")), gradient),
              kErrInvalidFile);
    EXPECT_NE(CPV4GradientCollectionPane::ReadGradientFile(gCFRef(Text(files / "missing.pvgr")), gradient), kErrNone);
}

} // namespace
