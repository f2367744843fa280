// The mix master: small particles of paint are picked from random places
// inside the knife's disc and dropped, through a soft turned particle mask,
// at nearby random places.
//
// Every particle's source cells are taken into the particle tile before any
// destination cell is written, and a source under a masking byte is left
// out, whether the particle's rows run on one thread or in bands: the
// result never depends on the processor count.
#include <algorithm>
#include <cmath>

#include "base/ErrorCodes.h"
#include "base/gMaths.h"
#include "brushes/CBlendingProfile.h"
#include "brushes/CSmudgeCells.h"
#include "brushes/CSmudgeNew.h"
#include "framework/CAppBase.h"
#include "raster/CImNav16.h"
#include "tools/CToolBands.h"
#include "tools/StrokeMaths.h"

namespace {

using mixmath::Round;

constexpr double kPi = 3.14159265358979323846;

// The C and F the particle mask was last built for.
float s_rOldPartRand = -1.0f;
// Together with the shape value this is the mask's cache key. Callers pass values clamped to 0..1,
// so -1 cannot match and the first call builds the mask.
float s_rOldPartFall = -1.0f;

float Unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The sine goes in x and the cosine in y, so angle 0 points along positive y. Callers that need
// the cosine read y.
gCRPoint Direction(float rAngle)
{
    float s = 0, c = 0;
    LookUpSinCos(rAngle, s, c);
    return gCRPoint{s, c};
}

// The particle's boundary radius in the pixel's direction for shape C.
float ShapeRadius(float x, float y, float rShape)
{
    // The shape repeats every 120 degrees. fmod keeps the sign of the angle, so negative results
    // are moved up into 0..sector below.
    const double sector = 2 * kPi / 3;
    double t = std::fmod(std::atan2(double(y), double(x)), sector);
    if (t < 0)
        t += sector;
    // u is the angle from the middle of the sector, from -60 to 60 degrees. The edge is a triangle
    // inscribed in the unit circle: 0.5 / cos(u) is 0.5 in the middle of a side and 1 at a corner.
    // A negative u is turned by a full circle before the lookup.
    const double u = kPi / 3 - t;
    const float rEdge = 0.5f / Direction(float(u < 0 ? u + 2 * kPi : u)).y;
    // The lower half of the range goes from circle to triangle. In the middle of a side, a shape
    // of 0.25 gives 1 + (0.5 - 1) * 0.5 = 0.75.
    if (rShape <= 0.5f)
        return 1 + (rEdge - 1) * 2 * rShape;
    // The upper half bends the triangle toward q squared, which is lopsided: 1 at u = 60 degrees,
    // 0 at -12 degrees and about 0.44 at -60. The radius can thus reach 0 when the shape is 1.
    const float q = float((u / (kPi / 3) + 0.2) / 1.2);
    return rEdge + (q * q - rEdge) * (2 * rShape - 1);
}

// Edges are half-open, so a rectangle that only touches the canvas border does not meet it, and an
// empty one never does.
bool Meets(const gCRect& r, int32_t nWidth, int32_t nHeight)
{
    return r.right > 0 && r.bottom > 0 && r.left < nWidth && r.top < nHeight && r.right > r.left &&
           r.bottom > r.top;
}

// Trims a side of a that sticks out of the canvas, and the same side of b
// by as much.
void TrimTogether(gCRect& a, gCRect& b, int32_t nWidth, int32_t nHeight)
{
    // With a.left at -3 and b.left at 10, a starts at 0 and b at 13, so cell i of one still pairs
    // with cell i of the other.
    if (a.left < 0) {
        b.left -= a.left;
        a.left = 0;
    }
    if (a.right > nWidth) {
        b.right -= a.right - nWidth;
        a.right = nWidth;
    }
    if (a.top < 0) {
        b.top -= a.top;
        a.top = 0;
    }
    if (a.bottom > nHeight) {
        b.bottom -= a.bottom - nHeight;
        a.bottom = nHeight;
    }
}

} // namespace

