// The script player and the playback strip: what they show of a script and
// its playback, and the player's OK making a new painting that plays it.
#include "documents/CDocument.h"
#include "script/CPV3PlaybackControls.h"
#include "script/CPV3ScriptPlayer.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "text/CTxWidget.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV4ToggleControl.h"
#include "ui/CPV4XYMeasure.h"
#include "ui/UiAppTest.h"
#include "widgets/CMaskWidget.h"

#include <memory>
#include <string>

namespace {

// Checks the two panes first through their static functions, as tables of inputs and expected
// looks, and then as real panes in the headless program. There Loaded builds a script from header
// text and ShownPlayer hands it to a player; closing the player with OK moves the script into a
// new painting, where it becomes the active one. The strip tests instead give a script to the
// active document and watch the strip follow its state.
gCString Text(const char* text)
{
    gCString string;
    string.CopyStringUtf8(text);
    return string;
}

TEST(PlaybackStrip, CountdownAndPercentTexts)
{
    // Hours, minutes and seconds are written without leading zeros: 3661 is 3600 + 60 + 1, so
    // "1:1:1". A negative wait reads as none.
    const std::pair<int32_t, const char*> waits[] = {
        {3661, "1:1:1"}, {59, "0:0:59"}, {75, "0:1:15"}, {7200, "2:0:0"}, {0, "0:0:0"}, {-4, "0:0:0"}};
    for (const auto& [seconds, text] : waits)
        EXPECT_EQ(CPV3PlaybackControls::SkipTimeText(seconds).Utf8(), text) << seconds;
    // The percentage is rounded, not cut: 0.995 is 99.5 and shows as 100%, while 0.424 shows as
    // 42%.
    const std::pair<float, const char*> positions[] = {{0.995f, "100%"}, {0.0f, "0%"}, {0.424f, "42%"}, {1.0f, "100%"}};
    for (const auto& [fraction, text] : positions)
        EXPECT_EQ(CPV3PlaybackControls::PercentText(fraction).Utf8(), text) << fraction;
}

TEST(PlaybackStrip, EachStateHasItsCaptionPictureAndLight)
{
    using Strip = CPV3PlaybackControls;
    struct SCase {
        int32_t state;
        uint32_t caption;
        int32_t icon, pulse;
    };
    // The picture shows what a press would do, so a playing or waiting script has the pause
    // picture. States 1 and 2 are those the recording strip captions as recording and paused; here
    // they look stopped, but their pulse is -1, a value distinct from both off (0) and on (1).
    const SCase cases[] = {
        {0, Strip::kStrStopped, Strip::kIconPlay, 0},  {5, Strip::kStrStopped, Strip::kIconPlay, 0},
        {3, Strip::kStrPlaying, Strip::kIconPause, 0}, {4, Strip::kStrPaused, Strip::kIconPlay, 1},
        {6, Strip::kStrWaiting, Strip::kIconPause, 0}, {7, Strip::kStrWaiting, Strip::kIconPause, 0},
        {8, Strip::kStrWaiting, Strip::kIconPause, 0}, {1, Strip::kStrStopped, Strip::kIconPlay, -1},
        {2, Strip::kStrStopped, Strip::kIconPlay, -1}, {-1, Strip::kStrStopped, Strip::kIconPlay, -1},
    };
    for (const SCase& c : cases) {
        const Strip::SStateLook look = Strip::LookForState(c.state);
        EXPECT_EQ(look.nCaption, c.caption) << c.state;
        EXPECT_EQ(look.nIcon, c.icon) << c.state;
        EXPECT_EQ(look.nPulse, c.pulse) << c.state;
    }
}

TEST(ScriptPlayer, NewerScriptsAreTheOnesFromANewerProgram)
{
    struct SCase {
        const char *version, *writer, *program;
        bool newer;
    };
    // A script version above 1 is enough by itself, whatever program wrote it. Otherwise the
    // writer's version is compared with the program's part by part as numbers: 5.1.2 is older than
    // 5.1.10, though text order would say the reverse. Blanks and line ends around a version are
    // ignored, and an empty writer does not count as newer.
    const SCase cases[] = {
        {"2.0", "1.0.0", "5.1.10", true},   {" 1.5\t", "1.0.0", "5.1.10", true}, {"1", "5.1.2", "5.1.10", false},
        {"1", "5.2", "5.1.10", true},       {"1", "5.1", "5.1.3", false},        {"", "5.1.11", "5.1.10", true},
        {"1", " 5.1.10\r\n", "5.1.10", false}, {"1", "4.9.99", "5.0.0", false}, {"0.5", "", "5.1.10", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(CPV3ScriptPlayer::IsNewerScript(Text(c.version), Text(c.writer), Text(c.program)), c.newer)
            << c.version << " / " << c.writer << " / " << c.program;
}

// The panes in the headless program, with a script of the given header.
class PlaybackPanesTest : public UiAppTest {
protected:
    // A script of a 300 x 200 painting with the flags, which waits a
    // second, then ends.
    static std::unique_ptr<CScriptManager> Loaded(uint32_t flags, const char* extra = "")
    {
        char header[512];
        // The output is cut at the buffer's 512 bytes without a failure, so a long extra text
        // would lose the end of the script. Extra must bring its own line ending, as it is placed
        // between two header lines.
        std::snprintf(header, sizeof header,
                      "<Version>\r\n    Script Version: 1\r\n</Version>\r\n<Header>\r\n"
                      "    Painting Width: 300\r\n    Painting Height: 200\r\n"
                      "    Script Name: \"Harbour\"\r\n    Author Name: \"Ada\"\r\n%s"
                      "    Script Feature Flags: 0x0%08X\r\n</Header>\r\n"
                      "Wait: 1.000s\tEvType: Command\tCommandID: Nothing\r\n",
                      extra, unsigned(flags));
        auto manager = std::make_unique<CScriptManager>();
        const std::string text = header;
        // Built from the buffer up to its terminator, so the size passed leaves the closing zero
        // out. A failed load marks the test as failed but still returns the manager.
        EXPECT_EQ(manager->LoadScriptBytes(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                                           ScriptString(u"harbour.pvscript")),
                  kErrNone);
        return manager;
    }

    // A player made and set up for the script, shown.
    std::unique_ptr<CPV3ScriptPlayer> ShownPlayer(std::unique_ptr<CScriptManager> script)
    {
        auto player = std::make_unique<CPV3ScriptPlayer>();
        // The script goes in before the pane is set up and shown, because its contents depend on
        // it: a fixed-size script, for one, gets no size entry.
        player->SetTmpLoadScriptManager(std::move(script));
        EXPECT_EQ(player->SetupRoot(nullptr, nullptr, 0), kErrNone);
        EXPECT_EQ(player->Show(0, 0, 0, nullptr), kErrNone);
        return player;
    }

    static void Flip(CPV3ScriptPlayer& player, uint32_t id)
    {
        auto* toggle = dynamic_cast<CPV4ToggleControl*>(player.GetControl(int32_t(id)));
        // A failed ASSERT leaves this helper only and the calling test carries on; the check on
        // the state afterwards catches a toggle that ignored the flip.
        ASSERT_NE(toggle, nullptr) << id;
        const int32_t before = toggle->State();
        toggle->Flip();
        ASSERT_NE(toggle->State(), before) << id;
    }

    static std::string TextOf(const CPV5Pane& pane, uint32_t group, uint32_t id)
    {
        // The group is searched first because a text's id is not unique in the pane: kCommentText
        // is used both in the comment group and in the fixed-size note. "(none)" tells a missing
        // widget from an empty text.
        CWidget* holder = pane.Content() ? pane.Content()->FindByID(group) : nullptr;
        auto* text = holder ? dynamic_cast<CTxWidget*>(holder->FindByID(id)) : nullptr;
        return text ? text->String().Utf8() : std::string("(none)");
    }
};

TEST_F(PlaybackPanesTest, ThePlayerShowsTheHeaderAndItsOptions)
{
    // With these flags the script's own size is offered as an option that starts switched on; the
    // script with 0xFFFF below has its size fixed.
    auto player = ShownPlayer(Loaded(0x1034, "    Comment: \"Boats at dusk\"\r\n"));
    using P = CPV3ScriptPlayer;
    EXPECT_EQ(TextOf(*player, P::kNameGroup, P::kNameText), "Harbour");
    EXPECT_NE(TextOf(*player, P::kNameGroup, P::kAuthorText).find("Ada"), std::string::npos);
    EXPECT_EQ(TextOf(*player, P::kCommentGroup, P::kCommentText), "Boats at dusk");
    EXPECT_EQ(player->Content()->FindByID(P::kWarningGroup), nullptr) << "a script of this version warned";
    ASSERT_NE(player->SizeEntry(), nullptr);
    EXPECT_EQ(player->SizeEntry()->Width(), 300);
    EXPECT_EQ(player->OptionState(P::kScriptSize), 1);
    EXPECT_EQ(player->OptionState(P::kIgnoreTiming), 0);
    // The size entry answers only once the script's own size is turned off;
    // hiding the strip only once the canvas view is kept.
    EXPECT_EQ(player->SizeEntry()->Active(), 0);
    Flip(*player, P::kScriptSize);
    EXPECT_NE(player->SizeEntry()->Active(), 0);
    CPV3Control* autoHide = player->GetControl(int32_t(P::kAutoHide));
    ASSERT_NE(autoHide, nullptr);
    EXPECT_EQ(autoHide->Active(), 0);
    Flip(*player, P::kKeepView);
    EXPECT_NE(autoHide->Active(), 0);

    // A fixed-size script shows its size as a note, without the entry.
    auto fixed = ShownPlayer(Loaded(0xFFFF));
    EXPECT_EQ(fixed->SizeEntry(), nullptr);
    EXPECT_NE(TextOf(*fixed, P::kFixedSizeGroup, P::kCommentText).find("300, 200."), std::string::npos);
    // The option is still there for a fixed-size script, but it cannot be operated.
    EXPECT_EQ(fixed->GetControl(int32_t(P::kScriptSize))->Active(), 0);
}

TEST_F(PlaybackPanesTest, OkMakesAPaintingOfTheChosenSizeThatPlaysTheScript)
{
    auto player = ShownPlayer(Loaded(0x1034));
    // The chosen size needs the script-size option off first; 420 x 360 then differs from the
    // header's 300 x 200, so the checks below show which one was used.
    Flip(*player, CPV3ScriptPlayer::kScriptSize);
    player->SizeEntry()->SetPixelSize(420, 360);
    const int32_t before = m_pManager->DocumentCount();
    // Taken before Hide, since the player gives the script up there; the address is compared later
    // to prove that the same object moved and not a copy.
    CScriptManager* script = player->TmpScriptManager();
    ASSERT_EQ(player->Hide(0, 1, CPV5Pane::kResultOK), kErrNone);
    EXPECT_EQ(player->CloseCode(), CPV5Pane::kResultOK);
    ASSERT_EQ(m_pManager->DocumentCount(), before + 1);
    const CProjectInfo& made = m_pManager->ActiveDocument()->Info();
    EXPECT_EQ(made.m_nWidth, 420);
    EXPECT_EQ(made.m_nHeight, 360);
    EXPECT_EQ(made.m_sName.Utf8(), "Harbour");
    // An ASSERT, because the lines below use the script through this pointer, which is valid only
    // if the new painting owns it.
    ASSERT_EQ(CScriptManager::Active(), script) << "the new painting did not take the script";
    EXPECT_EQ(player->TmpScriptManager(), nullptr);
    EXPECT_EQ(script->State(), CScriptManager::eScriptPlaying);
    EXPECT_TRUE(script->HonoursWaits());
    EXPECT_EQ(script->ScalesToPainting(), 1);
}

TEST_F(PlaybackPanesTest, KeepingTheViewLeavesTheScriptForThePlayButton)
{
    auto player = ShownPlayer(Loaded(0x1034));
    Flip(*player, CPV3ScriptPlayer::kKeepView);
    Flip(*player, CPV3ScriptPlayer::kIgnoreTiming);
    ASSERT_EQ(player->Hide(0, 1, CPV5Pane::kResultOK), kErrNone);
    CScriptManager* script = CScriptManager::Active();
    ASSERT_NE(script, nullptr);
    // Keeping the view leaves the script loaded but not started, unlike the plain OK, which sets
    // it playing at once.
    EXPECT_EQ(script->State(), CScriptManager::eScriptStopped);
    EXPECT_EQ(script->KeepsCanvasView(), 1);
    EXPECT_FALSE(script->HonoursWaits());
    // The script-size option was left on, so the painting takes its width from the header.
    EXPECT_EQ(m_pManager->ActiveDocument()->Info().m_nWidth, 300);
}

TEST_F(PlaybackPanesTest, CancelDropsTheScriptAndStopsThePlayingOne)
{
    auto playing = Loaded(0);
    // Kept before the move, as the document owns the manager from the next line on.
    CScriptManager* running = playing.get();
    m_pManager->ActiveDocument()->SetScriptManager(std::move(playing));
    ASSERT_EQ(running->Play(1), kErrNone);
    auto player = ShownPlayer(Loaded(0x1034));
    const int32_t before = m_pManager->DocumentCount();
    ASSERT_EQ(player->Hide(0, 1, CPV5Pane::kResultCancel), kErrNone);
    EXPECT_EQ(m_pManager->DocumentCount(), before);
    // The state is read only after the close, so this shows that opening and cancelling the player
    // together stop a running script, not which of the two does it.
    EXPECT_EQ(running->State(), CScriptManager::eScriptStopped);
    // No painting took the script over, so it stays with the player.
    EXPECT_NE(player->TmpScriptManager(), nullptr);
}

// Exposes the strip's button handler as a click reaches it.
class CClickableStrip : public CPV3PlaybackControls {
public:
    using CPV3PlaybackControls::LocalButtonClicked;
};

TEST_F(PlaybackPanesTest, TheStripFollowsThePlaybackAndItsButtonPausesAndResumes)
{
    auto loaded = Loaded(0);
    CScriptManager* script = loaded.get();
    m_pManager->ActiveDocument()->SetScriptManager(std::move(loaded));
    CClickableStrip strip;
    strip.SetActionPlayback(1);
    ASSERT_EQ(strip.SetupRoot(nullptr, nullptr, 0), kErrNone);
    ASSERT_EQ(strip.Show(0, 0, 0, nullptr), kErrNone);
    // These pointers belong to the strip's own content and are fetched after Show; they stay in
    // use for the rest of the test while the strip lives.
    auto* caption = dynamic_cast<CTxWidget*>(strip.Content()->FindByID(CPV3PlaybackControls::kStateCaption));
    auto* play = dynamic_cast<CPV3PushButton*>(strip.GetControl(int32_t(CPV3PlaybackControls::kPlayButton)));
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(strip.ShownState(), CScriptManager::eScriptStopped);
    EXPECT_EQ(caption->String().Utf8(), "Stopped");

    // Play on a loaded script starts it; pressed again it pauses, then resumes.
    ASSERT_EQ(strip.LocalButtonClicked(play, nullptr), kErrHandled);
    EXPECT_EQ(script->State(), CScriptManager::eScriptPlaying);
    EXPECT_EQ(strip.ShownState(), CScriptManager::eScriptPlaying);
    EXPECT_EQ(caption->String().Utf8(), "Playing");
    // The same button is pressed three times and its effect depends on the script's state: stopped
    // starts, playing pauses, paused resumes.
    ASSERT_EQ(strip.LocalButtonClicked(play, nullptr), kErrHandled);
    EXPECT_EQ(script->State(), CScriptManager::eScriptPlayPaused);
    EXPECT_EQ(caption->String().Utf8(), "Paused");
    ASSERT_EQ(strip.LocalButtonClicked(play, nullptr), kErrHandled);
    EXPECT_EQ(script->State(), CScriptManager::eScriptPlaying);

    // A long wait shows the skip button; skipping gives the wait up.
    strip.ShowDelaySkipButton(75.0f, 0);
    EXPECT_EQ(strip.SkipSeconds(), 75);
    CWidget* skip = strip.Content()->FindByID(CPV3PlaybackControls::kSkipButton);
    ASSERT_NE(skip, nullptr);
    EXPECT_NE(skip->Visible(), 0);
    auto* countdown = dynamic_cast<CTxWidget*>(skip->FindByID(CPV3PlaybackControls::kSkipTimeText));
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(countdown->String().Utf8(), "0:1:15");
    // The click needs the control from GetControl, while the visibility is read from the widget
    // found by the same id.
    ASSERT_EQ(strip.LocalButtonClicked(strip.GetControl(int32_t(CPV3PlaybackControls::kSkipButton)), nullptr),
              kErrHandled);
    EXPECT_EQ(skip->Visible(), 0);
    // Zero or less means the next event is already due, so the script's one-second wait is gone
    // and not just the button.
    EXPECT_LE(script->SecondsToNextEvent(), 0.0f);

    // The end of the playback closes the strip with the script stopped.
    gCCmdTarget::SetUIData(CScriptManager::kDataScriptState, script, CScriptManager::kScriptFinished);
    EXPECT_EQ(strip.ShownState(), CPV3PlaybackControls::kStateEnded);
    EXPECT_EQ(script->State(), CScriptManager::eScriptStopped);
    EXPECT_EQ(strip.Visible(), 0);
}

} // namespace
