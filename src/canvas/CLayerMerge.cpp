// Merging a run of list entries into one paint layer: the run is composited
// row by row with the renderer's rules, against the background it will sit
// on, and the result (colours and merged paint heights) becomes the
// destination's cells. Rows are independent, so bands of them run on the
// worker threads, each band with its own working rows and its own render
// pipe of the group markers; the result is the same byte for byte.
#include <algorithm>
#include <memory>
#include <new>

#include "base/ErrorCodes.h"
#include "base/gCProgress.h"
#include "framework/CAppBase.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerBlend.h"
#include "canvas/CLayerManagerOps.h"
#include "cells/CEffectRowPass.h"
#include "cells/CPaintCellNav.h"
#include "cells/CRenderBands.h"
#include "cells/CStackRows.h"
#include "cells/CStackRowsPieces.h"

namespace {

bool IsContentEntry(const CLayerBase* pEntry)
{
    const int32_t nType = pEntry ? pEntry->LayerType() : CLayerBase::kUnset;
    return nType == CLayerBase::kPaint || nType == CLayerBase::kText || nType == CLayerBase::kSticker;
}

CLayerBase* EntryAt(const std::vector<CLayerBase*>& list, int32_t i)
{
    return i >= 0 && i < int32_t(list.size()) ? list[size_t(i)] : nullptr;
}

// The run lo..hi, where compositing starts (entries below lo only build the
// background) and the blend mode the result takes.
struct SMergePlan {
    int32_t m_nLo = 0;
    int32_t m_nHi = 0;
    int32_t m_nStart = 0;
    int32_t m_nMode = CLayerBlend::kNormal;
};

// Climbs from the run's top entry through the groups around it: a run that
// would cut a group (its enclosing start marker at or below the top, or a
// broken group table) gives 1. Inside a pass-through group the background
// starts at that group's end marker.
int PlanBackground(const std::vector<CLayerBase*>& list, SMergePlan& plan)
{
    const CLayerBase* pTop = EntryAt(list, plan.m_nHi);
    if (!pTop)
        return kErrGeneric;
    for (int32_t g = pTop->m_nGroupStartIndex; g != -1;) {
        const CLayerBase* pGroup = EntryAt(list, g);
        if (g <= plan.m_nHi || !pGroup || !pGroup->IsGroupHeader())
            return kErrGeneric;
        if (pGroup->m_nBlendMode == CLayerBlend::kPassThrough) {
            for (int32_t j = 0; j <= plan.m_nLo; ++j) {
                const CLayerBase* pEnd = list[size_t(j)];
                if (pEnd && pEnd->LayerType() == CLayerBase::kGroupEnd && pEnd->m_nGroupStartIndex == g) {
                    plan.m_nStart = j;
                    break;
                }
            }
            return kErrNone;
        }
        g = pGroup->m_nGroupStartIndex;
    }
    return kErrNone;
}

// Two layers of one mode keep that mode, and one whole group keeps the
// group's: both are then merged without any background.
void PlanResultMode(const std::vector<CLayerBase*>& list, SMergePlan& plan)
{
    const CLayerBase* pTop = list[size_t(plan.m_nHi)];
    const CLayerBase* pLow = list[size_t(plan.m_nLo)];
    if (!pLow)
        return;
    if (plan.m_nHi == plan.m_nLo + 1 && pLow->LayerType() == CLayerBase::kPaint && IsContentEntry(pTop)) {
        if (pLow->m_nBlendMode == pTop->m_nBlendMode) {
            plan.m_nMode = pLow->m_nBlendMode;
            plan.m_nStart = plan.m_nLo;
        }
    } else if (pTop->IsGroupHeader() && pLow->LayerType() == CLayerBase::kGroupEnd &&
               pLow->m_nGroupStartIndex == plan.m_nHi) {
        plan.m_nMode = pTop->m_nBlendMode == CLayerBlend::kPassThrough ? CLayerBlend::kNormal : pTop->m_nBlendMode;
        plan.m_nStart = plan.m_nLo;
    }
}

// A material value moved from q toward m by the weight p (0..256).
uint8_t Toward(uint32_t q, uint32_t m, uint32_t p)
{
    return uint8_t(q > m ? q - (((q - m) * p + 127) >> 8) : q + (((m - q) * p + 127) >> 8));
}

template <class T> std::unique_ptr<T[]> TryRow(int32_t n)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[size_t(n)]());
}