int CSmudgeNew::BuildSubParticle(float rShape, float rFalloff)
{
    if (rShape == s_rOldPartRand && rFalloff == s_rOldPartFall && m_imParticleMask.Width() == kParticleMaskSide &&
        m_imParticleMask.Height() == kParticleMaskSide)
        return kErrNone;
    s_rOldPartRand = rShape;
    s_rOldPartFall = rFalloff;
    if (const int err = m_imParticleMask.SetSize(kParticleMaskSide, kParticleMaskSide); err != kErrNone)
        return err;
    CImNav16 nav(&m_imParticleMask);
    if (!nav.m_pData)
        return kErrOutOfMemory;
    const float rShapeUse = Unit(rShape), rFall = Unit(rFalloff);
    for (int32_t j = 0; j < kParticleMaskSide; ++j) {
        uint16_t* pRow = nav.Row(j);
        for (int32_t i = 0; i < kParticleMaskSide; ++i) {
            // Maps index 0 to -1 and index 49 to 1, so the mask spans the particle's full width.
            const float x = 2.0f * float(i) / 49.0f - 1, y = 2.0f * float(j) / 49.0f - 1;
            float d2 = x * x + y * y;
            if (d2 < 1 && rShapeUse != 0) {
                // Dividing by the squared boundary radius puts the shape's edge at d2 = 1 in every
                // direction, so the falloff below follows the shape.
                const float b = ShapeRadius(x, y, rShapeUse);
                d2 /= b * b;
            }
            // Written as a negation so that a value that is not a number, as well as an infinite
            // one from a zero radius, ends up outside the particle.
            if (!(d2 < 1)) {
                pRow[i] = 0;
                continue;
            }
            // The core stays at full strength up to 1 - rFall. With a falloff of 0.5, a d2 of 0.75
            // gives g = 0.5. A falloff of 0 never reaches the division, because d2 is below 1
            // here.
            const float g = d2 > 1 - rFall ? (d2 - (1 - rFall)) / rFall : 0;
            pRow[i] = uint16_t(Round(Gauss(g) * 65535.0f));
        }
    }
    return kErrNone;
}

int CSmudgeNew::DoBlendTypeMixMaster(CLayerNavs* pNavs, gCRect& rect)
{
    // Both branches end in MixMasterParticles and differ only in whether a particle's rows may be
    // split into bands.
    if (CAppBase::m_nProcessorCount < 3 || !CAppBase::m_fMultiThreadEnabled)
        return DoBlendTypeMixMasterSingleThread(pNavs, rect);
    return MixMasterParticles(pNavs, rect, true);
}

int CSmudgeNew::DoBlendTypeMixMasterSingleThread(CLayerNavs* pNavs, gCRect& rect)
{
    return MixMasterParticles(pNavs, rect, false);
}

