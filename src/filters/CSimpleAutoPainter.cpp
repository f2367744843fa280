// The simple auto-painter: the walk over the canvas, the colour test that
// cuts a stroke short, the variations that shape each stroke, and the
// reference fitted into the canvas.
#include "filters/CSimpleAutoPainter.h"
#include "base/ErrorCodes.h"
#include "base/gBlerp.h"
#include "brushes/COilPaintNew.h"
#include "canvas/CCanvas.h"
#include "raster/CColourSpace.h"
#include "raster/CImNav.h"
#include "raster/CStretcher.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Scales the 28 bits from Step to 0..1. The largest values round up to exactly 1.0, because a
// float holds only 24 significant bits.
constexpr float kFraction = 1.0f / 268435456.0f; // 2^-28

int32_t Nearest(double v)
{
    return int32_t(std::clamp(std::round(v), -2147483648.0, 2147483647.0));
}

float Clamp1(float v)
{
    return std::clamp(v, -1.0f, 1.0f);
}

// A base setting moved by a variation of -1..1: towards 0 below 0, towards 1 above.
float Varied(float base, float v)
{
    // With a base of 0.1, v = -1 gives 0, -0.5 gives 0.05, 0 gives 0.1, 0.5 gives 0.55 and 1 gives
    // 1, so a base in 0..1 stays there.
    return v < 0 ? (v + 1) * base : v * (1 - base) + base;
}

void ToHLS(CPixel p, float& h, float& l, float& s)
{
    CColourSpace::RGBtoHLS(float(p.Red()) / 255.0f, float(p.Green()) / 255.0f, float(p.Blue()) / 255.0f, h, l, s);
}

} // namespace

// The stroke under way: its step count, direction and curve.
struct CSimpleAutoPainter::SStroke {
    // The number of one-pixel moves; direction is in half turns, so 1 means pi radians.
    int32_t n = 0;
    float direction = 0, curve = 0;
};

// Each seed multiplies its low 16 bits and adds its high 16 as the carry. The added constants get
// the pair moving even from (0, 0), where PrepareToPaint starts it. The last line folds the low
// half into the high half and keeps 28 bits.
uint32_t CSimpleAutoPainter::Step(uint32_t& a, uint32_t& b)
{
    a = (a & 0xFFFFu) * 36969u + (a >> 16) + 214013u;
    b = (b & 0xFFFFu) * 18000u + (b >> 16) + 0x9E3779B9u;
    const uint32_t x = a ^ b;
    return (x ^ (x << 16)) & 0x0FFFFFFFu;
}

CSimpleAutoPainter::CSimpleAutoPainter()
{
    // Weights not set here are 0, so by default the length does not vary, and the direction
    // follows the distance from the centre with a little randomness.
    m_aVariationWeights[kWidth][kRandom] = 0.02f;
    m_aVariationWeights[kDirection][kDistance] = 1.0f;
    m_aVariationWeights[kDirection][kRandom] = 0.02f;
    m_aVariationWeights[kCurve][kRandom] = 0.06f;
    m_Place.SetSize(100, 100);
}

CSimpleAutoPainter::~CSimpleAutoPainter() = default;

