/*
 * Holds a sheet of stickers in memory, draws previews of it, finds stickers by point and passes
 * copies on. Stickers sit in a list that may have null gaps, and their positions are centres given
 * as fractions of the sheet's size. The previews and the copying load, render or save the sheet
 * through its other methods, and the main thumbnail is kept until it is made again or reset. The
 * pixel size must be set before a thumbnail can be made.
 */
#include "stickers/CStickerSheet.h"

#include "app/CCollabAsset.h"
#include "framework/gCCmdTarget.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gRound.h"
#include "base/gUUID.h"
#include "raster/CImage.h"
#include "stickers/CStickerInstance.h"
#include "stickers/StickerPictures.h"

#include <algorithm>


CStickerSheet::CStickerSheet() = default;

CStickerSheet::~CStickerSheet() { Reset(); }

// Drops the pictures and sizes but leaves the ID, names and file reference, so the sheet keeps its
// identity.
void CStickerSheet::Reset()
{
    m_aStickers.clear();
    m_ptGrid = gCPoint{-1, -1};
    m_szSize = gCPoint{0, 0};
    m_pThumbnail.reset();
    m_fLoaded = 0;
    m_szLargest = gCPoint{0, 0};
}

void CStickerSheet::SetThumbnail(CImage* pThumbnail) { m_pThumbnail.reset(pThumbnail); }

int CStickerSheet::SetImage(int index, int slot, CImageBase* pImage)
{
    if (index < 0 || index > kMaxIndex)
        return kErrBadParam;
    // The list grows to reach the index and leaves gaps: index 5 on an empty sheet makes six
    // entries, five of them null. Loops over the list must therefore test each entry.
    if (m_aStickers.size() <= size_t(index))
        m_aStickers.resize(size_t(index) + 1);
    if (!m_aStickers[size_t(index)])
        m_aStickers[size_t(index)] = std::make_unique<CSticker>();
    return m_aStickers[size_t(index)]->SetImage(slot, pImage);
}

// Width and height are raised separately and never lowered here, so stickers of 100 by 20 and 30
// by 80 give 100 by 80.
void CStickerSheet::RaiseLargest()
{
    for (const auto& sticker : m_aStickers)
        if (sticker) {
            m_szLargest.x = std::max(m_szLargest.x, sticker->Size().x);
            m_szLargest.y = std::max(m_szLargest.y, sticker->Size().y);
        }
}

