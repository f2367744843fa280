// A ruler's graduations over its bar: marks every half step along its top
// edge (and its bottom edge when the bar is thick enough), numbers at the
// whole steps and the unit's name, in the units of each edge, and the
// ridged caps at its two ends where it is gripped. Only what lies inside
// the image is drawn, however long the ruler.
#include "stencils/CFrisketWidget.h"
#include "base/ErrorCodes.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "stencils/CPV6FrisketWidgetRulerCharArray.h"
#include "stencils/CStencilView.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

using Glyphs = CPV6FrisketWidgetRulerCharArray;

constexpr float kTwoPi = 6.2831855f;
constexpr int kResolutionID = int(0xff001084);
constexpr float kDefaultResolution = 75;
// The graduations start this many canvas pixels (times the scale) in from each end.
constexpr float kEndGap = 20;
constexpr uint32_t kMarkColour = 0x202020u;
constexpr float kEvenMark = 7, kOddMark = 4;
// An end cap covers the grip at each end: this many interface units along
// the bar, with ridges across it every kRidgeStep units, and at most
// kCapAcross units across it (less on a thin bar).
constexpr float kCapAlong = 12, kRidgeStep = 3, kCapAcross = 30;
constexpr uint8_t kRidgeShade = 110;

gCRPoint Along(gCRPoint p, gCRPoint d, float t) { return {p.x + d.x * t, p.y + d.y * t}; }

// The smallest step of the ladder that spans at least `span` units.
double StepFor(double span)
{
    static constexpr std::array<double, 22> kLadder{0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2,
                                                    0.25,  0.5,   1,     2,    4,    5,    10,  20,
                                                    25,    40,    50,    100,  200,  250};
    for (const double step : kLadder)
        if (step >= span)
            return step;
    return span <= 500 ? 500 : 1000;
}

// Canvas pixels to the unit (pixels, inches, millimetres, centimetres).
double UnitsPerPixel(int32_t unit, double resolution)
{
    switch (unit) {
    case 1: return 1 / resolution;
    case 2: return 25.4 / resolution;
    case 3: return 2.54 / resolution;
    default: return 1;
    }
}

uint8_t Darker(uint32_t c, uint32_t f) { return uint8_t(c - ((f * c + 127) >> 8)); }

// The parameter range along the line from p in direction d that lies
// within the image grown by the margin (empty: lo > hi).
void RangeInside(gCRPoint p, gCRPoint d, int32_t width, int32_t height, float margin, float& lo, float& hi)
{
    lo = -1e30f, hi = 1e30f;
    const float from[2] = {p.x, p.y}, dir[2] = {d.x, d.y}, end[2] = {float(width), float(height)};
    for (int axis = 0; axis < 2; ++axis) {
        const float a = -margin - from[axis], b = end[axis] + margin - from[axis];
        if (std::fabs(dir[axis]) < 1e-6f) {
            if (a > 0 || b < 0)
                lo = 1, hi = 0;
            continue;
        }
        const float t0 = a / dir[axis], t1 = b / dir[axis];
        lo = std::max(lo, std::min(t0, t1));
        hi = std::min(hi, std::max(t0, t1));
    }
}

bool InImage(const CImNav& nav, gCRPoint p)
{
    return p.x >= 0 && p.y >= 0 && p.x < float(nav.m_nWidth) && p.y < float(nav.m_nHeight);
}

// Marks and glyphs colour the bar and keep its alpha, so that the shown
// ruler's alpha stays its coverage of the mask.
void Ink(CPixel& pixel, uint32_t rgb)
{
    pixel = CPixel((pixel.m_nValue & 0xFF000000u) | rgb);
}

// A one-pixel mark from a to b, both inside the image.
void Mark(CImNav& nav, gCRPoint a, gCRPoint b)
{
    const int32_t steps = std::max(1, int32_t(std::ceil(std::max(std::fabs(b.x - a.x), std::fabs(b.y - a.y)))));
    for (int32_t i = 0; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        const int32_t x = int32_t(a.x + (b.x - a.x) * t), y = int32_t(a.y + (b.y - a.y) * t);
        Ink(nav.Row(y)[x], kMarkColour);
    }
}

// A number's text is long with five characters or more, or four without a point.
bool IsLong(const char* text)
{
    const size_t n = std::strlen(text);
    return n >= 5 || (n == 4 && !std::strchr(text, '.'));
}

