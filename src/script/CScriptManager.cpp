// The script manager's states, playback on the heartbeat and the frames.
#include "script/CScriptManager.h"
#include "collections/CPV3ResourceCollection.h"
#include "ui/DialogSupport.h"
#include "script/CScriptAnnotationManager.h"
#include "base/ErrorCodes.h"
#include "base/gRound.h"
#include "documents/CDocument.h"
#include "framework/CAppBase.h"
#include "framework/CTabletPoint.h"
#include "script/CScriptMessages.h"
#include "script/CScriptEvents.h"
#include "script/CScriptRecorder.h"
#include <cmath>
#include <pthread.h>
#include <unistd.h>

namespace {

// The part of the thread's stack that nested statements and expressions
// may use: half of it, and never more than 4 MiB.
size_t NativeStackBudget()
{
    // The lambda runs once per thread, on the first call there, and later calls reuse its result.
    // If the query fails, 8 MiB is assumed. A stack of 8 MiB gives a budget of 4 MiB, one of 1 MiB
    // gives 512 KiB.
    static thread_local size_t s_nBudget = [] {
        size_t size = 8u << 20;
        pthread_attr_t attr;
        if (pthread_getattr_np(pthread_self(), &attr) == 0) {
            size_t found = 0;
            if (pthread_attr_getstacksize(&attr, &found) == 0 && found > 0)
                size = found;
            pthread_attr_destroy(&attr);
        }
        return std::min<size_t>(size / 2, 4u << 20);
    }();
    return s_nBudget;
}

} // namespace

// --- Frames ---
void CScriptManager::CBlockState::Reset()
{
    // nKind is left as it was; a caller that needs it cleared sets it itself, as
    // CFileState::Rewind does.
    locals.Reset();
    nOpeningLine = 0;
    sName.clear();
    nFlavour = -1;
    nReturnPos = 0;
    nReturnLine = 0;
}

// Opens a nested block: the current one is saved whole and a fresh one without locals takes over
// the enclosing kind and return position. With 201 blocks already saved it shows the message and
// changes nothing.
int CScriptManager::CCallState::PushBlock(std::u16string name)
{
    if (aSavedBlocks.size() >= kMaxBlocks) {
        CScriptMessages::Show(ScriptString(u"Stack overflow"), ScriptString(u"Message"));
        return kErrBadParam;
    }
    aSavedBlocks.push_back(std::move(current));
    current = CBlockState();
    // Taken after the push_back, which may move the vector's elements, and read instead of
    // current, which has just been replaced.
    const CBlockState& saved = aSavedBlocks.back();
    current.nKind = saved.nKind;
    current.nReturnPos = saved.nReturnPos;
    current.nReturnLine = saved.nReturnLine;
    current.sName = std::move(name);
    current.nOpeningLine = nLineNumber;
    current.nFlavour = -1;
    return kErrNone;
}

void CScriptManager::CCallState::PopBlock()
{
    if (aSavedBlocks.empty())
        return;
    current = std::move(aSavedBlocks.back());
    aSavedBlocks.pop_back();
}

void CScriptManager::CCallState::Reset()
{
    aSavedBlocks.clear();
    current.Reset();
    nLineNumber = 0;
    pReturnTarget = nullptr;
    sPendingText = {};
}

// Enters a call with a frame that has no saved blocks yet, so the callee's blocks count afresh
// against kMaxBlocks. The calls themselves are limited to 201 saved frames; beyond that nothing
// changes.
int CScriptManager::CFileState::PushCallState()
{
    if (aSavedFrames.size() >= kMaxCalls) {
        CScriptMessages::Show(ScriptString(u"Stack overflow"), ScriptString(u"Message"));
        return kErrBadParam;
    }
    // The current block (the parameters) goes on with the new frame; the
    // saved copy keeps everything else.
    CCallState callee;
    // The callee starts from the caller's line number; PopCallState brings the caller's own number
    // back with its saved frame.
    callee.nLineNumber = current.nLineNumber;
    callee.current = std::move(current.current);
    current.current = CBlockState();
    current.current.nKind = callee.current.nKind;
    current.current.nFlavour = callee.current.nFlavour;
    current.current.nReturnPos = callee.current.nReturnPos;
    current.current.nReturnLine = callee.current.nReturnLine;
    current.current.nOpeningLine = callee.current.nOpeningLine;
    aSavedFrames.push_back(std::move(current));
    current = std::move(callee);
    return kErrNone;
}