int CSmudgeNew::MixMasterParticles(CLayerNavs* pNavs, gCRect& rect, bool fBanded)
{
    const CSmudgeCells cells(pNavs, m_pCanvas, m_ToolMutex);
    if (cells.Result() != kErrNone)
        return cells.Result();
    const float r = DiscRadius();
    const float s = r * 2;
    const gCRPoint P = Pos(m_ptSegEnd);
    const int32_t nWidth = cells.Width(), nHeight = cells.Height();
    rect = gCRect{std::max(0, Round(P.x - r - 1)), std::max(0, Round(P.y - r - 1)),
                  std::min(nWidth, Round(P.x + r + 1)), std::min(nHeight, Round(P.y + r + 1))};
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        rect = gCRect{};
    if (const int err = ProtectArea(pNavs, rect); err != kErrNone)
        return err;
    const float rShape = Unit(m_rSegParticleShape);
    if (const int err = BuildSubParticle(rShape, Unit(m_rSegParticleFalloff)); err != kErrNone)
        return err;
    // A disc 120 across with a size of 0.5 gives a particle radius of 3 + 20 = 23. The floor of 2
    // keeps particles on small discs from vanishing.
    const float m = std::max(2.0f, s / 40 + Unit(m_rSegParticleSize) * s / 3);
    const int32_t nEdge = Round(2 * m + 3);
    const double rDisc = kPi * double(r) * double(r), rParticle = kPi * double(m) * double(m);
    // As many particles as would cover the disc's area once, up to three times that for the
    // strongest shape, which covers less of its circle. Radii of 60 and 23 give a ratio of about
    // 6.8: 7 particles at shape 0, 14 at shape 0.5.
    const int32_t n = Round((2 * rShape + 1) * float(rDisc / rParticle));
    if (n <= 0)
        return kErrHandled;
    CImNav16 mask(&m_imParticleMask);
    if (!mask.m_pData)
        return kErrOutOfMemory;
    // A box's two sides are rounded separately, so it can be about 2m + 3 wide; two more cells are
    // margin. The tile and the skip image share this size because both are indexed by the same row
    // and column.
    const int32_t nTile = nEdge + 2;
    if (m_ParticleTile.Width() != nTile || m_ParticleTile.Height() != nTile) {
        if (const int err = m_ParticleTile.SetSize(nTile, nTile); err != kErrNone)
            return err;
    }
    if (m_imParticleSkip.Width() != nTile || m_imParticleSkip.Height() != nTile) {
        if (const int err = m_imParticleSkip.SetSize(nTile, nTile); err != kErrNone)
            return err;
    }
    const float rMean = MeanLoading();
    // The loading enters squared, so twice the loading gives four times the weight before the cap
    // at 1.
    m_rLoadFactor = rMean * rMean / 209715.2f;
    m_rDiscRadius = r;
    m_rParticleRadius = m;
    m_ptDisc = P;
    // This and the mask pointer refer to locals and are cleared after the loop. Errors inside the
    // loop end it through its condition, so the clearing is always reached.
    m_pCells = &cells;
    m_pMaskNav = &mask;
    const float rTravel = 0.8f * Unit(m_rSegTravel) + 0.2f;
    int err = kErrNone;
    for (int32_t i = 0; i < n && err == kErrNone; ++i) {
        // The radius is drawn evenly, not by area, so places crowd toward the centre. Subtracting
        // the particle radius keeps particles that are smaller than the disc inside it.
        const float rho1 = (r - m) * RandomFraction();
        const gCRPoint S = Add(P, Scale(Direction(float(2 * kPi) * RandomFraction()), rho1));
        const float rho2 = (r - m) * RandomFraction();
        const gCRPoint T = Add(P, Scale(Direction(float(2 * kPi) * RandomFraction()), rho2));
        // The particle goes only part of the way from S to T, between 0.2 and the whole of it.
        const gCRPoint D = Add(S, Scale(Sub(T, S), rTravel));
        gCRect source{Round(S.x - (m + 1)), Round(S.y - (m + 1)), Round(S.x + m + 1), Round(S.y + m + 1)};
        const int32_t w = source.right - source.left, h = source.bottom - source.top;
        gCRect dest{Round(D.x) - (w >> 1), Round(D.y) - (h >> 1), 0, 0};
        dest.right = dest.left + w;
        dest.bottom = dest.top + h;
        // A move below 2 on both axes is dropped without a replacement, so n counts attempts. All
        // random numbers are drawn on this thread, which keeps their sequence the same with and
        // without bands.
        if (!(std::fabs(D.x - S.x) >= 2 || std::fabs(D.y - S.y) >= 2))
            continue;
        if (!Meets(source, nWidth, nHeight) || !Meets(dest, nWidth, nHeight))
            continue;
        // The first call fits the destination and the second the source. The second can only
        // shrink the destination further, so it stays on the canvas and both keep the same size.
        // Opposite cuts can leave nothing, which is tested next.
        TrimTogether(dest, source, nWidth, nHeight);
        TrimTogether(source, dest, nWidth, nHeight);
        if (source.right <= source.left || source.bottom <= source.top || dest.right <= dest.left ||
            dest.bottom <= dest.top)
            continue;
        const float rTurn = float(2 * kPi) * RandomFraction();
        // Small particles stay in one piece even when bands are allowed.
        err = MixMasterParticle(pNavs, source, dest, D, rTurn, fBanded && nEdge >= 40);
    }
    m_pCells = nullptr;
    m_pMaskNav = nullptr;
    // Success is reported as kErrHandled, not kErrNone, also when every particle was dropped.
    return err == kErrNone ? kErrHandled : err;
}

// The two passes share one split. Source and destination may overlap, so all sampling has to
// finish before the first write, or a band could pick up paint that another has just laid.
int CSmudgeNew::MixMasterParticle(CLayerNavs* pNavs, const gCRect& rcSource, const gCRect& rcDest, gCRPoint ptDest,
                                  float rTurn, bool fBanded)
{
    CPaintCellMap::CPaintCellTileNav tile(&m_ParticleTile);
    if (!tile.m_pData)
        return kErrOutOfMemory;
    SMixMasterThreadData proto;
    proto.pNavs = pNavs;
    proto.rcSource = rcSource;
    proto.rcDest = rcDest;
    proto.ptDest = ptDest;
    proto.rTurn = rTurn;
    proto.pTileNav = &tile;
    bool fThreaded = false;
    const int32_t nRows = rcDest.bottom - rcDest.top;
    if (fBanded) {
        if (const int err = SplitBands(m_aMixMasterThreadData, proto, nRows, rcDest.right - rcDest.left, 12, fThreaded); err != kErrNone)
            return err;
    } else {
        m_aMixMasterThreadData.RemoveAll();
        proto.nEndRow = nRows;
        if (m_aMixMasterThreadData.Add(proto) != kErrNone)
            return kErrOutOfMemory;
    }
    RunBandEntries(m_aMixMasterThreadData, m_aMixMasterThreadData.GetSize(),
                   [this](auto& job) { MixMasterSample(job); }, !fThreaded);
    RunBandEntries(m_aMixMasterThreadData, m_aMixMasterThreadData.GetSize(),
                   [this](auto& job) { MixMasterApply(job); }, !fThreaded);
    return BandResult(m_aMixMasterThreadData);
}