// The working rows of one band of a merge and the compositing of one row of
// the run; nPipe selects the band's render pipe of the group markers.
class CRunMerger {
public:
    CRunMerger(const std::vector<CLayerBase*>& list, const SMergePlan& plan, int32_t nWidth,
               const CPixel::CGammaTable& gt, int32_t nPipe)
        : m_List(list), m_Plan(plan), m_nWidth(nWidth), m_Gamma(gt), m_nPipe(nPipe)
    {
    }

    bool Allocate()
    {
        m_aBackground = TryRow<CPixel>(m_nWidth);
        m_aOutput = TryRow<CPixel>(m_nWidth);
        m_aCells = TryRow<CPaintCell>(m_nWidth);
        m_aRead = TryRow<CPaintCell>(m_nWidth);
        m_aHave = TryRow<uint8_t>(m_nWidth);
        m_aVisible = TryRow<CPixel>(m_nWidth);
        return m_aBackground && m_aOutput && m_aCells && m_aRead && m_aHave && m_aVisible;
    }

    void MergeRow(int32_t y, CLayer& dest)
    {
        std::fill_n(m_aBackground.get(), m_nWidth, CPixel(0));
        std::fill_n(m_aOutput.get(), m_nWidth, CPixel(0));
        std::fill_n(m_aCells.get(), m_nWidth, CPaintCell{});
        m_pBackground = m_aBackground.get();
        m_pOutput = m_aOutput.get();
        m_rMultiplier = 1.0f;
        for (int32_t i = m_Plan.m_nStart; i <= m_Plan.m_nHi; ++i) {
            CLayerBase* pEntry = EntryAt(m_List, i);
            if (!pEntry)
                continue;
            if (i < m_Plan.m_nLo)
                AddToBackground(i, *pEntry, y);
            else if (pEntry->LayerType() == CLayerBase::kGroupEnd)
                OpenGroup(*pEntry);
            else if (pEntry->IsGroupHeader())
                CloseGroup(i, *pEntry, y);
            else if (auto* pLayer = dynamic_cast<CLayer*>(pEntry); pLayer && IsContentEntry(pEntry))
                MergeContent(i, *pLayer, y);
        }
        CPaintCellNav nav(&dest.m_Cells, nullptr);
        nav.StartAt(0, y);
        for (int32_t x = 0; x < m_nWidth; ++x) {
            CPaintCell cell = m_aCells[size_t(x)];
            cell.m_nColour = m_aOutput[size_t(x)].m_nValue;
            nav.SetNext(&cell);
        }
    }

private:
    // The pixel seen so far: the run's output over the background.
    CPixel Visible(int32_t x) const
    {
        return CPixel::GammaAlphaBlend(m_pBackground[x], m_pOutput[x], m_Gamma);
    }

    void LayOver(int32_t x, CPixel px) { m_pOutput[x] = CPixel::GammaAlphaBlend(m_pOutput[x], px, m_Gamma); }

    void AddToBackground(int32_t i, CLayerBase& entry, int32_t y)
    {
        if (!entry.m_fEffectivelyVisible)
            return;
        if (entry.IsGroupMarker())
            entry.CompositeColourNonPaintLayer(m_nPipe, m_List, i, 0, m_nWidth, y, m_pBackground, m_rMultiplier,
                                               m_Gamma);
        else if (auto* pLayer = dynamic_cast<CLayer*>(&entry))
            pLayer->CompositeColourPaintLayer(i, 0, m_nWidth, y, m_pBackground, m_rMultiplier, m_Gamma);
    }

    // An end marker: a pass-through group folds its opacity into the
    // multiplier, any other group composites its members into its buffer.
    void OpenGroup(CLayerBase& end)
    {
        CLayerBase* pGroup = EntryAt(m_List, end.m_nGroupStartIndex);
        if (!pGroup || !pGroup->IsGroupHeader())
            return;
        if (pGroup->m_nBlendMode == CLayerBlend::kPassThrough) {
            pGroup->RenderPipe(m_nPipe).m_rSavedMultiplier = m_rMultiplier;
            m_rMultiplier *= pGroup->m_fVisible ? pGroup->m_rOpacity : 0.0f;
            return;
        }
        pGroup->SetRenderPipeParentDest(m_pOutput, m_nPipe);
        m_pOutput = pGroup->GetRenderPipeLocalDest(m_nPipe, m_nWidth);
        std::fill_n(m_pOutput, m_nWidth, CPixel(0));
    }

