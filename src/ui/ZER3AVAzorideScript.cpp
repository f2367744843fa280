// The commands that changed something report themselves: the event goes to
// the script recording and to the peers of a live paint session.
#include "app/AppStrings.h"
#include "ui/CCommandEvent.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <iterator>
#include <string>

namespace {

// View changes that peers follow but a recording leaves out, and the
// stencils made and taken away, which a recording keeps as their own events.
constexpr uint32_t kNotRecorded[] = {3001000089u, 3001000090u, 3001000103u, 3001000104u, 3001000105u,
                                     3001000029u, 3001000227u, 3001000387u, 3001000451u};

} // namespace

void ZER3AVAzoride::AddCommandEventSink(CCommandEventSink* sink)
{
    if (sink && std::find(s_aEventSinks.begin(), s_aEventSinks.end(), sink) == s_aEventSinks.end())
        s_aEventSinks.push_back(sink);
}

void ZER3AVAzoride::RemoveCommandEventSink(CCommandEventSink* sink)
{
    s_aEventSinks.erase(std::remove(s_aEventSinks.begin(), s_aEventSinks.end(), sink), s_aEventSinks.end());
}

template <typename Deliver>
void ZER3AVAzoride::ForEachEventSink(Deliver deliver)
{
    // A sink may add or remove sinks while it takes the event: the sinks
    // present when the event was sent each take it once, unless one was
    // removed (and perhaps deleted) before its turn came.
    const std::vector<CCommandEventSink*> sinks = s_aEventSinks;
    for (CCommandEventSink* sink : sinks)
        if (std::find(s_aEventSinks.begin(), s_aEventSinks.end(), sink) != s_aEventSinks.end())
            deliver(*sink);
}

void ZER3AVAzoride::SendCommandEvent(const SCommandEvent& given)
{
    SCommandEvent event = given;
    if (event.eUse == SCommandEvent::kRecordAndSend &&
        std::find(std::begin(kNotRecorded), std::end(kNotRecorded), event.nCommand) != std::end(kNotRecorded))
        event.eUse = SCommandEvent::kSendOnly;
    ForEachEventSink([&](CCommandEventSink& sink) { sink.CommandApplied(event); });
    if (event.eUse != SCommandEvent::kRecordOnly)
        (void)CollabSendCommandID(event.nCommand, event.sType, event.sPeerValue.IsEmpty() ? event.sValue : event.sPeerValue);
}

void ZER3AVAzoride::Script(uint32_t command)
{
    SendCommandEvent(SCommandValue().Event(command));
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
    if (s_aEventSinks.empty() || (!data && length))
        return;
    ForEachEventSink([&](CCommandEventSink& sink) { sink.BinaryStarted(command); });
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::u16string piece;
    piece.reserve(kBinaryPiece);
    for (uint32_t i = 0; i < length; ++i) {
        piece.push_back(char16_t(0x2500 + bytes[i]));
        if (piece.size() == kBinaryPiece) {
            ForEachEventSink([&](CCommandEventSink& sink) { sink.BinaryContinued(TextOf(piece.c_str())); });
            piece.clear();
        }
    }
    ForEachEventSink([&](CCommandEventSink& sink) { sink.BinaryEnded(TextOf(piece.c_str())); });
}