int CStickerSheet::GenerateThumbnail()
{
    m_pThumbnail.reset();
    if (m_aStickers.empty())
        if (const int rc = LoadSheet())
            return rc;
    // An empty sheet succeeds without a thumbnail, so callers must still test m_pThumbnail.
    if (m_aStickers.empty() || m_szSize.x < 1 || m_szSize.y < 1)
        return kErrNone;
    RaiseLargest();
    const gCRect fit = gCRect::FitInside(gCRect{0, 0, m_szSize.x, m_szSize.y},
                                         gCRect{0, 0, kThumbnailSide, kThumbnailSide});
    auto thumbnail = std::make_unique<CImage>(fit.right - fit.left, fit.bottom - fit.top);
    if (!thumbnail->IsValid())
        return kErrOutOfMemory;
    thumbnail->Zero();
    // The smaller ratio keeps the whole sheet inside: 400 by 200 in a thumbnail of 100 by 50 gives
    // 0.25.
    const float k = std::min(float(thumbnail->Width()) / float(m_szSize.x),
                             float(thumbnail->Height()) / float(m_szSize.y));
    for (int32_t i = 0; i < StickerCount(); ++i) {
        const CSticker* sticker = m_aStickers[size_t(i)].get();
        if (!sticker)
            continue;
        CStickerInstance placed;
        CStickerInstance::Param param;
        param.m_pSheet = this;
        param.m_nStickerIndex = i;
        param.m_rSize = k * float(std::max(m_szLargest.x, m_szLargest.y));
        param.m_nShadowColour = 0;
        // A sticker that cannot be rendered is left out, and the rest of the sheet is still drawn.
        if (placed.SetInstanceVariation(param, 1, 0) || !placed.Rendered())
            continue;
        const int32_t w = RoundHalfAway(double(sticker->Size().x) * k);
        const int32_t h = RoundHalfAway(double(sticker->Size().y) * k);
        const int32_t cx = RoundHalfAway(double(thumbnail->Width()) * sticker->Position().x);
        const int32_t cy = RoundHalfAway(double(thumbnail->Height()) * sticker->Position().y);
        // Subtracting half and adding the whole keeps odd sizes intact: a width of 5 around 10
        // spans 8 to 13.
        const gCRect target{cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
        const gCRect clipped{std::max(target.left, 0), std::max(target.top, 0),
                             std::min(target.right, thumbnail->Width()), std::min(target.bottom, thumbnail->Height())};
        // Only a target wholly inside is drawn whole; one that overhangs is
        // drawn into its visible part.
        (void)StretchInto(*thumbnail, clipped, *placed.Rendered());
    }
    m_pThumbnail = std::move(thumbnail);
    return kErrNone;
}

// Index -1 draws the whole sheet from its kept thumbnail and -2 the first sticker present. Others
// pick one sticker, and a missing one leaves the cleared picture and returns success.
int CStickerSheet::GenerateThumbnail(CImage* pDest, int index, int fRendered)
{
    if (!pDest || !pDest->IsValid() || pDest->Width() < 1 || pDest->Height() < 1)
        return kErrBadParam;
    pDest->Zero();
    if (index == -1) {
        if (!m_pThumbnail)
            if (const int rc = GenerateThumbnail())
                return rc;
        return m_pThumbnail ? StretchInto(*pDest, FittedRect(*m_pThumbnail, *pDest), *m_pThumbnail) : int(kErrNone);
    }
    if (m_aStickers.empty())
        if (const int rc = LoadSheet())
            return rc;
    if (index == -2) {
        const auto first = std::find_if(m_aStickers.begin(), m_aStickers.end(), [](const auto& s) { return !!s; });
        index = first == m_aStickers.end() ? -1 : int(first - m_aStickers.begin());
    }
    const CSticker* sticker = Sticker(index);
    if (!sticker)
        return kErrNone;
    if (!fRendered) {
        // Without rendering, the plain colour map is shown, the upper one if there is one, else
        // the base.
        CImageBase* map = sticker->Image(CSticker::kUpperColour) ? sticker->Image(CSticker::kUpperColour)
                                                                  : sticker->Image(CSticker::kBaseColour);
        return map ? StretchInto(*pDest, FittedRect(*map, *pDest), *static_cast<CImage*>(map)) : int(kErrNone);
    }
    CStickerInstance placed;
    CStickerInstance::Param param;
    param.m_pSheet = this;
    param.m_nStickerIndex = index;
    // Nine tenths of the shorter side leaves a margin: 54 for a picture of 100 by 60.
    param.m_rSize = 0.9f * float(std::min(pDest->Width(), pDest->Height()));
    param.m_nShadowColour = 0;
    if (const int rc = placed.SetInstanceVariation(param, 1, 0))
        return rc;
    if (!placed.Rendered())
        return kErrOutOfMemory;
    return StretchInto(*pDest, FittedRect(*placed.Rendered(), *pDest), *placed.Rendered());
}

int CStickerSheet::StickerAtPoint(gCRPoint point, int fAlphaTest) const
{
    const int32_t x = RoundHalfAway(point.x), y = RoundHalfAway(point.y);
    // Goes from last to first because later stickers are drawn over earlier ones, so the one in
    // front wins.
    for (int32_t i = StickerCount() - 1; i >= 0; --i) {
        const CSticker* sticker = m_aStickers[size_t(i)].get();
        if (!sticker)
            continue;
        const gCPoint size = sticker->Size();
        // Turns the fractional centre into a left edge in sheet pixels: 0.5 of a sheet 400 wide,
        // with a sticker 101 wide, gives 150. The far edge is exclusive, so x may run from 150 to
        // 250.
        const int32_t left = RoundHalfAway(double(m_szSize.x) * sticker->Position().x) - size.x / 2;
        const int32_t top = RoundHalfAway(double(m_szSize.y) * sticker->Position().y) - size.y / 2;
        if (x < left || y < top || x >= left + size.x || y >= top + size.y)
            continue;
        if (!fAlphaTest || sticker->AlphaTest(gCPoint{x - left, y - top}, 20))
            return i;
    }
    return -1;
}

int CStickerSheet::StickerNearPoint(gCRPoint point) const
{
    int best = -1;
    float bestDistance = 0;
    for (int32_t i = 0; i < StickerCount(); ++i) {
        const CSticker* sticker = m_aStickers[size_t(i)].get();
        if (!sticker)
            continue;
        const float dx = point.x - sticker->Position().x, dy = point.y - sticker->Position().y;
        const float distance = dx * dx + dy * dy;
        // Squared distances order the same as real ones, so no root is taken. The strict
        // comparison keeps the lower index on a tie, and -1 remains when there are no stickers.
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

int CStickerSheet::StickerNearPixelPoint(gCPoint point) const
{
    // Dividing by the size less one maps the last pixel to 1: 399 on a sheet 400 wide. The lower
    // bound of 1 prevents a division by zero on a sheet one pixel wide.
    const float w = float(std::max(m_szSize.x - 1, 1)), h = float(std::max(m_szSize.y - 1, 1));
    return StickerNearPoint(gCRPoint{float(point.x) / w, float(point.y) / h});
}

int CStickerSheet::CreateSheetFromImage(CImage* pImage)
{
    if (!pImage)
        return kErrBadParam;
    const gCPoint size{pImage->Width(), pImage->Height()};
    m_ptGrid = gCPoint{1, 1};
    if (const int rc = SetImage(0, CSticker::kBaseColour, pImage))
        return rc;
    m_aStickers[0]->SetPosition(gCRPoint{0.5f, 0.5f});
    m_szLargest = size;
    // The size must be in place before GenerateThumbnail, which would otherwise return without
    // making one.
    m_szSize = size;
    GenerateUUID(m_ID.data());
    return GenerateThumbnail();
}

std::unique_ptr<CStickerSheet> CStickerSheet::DuplicateSheet()
{
    gCMemFile bytes;
    auto copy = std::make_unique<CStickerSheet>();
    // The copy is made by saving to memory and loading again. The rewind matters, as loading would
    // otherwise start at the end of the written bytes; any failure gives null.
    if (SaveData(bytes, 0) || bytes.Rewind() || copy->LoadData(bytes))
        return nullptr;
    return copy;
}

int CStickerSheet::SendAssetToFriend(uint32_t contact)
{
    if (contact == 0)
        return kErrBadParam;
    CCollabAsset asset;
    asset.m_nContactID = int32_t(contact);
    asset.m_nType = kAssetKind;
    gCString separator;
    separator.CopyString(" - ");
    asset.m_sName = CCollabAsset::GetAssetNameFromType(kAssetKind) + separator +
                    (m_sFileName.Length() ? m_sFileName : m_sTitle);
    // The sheet's own bytes travel, never the path of its file, which names
    // the user's folders.
    if (const int rc = SaveData(asset.m_cData, 1))
        return rc;
    // A preview that cannot be made does not stop the sending; the asset then goes without one.
    if (!m_pThumbnail)
        (void)GenerateThumbnail();
    if (m_pThumbnail) {
        // Lent, not given: the sheet still owns the thumbnail.
        asset.m_pPreview = m_pThumbnail.get();
        asset.m_nPreviewWidth = m_pThumbnail->Width();
        asset.m_nPreviewHeight = m_pThumbnail->Height();
    }
    return gCCmdTarget::SetBackboneData(int(0xff001287), &asset, sizeof asset);
}
