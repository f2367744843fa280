#pragma once
#include "base/gCString.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CImWidget;
class CProxyCanvas;
class CTxWidget;

// The tool picker of the pods mode. It docks into the bottom-left corner
// of the pod container in place of the tool pod: twenty tool buttons (the
// current tool's locked pressed), a live sample stroke of the current tool,
// and its size in percent. A sideways drag over the sample changes the
// size, 1 % every 2 points from the size at the start; a click on the
// sample asks for the size in percent (up to 500).
class CPV3PodToolPicker : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 109200;
    static constexpr int32_t kPersistencyID = int32_t(0xFF003E87);
    enum EWidget : uint32_t {
        kBackground = 109201,
        kGrip = 109205,
        kSample = 109210,
        kSizeLabel = 109212,
        kButtonIcon = 109239,
        kFirstToolButton = 109261,
        kLastToolButton = 109280,
    };
    // Every tool button has this control id; its command is its widget's user data 7.
    static constexpr int32_t kToolButtonControl = 109260;
    static constexpr int kCommandUserData = 7;
    static constexpr int32_t kFirstToolIcon = 109240;
    static constexpr uint32_t kStrSampleTip = 3000000128u, kStrGripTip = 3000000280u;
    static constexpr uint32_t kCmdShowStringPrompt = 3001000419u;
    // Data the picker follows.
    static constexpr int kDataGlobalWeight = int(0xFF000028), kDataToolWeight = int(0xFF000029),
                         kDataCanvasLighting = int(0xFF0010CD);
    // The drag's dead band and how many points make 1 %.
    static constexpr int kDeadBand = 3, kPointsPerPercent = 2;
    // The largest typed size, in percent.
    static constexpr int kMaxTypedPercent = 500;

    CPV3PodToolPicker();
    ~CPV3PodToolPicker() override;

    // The current tool's button locked pressed, the others free (-1: the
    // current tool).
    int UpdateToolIndicator(int32_t toolID, int redraw);
    // The size label (-1: read the size); hidden for a tool without a size.
    int UpdateSizePercent(float size, int redraw);
    // The sample stroke drawn again when the pane is visible or forced.
    int UpdateProxyCanvas(int flag, int force);
    // The size drag of a press on the sample; a press that stays within the
    // dead band asks for the size instead.
    int DoSizeDrag();
    // The typed size: an integer in percent, clamped to 0..kMaxTypedPercent;
    // other text changes nothing. 0 or the failure of setting it.
    int TakeTypedSize(const gCString& text);
    // When docked the pods make room for the new size.
    int ScaleChanged();

    // The tool command of a button, -1 outside the buttons.
    static int64_t ToolIDFromButtonID(int32_t buttonID);
    // The icon of a tool command, -1 for none.
    static int32_t ToolIconFromToolID(int64_t command);
    // The size a drag reaches from s0 having moved dx points past its base.
    static float DraggedSize(float s0, int dx);
    // The typed text as a size: false for text that is not an integer.
    static bool TypedSize(const gCString& text, float& size);

    CProxyCanvas* ProxyCanvas() const { return m_pProxyCanvas.get(); }
    CImWidget* SampleArea() const { return m_pSampleArea; }
    CTxWidget* SizeLabel() const { return m_pSizeLabel; }

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int LocalPrepareForClearCanvasEnd() override { return PrepareForShow(0, 0, 0); }
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;

private:
    void SetupSample();
    void SetupToolButtons();
    void TellProxyTheTool();
    int AskForSize(float size);

    CImWidget* m_pSampleArea = nullptr;
    std::unique_ptr<CProxyCanvas> m_pProxyCanvas;
    CTxWidget* m_pSizeLabel = nullptr;
};
