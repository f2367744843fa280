// The fluid-flow solver: a velocity field stirred by strokes, moved on by
// diffusion and self-transport, made free of divergence by a few red-black
// over-relaxation sweeps of a pressure field, and a field of texture
// coordinates carried back along the velocity. Every pass runs in bands of
// rows on the thread pool and gives the same bits as one thread.
#include "filters/CNavierStokesDlg.h"
#include "base/ErrorCodes.h"
#include "filters/FluidBands.h"
#include "filters/FluidFlowRow.h"
#include <algorithm>
#include <cmath>
#include <utility>

using fluidbands::RunRows;

namespace {

constexpr float kRelax = 0.95f;
constexpr float kFlowRate = 0.2f;
// How far a unit of velocity carries the texture, at force 1, in nodes.
constexpr float kAdvection = 0.2f * 256.0f;

// A locked field's nodes.
template <class T>
struct SNodes {
    T* m_pBits = nullptr;
    int32_t m_nStride = 0; // in nodes
    T& At(int32_t i, int32_t j) const { return m_pBits[int64_t(j) * m_nStride + i]; }
};

template <class T, class TImage>
SNodes<T> Nodes(TImage* image)
{
    void* bits = nullptr;
    if (!image || !image->IsValid() || image->Lock(bits) != kErrNone || !bits)
        return {};
    return {static_cast<T*>(bits), image->SW() / int32_t(sizeof(T))};
}

// The fields of one step in their roles.
struct SFields {
    int32_t w = 0, h = 0;
    gCPoint pixels;
    SNodes<gCRPoint> vel, prevVel, tex, prevTex;
    SNodes<float> pressure;
    bool Valid() const { return vel.m_pBits && prevVel.m_pBits && tex.m_pBits && prevTex.m_pBits && pressure.m_pBits; }
};

int32_t Before(int32_t i, int32_t n) { return i == 0 ? n - 1 : i - 1; }
int32_t After(int32_t i, int32_t n) { return i + 1 == n ? 0 : i + 1; }

// The texture coordinate of the pixel under node i, whose side has that
// many pixels: a fraction of the last pixel's position, so that the field
// redraws every pixel where it was whatever the side (a side of one pixel
// has only the coordinate 0).
float Identity(int32_t i, int32_t pixels) { return pixels < 2 ? 0.0f : float(4 * i) / float(pixels - 1); }

void RestoreChunk(const SFields& f, int32_t first, int32_t end)
{
    const float keep = kRelax, pull = 1.0f - kRelax;
    for (int32_t j = first; j < end; ++j)
        for (int32_t i = 0; i < f.w; ++i) {
            gCRPoint& t = f.tex.At(i, j);
            t.x = keep * t.x + pull * Identity(i, f.pixels.x);
            t.y = keep * t.y + pull * Identity(j, f.pixels.y);
            gCRPoint& v = f.prevVel.At(i, j);
            v.x *= keep;
            v.y *= keep;
            f.pressure.At(i, j) = 0;
        }
}

void FlowChunk(const SFields& f, int32_t first, int32_t end, float damping)
{
    for (int32_t j = first; j < end; ++j)
        FluidFlowRow::FlowRow(FluidFlowRow::SRows{&f.prevVel.At(0, Before(j, f.h)), &f.prevVel.At(0, j),
                                                  &f.prevVel.At(0, After(j, f.h)), &f.vel.At(0, j), f.w, damping});
}

void PressureDiffusionChunk(const SFields& f, int32_t first, int32_t end, float factor, int32_t parity)
{
    const float quarter = factor / 4.0f;
    for (int32_t j = first; j < end; ++j) {
        const int32_t up = Before(j, f.h), down = After(j, f.h);
        for (int32_t i = (j & 1) ^ parity; i < f.w; i += 2) {
            const int32_t left = Before(i, f.w), right = After(i, f.w);
            const gCRPoint v = f.vel.At(i, j);
            const float div = v.x - f.vel.At(left, j).x + v.y - f.vel.At(i, up).y;
            float& p = f.pressure.At(i, j);
            p += quarter * (f.pressure.At(i, up) + f.pressure.At(i, down) + f.pressure.At(left, j) +
                            f.pressure.At(right, j) - 4.0f * (div + p));
        }
    }
}

// A traced-back position into [0, n - 1) of a field whose interior it
// left, however far: a period is n - 1 nodes. A position that is no number
// stays where the node is.
float WrapInto(float p, int32_t n, int32_t node)
{
    const float period = float(n - 1);
    if (!std::isfinite(p))
        return float(node);
    if (p >= period || p < 0) {
        p = std::fmod(p, period);
        if (p < 0)
            p += period;
        // A tiny negative remainder rounds up to the period itself.
        if (p >= period)
            p = 0;
    }
    return p;
}

gCRPoint Mix(gCRPoint a, gCRPoint b, float t)
{
    return {a.x * (1.0f - t) + b.x * t, a.y * (1.0f - t) + b.y * t};
}

void PressureTextureFlowChunk(const SFields& f, int32_t first, int32_t end, float k)
{
    for (int32_t j = first; j < end; ++j)
        for (int32_t i = 1; i < f.w - 1; ++i) {
            gCRPoint& v = f.vel.At(i, j);
            const float p = f.pressure.At(i, j);
            v.x -= kFlowRate * (f.pressure.At(i + 1, j) - p);
            v.y -= kFlowRate * (f.pressure.At(i, j + 1) - p);
            const float px = WrapInto(float(i) - v.x * k, f.w, i), py = WrapInto(float(j) - v.y * k, f.h, j);
            const int32_t a = int32_t(px), b = int32_t(py);
            const float fx = px - float(a), fy = py - float(b);
            const gCRPoint top = Mix(f.prevTex.At(a, b), f.prevTex.At(a + 1, b), fx);
            const gCRPoint bottom = Mix(f.prevTex.At(a, b + 1), f.prevTex.At(a + 1, b + 1), fx);
            f.tex.At(i, j) = Mix(top, bottom, fy);
        }
}

// Index of a float bound to [lo, hi], truncated; no number gives lo.
int32_t TruncInto(float v, int32_t lo, int32_t hi)
{
    if (!(v > float(lo)))
        return lo;
    return v >= float(hi) ? hi : int32_t(v);
}

} // namespace

