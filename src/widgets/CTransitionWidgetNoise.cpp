// The noise-driven transitions (wibble and noise blend) and the wipe.
#include "widgets/CTransitionWidget.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "raster/CImNav16.h"
#include "raster/CNoise.h"
#include "widgets/TransitionPixels.h"

using namespace TransitionPixels;

namespace {

// Two seeds drawn from the shared generator: the value noise's seed word,
// the row offset and the column phase of the lattice.
struct SSeeds {
    uint32_t seed = 0;
    // In whole rows, 0 to 65535; the fill functions multiply it by 3096.
    int32_t rowOffset = 0;
    // Already multiplied by 3096, the lattice step of one pixel; at most 65535 * 3096, which fits
    // an int.
    int32_t columnPhase = 0;
};

SSeeds DrawSeeds(CRandom& rnd)
{
    rnd.Step();
    // The copy keeps the state between the two steps: it supplies the column phase, the final
    // state the seed and the row offset. The generator is passed by reference and moves on, so the
    // next field draws from a later state.
    const CRandom middle = rnd;
    rnd.Step();
    return SSeeds{rnd.w0, int32_t((rnd.w0 ^ rnd.w1) & 0xFFFF), int32_t(((middle.w0 ^ middle.w1) & 0xFFFF) * 3096)};
}

// Every even row and column from the sample, then the odd columns and the
// odd rows as the means of their neighbours (the last column or row copies
// its only neighbour).
template <class F>
void FillField(CImNav16& field, F sample)
{
    // Calls the sample for about a quarter of the pixels. Of 5 columns, 0, 2 and 4 are sampled and
    // 1 and 3 averaged; of 4, column 3 copies column 2.
    const int32_t w = field.m_nWidth, h = field.m_nHeight;
    for (int32_t y = 0; y < h; y += 2) {
        uint16_t* row = field.Row(y);
        for (int32_t x = 0; x < w; x += 2)
            row[x] = sample(x, y);
        for (int32_t x = 1; x < w; x += 2)
            row[x] = x + 1 < w ? uint16_t((row[x - 1] + row[x + 1]) >> 1) : row[x - 1];
    }
    // Needs all even rows finished, as each odd row reads the one above and the one below.
    for (int32_t y = 1; y < h; y += 2) {
        const uint16_t* above = field.Row(y - 1);
        const uint16_t* below = y + 1 < h ? field.Row(y + 1) : above;
        uint16_t* row = field.Row(y);
        for (int32_t x = 0; x < w; ++x)
            row[x] = uint16_t((above[x] + below[x]) >> 1);
    }
}

int32_t At(const CImNav16& field, int32_t x, int32_t y)
{
    return field.Row(y)[x];
}

// A 16.16 sampling position, kept inside the int range.
int32_t Position(int32_t pixel, int64_t shift)
{
    // Computed in 64 bits because pixel 40000 alone gives 2621440000, beyond an int.
    return int32_t(std::clamp(int64_t(pixel) * 65536 + shift, int64_t(-2000000000), int64_t(2000000000)));
}

} // namespace

// Needs m_pImage, which Transition creates before it runs a procedure. While the size stays the
// same the field is kept, so all steps of an animation follow one pattern.
int CTransitionWidget::EnsureNoise(bool& fresh)
{
    fresh = false;
    const int32_t w = m_pImage->Width(), h = m_pImage->Height();
    if (!m_pNoise) {
        m_pNoise = new (std::nothrow) CImage16(w, h);
        if (!m_pNoise)
            return kErrOutOfMemory;
        fresh = true;
    } else if (m_pNoise->Width() != w || m_pNoise->Height() != h) {
        if (const int rc = m_pNoise->SetSize(w, h))
            return rc;
        fresh = true;
    }
    return m_pNoise->IsValid() ? kErrNone : kErrOutOfMemory;
}

