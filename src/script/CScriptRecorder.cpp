#include "script/CScriptRecorder.h"
#include "script/CScriptManager.h"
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
    auto units = [](const gCString& text) {
        return std::u16string(reinterpret_cast<const char16_t*>(text.Units()), size_t(text.Length()));
    };
    std::u16string value = units(event.sValue);
    CScriptManager::RemoveEscapes(value);
    std::u16string line = m_Manager.CommandPreamble() + u"\tEvType: Command\tID: " + CScriptVarDef::IntText(event.nCommand);
    if (!event.sType.IsEmpty())
        line += u"\tType: " + units(event.sType) + u"\tValue: \"" + value + u"\"";
    m_Manager.RecordLine(line);
}