// Must succeed before PaintBlock is called, with the canvas and reference already set. It resets
// the grid, the counts and all seeds, which makes every run repeat the same sequence.
int CSimpleAutoPainter::PrepareToPaint()
{
    const float w = float(m_pCanvas->Width()), h = float(m_pCanvas->Height()), m = std::max(w, h);
    m_rGridX = m_rGridY = 0;
    // The scale is squared, then taken of half the longer side. On a canvas of 1000 × 800 the
    // default 0.06 gives 1.8 pixels across and 0.12 gives 7.2 down. The floor of 1 keeps the
    // divisions below sound and the grid advancing.
    m_rStepX = std::max(1.0f, m_rStepScaleX * m_rStepScaleX * m * 0.5f);
    m_rStepY = std::max(1.0f, m_rStepScaleY * m_rStepScaleY * m * 0.5f);
    m_nPlaceSeedA = m_nPlaceSeedB = 0;
    if (m_fRandomPlacement)
        m_Place.SetSize(uint32_t(Nearest(w / m_rStepX + 1)), uint32_t(Nearest(h / m_rStepY + 1)));
    if (!m_pOilBrush)
        m_pOilBrush = std::make_unique<COilPaintNew>();
    const struct {
        int32_t id;
        float value;
    } fullSizeStart{kPropFullSizeStart, 1.0f};
    (void)m_pOilBrush->ProcessData(kPropFullSizeStart, &fullSizeStart, sizeof fullSizeStart, 1);
    m_nStrokesPainted = 0;
    // The 1000 × 800 canvas above expects about 61,728 strokes. GetVariation measures progress
    // against this number.
    m_nStrokesExpected = Nearest(double(w / m_rStepX) * h / m_rStepY);
    m_rptCentre = gCRPoint{w * 0.5f, h * 0.5f};
    m_rHalfDiagonal = std::hypot(m_rptCentre.x, m_rptCentre.y);
    (void)Step(m_nPlaceSeedA, m_nPlaceSeedB);
    m_nVarySeedA = 0;
    // The variations get a sequence of their own, so the draws for placement and for stroke shape
    // do not disturb each other.
    m_nVarySeedB = (m_nPlaceSeedA ^ m_nPlaceSeedB) & 0xFFFFu;
    // The working reference: the reference stretched to its size. The
    // colour settings stand for no change of colour, so it is never blank.
    auto work = std::make_unique<CImage>();
    if (work->Create(kWorkWidth, kWorkHeight) != kErrNone || !work->IsValid())
        return kErrOutOfMemory;
    if (const int rc = CStretcher::StretchBlit(work.get(), m_pReference, 1))
        return rc;
    // Taken over only once the stretch has worked, so a failure leaves the member as it was.
    m_pWorkReference = std::move(work);
    // Shown where the window has a place for it.
    CWidget* canvasWidget = m_pCanvas->CanvasWidget();
    CBackdrop* backdrop = canvasWidget ? canvasWidget->Backdrop() : nullptr;
    if (auto* shown = backdrop ? dynamic_cast<CImWidget*>(backdrop->FindByID(kReferenceWidget)) : nullptr;
        shown && shown->Image()) {
        (void)CStretcher::StretchBlit(shown->Image(), m_pWorkReference.get(), 1);
        shown->InvalidateTotal(1);
    }
    return kErrNone;
}

CPixel CSimpleAutoPainter::GetReferenceColourAtPoint(CImNav& reference, gCRPoint point) const
{
    const int64_t W = reference.m_nWidth, H = reference.m_nHeight;
    const int64_t w = std::max(m_pCanvas ? m_pCanvas->Width() : 1, 1), h = std::max(m_pCanvas ? m_pCanvas->Height() : 1, 1);
    if (W < 2 || H < 2 || !std::isfinite(point.x) || !std::isfinite(point.y))
        return CPixel(0u);
    // Reference pixels per canvas pixel in 16.16 fixed point. The larger ratio makes the whole
    // reference fit: 1280 × 1024 on a canvas of 1000 × 1000 gives 1.28, the height then starts 128
    // rows outside, and canvas rows 0 to 99 come out transparent.
    const int64_t s = std::max(W * 65536 / w, H * 65536 / h);
    const int64_t y = (H * 65536 - h * s) / 2 + int64_t(std::llround(double(point.y) * double(s)));
    const int64_t x = (W * 65536 - w * s) / 2 + int64_t(std::llround(double(point.x) * double(s)));
    // The blend also reads the pixel to the right and the row below, so the last column and row
    // cannot serve as its top left corner.
    if (y < 0 || x < 0 || (x >> 16) >= W - 1 || (y >> 16) >= H - 1)
        return CPixel(0u);
    const CPixel* top = reference.Row(int32_t(y >> 16)) + (x >> 16);
    const CPixel* below = reference.Row(int32_t(y >> 16) + 1) + (x >> 16);
    return CPixel(SafeBlerp(top[0].m_nValue, top[1].m_nValue, below[0].m_nValue, below[1].m_nValue,
                            unsigned(x >> 8) & 255u, unsigned(y >> 8) & 255u));
}