// The cap's picture, x along the bar: ridges one unit wide, shading the
// bar through their coverage, across its height. False without pixels.
bool DrawCap(CImage8& cap, float u)
{
    CImNav8 nav(&cap);
    if (!nav.m_pData)
        return false;
    for (int32_t y = 0; y < nav.m_nHeight; ++y)
        for (int32_t x = 0; x < nav.m_nWidth; ++x) {
            const float at = std::fmod(float(x) / u, kRidgeStep);
            nav.Row(y)[x] = at >= 1 && at < 2 && y > 0 && y < nav.m_nHeight - 1 ? kRidgeShade : 0;
        }
    return true;
}

// One edge's graduation: where it starts, which way it runs and which way
// is into the bar (the glyphs' downwards), in image pixels.
struct SEdge {
    gCRPoint start;
    gCRPoint dir;
    gCRPoint inward;
    int32_t unit;
};

} // namespace

int CFrisketWidget::RenderImage(CImNav& nav, const CImage8& glyph, gCRPoint centre, gCRPoint dir)
{
    const int32_t w = glyph.Width(), h = glyph.Height();
    if (w <= 0 || h <= 0)
        return kErrNone;
    CImNav8 source(const_cast<CImage8*>(&glyph));
    if (!source.m_pData)
        return kErrOutOfMemory;
    const float e = dir.x, f = dir.y;
    const float hx = (std::fabs(e) * float(w) + std::fabs(f) * float(h)) / 2 + 2;
    const float hy = (std::fabs(f) * float(w) + std::fabs(e) * float(h)) / 2 + 2;
    const int32_t x0 = std::max(0, int32_t(std::floor(centre.x - hx)));
    const int32_t x1 = std::min(nav.m_nWidth, int32_t(std::ceil(centre.x + hx)));
    const int32_t y0 = std::max(0, int32_t(std::floor(centre.y - hy)));
    const int32_t y1 = std::min(nav.m_nHeight, int32_t(std::ceil(centre.y + hy)));
    const auto fixed = [](double v) { return int32_t(std::lround(v * 65536.0)); };
    for (int32_t y = y0; y < y1; ++y) {
        CPixel* row = nav.Row(y);
        const double dx = x0 - centre.x, dy = y - centre.y;
        int32_t sx = fixed(w / 2.0 - 0.5 + e * dx + f * dy), sy = fixed(h / 2.0 - 0.5 - f * dx + e * dy);
        const int32_t stepX = fixed(e), stepY = fixed(-f);
        for (int32_t x = x0; x < x1; ++x, sx += stepX, sy += stepY) {
            const uint32_t v = source.SubSample(sx, sy);
            CPixel& p = row[x];
            if (v == 255)
                Ink(p, 0);
            else if (v && (p.m_nValue & 0xFFFFFFu)) {
                const uint32_t k = (v * 4227199u) >> 22;
                p = CPixel((p.m_nValue & 0xFF000000u) | uint32_t(Darker(p.Red(), k)) << 16 |
                           uint32_t(Darker(p.Green(), k)) << 8 | Darker(p.Blue(), k));
            }
        }
    }
    return kErrNone;
}

int CFrisketWidget::RenderText(const char* text, gCRPoint centre, gCRPoint dir, CImNav& nav, const Glyphs& chars)
{
    float total = 0;
    for (const char* c = text; *c; ++c)
        if (const CImage8* glyph = chars.Glyph(Glyphs::EntryOf(char16_t(*c))))
            total += float(glyph->Width());
    float at = -total / 2;
    for (const char* c = text; *c; ++c) {
        const CImage8* glyph = chars.Glyph(Glyphs::EntryOf(char16_t(*c)));
        if (!glyph)
            continue;
        const float half = float(glyph->Width()) / 2;
        if (const int rc = RenderImage(nav, *glyph, Along(centre, dir, at + half), dir))
            return rc;
        at += 2 * half;
    }
    return kErrNone;
}

int CFrisketWidget::DrawEndCaps(CImNav& nav, gCRPoint centre, const CStencilView& view) const
{
    const float u = UIScale() > 0 ? UIScale() : 1.0f, s = m_rScale * view.Scale();
    const float W = std::max(10.0f, s * m_rRulerLength), H = std::max(2 * u, 65 * u * s);
    // A bar too short or too thin for its grips shows none.
    if (W < 3 * kCapAlong * u || H < 8 * u)
        return kErrNone;
    CImage8 cap(std::max(1, int32_t(kCapAlong * u)), std::max(1, int32_t(std::min(kCapAcross * u, H - 4 * u))));
    if (!DrawCap(cap, u))
        return kErrOutOfMemory;
    const float a = kTwoPi * (m_rRotation + view.Turns());
    const gCRPoint d{std::cos(a), std::sin(a)};
    const float half = float(cap.Width()) / 2;
    // The x axis of each cap points into the bar.
    if (const int rc = RenderImage(nav, cap, Along(centre, d, -W / 2 + half), d))
        return rc;
    return RenderImage(nav, cap, Along(centre, d, W / 2 - half), {-d.x, -d.y});
}

