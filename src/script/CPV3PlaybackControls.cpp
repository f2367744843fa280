/*
 * Runs the strip shown while a script plays: its play button, caption, progress text, pulsing
 * light and the countdown button that skips a long wait. State changes arrive through
 * ProcessLocalData and go to UpdatePlayStateIndicators, which shows the new look or ends the
 * playback, while two heartbeats poll the script for progress and time left. The manager is asked
 * for afresh on each use instead of being kept, so the code has to cope with there being none.
 * Finishing and closing both go through StopAndRestore, which does its work once per showing.
 */
#include "script/CPV3PlaybackControls.h"
#include "app/AppStrings.h"
#include "app/CHFMApp.h"
#include "framework/CAppBase.h"
#include "base/ErrorCodes.h"
#include "script/CScriptManager.h"
#include "script/CScriptUI.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "script/ScriptStripPlacing.h"
#include "ui/CStringPrompt.h"
#include "ui/CommandSupport.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CCoWidget.h"
#include "widgets/CMaskWidget.h"
#include <cmath>
#include <vector>

namespace {

// The strip's layout, in interface units.
constexpr float kWidth = 300, kHeight = 56, kButtonSide = 36, kMargin = 10, kCaptionSize = 14, kPercentSize = 16;
constexpr float kTextLeft = 64, kTextWidth = 130, kCloseWidth = 80, kSkipWidth = 74;

constexpr int kDataScriptState = CScriptManager::kDataScriptState, kDataLongWait = CScriptManager::kDataLongWait,
              kDataActiveDocument = int(0xFF001215), kDataAllPanesDeleted = int(0xFF0010FD),
              kDataPressOutside = int(0xFF0010DC), kDataResumeClickNotice = int(0xFF0010DF),
              kDataSampleNotice = int(0xFF0010E0), kDataPlaySound = int(0xFF000024);
// The progress text is rewritten this often while the script plays, and the countdown every second.
constexpr uint32_t kPercentEveryMs = 400, kSkipEveryMs = 1000;

int32_t RoundHalfAway(float value)
{
    return int32_t(std::lround(value));
}

} // namespace

// The icon shows what a press would do, so a playing or waiting script shows the pause icon. The
// last value drives the light: 1 starts its pulse, 0 stops it and -1 leaves it as it is. The
// default case also serves -1, the state used when there is no active script.
CPV3PlaybackControls::SStateLook CPV3PlaybackControls::LookForState(int32_t state)
{
    switch (state) {
    case CScriptManager::eScriptIdle:
    case CScriptManager::eScriptStopped: return {kStrStopped, kIconPlay, 0};
    case CScriptManager::eScriptPlaying: return {kStrPlaying, kIconPause, 0};
    case CScriptManager::eScriptPlayPaused: return {kStrPaused, kIconPlay, 1};
    case CScriptManager::eScriptWaitInput:
    case CScriptManager::eScriptWaitResumeClick:
    case CScriptManager::eScriptWaitSampleMouse: return {kStrWaiting, kIconPause, 0};
    default: return {kStrStopped, kIconPlay, -1};
    }
}

// Halves round away from zero: a fraction of 0.375 is 37.5 and reads 38%.
gCString CPV3PlaybackControls::PercentText(float fraction)
{
    gCString text;
    text.Format(u"%d%%", int(RoundHalfAway(fraction * 100.0f)));
    return text;
}

// The parts are not padded with zeros: 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 5
// seconds, shown as 1:2:5. Negative times read 0:0:0.
gCString CPV3PlaybackControls::SkipTimeText(int32_t seconds)
{
    const int32_t s = std::max(seconds, 0);
    const int32_t hours = s >= 3600 ? s / 3600 : 0;
    const int32_t minutes = s >= 60 ? s / 60 - 60 * hours : 0;
    gCString text;
    text.Format(u"%d:%d:%d", int(hours), int(minutes), int(s % 60));
    return text;
}

CPV3PlaybackControls::CPV3PlaybackControls()
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_nPersistencyID = int32_t(0xFF003E9D);
    m_fModal = 1;
    m_fSoftModal = 1;
    m_fCloseButton = 0;
    m_fCanDock = 0;
    m_fDestroyOnHide = 1;
}