// Three octaves of value noise, the coarsest weighted most.
void CTransitionWidget::FillWibbleField()
{
    const SSeeds s = DrawSeeds(m_rndRand);
    CRandom noise;
    noise.w0 = s.seed;
    CImNav16 field(m_pNoise);
    FillField(field, [&](int32_t x, int32_t y) {
        const int32_t px = s.columnPhase + x * 3096, py = (s.rowOffset + y) * 3096;
        // The shifts stretch the coarse octaves over more pixels. The weights add up to 7, and 7 *
        // 17 / 128 is about 0.93, so three samples of 65535 give 60927 and the result stays within
        // 16 bits.
        const uint32_t sum = 4 * noise.SmoothNoise(px >> 2, py >> 2) + 2 * noise.SmoothNoise(px >> 1, py >> 1) +
                             noise.SmoothNoise(px, py);
        return uint16_t((sum * 17) >> 7);
    });
}

// Inverted turbulence stretched to the full 16-bit range; a field without
// spread (all samples equal) stays at 0 instead of dividing by nothing.
void CTransitionWidget::FillTurbulenceField()
{
    const SSeeds s = DrawSeeds(m_rndRand);
    CImNav16 field(m_pNoise);
    uint16_t lo = 0xFFFF, hi = 0;
    FillField(field, [&](int32_t x, int32_t y) {
        const float px = float(s.columnPhase + x * 3096), py = float((s.rowOffset + y) * 3096);
        const uint16_t v = uint16_t(65535 - CNoise::PerlinTurbulence(px / 1000, py / 1000));
        // Only sampled pixels are tracked. That is enough, since the averages filled in between
        // cannot leave the range of their neighbours.
        lo = std::min(lo, v), hi = std::max(hi, v);
        return v;
    });
    // Rounded down so that the largest product still fits 32 bits. With lo = 20000 and hi = 60000,
    // k is 107374: a sample of 40000 becomes 32767 and one of 60000 becomes 65535.
    const uint32_t k = hi > lo ? 0xFFFFFFFFu / uint32_t(hi - lo) : 0;
    for (int32_t y = 0; y < field.m_nHeight; ++y) {
        uint16_t* row = field.Row(y);
        for (int32_t x = 0; x < field.m_nWidth; ++x)
            row[x] = uint16_t((uint32_t(row[x] - std::min(row[x], lo)) * k) >> 16);
    }
}

