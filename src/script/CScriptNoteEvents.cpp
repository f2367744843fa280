// Note boxes and the canvas highlight in a recording: calls of the script
// language's own functions after the time preamble, so that the replay
// shows them as it shows those of a written script.
#include "base/ErrorCodes.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"

using namespace CScriptVarDef;

int CScriptManager::ScriptNoteBox(std::u16string text, const gCPoint& size, const gCRPoint& place, int32_t side,
                                  float position, int32_t id)
{
    RemoveEscapes(text);
    return RecordCommandEvent(TimePreamble() + u"\tNoteBox(\"" + text + u"\", " + IntText(size.x) + u", " +
                              IntText(size.y) + u", " + GText(place.x) + u", " + GText(place.y) + u", " +
                              IntText(side) + u", " + GText(position) + u", " + IntText(id) + u")");
}

int CScriptManager::ScriptDismissNoteBox(int32_t id)
{
    return RecordCommandEvent(TimePreamble() + u"\tDismissNoteBox(" + IntText(id) + u")");
}

int CScriptManager::ScriptCanvasHighlight(const gCRPoint& centre, float radius, CPixel colour)
{
    return RecordCommandEvent(TimePreamble() + u"\tCanvasHighlight(" + GText(centre.x) + u", " + GText(centre.y) +
                              u", " + GText(radius) + u", " + HexText(colour.m_nValue) + u")");
}

int CScriptManager::ScriptDismissHighlight()
{
    return RecordCommandEvent(TimePreamble() + u"\tDismissCanvasHighlight()");
}

int32_t CScriptManager::NextNoteID()
{
    return m_nNoteCounter++;
}
