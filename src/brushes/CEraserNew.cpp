// The eraser: settings, local data, its head and erasing one cell.
#include "brushes/CEraserNew.h"
#include "base/ErrorCodes.h"
#include "base/gCStream.h"
#include "brushes/BrushMaths.h"
#include "canvas/CLayer.h"
#include "canvas/CLayerNavs.h"
#include "cells/CPaintCell.h"
#include <algorithm>
#include <cmath>

using namespace mixmath;
using namespace brushmaths;

// Wears paint down under a soft head, or hands a sticker layer one dab.
// CalcInputEffectsBeforeStrokeSegment has to run before a segment's cells are touched, since it
// turns the settings and mean pressure into m_rSegStrength and the head profile. PutToSurface then
// asks EraseAmount for the head's strength at a cell, scales it by coverage and pressure, and
// takes the result from the height first, then from alpha, gloss and metallic.
CEraserNew::CEraserNew() : CToolBase(kType)
{
    ResetTool();
    InitializeTool();
}

void CEraserNew::ResetTool()
{
    m_rSoftness = 0.5f;
    CToolBase::ResetTool();
}

int CEraserNew::SetLocalToolProperty(int id, float value)
{
    if (id == kPropSoftness) {
        m_rSoftness = value;
        SetupDerivedTool();
    }
    return kErrNone;
}

float CEraserNew::GetLocalToolProperty(int id) { return id == kPropSoftness ? m_rSoftness : 0.0f; }

int CEraserNew::GetPropertyList(gCArray<CToolProperty*>* list) const
{
    static constexpr SPropertyRow kRows[] = {
        {int(kPropWeight), CToolProperty::kCtlSlider2},
        {CToolProperty::kSeparatorId, CToolProperty::kCtlSeparator},
        {kPropSoftness, CToolProperty::kCtlSlider2},
        {int(kPropSize), CToolProperty::kCtlHidden},
    };
    return AddProperties(list, kRows);
}

int CEraserNew::SaveLocalToolData(gCStream& stream) { return stream.WriteReal(m_rSoftness); }

int CEraserNew::LoadLocalToolData(gCStream& stream, int64_t)
{
    if (const int rc = stream.ReadRealClampTo1(m_rSoftness))
        return rc;
    SetupDerivedTool();
    return kErrNone;
}

void CEraserNew::CalcInputEffectsBeforeStrokeSegment()
{
    const float p = MeanPressure(*this);
    // Settings from scripts arrive unclamped: a softness of 2 would divide by zero.
    const float softness = std::clamp(PressureEffect(m_rSoftness, InputEffect(kInputPressure, kPropSoftness), p), 0.0f, 1.0f);
    m_rSegStrength = PressureEffect(m_rWeight, InputEffect(kInputPressure, kPropWeight), p);
    // m_rSegSoftness starts at -1, outside the clamped range, so the first segment builds the
    // profile; later ones rebuild it just when the softness has moved.
    if (softness != m_rSegSoftness)
        BuildProfile(softness);
}

void CEraserNew::BuildProfile(float softness)
{
    // Softness 1 gives q = 0 and leaves the bell as it is. Softness 0.5 gives q = -2/3, which
    // lifts a bell value of 0.5 to 0.5 / (1 - 1/3) = 0.75, so lower settings broaden the head.
    const float q = 1 / (1 - 0.5f * softness) - 2;
    for (int k = 0; k < kHeadCells; ++k) {
        const float g = Bell(float(k - 60) / 60);
        m_aHeadProfile[k][0] = g / ((1 - g) * q + 1);
        m_aHeadProfile[k][1] = 0;
    }
    m_rSegSoftness = softness;
}

// Placed stickers are erased whole, a dab at the end of each piece of the
// stroke; paint is worn down cell by cell.
int CEraserNew::RenderSegment(CLayerNavs* pNavs, gCRect& rect)
{
    CLayer* layer = pNavs ? pNavs->m_pLayer : nullptr;
    if (!layer || layer->LayerType() != CLayerBase::kSticker)
        return CToolBase::RenderSegment(pNavs, rect);
    CStrokePoint dab = m_ptSegEnd;
    dab.pressure = std::clamp(dab.pressure, 0.0f, 1.0f);
    return layer->DoEraserDab(gCRPoint{dab.x, dab.y}, ToolPixelSize(dab.ToTablet()) * 0.5f, dab.pressure, rect);
}

float CEraserNew::ToolPixelSize(const CTabletPoint& pt)
{
    const float s = PressureEffect(m_rSize, InputEffect(kInputPressure, kPropSize), pt.pressure);
    return 1 + 99 * (s + 0.01f);
}

float CEraserNew::EraseAmount(float u, float v, float vpos, float width) const
{
    float A = 0, release = 0;
    if (m_nSegmentKind == kSegSingleDab) {
        // Both axes become -1..1 about the dab's centre, so d is 0 there and 1 on the rim, and the
        // profile position runs from 0.5 down to 0.
        const float du = 2 * (u - 0.5f), dv = 2 * (v - 0.5f);
        const float d2 = du * du + dv * dv;
        if (d2 > 1)
            return 0;
        const float d = std::sqrt(d2);
        GetToolHeadCell(A, release, 0.5f - 0.5f * d, width);
        // The rim fades within its last two pixels.
        return 2 / width > 1 - d ? A * (1 - d) * width * 0.5f : A;
    }
    GetToolHeadCell(A, release, vpos, width);
    if (m_nSegmentKind == kSegMain)
        return A;
    // The two kinds of cap mirror each other: a start is measured back from u = 1, an end forward
    // from u = 0.
    const bool fStart = m_nSegmentKind == kSegStart || m_nSegmentKind == kSegCornerSecond;
    const float h = Bell(v - 0.5f) * Bell(fStart ? 1 - u : u);
    return Threshold(h, 0, 0.3f, A);
}

void CEraserNew::PutToSurface(CPaintCell& cell, int, const gCRPoint& vu, float width, uint32_t coverage)
{
    // Along the segment u, across the head v.
    const float u = vu.x, v = vu.y;
    const float A = EraseAmount(u, v, m_fReversed ? 1 - v : v, width);
    const float p = std::clamp(PressureAt(*this, u), 0.0f, 1.0f);
    const float strength = std::clamp(m_rSegStrength, 0.0f, 1.0f);
    const int32_t H = cell.m_nHeight;
    // With coverage 240, full pressure, strength 0.5 and A 1, a cell 1000 high loses 1280 / 2 =
    // 640. The added 280 lets flat paint wear too: there the same stroke takes 140.
    const int32_t E = std::max(0, Round(float(H + 280) * (float(coverage) * p * strength * A) / 240));
    const int32_t left = H - std::min(E, H);
    cell.m_nHeight = uint16_t(left);
    if (left != 0)
        return;
    // Flat paint: what is left of the removal wears the alpha and materials.
    const uint32_t r = uint32_t(E - H);
    // Height 0 means E was at least H, so r cannot wrap; the minimums below keep the unsigned
    // subtractions from passing zero.
    const uint32_t alpha = cell.Alpha();
    cell.m_nColour = WithAlpha(cell.Colour(), alpha - std::min(r, alpha)).m_nValue;
    const uint32_t gloss = cell.Gloss();
    // Gloss goes twice as fast as alpha: a remainder of 140 empties it, while alpha 255 still
    // keeps 115.
    cell.m_nGlossWet = uint8_t(gloss - std::min(2 * r, gloss));
    cell.m_nMetallic = uint8_t(cell.m_nMetallic - std::min(r, uint32_t(cell.m_nMetallic)));
}
