// The fill tool's flood: scanline spans from an explicit stack, the
// one-cell gap rule, the level map of gap closing and the slow fill.
#include "tools/CFillToolFlood.h"
#include "canvas/CCanvas.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCellNav.h"
#include "cells/CPaintCellTile.h"
#include "framework/CAppBase.h"
#include "raster/CImNav16.h"
#include "tools/CFillGapMap.h"
#include "tools/CStrokeRecorder.h"
#include <algorithm>
#include <chrono>
#include <climits>
#include <thread>

namespace {

constexpr uint32_t kEscapeKey = 27;
// Spans of higher levels add up to this width between two waits of a slow fill.
constexpr int64_t kSlowWidthPerStep = 400;
constexpr int32_t kMask = CPaintCellMap::kTileSide - 1;

bool EscapeDown() { return CAppBase::m_pApp && CAppBase::m_pApp->IsKeyDown(kEscapeKey); }

// Either byte of a canvas mask value closed.
bool Closed(uint16_t m) { return (m >> 8) == 255 || (m & 0xFF) == 255; }

} // namespace

CFillTool::CFlood::CFlood(CFillTool& tool, CLayerNavs* pNavs, const CPaintCellMap& reference,
                          CTileMapBase<unsigned char>* pLevels)
    : m_Tool(tool), m_pNavs(pNavs), m_Reference(reference), m_pLevels(pLevels),
      m_Target(*pNavs->m_pCellNav->Map()), m_pMask(pNavs->m_pMaskNav),
      m_nWidth(std::min(reference.Width(), m_Target.Width())),
      m_nHeight(std::min(reference.Height(), m_Target.Height())), m_nGapSize(tool.m_nGapSize),
      m_nLastCoverage(tool.m_ubMatch.GenAlpha(CPixel(0u), m_gtGammaTable))
{
    if (m_pMask) {
        m_nWidth = std::min(m_nWidth, m_pMask->m_nWidth);
        m_nHeight = std::min(m_nHeight, m_pMask->m_nHeight);
    }
}

CPixel CFillTool::CFlood::Colour(int32_t x, int32_t y)
{
    const int32_t slot = m_Reference.SlotOf(x, y);
    if (slot != m_nRefSlot) {
        m_nRefSlot = slot;
        const CPaintCellMap::CPaintCellTile* tile = m_Reference.PeekTile(slot);
        m_pRefCells = tile ? tile->Cells() : nullptr;
    }
    return m_pRefCells ? m_pRefCells[((y & kMask) << CPaintCellMap::kTileShift) + (x & kMask)].Colour() : CPixel(0u);
}

uint16_t* CFillTool::CFlood::Transit(int32_t x, int32_t y, bool fCreate)
{
    const int32_t slot = m_Target.SlotOf(x, y);
    if (slot != m_nTransitSlot || (!m_pTransit && fCreate)) {
        m_nTransitSlot = slot;
        CTransitTile* tile = m_Target.GetTransitTile(slot, fCreate ? 0 : 1);
        m_pTransit = tile ? tile->Values() : nullptr;
    }
    return m_pTransit ? m_pTransit + ((y & kMask) << CPaintCellMap::kTileShift) + (x & kMask) : nullptr;
}

bool CFillTool::CFlood::Filled(int32_t x, int32_t y)
{
    const uint16_t* value = Transit(x, y, false);
    return value && *value != 0;
}

void CFillTool::CFlood::Write(int32_t x, int32_t y, uint16_t coverage)
{
    if (coverage == 0)
        return;
    if (uint16_t* value = Transit(x, y, true))
        *value = coverage;
}

uint16_t CFillTool::CFlood::Coverage(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0;
    if (m_pMask && Closed(m_pMask->Row(y)[x]))
        return 0;
    return Match(Colour(x, y).m_nValue);
}

uint16_t CFillTool::GenAlpha(int32_t x, int32_t y, const CPaintCellMap& reference, CImNav16* pMask) const
{
    if (x < 0 || y < 0 || x >= reference.Width() || y >= reference.Height())
        return 0;
    if (pMask && x < pMask->m_nWidth && y < pMask->m_nHeight && Closed(pMask->Row(y)[x]))
        return 0;
    return m_ubMatch.GenAlpha(CellColour(reference, x, y), m_gtGammaTable);
}

