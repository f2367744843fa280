#pragma once
#include "raster/CImage.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CCanvasInfo;
class CImage8;
class CPV3CanvasPane;
class CPV4PatternPicker;
class CPV4Slider;
class CProxyCanvas;
class gCFRef;

// The modal dialog that edits one layer's paper: whether the layer follows
// the canvas's grain or has one of its own, and then that grain with its
// scale and depth, shown on a live crayon preview. The grain comes from a
// file, the paper grain pane or a canvas preset. Nothing reaches the
// painting before OK, which writes the layer's settings in one step;
// Cancel drops them. Shown with a layer index (-1: the active layer).
class CPV4LayerCanvasControls : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 151200;
    enum EControlID : uint32_t {
        kPreview = 151203, kFollowCover = 151204, kFollowToggle = 151205, kGrainPicker = 150866,
        kGrainScale = 150869, kGrainDepth = 150870,
    };
    // The grain menu and its items.
    static constexpr int32_t kGrainMenu = 124612;
    static constexpr uint32_t kItemPresets = 3000000416u, kItemGrains = 124500u;
    static constexpr uint32_t kStrokeColour = 0xFF6060FFu;
    static constexpr float kStrokeAt = 0.75f;

    CPV4LayerCanvasControls();
    ~CPV4LayerCanvasControls() override;

    // 0 follows the canvas; 1 gives the layer a grain of its own (the
    // nearest grain at or below the layer, else the canvas's, when the
    // dialog holds none yet).
    int SetOverrideState(int state, int redraw);
    // The grain values of the record (null: nothing changes).
    int SetDataFromCanvasInfo(const CCanvasInfo* info, int redraw);
    int UpdateControls(uint32_t control, int redraw);
    int UpdateGrainSample(int redraw);
    int UpdateLocalPreview(int redraw);
    // The grain from the file (null: one the user chooses). A file that
    // is no image changes nothing; one that cannot be read is reported
    // and the grain held is kept. 0, or the file dialog's failure.
    int LoadCanvasGrain(gCFRef* file, int redraw);
    // Shows the dialog's own canvas presets, made on first use: the
    // preset picked there gives the grain, its scale and depth.
    int DoCanvasPicker();
    CPV3CanvasPane* PresetsPane() const { return m_pPresetsPane.get(); }

    int32_t LayerIndex() const { return m_nLayer; }
    int32_t OverrideState() const { return m_nOverride; }
    float GrainScale() const { return m_rScale; }
    float GrainDepth() const { return m_rDepth; }
    const CImage8* Grain() const { return m_pGrain.get(); }
    CImage& PreviewImage() { return m_Preview; }
    CPV4Slider* Slider(uint32_t id) const;
    CPV4PatternPicker* Picker() const;

protected:
    int LocalSetup(int64_t value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalCloseModalPane(int result) override;
    int LocalSliderAdjusted(CPV3Control* control, float value, int final) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    // The grain held becomes a copy of the image (null: none); false when the copy fails.
    bool TakeGrain(const CImage8* image);
    void TakeNearestGrain();
    void SetPosition(uint32_t id, float position);
    int ShowGrainMenu();
    int TakePreset(gCFRef* file);

    CImage m_GrainSample, m_Preview;
    std::unique_ptr<CProxyCanvas> m_pPreviewCanvas;
    int32_t m_nLayer = -1;
    int32_t m_nOverride = 0;
    float m_rDepth = 0;
    float m_rScale = 0;
    std::unique_ptr<CImage8> m_pGrain;
    std::unique_ptr<CPV3CanvasPane> m_pPresetsPane;
};
