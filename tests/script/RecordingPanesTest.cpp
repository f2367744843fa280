// The recording panes: Record Script's pane starts a recording and shows
// the recording strip, whose buttons pause, resume and save it and add note
// boxes and highlights to it; the save pane puts the name, author and
// comment in the script it writes, and throws a recording away only once
// the user has said so.
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/CTabletPoint.h"
#include "platform/headless/HeadlessBackend.h"
#include "script/BubbleEditorGeometry.h"
#include "script/CPV3BubbleAnnotationEditor.h"
#include "script/CPV3BubbleAnnotationPane.h"
#include "script/CPV3SpotlightAnnotationEditor.h"
#include "script/CPV3ScriptRecordControls.h"
#include "script/CPV3ScriptRecorder.h"
#include "script/CPV3ScriptSaver.h"
#include "script/CPV6ActionRecorderPane.h"
#include "script/CPV6ActionsPane.h"
#include "collections/CPV3ResourceCollection.h"
#include "text/CTextList.h"
#include "text/CTxEdWidget.h"
#include "ui/CPV3MenuManager.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3PushButton.h"
#include "script/CScriptManager.h"
#include "text/CRichTextWidget.h"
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

TEST(RecordingStrip, NotesAndHighlightsAreOfferedOnlyWhileRecording)
{
    // Paused keeps what was offered; playing and idle offer nothing.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0}, {1, 1}, {2, -1}, {3, 0}, {5, 0}, {7, 0}, {8, -1}};
    for (const auto& [state, annotate] : cases)
        EXPECT_EQ(Strip::LookForState(state).nAnnotate, annotate) << state;
}

// Actions are played and recorded only while the painting's script neither
// records, plays nor waits; a paused recording allows both.
TEST(ActionsPane, ActionsAreOffWhileAScriptRecordsPlaysOrWaits)
{
    const std::pair<int32_t, int> cases[] = {{0, 1}, {1, 0}, {2, 1}, {3, 0}, {4, 0}, {5, 1},
                                             {6, 0}, {7, 0}, {8, 0}, {9, 1}, {-1, 1}};
    for (const auto& [state, active] : cases)
        EXPECT_EQ(CPV6ActionsPane::ActiveInState(state), active) << state;
}