int CTransitionWidget::WibbleOut(void*, CTransitionWidget* w, float t)
{
    bool fresh = false;
    if (const int rc = w->EnsureNoise(fresh))
        return rc;
    if (fresh)
        w->FillWibbleField();
    CImNav out(w->m_pImage);
    CImNav16 field(w->m_pNoise);
    if (!out.m_fLocked || !field.m_fLocked)
        return kErrOutOfMemory;
    const int32_t W = out.m_nWidth, H = out.m_nHeight;
    // Reported ahead of the size test, so even an image too small to distort is refreshed.
    w->SetAreaOfEffect(w->ImageRect());
    // The slopes below read a neighbour on each side, so the loops leave out the outermost ring;
    // under 3 pixels there is no inner pixel.
    if (W < 3 || H < 3)
        return kErrNone;
    const bool both = w->m_pCaptureA && w->m_pCaptureB;
    const SPlaced one = w->Single();
    // For a single picture this is how far it is present: 1 shows it whole and undistorted, 0 is
    // the vanished end.
    const float tp = both ? t : (w->m_pCaptureB ? t : 1 - t);
    CImNav a(both ? w->m_pCaptureA : one.image), b(both ? w->m_pCaptureB : one.image);
    const gCPoint offA = both ? w->m_ptOffsetA : one.offset, offB = w->m_ptOffsetB;
    // A's distortion grows with t while B's dies down to 0. At t = 0.5 both are 2846, so a noise
    // slope of 100 shifts the sample by 284600 / 65536, about 4.3 pixels.
    const int32_t ampA = Rnd(t * 45536) >> 3, ampB = Rnd((1 - t) * 45536) >> 3;
    const int32_t amp = Rnd((1 - tp) * 45536) >> 2;
    // Sets how strongly the noise drives the change. With two pictures it rises from 0 at t = 0.2
    // to 256 at t = 1; with one it falls from 256 at tp = 0 to 0 at tp = 0.8.
    const int32_t k1 = both ? Rnd((1 - (1 - t) / 0.8f) * 256) : Rnd((1 - tp / 0.8f) * 256);
    // Governs the final stretch: with two pictures it falls from 255 at t = 0.8 to 0, with one
    // from 256 at tp = 0.2 to 1.
    const int32_t k2 = both ? Rnd((1 - t) * 1275) : Rnd(tp * 1275) + 1;
    for (int32_t y = 1; y < H - 1; ++y)
        for (int32_t x = 1; x < W - 1; ++x) {
            const int64_t n = At(field, x, y);
            const int64_t gx = At(field, x + 1, y) - At(field, x - 1, y), gy = At(field, x, y + 1) - At(field, x, y - 1);
            // What is left of the outgoing picture. At k1 = 128 noise of 16384 gives 127 and noise
            // from 32640 up gives 0, so high noise changes first.
            const int32_t v = std::max<int32_t>(0, 255 - int32_t((n * k1) >> 14));
            uint32_t p;
            if (both) {
                const uint32_t pa = a.SubSample(Position(x - offA.x, ampA * gx), Position(y - offA.y, ampA * gy)).m_nValue;
                const uint32_t pb = b.SubSample(Position(x - offB.x, ampB * gx), Position(y - offB.y, ampB * gy)).m_nValue;
                // The share of B: none before t = 0.2, then led by the noise. After 0.8 the rest
                // of A is scaled down as well, so that at t = 1 even pixels with noise 0 show B.
                const int32_t m = t < 0.2f ? 0 : 255 - (t <= 0.8f ? v : (v * k2) >> 8);
                p = Toward(pa, pb, uint32_t(std::clamp(m, 0, 255)));
            } else {
                p = a.SubSample(Position(x - offA.x, -amp * gx), Position(y - offA.y, -amp * gy)).m_nValue;
                // Between 0.8 and 0.2 the noise eats holes into the picture; below 0.2 the second
                // scaling also takes out what low noise has kept. Transparent pixels have nothing
                // to scale.
                if (tp < 0.8f && (p >> 24))
                    p = ScaleAlpha(p, uint32_t(v + 1));
                if (tp < 0.2f && (p >> 24))
                    p = ScaleAlpha(p, uint32_t(std::clamp(k2, 1, 256)));
            }
            out.Row(y)[x] = CPixel(p);
        }
    return kErrNone;
}