    // A start marker: the group's buffer goes back into the row it opened
    // from, with the group's mode and opacity.
    void CloseGroup(int32_t i, CLayerBase& group, int32_t y)
    {
        if (group.m_nBlendMode == CLayerBlend::kPassThrough) {
            m_rMultiplier = group.RenderPipe(m_nPipe).m_rSavedMultiplier;
            return;
        }
        CPixel* pParent = group.GetRenderPipeParentDest(m_nPipe);
        if (!pParent)
            return; // the group's end marker is not in the run
        const CPixel* pBuffer = group.GetRenderPipeLocalDest(m_nPipe, m_nWidth);
        group.SetRenderPipeParentDest(nullptr, m_nPipe);
        m_pOutput = pParent;
        const uint32_t o = CLayerBase::ScaledOpacity(group.m_rOpacity, m_rMultiplier);
        if (!group.m_fVisible || o == 0)
            return;
        CLayerBlend blend;
        blend.SetBlendProc(group.m_nBlendMode, 2);
        for (int32_t x = 0; x < m_nWidth; ++x)
            BlendSource(blend, x, pBuffer[x].m_nValue, o, CLayerBlend::Seed(x, y, m_nWidth, i));
    }

    // fSourceOnly: the blend procedure returns the source as it is, so the
    // visible pixel it would be handed is not worked out.
    void BlendSource(const CLayerBlend& blend, int32_t x, uint32_t c, uint32_t o, uint32_t nSeed,
                     bool fSourceOnly = false)
    {
        const uint32_t a = (c >> 8) * o;
        if (a < 0x1000000u)
            return;
        const CPixel px((a & 0xFF000000u) | (c & 0xFFFFFFu));
        LayOver(x, fSourceOnly ? px : blend.Blend(Visible(x), px, m_Gamma, nSeed));
    }

    // The cells of row y of the layer, up to the narrower of both widths.
    int32_t ReadRow(CLayer& layer, int32_t y)
    {
        const int32_t n = std::min(layer.Width(), m_nWidth);
        std::fill_n(m_aHave.get(), m_nWidth, uint8_t(0));
        if (y < 0 || y >= layer.Height() || n <= 0)
            return 0;
        StackRows::ForEachPiece(layer.m_Cells, y, 0, n - 1, false,
                                [&](int32_t xa, int32_t xb, const CPaintCell* pCells, const uint16_t*) {
            if (!pCells)
                return;
            std::copy(pCells, pCells + (xb - xa + 1), m_aRead.get() + xa);
            std::fill(m_aHave.get() + xa, m_aHave.get() + xb + 1, uint8_t(1));
        });
        return n;
    }

    void MergeContent(int32_t i, CLayer& layer, int32_t y)
    {
        const uint32_t o = CLayerBase::ScaledOpacity(layer.m_rOpacity, m_rMultiplier);
        if (o == 0 || !layer.m_fVisible)
            return;
        const int32_t n = ReadRow(layer, y);
        CLayerBlend blend;
        blend.SetBlendProc(layer.m_nBlendMode, 0);
        const bool fSourceOnly =
            CLayerBlend::SelectBlendProc(layer.m_nBlendMode, 0) == CLayerBlend::SelectBlendProc(CLayerBlend::kNormal, 0);
        const auto plain = [&](int32_t x, CPixel px) {
            if (m_aHave[size_t(x)])
                BlendSource(blend, x, px.m_nValue, o, CLayerBlend::Seed(x, y, m_nWidth, i), fSourceOnly);
        };
        if (const CLayerEffectRows* pEffects = layer.EffectRows(); pEffects && n > 0)
            MergeWithEffects(*pEffects, i, layer, y, n, o, plain);
        else
            for (int32_t x = 0; x < n; ++x)
                plain(x, m_aRead[size_t(x)].Colour());
        const CLayerBlend::BumpBlendProc bump = CLayerBlend::SelectBumpBlendProc(layer.m_nBumpBlendMode);
        for (int32_t x = 0; x < n; ++x)
            if (m_aHave[size_t(x)])
                MergeHeight(m_aCells[size_t(x)], m_aRead[size_t(x)], o, bump);
    }