// The note editor's tail handle snaps to the side it is dragged near and
// refuses the inside of the box; a short box has no room on its sides.
TEST(NoteEditorShape, TheTailSnapsToTheSidesAndTheGripsWidenTwice)
{
    namespace g = BubbleEditorGeometry;
    struct SCase {
        gCPoint wanted, root;
        bool taken;
        int32_t side;
        gCPoint place;
    };
    const SCase cases[] = {
        {{150, 150}, {300, 300}, false, -1, {}},        // inside the box
        {{20, 100}, {300, 300}, true, 1, {10, 100}},    // left
        {{20, 20}, {300, 300}, false, -1, {}},          // a corner
        {{290, 260}, {300, 300}, false, -1, {}},        // the right side's far corner
        {{290, 120}, {300, 300}, true, 3, {260, 120}},  // right
        {{280, 10}, {300, 300}, false, -1, {}},         // top, past the corner band
        {{240, 10}, {300, 300}, true, 0, {220, 10}},    // top, kept clear of the corner
        {{20, 300}, {300, 300}, false, -1, {}},         // bottom-left corner
        {{60, 295}, {300, 300}, true, 2, {60, 260}},    // bottom
        {{20, 60}, {300, 120}, false, -1, {}},          // a left side too short
        {{60, 100}, {300, 120}, true, 2, {60, 80}},     // while the bottom takes it
    };
    for (const SCase& c : cases) {
        gCPoint place{-1, -1};
        int32_t side = -1;
        EXPECT_EQ(g::SnapTail(c.wanted, c.root, place, side), c.taken) << c.wanted.x << "," << c.wanted.y;
        EXPECT_EQ(side, c.side) << c.wanted.x << "," << c.wanted.y;
        if (c.taken)
            EXPECT_TRUE(place.x == c.place.x && place.y == c.place.y) << place.x << "," << place.y;
    }
    // The handle's middle at x = 150 on the bottom of a root 300 wide is halfway along.
    EXPECT_FLOAT_EQ(g::TailPosition({135, 260}, 2, {300, 300}), 0.5f);
    EXPECT_FLOAT_EQ(g::TailPosition({10, 10}, 1, {300, 300}), 0.0f);
    EXPECT_FLOAT_EQ(g::TailPosition({0, 0}, 7, {300, 300}), g::kDefaultTailPosition);
    EXPECT_EQ(g::WidthAfterGripDrag(300, 100), 500);
    EXPECT_EQ(g::WidthAfterGripDrag(600, 100), g::kMaxWidth);
    EXPECT_EQ(g::WidthAfterGripDrag(300, -80), g::kMinWidth);
    // A handle on the right of a box that became too short goes to the bottom.
    gCPoint place{260, 60};
    int32_t side = 3;
    EXPECT_TRUE(g::FollowResize({300, 128}, place, side));
    EXPECT_EQ(side, 2);
    EXPECT_EQ(place.y, 128 - 40);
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
    // The strip's note button pressed while recording: the editor it opened.
    CPV3BubbleAnnotationEditor* OpenNoteEditor(uint32_t button)
    {
        Strip* strip = Shown<Strip>(Strip::kPanelID);
        EXPECT_NE(strip, nullptr);
        if (!strip)
            return nullptr;
        EXPECT_EQ(ActiveOf(*strip, button), 1);
        EXPECT_EQ(Click(*strip, button), kErrHandled);
        EXPECT_EQ(Script().State(), CScriptManager::eScriptRecordPaused) << "the recording ran on behind the editor";
        return Shown<CPV3BubbleAnnotationEditor>(CPV3BubbleAnnotationEditor::kPanelID);
    }
    std::vector<CPV3BubbleAnnotationPane*> NoteBoxes()
    {
        std::vector<CPV3BubbleAnnotationPane*> boxes;
        for (CUIPanel* panel : UI().Panels())
            if (auto* box = dynamic_cast<CPV3BubbleAnnotationPane*>(panel); box && box->Visible())
                boxes.push_back(box);
        return boxes;
    }
    static size_t Count(const std::string& text, const std::string& part)
    {
        size_t count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }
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

// A note that does not wait is recorded with its text, size and tail and
// shown at once as the replay shows it; one that waits is only recorded
// (id -1); a cancelled editor records nothing. The recording goes on after
// each, unless it was paused as the button was pressed.
TEST_F(RecordingPanesTest, TheStripsNoteButtonsRecordNotesAndResumeTheRecording)
{
    StartFromThePane(false);
    const std::string temp = Script().TempRecordPath().Utf8();
    CPV3BubbleAnnotationEditor* editor = OpenNoteEditor(Strip::kNoteButton);
    ASSERT_NE(editor, nullptr) << "the note button opened no editor";
    ASSERT_NE(editor->Editor(), nullptr);
    EXPECT_EQ(editor->Editor()->Text().Utf8(), "Type your note here.");
    EXPECT_EQ(editor->TailSide(), 2) << "a new note's tail starts at the bottom";
    EXPECT_FALSE(editor->MoveTail({editor->Width() / 2, 60})) << "the tail went inside the box";
    editor->DragGrip(100);
    EXPECT_EQ(editor->Width(), BubbleEditorGeometry::kDefaultWidth + 200);
    ASSERT_EQ(editor->Editor()->SetText(Text("Look at the \"boats\""), 0), kErrNone);
    ASSERT_EQ(editor->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptRecording);
    const std::vector<CPV3BubbleAnnotationPane*> boxes = NoteBoxes();
    ASSERT_EQ(boxes.size(), 1u) << "the note was not shown";
    EXPECT_EQ(boxes[0]->Record().m_sText.Utf8(), "Look at the \"boats\"");
    EXPECT_EQ(boxes[0]->Record().m_nSide, 2);
    // The handle stayed where it was as the box widened: (255 - 50) / (520 - 100) along.
    EXPECT_NEAR(boxes[0]->Record().m_rTailPosition, 205.0f / 420.0f, 1e-5f);
    EXPECT_EQ(boxes[0]->Record().m_rWidth, float(BubbleEditorGeometry::kDefaultWidth + 200 - 80));
    const int32_t shownID = boxes[0]->Record().m_nID;
    EXPECT_GE(shownID, 0);
    boxes[0]->Dismiss(-1);

    // Waiting, from a paused recording: recorded with id -1, nothing shown, still paused.
    ASSERT_EQ(Click(*Shown<Strip>(Strip::kPanelID), Strip::kRecordButton), kErrHandled);
    ASSERT_EQ(Script().State(), CScriptManager::eScriptRecordPaused);
    editor = OpenNoteEditor(Strip::kWaitingNoteButton);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->Editor()->SetText(Text("Wait here"), 0), kErrNone);
    ASSERT_EQ(editor->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptRecordPaused);
    EXPECT_TRUE(NoteBoxes().empty()) << "a waiting note was shown while recording";

    // Cancelled while recording: nothing more, the recording runs again.
    ASSERT_EQ(Click(*Shown<Strip>(Strip::kPanelID), Strip::kRecordButton), kErrHandled);
    editor = OpenNoteEditor(Strip::kNoteButton);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->CloseModalPane(CPV5Pane::kResultCancel), kErrNone);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptRecording);

    const std::string text = FileText(temp);
    EXPECT_EQ(Count(text, "NoteBox(\""), 2u) << text;
    const std::string shown = "NoteBox(\"Look at the \\\"boats\\\"\", " +
                              std::to_string(BubbleEditorGeometry::kDefaultWidth + 200 - 80) + ", ";
    EXPECT_NE(text.find(shown), std::string::npos) << text;
    EXPECT_NE(text.find(", 2, 0.488095, " + std::to_string(shownID) + ")"), std::string::npos) << text;
    EXPECT_NE(text.find("NoteBox(\"Wait here\""), std::string::npos) << text;
    EXPECT_NE(text.find(", -1)"), std::string::npos) << text;
    EXPECT_EQ(text.find("Type your note"), std::string::npos) << "the cancelled note was recorded";
}