CNavierStokesDlg::CRealMap::CRealMap() : CImageBase(8 * sizeof(Pixel), 0)
{
}

CNavierStokesDlg::CRealMap::CRealMap(int32_t width, int32_t height) : CRealMap()
{
    (void)Create(width, height);
}

int CNavierStokesDlg::CRealMap::GetFromRes(int, gCFile*, gCResourceIndex*, float)
{
    return kErrNotImplemented;
}

int CNavierStokesDlg::CRealMap::GetFromRes(const gCString&, gCFile*, gCResourceIndex*, float)
{
    return kErrNotImplemented;
}

void CNavierStokesDlg::ResetRoles()
{
    m_pVelocity = &m_mVelocityB;
    m_pPreviousVelocity = &m_mVelocityA;
    m_pTexture = &m_mTextureA;
    m_pPreviousTexture = &m_mTextureB;
}

int CNavierStokesDlg::SetSize(gCPoint size, int keep)
{
    m_fValid = 0;
    // Without the layer's size the grid's own stands for it.
    const gCPoint own = CalcVectorMapSize(m_ptPixels.x, m_ptPixels.y);
    if (own.x != size.x || own.y != size.y)
        m_ptPixels = gCPoint{4 * (size.x - 1) + 1, 4 * (size.y - 1) + 1};
    int rc = m_mTextureA.SetSize(size);
    if (!keep) {
        for (CImageBase* field : {static_cast<CImageBase*>(&m_mTextureB), static_cast<CImageBase*>(&m_mVelocityA),
                                  static_cast<CImageBase*>(&m_mVelocityB), static_cast<CImageBase*>(&m_mPressure)}) {
            const int sized = field->SetSize(size);
            rc = rc ? rc : sized;
        }
        SetupDisplacementMaps();
    }
    ResetRoles();
    m_fValid = 1;
    return rc;
}

void CNavierStokesDlg::SetupDisplacementMaps()
{
    const SNodes<gCRPoint> a = Nodes<gCRPoint>(&m_mTextureA), b = Nodes<gCRPoint>(&m_mTextureB);
    if (!a.m_pBits || !b.m_pBits)
        return;
    const int32_t w = std::min(m_mTextureA.Width(), m_mTextureB.Width());
    const int32_t h = std::min(m_mTextureA.Height(), m_mTextureB.Height());
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            a.At(i, j) = b.At(i, j) = gCRPoint{Identity(i, m_ptPixels.x), Identity(j, m_ptPixels.y)};
}

void CNavierStokesDlg::Zero()
{
    m_mVelocityA.Zero();
    m_mVelocityB.Zero();
    m_mPressure.Zero();
    ResetRoles();
    SetupDisplacementMaps();
}

