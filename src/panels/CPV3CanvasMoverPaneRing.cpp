// The navigator's ring: its shape, ticks, zero spot and turned angle
// labels, and its highlight under the pointer.
#include "panels/CPV3CanvasMoverPane.h"
#include "base/CLine.h"
#include "base/ErrorCodes.h"
#include "base/gMaths.h"
#include "base/gRound.h"
#include "raster/CCircle.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "text/CTextRenderer.h"
#include "text/gCFont.h"
#include "app/AppStrings.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
// 72 ticks stand 5 degrees apart.
constexpr int kTicks = 72;
// The label height is scaled with the image before use, while the spot's radius is in image pixels
// as it stands.
constexpr float kLabelPoints = 12, kSpotRadius = 3;
// The font resource the labels are written with.
constexpr int32_t kLabelFont = 100200;
// The order is fixed by DoGradeLines, which picks labels by index. Unturned, "270" sits at the
// right, "180" at the bottom and "90" at the left; the spot takes the place of "0".
constexpr const char16_t* kLabelTexts[] = {u"0", u"270", u"180", u"90"};

// fmod keeps the sign of its input, so a negative remainder is lifted by one turn: -pi/2 becomes
// 3pi/2.
float Reduced(float angle)
{
    angle = std::fmod(angle, kTwoPi);
    return angle < 0 ? angle + kTwoPi : angle;
}

// Moves the pixel's colour towards the colour by the amount (0..255); a full
// amount writes it opaque; the pixel keeps its alpha otherwise.
void Cover(CPixel& pixel, CPixel colour, uint32_t amount)
{
    if (amount >= 255) {
        pixel = CPixel(colour.m_nValue | 0xFF000000u);
        return;
    }
    const uint32_t alpha = pixel.m_nValue & 0xFF000000u;
    // Adding the top bit stretches 0..255 towards the blend's scale of 256: 100 stays 100, 128
    // becomes 129 and 254 becomes 255.
    pixel = CPixel(alpha | (CPixel::LerpPixel256(pixel, colour, amount + (amount >> 7)).m_nValue & 0xFFFFFFu));
}

} // namespace

// Null when there is no content, no ring or a ring that is no image widget; the callers take that
// as nothing to draw and report success.
CImage* CPV3CanvasMoverPane::RingImage() const
{
    auto* ring = Content() ? dynamic_cast<CImWidget*>(Content()->FindByID(kRing)) : nullptr;
    return ring ? ring->Image() : nullptr;
}

// Non-zero is treated as dark by the drawing below; without a user interface object the light look
// is used.
int CPV3CanvasMoverPane::LightingMode() const
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->LightingMode() : 0;
}

// Needs the content to exist already. The circle comes first because DoGradeLines recolours only
// pixels that are not transparent; the callbacks come last, so a failed drawing leaves the ring
// without them.
int CPV3CanvasMoverPane::SetupRing()
{
    CWidget* ring = Content()->FindByID(kRing);
    CImage* image = RingImage();
    if (!ring || !image)
        return kErrNone;
    // For a square image of side 101, n is 100: the centre is at 50 and the outer radius is 49,
    // one pixel inside the edge.
    const float n = float(std::max(image->Width(), image->Height()) - 1);
    if (const int rc = CCircle::AlphaCircle(image, gCRPoint{n / 2, n / 2}, n * 0.5f - 1, n * kInnerFraction * 0.5f - 1))
        return rc;
    (void)ring->EffectChanged(nullptr, 0);
    // A variable because DoGradeLines takes the colour by reference and may replace it.
    CPixel grey = kLightGrey;
    if (const int rc = DoGradeLines(image, kInnerFraction, 0, grey))
        return rc;
    Pressable(ring);
    ring->EnableEvent(CWidget::kEventHeartbeat, 0);
    // Both callbacks get this pane as a bare pointer and cast it back, so it must live as long as
    // the ring can call them.
    ring->SetButtonDownL(&RingProc, this);
    ring->SetHeartbeat(&RingHeartbeatProc, this);
    return kErrNone;
}

// The colour comes by value, so a swap made by DoGradeLines does not reach the caller.
int CPV3CanvasMoverPane::RedrawRing(float rotation, CPixel colour, int redraw)
{
    CImage* image = RingImage();
    if (!image)
        return kErrNone;
    if (const int rc = DoGradeLines(image, kInnerFraction, rotation, colour))
        return rc;
    if (CWidget* ring = Content()->FindByID(kRing))
        ring->InvalidateTotal(redraw);
    return kErrNone;
}