// The highlight button places a spot of radius 100 in the middle of the
// view, which confirming records; the dismiss button takes it away and
// records that too. A grip drag never makes it smaller than 50.
TEST_F(RecordingPanesTest, TheStripsHighlightButtonsRecordAndDismissAHighlight)
{
    using Editor = CPV3SpotlightAnnotationEditor;
    CCanvas* canvas = nullptr;
    gCCmdTarget::GetBackboneData(int(kCanvasItself), &canvas, sizeof canvas);
    ASSERT_TRUE(canvas && canvas->CanvasWidget());
    CCanvasHighlightOverlayManager& overlay = canvas->Highlight();
    StartFromThePane(false);
    const std::string temp = Script().TempRecordPath().Utf8();
    Strip* strip = Shown<Strip>(Strip::kPanelID);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(ActiveOf(*strip, Strip::kDismissHighlightButton), 0);
    ASSERT_EQ(Click(*strip, Strip::kHighlightButton), kErrHandled);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptRecordPaused);
    Editor* editor = Editor::Current();
    ASSERT_TRUE(editor && editor->Shown()) << "the highlight button opened no editor";
    EXPECT_FLOAT_EQ(editor->Radius(), Editor::kNewRadius);
    EXPECT_FLOAT_EQ(overlay.Radius(), Editor::kNewRadius) << "the new spot is not shown";
    // The middle of the view, on the painting.
    CTabletPoint middle;
    middle.x = float(canvas->CanvasWidget()->Width()) / 2;
    middle.y = float(canvas->CanvasWidget()->Height()) / 2;
    canvas->Translate(middle);
    EXPECT_NEAR(editor->Centre().x, middle.x, 60) << "the new spot is not in the middle";
    EXPECT_NEAR(editor->Centre().y, middle.y, 60) << "the new spot is not in the middle";
    EXPECT_FALSE(editor->SetRadius(40));
    EXPECT_FLOAT_EQ(editor->Radius(), Editor::kNewRadius);
    EXPECT_TRUE(editor->SetRadius(150));
    editor->MoveTo({200, 120});
    editor->HideEditor(1);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptRecording);
    EXPECT_FLOAT_EQ(overlay.Radius(), 150);
    EXPECT_EQ(ActiveOf(*strip, Strip::kDismissHighlightButton), 1);

    // Editing the shown spot and cancelling puts it back as it was.
    ASSERT_EQ(Click(*strip, Strip::kHighlightButton), kErrHandled);
    editor = Editor::Current();
    ASSERT_TRUE(editor && editor->Shown());
    EXPECT_FLOAT_EQ(editor->Centre().x, 200);
    EXPECT_FLOAT_EQ(editor->Radius(), 150);
    editor->MoveTo({400, 300});
    editor->ToggleColour();
    EXPECT_EQ(overlay.Colour().m_nValue, Editor::kLighten);
    editor->HideEditor(0);
    EXPECT_FLOAT_EQ(overlay.Centre().x, 200);
    EXPECT_FLOAT_EQ(overlay.Centre().y, 120);
    EXPECT_EQ(overlay.Colour().m_nValue, Editor::kDarken);

    (void)overlay.Heartbeat();
    ASSERT_EQ(Click(*strip, Strip::kDismissHighlightButton), kErrHandled);
    EXPECT_TRUE(overlay.FadingOut());
    EXPECT_EQ(ActiveOf(*strip, Strip::kDismissHighlightButton), 0);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptRecording);

    // A new spot cancelled fades out again.
    ASSERT_EQ(Click(*strip, Strip::kHighlightButton), kErrHandled);
    ASSERT_TRUE(Editor::Current() && Editor::Current()->Shown());
    (void)overlay.Heartbeat();
    Editor::Current()->HideEditor(0);
    EXPECT_TRUE(overlay.FadingOut());

    const std::string text = FileText(temp);
    EXPECT_EQ(Count(text, "\tCanvasHighlight("), 1u) << text;
    EXPECT_NE(text.find("CanvasHighlight(200, 120, 150, "), std::string::npos) << text;
    EXPECT_EQ(Count(text, "DismissCanvasHighlight()"), 1u) << text;
    Editor::Remove();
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

