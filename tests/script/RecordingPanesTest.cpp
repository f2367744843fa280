// The recording panes: Record Script's pane starts a recording and shows
// the recording strip, whose buttons pause, resume and save it; the save
// pane puts the name, author and comment in the script it writes, and
// throws a recording away only once the user has said so.
#include "platform/headless/HeadlessBackend.h"
#include "script/CPV3ScriptRecordControls.h"
#include "script/CPV3ScriptRecorder.h"
#include "script/CPV3ScriptSaver.h"
#include "script/CScriptManager.h"
#include "text/CTxWidget.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CStringPrompt.h"
#include "ui/CUIScriptHost.h"
#include "ui/CPV5PanelFactory.h"
#include "ui/UiAppTest.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using Strip = CPV3ScriptRecordControls;

gCString Text(const std::string& text)
{
    gCString string;
    string.CopyStringUtf8(text);
    return string;
}

// A script file's text as ASCII (it is UTF-16; other units become '?').
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2)
        text += bytes[i + 1] == 0 ? bytes[i] : '?';
    return text;
}

TEST(RecordingStrip, EachStateHasItsButtonsCaptionPictureAndLight)
{
    struct SCase {
        int32_t state, record, save;
        uint32_t caption;
        int32_t icon, pulse;
    };
    const SCase cases[] = {
        {0, 1, 0, Strip::kStrIdle, Strip::kIconRecord, 0},
        {5, 1, 0, Strip::kStrIdle, Strip::kIconRecord, 0},
        {9, 1, 0, Strip::kStrIdle, Strip::kIconRecord, 0},
        {1, 1, 1, Strip::kStrRecording, Strip::kIconPause, 0},
        {2, 1, 1, Strip::kStrPaused, Strip::kIconRecordPaused, 1},
        {3, 0, 0, Strip::kStrPlaying, Strip::kIconRecord, 0},
        {4, 0, 0, Strip::kStrPlaying, Strip::kIconRecord, 0},
        {6, 0, 0, Strip::kStrPlaying, Strip::kIconRecord, 0},
        {7, 0, 0, Strip::kStrPlaying, Strip::kIconRecord, 0},
        {8, -1, -1, Strip::kStrIdle, Strip::kIconRecord, -1},
        {-1, -1, -1, Strip::kStrIdle, Strip::kIconRecord, -1},
    };
    for (const SCase& c : cases) {
        const Strip::SStateLook look = Strip::LookForState(c.state);
        EXPECT_EQ(look.nRecord, c.record) << c.state;
        EXPECT_EQ(look.nSave, c.save) << c.state;
        EXPECT_EQ(look.nCaption, c.caption) << c.state;
        EXPECT_EQ(look.nIcon, c.icon) << c.state;
        EXPECT_EQ(look.nPulse, c.pulse) << c.state;
    }
}

TEST(RecordingStart, TheExplanationBreaksAtEachAtAndTheChoiceSetsTheFlags)
{
    EXPECT_EQ(CPV3ScriptRecorder::ExplanationText(Text("One@two@@three")).Utf8(), "One\ntwo\n\nthree");
    EXPECT_EQ(CPV3ScriptRecorder::FeatureFlags(0), 1u);
    EXPECT_EQ(CPV3ScriptRecorder::FeatureFlags(1), 0xFFFFu);
}

// The panes in the headless program, made by the script layer's factory.
class RecordingPanesTest : public UiAppTest {
protected:
    void SetUp() override
    {
        // The program's other panes (the question before a discard) behind the script layer's.
        static CPV5PanelFactory others;
        ZER3AVAzoride::SetPanelFactory(&others);
        CScriptManager::InstallLayer();
        UiAppTest::SetUp();
    }
    void TearDown() override
    {
        UiAppTest::TearDown();
        ZER3AVAzoride::SetPanelFactory(nullptr);
        CDocument::SetScriptMaker(nullptr);
        CUIScriptHost::Install(nullptr);
    }
    static CScriptManager& Script() { return *CScriptManager::Active(); }
    // The pane of the id when it is up.
    template <class TPane>
    TPane* Shown(int32_t panelID)
    {
        CUIPanel* panel = UI().GetPanel(panelID, nullptr, 0, nullptr);
        return panel && panel->Visible() ? dynamic_cast<TPane*>(panel) : nullptr;
    }
    // A click on the pane's control, as the control reports one.
    static int Click(CPV5Pane& pane, uint32_t id)
    {
        gCPoint point{1, 1};
        CPV3Control* control = pane.GetControl(int32_t(id));
        EXPECT_NE(control, nullptr) << id;
        return control ? pane.ProcessData(CPV2Control::kDataClick, control, int64_t(intptr_t(&point)), 1) : -1;
    }
    static std::string CaptionOf(const CPV5Pane& pane, uint32_t id)
    {
        auto* text = pane.Content() ? dynamic_cast<CTxWidget*>(pane.Content()->FindByID(id)) : nullptr;
        return text ? text->String().Utf8() : std::string("(none)");
    }
    static int32_t ActiveOf(CPV5Pane& pane, uint32_t id)
    {
        CPV3Control* control = pane.GetControl(int32_t(id));
        return control ? control->Active() : -1;
    }
    // Record Script's pane accepted, the fixed-size choice ticked or not.
    void StartFromThePane(bool fixedSize)
    {
        ASSERT_EQ(UI().ExecuteCommand(Strip::kCmdRecordScript, 0), kErrNone);
        auto* start = Shown<CPV3ScriptRecorder>(CPV3ScriptRecorder::kPanelID);
        ASSERT_NE(start, nullptr) << "Record Script showed no pane";
        auto* toggle = dynamic_cast<CPV4ToggleControl*>(start->GetControl(int32_t(CPV3ScriptRecorder::kFixedSize)));
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->State(), 0);
        if (fixedSize)
            toggle->Flip();
        ASSERT_EQ(start->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    }
    platform::HeadlessDialogs& Dialogs() { return Desktop().Dialogs(); }
};

