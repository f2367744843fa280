#pragma once
#include "canvas/CPV5TransformPaneSetup.h"
#include "ui/CPV5Pane.h"
#include <cstdint>

class CPV3TextEdit;

// The small panel beside an on-canvas transform: the transform's scales
// and turn as numbers to type, buttons for the fixed steps (mirrors and
// turns), OK to apply the transform and Cancel to drop it. Shown with the
// address of a CPV5TransformPaneSetup; it attaches the overlay to what the
// setup names and ends the transform when it goes.
class CPV5TransformPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 156100;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003EAF);
    enum EWidget : uint32_t {
        kLinearPage = 156110, kScaleXLabel = 156111, kScaleYLabel = 156112, kRotationLabel = 156113,
        kScaleX = 156114, kScaleY = 156115, kRotation = 156116, kScaleXUnit = 156117, kScaleYUnit = 156118,
        kRotationUnit = 156119, kStepArea = 156129, kGroupA = 156130, kGroupB = 156131, kFlipX = 156132,
        kFlipY = 156133, kTurnLeft = 156134, kHalfTurn = 156135, kTurnRight = 156136, kGroupALabel = 156138,
        kGroupBLabel = 156139,
    };
    // The single scale's label, for an object that scales alike both ways.
    static constexpr uint32_t kStrSingleScale = 126001;
    // Backbone: the overlay's end, its steps and its address; the layer
    // manager attaches it to a layer; the layers changed (UI).
    static constexpr int kDataEndTransform = int(0xFF00114F), kDataStep = int(0xFF001159),
                         kDataOverlay = int(0xFF00115A), kDataAttachToLayer = int(0xFF001021),
                         kDataLayersChanged = int(0xFF001001);
    // UI data from the overlay: it ended the transform itself (value 1:
    // applied), and its parameters changed (value: their address).
    static constexpr int kDataOverlayEnded = int(0xFF00115B), kDataOverlayChanged = int(0xFF00115C);

    CPV5TransformPane();
    ~CPV5TransformPane() override;

    // The fields show the parameters (null: the overlay's own), as whole
    // numbers: the scales in per cent, the turn in degrees (360 shows 0).
    int UpdateLinearValues(const CXFormOverlayManager::CXFormParams* params, int redraw);
    // The number typed in the field goes to the overlay: 0, or the overlay's failure.
    int ApplyField(uint32_t field);
    // A field's whole number as shown, and the number a text reads as:
    // its leading number after white space, 0 for a text that is none.
    static gCString FieldText(float value);
    static float NumberOf(const gCString& text);
    const CPV5TransformPaneSetup& Setup() const { return m_Setup; }
    CPV3TextEdit* Field(uint32_t field) const;

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int DoPostShowOperations() override;
    int LocalCloseModalPane(int result) override;
    int HideAnimationComplete() override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalRootMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value) override;
    int LocalRootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key) override;
    // The overlay's outline follows the interface colour while the pane is up.
    int LocalUpdatePanelStyle(CPixel colour) override;

private:
    int BuildLinearPage(CWidget* content);
    int BuildStepArea(CWidget* content, float top);
    int AttachOverlay();
    void FitToObject();
    int FieldKey(CPV3Control* field, uint32_t key);

    CPV5TransformPaneSetup m_Setup;
    int32_t m_nClosing = kResultCancel;
};