void CScriptManager::CFileState::PopCallState()
{
    if (aSavedFrames.empty())
        return;
    // The callee's current block (its parameters) returns to the caller,
    // which pops it next.
    CBlockState parameters = std::move(current.current);
    // Replaces the callee's frame whole, its line number and saved blocks included, which is why
    // the parameters are moved out beforehand.
    current = std::move(aSavedFrames.back());
    aSavedFrames.pop_back();
    current.current.locals = std::move(parameters.locals);
}

void CScriptManager::CFileState::Reset()
{
    pFile.reset();
    sReference = gCString();
    Rewind();
}

// Unlike Reset this keeps pFile and sReference, so a loaded script can run again from its start
// without another load.
void CScriptManager::CFileState::Rewind()
{
    aSavedFrames.clear();
    functions.Reset();
    current.Reset();
    current.current.nKind = 0;
    nReadPos = 0;
}

// The outermost guard notes the address of a local as the top of the nesting, and each nested one
// measures its distance from there. The depth goes up even when the budget is exceeded, because
// the destructor takes it down in either case. The caller has to test the guard before nesting
// further.
CScriptManager::CNativeDepth::CNativeDepth(CScriptManager& manager) : m_Manager(manager)
{
    const char probe = 0;
    if (manager.m_nNativeDepth++ == 0)
        manager.m_pNativeTop = &probe;
    // The larger address comes first in either case, so the unsigned distance is right whichever
    // way the stack grows.
    const size_t used = size_t(manager.m_pNativeTop > &probe ? manager.m_pNativeTop - &probe : &probe - manager.m_pNativeTop);
    m_fOk = used < NativeStackBudget();
}

// --- The manager ---
CScriptManager::CScriptManager()
    : m_pAnnotations(std::make_unique<CScriptAnnotationManager>()), m_pEvents(std::make_unique<SScriptEventState>(*this))
{
    m_GlobalVars.m_fAllowRedeclare = 1;
}

CScriptManager* CScriptManager::s_pClickWaiter = nullptr;

CScriptManager::~CScriptManager()
{
    // The static pointer would otherwise outlive the object, and the next user of ClickWaiter
    // would get a dead manager.
    if (s_pClickWaiter == this)
        s_pClickWaiter = nullptr;
    // A question still up about a path import no longer answers here.
    dialogs::AnnounceGone(this);
    // Also closes the record file and deletes it from the temporary path.
    Reset();
}

int CScriptManager::Initialise()
{
    return kErrNone;
}

// Changes the state and broadcasts it. Setting the state it already has sends nothing.
void CScriptManager::SetScriptState(EScriptState state)
{
    if (state == m_eState)
        return;
    // Text typed just before a pause or the end belongs to the recording,
    // however the recording leaves its recording state.
    if (m_eState == eScriptRecording)
        RecordPendingTextLayer();
    // Stored before the broadcast, so a receiver that asks State() gets the new value.
    m_eState = state;
    SetUIData(kDataScriptState, this, state);
}

// With a factor of 0.5, a wait of 250 ms becomes 125, and one of 5 ms becomes 2.5, then 3 after
// the added half. A negative product ends as 0.
uint32_t CScriptManager::ScaledWait(uint32_t waitMs) const
{
    const float scaled = float(waitMs) * m_rDelayFactor;
    return uint32_t(std::max(0, CScriptVarDef::RealToInt(scaled + (scaled > 0 ? 0.5f : -0.5f))));
}