void CNavierStokesDlg::PressureFactors(float (&factors)[2 * kPressureIterations])
{
    factors[0] = 1.0f;
    factors[1] = 1.0f / 0.68f;
    for (int i = 2; i < 2 * kPressureIterations; ++i)
        factors[i] = 1.0f / (1.0f - 0.16f * factors[i - 1]);
}

void CNavierStokesDlg::ProcessIteration(int restore)
{
    if (!m_fValid || !m_pVelocity || !m_pTexture)
        return;
    std::swap(m_pVelocity, m_pPreviousVelocity);
    std::swap(m_pTexture, m_pPreviousTexture);
    SFields f{m_mTextureA.Width(), m_mTextureA.Height(), m_ptPixels, Nodes<gCRPoint>(m_pVelocity),
              Nodes<gCRPoint>(m_pPreviousVelocity), Nodes<gCRPoint>(m_pTexture), Nodes<gCRPoint>(m_pPreviousTexture),
              Nodes<float>(&m_mPressure)};
    // Every field must have the grid's size; a field that could not be
    // sized leaves the picture as it is.
    for (const CImageBase* field : {static_cast<const CImageBase*>(m_pVelocity), static_cast<const CImageBase*>(m_pPreviousVelocity),
                                    static_cast<const CImageBase*>(m_pPreviousTexture), static_cast<const CImageBase*>(&m_mPressure)})
        if (field->Width() != f.w || field->Height() != f.h)
            f.w = f.h = 0;
    if (!f.Valid() || f.w <= 0 || f.h <= 0) {
        std::swap(m_pTexture, m_pPreviousTexture);
        return;
    }
    const float damping = (1.0f - m_Info.m_rViscosity) / 5.0f + 0.8f;
    // The relaxing pass works on the newest texture, before the swap.
    if (restore)
        RunRows(f.w, 0, f.h, [&](int32_t a, int32_t b) { RestoreChunk(SFields{f.w, f.h, f.pixels, f.vel, f.prevVel, f.prevTex, f.tex, f.pressure}, a, b); });
    RunRows(f.w, 0, f.h, [&](int32_t a, int32_t b) { FlowChunk(f, a, b, damping); });
    float factors[2 * kPressureIterations];
    PressureFactors(factors);
    // With an odd number of rows the first and the last row are of one
    // colour and neighbours across the wrap: the last runs after the others,
    // as it does on one thread.
    const int32_t banded = (f.h & 1) && f.h > 1 ? f.h - 1 : f.h;
    for (int32_t sweep = 0; sweep < 2 * kPressureIterations; ++sweep) {
        const int32_t parity = sweep & 1 ? 0 : 1;
        RunRows(f.w, 0, banded, [&](int32_t a, int32_t b) { PressureDiffusionChunk(f, a, b, factors[sweep], parity); });
        if (banded < f.h)
            PressureDiffusionChunk(f, banded, f.h, factors[sweep], parity);
    }
    const float k = m_Info.m_rForce * kAdvection;
    if (f.h > 2 && f.w > 2)
        RunRows(f.w, 1, f.h - 1, [&](int32_t a, int32_t b) { PressureTextureFlowChunk(f, a, b, k); });
}

int CNavierStokesDlg::AddDab(gCRPoint centre, gCRPoint motion, float radius)
{
    C2DVectorMap* target = m_Info.m_rViscosity == 1.0f ? m_pTexture : m_pVelocity;
    const SNodes<gCRPoint> nodes = Nodes<gCRPoint>(target);
    if (!m_fValid || !nodes.m_pBits || !(m_Info.m_rForce > 0))
        return kErrNone;
    const int32_t w = target->Width(), h = target->Height();
    const float cx = centre.x / 4.0f, cy = centre.y / 4.0f, r = radius / 4.0f;
    const int32_t left = TruncInto(cx - r, 0, w), top = TruncInto(cy - r, 0, h);
    const int32_t right = TruncInto(cx + r + 1.0f, 0, w), bottom = TruncInto(cy + r + 1.0f, 0, h);
    // The stiff mode smears the texture coordinates themselves.
    const float s = m_Info.m_rViscosity == 1.0f ? m_Info.m_rForce * -0.1f : 1.0f;
    const float r2 = r * r;
    for (int32_t j = top; j < bottom; ++j)
        for (int32_t i = left; i < right; ++i) {
            const float q = (float(i) - cx) * (float(i) - cx) + (float(j) - cy) * (float(j) - cy);
            if (!(q < r2))
                continue;
            const float weight = 1.0f - q / r2;
            gCRPoint& node = nodes.At(i, j);
            node.x += motion.x / 200.0f * s * weight;
            node.y += motion.y / 200.0f * s * weight;
        }
    return kErrNone;
}