CPV3PlaybackControls::~CPV3PlaybackControls() = default;

// Only switching this on changes the modal flags; a value of 0 leaves them as they stand. It also
// decides the title in PrepareForShow and keeps StopAndRestore from restoring the interface.
void CPV3PlaybackControls::SetActionPlayback(int32_t on)
{
    m_fActionPlayback = on;
    // An action's strip stays beside the painting rather than above it.
    if (on)
        m_fModal = m_fSoftModal = 0;
}

CWidget* CPV3PlaybackControls::Find(uint32_t id) const
{
    return Content() ? Content()->FindByID(id) : nullptr;
}

// Paused and waiting scripts count as running, since they still have to be stopped when the strip
// closes. No manager counts as idle.
bool CPV3PlaybackControls::Running(const CScriptManager* manager)
{
    switch (manager ? manager->State() : CScriptManager::eScriptIdle) {
    case CScriptManager::eScriptPlaying:
    case CScriptManager::eScriptPlayPaused:
    case CScriptManager::eScriptWaitInput:
    case CScriptManager::eScriptWaitResumeClick:
    case CScriptManager::eScriptWaitSampleMouse: return true;
    default: return false;
    }
}

int CPV3PlaybackControls::BuildContent()
{
    CWidget* content = Content();
    if (const int rc = PlaceStripHead(content, kPlayButton, kPauseIndicator))
        return rc;
    const float top = (kHeight - kButtonSide) / 2;
    PlaceTextLabel(content, kStateCaption, gCString(), kTextLeft, 6, kTextWidth, 22, kCaptionSize);
    PlaceTextLabel(content, kPercentText, gCString(), kTextLeft, 30, 50, 20, kPercentSize);
    if (CWidget* skip = Pressable(PlaceRoundedBox(content, kSkipButton, kTextLeft + 52, 30, kSkipWidth, 20, 6,
                                                  CPixel(0xFF707070)))) {
        PlaceRoundedBox(skip, kSkipIcon, 5, 6, 8, 8, 1, CPixel(0xFF303030));
        PlaceTextLabel(skip, kSkipTimeText, gCString(), 18, 0, kSkipWidth - 20, 20, 12);
        // Stays hidden until ShowDelaySkipButton reveals it for a long wait.
        skip->SetVisibility(0, 0);
    }
    PlaceButton(content, kCloseButton, kWidth - kMargin - kCloseWidth, top + 4, kCloseWidth, kButtonSide - 8, 8,
                CPixel(0xFFE8E8E8));
    return kErrNone;
}

// Only the play button is required: setup fails without it. The other parts are each tested and
// left out when their widget is missing, which is why later code looks them up again before use.
int CPV3PlaybackControls::LocalSetup(int64_t)
{
    if (const int rc = BuildContent())
        return rc;
    CWidget* playWidget = Find(kPlayButton);
    auto play = std::make_unique<CPV3PushButton>();
    if (!playWidget || play->SetupRoot(playWidget, this, kIconList, int32_t(kPlayButton)) != kErrNone ||
        !Adopt(std::move(play)))
        return kErrCreateObject;
    if (CWidget* closeWidget = Find(kCloseButton)) {
        auto close = std::make_unique<CPV3PushButton>();
        if (close->SetupRoot(closeWidget, this, int64_t(kStrStop), int32_t(kCloseButton)) == kErrNone)
            Adopt(std::move(close));
    }
    if (auto* percent = dynamic_cast<CTxWidget*>(Find(kPercentText))) {
        m_aStyledWidgets.Add(percent);
        // The heartbeat hands the strip back to the static PercentHeart as its user pointer. The
        // clock must be running before the first beat, as PercentHeart measures its interval from
        // it.
        percent->EnableEvent(CWidget::kEventHeartbeat, 1);
        percent->SetHeartbeat(&PercentHeart, this);
        m_PercentClock.StartTimer();
        UpdatePercentIndicator(0, 0, percent);
    }
    if (CWidget* light = Find(kPauseIndicator)) {
        light->EnableEvent(CWidget::kEventHeartbeat, 1);
        // The light starts out invisible; ShowStateLook starts its pulse when the script is
        // paused.
        light->SetOpacity(0, 0);
    }
    if (auto* caption = dynamic_cast<CTxWidget*>(Find(kStateCaption)))
        m_aStyledWidgets.Add(caption);
    if (CWidget* skipWidget = Find(kSkipButton)) {
        auto skip = std::make_unique<CPV5BorderlessButton>();
        if (skip->SetupRoot(skipWidget, this, 0, int32_t(kSkipButton)) == kErrNone)
            Adopt(std::move(skip));
        // Kept as a plain pointer into the widget tree, so it has to be cleared before the
        // contents are deleted, as ProcessLocalData does.
        m_pSkipTimeText = dynamic_cast<CTxWidget*>(skipWidget->FindByID(kSkipTimeText));
        if (m_pSkipTimeText) {
            m_pSkipTimeText->SetClientColour(CPixel(0xFFFFFFFF), 0);
            m_aStyledWidgets.Add(m_pSkipTimeText);
        }
        if (auto* icon = dynamic_cast<CCoWidget*>(skipWidget->FindByID(kSkipIcon)); icon && m_nLightingMode)
            icon->SetClientColour(CPixel(0xFFFFFFFF), 0);
    }
    return kErrNone;
}