int CScriptManager::Heartbeat()
{
    // Sounds a script started end with its playback.
    if (m_eState != eScriptPlaying && m_eState != eScriptPlayPaused && !m_pAnnotations->Idle())
        m_pAnnotations->StopSound();
    if (m_eState != eScriptPlaying)
        return kErrNone;
    // Escape held while a script plays stops it.
    if (EscapeDown()) {
        Stop();
        // Stop has already broadcast eScriptStopped; this second notice carries a value that
        // m_eState never takes.
        SetUIData(kDataScriptState, this, kScriptFinished);
        return kErrNone;
    }
    // Without honoured waits each heartbeat runs a step. With them, a pending wait of 0 scales to
    // 0 and does not hold the step back.
    if (m_fHonourWaits && m_StepClock.ElapsedMilliSeconds() < ScaledWait(m_nPendingWaitMs))
        return kErrNone;
    m_StepClock.StartTimer();
    const int rc = AdvanceStep();
    // A failure that left the state at playing, such as a file that does not load, pauses the
    // script; otherwise every heartbeat would run into it again. Errors that AdvanceStep reported
    // itself have already stopped the playback and arrive as kErrCancelled, which the caller sees
    // as success.
    if (rc != kErrNone && rc != kErrHandled && m_eState == eScriptPlaying)
        SetScriptState(eScriptPlayPaused);
    return rc == kErrNone || rc == kErrHandled || rc == kErrCancelled ? int(kErrNone) : rc;
}

int CScriptManager::OpenRunningFile()
{
    if (m_FileState.pFile)
        return kErrNone;
    if (m_FileState.sReference.IsEmpty())
        return kErrFileOpen;
    // Kept in a local until Load succeeds, so a failed load leaves pFile null and the next call
    // tries again.
    auto file = std::make_unique<CScriptSource>();
    if (const int rc = file->Load(m_FileState.sReference))
        return rc;
    m_FileState.pFile = std::move(file);
    m_FileState.nReadPos = 0;
    return kErrNone;
}

// Runs lines until one ends the step. ProcessLine's kErrNone ends it, kErrHandled and
// kErrCancelled go on to the next line, and any other code is reported and stops the script. A
// line that changes the state, for example by entering a wait, ends the loop too.
int CScriptManager::AdvanceStep()
{
    if (m_eState == eScriptStopped)
        return kErrNone;
    if (const int rc = OpenRunningFile())
        return rc;
    // A step run inside a value function must not clear the count of the step around it. Its lines
    // add to that count, so after a long function the outer step may yield at its next pass.
    if (m_nValueFunctionDepth == 0)
        m_nStepLines = 0;
    while (m_eState == eScriptPlaying) {
        // A step yields after its budget of lines; the next heartbeat goes on.
        if (++m_nStepLines > m_nLinesPerStep && m_nValueFunctionDepth == 0)
            return kErrNone;
        // Counted apart from the step's budget, since a value function cannot yield halfway
        // through an expression. Too many lines give an error to the caller instead.
        if (m_nValueFunctionDepth > 0 && ++m_nValueFunctionLines > m_nMaxValueFunctionLines)
            return kErrBadParam;
        // What is left of the last line is processed before another is read, also after a yield.
        if (m_sLine.empty())
            if (const int rc = ReadLine())
                return rc;
        const int rc = ProcessLine();
        if (rc == kErrNone)
            return kErrNone;
        if (rc == kErrHandled || rc == kErrCancelled)
            continue;
        // Has to come before Stop, whose ResetPlaybackHelpers clears the line number and the text
        // that the report prints.
        ReportScriptError(gCString());
        Stop();
        return kErrCancelled;
    }
    return kErrNone;
}