    // The effects drawn over the visible pixels, and the result laid over
    // the output; columns without an effect value go the plain way.
    template <class Plain>
    void MergeWithEffects(const CLayerEffectRows& effects, int32_t i, const CLayer& layer, int32_t y, int32_t n,
                          uint32_t o, Plain plain)
    {
        const CLayerEffectRows::SRow row{0, n - 1, y, layer.m_nBlendMode, 0, o, CLayerBlend::Seed(0, y, m_nWidth, i),
                                         0, 0, &m_Gamma};
        CEffectRowPass pass(effects, row);
        for (int32_t x = 0; x < n; ++x) {
            pass.Source(x) = m_aHave[size_t(x)] ? m_aRead[size_t(x)].Colour() : CPixel(0);
            m_aVisible[size_t(x)] = Visible(x);
        }
        pass.Finish(m_aVisible.get(), plain);
        for (int32_t x = 0; x < n; ++x)
            if (pass.Handled(x))
                LayOver(x, m_aVisible[size_t(x)]);
    }

    // The paint height and materials of the cell m merged into q.
    static void MergeHeight(CPaintCell& q, const CPaintCell& m, uint32_t o, CLayerBlend::BumpBlendProc bump)
    {
        const uint32_t nO = m.Alpha() * o;
        const uint32_t p = (((nO >> 8) * 257) + (nO >> 9)) >> 8;
        const uint32_t nWet = p * o < 0x8000 ? q.Wet() : m.Wet();
        const int32_t nSource = int32_t(((uint32_t(m.m_nHeight) * p) >> 8) & 0xFFFF);
        const int32_t nHeight = bump(q.m_nHeight, nSource, int32_t(nO >> 8));
        q.m_nHeight = uint16_t(std::clamp(nHeight, 0, 0xFFFF));
        q.m_nGlossWet = uint8_t((Toward(q.Gloss(), m.Gloss(), p) & 0xFE) | nWet);
        q.m_nMetallic = Toward(q.m_nMetallic, m.m_nMetallic, p);
    }

    const std::vector<CLayerBase*>& m_List;
    const SMergePlan& m_Plan;
    const int32_t m_nWidth;
    const CPixel::CGammaTable& m_Gamma;
    std::unique_ptr<CPixel[]> m_aBackground, m_aOutput;
    std::unique_ptr<CPaintCell[]> m_aCells, m_aRead;
    std::unique_ptr<uint8_t[]> m_aHave;
    std::unique_ptr<CPixel[]> m_aVisible;
    const int32_t m_nPipe;
    CPixel* m_pBackground = nullptr;
    CPixel* m_pOutput = nullptr;
    float m_rMultiplier = 1.0f;
};

// The fewest rows of a band, and the rows between two steps of the progress.
constexpr int32_t kMergeBandRows = 8;
constexpr int32_t kProgressRows = 256;

// One merger per band, each writing its own rows into the destination.
struct SMergeBands {
    std::vector<std::unique_ptr<CRunMerger>> m_aMergers;
    CLayer* m_pDest = nullptr;

    bool Allocate(const std::vector<CLayerBase*>& list, const SMergePlan& plan, int32_t nWidth,
                  const CPixel::CGammaTable& gt, int32_t nBands)
    {
        for (int32_t n = 0; n < nBands; ++n) {
            auto merger = std::unique_ptr<CRunMerger>(new (std::nothrow) CRunMerger(list, plan, nWidth, gt, n));
            if (!merger || !merger->Allocate())
                return false;
            m_aMergers.push_back(std::move(merger));
        }
        return true;
    }

    static int Band(void* pUser, int32_t nBand, const CRenderBands::SBand& band)
    {
        auto& bands = *static_cast<SMergeBands*>(pUser);
        for (int32_t y = band.m_nFirst; y <= band.m_nLast; ++y)
            bands.m_aMergers[size_t(nBand)]->MergeRow(y, *bands.m_pDest);
        return kErrNone;
    }
};

