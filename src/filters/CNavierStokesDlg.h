#pragma once
#include "base/CTimer.h"
#include "filters/CAdjustmentDlgBase.h"
#include "filters/CDabOutline.h"
#include "raster/C2DVectorMap.h"
#include "raster/CImNavT.h"
#include "raster/CImageBase.h"
#include "tools/CNavierStokesAdjustInfo.h"
#include <cstdint>

// The fluid-flow pane: the layer's picture flows like a liquid. Strokes on
// the preview stir a velocity field; a small incompressible-flow solver
// (viscosity, a pressure projection, semi-Lagrangian advection) moves it on
// about every 26 ms while the pane is open and carries a field of texture
// coordinates along; the layer is redrawn through those coordinates, as
// flat paint. One grid node stands for 4 by 4 pixels.
class CNavierStokesDlg : public CAdjustmentDlgBase {
public:
    static constexpr int32_t kPanelID = 122123;
    static constexpr int32_t kType = CNavierStokesAdjustInfo::kKindFluid;
    static constexpr uint32_t kApplyID = 0xFF00111Eu;
    static constexpr uint32_t kStrTitle = 122123u;
    // The sliders: brush size (4 to 250 pixels), force and viscosity.
    static constexpr int32_t kBrushSizeSlider = 3000000407, kForceSlider = 3000000405, kViscositySlider = 3000000406;
    static constexpr uint32_t kStrBrushSizeLabel = 3000000272u;
    static constexpr float kMinBrush = 4.0f, kBrushRange = 246.0f;
    // The solver and the preview move on at most this often.
    static constexpr uint32_t kStepMs = 26;
    static constexpr int32_t kPressureIterations = 3;

    // One float per node.
    class CRealMap : public CImageBase {
    public:
        using Pixel = float;
        CRealMap();
        CRealMap(int32_t width, int32_t height);
        // Never loaded from resources: kErrNotImplemented.
        int GetFromRes(int id, gCFile* file, gCResourceIndex* index, float scale) override;
        int GetFromRes(const gCString& name, gCFile* file, gCResourceIndex* index, float scale) override;
    };
    class CRealMapNav : public CImNavT<CRealMap> {
    public:
        using CImNavT::CImNavT;
    };

    CNavierStokesDlg();
    ~CNavierStokesDlg() override;

    // The grid size of a layer of that size: a node per 4 pixels, plus one.
    static gCPoint CalcVectorMapSize(int32_t width, int32_t height) { return gCPoint{width / 4 + 1, height / 4 + 1}; }
    // Sizes the texture field (and, unless keep, every other field, the
    // texture fields then the identity); resets the roles. 0 or the first
    // sizing error.
    int SetSize(gCPoint size, int keep);
    // The size of the layer the grids stand for, set before SetSize.
    void SetLayerSize(int32_t width, int32_t height) { m_ptPixels = gCPoint{width, height}; }
    // Both texture fields the identity, when they have a surface.
    void SetupDisplacementMaps();
    // No motion and no pressure; the texture the identity.
    void Zero();
    // One solver step.
    void ProcessIteration(int restore);
    // A stroke's force at a canvas point with its motion (canvas pixels)
    // over a radius (canvas pixels). Always 0.
    int AddDab(gCRPoint centre, gCRPoint motion, float radius);

    const CNavierStokesAdjustInfo& Info() const { return m_Info; }
    void SetForce(float force) { m_Info.m_rForce = force; }
    void SetViscosity(float viscosity) { m_Info.m_rViscosity = viscosity; }
    void SetBrushSize(float size) { m_Info.m_rBrushSize = size; }
    int GridsValid() const { return m_fValid; }
    gCPoint GridSize() const { return gCPoint{m_mTextureA.Width(), m_mTextureA.Height()}; }
    // The fields in their roles; null when none holds the role.
    C2DVectorMap* Velocity() const { return m_pVelocity; }
    C2DVectorMap* Texture() const { return m_pTexture; }
    CRealMap& Pressure() { return m_mPressure; }
    // The over-relaxation factors of one step's half-sweeps.
    static void PressureFactors(float (&factors)[2 * kPressureIterations]);

    // The three sliders' values; 2 for any other control.
    int GetControlValue(int32_t id, float& value) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int ProcessOK() override;
    int DoAdjustment(CLayer* destination, CLayer* source, gCRect rect, int preview) override;
    // A press at a point of the preview view's image: a stroke stirs the
    // fluid until the button is released.
    int StrokeOnPreview(gCPoint viewPoint) override;
    // The stroke's pointer at a point of the preview view's image, the pen
    // at the pressure: the force's radius follows it.
    int MouseMove(gCPoint viewPoint, float pressure = 1.0f);
    // The dab outline's radius over the preview.
    float CurrentRadius() const { return m_Outline.Radius(); }
    // One heartbeat of the open pane: the fluid moves on and the preview follows.
    int PanelHeart();

protected:
    int SetupAdjustmentControls() override;
    int ProcessDerivedPanelData(int id, const void* data, int64_t value, int set) override;
    int HandleControlValueChange(int32_t id, float value) override;
    int32_t AdjustmentType() const override { return kType; }
    void AddScriptFields(CAdjustmentScriptLine& line) const override;
    int ReadScriptFields(const CAdjustmentScriptLine& line) override;

private:
    struct SSteps;
    static int PanelHeartProc(void* user, CWidget* widget);
    static int PreviewMove(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    // One solver step of the fields in their roles, then the preview.
    int StepAndShow();
    void ResetRoles();
    // A record's texture field into texture field A, the texture.
    int LoadRecordField(const CNavierStokesAdjustInfo& info);

    CNavierStokesAdjustInfo m_Info;
    C2DVectorMap m_mVelocityA, m_mVelocityB, m_mTextureA, m_mTextureB;
    CRealMap m_mPressure;
    C2DVectorMap* m_pVelocity = nullptr;
    C2DVectorMap* m_pPreviousVelocity = nullptr;
    C2DVectorMap* m_pTexture = nullptr;
    C2DVectorMap* m_pPreviousTexture = nullptr;
    int32_t m_fValid = 0;
    // The layer's size in pixels, which the identity field maps.
    gCPoint m_ptPixels;
    // The last dab of the stroke in canvas pixels; x -1000 for none.
    gCRPoint m_ptLastDab{-1000.0f, -1000.0f};
    gCPoint m_ptStrokeStart;
    int32_t m_fInHeart = 0;
    int32_t m_fStroke = 0;
    CDabOutline m_Outline;
    CTimer m_timSimulation;
    CTimer m_timStroke;
};