// Both passes must decide by this same test, since the apply pass reads only tile cells that the
// sample pass filled. u and v are offsets in particle radii, and d2 is the squared distance in
// disc radii.
bool CSmudgeNew::TakesPart(int32_t x, int32_t y, gCRPoint ptDest, float& u, float& v, float& d2) const
{
    u = (float(x) - ptDest.x) / m_rParticleRadius;
    v = (float(y) - ptDest.y) / m_rParticleRadius;
    const float dx = (float(x) - m_ptDisc.x) / m_rDiscRadius, dy = (float(y) - m_ptDisc.y) / m_rDiscRadius;
    d2 = dx * dx + dy * dy;
    return u * u + v * v < 1 && d2 < 1;
}

void CSmudgeNew::MixMasterSample(SMixMasterThreadData& job)
{
    const CSmudgeCells& cells = *m_pCells;
    CImNav16 skip(&m_imParticleSkip);
    if (!skip.m_pData) {
        job.nResult = kErrOutOfMemory;
        return;
    }
    const int32_t nColumns = job.rcDest.right - job.rcDest.left;
    for (int32_t j = job.nFirstRow; j < job.nEndRow; ++j) {
        CPaintCell* pTile = job.pTileNav->Row(j);
        uint16_t* pSkip = skip.Row(j);
        for (int32_t i = 0; i < nColumns; ++i) {
            float u = 0, v = 0, d2 = 0;
            // The tile and skip entries of such a cell keep whatever an earlier particle left
            // there. The apply pass repeats the test and does not look at them.
            if (!TakesPart(job.rcDest.left + i, job.rcDest.top + j, job.ptDest, u, v, d2))
                continue;
            const int32_t sx = job.rcSource.left + i, sy = job.rcSource.top + j;
            pSkip[i] = cells.Readable(sx, sy) ? 0 : 1;
            if (!pSkip[i])
                pTile[i] = cells.Read(sx, sy);
        }
    }
}

void CSmudgeNew::MixMasterApply(SMixMasterThreadData& job)
{
    const CSmudgeCells& cells = *m_pCells;
    const CBlendingProfile& profile = CBlendingProfile::Shared();
    CImNav16 skip(&m_imParticleSkip);
    if (!skip.m_pData) {
        job.nResult = kErrOutOfMemory;
        return;
    }
    const gCRPoint turn = Direction(job.rTurn);
    const float rSin = turn.x, rCos = turn.y;
    // Half the mask's span in 16.16 fixed point. A turned offset of -1 maps to coordinate 0, 0 to
    // the centre and 1 to the last cell. Turning keeps the offset within the unit circle, so the
    // lookup stays inside the mask.
    const float c = float(kParticleMaskSide - 1) * 0.5f * 65536.0f;
    const float rEdge = Unit(m_rSegMixEdge);
    const int32_t nColumns = job.rcDest.right - job.rcDest.left;
    CSmudgeCells::CRanges ranges(cells, job.rcDest.top + job.nFirstRow, job.rcDest.top + job.nEndRow);
    int nError = kErrNone;
    for (int32_t j = job.nFirstRow; j < job.nEndRow; ++j) {
        const CPaintCell* pTile = job.pTileNav->Row(j);
        const uint16_t* pSkip = skip.Row(j);
        const int32_t y = job.rcDest.top + j;
        for (int32_t i = 0; i < nColumns; ++i) {
            const int32_t x = job.rcDest.left + i;
            float u = 0, v = 0, d2 = 0;
            if (!TakesPart(x, y, job.ptDest, u, v, d2) || pSkip[i])
                continue;
            const uint32_t k = m_pMaskNav->SubSample(Round(c * (1 + rCos * u - rSin * v)),
                                                     Round(c * (1 + rSin * u + rCos * v)));
            if (k == 0)
                continue;
            // Fades the particle toward the disc's rim, as the mask does toward its own edge. An
            // edge of 0 gives no fade and no division, as d2 is below 1.
            const float g = d2 > 1 - rEdge ? (d2 - (1 - rEdge)) / rEdge : 0;
            // The cap comes after the falloff: a loaded strength of 1.5 with a falloff of 0.5
            // gives 0.75, not 0.5. Heavy loading therefore narrows the soft rim.
            const float w = std::min(1.0f, float(k) * m_rLoadFactor * Gauss(g));
            if (!(w > 0))
                continue;
            // Asked for only once the weight is known to be above 0. Without a cell to write, this
            // one is skipped while the rest of the row goes on, and nError carries a failure to
            // the job.
            CPaintCell* pCell = cells.Writable(x, y, nError);
            if (!pCell)
                continue;
            const CPaintCell old = *pCell;
            // Blends from the copy in the tile, not from the layer, which may already hold this
            // particle's paint at the source.
            profile.PaintLerpAB(*pCell, pTile[i], w);
            cells.KeepAlpha(old.Alpha(), *pCell);
            if (!(old == *pCell))
                ranges.Mark(x, y);
        }
    }
    ranges.Flush();
    job.nResult = nError;
}