// The bands of rows y0..y1 on the workers when they may be used.
std::vector<CRenderBands::SBand> MergeBands(int32_t y0, int32_t y1)
{
    return CRenderBands::Split(y0, y1, CAppBase::m_nProcessorCount, CAppBase::m_fMultiThreadEnabled != 0,
                               kMergeBandRows);
}

} // namespace

int CLayer::MergeRefused()
{
    // A refusal is never a success, whatever the notice answers: the callers
    // remove the merged entries on success.
    const int rc = SendLayerLockedNotice();
    return rc ? rc : kErrBadParam;
}

const CPixel::CGammaTable& CLayer::MergeGamma()
{
    // The gamma the tools and the renderer blend with.
    static const CPixel::CGammaTable table = [] {
        CPixel::CGammaTable gt{};
        gt.SetGamma(1.7);
        return gt;
    }();
    return table;
}

int CLayer::Merge(const std::vector<CLayerBase*>& list, int32_t a, int32_t b, gCProgress* pProgress,
                  const CPixel::CGammaTable& gt, CThreadPool* pPool)
{
    const int32_t nLast = int32_t(list.size()) - 1;
    if (nLast < 1)
        return kErrNone;
    SMergePlan plan;
    plan.m_nLo = std::clamp(std::min(a, b), 0, nLast);
    plan.m_nHi = std::clamp(std::max(a, b), 0, nLast);
    if (plan.m_nLo == plan.m_nHi)
        return kErrNone;
    if (!CanBeChanged())
        return MergeRefused();
    CommitPendingStencilEdit();
    if (int rc = PlanBackground(list, plan))
        return rc;
    PlanResultMode(list, plan);
    const int32_t nWidth = Width();
    SMergeBands bands;
    bands.m_pDest = this;
    // Every working row is had before the first row is written.
    size_t nBands = 1;
    for (int32_t y0 = 0; y0 < Height(); y0 += kProgressRows)
        nBands = std::max(nBands, MergeBands(y0, std::min(Height(), y0 + kProgressRows) - 1).size());
    if (nWidth <= 0 || !bands.Allocate(list, plan, nWidth, gt, int32_t(nBands)))
        return kErrOutOfMemory;
    // The destination's own effects stay out of the merged pixels.
    if (m_pEffects)
        m_pEffects->BlockEffectsForMerge();
    for (int32_t y0 = 0; y0 < Height(); y0 += kProgressRows) {
        const int32_t y1 = std::min(Height(), y0 + kProgressRows) - 1;
        (void)CRenderBands::Run(MergeBands(y0, y1), &SMergeBands::Band, &bands, pPool);
        if (pProgress)
            (void)pProgress->Advance(y1 - y0 + 1);
    }
    TakeMergedRunSettings(list, plan.m_nLo, plan.m_nHi, plan.m_nMode);
    return kErrNone;
}

void CLayer::TakeMergedRunSettings(const std::vector<CLayerBase*>& list, int32_t nLo, int32_t nHi, int32_t nMode)
{
    const CLayerBase* pLow = list[size_t(nLo)];
    if (auto* pPaper = dynamic_cast<const CLayer*>(pLow); pPaper && IsContentEntry(pLow) && pPaper != this) {
        m_rPaperDepth = pPaper->m_rPaperDepth;
        m_rPaperScale = pPaper->m_rPaperScale;
        (void)SetPaperTexture(pPaper->m_pPaperTexture.get());
    }
    if (list[size_t(nHi)]->IsGroupHeader())
        m_sName = list[size_t(nHi)]->m_sName;
    else if (pLow && pLow->LayerType() == kPaint)
        m_sName = pLow->m_sName;
    (void)RecalcCollabHashes();
    m_nBlendMode = nMode;
    m_fVisible = 1;
    (void)Load();
    m_rOpacity = 1.0f;
    MarkWholeThumbnailChanged();
    (void)m_Cells.CullEmptyBlocks();
    if (m_pEffects)
        (void)m_pEffects->RestoreBlockedEffectsAfterMerge();
    (void)RebuildThumbnail();
}