int CFrisketWidget::DrawGraduations(CImNav& nav, gCRPoint centre, const CStencilView& view) const
{
    const float zoom = view.Scale(), u = UIScale() > 0 ? UIScale() : 1.0f;
    // Without glyphs (no font) the marks are drawn without numbers or names.
    const Glyphs* glyphs = Glyphs::ForScale(u);
    const CImage8* zero = glyphs ? glyphs->Glyph(0) : nullptr;
    const float digitHeight = zero ? float(zero->Height()) : 0;
    const float s = m_rScale * zoom;
    const float W = std::max(10.0f, s * m_rRulerLength), H = std::max(2 * u, 65 * u * s);
    const float a = kTwoPi * (m_rRotation + view.Turns());
    const gCRPoint d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
    const gCRPoint topLeft = Along(Along(centre, d, -W / 2), n, -H / 2);
    const gCRPoint bottomRight = Along(Along(centre, d, W / 2), n, H / 2);
    float resolution = 0;
    if (gCCmdTarget::GetBackboneData(kResolutionID, &resolution, sizeof resolution) != kErrNone ||
        !(resolution > 0))
        resolution = kDefaultResolution;
    const double graduated = std::max(0.0f, m_rRulerLength - 2 * kEndGap) * m_rScale;
    std::vector<SEdge> edges{{topLeft, d, n, m_nUnitA}};
    if (H >= 50)
        edges.push_back({bottomRight, {-d.x, -d.y}, {-n.x, -n.y}, m_nUnitB});
    const float evenLength = std::min(kEvenMark, H / 2), oddLength = std::min(kOddMark, H / 3);
    for (const SEdge& edge : edges) {
        // A fifth unit has no conversion: its edge stays plain.
        if (edge.unit < 0 || edge.unit > 3)
            continue;
        const double perPixel = UnitsPerPixel(edge.unit, resolution);
        const double step = StepFor(kEndGap / zoom * perPixel);
        const double halfStep = step * zoom / perPixel / 2;
        if (!(halfStep > 0))
            continue;
        const int64_t last = 2 * int64_t(graduated * perPixel / step);
        const float first = kEndGap * s;
        float lo = 0, hi = 0;
        RangeInside(edge.start, edge.dir, nav.m_nWidth, nav.m_nHeight, 4 * digitHeight + kEvenMark, lo, hi);
        const int64_t kFrom = std::max<int64_t>(0, int64_t(std::ceil((lo - first) / halfStep)));
        const int64_t kTo = std::min<int64_t>(last, int64_t(std::floor((hi - first) / halfStep)));
        const bool numbers = H > 24 && digitHeight > 0 && glyphs;
        const int64_t numberEvery = 2 * halfStep < 30 ? 4 : 2;
        bool longDrawn = false;
        // The numbers before the image still decide which long numbers alternate.
        for (int64_t k = numbers ? 0 : kFrom; k <= kTo; ++k) {
            const gCRPoint base = Along(edge.start, edge.dir, first + float(double(k) * halfStep));
            const gCRPoint inner = Along(base, edge.inward, k % 2 ? oddLength : evenLength);
            if (k >= kFrom && InImage(nav, base) && InImage(nav, inner))
                Mark(nav, base, inner);
            if (!numbers || k % numberEvery)
                continue;
            char text[32];
            std::snprintf(text, sizeof text, "%g", double(float(double(k / 2) * step)));
            const bool isLong = IsLong(text);
            if (isLong && longDrawn) {
                longDrawn = false;
                continue;
            }
            longDrawn = isLong;
            if (k >= kFrom)
                (void)RenderText(text, Along(inner, edge.inward, digitHeight / 2), edge.dir, nav, *glyphs);
        }
        const CImage8* label = glyphs ? glyphs->Glyph(Glyphs::kFirstUnit + edge.unit) : nullptr;
        if (W > 90 && H > 36 && label)
            (void)RenderImage(nav, *label,
                              Along(Along(edge.start, edge.dir, 14 * u + float(label->Width()) / 2), edge.inward,
                                    1.4f * digitHeight + evenLength),
                              edge.dir);
    }
    return kErrNone;
}