CPixel CFillTool::CellColour(const CPaintCellMap& map, int32_t x, int32_t y)
{
    const CPaintCellMap::CPaintCellTile* tile = map.PeekTile(map.SlotOf(x, y));
    const CPaintCell* cells = tile ? tile->Cells() : nullptr;
    return cells ? cells[((y & kMask) << CPaintCellMap::kTileShift) + (x & kMask)].Colour() : CPixel(0u);
}

// Looks one and two steps ahead on both sides of the scan line: an opening
// one cell wide that leads into open area on either side stops the scan.
int CFillTool::CFlood::CanAdvancePixelOne(int32_t x, int32_t y, int32_t d, bool horizontal)
{
    const auto open = [&](int32_t ahead, int32_t side) {
        return horizontal ? Fillable(x + ahead * d, y + side) : Fillable(x + side, y + ahead * d);
    };
    for (const int32_t s : {-1, 1}) {
        if (!open(1, s) || !open(2, s))
            continue;
        if (open(2, 0) || (open(1, 2 * s) && open(2, 2 * s)))
            return 0;
    }
    return 1;
}

int CFillTool::CFlood::GapHorizontalOne(int32_t x, int32_t y, int32_t d)
{
    if (Fillable(x, y - 1) || Fillable(x, y + 1) || !Fillable(x + d, y))
        return 1;
    return CanAdvancePixelOne(x, y, d, true);
}

int CFillTool::CFlood::GapVerticalOne(int32_t x, int32_t y, int32_t d)
{
    if (Fillable(x - 1, y) || Fillable(x + 1, y) || !Fillable(x, y + d))
        return 1;
    return CanAdvancePixelOne(x, y, d, false);
}

const CPaintCell* CFillTool::CFlood::RefRow(int32_t x, int32_t y) const
{
    const CPaintCellMap::CPaintCellTile* tile = m_Reference.PeekTile(m_Reference.SlotOf(x, y));
    const CPaintCell* cells = tile ? tile->Cells() : nullptr;
    return cells ? cells + ((y & kMask) << CPaintCellMap::kTileShift) : nullptr;
}

uint16_t* CFillTool::CFlood::TransitRow(int32_t x, int32_t y, bool fCreate)
{
    CTransitTile* tile = m_Target.GetTransitTile(m_Target.SlotOf(x, y), fCreate ? 0 : 1);
    uint16_t* values = tile ? tile->Values() : nullptr;
    return values ? values + ((y & kMask) << CPaintCellMap::kTileShift) : nullptr;
}

const unsigned char* CFillTool::CFlood::LevelRow(int32_t x, int32_t y)
{
    auto* tile = m_pLevels ? m_pLevels->GetTile(m_pLevels->SlotOf(x, y), 1) : nullptr;
    const unsigned char* levels = tile ? tile->Elements() : nullptr;
    return levels ? levels + ((y & kMask) << CPaintCellMap::kTileShift) : nullptr;
}

uint16_t CFillTool::CFlood::Match(uint32_t colour)
{
    if (colour != m_nLastColour) {
        m_nLastColour = colour;
        m_nLastCoverage = m_Tool.m_ubMatch.GenAlpha(CPixel(colour), m_gtGammaTable);
    }
    return m_nLastCoverage;
}

