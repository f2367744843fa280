// The manager's panes by panel id, ShowPanel, the file and document
// commands, closing a document and the save prompt's outcome.
#include "UITestKit.h"
#include "app/CHFMApp.h"
#include "ui/PanelIDs.h"

namespace {

// Runs the manager with a factory of fake panes that write what happens to them into one log, as
// "show 2000 77", "hide 2000 79" or "deleted 2000". Tests compare that log, the errors noted by
// the application and the documents held by the backbone.
class ShowPanelTest : public UIFixture {
protected:
    void SetUp() override
    {
        UIFixture::SetUp();
        // The factory is set through the class, not through m_pUI, and only once the base fixture
        // is up.
        ZER3AVAzoride::SetPanelFactory(&m_Factory);
    }
    // The third argument 0 means look up without creating, so this gives null for a pane that was
    // not made or was removed. The cast holds because the fixture's factory makes fake panes.
    FakePanel* Panel(int32_t id) { return static_cast<FakePanel*>(m_pUI->GetPanel(id, nullptr, 0, nullptr)); }
    std::vector<std::string>& Log() { return m_Factory.m_aLog; }
    // Replaces the whole list. Each entry is a document's id and its modified mark: {{1, 1}, {2,
    // 0}} is a modified document 1 and an unmodified document 2.
    void Documents(std::initializer_list<DocumentsBackbone::SDoc> docs) { m_Backbone.m_aDocs = docs; }