TEST_F(RecordingPanesTest, RecordScriptsPaneStartsARecordingWithItsFlagsAndShowsTheStrip)
{
    for (bool fixedSize : {false, true}) {
        SCOPED_TRACE(fixedSize ? "fixed size" : "plain");
        StartFromThePane(fixedSize);
        EXPECT_EQ(Script().State(), CScriptManager::eScriptRecording);
        EXPECT_EQ(Script().Header().nFeatureFlags, fixedSize ? 0xFFFFu : 1u);
        Strip* strip = Shown<Strip>(Strip::kPanelID);
        ASSERT_NE(strip, nullptr) << "no recording strip";
        EXPECT_EQ(strip->ShownState(), CScriptManager::eScriptRecording);
        EXPECT_EQ(CaptionOf(*strip, Strip::kStateCaption), "Recording");
        EXPECT_EQ(ActiveOf(*strip, Strip::kSaveButton), 1);

        // The record button pauses and resumes.
        ASSERT_EQ(Click(*strip, Strip::kRecordButton), kErrHandled);
        EXPECT_EQ(Script().State(), CScriptManager::eScriptRecordPaused);
        EXPECT_EQ(CaptionOf(*strip, Strip::kStateCaption), "Recording paused");
        ASSERT_EQ(Click(*strip, Strip::kRecordButton), kErrHandled);
        EXPECT_EQ(Script().State(), CScriptManager::eScriptRecording);
        ASSERT_EQ(Script().StopRecording(0), kErrNone);
        EXPECT_EQ(strip->ShownState(), CScriptManager::eScriptIdle);
        EXPECT_EQ(ActiveOf(*strip, Strip::kSaveButton), 0);
    }
    // Cancel starts nothing; with nothing recorded the strip's record button leads to the pane again.
    ASSERT_EQ(UI().ExecuteCommand(Strip::kCmdRecordScript, 0), kErrNone);
    auto* start = Shown<CPV3ScriptRecorder>(CPV3ScriptRecorder::kPanelID);
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->CloseModalPane(CPV5Pane::kResultCancel), kErrNone);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptIdle);
    EXPECT_EQ(Shown<CPV3ScriptRecorder>(CPV3ScriptRecorder::kPanelID), nullptr);
    ASSERT_EQ(Click(*Shown<Strip>(Strip::kPanelID), Strip::kRecordButton), kErrHandled);
    EXPECT_NE(Shown<CPV3ScriptRecorder>(CPV3ScriptRecorder::kPanelID), nullptr);
}

