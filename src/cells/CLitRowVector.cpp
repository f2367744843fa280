// The vector form of CLitRow::Light (see raster/VECTOR.md): one pixel per
// double lane, the relief slope and the normal in double precision, the light
// terms in single precision and the channel sums in 32-bit integers (every sum
// stays below 2^27, the environment's product of three factors below 2^32),
// with the same operations in the same order as CCellLighting. Edge columns,
// whose neighbours are clamped, and the tail of a row go through the scalar
// form; glints are laid into the sparkle map afterwards, pixel after pixel
// and light after light, as the scalar form lays them.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cells/CLitRowVector.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

#include "cells/CLitRow.h"
#include "cells/CSpillLanes-inl.h"
#include "raster/CPixelLanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace LitRowVector {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

#if HWY_HAVE_FLOAT64

// The most lights the vector form keeps glints for; more go pixel by pixel.
constexpr int32_t kMaxLights = 4;
// The widest environment map whose 16.16 positions fit 32-bit lanes.
constexpr int32_t kMaxEnvironmentSide = 32767;
constexpr double kFlatDepth = CCellLighting::kFlatDepth;
constexpr int32_t kSumLimit = int32_t(CCellLighting::kSumLimit);

using DD = hn::ScalableTag<double>;
using DF = hn::Rebind<float, DD>;
using DI = hn::Rebind<int32_t, DD>;
using DU = hn::Rebind<uint32_t, DD>;
using VD = hn::Vec<DD>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;
using VU = hn::Vec<DU>;

constexpr size_t kMaxLanes = HWY_MAX_BYTES / sizeof(double);

struct SNormal {
    VF x, y, z;
};

// CCellLighting::Normal of each lane.
HWY_INLINE SNormal Normal(VD dx, VD dy)
{
    const DD dd;
    const DF df;
    const auto fFlat = hn::And(hn::Eq(dx, hn::Zero(dd)), hn::Eq(dy, hn::Zero(dd)));
    const VD rLength = hn::Sqrt(hn::Add(hn::Add(hn::Mul(dx, dx), hn::Mul(dy, dy)), hn::Set(dd, kFlatDepth * kFlatDepth)));
    const VD x = hn::IfThenZeroElse(fFlat, hn::Div(dx, rLength));
    const VD y = hn::IfThenZeroElse(fFlat, hn::Div(dy, rLength));
    const VD z = hn::IfThenElse(fFlat, hn::Set(dd, -1.0), hn::Div(hn::Set(dd, -kFlatDepth), rLength));
    return SNormal{hn::DemoteTo(df, x), hn::DemoteTo(df, y), hn::DemoteTo(df, z)};
}

// CPV2Light::Dot of a light's vector with each lane's normal.
HWY_INLINE VF Dot(const C3RPoint& v, const SNormal& n)
{
    const DF df;
    return hn::Sub(hn::Sub(hn::Mul(hn::Set(df, v.x), n.x), hn::Mul(hn::Set(df, v.y), n.y)),
                   hn::Mul(hn::Set(df, v.z), n.z));
}

// int64_t (r + 0.5f) for values that fit 32 bits.
HWY_INLINE VI RoundUp(VF r)
{
    return hn::ConvertTo(DI(), hn::Add(r, hn::Set(DF(), 0.5f)));
}

