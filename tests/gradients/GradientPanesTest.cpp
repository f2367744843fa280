// The gradient editor and the gradient library as panes of the running
// interface: presses on the editor's tracks, its keys, OK and Cancel, the
// file names the library gives the gradients it is handed, gradient files
// asked for from the user interface's manager, and the pane that imports
// the gradients of another program's files.
#include "GradientTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ErrorCodes.h"
#include "gradients/CGradientPanesFactory.h"
#include "gradients/CGradientParts.h"
#include "gradients/CPV4GradientCollectionPane.h"
#include "gradients/CPV4GradientControl.h"
#include "ui/CPV4AddToCategorySetup.h"
#include "gradients/CPV4GradientPane.h"
#include "gradients/CPV4PSGradientImportPane.h"
#include "app/CHFMApp.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/BuildRoot.h"
#include "support/ScratchFolder.h"
#include "support/TestStrings.h"
#include "ui/CPV4PSGradientImportSetup.h"
#include "ui/IGradientFileReader.h"
#include "ui/UiAppTest.h"

using namespace gradient_test;

namespace {

// Passed with every press. The x values in the tests are measured on a track this wide, so
// changing it moves them all to other places.
constexpr int kTrackWidth = 340;

// The application with the gradient parts on its backbone.
class GradientApp : public CHFMApp {
protected:
    // Puts the gradient manager on the backbone, which SetUp checks and Current() relies on.
    std::unique_ptr<CBackboneParts> NewBackboneParts() override { return CGradientParts::Make(); }
};

// The application started headless with the user interface's manager, the
// panes' commands recorded.
class GradientPanes : public testing::Test {
protected:
    // The gradient layer, the interface maker and the platform backend are set before MacMain,
    // which starts the application with them. The calls on ZER3AVAzoride::Current() need the
    // running interface and so come after it.
    void SetUp() override
    {
        CGradientParts::InstallLayer();
        CHFMApp::SetUIMaker(&ZER3AVAzoride::Make);
        platform::PlatformBackend::Select(std::make_unique<platform::HeadlessBackend>());
        m_App.SetRootsFromFolder(PICTOVA_BUILD_ROOT);
        ASSERT_EQ(m_App.MacMain(gCString()), kErrNone);
        CUICommandHost::Install(&m_Commands);
        ZER3AVAzoride::SetPanelFactory(&m_Panes);
        ZER3AVAzoride::Current()->SetAnimatePanes(0);
        ASSERT_NE(CGradientParts::Gradients(), nullptr);
    }
    // The command host and the panel factory are members of this fixture that were installed by
    // address in global places. They must be taken out before the fixture goes, or the next test
    // would start with dangling pointers.
    void TearDown() override
    {
        CUICommandHost::Install(nullptr);
        m_App.DoSystemQuit();
        ZER3AVAzoride::SetPanelFactory(nullptr);
        CHFMApp::SetUIMaker(nullptr);
    }
    static const CPVGradient& Current() { return CGradientParts::Gradients()->CurrentGradient(); }
    // An editor shown on the current gradient.
    static void Open(CPV4GradientPane& pane)
    {
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(pane.SetupRoot(nullptr, nullptr, 0), kErrNone);
        ASSERT_EQ(pane.Show(0, 0, 0, nullptr), kErrNone);
    }
    // Sends the key in at the pane's root and drops the result, so the tests judge a key by the
    // state the pane is in afterwards.
    static void Key(CPV5Pane& pane, uint32_t key)
    {
        CWidget* taker = nullptr;
        (void)CPV5Pane::RootKey(&pane, pane.Root(), taker, key);
    }
    static platform::HeadlessBackend& Desktop()
    {
        // The unchecked cast holds because SetUp selected a HeadlessBackend.
        return static_cast<platform::HeadlessBackend&>(platform::PlatformBackend::Get());
    }