int CScriptManager::LoadScript(int play, int waitForClick, const gCString* file)
{
    m_fHonourWaits = 0;
    m_rDelayFactor = 1.0f;
    SetScriptState(eScriptIdle);
    if (!file)
        return kErrBadParam;
    // Copied first: the argument may refer to this manager's own sReference, which Reset empties.
    const gCString path = *file;
    Reset();
    m_FileState.sReference = path;
    SetScriptState(eScriptStopped);
    return LoadHeaderAndStart(play, waitForClick);
}

// Loads as LoadScript does but never starts the playback. With pFile already set, OpenRunningFile
// does not go to the disk for the name. An empty name leaves the script loaded, but Play then does
// nothing.
int CScriptManager::LoadScriptBytes(const uint8_t* bytes, size_t count, const gCString& name)
{
    m_fHonourWaits = 0;
    m_rDelayFactor = 1.0f;
    SetScriptState(eScriptIdle);
    Reset();
    auto file = std::make_unique<CScriptSource>();
    if (const int rc = file->LoadBytes(bytes, count))
        return rc;
    file->SetPath(name);
    m_FileState.pFile = std::move(file);
    m_FileState.sReference = name;
    SetScriptState(eScriptStopped);
    return LoadHeaderAndStart(0, 0);
}

int CScriptManager::LoadHeaderAndStart(int play, int waitForClick)
{
    if (const int rc = ReadScriptHeaderInfo())
        return rc;
    if (!play)
        return kErrNone;
    if (const int rc = Play(1))
        return rc;
    // Must follow Play: EnterWait keeps the playing state to come back to, and Play's
    // ResetPlaybackHelpers would clear that again.
    if (waitForClick)
        EnterWait(eScriptWaitResumeClick);
    return kErrNone;
}

int CScriptManager::Play(int honourWaits)
{
    if (m_FileState.sReference.IsEmpty())
        return kErrNone;
    if (const int rc = OpenRunningFile())
        return rc;
    SetScriptState(eScriptPlaying);
    // Taken before ResetPlaybackHelpers below, which sets the read position back to 0.
    m_nPlayStartPos = m_FileState.nReadPos;
    m_pEvents->strokeRecorder.Install(true);
    ResetTransformState();
    m_fHonourWaits = honourWaits;
    m_FileState.current.current.nKind = 0;
    ResetPlaybackHelpers();
    return kErrNone;
}

int CScriptManager::Pause(int pause)
{
    if (pause) {
        switch (m_eState) {
        case eScriptStopped: break;
        case eScriptPlaying: SetScriptState(eScriptPlayPaused); break;
        case eScriptRecording:
            // Sent while the state is still recording, so receivers act before the recording
            // pauses.
            SetBackboneData(kDataRecordingEnds, nullptr, 0);
            SetScriptState(eScriptRecordPaused);
            break;
        default: SetScriptState(eScriptIdle); break;
        }
        return kErrNone;
    }
    // Restarted so that the time spent paused does not count towards the wait written before the
    // next recorded event.
    m_RecordClock.StartTimer();
    switch (m_eState) {
    case eScriptPlayPaused:
    // Going on from eScriptStopped starts playing without the resets that Play makes.
    case eScriptStopped: SetScriptState(eScriptPlaying); break;
    case eScriptRecordPaused: SetScriptState(eScriptRecording); break;
    default: SetScriptState(eScriptIdle); break;
    }
    m_nPendingWaitMs = 0;
    return kErrNone;
}