// The map level (about 256 x the map byte) of each lane's environment vector.
HWY_INLINE VI EnvironmentLevel(const SEnvironmentMap& m, VF ex, VF ey)
{
    const DF df;
    const DI di;
    const VI ix = hn::Max(RoundUp(hn::Mul(hn::Mul(hn::Set(df, float(m.m_nWidth - 1)), hn::Add(ex, hn::Set(df, 1.0f))),
                                          hn::Set(df, 32768.0f))),
                          hn::Zero(di));
    const VI iy = hn::Max(RoundUp(hn::Mul(hn::Mul(hn::Set(df, float(m.m_nHeight - 1)), hn::Add(ey, hn::Set(df, 1.0f))),
                                          hn::Set(df, 32768.0f))),
                          hn::Zero(di));
    const VI x0 = hn::Min(hn::ShiftRight<16>(ix), hn::Set(di, m.m_nWidth - 2));
    const VI y0 = hn::Min(hn::ShiftRight<16>(iy), hn::Set(di, m.m_nHeight - 2));
    const VI fx = hn::And(ix, hn::Set(di, 0xFFFF));
    const VI fy = hn::And(iy, hn::Set(di, 0xFFFF));
    // Two map bytes side by side in one 32-bit gather each: the row's pair
    // from its first byte, the pair below from two bytes before it, so that
    // no gather reads past the map.
    const VI nAt = hn::Add(hn::Mul(y0, hn::Set(di, m.m_nRowBytes)), x0);
    const int32_t* pBase = reinterpret_cast<const int32_t*>(m.m_pBytes);
    const VI nTopPair = hn::GatherOffset(di, pBase, nAt);
    const VI nBottomPair =
        hn::ShiftRight<16>(hn::GatherOffset(di, pBase, hn::Add(nAt, hn::Set(di, m.m_nRowBytes - 2))));
    const auto Edge = [&](VI nPair) {
        const VI a = hn::And(nPair, hn::Set(di, 0xFF));
        const VI b = hn::And(hn::ShiftRight<8>(nPair), hn::Set(di, 0xFF));
        return hn::And(hn::Add(hn::ShiftLeft<16>(a), hn::Mul(hn::Sub(b, a), fx)), hn::Set(di, 0xFFFFFF));
    };
    const VI nTop = Edge(nTopPair);
    const VI nBottom = Edge(nBottomPair);
    const VI v = hn::Add(hn::ShiftLeft<4>(nTop), hn::Mul(hn::ShiftRight<12>(hn::Sub(nBottom, nTop)), fy));
    return hn::And(hn::ShiftRight<12>(v), hn::Set(di, 0xFFFF));
}

// CCellLighting::EnvironmentTerm of one channel c, for metal weight b.
HWY_INLINE VI EnvironmentChannel(VI v, VI c, VI b)
{
    const DI di;
    const DU du;
    const VU cu = hn::BitCast(du, c);
    const VU nDark = hn::ShiftRight<8>(hn::Mul(hn::Mul(cu, cu), hn::ShiftRight<7>(hn::Mul(hn::BitCast(du, v), hn::BitCast(du, b)))));
    const VI k = hn::Sub(v, hn::Set(di, 32768));
    const VI nBright = hn::Mul(hn::Mul(c, b), hn::Add(c, hn::ShiftRight<15>(hn::Mul(hn::Sub(hn::Set(di, 260), c), k))));
    return hn::IfThenElse(hn::Lt(v, hn::Set(di, 32769)), hn::BitCast(di, nDark), nBright);
}

// CCellLighting::Spill with the 16.16 limit.
HWY_INLINE void Spill(VI& r, VI& g, VI& b)
{
    SpillLanes::HWY_NAMESPACE::Spill(r, g, b, hn::Set(DI(), kSumLimit));
}

// What lighting a block of pixels needs from the relief around it: the
// normal and, where some pixel is metallic and there is a map, the vector of
// its reflection and the map level it meets. The normals are worked out two
// blocks ahead of the shading and the map read one block ahead, so that the
// square roots, divisions and map reads overlap the integer work of the
// blocks before.
struct SFacing {
    SNormal n;
    VF ex, ey;
    VI v;
    bool fEnvironment;
};

// The row's fixed values, read once per call.
struct SRowLanes {
    const CLitRow::SRings& rings;
    const CLitRow::SGeometry& geo;
    const SEnvironmentMap* pEnvironment;
    double rEnvDy;
};

