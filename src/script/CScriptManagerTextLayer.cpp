// Text layers in a recording: an edit leaves a pending mark, and before the
// next event the marked layer writes its whole text as one TextLayer event,
// its RTF embedded between the event line and a closing line.
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "script/CScriptManager.h"
#include "script/CScriptTextLayerHost.h"
#include <algorithm>
#include <string>

void CScriptManager::SetPendingTextLayer(int32_t pending, int32_t index)
{
    m_fPendingTextLayer = pending;
    m_nPendingTextLayer = index;
}

void CScriptManager::RecordPendingTextLayer()
{
    if (!m_fPendingTextLayer)
        return;
    m_fPendingTextLayer = 0;
    // The active text layer answers with its event (ScriptTextLayer below).
    (void)SetBackboneData(kDataScriptTextLayer, nullptr, m_nPendingTextLayer);
    m_nPendingTextLayer = -1;
}

int CScriptManager::ScriptTextLayer(int32_t index, const gCRPoint& offset, float rotation, gCStream& rtf)
{
    m_nPendingTextLayer = -1;
    using CScriptVarDef::IntText;
    using CScriptVarDef::RealText;
    const std::u16string line = CommandPreamble() + u"\tCommandID: TextLayer\tIdx: " + IntText(index) +
                                u"\tLoc: (" + RealText(offset.x) + u", " + RealText(offset.y) + u")\tRot: " +
                                RealText(rotation) + u"\tText: {";
    if (const int rc = RecordCommandEvent(line))
        return rc;
    // The RTF's units as they are, without the final 0 unit: its last
    // characters and the closing brace share the closing line.
    const int64_t length = rtf.Length() - 2;
    std::u16string text(size_t(std::max<int64_t>(length, 0)) / 2, u'\0');
    if (!text.empty()) {
        if (const int rc = rtf.SetFilePos(0))
            return rc;
        if (const int rc = rtf.ReadBlock(text.data(), int64_t(text.size() * 2)))
            return rc;
    }
    return RecordLine(text + u"    }    // End of text layer text.");
}

bool CScriptTextLayerHost::Recording() const
{
    const CScriptManager* manager = m_Finder();
    return manager && manager->State() == CScriptManager::eScriptRecording;
}

void CScriptTextLayerHost::SetPendingTextLayer(int32_t pending, int32_t index)
{
    if (CScriptManager* manager = m_Finder())
        manager->SetPendingTextLayer(pending, index);
}

int CScriptTextLayerHost::ScriptTextLayer(int32_t index, const gCRPoint& offset, float rotation, gCStream& rtf)
{
    CScriptManager* manager = m_Finder();
    return manager ? manager->ScriptTextLayer(index, offset, rotation, rtf) : int(kErrNone);
}

int CScriptTextLayerHost::ScriptTextLayerAutoAdd(int32_t index)
{
    CScriptManager* manager = m_Finder();
    return manager ? manager->ScriptTextLayerAutoAdd(index) : int(kErrNone);
}
