// Text layers played back: the RTF embedded after a TextLayer event is read
// from the following lines up to its unbalanced closing brace, and set into
// the text layer at the recorded index, which is made when it is missing.
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerManager.h"
#include "canvas/CTextLayer.h"
#include "canvas/CanvasDataIDs.h"
#include "canvas/LayerMessageIDs.h"
#include "formats/CRTFParser.h"
#include "script/CScriptEvents.h"
#include "script/CScriptFields.h"
#include "script/CScriptManager.h"
#include "script/CScriptMessages.h"
#include <cmath>
#include <numbers>

using namespace CScriptVarDef;

namespace {

constexpr int kDataCanvas = int(kCanvasItself);
constexpr int kDataLayersChanged = int(0xFF001001);

} // namespace

size_t CScriptManager::TextBlockEnd(std::u16string_view line, int32_t& depth)
{
    size_t backslashes = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t unit = line[i];
        // A brace after an odd run of backslashes is the text's own; an even
        // run is backslashes of the text before a brace of the RTF.
        const bool escaped = backslashes % 2 == 1;
        backslashes = unit == u'\\' ? backslashes + 1 : 0;
        if (escaped || (unit != u'{' && unit != u'}'))
            continue;
        depth += unit == u'{' ? 1 : -1;
        if (depth < 0)
            return i;
    }
    return std::u16string_view::npos;
}

int CScriptManager::ReadEmbeddedText(std::u16string& text)
{
    int32_t depth = 0;
    for (;;) {
        if (const int rc = ReadLine())
            return rc;
        const size_t end = TextBlockEnd(m_sLine, depth);
        if (end == ScriptText::npos) {
            text.append(m_sLine).append(u"\r\n");
            continue;
        }
        text.append(m_sLine.substr(0, end)).append(u"\r\n");
        m_sLine.remove_prefix(end + 1);
        return kErrNone;
    }
}

int CScriptManager::ProcessTextLayer(std::u16string_view text)
{
    SScriptEventState& events = *m_pEvents;
    CScriptFields fields(*this);
    int32_t index = 0;
    gCRPoint origin;
    float rotation = 0;
    (void)fields.FoundCommandInt(u"Idx:", text, index);
    (void)fields.FoundCommandPoint(u"Loc:", text, origin);
    events.transform.Transform(origin);
    (void)fields.FoundCommandReal(u"Rot:", text, rotation);
    rotation += events.transform.rRotation / (2 * std::numbers::pi_v<float>);
    bool found = false;
    if (const int rc = CScriptFields::BraceAfter(u"Text:", text, found); rc || !found)
        return rc;
    std::u16string rtf;
    if (const int rc = ReadEmbeddedText(rtf))
        return rc;
    CRichText richText;
    CRTFParser parser;
    if (const int rc = parser.ReadRTF(ScriptString(rtf), richText))
        return rc;
    if (const float factor = events.transform.SizeFactor(); factor != 1)
        richText.RescaleText(factor);
    CCanvas* canvas = nullptr;
    (void)GetBackboneData(kDataCanvas, &canvas, sizeof canvas);
    if (!canvas)
        return kErrCancelled;
    if (index < 0)
        return kErrBadParam;
    CTextLayer* layer = nullptr;
    if (const int rc = TextLayerForReplay(*canvas, index, layer))
        return rc;
    m_fReplaySending = 1;
    const int rc = layer->SetTextFromScript(richText, origin, rotation);
    m_fReplaySending = 0;
    return rc;
}

// The text layer at the index: a new one on top for an index past the list,
// one in place of a paint layer nothing has been painted into; 6 for any
// other layer, so that a stale index never costs the user a layer or a group.
int CScriptManager::TextLayerForReplay(CCanvas& canvas, int32_t index, CTextLayer*& layer)
{
    CLayerManager& layers = canvas.LayerManager();
    const int32_t count = layers.LayerCount();
    if (index >= count) {
        if (const int rc = layers.AddNewLayer(1, 1, CLayerBase::kText, count, 0))
            return rc;
        SetUIData(kDataLayersChanged, nullptr, 1);
        index = count;
    }
    CLayerBase* found = layers.Layer(index);
    if (found && found->LayerType() == CLayerBase::kPaint && found->m_fFreshLayer) {
        layers.DeleteLayerNoUndo(index);
        if (const int rc = layers.AddNewLayer(1, 1, CLayerBase::kText, index, 0))
            return rc;
        SetUIData(kDataLayersChanged, nullptr, 1);
        found = layers.Layer(index);
    }
    layer = found && found->LayerType() == CLayerBase::kText ? dynamic_cast<CTextLayer*>(found) : nullptr;
    return layer ? int(kErrNone) : int(kErrBadParam);
}

int CScriptManager::ProcessTextLayerAutoAdded(std::u16string_view text)
{
    int32_t index = 0;
    (void)CScriptFields(*this).FoundCommandInt(u"Idx:", text, index);
    if (index > 0)
        --index;
    if (const int rc = SendReplayed(int(kLayerMsgActive), nullptr, index))
        return rc;
    return SendReplayed(int(kLayerMsgAddAutomatic), nullptr, CLayerBase::kText);
}

int CScriptManager::ScriptTextLayerAutoAdd(int32_t index)
{
    return RecordCommandEvent(CommandPreamble() + u"\tCommandID: TextLayerAutoAdded\tIdx: " + IntText(index));
}