HWY_INLINE SFacing Facing(const SRowLanes& row, int32_t x)
{
    const DD dd;
    const DF df;
    const DI di;
    const CLitRow::SRings& rings = row.rings;
    const auto Load = [&](const int32_t* p) { return hn::PromoteTo(dd, hn::LoadU(di, p)); };
    const auto Slope = [&](const int32_t* a, const int32_t* b, const int32_t* c, const int32_t* d) {
        return hn::Mul(hn::Sub(hn::Add(hn::Sub(Load(a), Load(b)), Load(c)), Load(d)),
                       hn::Set(dd, row.geo.m_rReliefScale));
    };
    const VD dx = Slope(rings.m_pHeight[1] + x - 1, rings.m_pHeight[1] + x + 1, rings.m_pGrain[1] + x - 1,
                        rings.m_pGrain[1] + x + 1);
    const VD dy = Slope(rings.m_pHeight[0] + x, rings.m_pHeight[2] + x, rings.m_pGrain[0] + x, rings.m_pGrain[2] + x);
    SFacing facing{Normal(dx, dy), hn::Zero(df), hn::Zero(df), hn::Zero(di), false};
    if (!row.pEnvironment)
        return facing;
    const VI nMetallic =
        hn::And(hn::LoadU(di, reinterpret_cast<const int32_t*>(rings.m_pMaterial) + x), hn::Set(di, 0xFF));
    if (hn::AllTrue(di, hn::Eq(nMetallic, hn::Zero(di))))
        return facing;
    // Only metallic paint reflects the map, along its own vector.
    const VI nColumn = hn::Add(hn::Iota(di, 0), hn::Set(di, x - row.geo.m_nWidth / 2));
    const VD rEnvX = hn::Mul(hn::PromoteTo(dd, nColumn), hn::Set(dd, row.geo.m_rEnvX));
    const SNormal e = Normal(hn::Sub(dx, rEnvX), hn::Sub(dy, hn::Set(dd, row.rEnvDy)));
    facing.ex = e.x;
    facing.ey = e.y;
    facing.fEnvironment = true;
    return facing;
}

// The map level of a facing that reflects the map.
HWY_INLINE void Reflect(const SRowLanes& row, SFacing& facing)
{
    if (facing.fEnvironment)
        facing.v = EnvironmentLevel(*row.pEnvironment, facing.ex, facing.ey);
}

// Lights the pixels x .. x + lanes - 1, none of them an edge column, facing
// as Facing found them.
HWY_INLINE void Shade(const CCellLighting& lighting, const SRowLanes& row, const SFacing& facing, CPixel* pRow,
                      int32_t x, CPixel* pSparkle)
{
    const DF df;
    const DI di;
    const SNormal& n = facing.n;
    const VI nMaterial = hn::LoadU(di, reinterpret_cast<const int32_t*>(row.rings.m_pMaterial) + x);
    const VI nMetallic = hn::And(nMaterial, hn::Set(di, 0xFF));
    const VI nGloss = hn::And(hn::ShiftRight<16>(nMaterial), hn::Set(di, 0xFF));
    const VI b = hn::Add(nMetallic, hn::Set(di, 1));

    const VI px = hn::LoadU(di, reinterpret_cast<const int32_t*>(pRow) + x);
    const VI nAlpha = hn::And(hn::ShiftRight<24>(px), hn::Set(di, 0xFF));
    const VI c[3] = {hn::And(hn::ShiftRight<16>(px), hn::Set(di, 0xFF)),
                     hn::And(hn::ShiftRight<8>(px), hn::Set(di, 0xFF)), hn::And(px, hn::Set(di, 0xFF))};

    VI aEnv[3] = {hn::Zero(di), hn::Zero(di), hn::Zero(di)};
    if (facing.fEnvironment) {
        const auto fMetal = hn::Gt(b, hn::Set(di, 1));
        for (int i = 0; i < 3; ++i)
            aEnv[i] = hn::IfThenElseZero(fMetal, EnvironmentChannel(facing.v, c[i], b));
    }
    const int32_t nLights = lighting.LightCount();
    const CPV2Light* pLights = lighting.Lights();
    HWY_ALIGN int32_t aSpecular[kMaxLights][kMaxLanes];
    VI nSpecular = hn::Zero(di);
    VI nDiffuse = hn::Zero(di);
    const auto fGlossy = hn::Ne(nGloss, hn::Zero(di));
    const VF rGlossWeight = hn::ConvertTo(df, hn::Add(nGloss, hn::Set(di, 1)));
    const VF rMatt = hn::ConvertTo(df, hn::Sub(hn::Set(di, 256), b));
    for (int32_t i = 0; i < nLights; ++i) {
        const CPV2Light& light = pLights[i];
        VI l = hn::Zero(di);
        if (light.m_fSpecular != 0) {
            const VF k = Dot(light.m_ptHalf, n);
            const VF rShininess = hn::Set(df, light.m_rShininess);
            const VF s = hn::Mul(hn::Div(k, hn::Add(hn::Sub(rShininess, hn::Mul(k, rShininess)), k)),
                                 hn::Set(df, light.m_rSpecularStrength));
            const VF sLit = hn::IfThenElseZero(hn::Gt(k, hn::Zero(df)), s);
            l = RoundUp(hn::Mul(sLit, rGlossWeight));
            l = hn::IfThenElseZero(hn::And(fGlossy, hn::Gt(l, hn::Zero(di))), l);
            nSpecular = hn::Add(nSpecular, l);
        }
        hn::Store(l, di, aSpecular[i]);
        const VF d = Dot(light.m_ptDirection, n);
        const VF dLit = hn::IfThenElse(hn::Lt(d, hn::Zero(df)), hn::Zero(df), d);
        nDiffuse = hn::Add(nDiffuse,
                           RoundUp(hn::Mul(hn::Mul(hn::Set(df, float(light.m_pxColour.Alpha())), dLit), rMatt)));
    }

    VI aSum[3];
    for (int i = 0; i < 3; ++i)
        aSum[i] = hn::Add(hn::Add(hn::Mul(hn::Add(c[i], hn::Set(di, 768)), nSpecular), hn::Mul(c[i], nDiffuse)), aEnv[i]);
    Spill(aSum[0], aSum[1], aSum[2]);
    VI nResult = hn::Or(hn::Or(hn::ShiftLeft<24>(nAlpha), hn::ShiftLeft<16>(hn::ShiftRight<16>(aSum[0]))),
                        hn::Or(hn::ShiftLeft<8>(hn::ShiftRight<16>(aSum[1])), hn::ShiftRight<16>(aSum[2])));
    const auto fShown = hn::Ne(nAlpha, hn::Zero(di));
    hn::StoreU(hn::IfThenElseZero(fShown, nResult), di, reinterpret_cast<int32_t*>(pRow) + x);

    // Glitter: gloss 254 or 255 and full metal, on a shown pixel.
    const auto fGlitter = hn::And(fShown, hn::And(hn::Gt(nGloss, hn::Set(di, 253)), hn::Eq(b, hn::Set(di, 256))));
    if (hn::AllFalse(di, hn::And(fGlitter, hn::Gt(nSpecular, hn::Zero(di)))))
        return;
    HWY_ALIGN int32_t aGlitter[kMaxLanes];
    HWY_ALIGN int32_t aPixel[kMaxLanes];
    hn::Store(hn::IfThenElseZero(fGlitter, hn::Set(di, 1)), di, aGlitter);
    hn::Store(px, di, aPixel);
    for (size_t k = 0; k < hn::Lanes(di); ++k) {
        if (!aGlitter[k])
            continue;
        const CPixel pxLane(static_cast<uint32_t>(aPixel[k]));
        const uint32_t aChannels[3] = {pxLane.Red(), pxLane.Green(), pxLane.Blue()};
        for (int32_t i = 0; i < nLights; ++i)
            if (aSpecular[i][k] > 0)
                CCellLighting::Glint(aSpecular[i][k], aChannels, pSparkle[(x + int32_t(k)) / 2]);
    }
}

