/*
 * Sends script messages to the installed sink's functions or, while none is installed, to the
 * framework's boxes, and converts text between UTF-16 units and the system string. The sink
 * pointer is shared by the whole class and not owned, so a sink must stay alive until SetSink
 * replaces it.
 */
#include "script/CScriptMessages.h"
#include "framework/ErrorReport.h"

namespace {

const CScriptMessages::Sink* s_pSink = nullptr;

} // namespace

void CScriptMessages::Show(const gCString& text, const gCString& title)
{
    if (s_pSink)
        s_pSink->pfnShow(text, title);
    else
        gMessageBox(text, title);
}

void CScriptMessages::Error(int code, const gCString& detail)
{
    if (s_pSink)
        s_pSink->pfnError(code, detail);
    else
        ReportError(code, detail);
}

int CScriptMessages::Ask(const gCString& question, const gCString& title)
{
    if (s_pSink)
        return s_pSink->pfnAsk ? s_pSink->pfnAsk(question, title) : 0;
    return GetYesNoBox(question, title) ? 1 : 0;
}

const CScriptMessages::Sink* CScriptMessages::SetSink(const Sink* sink)
{
    const Sink* previous = s_pSink;
    s_pSink = sink;
    return previous;
}

gCString ScriptString(std::u16string_view text)
{
    gCString result;
    std::u16string copy(text);
    // A view need not end in a zero unit, so the terminated copy supplies it.
    result = copy.c_str();
    return result;
}

std::u16string ScriptUnits(const gCString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.Units()), size_t(text.Length()));
}
