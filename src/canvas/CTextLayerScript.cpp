// The text layer in a script recording: an edit marks the layer's text as
// pending, and the recording asks for the text event before its next event.
#include "canvas/CTextLayerScript.h"

#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "canvas/CTextLayer.h"
#include "formats/CRTFParser.h"

int CTextLayer::CTextLayerRichTextWidget::RecalcRows()
{
    CCanvas* canvas = m_pLayer ? m_pLayer->m_pCanvas : nullptr;
    if (CTextLayerScript* script = CTextLayerScript::WhileRecording(); script && canvas && canvas->CanvasWidget())
        script->SetPendingTextLayer(1, canvas->LayerManager().ClampedActiveIndex());
    return CRichTextWidget::RecalcRows();
}

int CTextLayer::ScriptText(int32_t layerIndex)
{
    CTextLayerScript* script = CTextLayerScript::WhileRecording();
    if (!script)
        return kErrNone;
    script->SetPendingTextLayer(0, -1);
    if (!m_pCanvas || !m_pCanvas->CanvasWidget())
        return kErrNone;
    const CLayerManager& layers = m_pCanvas->LayerManager();
    const int32_t index = layerIndex == -1 ? layers.ClampedActiveIndex() : layerIndex;
    if (index < 0 || index >= layers.LayerCount())
        return kErrBadParam;
    // The script file is UTF-16: the RTF goes in as 16-bit units, ended by a 0 unit.
    gCMemFile rtf;
    CRTFParser parser;
    parser.SetWideOutput(1);
    if (const int rc = parser.WriteRTF(rtf, m_wndText.RichText(), 0, 0xffffff))
        return rc;
    return script->ScriptTextLayer(index, Offset(), Rotation(), rtf);
}
