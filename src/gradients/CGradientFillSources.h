#pragma once
#include <memory>

#include "gradients/CGradientLanes.h"
#include "gradients/CGradientManager.h"
#include "tools/CFillSources.h"

// The fill's gradient and texture taken from the gradient manager and the
// texture fill manager of the running backbone; without them, the
// in-memory default serves. The fill's saved settings of earlier releases
// (a list of stops, a bare image file) still load.
class CGradientFillSources : public IFillSources {
public:
    const CFillGradient& CurrentGradient() const override { return m_Fallback.CurrentGradient(); }
    void SetCurrentGradient(const CFillGradient& gradient) override;
    void SetGradientSmoothing(float rAmount) override;
    const IFillRamp& CurrentRamp() const override;
    float GradientSmoothing() const override;
    std::shared_ptr<const CFillTexture> CurrentTexture() const override;
    void SetCurrentTexture(std::shared_ptr<const CFillTexture> pTexture) override;

    int SaveCurrentGradient(gCStream& stream) const override;
    int LoadCurrentGradient(gCStream& stream, int64_t nLength) override;
    int SaveCurrentTexture(gCStream& stream) const override;
    int LoadCurrentTexture(gCStream& stream, int64_t nLength) override;

    // A gradient of stops as a gradient of colour and alpha points, each
    // point at its stop's position with an even midpoint.
    static void FromStops(const CFillGradient& stops, CGradientManager::CPVGradient& gradient);

private:
    // The manager's current gradient as the fill reads it, laid out for
    // rows of pixels when taken.
    class CRamp : public IFillRamp {
    public:
        SFillColour PointAt(float t, int fReverse) const override { return m_pGradient->PointAt(t, fReverse); }
        void PixelsAt(const float* pT, int32_t n, int fReverse, float rOpacity, CPixel* pOut) const override
        {
            GradientLanes::PixelRow(m_Lanes, pT, n, fReverse, rOpacity, pOut);
        }
        void Take(const CGradientManager::CPVGradient& gradient)
        {
            m_pGradient = &gradient;
            gradient.LayOutLanes(m_Lanes);
        }

    private:
        const CGradientManager::CPVGradient* m_pGradient = nullptr;
        SGradientLanes m_Lanes;
    };

    CFillSources m_Fallback;
    mutable CRamp m_Ramp;
};