int CTransitionWidget::NoiseBlendOut(void*, CTransitionWidget* w, float t)
{
    bool fresh = false;
    if (const int rc = w->EnsureNoise(fresh))
        return rc;
    if (fresh)
        w->FillTurbulenceField();
    CImNav out(w->m_pImage);
    CImNav16 field(w->m_pNoise);
    if (!out.m_fLocked || !field.m_fLocked)
        return kErrOutOfMemory;
    // The client colour tints the dissolving edge, and its alpha sets the strength of the tint.
    const uint32_t edge = w->GetClientColour().m_nValue, Ca = edge >> 24;
    // Turns a distance from the threshold into a soft ramp about 8192 noise units wide: 0 or less
    // gives 0, 4096 gives 128 and 8160 or more gives 255.
    auto clamp8 = [](int32_t v) { return uint32_t(std::clamp(v >> 5, 0, 255)); };
    if (!(w->m_pCaptureA && w->m_pCaptureB)) {
        const SPlaced one = w->m_pCaptureB ? w->PlacedB() : w->PlacedA();
        // Here 1 means gone: a lone A dissolves as t grows and a lone B builds up.
        const float tp = w->m_pCaptureB ? 1 - t : t;
        const gCRect r = IntersectRects(one.Rect(), w->ImageRect());
        if (IsEmptyArea(r))
            return kErrNone;
        CImNav in(one.image);
        const int32_t T = Rnd(tp * 65535);
        // The tint's weight for each edge amount, once per step.
        uint32_t weights[256];
        for (uint32_t g = 0; g < 256; ++g)
            weights[g] = TintWeight((Ca * (256 - g)) >> 8);
        for (int32_t y = r.top; y < r.bottom; ++y) {
            // The noise is indexed in the capture's own pixels. A capture may be larger than the
            // field, which has the image's size, so the index is clamped and the last noise row or
            // column repeats.
            const uint16_t* noise = field.Row(std::clamp(y - one.offset.y, 0, field.m_nHeight - 1));
            const CPixel* source = in.Row(y - one.offset.y);
            CPixel* target = out.Row(y);
            for (int32_t x = r.left; x < r.right; ++x) {
                const int32_t n = noise[std::clamp(x - one.offset.x, 0, field.m_nWidth - 1)];
                // g trails a by 4096 noise units, so a pixel takes on the edge colour before it
                // vanishes. With T = 20000, noise of 24096 gives a = 128 and g = 0: half faded and
                // fully tinted.
                const uint32_t a = clamp8(n - T), g = clamp8(n - 4096 - T);
                // The source is read without a check because r lies inside the capture's
                // rectangle.
                target[x] = CPixel(ScaleAlpha(TintBy(source[x - one.offset.x].m_nValue, edge, weights[g]), a + 1));
            }
        }
        w->SetAreaOfEffect(r);
        return kErrNone;
    }
    const gCRect r = IntersectRects(UniteRects(w->PlacedA().Rect(), w->PlacedB().Rect()), w->ImageRect());
    if (IsEmptyArea(r))
        return kErrNone;
    CImNav a(w->m_pCaptureA), b(w->m_pCaptureB);
    // 69631 is 65535 + 4096, so at t = 1 the leading ramp p1 has also reached 0 for the highest
    // noise and no tint is left on B.
    const int32_t T = Rnd(t * 69631);
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            // Counted from the corner of r. Since r lies inside the image and the field has the
            // image's size, no clamping is needed.
            const int32_t n = At(field, x - r.left, y - r.top);
            // Three ramps around one front. Where n = T + 4096, p2 is 128 and overlapping pictures
            // mix about evenly, while p1 = 255 and p3 = 0 give both the full tint. At n = T the
            // tint of B has dropped to about half.
            const uint32_t p1 = clamp8(4096 - T + n), p2 = clamp8(n - T), p3 = clamp8(n - 4096 - T);
            uint32_t pa = 0, pb = 0, p = 0;
            const bool hasA = Covered(a, w->m_ptOffsetA, x, y, pa), hasB = Covered(b, w->m_ptOffsetB, x, y, pb);
            const uint32_t ta = Tint(pa, edge, (Ca * (256 - p3)) >> 8), tb = Tint(pb, edge, (Ca * (p1 + 1)) >> 8);
            if (hasA && hasB)
                p = Toward(ta, tb, 255 - p2);
            else if (hasA)
                p = ScaleAlpha(ta, 256 - p2);
            else if (hasB)
                p = ScaleAlpha(tb, p2 + 1);
            out.Row(y)[x] = CPixel(p);
        }
    w->SetAreaOfEffect(r);
    return kErrNone;
}