void Light(const CCellLighting& lighting, const CLitRow::SRings& rings, const CLitRow::SGeometry& geo, CPixel* pRow,
           int32_t x0, int32_t x1, CPixel* pSparkle)
{
    if (x1 < x0)
        return;
    const SEnvironmentMap* pEnvironment = lighting.Environment();
    const bool fVector = lighting.LightCount() <= kMaxLights &&
                         (!pEnvironment || (pEnvironment->m_nWidth <= kMaxEnvironmentSide &&
                                            pEnvironment->m_nHeight <= kMaxEnvironmentSide));
    const int32_t nLanes = int32_t(hn::Lanes(DD()));
    // Columns 0 and width - 1 clamp their neighbours: the scalar form.
    const int32_t xFirst = fVector ? std::clamp(x0, 1, x1 + 1) : x1 + 1;
    const int32_t xEnd = std::min(x1, geo.m_nWidth - 2);
    if (xFirst > x0)
        CLitRow::LightScalar(lighting, rings, geo, pRow, x0, xFirst - 1, pSparkle);
    const SRowLanes row{rings, geo, pEnvironment,
                        pEnvironment ? double(geo.m_nRow - geo.m_nHeight / 2) * geo.m_rEnvY : 0.0};
    const auto Fits = [&](int32_t xAt) { return xAt + nLanes - 1 <= xEnd; };
    int32_t x = xFirst;
    if (Fits(x)) {
        SFacing now = Facing(row, x);
        Reflect(row, now);
        SFacing next = Fits(x + nLanes) ? Facing(row, x + nLanes) : now;
        for (; Fits(x); x += nLanes) {
            const bool fNext = Fits(x + nLanes);
            const SFacing after = Fits(x + 2 * nLanes) ? Facing(row, x + 2 * nLanes) : next;
            if (fNext)
                Reflect(row, next);
            Shade(lighting, row, now, pRow, x, pSparkle);
            now = next;
            next = after;
        }
    }
    if (x <= x1)
        CLitRow::LightScalar(lighting, rings, geo, pRow, x, x1, pSparkle);
}

