// The smudge engine's construction, disc size, stroke operations and the
// band runner its blends share.
#include "brushes/CSmudgeNew.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/ErrorCodes.h"
#include "base/gMaths.h"
#include "canvas/CCanvas.h"
#include "framework/CAppBase.h"
#include "tools/CToolBands.h"

CImage CSmudgeNew::m_imBlurAR;
CImage CSmudgeNew::m_imBlurGB;
CImage CSmudgeNew::m_imBlurBumpShine;
CImage16 CSmudgeNew::m_imBlurReflect;
CImage16 CSmudgeNew::m_imParticleMask;

CSmudgeNew::CSmudgeNew() : CSmudgeNew(kType) {}

CSmudgeNew::CSmudgeNew(int32_t type) : CToolBase(type) { InitSinCosLut(); }

CPaintCell CSmudgeNew::SentinelCell()
{
    CPaintCell cell;
    static_assert(sizeof cell == sizeof kSentinel);
    // Copied as raw bytes so that the cell passes IsSentinel: the low word has a zero alpha byte
    // and the high word equals kSentinelSecondWord.
    std::memcpy(&cell, &kSentinel, sizeof cell);
    return cell;
}

void CSmudgeNew::ResetTool()
{
    m_rBlurAmount = 0.1f;
    m_rSoftAmount = 0.2f;
    CToolBase::ResetTool();
}

int CSmudgeNew::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    if (!list)
        return kErrNone;
    AddPropertyToList(list, int(kPropWeight), CToolProperty::kCtlSlider2, 0, 0, 0);
    AddPropertyToList(list, int(kPropSize), CToolProperty::kCtlHidden, 0, 0, 0);
    return kErrNone;
}

float CSmudgeNew::ToolPixelSize(const CTabletPoint& pt)
{
    // A size set by a script may lie outside 0..1; it is taken inside.
    float a = std::clamp(m_rSize, 0.0f, 1.0f);
    // A positive effect scales the size by pressure: 0.5 with e = 1 and pressure 0.5 gives 0.25,
    // or 39.75 pixels between limits of 3 and 150. A negative one shrinks it as pressure grows: e
    // = -1 at the same pressure gives 0.5 - 0.25 = 0.25. At 0 the size is unchanged.
    if (const float e = InputEffect(kInputPressure, kPropSize); e > kNotDriven) {
        const float c = pt.pressure * e;
        a = e > 0 ? a * c : a + a * c;
    }
    const float px = (SizeHighLimit() - SizeLowLimit()) * a + SizeLowLimit();
    m_rLastPixelSize = px;
    return std::max(3.0f, px);
}

int CSmudgeNew::StrokeStart(CLayerNavs*, gCRect& rect)
{
    rect = gCRect{};
    m_ptSmudgePrevious = m_ptSegEnd;
    // No cell is touched at the start of a stroke; the previous point and this flag are set afresh
    // for the segments that follow.
    m_fResetCarryTile = 1;
    return kErrNone;
}

int CSmudgeNew::StrokeMain(CLayerNavs* pNavs, gCRect& rect)
{
    // The first segment has no travel yet, so it just records its point and, unlike later ones
    // that succeed, returns kErrNone.
    if (m_nSegmentIndex == 0) {
        m_ptSmudgePrevious = m_ptSegEnd;
        return kErrNone;
    }
    const float d = std::hypot(m_ptSegEnd.x - m_ptSmudgePrevious.x, m_ptSegEnd.y - m_ptSmudgePrevious.y);
    if (m_ptSegEnd.corner)
        m_fReversed = !m_fReversed;
    m_nSegmentKind = kSegMain;
    int err = kErrNone;
    // The blend runs while m_ptSmudgePrevious still holds the segment's start, so that point moves
    // afterwards, and not at all on a nonzero result. A type outside the three draws nothing, yet
    // the stroke length still grows.
    switch (m_nBlendType) {
    case kBlendMixMaster: err = DoBlendTypeMixMaster(pNavs, rect); break;
    case kBlendBlur: err = DoBlendTypeBlur(pNavs, rect); break;
    case kBlendSoft: err = DoBlendTypeSoft(pNavs, rect); break;
    default: break;
    }
    if (err != kErrNone)
        return err;
    m_rStrokeLength += d;
    m_ptSmudgePrevious = m_ptSegEnd;
    return kErrHandled;
}

int CSmudgeNew::StrokeEnd(CLayerNavs* pNavs, gCRect& rect) { return StrokeMain(pNavs, rect); }