    // Declared before the application, so the folders exist when it is built and outlive it.
    ScratchUserFolders m_Folders;
    GradientApp m_App;
    CommandRecorder m_Commands;
    CPV5PanelFactory m_UIPanes;
    // Built from m_UIPanes and so has to be declared after it.
    CGradientPanesFactory m_Panes{m_UIPanes};
};

TEST_F(GradientPanes, OKMakesTheWorkingGradientCurrentAndCancelLeavesItAlone)
{
    // Cancel has to come first. The current gradient starts empty and OK changes it for the rest
    // of the test, so the count of 0 expected after Cancel would fail in the other order.
    for (const int result : {CPV5Pane::kResultCancel, CPV5Pane::kResultOK}) {
        CPV4GradientPane editor;
        CPV4GradientPane* pane = &editor;
        Open(*pane);
        EXPECT_EQ(pane->PressTrack(CGradientEdit::kColourTrack, 3, kTrackWidth), CGradientEdit::kNoPoint)
            << "a press before the track's first place, out of the handle's reach, adds nothing";
        EXPECT_NE(pane->PressTrack(CGradientEdit::kColourTrack, 106, kTrackWidth), CGradientEdit::kNoPoint);
        // The editor opens with two colour points even though the current gradient has none, so
        // one press that adds a point makes three.
        ASSERT_EQ(pane->Edit().Count(CGradientEdit::kColourTrack), 3);
        EXPECT_EQ(pane->CloseModalPane(result), kErrNone);
        EXPECT_EQ(Current().m_aColourPoints.GetSize(), result == CPV5Pane::kResultOK ? 3 : 0) << result;
    }
    // A press at 106 of 340 gives 0.3 and not 106 / 340 = 0.312: positions are not counted over
    // the full width of the track.
    EXPECT_NEAR(Current().m_aColourPoints[1].m_rPosition, 0.3f, 1e-6);
    // No press touched the opacity track. Both points come from the gradient the editor opened
    // with, and OK hands them over with the rest.
    EXPECT_EQ(Current().m_aAlphaPoints.GetSize(), 2);
}

TEST_F(GradientPanes, APressNearAHandleTakesItAndKeysStepAndDelete)
{
    CPV4GradientPane editor;
    CPV4GradientPane* pane = &editor;
    Open(*pane);
    pane->PressTrack(CGradientEdit::kColourTrack, 172, kTrackWidth);
    // The handle is named by the index of the point that ends its segment, here the second of two.
    // With no midpoint held the answer is -1.
    EXPECT_EQ(pane->HeldMidpoint(), 1) << "a press on the shown midpoint handle takes it";
    EXPECT_EQ(pane->Edit().Count(CGradientEdit::kColourTrack), 2) << "and adds no point";
    // PressTrack returns the ID of the point it took or added. It is kept because the index of
    // this point drops from 1 to 0 once the first point is deleted.
    const uint32_t last = pane->PressTrack(CGradientEdit::kColourTrack, 326, kTrackWidth);
    EXPECT_EQ(pane->HeldMidpoint(), -1);
    EXPECT_EQ(pane->Edit().Count(CGradientEdit::kColourTrack), 2) << "the end handle is in reach";
    EXPECT_EQ(pane->Edit().SelectedIndex(), 1);
    // Key 9 is Tab. With the second of two points selected, the next one is the first again.
    Key(*pane, 9);
    EXPECT_EQ(pane->Edit().SelectedIndex(), 0) << "Tab wraps to the first point";
    // Key 8 is Backspace. It deletes the selected first point, and the selection passes to the one
    // that is left.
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
    // An empty name or one that starts with "$$$/" gives the general name, while "$$" alone is an
    // ordinary name. Slashes, backslashes, colons and a leading dot become underscores, so
    // "../../up" turns into "_._.._up". The result is always a single file name that cannot lead
    // into another folder.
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
    // A list with nothing in it and a list whose first entry is null are both accepted without an
    // error, and both leave the current gradient as it was.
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
    // Saving renames the gradient it is given after the file, so "Dusk" is lost here and has to be
    // set again before the last check.
    EXPECT_EQ(dusk.m_Name.Utf8(), "Saved");
    // The sender travels as a plain address and must be read back as the type it was stored as,
    // hence the cast to the base class before it is passed.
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
    // The foreign ID goes first, while the file does not exist yet. After the control's own
    // request the file is there, and its absence could no longer be checked.
    for (const uint32_t id : {0u, CPV4GradientControl::kItemSave}) {
        request.m_nRequestID = id;
        (void)control.ProcessLocalData(CPV4AddToCategorySetup::kDataAnswer, &request, int64_t(intptr_t(&named)), 1);
        EXPECT_EQ(std::filesystem::exists(files / "Ember.pvgr"), id != 0) << id;
    }
    EXPECT_EQ(Current().m_Name.Utf8(), "Ember");
    // Without its old name back the gradient would still be called "Saved", as the save above left
    // it.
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
    // Only failure is asked for here; which error a missing file gives is left open.
    EXPECT_NE(CPV4GradientCollectionPane::ReadGradientFile(gCFRef(Text(files / "missing.pvgr")), gradient), kErrNone);
}

// Hears the gradients handed to it: the names of each delivery.
class Asker : public gCCmdTarget {
public:
    // Other messages are accepted and not recorded, so m_aDeliveries holds gradient deliveries
    // alone.
    int ProcessData(int id, const void*, int64_t value, int) override
    {
        if (id != IGradientFileReader::kDataGradients)
            return kErrNone;
        // The value carries the address of the list. The names are copied out at once, so nothing
        // here depends on how long the list lives after the call.
        const auto* gradients = reinterpret_cast<const gCArray<CPVGradient*>*>(intptr_t(value));
        std::string names;
        for (int i = 0; gradients && i < gradients->GetSize(); ++i)
            names += ((*gradients)[i] ? (*gradients)[i]->m_Name.Utf8() : "null") + ";";
        m_aDeliveries.push_back(names);
        return kErrNone;
    }
    // One string for each delivery, with each name followed by a semicolon. An empty string is a
    // delivery without gradients, which differs from no delivery at all.
    std::vector<std::string> m_aDeliveries;
};

TEST_F(GradientPanes, AGradientFileGoesToTheAskerAndAnyOtherToTheImportPane)
{
    ScratchFolder files;
    CPVGradient dawn;
    AddColour(dawn, 0.4f, 1, 0.5f, 0);
    // The capital letters in the ending check that a gradient file is known by it whatever its
    // case.
    ASSERT_EQ(CPV4GradientCollectionPane::SaveToLibraryFile(dawn, gCFRef(Text(files / "Dawn.PVGR"))), kErrNone);
    files.Touch("notes.pvgr");
    WriteV3File(files / "two.grd", {"Rust", "Sea"});
    ZER3AVAzoride& ui = *ZER3AVAzoride::Current();
    Asker asker;
    EXPECT_EQ(ui.GetGradientFromDiskFile(nullptr, 1), kErrNone);
    EXPECT_TRUE(Desktop().Dialogs().AskedDialogs().empty()) << "nobody asked, so nothing is asked of the user";

    struct Case {
        const char* file; // null: the user cancels
        int result;
        const char* delivered; // null: nothing
        bool error;
    };
    // The .grd file comes last, because the checks after the loop look at the import pane it
    // leaves open.
    for (const Case& c : {Case{nullptr, kErrNone, nullptr, false}, Case{"Dawn.PVGR", kErrNone, "Dawn;", false},
                          Case{"notes.pvgr", kErrInvalidFile, nullptr, true},
                          Case{"two.grd", kErrNone, nullptr, false}}) {
        // Alerts pile up in the backend over the whole test, so each case compares with the count
        // before it.
        const size_t alerts = Desktop().Alerts().size();
        asker.m_aDeliveries.clear();
        // The answer is queued ahead, since the file dialog is asked and answered inside the call
        // below.
        if (c.file)
            Desktop().Dialogs().QueueChoice(files / c.file);
        else
            Desktop().Dialogs().QueueCancel();
        EXPECT_EQ(ui.GetGradientFromDiskFile(&asker, 1), c.result) << (c.file ? c.file : "cancel");
        EXPECT_EQ(asker.m_aDeliveries, c.delivered ? std::vector<std::string>{c.delivered} : std::vector<std::string>{});
        EXPECT_EQ(Desktop().Alerts().size() > alerts, c.error) << (c.file ? c.file : "cancel");
    }
    auto* picker = dynamic_cast<CPV4PSGradientImportPane*>(ui.GetPanel(CPV4PSGradientImportPane::kPanelID, nullptr, 0, nullptr));
    ASSERT_NE(picker, nullptr) << "the other program's file is shown in the import pane";
    ASSERT_EQ(picker->Gradients().GetSize(), 2);
    EXPECT_EQ(picker->Gradients()[1].m_Name.Utf8(), "Sea");
    // The pane remembers who asked, so its OK can deliver long after GetGradientFromDiskFile has
    // returned.
    EXPECT_EQ(picker->Target(), &asker);
    EXPECT_EQ(picker->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    EXPECT_EQ(asker.m_aDeliveries, std::vector<std::string>{""}) << "OK with no row selected hands over none";
}

TEST(GradientImportRows, ClicksSelectAsTheModeAllows)
{
    const auto rows = [](const std::string& marks) {
        std::vector<bool> out;
        for (char c : marks)
            out.push_back(c == 'x');
        return out;
    };
    constexpr int32_t kOne = CPV4PSGradientImportSetup::kOneGradient, kAny = CPV4PSGradientImportSetup::kAnyNumber;
    struct Case { const char* before; int32_t row, mode; bool ctrl, shift; const char* after; };
    // With one gradient allowed a click replaces the selection and the modifiers do not matter.
    // With any number, a plain or Ctrl click flips that row only, and Shift fills the rows between
    // the selected one and the click in either direction, so "...x." with row 1 gives ".xxx.".
    // Shift with nothing selected takes the clicked row alone, and a row past the end changes
    // nothing.
    for (const Case& c : {Case{"x.x..", 3, kOne, false, false, "...x."}, Case{"x....", 3, kOne, true, true, "...x."},
                          Case{"x.x..", 2, kAny, false, false, "x...."}, Case{"x....", 3, kAny, false, false, "x..x."},
                          Case{"x.x..", 2, kAny, true, false, "x...."}, Case{".x...", 4, kAny, false, true, ".xxxx"},
                          Case{".....", 2, kAny, false, true, "..x.."}, Case{"...x.", 1, kAny, false, true, ".xxx."},
                          Case{"x....", 7, kAny, false, false, "x...."}}) {
        std::vector<bool> selected = rows(c.before);
        CPV4PSGradientImportPane::ClickRowInMode(selected, c.row, c.mode, c.ctrl, c.shift);
        EXPECT_EQ(selected, rows(c.after)) << c.before << " row " << c.row << " mode " << c.mode
                                           << (c.ctrl ? " ctrl" : "") << (c.shift ? " shift" : "");
    }
}

TEST_F(GradientPanes, TheImportPaneHandsOverTheSelectedGradientsInRowOrder)
{
    ScratchFolder files;
    CPV4PSGradientImportSetup setup;
    setup.m_File = gCFRef(Text(WriteV3File(files / "three.grd", {"Rust", "$$$/Key", "Sea"})));
    Asker asker;
    for (const int32_t mode : {CPV4PSGradientImportSetup::kOneGradient, CPV4PSGradientImportSetup::kAnyNumber}) {
        setup.m_nMode = mode;
        CPV4PSGradientImportPane pane;
        ASSERT_EQ(pane.SetupRoot(&asker, nullptr, 0), kErrNone);
        ASSERT_EQ(pane.Show(0, 0, int64_t(intptr_t(&setup)), &asker), kErrNone);
        ASSERT_EQ(pane.Selection().size(), 3u);
        Desktop().Input().SetModifiers(platform::kInputCommand);
        Key(pane, 'a');
        // The backend keeps the modifiers until they are set again, so they are cleared before the
        // next input.
        Desktop().Input().SetModifiers(0);
        EXPECT_EQ(pane.Selection(), std::vector<bool>(3, mode == CPV4PSGradientImportSetup::kAnyNumber))
            << "Ctrl+A selects every row only where any number may be chosen";
        // Where any number may be chosen all three rows are selected by now, so this click takes
        // row 1 out and leaves Rust and Sea. In the other mode nothing is selected and the click
        // picks row 1.
        pane.ClickRowWith(1, false, false);
        asker.m_aDeliveries.clear();
        EXPECT_EQ(pane.CloseModalPane(CPV5Pane::kResultOK), kErrNone);
        EXPECT_EQ(asker.m_aDeliveries, std::vector<std::string>{mode == CPV4PSGradientImportSetup::kAnyNumber
                                                                    ? "Rust;Sea;"
                                                                    : "$$$/Key;"})
            << mode;
    }
    // A name starting with "$$$/" is hidden in the list only: the delivery above still carries it
    // in full.
    EXPECT_TRUE(CPV4PSGradientImportPane::ShownName(S(u"$$$/Key")).IsEmpty());
    EXPECT_EQ(CPV4PSGradientImportPane::ShownName(S(u"$$")).Utf8(), "$$");

    // Cancel hands nothing over; a file that is gone is told and lists nothing.
    setup.m_File = gCFRef(Text(files / "gone.grd"));
    CPV4PSGradientImportPane pane;
    ASSERT_EQ(pane.SetupRoot(&asker, nullptr, 0), kErrNone);
    // Counted before Show, because the missing file is reported while the pane is being shown.
    // Show itself still succeeds.
    const size_t alerts = Desktop().Alerts().size();
    ASSERT_EQ(pane.Show(0, 0, int64_t(intptr_t(&setup)), &asker), kErrNone);
    EXPECT_GT(Desktop().Alerts().size(), alerts);
    EXPECT_TRUE(pane.Selection().empty());
    asker.m_aDeliveries.clear();
    EXPECT_EQ(pane.CloseModalPane(CPV5Pane::kResultCancel), kErrNone);
    EXPECT_TRUE(asker.m_aDeliveries.empty());
}

TEST_F(GradientPanes, TheEditorAndTheControlLoadAGradientFromAFile)
{
    ScratchFolder files;
    CPVGradient dusk;
    AddColour(dusk, 0.2f, 1, 0, 0);
    AddColour(dusk, 0.7f, 0, 0, 1);
    const std::string path = files / "Dusk.pvgr";
    ASSERT_EQ(CPV4GradientCollectionPane::SaveToLibraryFile(dusk, gCFRef(Text(path))), kErrNone);

    CPV4GradientPane editor;
    Open(editor);
    Desktop().Dialogs().QueueChoice(path);
    (void)editor.PopupMenuItemSelected(CPV4GradientPane::kTitlebarMenu, CPV4GradientPane::kStrLoadFromFile);
    ASSERT_EQ(editor.Edit().Count(CGradientEdit::kColourTrack), 2);
    // The editor opens with two colour points anyway, so it is the name that proves the file was
    // loaded.
    EXPECT_EQ(editor.Edit().Gradient().m_Name.Utf8(), "Dusk");
    EXPECT_EQ(Current().m_aColourPoints.GetSize(), 0) << "the editor's copy changes, the current gradient waits for OK";
    // Cancel keeps the current gradient empty, so what is found below can only come from the
    // control.
    EXPECT_EQ(editor.CloseModalPane(CPV5Pane::kResultCancel), kErrNone);

    CPV4GradientControl control;
    Desktop().Dialogs().QueueChoice(path);
    (void)control.PopupMenuItemSelected(CPV4GradientControl::kMenuList, CPV4GradientControl::kItemLoad);
    // The control has no working copy and no OK: loading a file makes it the current gradient
    // directly.
    EXPECT_EQ(Current().m_Name.Utf8(), "Dusk");
    EXPECT_EQ(Current().m_aColourPoints.GetSize(), 2);
}

} // namespace