#endif

// CLitRow::Checkerboard's pixels x .. x + lanes - 1 (at p), whose columns
// shifted to the centre give nColumn.
HWY_INLINE void CheckerBlock(int32_t* p, int32_t nColumn, int32_t nRowPhase)
{
    using DP = PixelLanes::HWY_NAMESPACE::DPixel;
    const DP d;
    const auto px = hn::LoadU(d, reinterpret_cast<const uint32_t*>(p));
    const auto nAlpha = hn::ShiftRight<24>(px);
    const auto fOpaque = hn::Eq(nAlpha, hn::Set(d, 255u));
    if (hn::AllTrue(d, fOpaque))
        return;
    const auto nPhase = hn::And(hn::Xor(hn::BitCast(d, hn::Iota(hn::RebindToSigned<DP>(), nColumn)),
                                        hn::Set(d, uint32_t(nRowPhase))),
                                hn::Set(d, 8u));
    const auto nPattern = hn::IfThenElse(hn::Ne(nPhase, hn::Zero(d)), hn::Set(d, CLitRow::kCheckerA.m_nValue),
                                         hn::Set(d, CLitRow::kCheckerB.m_nValue));
    const auto w = hn::ShiftRight<22>(hn::Mul(nAlpha, hn::Set(d, 4227199u)));
    const auto nMixed = hn::Or(PixelLanes::HWY_NAMESPACE::LerpPixels(nPattern, px, w), hn::Set(d, 0xFF000000u));
    const auto nOut = hn::IfThenElse(hn::Eq(nAlpha, hn::Zero(d)), nPattern, nMixed);
    hn::StoreU(hn::IfThenElse(fOpaque, px, nOut), d, reinterpret_cast<uint32_t*>(p));
}

void Checkerboard(CPixel* pRow, int32_t x0, int32_t x1, int32_t r, int32_t nWidth, int32_t nHeight)
{
    const int32_t nLanes = int32_t(hn::Lanes(PixelLanes::HWY_NAMESPACE::DPixel()));
    const int32_t nRowPhase = r + nHeight / 2;
    int32_t x = x0;
    for (; x + nLanes - 1 <= x1; x += nLanes)
        CheckerBlock(reinterpret_cast<int32_t*>(pRow + x), x + nWidth / 2, nRowPhase);
    if (x <= x1)
        CLitRow::CheckerboardScalar(pRow, x, x1, r, nWidth, nHeight);
}

#if !HWY_HAVE_FLOAT64

void Light(const CCellLighting& lighting, const CLitRow::SRings& rings, const CLitRow::SGeometry& geo, CPixel* pRow,
           int32_t x0, int32_t x1, CPixel* pSparkle)
{
    CLitRow::LightScalar(lighting, rings, geo, pRow, x0, x1, pSparkle);
}

#endif

}  // namespace HWY_NAMESPACE
}  // namespace LitRowVector
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace LitRowVector {
HWY_EXPORT(Light);
HWY_EXPORT(Checkerboard);
}  // namespace LitRowVector

void CLitRow::Checkerboard(CPixel* pRow, int32_t x0, int32_t x1, int32_t r, int32_t nWidth, int32_t nHeight)
{
    if (x0 <= x1)
        HWY_DYNAMIC_DISPATCH(LitRowVector::Checkerboard)(pRow, x0, x1, r, nWidth, nHeight);
}

void CLitRow::Light(const CCellLighting& lighting, const SRings& rings, const SGeometry& geo, CPixel* pRow, int32_t x0,
                    int32_t x1, CPixel* pSparkle)
{
    HWY_DYNAMIC_DISPATCH(LitRowVector::Light)(lighting, rings, geo, pRow, x0, x1, pSparkle);
}
#endif