TEST_F(RecordingPanesTest, TheSavePaneWritesItsFieldsIntoTheScriptWhereTheUserChooses)
{
    StartFromThePane(false);
    ASSERT_EQ(Script().Script(u"Marker"), kErrNone);
    ASSERT_EQ(Click(*Shown<Strip>(Strip::kPanelID), Strip::kSaveButton), kErrHandled);
    auto* saver = Shown<CPV3ScriptSaver>(CPV3ScriptSaver::kPanelID);
    ASSERT_NE(saver, nullptr) << "Save showed no pane";
    EXPECT_EQ(saver->OpenReason(), 0);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptRecordPaused) << "the recording ran on behind the pane";

    using S = CPV3ScriptSaver;
    const auto field = [&](uint32_t id) {
        CWidget* holder = saver->Content()->FindByID(id == S::kCommentText ? S::kCommentArea : S::kNameGroup);
        auto* text = holder ? dynamic_cast<CTxWidget*>(holder->FindByID(id)) : nullptr;
        return text ? text->String().Utf8() : std::string("(none)");
    };
    EXPECT_EQ(field(S::kNameText), "Click to name the script");
    // A click on the name asks for it in a prompt, which starts with a name to type over.
    ASSERT_EQ(Click(*saver, S::kNameText), kErrHandled);
    auto* prompt = Shown<CStringPrompt>(CStringPrompt::kPanelID);
    ASSERT_NE(prompt, nullptr) << "the name field opened no prompt";
    ASSERT_EQ(prompt->CloseModalPane(CPV5Pane::kResultCancel), kErrNone);
    ASSERT_EQ(saver->SetName(Text("Harbour"), 1, 1), kErrNone);
    EXPECT_EQ(field(S::kNameText), "Harbour");
    ASSERT_EQ(saver->SetName(gCString(), 1, 1), kErrNone);
    EXPECT_EQ(field(S::kNameText), "Click to name the script") << "an empty name lost its hint";
    EXPECT_TRUE(saver->Name().IsEmpty());
    ASSERT_EQ(saver->SetName(Text("Harbour"), 1, 1), kErrNone);
    ASSERT_EQ(saver->SetAuthor(Text("Ada"), 1, 1), kErrNone);
    EXPECT_EQ(field(S::kAuthorText), "By Ada");
    EXPECT_EQ(S::AuthorText(gCString()).Utf8(), "Click to add the author");
    ASSERT_EQ(saver->SetComment(Text(std::string(300, 'c')), 1, 1), kErrNone);
    EXPECT_EQ(saver->Comment().Length(), S::kMaxComment);
    ASSERT_EQ(saver->SetComment(Text("Boats at dusk"), 1, 1), kErrNone);
    EXPECT_EQ(field(S::kCommentText), "Boats at dusk");

    // A cancelled choice of file keeps the recording, paused, and the pane.
    Dialogs().QueueCancel();
    ASSERT_EQ(saver->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptRecordPaused);
    ASSERT_EQ(Shown<S>(S::kPanelID), saver);

    const fs::path target = fs::path(m_Folders.Path()) / "harbour.pvscript";
    Dialogs().QueueChoice(target.string());
    ASSERT_EQ(saver->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptIdle);
    EXPECT_EQ(Shown<S>(S::kPanelID), nullptr);
    ASSERT_FALSE(Dialogs().AskedDialogs().empty());
    EXPECT_EQ(Dialogs().AskedDialogs().back().suggestedName.rfind("Harbour", 0), 0u);
    ASSERT_TRUE(fs::exists(target));
    const std::string text = FileText(target.string());
    for (const char* line : {"Script Name: \"Harbour\"", "Author Name: \"Ada\"", "Comment: \"Boats at dusk\"",
                             "CommandID: Marker"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " is not in the script";
}

TEST_F(RecordingPanesTest, ClosingTheStripAsksWhetherToDiscardTheRecording)
{
    for (int64_t answer : {CPV3ScriptSaver::kAnswerKeepRecording, CPV3ScriptSaver::kAnswerDiscard}) {
        SCOPED_TRACE(answer);
        if (Script().State() == CScriptManager::eScriptIdle)
            StartFromThePane(false);
        const std::string temp = Script().TempRecordPath().Utf8();
        ASSERT_TRUE(fs::exists(temp));
        Strip* strip = Shown<Strip>(Strip::kPanelID);
        ASSERT_NE(strip, nullptr);
        ASSERT_EQ(Click(*strip, uint32_t(CPV5Pane::kCloseButtonID)), kErrHandled);
        auto* saver = Shown<CPV3ScriptSaver>(CPV3ScriptSaver::kPanelID);
        ASSERT_NE(saver, nullptr);
        EXPECT_EQ(saver->OpenReason(), CPV3ScriptSaver::kClosedWhileRecording);
        EXPECT_EQ(Script().State(), CScriptManager::eScriptRecordPaused);

        // Cancel asks; the pane waits for the answer.
        ASSERT_EQ(saver->CloseModalPane(CPV5Pane::kResultCancel), kErrNone);
        auto* question = Shown<CPV3YesNoDialog>(CPV3YesNoDialog::kPanelID);
        ASSERT_NE(question, nullptr) << "Cancel threw the recording away without asking";
        EXPECT_EQ(question->DialogID(), CPV3ScriptSaver::kDiscardQuestion);
        EXPECT_EQ(Shown<CPV3ScriptSaver>(CPV3ScriptSaver::kPanelID), saver);
        ASSERT_EQ(saver->ProcessData(CPV3YesNoDialog::kDataAnswer, static_cast<gCCmdTarget*>(question), answer, 1),
                  kErrNone);
        question->Hide(0, 1, 0);
        EXPECT_EQ(Shown<CPV3ScriptSaver>(CPV3ScriptSaver::kPanelID), nullptr);
        if (answer == CPV3ScriptSaver::kAnswerKeepRecording) {
            EXPECT_EQ(Script().State(), CScriptManager::eScriptRecording);
            EXPECT_NE(Shown<Strip>(Strip::kPanelID), nullptr) << "going on recording took the strip away";
        } else {
            EXPECT_EQ(Script().State(), CScriptManager::eScriptIdle);
            EXPECT_FALSE(fs::exists(temp)) << "the discarded recording's file stayed";
            EXPECT_EQ(Shown<Strip>(Strip::kPanelID), nullptr) << "the closed strip came back";
        }
    }
}

} // namespace