// Record New Action's pane offers the actions' categories, names the action and
// starts its recording on a new layer with the strip in action mode; the
// strip's Save… stores it in the category and shows it in the actions pane.
TEST_F(RecordingPanesTest, ANewActionIsRecordedIntoItsCategoryAndShownInTheActionsPane)
{
    using Pane = CPV6ActionRecorderPane;
    constexpr int32_t kActionsMenu = 100152;
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kActionsMenu, CPV6ActionsPane::kCmdRecordNewAction), 0);
    ASSERT_EQ(UI().ExecuteCommand(CPV6ActionsPane::kCmdRecordNewAction, 0), kErrNone);
    Pane* pane = Shown<Pane>(Pane::kPanelID);
    ASSERT_NE(pane, nullptr) << "Record New Action showed no pane";
    CTextList* groups = pane->GroupPopup() ? pane->GroupPopup()->List() : nullptr;
    // The actions folder itself is the first category.
    ASSERT_TRUE(groups && groups->GetCount() >= 1) << "no category is offered";
    const gCString group = groups->Text(0);
    EXPECT_EQ(pane->GroupPopup()->CurrentValueString().Utf8(), group.Utf8());
    // A name that would leave the category's folder keeps the pane up.
    ASSERT_NE(pane->NameEdit(), nullptr);
    (void)pane->NameEdit()->SetText(Text("../Wave"), 0, 0);
    (void)pane->CloseModalPane(CPV5Pane::kResultOK);
    EXPECT_EQ(Shown<Pane>(Pane::kPanelID), pane) << "a name with \"..\" was taken";
    EXPECT_EQ(Script().State(), CScriptManager::eScriptIdle);

    CLayerManager& layers = m_pManager->ActiveDocument()->Canvas().LayerManager();
    const int32_t before = layers.LayerCount();
    (void)pane->NameEdit()->SetText(Text("Wave"), 0, 0);
    ASSERT_EQ(pane->CloseModalPane(CPV5Pane::kResultOK), kErrNone);
    EXPECT_EQ(Shown<Pane>(Pane::kPanelID), nullptr);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptRecording);
    EXPECT_EQ(Script().Header().nFeatureFlags, 1u);
    EXPECT_EQ(layers.LayerCount(), before + 1) << "the action did not start on a new layer";
    Strip* strip = Shown<Strip>(Strip::kPanelID);
    ASSERT_NE(strip, nullptr) << "no recording strip";
    ASSERT_NE(strip->RecordActionData(), nullptr) << "the strip records a script";
    EXPECT_EQ(strip->RecordActionData()->m_sName.Utf8(), "Wave");
    for (uint32_t button : {Strip::kWaitingNoteButton, Strip::kNoteButton, Strip::kHighlightButton})
        EXPECT_EQ(ActiveOf(*strip, button), 0) << "an action offers notes: " << button;
    // While it records no other action starts.
    EXPECT_EQ(CPV3MenuManager::IsItemDisabled(kActionsMenu, CPV6ActionsPane::kCmdRecordNewAction), 1);
    ASSERT_EQ(UI().ExecuteCommand(CPV6ActionsPane::kCmdRecordNewAction, 0), kErrNone);
    EXPECT_EQ(Shown<Pane>(Pane::kPanelID), nullptr);

    ASSERT_EQ(Script().Script(u"Marker"), kErrNone);
    // A category gone meanwhile stores nothing, and the recording goes on.
    const CPV6RecordActionData wave = *strip->RecordActionData();
    const CPV6RecordActionData lost(wave.m_sName, Text("Gone"));
    strip->SetupForRecordType(&lost);
    EXPECT_EQ(strip->DoScriptSave(), kErrBadParam);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptRecording);
    EXPECT_EQ(Shown<Strip>(Strip::kPanelID), strip);
    strip->SetupForRecordType(&wave);
    ASSERT_EQ(Click(*strip, Strip::kSaveButton), kErrHandled);
    EXPECT_EQ(Script().State(), CScriptManager::eScriptIdle);
    EXPECT_EQ(Shown<Strip>(Strip::kPanelID), nullptr) << "the strip stayed after the save";
    CPV3ResourceCategory* category = Script().Actions()->CategoryByName(group);
    ASSERT_NE(category, nullptr);
    const gCFRef* action = category->ObjectFileByName(Text("Wave"));
    ASSERT_NE(action, nullptr) << "the action is not in its category";
    const std::string text = FileText(action->FileReference().Utf8());
    for (const char* part : {"Script Name: \"Wave\"", "Marker", "</Events>"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    auto* actions = Shown<CPV6ActionsPane>(CPV6ActionsPane::kPanelID);
    ASSERT_NE(actions, nullptr) << "the actions pane did not show the action";
    ASSERT_EQ(actions->PlayButtons().size(), 1u);
    EXPECT_EQ(actions->PlayButtons()[0]->Active(), 1);
}

} // namespace