void CSimpleAutoPainter::GetVariation(float (&out)[4])
{
    const float w = float(std::max(m_pCanvas ? m_pCanvas->Width() : 1, 1));
    const float h = float(std::max(m_pCanvas ? m_pCanvas->Height() : 1, 1));
    // A canvas too small for a single start counts as painted.
    const float progress = m_nStrokesExpected > 0 ? float(m_nStrokesPainted) / float(m_nStrokesExpected) : 1.0f;
    const float distance = std::hypot(m_rptStrokeStart.x - m_rptCentre.x, m_rptStrokeStart.y - m_rptCentre.y);
    // In the order of EInput, each input mapped to -1..1. At the centre of the canvas the distance
    // input is -1, in a corner 1.
    const float inputs[kRandom] = {2 * (m_rStartHue - 0.5f),
                                   2 * (m_rStartLightness - 0.5f),
                                   2 * (m_rStartSaturation - 0.5f),
                                   2 * std::min(1.0f, progress) - 1,
                                   2 * std::min(1.0f, m_rHalfDiagonal > 0 ? distance / m_rHalfDiagonal : 1.0f) - 1,
                                   2 * std::clamp(m_rptStrokeStart.x / w, 0.0f, 1.0f) - 1,
                                   2 * std::clamp(m_rptStrokeStart.y / h, 0.0f, 1.0f) - 1};
    for (int k = 0; k < 4; ++k) {
        float sum = 0;
        // Clamped after every addition, so the order of the inputs counts: shares of 0.8, 0.7 and
        // -0.5 end at 0.5, where a single clamp at the end would give 1.
        for (int i = 0; i < kRandom; ++i)
            sum = Clamp1(sum + m_aVariationWeights[k][i] * inputs[i]);
        // Drawn even when its weight is 0, so changing one weight does not shift the random
        // numbers of the other variations.
        const float r = float(Step(m_nVarySeedA, m_nVarySeedB)) * kFraction;
        out[k] = Clamp1(sum + m_aVariationWeights[k][kRandom] * (2 * r - 1));
    }
}

bool CSimpleAutoPainter::Within(float tolerance, float value, float strokeValue, bool hue)
{
    if (tolerance == 1.0f)
        return true;
    // For hues 0.95 and 0.05 the plain difference is 0.9, but one turn less makes it 0.1, which is
    // within a tolerance of 0.3.
    const auto near = [&](float v) { return std::fabs(v - strokeValue) <= tolerance; };
    return near(value) || (hue && (near(value + 1) || near(value - 1)));
}

bool CSimpleAutoPainter::Strayed() const
{
    return !Within(m_rHueTolerance, m_rHue, m_rStartHue, true) ||
           !Within(m_rLightnessTolerance, m_rLightness, m_rStartLightness, false) ||
           !Within(m_rSaturationTolerance, m_rSaturation, m_rStartSaturation, false);
}

void CSimpleAutoPainter::TakeSample(CImNav& reference, gCRPoint point)
{
    m_pxSample = GetReferenceColourAtPoint(reference, point);
    // A transparent sample leaves the last hue, lightness and saturation standing, so Strayed goes
    // on comparing with the last visible colour.
    if (m_pxSample.Alpha() != 0)
        ToHLS(m_pxSample, m_rHue, m_rLightness, m_rSaturation);
}

// Needs a sample taken at the point beforehand. The start colour and position are stored before
// GetVariation, which reads both, and the tool size is set before the brush is prepared.
int CSimpleAutoPainter::StartStroke(SStroke& stroke, const CTabletPoint& point)
{
    m_rStartHue = m_rHue, m_rStartLightness = m_rLightness, m_rStartSaturation = m_rSaturation;
    m_rptStrokeStart = gCRPoint{point.x, point.y};
    float v[4];
    GetVariation(v);
    const float length = Varied(m_rStrokeLength, v[kLength]);
    m_pOilBrush->SetToolSize(Varied(m_rStrokeWidth, v[kWidth]));
    stroke.direction = m_rStrokeDirection + v[kDirection];
    // The variation is scaled by the room left on its side, so the curve stays in -1..1: from 0.4,
    // v = 1 gives 1 and v = -1 gives -1.
    stroke.curve = m_rStrokeCurve + v[kCurve] * (v[kCurve] < 0 ? 1 + m_rStrokeCurve : 1 - m_rStrokeCurve);
    const float m = float(std::max(m_pCanvas->Width(), m_pCanvas->Height()));
    // A length of 0.1 on a canvas 1000 pixels long gives 50 moves; a length of 0 gives a single
    // dab.
    stroke.n = Nearest(double(length) * m * 0.5);
    return PrepareForStroke(m_pOilBrush.get(), point, m_pxSample, 0.0f);
}

