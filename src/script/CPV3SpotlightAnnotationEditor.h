#pragma once
#include "base/CPixel.h"
#include "base/gCGeometry.h"
#include "framework/gCCmdTarget.h"
#include <cstdint>
#include <memory>
#include <vector>

class CCanvas;
class CPV3Control;
class CWidget;

// What the recording strip opens the highlight editor with: the spot (its
// centre and radius in canvas pixels, the colour of its surroundings), the
// script's state as the button was pressed, and whether there is no spot
// yet (a new one goes in the middle of the view).
class CPV3SpotlightData {
public:
    float m_rX = 0, m_rY = 0;
    float m_rRadius = 0;
    CPixel m_Colour{0xFF000000};
    int32_t m_nReserved = 0;
    int32_t m_nState = -1;
    int32_t m_fNew = 0;
};

// Places a highlight of the canvas into the script being recorded: a
// handle over the spot's centre moves it, a grip on its circle sizes it
// (never below 50 canvas pixels), and a bar of buttons beside it confirms,
// cancels or switches the surroundings between darkened and lightened. It
// lies over the painting's window, which takes no strokes while it is up.
// Confirming records the highlight; cancelling puts back what was shown.
class CPV3SpotlightAnnotationEditor : public gCCmdTarget {
public:
    static constexpr uint32_t kRoot = 140200, kHandle = 140128, kGrip = 140201, kBar = 140205, kConfirm = 140206,
                              kCancel = 140207, kOptions = 140208;
    // The options button's captions: what a press on it makes of the surroundings.
    static constexpr uint32_t kStrLighten = 140210, kStrDarken = 140211;
    static constexpr float kMinRadius = 50, kNewRadius = 100;
    static constexpr uint32_t kDarken = 0xFF000000u, kLighten = 0xFFFFFFFFu;

    CPV3SpotlightAnnotationEditor();
    ~CPV3SpotlightAnnotationEditor() override;

    // 0, 6 without a painting's canvas, 24 when a widget cannot be made.
    int SetupRoot();
    // 0, 6 without a canvas, 24 without a record.
    int ShowEditor(const CPV3SpotlightData* record);
    // Confirm 1 records the highlight; the editor is hidden either way.
    void HideEditor(int confirm);
    // The handle and grip over the spot, which the overlay shows: 0, or 6 without a canvas.
    int UpdateHighlight(int redraw);
    // The spot's radius set as a grip drag would: false (unchanged) below the smallest.
    bool SetRadius(float radius);
    // The spot moved to a canvas point, as a handle drag would.
    void MoveTo(gCRPoint centre);
    void ToggleColour();
    bool Shown() const { return m_fShown; }
    gCRPoint Centre() const { return m_ptCentre; }
    float Radius() const { return m_rRadius; }
    CPixel Colour() const { return m_Colour; }

    int ProcessData(int id, const void* data, int64_t size, int set) override;
    using gCCmdTarget::ProcessData;

    // The editor open over the window, if any; Open makes a new one (the
    // one before goes), Remove deletes it (never from its own handlers).
    static CPV3SpotlightAnnotationEditor* Current();
    static int Open(const CPV3SpotlightData& record);
    static void Remove();

private:
    static int RootKey(void* user, CWidget* widget, CWidget*& taker, uint32_t key);
    CWidget* Find(uint32_t id) const;
    int HandleButtonDown(CPV3Control* control);
    int HandleButton(CPV3Control* control);
    int DragHandle(CWidget* handle);
    int DragGrip(CWidget* grip);
    void PlaceButtonBar();
    // The options button says what a press makes of the surroundings.
    void ShowOptionsCaption(int redraw);
    void Show(int redraw);
    // A canvas point in the root's interface units, and back.
    gCRPoint ToRoot(gCRPoint canvasPoint) const;
    gCRPoint ToCanvas(gCRPoint rootPoint) const;
    float Zoom() const;
    static CCanvas* ActiveCanvas();

    CWidget* m_pRoot = nullptr; // owned by the window's backdrop while attached
    std::weak_ptr<int> m_RootLife;
    std::vector<std::unique_ptr<CPV3Control>> m_aControls;
    CPV3SpotlightData m_Record;
    gCRPoint m_ptCentre{0, 0};
    float m_rRadius = kNewRadius;
    CPixel m_Colour{kDarken};
    bool m_fShown = false;
};