int CSmudgeNew::ToolUpStrokeCompleted(CCanvas* pCanvas, CLayerNavs* pNavs)
{
    // The working images are shared by a symmetry set's copies: the first
    // copy frees them.
    if (m_nMultiToolCount < 2 || m_nSymmetryCopy == 0) {
        // These images are static, so shrinking them affects every instance; the three below the
        // condition belong to this tool and shrink in any case.
        m_imBlurAR.SetSize(1, 1);
        m_imBlurGB.SetSize(1, 1);
        m_imBlurBumpShine.SetSize(1, 1);
        m_imBlurReflect.SetSize(1, 1);
        m_imParticleMask.SetSize(1, 1);
    }
    m_CarryTile.SetSize(1, 1);
    m_ParticleTile.SetSize(1, 1);
    m_imParticleSkip.SetSize(1, 1);
    return CToolBase::ToolUpStrokeCompleted(pCanvas, pNavs);
}

int CSmudgeNew::ProtectArea(CLayerNavs* pNavs, const gCRect& rect)
{
    if (!m_pCanvas || rect.right <= rect.left || rect.bottom <= rect.top)
        return kErrNone;
    return m_pCanvas->ProtectArea(pNavs, rect);
}

float CSmudgeNew::RandomFraction()
{
    uint32_t& s1 = m_aRandom[0];
    uint32_t& s2 = m_aRandom[1];
    // Both states advance on every call, so the order of calls decides the values. The low 28 bits
    // divided by 2^28 give 0 to 1 with 1 included, because the largest values round up to 2^28 as
    // a float.
    s1 = (s1 & 0xFFFFu) * 36969u + (s1 >> 16) + 214013u;
    s2 = (s2 & 0xFFFFu) * 18000u + (s2 >> 16) + 0x9E3779B9u;
    const uint32_t x = s1 ^ s2;
    return float((x ^ (x << 16)) & 0x0FFFFFFFu) * (1.0f / 268435456.0f);
}

// The rows 0..nRows - 1 cut into bands as the tools cut them, one record
// each; fThreaded tells whether the bands go to the workers.
template <class TJob>
int CSmudgeNew::SplitBands(gCArray<TJob>& jobs, const TJob& proto, int32_t nRows, int32_t nColumns,
                           int32_t nMinBandRows, bool& fThreaded)
{
    // The soft blend hands over a step a cell of travel, so the knife's work
    // goes to the workers only from four times the tools' smallest share.
    constexpr int64_t kMinKnifeCells = 4 * kMinCellsForWorkers;
    jobs.RemoveAll();
    // Work that stays on the calling thread is one band, as on one processor.
    const bool fShared = int64_t(nRows) * nColumns >= kMinKnifeCells;
    const auto bands = SplitToolRows(0, nRows, fShared ? CAppBase::m_nProcessorCount : 1,
                                     CAppBase::m_fMultiThreadEnabled != 0, nMinBandRows, 12);
    for (const CRenderBands::SBand& band : bands) {
        // Copying proto hands its pointers and rectangles to every band. The band's last row is
        // inclusive and the job's end is exclusive, hence the + 1.
        TJob job = proto;
        job.nFirstRow = band.m_nFirst;
        job.nEndRow = band.m_nLast + 1;
        if (jobs.Add(job) != kErrNone)
            return kErrOutOfMemory;
    }
    // A single band leaves this false, so the caller can run it directly.
    fThreaded = bands.size() > 1;
    return kErrNone;
}

// The template bodies are in this file, so a job type used from another source file needs its
// instantiation here, or the program will not link.
template int CSmudgeNew::SplitBands(gCArray<SSoftBlendThreadData>&, const SSoftBlendThreadData&, int32_t, int32_t,
                                    int32_t, bool&);
template int CSmudgeNew::SplitBands(gCArray<SBlurBlendThreadData>&, const SBlurBlendThreadData&, int32_t, int32_t,
                                    int32_t, bool&);
template int CSmudgeNew::SplitBands(gCArray<SMixMasterThreadData>&, const SMixMasterThreadData&, int32_t, int32_t,
                                    int32_t, bool&);

float CSmudgeNew::Gauss(float t)
{
    // A t outside 0..1 reads the first or last entry, so the index stays within the table.
    const float k = std::clamp(t, 0.0f, 1.0f) * float(kGaussLutSize - 1);
    return m_rGaussLut[int32_t(k + 0.5f)];
}

template <class TJob>
int CSmudgeNew::BandResult(const gCArray<TJob>& jobs)
{
    // Gives the error of the lowest band in row order, not the first one to happen; the bands must
    // have finished by then.
    for (int i = 0; i < jobs.GetSize(); ++i)
        if (jobs[i].nResult != kErrNone)
            return jobs[i].nResult;
    return kErrNone;
}

template int CSmudgeNew::BandResult(const gCArray<SSoftBlendThreadData>&);
template int CSmudgeNew::BandResult(const gCArray<SBlurBlendThreadData>&);
template int CSmudgeNew::BandResult(const gCArray<SMixMasterThreadData>&);
