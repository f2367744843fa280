#pragma once
#include "tools/CToolBase.h"
#include <array>

class gCStream;

// The airbrush: a soft cloud of paint whose density falls off like a
// Gaussian, stretched behind a tilted pen, with optional spatter droplets.
// Each stroke point adds its spray to the stroke's transit coverage, so a
// pen held still keeps building paint up; the base merges the coverage at
// pen-up with the current colour, the blend mode and the opacity.
class CAirBrushNew : public CToolBase {
public:
    static constexpr int32_t kType = 4914;
    enum : int {
        kPropTiltLimit = int(3000000057u),
        kPropTaper = int(3000000058u),
        kPropRegulation = int(3000000059u),
        kPropSpatter = int(3000000093u),
        kPropHardness = int(3000000111u),
        kPropBlendMode = int(3000000071u),
        kPropOpacity = int(3000000101u),
    };
    // Entries of the soft spray's falloff, indexed by squared scaled distance.
    static constexpr int32_t kGaussEntries = 40000;
    // The falloff's distance per entry root: the rim lies at 3.5 standard deviations.
    static constexpr float kGaussStep = 0.01750022f;
    static constexpr int32_t kSpatterEntries = 200;
    static constexpr int32_t kDroplets = 8;
    static constexpr int32_t kDropletSide = 18;
    // The smallest tilt factor: a pen lying flat would stretch the spray
    // without bound.
    static constexpr float kMinTilt = 0.05f;

    // One band of the spray's rows.
    struct SThreadData {
        CLayerNavs* pNavs = nullptr;
        gCRect rect;
        int32_t nFirstRow = 0;
        int32_t nEndRow = 0; // exclusive
        float rRadius = 0;
        float rSin = 0;
        float rCos = 0;
        float rTilt = 1;
        float rFlow = 0;
        int nResult = 0;
        gCArray<uint32_t> aRow;
    };
    using Droplet = std::array<uint16_t, kDropletSide * kDropletSide>;

    CAirBrushNew();

    // --- Settings ---
    void ResetTool() override;
    int SetLocalToolProperty(int id, float value) override;
    float GetLocalToolProperty(int id) override;
    int SaveLocalToolData(gCStream& stream) override;
    int LoadLocalToolData(gCStream& stream, int64_t nLength) override;
    int GetPropertyList(gCArray<CToolProperty*>* list) const override;

    // --- Geometry ---
    void SetupDerivedTool() override {}
    void LoadToolHead() override {}
    float SizeLowLimit() override { return 1.0f; }
    float SizeHighLimit() override { return 150.0f; }
    float ToolAdvance(float pixelSize) override;
    int ContinuousFlow() override { return 1; }
    int ContinuousFlowRegulation() override { return m_fRegulation; }
    float ToolPixelSize(const CTabletPoint& pt) override;
    void CalcInputEffectsBeforeStrokeSegment() override;

    // --- Painting ---
    void PutToSurface(CPaintCell&, int, const gCRPoint&, float, uint32_t) override {}
    int StrokeStart(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeMain(CLayerNavs* pNavs, gCRect& rect) override;
    int StrokeEnd(CLayerNavs* pNavs, gCRect& rect) override;
    using CToolBase::StrokeEnd;
    using CToolBase::StrokeMain;
    using CToolBase::StrokeStart;

    // Builds the shared tables for the segment's hardness and spatter when
    // they changed or another tool type built them last.
    virtual void BuildLUT();
    // Rows [first, end) of the soft spray. 0, or 5 when a tile could not be had.
    int StrokeMainChunk(SThreadData& job);
    // The spatter droplets over the spray rectangle, on the calling thread.
    int StrokeSpatterChunk(const SThreadData& job);
    // The droplet images for the segment hardness, drawn from a generator
    // seeded from that hardness so every stroke with it sprays alike.
    void BuildSubParticle();
    // One draw of a stroke random generator (z, w): 0 <= u < 1.
    static float Draw(uint32_t state[2]);

    // The shared tables (every airbrush reads the same ones).
    static std::array<float, kGaussEntries>& AirGauss();
    static float& AirGaussZeroPoint();
    static std::array<float, kSpatterEntries>& SpatterLut();
    static std::array<Droplet, kDroplets>& Particles();
    // The tool type that built the shared tables last; a type set here makes
    // the next airbrush build all of them afresh.
    static int32_t LutBuiltBy();
    static void SetLutBuiltBy(int32_t type);

    // --- Settings (see the setting ids) ---
    float m_rTaper = 0;
    float m_rTiltLimit = 0;
    int32_t m_fRegulation = 0;
    float m_rHardness = 0;
    float m_rSpatter = 0;

    // --- Working values ---
    float m_rSpraySize = 0;
    float m_rSegHardness = 0;
    float m_rSegSpatter = 0;
    gCRPoint m_ptLastSpray;
    gCRPoint m_ptSpray;

protected:
    // For a tool that sprays as the airbrush does under a type of its own;
    // it resets and initialises itself.
    explicit CAirBrushNew(int32_t type) : CToolBase(type) {}

private:
    float Flow(float pa) const;
    float TiltFactor(float tilt) const;
    gCRect Footprint(float R, float sn, float cs, float T) const;
    int RunBands(const SThreadData& proto);
    float Density(float u, int32_t i, float T) const;
    void AddDroplet(const SThreadData& job, int32_t image, float X, float Y, float pr);

    gCArray<SThreadData> m_aThreadData;
};
