#pragma once
#include "filters/CAutoPainterBase.h"
#include "raster/CImage.h"
#include "raster/CRandom.h"
#include <cstdint>
#include <memory>

class COilPaintNew;
class CImNav;

// The auto-painter that repaints a reference image with its own oil brush:
// it walks over the canvas, samples the reference under each start and
// paints a stroke in that colour whose length, width, direction and curve
// vary with the settings, the colour, the place and a seeded random walk.
// A stroke that strays from its colour is cut short and a new one begun.
// Every run draws the same random sequence.
class CSimpleAutoPainter : public CAutoPainterBase {
public:
    // The working copy of the reference.
    static constexpr int32_t kWorkWidth = 1280, kWorkHeight = 1024;
    // A block paints strokes until this much time has passed.
    static constexpr uint32_t kBlockMs = 99;
    // The oil brush's setting that the painter switches on.
    static constexpr int kPropFullSizeStart = int(0xB2D05E4Au);
    // The image widget that shows the working reference.
    static constexpr uint32_t kReferenceWidget = 0x7872736Cu; // 'xrsl'
    enum EVaried : int { kLength = 0, kWidth = 1, kDirection = 2, kCurve = 3 };
    enum EInput : int { kHue, kLightness, kSaturation, kProgress, kDistance, kAcross, kDown, kRandom, kInputs };

    // The pair of 16-bit multiply-with-carry steps of both generators: one
    // step of (a, b), the fraction 0..2^28 - 1.
    static uint32_t Step(uint32_t& a, uint32_t& b);

    // Whether a value stays within the tolerance of the stroke's: always
    // with a tolerance of exactly 1.0 (the test is off); a hue also one
    // turn either way round the circle.
    static bool Within(float tolerance, float value, float strokeValue, bool hue);

    CSimpleAutoPainter();
    ~CSimpleAutoPainter() override;

    int PrepareToPaint() override;
    int PaintBlock() override;
    // The reference under a canvas point, the whole reference fitted into
    // the canvas and centred; transparent outside it.
    CPixel GetReferenceColourAtPoint(CImNav& reference, gCRPoint point) const;
    // The four variations of the current stroke: length, width, direction, curve.
    void GetVariation(float (&out)[4]);

    // Settings.
    float m_rStepScaleX = 0.06f, m_rStepScaleY = 0.12f;
    float m_rStrokeLength = 0, m_rStrokeWidth = 0.1f, m_rStrokeDirection = 0.5f, m_rStrokeCurve = 0;
    float m_rHueTolerance = 0.3f, m_rLightnessTolerance = 0.3f, m_rSaturationTolerance = 0.3f;
    int32_t m_fRandomPlacement = 0;
    float m_rHueFactor = 1, m_rLightnessFactor = 1, m_rSaturationFactor = 1, m_rClis = 0;
    float m_aVariationWeights[4][kInputs] = {};

    // Working state, open to tests.
    uint32_t m_nVarySeedA = 0, m_nVarySeedB = 0;
    float m_rStepX = 1, m_rStepY = 1;
    int32_t m_nStrokesPainted = 0, m_nStrokesExpected = 0;
    const CImage* WorkReference() const { return m_pWorkReference.get(); }
    COilPaintNew* OilBrush() const { return m_pOilBrush.get(); }

private:
    struct SStroke;
    // Whether the colour last sampled strays from the stroke's.
    bool Strayed() const;
    // The stroke's colour from the sample, then its variation and shape.
    int StartStroke(SStroke& stroke, const CTabletPoint& point);
    // The next start point; the block's result becomes 3 once the
    // painting is complete.
    CTabletPoint NextStart(int& result);
    // The reference under the point; a colour that is not transparent becomes the current one.
    void TakeSample(CImNav& reference, gCRPoint point);
    int PaintStroke(CImNav& reference, CTabletPoint point);

    std::unique_ptr<COilPaintNew> m_pOilBrush;
    CRandom::CRandomPlace m_Place;
    uint32_t m_nPlaceSeedA = 0, m_nPlaceSeedB = 0;
    float m_rGridX = 0, m_rGridY = 0;
    float m_rStartHue = 0, m_rStartLightness = 0, m_rStartSaturation = 0;
    float m_rHue = 0, m_rLightness = 0, m_rSaturation = 0;
    CPixel m_pxSample;
    gCRPoint m_rptStrokeStart, m_rptCentre;
    float m_rHalfDiagonal = 1;
    std::unique_ptr<CImage> m_pWorkReference;
};