// A straight soft-edged wipe. The edge width e is at least one unit: on a
// side above 5242 pixels it would round to 0 and divide by it.
int CTransitionWidget::WipeOut(void*, CTransitionWidget* w, float t)
{
    CImNav out(w->m_pImage);
    if (!out.m_fLocked)
        return kErrOutOfMemory;
    const bool both = w->m_pCaptureA && w->m_pCaptureB;
    const SPlaced one = w->m_pCaptureB && !both ? w->PlacedB() : w->PlacedA();
    const float tp = both || !w->m_pCaptureB ? t : 1 - t;
    const gCRect r = both ? IntersectRects(UniteRects(w->PlacedA().Rect(), w->PlacedB().Rect()), w->ImageRect())
                          : IntersectRects(one.Rect(), w->ImageRect());
    if (IsEmptyArea(r))
        return kErrNone;
    // The angle is stored in turns, so 0.25 makes s = 1 and c practically 0: the edge stands
    // upright and moves sideways.
    const double angle = double(w->m_rWipeAngle) * 6.283185307179586;
    const float s = float(std::sin(angle)), c = float(std::cos(angle));
    const int32_t Rw = r.right - r.left, Rh = r.bottom - r.top, D = std::max(Rw, Rh);
    // With the default width of 0.04 and a longer side of 200 this is 13.
    const int64_t e = std::max(1, Rnd(w->m_rWipeEdge * 65536 / float(D)));
    // The travel is e longer than the 16-bit span, which helps the soft edge to leave the
    // rectangle at the far end.
    const int64_t P = Rnd(tp * float(e + 65535));
    // The rectangle's extent along the wipe direction with some room for the edge; dx and dy
    // spread 65535 units over it. A 200 x 100 area at a quarter turn gives L = 226, dx = -290 and
    // dy = 0.
    const float L = float(2 * e) + std::fabs(float(Rw) * s) + std::fabs(float(Rh) * c);
    const int64_t dx = Rnd(-s / L * 65535), dy = Rnd(c / L * 65535);
    // Taking off half the extent each way centres the ramp on the rectangle. In the same example
    // at t = 0.5, P is 32774 and start is 28968.
    const int64_t start = 32768 - 2 * e - P - (Rw * dx) / 2 - (Rh * dy) / 2;
    const uint32_t edge = w->GetClientColour().m_nValue, Ca = edge >> 24;
    CImNav a(w->m_pCaptureA), b(w->m_pCaptureB), in(one.image);
    // Starts inside out, so the first soft pixel sets all four sides and a step without one leaves
    // it empty.
    gCRect band{r.right, r.bottom, r.left, r.top};
    for (int32_t y = r.top; y < r.bottom; ++y)
        for (int32_t x = r.left; x < r.right; ++x) {
            const int64_t q = (start + (x - r.left) * dx + (y - r.top) * dy) / e;
            // Following the example, x = 95 gives q = 1418 / 13 = 109 and al = 146. al is 0 up to
            // x = 88 and 255 from x = 100, so the wipe comes in from the right with an edge about
            // 11 pixels wide.
            const uint32_t al = uint32_t(std::clamp<int64_t>(255 - q, 0, 255));
            if (255 - q > 0 && 255 - q < 255)
                band = gCRect{std::min(band.left, x), std::min(band.top, y), std::max(band.right, x + 1),
                              std::max(band.bottom, y + 1)};
            uint32_t p = 0;
            if (!both) {
                Covered(in, one.offset, x, y, p);
                // The tint is strongest where the picture is still faint and gives way as al nears
                // 255.
                p = ScaleAlpha(Tint(p, edge, (Ca * (256 - al)) >> 8), al + 1);
            } else {
                uint32_t pa = 0, pb = 0;
                const bool hasA = Covered(a, w->m_ptOffsetA, x, y, pa), hasB = Covered(b, w->m_ptOffsetB, x, y, pb);
                const uint32_t ta = Tint(pa, edge, (Ca * (al + 1)) >> 8), tb = Tint(pb, edge, (Ca * (256 - al)) >> 8);
                if (hasA && hasB)
                    p = Toward(ta, tb, al);
                else if (hasA)
                    p = ScaleAlpha(ta, al + 1);
                else if (hasB)
                    p = ScaleAlpha(tb, 256 - al);
            }
            out.Row(y)[x] = CPixel(p);
        }
    // Only the soft band, one pixel larger on each side, is reported, although all of r was
    // written. SetAreaOfEffect unites it with the band of the step before, which takes in the
    // strip the edge has crossed between them.
    w->SetAreaOfEffect(IsEmptyArea(band) ? gCRect{} : gCRect{band.left - 1, band.top - 1, band.right + 1, band.bottom + 1});
    return kErrNone;
}