// The scan walks a tile at a time with the tile rows' addresses in hand.
int32_t CFillTool::CFlood::Scan(int32_t x, int32_t y, int32_t d, uint8_t level)
{
    int32_t last = x;
    const uint16_t* mask = m_pMask ? m_pMask->Row(y) : nullptr;
    for (int32_t cx = x + d; cx >= 0 && cx < m_nWidth;) {
        const int32_t x0 = cx & ~kMask;
        const int32_t edge = d > 0 ? std::min(x0 + kMask, m_nWidth - 1) : x0;
        uint16_t* transit = TransitRow(cx, y, false);
        const CPaintCell* ref = RefRow(cx, y);
        const unsigned char* levels = LevelRow(cx, y);
        // The rows beside, for the gap rule's first question.
        const CPaintCell* above = y > 0 ? RefRow(cx, y - 1) : nullptr;
        const CPaintCell* below = y + 1 < m_nHeight ? RefRow(cx, y + 1) : nullptr;
        const auto openBeside = [&](int32_t row, const CPaintCell* cells, int32_t i) {
            return row >= 0 && row < m_nHeight && !(m_pMask && Closed(m_pMask->Row(row)[x0 + i])) &&
                   Match(cells ? cells[i].m_nColour : 0) != 0;
        };
        for (;; cx += d) {
            const int32_t i = cx - x0;
            if (transit && transit[i] != 0)
                return last;
            const uint16_t coverage = mask && Closed(mask[cx]) ? 0 : Match(ref ? ref[i].m_nColour : 0);
            if (coverage == 0)
                return last;
            if (m_pLevels) {
                const uint8_t h = levels ? levels[i] : 0;
                if (h != level) {
                    if (h > level)
                        m_aStack.push_back({cx, y, h});
                    return last;
                }
            }
            if (!transit && !(transit = TransitRow(cx, y, true)))
                return last;
            transit[i] = coverage;
            last = cx;
            if (m_nGapSize == 1 && !openBeside(y - 1, above, i) && !openBeside(y + 1, below, i) &&
                !GapHorizontalOne(cx, y, d))
                return last;
            if (cx == edge) {
                cx += d;
                break;
            }
        }
    }
    return last;
}

// Pushes the first cell of each run of open, unfilled cells of the row that
// lie at the span's level or higher; a change of level starts a new run.
void CFillTool::CFlood::PushRow(int32_t row, int32_t left, int32_t right, int32_t y, uint8_t level)
{
    if (row < 0 || row >= m_nHeight)
        return;
    if (m_nGapSize == 1 && left == right && !GapVerticalOne(left, y, row - y))
        return;
    const uint16_t* mask = m_pMask ? m_pMask->Row(row) : nullptr;
    bool open = false;
    uint8_t runLevel = 0;
    for (int32_t x0 = left & ~kMask; x0 <= right; x0 += CPaintCellMap::kTileSide) {
        const uint16_t* transit = TransitRow(x0, row, false);
        const CPaintCell* ref = RefRow(x0, row);
        const unsigned char* levels = LevelRow(x0, row);
        const int32_t last = std::min(right, x0 + kMask);
        for (int32_t x = std::max(left, x0); x <= last; ++x) {
            const int32_t i = x - x0;
            const uint8_t g = levels ? levels[i] : 0;
            const bool ok = FillGapLevelAllows(level, g) && !(transit && transit[i] != 0) &&
                            !(mask && Closed(mask[x])) && Match(ref ? ref[i].m_nColour : 0) != 0;
            if (ok && (!open || g != runLevel))
                m_aStack.push_back({x, row, g});
            open = ok;
            runLevel = g;
        }
    }
}

// A partly masked cell's layer tile is kept in the mask layer before the
// fill changes it, once, under the tool mutex.
void CFillTool::CFlood::CopyPartlyMasked(int32_t y, int32_t left, int32_t right)
{
    CPaintCellMap* saved = m_pNavs->m_pMaskCellNav ? m_pNavs->m_pMaskCellNav->Map() : nullptr;
    if (!m_pMask || !saved)
        return;
    const uint16_t* mask = m_pMask->Row(y);
    for (int32_t x = left; x <= right; ++x) {
        const uint32_t weight = (255 - (mask[x] >> 8)) * (255 - (mask[x] & 0xFF));
        if (weight < 255 || weight >= 65025)
            continue;
        const int32_t slot = m_Target.SlotOf(x, y);
        if (saved->PeekTile(slot))
            continue;
        CMutexLock lock(m_Tool.m_ToolMutex);
        if (!saved->PeekTile(slot))
            saved->CopyTileUnsafe(slot, m_Target.GetTile(slot, 1));
    }
}