int CPV3PlaybackControls::PrepareForShow(int, int, int64_t value)
{
    // The value is the address of the auto-hide flag, not the flag itself. A null leaves the
    // present setting alone.
    if (const auto* autoHide = reinterpret_cast<const int32_t*>(intptr_t(value)))
        m_fAutoHideControls = *autoHide;
    if (m_fActionPlayback)
        SetTitle(AppString(kStrActionTitle), 0);
    // Both are reset for each showing. A leftover kStateEnded would make UpdatePlayStateIndicators
    // return at once, and a leftover m_fRestored would keep StopAndRestore from stopping the
    // script.
    m_fRestored = 0;
    m_nShownState = -1;
    // Reads the script's present state instead of waiting for the next broadcast; nothing is
    // redrawn, as the pane is not up yet.
    UpdatePlayStateIndicators(-1, 0);
    // The recording strip makes way for the playback.
    if (const ZER3AVAzoride* ui = ZER3AVAzoride::Current()) {
        // Hiding may take a pane off the list: the list is copied first.
        const std::vector<CUIPanel*> panes = ui->Panels();
        for (CUIPanel* pane : panes)
            if (pane && pane->PanelID() == kRecordingStripID && pane->Visible())
                pane->Hide(1, 1, 0);
    }
    return kErrNone;
}

int CPV3PlaybackControls::DoPostShowOperations()
{
    // Without auto-hide the strip stays in view, so the notice on how it behaves is shown in that
    // mode only.
    if (!m_fAutoHideControls)
        return kErrNone;
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    CPV3YesNoDialogSetup notice(-1, gCPoint{-1, -1}, AppString(kStrAutoHideNotice), AppString(kStrAutoHideTitle),
                                int(kStrOK), -1, -1, 1);
    (void)ui->ExecuteCommand(CStringPrompt::kCmdShowYesNoDialog, commands::AddressOf(notice), this,
                             ECommandOrigin::kUser);
    return kErrNone;
}

int CPV3PlaybackControls::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case kDataScriptState:
        // Only the active painting's script: a script read for the player is not playing.
        if (data && data != CScriptManager::Active())
            return kErrNone;
        // The new state travels in the size argument, while data names the manager it belongs to.
        // A null data is accepted as it stands.
        UpdatePlayStateIndicators(int32_t(size), 1);
        return kErrNone;
    case kDataLongWait:
        // Here data points to the length of the wait in seconds.
        if (data)
            ShowDelaySkipButton(*static_cast<const float*>(data), 1);
        return kErrNone;
    case kDataActiveDocument: UpdatePlayStateIndicators(-1, 1); return kErrNone;
    case kDataAllPanesDeleted:
        // Forgotten before the widgets go, so that UpdateSkipTime cannot write through a pointer
        // to a deleted one.
        m_pSkipTimeText = nullptr;
        static_cast<CUIPanel&>(*this).DeleteContents();
        return kErrNone;
    default: return kErrNone;
    }
}

void CPV3PlaybackControls::StopPauseIndicator()
{
    m_PauseLight.Stop(Find(kPauseIndicator));
}