int CScriptManager::Stop()
{
    // Relies on the enum's order: playing, play-paused, stopped and the three waits are all at or
    // above eScriptPlaying, both recording states below it.
    if (m_eState >= eScriptPlaying) {
        FinishReplayedPlacing();
        // Cleared here because ResetPlaybackHelpers deliberately carries the kind over its rewind.
        m_FileState.current.current.nKind = 0;
        m_nPendingWaitMs = 0;
        ResetPlaybackHelpers();
        SetScriptState(eScriptStopped);
        return kErrNone;
    }
    if (m_eState == eScriptRecording || m_eState == eScriptRecordPaused) {
        // A recording that is already paused sent this notice when Pause stopped it.
        if (m_eState == eScriptRecording)
            SetBackboneData(kDataRecordingEnds, nullptr, 0);
        // Paused before saving: if SaveScript returns a code, the recording stays paused with its
        // data instead of going idle.
        SetScriptState(eScriptRecordPaused);
        if (!m_fRecordingAction && m_fUnsavedRecording)
            if (const int rc = SaveScript(nullptr))
                return rc;
        SetScriptState(eScriptIdle);
    }
    return kErrNone;
}

void CScriptManager::DocumentClosing()
{
    if (m_eState == eScriptIdle || m_eState == eScriptStopped)
        return;
    (void)Stop();
    SetUIData(kDataScriptState, this, kScriptFinished);
    // Runs whatever Stop returned, so a recording that was not saved is given up here.
    Reset();
}

// Takes a running or paused playback back to its start and leaves it paused there; Pause(0) sets
// it going again. Other states are left alone.
int CScriptManager::Rewind()
{
    if (m_eState != eScriptPlaying && m_eState != eScriptPlayPaused)
        return kErrNone;
    SetScriptState(eScriptPlayPaused);
    m_FileState.current.current.nKind = 0;
    m_nPendingWaitMs = 0;
    ResetPlaybackHelpers();
    return kErrNone;
}

// Gives up everything of the loaded script and the recording, deleting the temporary record file.
// A recording to be kept must be saved before, and a new file's reference set after.
int CScriptManager::Reset()
{
    m_pRecorder.reset();
    m_pEvents->strokeRecorder.Install(false);
    m_nNoteCounter = 0;
    EndReplayedStroke();
    m_pEvents->fStrokeBlockClosed = 1;
    m_pEvents->sHeldSamples.clear();
    m_pEvents->firstUse.clear();
    ForgetLayerImport();
    m_pEvents->fFillTextureWritten = 0;
    if (m_nRecordFd >= 0)
        ::close(m_nRecordFd);
    m_nRecordFd = -1;
    if (!m_sTempRecordPath.IsEmpty())
        ::unlink(m_sTempRecordPath.Utf8().c_str());
    m_sTempRecordPath = gCString();
    // Emptied before ResetPlaybackHelpers, which would otherwise bring the outermost suspended
    // file back as the running one.
    m_aFileStack.clear();
    m_FileState.Reset();
    SetScriptState(eScriptIdle);
    m_fUnsavedRecording = 0;
    m_fRecordingAction = 0;
    m_fHonourWaits = 0;
    m_nAuthorInsertPos = 0;
    m_rDelayFactor = 1.0f;
    m_HeaderInfo.Reset();
    ResetPlaybackHelpers();
    return kErrNone;
}

void CScriptManager::ResetPlaybackHelpers()
{
    // Suspended files are dropped; the outermost one runs again from its start.
    if (!m_aFileStack.empty()) {
        m_FileState = std::move(m_aFileStack.front());
        m_aFileStack.clear();
    }
    m_nPendingWaitMs = 0;
    m_sLine = {};
    m_sCurrentLine = {};
    // Rewind sets the kind to 0, so it is carried across. Callers that want it cleared do so
    // before calling.
    const int32_t kind = m_FileState.current.current.nKind;
    m_FileState.Rewind();
    m_FileState.current.current.nKind = kind;
    m_nLineStartPos = 0;
    m_nNextLinePos = 0;
    m_StepClock.StartTimer();
    m_eStateAfterInput = eScriptIdle;
    m_GlobalVars.Reset();
    m_nSkipDepth = 0;
}