    FakeFactory m_Factory;
};

TEST_F(ShowPanelTest, GetPanelWithCreateMakesOnePanePerId)
{
    CUIPanel* first = m_pUI->GetPanel(2000, nullptr, 1, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_pUI->GetPanel(2000, nullptr, 1, nullptr), first);
    // CreatePanel also hands back the pane already there, which is why the factory's count stays
    // at 1.
    EXPECT_EQ(m_pUI->CreatePanel(2000, nullptr, nullptr), first);
    EXPECT_EQ(m_Factory.m_nMade, 1);
    // Without the create flag an id that has no pane yet gives null.
    EXPECT_EQ(m_pUI->GetPanel(1000, nullptr, 0, nullptr), nullptr);
}

TEST_F(ShowPanelTest, AnIdWithoutAPaneIsReportedUnderCode24)
{
    for (int32_t id : {122123, 160000}) {
        EXPECT_EQ(m_pUI->CreatePanel(id, nullptr, nullptr), nullptr);
        // ShowPanel answers kErrNone even though there is no pane; the failure is seen only in the
        // application's list of errors.
        EXPECT_EQ(m_pUI->ShowPanel(id, 0, nullptr, 0, 1, nullptr), kErrNone);
    }
    // Four calls leave two errors, one for each id, so the pair of calls for an id reports the
    // missing pane once.
    ASSERT_EQ(m_pApp->m_aErrors.size(), 2u);
    EXPECT_EQ(m_pApp->m_aErrors[0].first, kErrCreateObject);
    EXPECT_EQ(m_pUI->PanelCount(), 0);
}

TEST_F(ShowPanelTest, ShowPanelShowsWithTheValueAndTheManagerAsTarget)
{
    ASSERT_EQ(m_pUI->ShowPanel(2000, 77, nullptr, 0, 1, nullptr), kErrNone);
    EXPECT_EQ(Log(), (std::vector<std::string>{"show 2000 77"}));
    EXPECT_EQ(Panel(2000)->m_pTarget, m_pUI.get());
    // Shown again without toggle: nothing changes.
    m_pUI->ShowPanel(2000, 78, nullptr, 0, 1, nullptr);
    // The value 78 is dropped as well: a pane already shown does not get a second show just to
    // receive a new value.
    EXPECT_EQ(Log().size(), 1u);
    // With toggle it hides.
    m_pUI->ShowPanel(2000, 79, nullptr, 1, 1, nullptr);
    EXPECT_EQ(Log().back(), "hide 2000 79");
}

TEST_F(ShowPanelTest, APaneWhoseShowIsUnderWayIsLeftAlone)
{
    m_pUI->GetPanel(2000, nullptr, 1, nullptr);
    // Set by hand to stand for a Show that has not returned yet. The call below asks for a toggle,
    // which would otherwise show or hide the pane and leave a line in the log.
    Panel(2000)->m_fShowing = 1;
    m_pUI->ShowPanel(2000, 0, nullptr, 1, 1, nullptr);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ShowPanelTest, AFailedShowIsReported)
{
    m_pUI->GetPanel(2000, nullptr, 1, nullptr);
    // The fake pane will answer its Show with this error. The manager reports it once and keeps
    // the pane, so the count remains 1.
    Panel(2000)->m_nAnswer = kErrGeneric;
    m_pUI->ShowPanel(2000, 0, nullptr, 0, 1, nullptr);
    ASSERT_EQ(m_pApp->m_aErrors.size(), 1u);
    EXPECT_EQ(m_pUI->PanelCount(), 1);
}

TEST_F(ShowPanelTest, WithoutAnApplicationWindowNothingIsShown)
{
    CAppBase::m_pMainWnd->DestroyWindow();
    // The global pointer is cleared after the window is destroyed, so that nothing reaches the
    // dead window through it.
    CAppBase::m_pMainWnd = nullptr;
    m_pUI->ShowPanel(2000, 0, nullptr, 0, 1, nullptr);
    EXPECT_TRUE(Log().empty());
    // The pane is not even created: the missing window is noticed before the factory is asked.
    EXPECT_EQ(m_pUI->PanelCount(), 0);
}

// A removed pane is deleted between events, never by the next show: that
// show may come from the removed pane's own handler, still under way.
TEST_F(ShowPanelTest, ARemovedPaneIsDeletedLaterAndMadeAfreshNextTime)
{
    m_pUI->ShowPanel(2000, 0, nullptr, 0, 1, nullptr);
    CUIPanel* first = Panel(2000);
    // Removal takes the pane out of the lookup at once but leaves the object alive, so no
    // "deleted" line has been logged yet.
    m_pUI->RemovePanel(first);
    EXPECT_EQ(Panel(2000), nullptr);
    EXPECT_EQ(Log().back(), "show 2000 0");
    // A second pane is made for the id while the first still waits for its deletion; both exist
    // until the next step.
    m_pUI->ShowPanel(2000, 1, nullptr, 0, 1, nullptr);
    EXPECT_EQ(Log(), (std::vector<std::string>{"show 2000 0", "show 2000 1"}));
    // From here on the pointer in first is dead and must not be used.
    m_pUI->DeleteRemovedPanels();
    EXPECT_EQ(Log(), (std::vector<std::string>{"show 2000 0", "show 2000 1", "deleted 2000"}));
    EXPECT_EQ(m_Factory.m_nMade, 2);
}

// One command with its argument and the log line that it should leave last.
struct SCommandCase {
    uint32_t nCommand;
    int64_t nArgument;
    const char* pShown;
};

TEST_F(ShowPanelTest, CommandsShowTheirPanes)
{
    Documents({{1, 0}});
    // The rows share one manager and run in order: the documents pane is shown by the third row,
    // so the same command hides it in the fourth.
    const SCommandCase cases[] = {{cidPV3Commands::kCmdFileNew, 0, "show 2000 0"},
                                  {cidPV3Commands::kCmdShowSavePrompt, 3, "show 1000 3"},
                                  {cidPV3Commands::kCmdDocumentsPanel, 0, "show 155600 0"},
                                  {cidPV3Commands::kCmdDocumentsPanel, 0, "hide 155600 0"}};
    uint32_t count = 0;
    for (const SCommandCase& c : cases) {
        m_pUI->ExecuteCommand(c.nCommand, c.nArgument);
        EXPECT_EQ(Log().back(), c.pShown);
        // Each command counts once, whether it shows a pane or hides it.
        EXPECT_EQ(m_pUI->CommandCount(), ++count);
    }
}

TEST_F(ShowPanelTest, ThePanesOfLivePaintingExistOnlyWhileTheFeatureIsOn)
{
    // The switch is static and would stay on for the tests that follow; the destructor turns it
    // off however this test ends.
    struct SRestore {
        ~SRestore() { CHFMApp::SetPaintLinkEnabled(0); }
    } restore;
    const int32_t collaboration[] = {PanelID::kFriends, PanelID::kAccountInfo, PanelID::kNotifications,
                                     PanelID::kPaintSession, PanelID::kCollab};
    // Creation itself is refused while the feature is off, so no caller can get hold of such a
    // pane by its id.
    for (int32_t id : collaboration)
        EXPECT_EQ(m_pUI->CreatePanel(id, nullptr, nullptr), nullptr) << id;
    // Their commands do nothing meanwhile.
    m_pUI->ExecuteCommand(3001000364u, 0); // Coop Friends List
    EXPECT_TRUE(Log().empty());
    // The command stays silent, unlike ShowPanel for an id without a pane, which notes an error.
    EXPECT_TRUE(m_pApp->m_aErrors.empty());
    CHFMApp::SetPaintLinkEnabled(1);
    for (int32_t id : collaboration)
        EXPECT_NE(m_pUI->CreatePanel(id, nullptr, nullptr), nullptr) << id;
    // The loop above created the panes without showing them, so this line in the log comes from
    // the command alone.
    m_pUI->ExecuteCommand(3001000364u, 0);
    EXPECT_EQ(Log().back(), "show 160100 0");
}

TEST_F(ShowPanelTest, ACommandWhosePaneIsNotBuiltYetDoesNothing)
{
    // The factory has no pane for 160000 (the login pane): ShowPanel says
    // so, the command that asks for it is silent.
    CHFMApp::SetPaintLinkEnabled(1);
    m_pUI->ExecuteCommand(3001000362u, 0); // Coop Log In
    CHFMApp::SetPaintLinkEnabled(0);
    // Neither an error nor an alert may reach the user, though the feature is on and the command
    // is therefore live.
    EXPECT_TRUE(m_pApp->m_aErrors.empty());
    EXPECT_TRUE(m_pDesktop->Alerts().empty());
}

TEST_F(ShowPanelTest, PaneCommandsShowTheirPaneWithTheirValueOrToggleIt)
{
    Documents({{1, 0}});
    // The value given to a command is not always the one its pane is shown with. 3001000418 and
    // 3001000406 pass theirs on, 3001000465 drops the 9 and shows with 0, and 3001000353 shows
    // with its own command id.
    const struct {
        uint32_t nCommand;
        int64_t nValue;
        const char* pShown;
    } cases[] = {
        {3001000120u, 0, "show 102000 1"},          // Show Canvas Crop/Expand Panel
        {3001000131u, 0, "show 113001 0"},          // Toggle Layer Panel
        {3001000131u, 0, "hide 113001 0"},
        {3001000353u, 0, "show 155300 3001000353"}, // Manage Guide Set
        {3001000418u, 6, "show 1000 6"},            // CID_ShowSavePrompt
        {3001000465u, 9, "show 151010 0"},          // CID_ShowGradientCollection
        {3001000406u, 4, "show 155900 4"},          // CID_SpecificLayerEffects
    };
    for (const auto& c : cases) {
        m_pUI->ExecuteCommand(c.nCommand, c.nValue);
        // Stops the test before back() is called on an empty log, which would be undefined.
        ASSERT_FALSE(Log().empty());
        EXPECT_EQ(Log().back(), c.pShown) << c.nCommand;
    }
}

TEST_F(ShowPanelTest, EveryPanelIdIsDistinct)
{
    // The list is kept by hand: a new panel id is covered only once it is added here.
    const int32_t ids[] = {
        PanelID::kSavePrompt, PanelID::kNewFile, PanelID::kStringPrompt, PanelID::kResize, PanelID::kCustomColour,
        PanelID::kBusy, PanelID::kProgress, PanelID::kPodToolPicker, PanelID::kPreciseColour, PanelID::kLayers,
        PanelID::kTracing, PanelID::kSwatches, PanelID::kFloatingStickerSheet, PanelID::kSprayVariant, PanelID::kBlur, PanelID::kContrast,
        PanelID::kNoise, PanelID::kUnmatte, PanelID::kFloatingColourPicker, PanelID::kPodColourPicker,
        PanelID::kStencils, PanelID::kStickers, PanelID::kReferences, PanelID::kCustomPickers, PanelID::kCanvas,
        PanelID::kGrain, PanelID::kKeyboardShortcuts, PanelID::kYesNoDialog, PanelID::kAssignShortcut,
        PanelID::kShadowEdit, PanelID::kPreferences, PanelID::kAbout, PanelID::kCanvasMover, PanelID::kNews,
        PanelID::kAddPreset, PanelID::kCustomPresetIcon, PanelID::kDropDialog, PanelID::kStickerCreator,
        PanelID::kPSBrushImport, PanelID::kPackageInstaller, PanelID::kPackageCreator, PanelID::kInstalledPackages,
        PanelID::kMLStringPrompt, PanelID::kScriptRecordControls, PanelID::kScriptRecorder, PanelID::kScriptPlayer,
        PanelID::kPlaybackControls, PanelID::kScriptSaver, PanelID::kFloatingPreciseColour, PanelID::kScriptInput,
        PanelID::kToolSettings, PanelID::kGradient, PanelID::kToolbox, PanelID::kPointInput,
        PanelID::kCanvasControls, PanelID::kAddToCategory, PanelID::kPatterns, PanelID::kPSGradientImport,
        PanelID::kGradientCollection, PanelID::kStylusProperties, PanelID::kStylusControl,
        PanelID::kLayerCanvasControls, PanelID::kSymmetryPuck, PanelID::kSampleCollection, PanelID::kFontPicker,
        PanelID::kAgreement, PanelID::kGuides, PanelID::kPerspective, PanelID::kGuideSetManager,
        PanelID::kBitmapBrushDesigner, PanelID::kDocuments, PanelID::kFloatingToolPicker, PanelID::kBrushBitmaps,
        PanelID::kPresets, PanelID::kLayerEffects, PanelID::kWarpTool, PanelID::kTransform, PanelID::kLogin,
        PanelID::kFriends, PanelID::kAccountInfo, PanelID::kActions, PanelID::kActionRecorder,
        PanelID::kActionRecordControls, PanelID::kNotifications, PanelID::kPaintSession, PanelID::kCollab};
    std::vector<int32_t> sorted(std::begin(ids), std::end(ids));
    // Sorting puts equal ids side by side, where adjacent_find sees them, and it is also what the
    // binary search below relies on.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // The one adjustment id without a pane is none of them.
    EXPECT_FALSE(std::binary_search(sorted.begin(), sorted.end(), ZER3AVAzoride::kPanelNoPane));
}

TEST_F(ShowPanelTest, NextAndPreviousDocumentCycleTheList)
{
    m_pUI->ExecuteCommand(cidPV3Commands::kCmdNextDocument, 0);
    m_pUI->ExecuteCommand(cidPV3Commands::kCmdPreviousDocument, 0);
    // The backbone notes one entry per request, 0 for the next document and 1 for the previous
    // one.
    EXPECT_EQ(m_Backbone.m_aCycles, (std::vector<int32_t>{0, 1}));
}

TEST_F(ShowPanelTest, ClosingAModifiedDocumentAsksFirstUnlessForced)
{
    Documents({{1, 1}, {2, 0}});
    m_pUI->ExecuteCommand(cidPV3Commands::kCmdFileClose, 0);
    // The prompt is shown with follow-up 6, and both documents stay open while it waits for its
    // answer.
    EXPECT_EQ(Log().back(), "show 1000 6");
    EXPECT_EQ(m_Backbone.IDs(), (std::vector<int32_t>{1, 2}));
    // With 1 the close is forced: document 1 goes although it is modified, and no answer is
    // needed.
    m_pUI->DoFileClose(1);
    EXPECT_EQ(m_Backbone.IDs(), (std::vector<int32_t>{2}));
    // Not modified: closed at once.
    Documents({{1, 0}, {2, 0}});
    // With 0 the modified mark decides, and an unmodified document closes without a prompt.
    m_pUI->DoFileClose(0);
    EXPECT_EQ(m_Backbone.IDs(), (std::vector<int32_t>{2}));
}

TEST_F(ShowPanelTest, QuitAsksWithFollowUpZeroWhenAnyDocumentIsModified)
{
    // The modified document is the second one, so a check of the first alone would let the quit
    // through.
    Documents({{1, 0}, {2, 1}});
    m_pUI->ExecuteCommand(cidPV3Commands::kCmdQuit, 0);
    EXPECT_EQ(Log().back(), "show 1000 0");
    // The quit waits for the prompt's answer instead of going on behind it.
    EXPECT_EQ(m_pDesktop->QuitCalled(), false);
    Documents({{1, 0}, {2, 0}});
    m_pUI->ExecuteCommand(cidPV3Commands::kCmdQuit, 0);
    EXPECT_EQ(m_pDesktop->QuitCalled(), true);
}

// The reply and follow-up number sent to the manager, then what should be true afterwards: whether
// it quits, the modified mark of document 1 and the last line of the log.
struct SReplyCase {
    int nReply;
    int32_t nFollowUp;
    bool fQuits;
    int32_t fModifiedAfter;
    const char* pShown; // the last pane shown, "" for none
};

class SavePromptReplyTest : public ShowPanelTest, public ::testing::WithParamInterface<SReplyCase> {};

TEST_P(SavePromptReplyTest, RunsItsFollowUp)
{
    const SReplyCase& c = GetParam();
    Documents({{1, 1}});
    // Sends the reply without a real prompt or a pointer to the manager, which has to pick it up
    // and run the follow-up.
    gCCmdTarget::SetUIData(c.nReply, nullptr, c.nFollowUp);
    EXPECT_EQ(m_pDesktop->QuitCalled(), c.fQuits);
    EXPECT_EQ(m_Backbone.Modified(1), c.fModifiedAfter);
    // An empty log is turned into "" first, as back() needs at least one entry.
    EXPECT_EQ(Log().empty() ? std::string() : Log().back(), c.pShown);
}

// Follow-up 0 quits after saving or discarding, 2 goes on to pane 2000, and 6 after saving shows
// nothing. The mark of document 1 is cleared only when discarding leads to a quit; discarding
// before a new file leaves it at 1. A cancelled prompt drops the follow-up altogether.
INSTANTIATE_TEST_SUITE_P(Replies, SavePromptReplyTest,
                         ::testing::Values(SReplyCase{ZER3AVAzoride::kDataSavedAll, 0, true, 1, ""},
                                           SReplyCase{ZER3AVAzoride::kDataDiscardedLast, 0, true, 0, ""},
                                           SReplyCase{ZER3AVAzoride::kDataDiscardedLast, 2, false, 1, "show 2000 0"},
                                           SReplyCase{ZER3AVAzoride::kDataSavedAll, 2, false, 1, "show 2000 0"},
                                           SReplyCase{ZER3AVAzoride::kDataSavedAll, 6, false, 1, ""},
                                           SReplyCase{ZER3AVAzoride::kDataSaveCancelled, 0, false, 1, ""}));

TEST_F(ShowPanelTest, ACancelledPromptClearsThePreferencesMarkOfTheQuit)
{
    Documents({{1, 0}});
    // Nothing is modified, so the quit goes ahead without a prompt and sets the mark to 1. The
    // cancel is then sent by hand and must bring it back to 0.
    m_pUI->ExecuteCommand(cidPV3Commands::kCmdQuit, 0);
    EXPECT_EQ(m_pUI->PrefsWrittenForQuit(), 1);
    gCCmdTarget::SetUIData(ZER3AVAzoride::kDataSaveCancelled, nullptr, 0);
    EXPECT_EQ(m_pUI->PrefsWrittenForQuit(), 0);
}

} // namespace