// Relies on m_nShownState still holding the previous state; the caller updates it only afterwards.
// The light is handled before the test for an unchanged state, so a repeated broadcast still sets
// it, while the icon and caption are left alone.
void CPV3PlaybackControls::ShowStateLook(int32_t state, const SStateLook& look)
{
    if (look.nPulse > 0)
        m_PauseLight.Start(Find(kPauseIndicator));
    else if (look.nPulse == 0) {
        StopPauseIndicator();
    }
    // The notice goes out on entering one of these waits, not on repeats, and not while the left
    // button is still held down.
    if ((state == CScriptManager::eScriptWaitResumeClick || state == CScriptManager::eScriptWaitSampleMouse) &&
        state != m_nShownState && !(CAppBase::m_pApp && CAppBase::m_pApp->LButtonStillDown()))
        SetUIData(state == CScriptManager::eScriptWaitResumeClick ? kDataResumeClickNotice : kDataSampleNotice,
                  nullptr, 0);
    if (state == m_nShownState)
        return;
    if (auto* play = dynamic_cast<CPV3PushButton*>(GetControl(int32_t(kPlayButton)))) {
        play->SetIcon(look.nIcon, 0);
        if (CMaskWidget* icon = play->Icon())
            icon->SetClientColour(CPixel(m_nLightingMode ? 0xFFFFFFFF : 0xFF000000), 0);
    }
    if (auto* caption = dynamic_cast<CTxWidget*>(Find(kStateCaption))) {
        caption->SetText(AppString(look.nCaption), 0, 0);
        CPV5Label::FitTextToWidget(caption, kCaptionSize, CPV5Label::kMinimumSize, 0);
    }
}

int CPV3PlaybackControls::UpdatePlayStateIndicators(int32_t state, int redraw)
{
    // An ended playback stays shown as ended: stopping the script broadcasts its stopped state.
    if (m_nShownState == kStateEnded)
        return kErrNone;
    // -1 asks for the active script's state. It stays -1 when there is none, and LookForState then
    // gives the stopped look.
    if (state == -1) {
        const CScriptManager* manager = CScriptManager::Active();
        state = manager ? int32_t(manager->State()) : -1;
    }
    if (state == kStateEnded)
        return EndOfPlayback();
    ShowStateLook(state, LookForState(state));
    m_nShownState = state;
    if (redraw && Content())
        Content()->InvalidateTotal(1);
    return kErrNone;
}

// The order matters. The text is forced to 100% because the last heartbeat may have left a lower
// figure. The ended state is stored before StopAndRestore, so the stopped state broadcast from
// there is ignored and does not replace the finished look. Closing the pane comes last.
int CPV3PlaybackControls::EndOfPlayback()
{
    if (CPV3Control* play = GetControl(int32_t(kPlayButton)))
        play->SetActive(0, 1, 0);
    StopPauseIndicator();
    UpdatePercentIndicator(1.0f, 0, nullptr);
    if (auto* close = dynamic_cast<CPV3PushButton*>(GetControl(int32_t(kCloseButton))))
        close->SetText(AppString(kStrDone), 0);
    SetUIData(kDataPlaySound, nullptr, 0);
    m_nShownState = kStateEnded;
    StopAndRestore();
    return CloseModalPane(kResultOK);
}

// Reached from both EndOfPlayback and LocalCloseModalPane, so a playback that ends by itself may
// come here twice; the second call returns at once.
void CPV3PlaybackControls::StopAndRestore()
{
    if (m_fRestored)
        return;
    // Set first: stopping the script broadcasts its new state back here.
    m_fRestored = 1;
    // A script that is already idle or stopped is not stopped again.
    if (CScriptManager* manager = CScriptManager::Active(); Running(manager))
        manager->Stop();
    // Only the player keeps the interface before the playback; an action plays in it as it is.
    auto* app = dynamic_cast<CHFMApp*>(CAppBase::m_pApp);
    if (!m_fActionPlayback && app && app->HasSavedState(kPlaybackInterfaceState))
        (void)app->RestoreState(kPlaybackInterfaceState);
}

