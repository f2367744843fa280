#include "collab/CCollabProgressRing.h"
#include "base/ErrorCodes.h"
#include "collab/CCollabManager.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Radii of the disc, in interface units: the band from 6 to 12 with a
// unit's soft edge either side, the disc to 15 and its soft rim to 16.
constexpr float kBandInner = 6, kBandOuter = 12, kDisc = 15, kRim = 16;
constexpr uint32_t kDiscAlpha = 128;
// The half-width of the band's soft end at the centre, in turns.
constexpr float kEndSoftness = 0.008f;
// Redraws follow the share in these steps.
constexpr float kSteps = 512;

// The band's own cover at the distance, soft over a unit at both edges.
float BandCover(float d)
{
    if (d < kBandInner || d >= kBandOuter)
        return 0;
    return std::min({1.0f, (d - kBandInner) * 256.0f / 255.0f, (kBandOuter - d) * 256.0f / 255.0f});
}

// How much of the band the turn t (0 at the bottom, 0.25 at the left) is
// under for the share: all below it, none above, soft around its end.
float ShareCover(float t, float fraction, float d)
{
    const float w = kEndSoftness / std::exp(d / kRim);
    if (t <= fraction - w)
        return 1;
    if (t >= fraction + w)
        return 0;
    return (fraction + w - t) / (2 * w);
}

} // namespace

CPixel CCollabProgressRing::Pixel(float fraction, float dx, float dy)
{
    const float d = std::hypot(dx, dy);
    if (d > kRim)
        return CPixel(0);
    const uint32_t alpha = d <= kDisc ? kDiscAlpha : uint32_t(std::lround((kRim - d) * float(kDiscAlpha)));
    float white = BandCover(d);
    if (white > 0) {
        const float t = std::atan2(dx, -dy) / (2 * std::numbers::pi_v<float>) + 0.5f;
        white *= ShareCover(t, fraction, d);
    }
    const auto grey = uint32_t(std::lround(std::clamp(white, 0.0f, 1.0f) * 255.0f));
    return CPixel(alpha << 24 | grey * 0x010101u);
}

int CCollabProgressRing::Draw(CImage& image, float fraction, float scale)
{
    CImNav nav(&image);
    if (!nav.m_fLocked)
        return kErrOutOfMemory;
    const float s = std::max(scale, 0.01f), centre = float(kSide) / 2;
    for (int32_t y = 0; y < nav.m_nHeight; ++y) {
        CPixel* row = nav.Row(y);
        for (int32_t x = 0; x < nav.m_nWidth; ++x)
            row[x] = Pixel(fraction, (float(x) + 0.5f) / s - 0.5f - centre, (float(y) + 0.5f) / s - 0.5f - centre);
    }
    return kErrNone;
}

int32_t CCollabProgressRing::AskProgress(const CCollabChatAsset& asset, float& fraction)
{
    CCollabAssetProgress progress;
    progress.m_nState = -1;
    progress.m_pAsset = &asset;
    (void)gCCmdTarget::GetBackboneData(CCollabManager::kDataAssetProgress, &progress, sizeof progress);
    fraction = std::clamp(progress.m_rProgress, 0.0f, 1.0f);
    return progress.m_nState;
}

void CCollabProgressRing::Follow(const CCollabChatAsset& asset, float fraction)
{
    m_cAsset = asset;
    m_rFraction = fraction;
    // No pixel of the ring is opaque: a press goes through to the bubble.
    SetOpaqueThreshold(255);
    EnableEvent(kEventHeartbeat, 1);
    if (Image())
        (void)Draw(*Image(), fraction, UIScale());
    (void)AlphaChanged(0);
}

int CCollabProgressRing::MakeContents()
{
    return Image() ? Draw(*Image(), std::max(m_rFraction, 0.0f), UIScale()) : int(kErrNone);
}

int CCollabProgressRing::Heartbeat()
{
    float fraction = 0;
    if (AskProgress(m_cAsset, fraction) != kRunning) {
        DisableEvent(kEventHeartbeat);
        (void)SetVisibility(0, 1);
        return kErrNone;
    }
    if (std::floor(fraction * kSteps) == std::floor(m_rFraction * kSteps) || !Image())
        return kErrNone;
    m_rFraction = fraction;
    if (Draw(*Image(), fraction, UIScale()) == kErrNone)
        (void)AlphaChanged(1);
    return kErrNone;
}
