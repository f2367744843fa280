// One cell of the spray variant panel: its dial and its drag.
#include "panels/CPV3SprayVariantPanel.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "raster/CImNav.h"
#include "raster/CImNav8.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "widgets/CBackdrop.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>

namespace {

using Pip = CPV3SprayVariantPanel::CPipControl;
constexpr float kTurn = 6.2831855f;

int32_t RoundHalfAway(float v)
{
    return int32_t(v < 0 ? v - 0.5f : v + 0.5f);
}

// The channel shaded by the mask value g; a colour that is not opaque
// keeps part of the mask's own lightness.
uint32_t Shaded(uint32_t c, uint32_t g, uint32_t a)
{
    const uint32_t product = (c * g) >> 8;
    if (a >= 255)
        return product;
    return uint32_t(int32_t(g) + ((int32_t(product) - int32_t(g)) * int32_t(a) >> 8));
}

CPixel ShadedPixel(CPixel colour, uint32_t g, uint32_t keptAlpha)
{
    const uint32_t a = colour.Alpha(), v = colour.m_nValue;
    const uint32_t r = Shaded((v >> 16) & 0xFF, g, a), gr = Shaded((v >> 8) & 0xFF, g, a), b = Shaded(v & 0xFF, g, a);
    return CPixel((keptAlpha << 24) | (r << 16) | (gr << 8) | b);
}

// The colour at a pixel of a w x h dial for the share m of a turn (below 1).
CPixel PieColour(int32_t x, int32_t y, int32_t w, int32_t h, float m, CPixel fill, CPixel rim)
{
    const float cx = float(w) * 0.5f - float(x), cy = float(h) * 0.5f - float(y);
    const float r = std::sqrt(cx * cx + cy * cy);
    const float t = std::atan2(cx, -cy) / kTurn + 0.5f;
    const float R = float(std::min(w, h)) * 0.5f - 2.0f;
    // The soft edge narrows outwards; the centre itself has none.
    const float e = r == 0 ? 0.0f : 0.008f / std::exp(r / R);
    if (t <= m - e)
        return fill;
    if (t >= m + e)
        return rim;
    const auto k = uint32_t(std::clamp(RoundHalfAway((m + e - t) * 255.0f / (2 * e)), 0, 255));
    return CPixel::LerpPixel256(rim, fill, Pip::EdgeWeight(k));
}

} // namespace

CPV3SprayVariantPanel::CPipControl::CPipControl()
{
    m_rRestOpacity = 128.0f;
}

bool CPV3SprayVariantPanel::CPipControl::DrawDial(CImage& dial, CImage8& mask, float amount)
{
    CImNav out(&dial);
    CImNav8 shade(&mask);
    if (!out.m_fLocked || !shade.m_fLocked || out.m_nWidth != shade.m_nWidth || out.m_nHeight != shade.m_nHeight)
        return false;
    const float a = std::clamp(amount, -1.0f, 1.0f);
    const CPixel fill(a > 0 ? kPositiveFill : kNegativeFill), rim(a > 0 ? kPositiveRim : kNegativeRim);
    const float m = std::fabs(a);
    const int32_t w = out.m_nWidth, h = out.m_nHeight;
    for (int32_t y = 0; y < h; ++y) {
        CPixel* row = out.Row(y);
        const uint8_t* g = shade.Row(y);
        for (int32_t x = 0; x < w; ++x) {
            const CPixel colour = m >= 1.0f ? fill : PieColour(x, y, w, h, m, fill, rim);
            row[x] = ShadedPixel(colour, g[x], row[x].Alpha());
        }
    }
    return true;
}

void CPV3SprayVariantPanel::CPipControl::SetValue(float amount, int redraw)
{
    auto* dial = m_pRoot ? dynamic_cast<CImWidget*>(m_pRoot->FindByID(kDialID)) : nullptr;
    if (!dial)
        return;
    if (!(std::fabs(amount) >= kHidden)) {
        (void)dial->SetVisibility(0, redraw);
        return;
    }
    (void)dial->SetVisibility(1, 0);
    if (!dial->Image() || !m_imPip || !DrawDial(*dial->Image(), *m_imPip, amount))
        return;
    dial->InvalidateClient(0);
    if (redraw)
        m_pRoot->PassRedraw();
}

void CPV3SprayVariantPanel::CPipControl::SetEmptyDent(int redraw)
{
    if (CWidget* dial = m_pRoot ? m_pRoot->FindByID(kDialID) : nullptr)
        (void)dial->SetVisibility(0, redraw);
}

// Read and written through the backbone, the amount goes to the current
// tool; the backbone's repeat of each write on the interface's bus redraws
// the dial and the overlay step by step.
int CPV3SprayVariantPanel::CPipControl::DragProc(gCPoint press)
{
    CAppBase* app = CAppBase::m_pApp;
    CBackdrop* backdrop = m_pRoot ? m_pRoot->Backdrop() : nullptr;
    if (!app || !backdrop || backdrop->DoModal(m_pRoot) != kErrNone)
        return kErrNone;
    const float scale = std::max(1.0f, m_pRoot->UIScale());
    const auto units = [scale](gCPoint p) { return std::pair{float(p.x) / scale, float(p.y) / scale}; };
    auto [x0, y0] = units(press);
    gCPoint last = press;
    bool armed = false;
    while (app->LButtonStillDown()) {
        (void)app->LoopHeart(1);
        gCPoint at = app->CursorLoc();
        m_pRoot->DesktopToLocal(at);
        if (at.x == last.x && at.y == last.y)
            continue;
        last = at;
        const auto [x, y] = units(at);
        if (!armed && std::hypot(x - x0, y - y0) <= kArmDistance)
            continue;
        armed = true;
        SAmount amount{m_nRow, m_nColumn, 0, 0};
        (void)GetBackboneData(kDataAmount, &amount, int64_t(sizeof amount));
        amount.rAmount = std::clamp(amount.rAmount + (y0 - y) / 100.0f, -1.0f, 1.0f);
        amount.fAnnounce = 1;
        (void)SetBackboneData(kDataAmount, &amount, int64_t(sizeof amount));
        x0 = x;
        y0 = y;
    }
    (void)backdrop->EndModal();
    return kErrNone;
}
