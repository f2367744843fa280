// The value of a command that a script line or a peer's message carries: a
// type name, a new line, then the value's text (UTF-8). A value that reads
// must read back, as the same value, from the event it makes, and that
// event's text must not change on a second round: what a script records or
// a session sends is what its reader takes.
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "base/ErrorCodes.h"
#include "ui/CCommandEvent.h"

namespace {

bool Utf8Text(std::string_view bytes, gCString& text)
{
    return text.CopyStringUtf8(bytes) == kErrNone;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t line = input.find('\n');
    gCString type, text;
    if (!Utf8Text(input.substr(0, line), type) ||
        !Utf8Text(line == std::string_view::npos ? std::string_view() : input.substr(line + 1), text))
        return 0;
    SCommandValue value;
    if (value.Parse(type, text) != kErrNone)
        return 0;
    const SCommandEvent event = value.Event(0);
    SCommandValue again;
    if (again.Parse(event.sType, event.sValue) != kErrNone || again.eType != value.eType)
        std::abort();
    const bool real = value.eType == SCommandValue::kReal || value.eType == SCommandValue::kLayerProp;
    if (again.nFirst != value.nFirst || (value.eType == SCommandValue::kLayerTwoOp && again.nSecond != value.nSecond))
        std::abort();
    if (real && again.Event(0).sValue.Utf8() != event.sValue.Utf8())
        std::abort();
    return 0;
}