// A fraction of exactly -1 means the active script's position, or 0 without a script. A null text
// makes the method find the widget itself.
int CPV3PlaybackControls::UpdatePercentIndicator(float fraction, int fit, CTxWidget* text)
{
    if (fraction == -1.0f) {
        const CScriptManager* manager = CScriptManager::Active();
        fraction = manager ? manager->PlaybackPosition() : 0.0f;
    }
    if (!text)
        text = dynamic_cast<CTxWidget*>(Find(kPercentText));
    if (!text)
        return kErrNone;
    text->SetText(PercentText(fraction), 0, 0);
    return CPV5Label::FitTextToWidget(text, kPercentSize, CPV5Label::kMinimumSize, fit);
}

// Runs at every beat but writes only when more than 400 ms have passed since the last write,
// because the clock restarts only then. The cast to CTxWidget holds because LocalSetup sets this
// heartbeat on no other kind of widget.
int CPV3PlaybackControls::PercentHeart(void* user, CWidget* widget)
{
    auto* strip = static_cast<CPV3PlaybackControls*>(user);
    const CScriptManager* manager = CScriptManager::Active();
    if (!manager || manager->State() != CScriptManager::eScriptPlaying ||
        strip->m_PercentClock.ElapsedMilliSeconds() <= kPercentEveryMs)
        return kErrNone;
    auto* text = static_cast<CTxWidget*>(widget);
    text->SetText(PercentText(manager->PlaybackPosition()), 0, 1);
    strip->m_PercentClock.StartTimer();
    return kErrNone;
}

void CPV3PlaybackControls::ShowDelaySkipButton(float seconds, int animate)
{
    CWidget* skip = Find(kSkipButton);
    if (!skip)
        return;
    // -1 asks the script for the time left. Without a script the value stays -1, which
    // SkipTimeText shows as 0:0:0.
    if (seconds == -1.0f) {
        const CScriptManager* manager = CScriptManager::Active();
        seconds = manager ? manager->SecondsToNextEvent() : -1.0f;
    }
    m_nSkipSeconds = RoundHalfAway(seconds);
    skip->EnableEvent(CWidget::kEventHeartbeat, 1);
    skip->SetHeartbeat(&SkipTimerHeart, this);
    // Written before the button becomes visible, so it does not appear with the time of an earlier
    // wait.
    UpdateSkipTime(0);
    if (CPV3Control* button = GetControl(int32_t(kSkipButton)))
        button->ResetAnimations();
    skip->SetVisibility(1, animate);
    // The light gives way to the countdown; HideDelaySkipButton brings it back.
    if (CWidget* light = Find(kPauseIndicator))
        light->SetVisibility(0, animate);
    m_SkipClock.StartTimer();
}

void CPV3PlaybackControls::HideDelaySkipButton(int animate)
{
    if (CWidget* light = Find(kPauseIndicator))
        light->SetVisibility(1, animate);
    if (CWidget* skip = Find(kSkipButton)) {
        // Without its heartbeat the hidden button no longer runs SkipTimerHeart; the next
        // ShowDelaySkipButton sets it again.
        skip->SetHeartbeat(nullptr, nullptr);
        skip->SetVisibility(0, animate);
    }
}

int CPV3PlaybackControls::SkipTimerHeart(void* user, CWidget*)
{
    auto* strip = static_cast<CPV3PlaybackControls*>(user);
    if (strip->m_SkipClock.ElapsedMilliSeconds() <= kSkipEveryMs)
        return kErrNone;
    const CScriptManager* manager = CScriptManager::Active();
    // The time left is read from the script at each update instead of counting down by one, so
    // late beats do not add up to an error. With 0.4 seconds left it rounds to 0 and the button
    // goes; 0.5 still rounds to 1 and stays. A missing script also counts as 0.
    const int32_t seconds = RoundHalfAway(manager ? manager->SecondsToNextEvent() : 0.0f);
    if (seconds < 1) {
        strip->HideDelaySkipButton(1);
        return kErrNone;
    }
    strip->m_nSkipSeconds = seconds;
    strip->UpdateSkipTime(1);
    strip->m_SkipClock.StartTimer();
    return kErrNone;
}

void CPV3PlaybackControls::UpdateSkipTime(int redraw)
{
    if (m_pSkipTimeText && GetControl(int32_t(kSkipButton)))
        m_pSkipTimeText->SetText(SkipTimeText(m_nSkipSeconds), 0, redraw);
}

