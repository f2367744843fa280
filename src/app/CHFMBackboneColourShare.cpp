// Sending the current colour to a chat contact of live collaboration: the
// colour asset and its preview.
#include "app/AppStrings.h"
#include "app/CCollabAsset.h"
#include "app/CHFMBackbone.h"
#include "base/ErrorCodes.h"
#include "framework/ErrorReport.h"
#include "raster/CGradient.h"
#include "raster/CImNav.h"
#include "raster/CImage.h"
#include <cmath>
#include <memory>

namespace {

constexpr int kIdSelectedContact = int(0xFF001269);
constexpr int kIdSendAsset = int(0xFF001287);
constexpr uint32_t kNoContactMessage = 3000000945u;
constexpr int32_t kPreviewWidth = 128, kPreviewHeight = 64;
// The bars of the preview: from x 68, at most 56 pixels long, 8 high.
constexpr int32_t kBarLeft = 68, kBarLength = 56, kBarHeight = 8;
constexpr uint32_t kTrackColour = 0xFF606060;

void FillRect(CImage& image, const gCRect& rect, uint32_t colour)
{
    CImNav nav(&image, &rect);
    nav.Fill(CPixel(colour));
}

// The track of a bar, then the bar itself n pixels long.
void FillBar(CImage& image, int32_t bottom, int32_t n, uint32_t colour)
{
    // The track is always drawn at full length, so a bar of length 0 still shows where it belongs.
    FillRect(image, gCRect{kBarLeft, bottom - kBarHeight, kBarLeft + kBarLength, bottom}, kTrackColour);
    if (n > 0)
        FillRect(image, gCRect{kBarLeft, bottom - kBarHeight, kBarLeft + n, bottom}, colour);
}

int WriteColourPoint(gCMemFile& data, const CColourHi::CColourPoint& point)
{
    return data.Write3RPoint(C3RPoint{point.r, point.g, point.b});
}

} // namespace

// The left 64 x 64 pixels show the primary colour; the right half holds three channel bars and, at
// the bottom, the metallic bar. The unique_ptr frees the image on the early returns.
CImage* CHFMBackbone::CreateColourPreviewForAsset(const CColourHi& colour)
{
    auto image = std::make_unique<CImage>(kPreviewWidth, kPreviewHeight);
    if (!image->IsValid())
        return nullptr;
    // Full alpha is forced, so the preview does not depend on the alpha of the colour.
    const CPixel primary(colour.m_cPrimary.Pixel() | 0xFF000000u);
    FillRect(*image, gCRect{0, 0, 64, 64}, primary.m_nValue);
    FillRect(*image, gCRect{64, 0, 128, 64}, 0xFF404040);
    const uint32_t channels[3][2] = {
        {primary.Red(), 0xFFFF0000}, {primary.Green(), 0xFF00FF00}, {primary.Blue(), 0xFF0000FF}};
    // The channel bars end at y 12, 22 and 32, which leaves 2 pixels between them.
    int32_t bottom = 12;
    for (const auto& [value, barColour] : channels) {
        // Maps 0 to 255 onto 0 to 56 pixels, rounding down: 128 gives 7168 / 255 = 28.
        FillBar(*image, bottom, int32_t(value * kBarLength / 255), barColour);
        bottom += 10;
    }
    // Rounds to the nearest pixel: 0.5 gives 28, while 0.005 gives 0 and leaves the bare track.
    const int32_t metallic = int32_t(std::lround(kBarLength * ClampUnit(colour.m_rMetallic)));
    FillBar(*image, 60, 0, 0);
    if (metallic > 0) {
        CGradient ramp(CPixel(0xFFD0D0D0), CPixel(0xFF303030));
        ramp.AddPoint(CPixel(0xFF909090), 0.45f);
        ramp.AddPoint(CPixel(0xFF707070), 0.55f);
        const gCRect bar{kBarLeft, 60 - kBarHeight, kBarLeft + metallic, 60};
        CImNav nav(image.get(), &bar);
        if (ramp.FillGradientImage(nav, 1, 0))
            return nullptr;
    }
    return image.release();
}

// Contact 0 stands for the contact selected in the interface. If the id is still zero or negative,
// the user gets a message and the caller kErrNone.
int CHFMBackbone::SendColourToChatContact(const CColourHi& colour, uint32_t contact)
{
    int32_t id = int32_t(contact);
    if (id == 0)
        GetUIData(kIdSelectedContact, &id, sizeof id);
    if (id <= 0) {
        gCString title;
        title = u"Message";
        gMessageBox(AppEntry(kNoContactMessage), title);
        return kErrNone;
    }
    CCollabAsset asset;
    asset.m_nContactID = id;
    asset.m_nType = CCollabAsset::kColour;
    asset.m_sName = CCollabAsset::GetAssetNameFromType(CCollabAsset::kColour);
    asset.m_nPreviewWidth = kPreviewWidth;
    asset.m_nPreviewHeight = kPreviewHeight;
    // The data holds primary, secondary and metallic in this order, without any marks between
    // them, so whatever reads it must keep the same order.
    if (int rc = WriteColourPoint(asset.m_cData, colour.m_cPrimary))
        return rc;
    if (int rc = WriteColourPoint(asset.m_cData, colour.m_cSecondary))
        return rc;
    if (int rc = asset.m_cData.WriteReal(colour.m_rMetallic))
        return rc;
    std::unique_ptr<CImage> preview(CreateColourPreviewForAsset(colour));
    if (!preview)
        return kErrCreateObject;
    // The local unique_ptr keeps ownership. The asset and its preview live only until this
    // function returns, so the receiver must not keep either pointer.
    asset.m_pPreview = preview.get();
    return SetBackboneData(kIdSendAsset, &asset, sizeof asset);
}