// Call it in the state the script should return to; called during a wait, it would keep that wait
// state instead.
void CScriptManager::EnterWait(EScriptState waitState)
{
    m_eStateAfterInput = m_eState;
    SetScriptState(waitState);
    // Only the two click waits register here. The pointer is not cleared when the wait ends, so
    // TakeCanvasClick checks the state again.
    if (waitState == eScriptWaitResumeClick || waitState == eScriptWaitSampleMouse)
        s_pClickWaiter = this;
}

bool CScriptManager::TakeCanvasClick(const CTabletPoint& point)
{
    if (m_eState == eScriptWaitResumeClick) {
        m_ResumeAtMouse.rX = point.x;
        m_ResumeAtMouse.rY = point.y;
    } else if (m_eState == eScriptWaitSampleMouse) {
        StoreMouseSample(point, 1);
    } else {
        return false;
    }
    ReturnFromInput(1);
    return true;
}

void CScriptManager::StoreMouseSample(const CTabletPoint& point, int32_t eventType)
{
    m_MouseSample.rX = point.x, m_MouseSample.rY = point.y;
    m_MouseSample.rPressure = point.pressure, m_MouseSample.rTilt = point.tilt;
    m_MouseSample.rOrientation = point.direction;
    // Read from a static flag that all points share, not from the point passed in.
    m_MouseSample.fInverted = CTabletPoint::m_fInverted;
    m_MouseSample.nEventType = eventType;
}

int CScriptManager::ReturnFromInput(int ok)
{
    // A box that outlived its wait (the script was stopped meanwhile) changes nothing.
    if (m_eState != eScriptWaitInput && m_eState != eScriptWaitResumeClick && m_eState != eScriptWaitSampleMouse)
        return kErrNone;
    if (ok) {
        SetScriptState(m_eStateAfterInput);
    } else {
        // Leaves the wait by ending the playback, so m_eStateAfterInput is not used on this path.
        Stop();
        SetUIData(kDataScriptState, this, kScriptFinished);
    }
    m_eStateAfterInput = eScriptIdle;
    return kErrNone;
}

bool CScriptManager::EscapeDown() const
{
    return CAppBase::m_pApp && CAppBase::m_pApp->IsKeyDown(27);
}

// --- Reports ---
gCString CScriptManager::LinePart(int line, std::u16string_view text) const
{
    return ScriptString(u"Line: ") + line + ScriptString(u"  String: ") + ScriptString(text);
}

void CScriptManager::ReportScriptError(const gCString& detail)
{
    gCString text = m_FileState.sReference + ScriptString(u"\n\r") + LinePart(LineNumber(), m_sCurrentLine);
    if (!detail.IsEmpty())
        text = text + ScriptString(u"\n\r") + detail;
    CScriptMessages::Show(text, ScriptString(u"ScriptError"));
}

void CScriptManager::ReportUnclosedBlock()
{
    // The innermost open block; PushBlock gave it the name and opening line shown here.
    const CBlockState& block = m_FileState.current.current;
    const gCString text = m_FileState.sReference + ScriptString(u"\n\r") + ScriptString(u"at file end:  <") + ScriptString(block.sName) +
                          ScriptString(u"> block not closed.  Was opened on line: ") + block.nOpeningLine;
    CScriptMessages::Show(text, ScriptString(u"Script Error"));
}

// Takes the line and text from the caller instead of the running frame. It goes straight to idle
// without Stop, so the file is not rewound here, and returns kErrNone because the user has been
// told.
int CScriptManager::ReportCancel(const gCString& detail, int line, const gCString& text)
{
    gCString message = m_FileState.sReference + ScriptString(u"\n\r") + ScriptString(u"Line: ") + line + ScriptString(u"  String: ") + text;
    if (!detail.IsEmpty())
        message = message + ScriptString(u"\n\r") + detail;
    CScriptMessages::Show(message, ScriptString(u"Script Error"));
    SetScriptState(eScriptIdle);
    return kErrNone;
}
