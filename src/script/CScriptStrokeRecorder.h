/*
 * Passes strokes, selections, guides, reference images, layer changes and tool settings from the
 * CStrokeRecorder interface on to one CScriptManager. Callers reach the object through the static
 * CToolBase::m_pRecorder, which Install sets and the destructor clears if it still points here.
 * The object keeps nothing but the manager reference, so the state, the fill spans and the size
 * factor are looked up in the manager at each call. A stroke comes as a start, its moves and an
 * end; moves without an open block are ignored.
 */
#pragma once
#include "tools/CStrokeRecorder.h"

class CScriptManager;

// The tools' stroke recorder while a script records or plays: strokes go
// into the manager's recording as stroke blocks, and the stroke code learns
// how the playback is scaled.
class CScriptStrokeRecorder : public CStrokeRecorder {
public:
    // Constructing alone changes nothing for the tools; Install(true) has to follow.
    explicit CScriptStrokeRecorder(CScriptManager& manager) : m_Manager(manager) {}
    ~CScriptStrokeRecorder() override;
    // Makes this the tools' recorder, or gives the place up when it holds it.
    void Install(bool on);

    // Needs both a recording in progress and the right active painting, whereas Playing() looks at
    // the manager's state alone.
    int Recording() const override;
    int Playing() const override;
    int RecordStrokeEventStart(const CStrokeHeaderInfo& header) override;
    int RecordStrokeEventMove(const CToolBase::CStrokePoint& pt, CToolBase* pTool) override;
    int RecordStrokeEventEnd(const CToolBase::CStrokePoint& pt, CToolBase* pTool) override;
    void ScriptToolResetFirstUse(CToolBase* pTool) override;
    void ScriptToolSettingEffect(int kind, int32_t toolType, uint32_t setting, float amount) override;
    int ScriptCloneSourceChange(CToolBase* pTool, gCPoint source, gCPoint anchor, void* pSource,
                                int fReference) override;
    // The size factor of the playback transform, read anew at each call.
    float PlaybackSizeScale() const override;
    int ScriptSelectionPolygon(const gCArray<gCRPoint>& points, int mode) override;
    int ScriptSelectionRectangle(const gCRPoint* corners, int mode) override;
    int ScriptSelectionEllipse(const gCRPoint& centre, float longRadius, float shortRadius, float rotation,
                               int mode) override;
    int ScriptSelectionWand(const gCRPoint& point, int mode) override;
    int ScriptSelectionPan(const gCRPoint& offset) override;
    int ScriptGuidesChange(int32_t index, int32_t horizontal, int32_t position, int32_t action,
                           uint32_t setID) override;
    int ScriptPerspective(const SPerspectiveEvent& event) override;
    int ScriptLoadRefImage(int32_t index, gCStream* stream, CImage* image) override;
    int ScriptRefImage(const SRefImageEvent& event) override;
    int ScriptLoadTracingImage(gCStream& stream) override;
    int ScriptTracingXForm(const gCPoint& offset, float scale) override;
    int ScriptFrisket(const SFrisketEvent& event, gCStream* stream) override;
    int ScriptImportLayer(int32_t index, gCStream& image, const gCString& name) override;
    int ScriptExportLayer(int32_t index, const gCString& path, int channels) override;
    int ScriptLayerEffectChanged(CLayerEffects& effects, int32_t index, int lightTurned) override;
    int ScriptCommandFields(const gCString& fields) override;
    void ScriptFillSpanInterrupted(int32_t spans, float delay) override;
    int32_t RecordedFillSpans() const override;
    float RecordedFillDelay() const override;
    int PacesSlowFill() const override;
    int ScriptWarp(const CWarpAdjustInfo& record) override;
    int ScriptNavierStokes(const CNavierStokesAdjustInfo& record) override;
    int ScriptToolPresetChange(int32_t toolType, const gCString& command, gCStream& settings) override;
    // The three ReadEvent calls lend the script's own field readers to code that knows only the
    // CStrokeRecorder interface.
    int ReadEventReal(std::u16string_view key, std::u16string_view line, float& out, bool& found) override;
    int ReadEventFlag(std::u16string_view key, std::u16string_view line, int32_t& out, bool& found) override;
    int ReadEventUInt(std::u16string_view key, std::u16string_view line, uint32_t& out, bool& found) override;

private:
    // Not owned: the manager has to outlive each call that can still arrive through
    // CToolBase::m_pRecorder.
    CScriptManager& m_Manager;
};