int CPV3PlaybackControls::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CScriptManager* manager = CScriptManager::Active();
    switch (control ? uint32_t(control->ControlID()) : 0u) {
    case kSkipButton:
        HideDelaySkipButton(1);
        // The wait may have run out between the last update and the click, so there must still be
        // time left to skip.
        if (manager && manager->SecondsToNextEvent() > 0)
            manager->SkipPendingWait();
        return kErrHandled;
    // Closing only asks the pane to close; the script itself is stopped in LocalCloseModalPane.
    case kCloseButton: return CloseModalPane(kResultOK) == kErrNone ? int(kErrHandled) : int(kErrGeneric);
    case kPlayButton:
        if (!manager)
            return kErrHandled;
        // One button serves three cases: a paused script resumes, a stopped one starts from the
        // beginning, and in other states a press pauses. In auto-hide mode the strip is hidden
        // before the script moves on, so it is out of the way of the painting.
        if (manager->State() == CScriptManager::eScriptPlayPaused) {
            if (m_fAutoHideControls)
                SetTransientVisibility(0, 1);
            manager->Pause(0);
        } else if (manager->State() == CScriptManager::eScriptStopped) {
            // A script loaded but not started begins from its start, as Play sets it up.
            if (m_fAutoHideControls)
                SetTransientVisibility(0, 1);
            manager->Play(manager->HonoursWaits() ? 1 : 0);
        } else {
            manager->Pause(1);
        }
        return kErrHandled;
    default: return kErrNone;
    }
}

int CPV3PlaybackControls::LocalCloseModalPane(int)
{
    StopAndRestore();
    return kErrNone;
}

int CPV3PlaybackControls::LocalRootMessage(void*, CWidget*, uint32_t id, void*, uint64_t)
{
    if (id < kMsgPressOutsideLeft || id > kMsgPressOutsideRight)
        return kErrNone;
    // Without auto-hide the press is only announced as data and the script plays on. With it, the
    // press pauses the script and brings the strip back; a press while already paused changes
    // nothing.
    if (!m_fAutoHideControls) {
        SetUIData(kDataPressOutside, nullptr, 0);
        return kErrNone;
    }
    CScriptManager* manager = CScriptManager::Active();
    if (manager && manager->State() != CScriptManager::eScriptPlayPaused) {
        manager->Pause(1);
        SetTransientVisibility(1, 1);
    }
    return kErrNone;
}

int CPV3PlaybackControls::LocalRootKey(void*, CWidget*, CWidget*&, uint32_t key)
{
    // The space key is taken only in auto-hide mode, where it works as a pause switch; otherwise
    // it is passed on.
    if (!m_fAutoHideControls || key != kKeySpace)
        return kErrNone;
    ToggleControlHideState();
    return kErrCompleted;
}

// The two directions mirror each other: resuming hides the strip before the script goes on, and
// pausing halts the script before the strip comes back.
int CPV3PlaybackControls::ToggleControlHideState()
{
    CScriptManager* manager = CScriptManager::Active();
    if (!m_fAutoHideControls || !manager)
        return kErrNone;
    if (manager->State() == CScriptManager::eScriptPlayPaused) {
        SetTransientVisibility(0, 1);
        return manager->Pause(0);
    }
    manager->Pause(1);
    return SetTransientVisibility(1, 1);
}

int CPV3PlaybackControls::DoPostHideOperations(int64_t)
{
    // Clears what the script may have left on the painting; -1 matches note boxes of every ID.
    CScriptUI::Current().DismissNoteBox(-1);
    CScriptUI::Current().DismissCanvasHighlight();
    return kErrNone;
}

int CPV3PlaybackControls::LocalUpdatePanelStyle(CPixel tint)
{
    // The light's colour is derived from the panel's tint, so it has to be set again whenever the
    // style changes.
    if (auto* light = dynamic_cast<CCoWidget*>(Find(kPauseIndicator)))
        light->SetClientColour(CPauseLight::ColourFor(tint), 0);
    return kErrNone;
}

int CPV3PlaybackControls::LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner)
{
    return PlaceStripAtPointer(positioner);
}