CTabletPoint CSimpleAutoPainter::NextStart(int& result)
{
    CTabletPoint point;
    point.pressure = 1;
    point.tilt = 1;
    point.wheel = 1;
    if (m_fRandomPlacement) {
        gCPoint cell;
        // The place that completes the set is still returned and painted; the result only ends the
        // block afterwards.
        result = m_Place.GetPlace(cell) == kErrCompleted ? int(kErrCompleted) : int(kErrNone);
        const float rx = float(Step(m_nPlaceSeedA, m_nPlaceSeedB)) * kFraction;
        const float ry = float(Step(m_nPlaceSeedA, m_nPlaceSeedB)) * kFraction;
        point.x = (rx + float(cell.x)) * m_rStepX - m_rStepX * 0.5f;
        point.y = (ry + float(cell.y)) * m_rStepY - m_rStepY * 0.5f;
        point.tilt = point.wheel = 0;
        return point;
    }
    const float rx = float(Step(m_nPlaceSeedA, m_nPlaceSeedB)) * kFraction;
    const float ry = float(Step(m_nPlaceSeedA, m_nPlaceSeedB)) * kFraction;
    // Scatters the start by up to half a step around the grid position: with a step of 1.8, a grid
    // position of 3.6 and rx = 0.25 it lands at 3.15.
    point.x = rx * m_rStepX + m_rGridX - m_rStepX * 0.5f;
    point.y = ry * m_rStepY + m_rGridY - m_rStepY * 0.5f;
    m_rGridX += m_rStepX;
    // Walks row by row. Completion is reported along with the last start of the last row, which
    // PaintStroke still paints.
    if (m_rGridX >= float(m_pCanvas->Width())) {
        m_rGridX = 0;
        m_rGridY += m_rStepY;
        if (m_rGridY >= float(m_pCanvas->Height()))
            result = kErrCompleted;
    }
    return point;
}

int CSimpleAutoPainter::PaintStroke(CImNav& reference, CTabletPoint point)
{
    TakeSample(reference, gCRPoint{point.x, point.y});
    // Nothing to paint outside the reference; the start is passed over without an error and
    // without being counted.
    if (m_pxSample.Alpha() == 0)
        return kErrNone;
    SStroke stroke;
    if (const int rc = StartStroke(stroke, point))
        return rc;
    // Starting at -1 puts down the first point before any move, so n moves give n + 1 points. The
    // division by n below is reached only when n is at least 1.
    for (int32_t i = -1;;) {
        if (const int rc = AddStrokePoint(m_pOilBrush.get(), point))
            return rc;
        if (++i >= stroke.n)
            break;
        // Decided on the sample at the current point. The old stroke is finished there, and the
        // new one starts one pixel on with that pixel's colour. i is not reset, so the new piece
        // uses up the remaining moves.
        const bool restart = Strayed();
        if (restart)
            if (const int rc = FinishStroke(m_pOilBrush.get(), point))
                return rc;
        // One pixel per move: direction 0.5 heads right, 0 heads down. A curve of 1 turns through
        // nearly a full circle over the stroke.
        const float a = (2 * float(i) * stroke.curve / float(stroke.n) + stroke.direction) * std::numbers::pi_v<float>;
        point.x += std::sin(a);
        point.y += std::cos(a);
        TakeSample(reference, gCRPoint{point.x, point.y});
        if (restart)
            if (const int rc = StartStroke(stroke, point))
                return rc;
    }
    if (const int rc = FinishStroke(m_pOilBrush.get(), point))
        return rc;
    // Counts starts, not the pieces a stroke was cut into, to match m_nStrokesExpected.
    ++m_nStrokesPainted;
    return kErrNone;
}

int CSimpleAutoPainter::PaintBlock()
{
    if (!m_pWorkReference || !m_pCanvas)
        return kErrOutOfMemory;
    CImNav reference(m_pWorkReference.get());
    if (!reference.m_fLocked)
        return kErrOutOfMemory;
    CTimer block;
    int result = kErrNone;
    // At least one stroke is painted per call, and the clock is read only between strokes, so a
    // long one may run past kBlockMs. kErrNone means there is more to paint; kErrCompleted ends
    // the run.
    do {
        const CTabletPoint point = NextStart(result);
        if (const int rc = PaintStroke(reference, point))
            return rc;
    } while (result == kErrNone && block.ElapsedMilliSeconds() <= kBlockMs);
    return result;
}
