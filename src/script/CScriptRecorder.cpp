/*
 * Receives commands from ZER3AVAzoride for as long as the object lives and writes them through the
 * manager while its state is eScriptRecording. A plain command becomes one Script call. A binary
 * one runs through BinaryStarted, BinaryContinued and BinaryEnded, tied together by the open flag
 * and the record length noted at the start.
 */
#include "script/CScriptRecorder.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include "ui/ZER3AVAzoride.h"

CScriptRecorder::CScriptRecorder(CScriptManager& manager) : m_Manager(manager)
{
    ZER3AVAzoride::AddCommandEventSink(this);
}

CScriptRecorder::~CScriptRecorder()
{
    ZER3AVAzoride::RemoveCommandEventSink(this);
}

void CScriptRecorder::CommandApplied(const SCommandEvent& event)
{
    if (m_Manager.State() != CScriptManager::eScriptRecording || event.eUse == SCommandEvent::kSendOnly)
        return;
    // Has to come before the length is taken below, so that the start noted for a paste is that of
    // the paste itself.
    m_Manager.RecordPendingTextLayer();
    const std::u16string name = ScriptUnits(cidPV3Commands::GetCommandStringForCommandID(event.nCommand));
    if (name.empty())
        return;
    // A pasted layer is placed as an imported one is, and given up the same way.
    const int64_t start = event.nCommand == kPaste ? m_Manager.RecordLength() : 0;
    if (event.sType.IsEmpty())
        m_Manager.Script(name);
    else
        m_Manager.Script(name, ScriptUnits(event.sType), ScriptUnits(event.sValue));
    if (start > 0)
        m_Manager.NoteLayerImport(start);
}

void CScriptRecorder::BinaryStarted(uint32_t command)
{
    m_fBinaryOpen = 0;
    m_nBinaryCommand = command;
    if (m_Manager.State() != CScriptManager::eScriptRecording)
        return;
    const std::u16string name = ScriptUnits(cidPV3Commands::GetCommandStringForCommandID(command));
    m_nBinaryStart = m_Manager.RecordLength();
    // A command without a name, or a block that fails to start, leaves the flag at 0, and its
    // later pieces are ignored.
    m_fBinaryOpen = !name.empty() && m_Manager.ScriptStartBinary(name) == 0;
}

void CScriptRecorder::BinaryContinued(const gCString& piece)
{
    if (m_fBinaryOpen && m_Manager.ScriptContinueBinary(ScriptUnits(piece)) != 0) {
        // A block that cannot be written whole is taken back.
        (void)m_Manager.CutRecordBack(m_nBinaryStart);
        m_fBinaryOpen = 0;
    }
}

void CScriptRecorder::BinaryEnded(const gCString& piece)
{
    // A layer import is noted only once its last piece is written; a failure there cuts the whole
    // block instead.
    if (m_fBinaryOpen && m_Manager.ScriptEndBinary(ScriptUnits(piece)) != 0)
        (void)m_Manager.CutRecordBack(m_nBinaryStart);
    else if (m_fBinaryOpen && m_nBinaryCommand == kLayerImportFromStream)
        m_Manager.NoteLayerImport(m_nBinaryStart);
    m_fBinaryOpen = 0;
}
