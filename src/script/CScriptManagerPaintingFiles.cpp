// A recording in progress inside a painting file: written with the painting
// and, when the painting is opened again, read into a new private record
// file and resumed.
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "script/CPV3ScriptRecordControls.h"
#include "script/CScriptEvents.h"
#include "script/CScriptManager.h"
#include "script/CScriptRecorder.h"
#include "script/CScriptRecordingGroup.h"
#include "ui/ZER3AVAzoride.h"
#include <unistd.h>

namespace {

constexpr int kDataCanvas = int(0xFF00114C);

} // namespace

int CScriptManager::PersistScriptFile(gCStream& stream)
{
    if ((m_eState != eScriptRecording && m_eState != eScriptRecordPaused) || m_nRecordFd < 0 ||
        m_sTempRecordPath.IsEmpty())
        return kErrNone;
    // Samples held back belong to the file that is written.
    if (const int rc = RecordText(u""))
        return rc;
    CScriptRecordingGroup group;
    group.fPaused = m_eState == eScriptRecordPaused;
    group.nAuthorPos = m_nAuthorInsertPos;
    group.nFeatureFlags = m_HeaderInfo.nFeatureFlags;
    group.toolIDs = m_pEvents->firstUse;
    group.fStrokeOpen = !m_pEvents->fStrokeBlockClosed;
    // The next event's wait is counted from now.
    m_pEvents->fTimerStarted = 0;
    return group.Write(stream, m_sTempRecordPath.Utf8());
}

int CScriptManager::RestoreScriptFile(gCStream& stream, int64_t length)
{
    int fd = -1;
    gCString path;
    if (const int rc = CreateRecordFile(fd, path))
        return rc;
    CScriptRecordingGroup group;
    if (const int rc = group.Read(stream, length, fd)) {
        ::close(fd);
        ::unlink(path.Utf8().c_str());
        return rc;
    }
    // Whatever this manager held gives way to the painting's recording.
    Reset();
    m_nRecordFd = fd;
    m_sTempRecordPath = path;
    m_nAuthorInsertPos = group.nAuthorPos;
    m_HeaderInfo.nFeatureFlags = group.nFeatureFlags;
    m_pEvents->firstUse = group.toolIDs;
    m_pEvents->fStrokeBlockClosed = group.fStrokeOpen ? 0 : 1;
    m_fUnsavedRecording = 1;
    m_nResumeRecordState = group.fPaused ? eScriptRecordPaused : eScriptRecording;
    return kErrNone;
}

int CScriptManager::PrepareForUnpersistency()
{
    (void)StopRecording(1);
    m_nResumeRecordState = 0;
    return Reset();
}

int CScriptManager::ApplyUnpersistency()
{
    if (m_nRecordFd < 0 || !m_nResumeRecordState)
        return kErrNone;
    m_pRecorder = std::make_unique<CScriptRecorder>(*this);
    CCanvas* canvas = nullptr;
    GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    m_pEvents->pRecordCanvas = canvas;
    m_pEvents->strokeRecorder.Install(true);
    m_pEvents->fTimerStarted = 0;
    m_eState = EScriptState(m_nResumeRecordState);
    m_nResumeRecordState = 0;
    if (ZER3AVAzoride* ui = ZER3AVAzoride::Current()) {
        CUIPanel* strip = ui->GetPanel(CPV3ScriptRecordControls::kPanelID, nullptr, 1, nullptr);
        if (!strip || !strip->Visible())
            (void)ui->ShowPanel(CPV3ScriptRecordControls::kPanelID, 0, nullptr, 0, 1, nullptr);
    }
    SetUIData(kDataScriptState, this, m_eState);
    return kErrNone;
}
