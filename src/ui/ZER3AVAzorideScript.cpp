// The commands that changed something report themselves: the event goes to
// the script recording and to the peers of a live paint session.
#include "app/AppStrings.h"
#include "ui/CCommandEvent.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <iterator>
#include <string>

namespace {

// View changes that peers follow but a recording leaves out.
constexpr uint32_t kNotRecorded[] = {3001000089u, 3001000090u, 3001000103u, 3001000104u, 3001000105u};

} // namespace

void ZER3AVAzoride::SendCommandEvent(const SCommandEvent& event)
{
    if (s_pEventSink)
        s_pEventSink->CommandApplied(event);
    if (event.eUse != SCommandEvent::kRecordOnly)
        (void)CollabSendCommandID(event.nCommand, event.sType, event.sPeerValue.IsEmpty() ? event.sValue : event.sPeerValue);
}

void ZER3AVAzoride::Script(uint32_t command)
{
    SCommandEvent event = SCommandValue().Event(command);
    if (std::find(std::begin(kNotRecorded), std::end(kNotRecorded), command) != std::end(kNotRecorded))
        event.eUse = SCommandEvent::kSendOnly;
    SendCommandEvent(event);
}

void ZER3AVAzoride::Script(uint32_t command, uint32_t value)
{
    SendCommandEvent(SCommandValue::Of(SCommandValue::kUInt32, value).Event(command));
}

void ZER3AVAzoride::Script(uint32_t command, int32_t value)
{
    SendCommandEvent(SCommandValue::Of(SCommandValue::kInt32, value).Event(command));
}

void ZER3AVAzoride::Script(uint32_t command, float value)
{
    SendCommandEvent(SCommandValue::Of(SCommandValue::kReal, 0, 0, value).Event(command));
}

void ZER3AVAzoride::Script(uint32_t command, CPixel value)
{
    SendCommandEvent(SCommandValue::Of(SCommandValue::kPixel, value.m_nValue).Event(command));
}

void ZER3AVAzoride::Script(uint32_t command, uint32_t first, uint32_t second)
{
    SendCommandEvent(SCommandValue::Of(SCommandValue::kLayerTwoOp, first, second).Event(command));
}

void ZER3AVAzoride::ScriptF(uint32_t command, int flag)
{
    SendCommandEvent(SCommandValue::Of(SCommandValue::kFlag, flag ? 1 : 0).Event(command));
}

void ZER3AVAzoride::ScriptLayerProp(uint32_t command, uint32_t layer, float value)
{
    SendCommandEvent(SCommandValue::Of(SCommandValue::kLayerProp, layer, 0, value).Event(command));
}

void ZER3AVAzoride::ScriptWithUID(uint32_t command, uint32_t value, uint32_t uid)
{
    SCommandEvent event = SCommandValue::Of(SCommandValue::kUInt32, value).Event(command);
    event.sPeerValue = SCommandValue::Of(SCommandValue::kUInt32, uid).Event(command).sValue;
    SendCommandEvent(event);
}

void ZER3AVAzoride::Script(uint32_t command, const void* data, uint32_t length)
{
    if (!s_pEventSink || (!data && length))
        return;
    s_pEventSink->BinaryStarted(command);
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::u16string piece;
    piece.reserve(kBinaryPiece);
    for (uint32_t i = 0; i < length; ++i) {
        piece.push_back(char16_t(0x2500 + bytes[i]));
        if (piece.size() == kBinaryPiece) {
            s_pEventSink->BinaryContinued(TextOf(piece.c_str()));
            piece.clear();
        }
    }
    s_pEventSink->BinaryEnded(TextOf(piece.c_str()));
}