// Draws the whole face anew: flat colour, ticks, zero spot, then labels. f is the inner radius as
// a fraction of the outer, and rotation is in whole turns, so 0.25 is a quarter turn clockwise.
int CPV3CanvasMoverPane::DoGradeLines(CImage* image, float f, float rotation, CPixel& colour)
{
    CImNav nav(image);
    if (!image || !nav.m_fLocked)
        return kErrOutOfMemory;
    const bool dark = LightingMode() != 0;
    // Only the exact light grey is swapped for the dark one; a tinted or highlighted colour passes
    // through unchanged.
    if (colour == kLightGrey && dark)
        colour = kDarkGrey;
    // Replacing the colour wipes the ticks and labels of the last drawing, while keeping the alpha
    // preserves the circle's soft edges.
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (CPixel *p = nav.Row(y), *end = p + nav.m_nWidth; p != end; ++p)
            if (!p->IsTransparent())
                *p = CPixel((p->m_nValue & 0xFF000000u) | (colour.m_nValue & 0xFFFFFFu));
    const CPixel ink(dark ? 0xFFFFFFFFu : 0xFF000000u);
    const CPixel tick = CPixel::LerpPixel256(colour, ink, 50);
    const float cx = float(nav.m_nWidth - 1) / 2, cy = float(nav.m_nHeight - 1) / 2;
    const float R = std::min(cx, cy) - 0.8f, a0 = rotation * kTwoPi;
    // Long ticks cross nearly the whole band, short ones its outer third. With R 50 and f 0.4 they
    // end at radii 20.8 and 40.
    const float longEnd = R * f + 0.8f, shortEnd = R * (f + 2 * (1 - f) / 3);
    for (int i = 0; i < kTicks; ++i) {
        float s = 0, c = 0;
        // Sine goes to x and cosine is taken from y, so angle 0 is at the top and angles grow
        // clockwise.
        LookUpSinCos(Reduced(a0 + float(i) * kTwoPi / kTicks), s, c);
        // Every third tick is long, which is one for each 15 degrees.
        const float inner = i % 3 == 0 ? longEnd : shortEnd;
        CLine::Line(cx + R * s, cy - R * c, cx + inner * s, cy - inner * c, tick, &nav);
        // The zero tick was just drawn long in the tick colour; its outer part is now drawn over
        // in full ink.
        if (i == 0)
            CLine::Line(cx + R * s, cy - R * c, cx + shortEnd * s, cy - shortEnd * c, ink, &nav);
    }
    // The labels are rendered at the first drawing and kept, since turning the ring only changes
    // how they are placed.
    if (!m_apLabels[0])
        if (const int rc = BuildAngleTextBitmaps(float(std::max(nav.m_nWidth, nav.m_nHeight)) / kRingSide))
            return rc;
    // One third of the band out from its inner edge, inside the short ticks: with R 50 and f 0.4,
    // radius 30.
    const float rL = R * (f + (1 - f) / 3);
    float s = 0, c = 0;
    LookUpSinCos(Reduced(a0), s, c);
    DrawSpot(nav, cx + rL * s, cy - rL * c, kSpotRadius, ink);
    // Each direction is where the text runs, chosen so that its top faces outwards. Unturned,
    // label 2 is at the bottom with direction (-1, 0), so it reads upside down; after a quarter
    // turn it is at the left.
    const struct {
        int nLabel;
        gCRPoint centre, direction;
    } labels[] = {
        {1, {cx + rL * c, cy + rL * s}, {-s, c}},
        {2, {cx - rL * s, cy + rL * c}, {-c, -s}},
        {3, {cx - rL * c, cy - rL * s}, {s, -c}},
    };
    for (const auto& label : labels)
        if (const int rc = RenderImage(nav, m_apLabels[size_t(label.nLabel)].get(), label.centre, label.direction))
            return rc;
    return kErrNone;
}

int CPV3CanvasMoverPane::BuildAngleTextBitmaps(float scale)
{
    for (auto& label : m_apLabels)
        label.reset();
    CTextRenderer renderer;
    // Without a face name for the resource, the renderer keeps the face it starts with.
    if (const gCString face = gCFont::FaceOfResource(kLabelFont); !face.IsEmpty())
        renderer.m_csFace = face;
    renderer.m_rPointHeight = kLabelPoints * scale;
    for (size_t i = 0; i < m_apLabels.size(); ++i) {
        auto label = std::make_unique<CImage8>();
        if (const int rc = renderer.RenderText(TextOf(kLabelTexts[i]), label.get(), 1))
            return rc;
        // Stored only once rendered, so a failed text does not leave a half-made image in the
        // array.
        m_apLabels[i] = std::move(label);
    }
    return kErrNone;
}

