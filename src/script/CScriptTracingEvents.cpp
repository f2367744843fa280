// Tracing image events: the tracing image loaded, its file carried in the
// script, and placed with the transform overlay. Replay loads it from the
// carried file as the user's load does and places it by the playback.
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gRound.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include <algorithm>
#include <cmath>

using namespace CScriptVarDef;

namespace {

enum : int {
    kDataTraceLoad = int(0xFF00002C),
    kDataTraceShow = int(0xFF00002E),
    kDataTraceScale = int(0xFF000034),
    kDataTraceOffset = int(0xFF000036),
    kDataCanvas = int(0xFF00114C),
    kDataEndTransform = int(0xFF00114F),
};
// Replay readers answer this (4) when no painting is there to act on.
constexpr int kNoCanvas = kErrCancelled;
constexpr std::u16string_view kTracingClosing = u"    }    // End of tracing image binary data.";

} // namespace

int CScriptManager::ScriptLoadTracingImage(gCStream& stream)
{
    const std::u16string line = CommandPreamble() + u"\tCommandID: LoadTraceImage\tTracing Image: {";
    return ScriptFieldBinaryEvent(line, [&] { return ScriptAddBinaryData(stream); }, kTracingClosing);
}

int CScriptManager::ScriptTracingXForm(const gCPoint& offset, float scale)
{
    return RecordCommandEvent(CommandPreamble() + u"\tCommandID: TracingXForm\tScale: (" + GText(scale) + u", " +
                              GText(scale) + u")\tOff: (" + IntText(offset.x) + u", " + IntText(offset.y) + u")");
}

int CScriptManager::ProcessTracingImageLoaded(std::u16string_view text)
{
    if (text.find(u"Tracing Image:") == std::u16string_view::npos)
        return kErrNone;
    return OpenFieldBinaryBlock(text, u"Tracing Image:", kTracingBlock);
}

// As the user's load: the image starts at half size about the centre, and shows.
int CScriptManager::ConsumeTracingImage(std::string& bytes)
{
    gCMemFile file;
    if (const int rc = file.WriteBlock(bytes.data(), int64_t(bytes.size())))
        return rc;
    if (const int rc = file.Rewind())
        return rc;
    const float scale = 0.5f;
    const gCPoint offset{0, 0};
    (void)SendReplayed(kDataTraceScale, &scale, sizeof scale);
    (void)SendReplayed(kDataTraceOffset, &offset, sizeof offset);
    if (const int rc = SendReplayed(kDataTraceLoad, &file, 0))
        return rc;
    return SendReplayed(kDataTraceShow, this, 1);
}

int CScriptManager::ProcessTracingImageXForm(std::u16string_view text)
{
    CScriptFields fields(*this);
    const SScriptTransform& t = m_pEvents->transform;
    float scale = 1;
    if (const size_t at = text.find(u"Scale:"); at != std::u16string_view::npos) {
        gCRPoint pair;
        if (const int rc = fields.ExtractPoint(pair, text, at + 6))
            return rc;
        const float mean = (pair.x + pair.y) / 2 * t.SizeFactor();
        scale = std::isnan(mean) ? 1.0f : std::clamp(mean, 0.001f, 1000.0f);
    }
    // The offset is from the painting's centre: the point it names goes
    // through the playback, and the new painting's centre is taken off again.
    gCRPoint offset{0, 0};
    if (fields.FoundCommandPoint(u"Off:", text, offset)) {
        gCRPoint point{t.rCentreX + offset.x, t.rCentreY + offset.y};
        t.Transform(point);
        offset = {point.x - t.rCentreX * SScriptTransform::rGlobalScaleX,
                  point.y - t.rCentreY * SScriptTransform::rGlobalScaleY};
    }
    (void)SendReplayed(kDataEndTransform, this, 0);
    CCanvas* canvas = nullptr;
    (void)GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    if (!canvas)
        return kNoCanvas;
    const gCPoint whole{RoundHalfAway(offset.x), RoundHalfAway(offset.y)};
    (void)SendReplayed(kDataTraceScale, &scale, sizeof scale);
    return SendReplayed(kDataTraceOffset, &whole, sizeof whole);
}