// Escape, or the span count a played script recorded, ends the flood; the
// user's stop is recorded while a script records.
bool CFillTool::CFlood::Stopped()
{
    const bool limit = m_nSpanLimit > 0 && m_Tool.m_nSpanCount >= m_nSpanLimit;
    if (!limit && !EscapeDown())
        return false;
    m_Tool.m_fFillStopped = 1;
    if (!limit && m_rDelay > 0 && m_Tool.Recording(m_Tool.m_pCanvas))
        m_pRecorder->ScriptFillSpanInterrupted(m_Tool.m_nSpanCount, m_rDelay);
    return true;
}

void CFillTool::CFlood::Pace(int32_t y, int32_t left, int32_t right, uint8_t level)
{
    if (m_rDelay <= 0)
        return;
    bool waited = false;
    if (level > 0)
        m_nHighWidths += right - left;
    if (level == 0 || m_nHighWidths > kSlowWidthPerStep) {
        while (m_Tool.m_tmSlowFill.ElapsedMilliSeconds() < m_nStepMs && !EscapeDown()) {
            if (CAppBase::m_pApp)
                CAppBase::m_pApp->PumpMessage();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_Tool.m_tmSlowFill.StartTimer();
        m_nHighWidths = 0;
        waited = true;
    }
    if (CCanvas* canvas = m_Tool.m_pCanvas) {
        gCRect area{left, y, right + 1, y + 1};
        canvas->Render(area, waited ? 1 : 0);
    }
}

void CFillTool::CFlood::Run(const gCPoint& seed)
{
    m_Tool.m_nSpanCount = 0;
    m_Tool.m_fFillStopped = 0;
    m_nLastColour = 0;
    m_nLastCoverage = m_Tool.m_ubMatch.GenAlpha(CPixel(0u), m_gtGammaTable);
    m_rDelay = m_Tool.m_rSlowFill;
    if (m_pRecorder && m_pRecorder->Playing() && m_pRecorder->RecordedFillSpans() > 0) {
        // A shared script's numbers: a count at most what an int holds, a delay within the slider's range.
        m_nSpanLimit = std::clamp(m_pRecorder->RecordedFillSpans(), 0, INT32_MAX);
        m_rDelay = m_pRecorder->PacesSlowFill() ? m_pRecorder->RecordedFillDelay() : 0.0f;
    }
    m_rDelay = std::isnan(m_rDelay) ? 0.0f : std::clamp(m_rDelay, 0.0f, 1.0f);
    m_nStepMs = SlowFillStepMs(m_rDelay);
    m_Tool.m_tmSlowFill.StartTimer();
    gCRect& extent = m_Tool.m_rcFillExtent;
    m_aStack.assign(1, SNode{seed.x, seed.y, 0});
    while (!m_aStack.empty()) {
        const SNode node = m_aStack.back();
        m_aStack.pop_back();
        ++m_Tool.m_nSpanCount;
        if (Stopped())
            break;
        if (Filled(node.x, node.y))
            continue;
        Write(node.x, node.y, Coverage(node.x, node.y));
        const int32_t left = Scan(node.x, node.y, -1, node.level);
        const int32_t right = Scan(node.x, node.y, 1, node.level);
        CopyPartlyMasked(node.y, left, right);
        PushRow(node.y - 1, left, right, node.y, node.level);
        PushRow(node.y + 1, left, right, node.y, node.level);
        extent = {std::min(extent.left, left), std::min(extent.top, node.y), std::max(extent.right, right),
                  std::max(extent.bottom, node.y)};
        if (m_Tool.m_pCanvas)
            m_Tool.m_pCanvas->SetStartEndColumn(node.y, left, right);
        Pace(node.y, left, right, node.level);
    }
    m_aStack.clear();
    m_aStack.shrink_to_fit();
}

void CFillTool::FillSpans(const gCPoint& seed, CLayerNavs* pNavs, const CPaintCellMap& reference,
                          CTileMapBase<unsigned char>* pLevels)
{
    if (!pNavs || !pNavs->m_pCellNav || !pNavs->m_pCellNav->Map())
        return;
    CFlood(*this, pNavs, reference, pLevels).Run(seed);
}