void CPV3CanvasMoverPane::DrawSpot(CImNav& nav, float x, float y, float r, CPixel colour)
{
    // The box reaches one pixel past the radius for the soft edge. Both ends are inclusive and
    // clipped to the image, so a spot wholly outside gives an empty loop.
    const int32_t x0 = std::max(0, int32_t(std::floor(x - r - 1))), x1 = std::min(nav.m_nWidth - 1, int32_t(std::ceil(x + r + 1)));
    const int32_t y0 = std::max(0, int32_t(std::floor(y - r - 1))), y1 = std::min(nav.m_nHeight - 1, int32_t(std::ceil(y + r + 1)));
    for (int32_t py = y0; py <= y1; ++py)
        for (int32_t px = x0; px <= x1; ++px) {
            const float d = std::hypot(float(px) - x, float(py) - y);
            if (d >= r + 1)
                continue;
            CPixel& pixel = nav.Row(py)[px];
            if (d < r) {
                pixel = colour;
                continue;
            }
            // Coverage falls from 256 at the radius to 0 one pixel further out. At r + 0.25 it is
            // 192, which for an opaque colour gives an amount of 255 * 192 / 256 = 191.
            const uint32_t coverage = uint32_t(RoundToInt(256.0f - (d - r) * 256.0f));
            Cover(pixel, colour, std::min(255u, colour.Alpha() * coverage / 256u));
        }
}

// Goes through the target pixels and looks up where each falls in the label, so turning leaves no
// holes. The direction must have length 1, or the text would be scaled. A null or empty label
// draws nothing.
int CPV3CanvasMoverPane::RenderImage(CImNav& nav, CImageBase* image, gCRPoint centre, gCRPoint direction) const
{
    auto* label = dynamic_cast<CImage8*>(image);
    if (!label || label->Width() <= 0 || label->Height() <= 0)
        return kErrNone;
    CImNav8 source(label);
    if (!source.m_fLocked)
        return kErrOutOfMemory;
    const float w = float(label->Width()), h = float(label->Height());
    const float e = direction.x, f = direction.y;
    // The turned image's bounding box, widened by 2 and clipped.
    const float hx = (std::fabs(e) * w + std::fabs(f) * h) / 2 + 2, hy = (std::fabs(f) * w + std::fabs(e) * h) / 2 + 2;
    // Here the upper ends are exclusive, unlike in DrawSpot, so they are clipped to the width and
    // height themselves.
    const int32_t x0 = std::max(0, int32_t(std::floor(centre.x - hx))), x1 = std::min(nav.m_nWidth, int32_t(std::ceil(centre.x + hx)));
    const int32_t y0 = std::max(0, int32_t(std::floor(centre.y - hy))), y1 = std::min(nav.m_nHeight, int32_t(std::ceil(centre.y + hy)));
    const CPixel ink(LightingMode() != 0 ? 0xFFFFFFFFu : 0xFF000000u);
    for (int32_t y = y0; y < y1; ++y) {
        CPixel* row = nav.Row(y);
        for (int32_t x = x0; x < x1; ++x) {
            const float dx = float(x) - centre.x, dy = float(y) - centre.y;
            // The offset along the direction gives the column, the offset across it the row. The
            // half pixel aligns the centres: a label 40 wide has its middle at 19.5.
            const float sx = w / 2 - 0.5f + e * dx + f * dy, sy = h / 2 - 0.5f - f * dx + e * dy;
            // SubSample takes 16.16 fixed point, so 19.5 goes in as 1277952; coordinates must stay
            // below 32768 to fit.
            const uint32_t coverage = source.SubSample(int32_t(sx * 65536.0f), int32_t(sy * 65536.0f));
            if (coverage)
                Cover(row[x], ink, coverage);
        }
    }
    return kErrNone;
}

// Fades the highlight in and out a beat at a time. The level last drawn is kept in the ring's user
// data, so the ring is redrawn only when the level changes. m_pHighlight must exist before the
// first beat.
int CPV3CanvasMoverPane::RingHeartbeatProc(void* user, CWidget* ring)
{
    auto& pane = *static_cast<CPV3CanvasMoverPane*>(user);
    CTimeStep& step = *pane.m_pHighlight;
    const CBackdrop* backdrop = ring ? ring->Backdrop() : nullptr;
    if (!backdrop)
        return kErrNone;
    // Being the top modal widget keeps the ring lit even when the pointer has left it.
    const bool held = CBackdrop::TopModal() == ring;
    const bool over = backdrop->Rollover() == ring || backdrop->PaletteRollover() == ring;
    const float target = held || over ? 255.0f : 0.0f;
    // Aims from the present level, so a pointer leaving halfway through the fade turns it back
    // without a jump.
    if (held || step.m_rEnd != target)
        step.Aim(step.Now(), target);
    const unsigned h = unsigned(std::clamp(RoundToInt(step.Now()), 0, 255));
    if (h == ring->GetUserData(0))
        return kErrNone;
    (void)ring->SetUserData(0, h);
    // Read afresh, because the view may have been turned by other means since the ring was last
    // drawn.
    float rotation = 0;
    (void)GetBackboneData(kDataRotation, &rotation, sizeof rotation);
    return pane.RedrawRing(rotation, pane.RingColour(pane.m_pxTint, HighlightWeight(h)), 0);
}
