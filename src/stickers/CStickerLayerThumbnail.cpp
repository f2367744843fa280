// A sticker layer of one sticker shows that sticker as its thumbnail,
// fitted on a clear ground, rather than its cells over the checkerboard.
#include "stickers/CStickerLayer.h"

#include "base/ErrorCodes.h"
#include "canvas/CPreviewUpdate.h"
#include "raster/CImNav.h"
#include "raster/CStretcher.h"
#include "stickers/StickerPictures.h"
#include "widgets/CImWidget.h"

// A lone sticker without a rendered picture counts as none, so callers fall back to the base
// class. The pointer belongs to the list and lasts only as long as the sticker stays in it.
const CStickerInstance* CStickerLayer::OnlySticker() const
{
    return StickerCount() == 1 && m_aStickers[0]->Rendered() ? m_aStickers[0].get() : nullptr;
}

// The sticker must have a rendered picture, which OnlySticker makes sure of.
int CStickerLayer::DrawStickerThumbnail(const CStickerInstance& sticker)
{
    CImage& thumbnail = m_Thumbnail.Image();
    if (!m_Thumbnail.CanDraw(m_Cells, LayerSize()) || thumbnail.Width() < 2 || thumbnail.Height() < 2)
        return kErrNone;
    m_fFreshLayer = 0;
    CImage& image = *sticker.Rendered();
    // Cleared first, because the fitted picture need not cover the whole thumbnail.
    thumbnail.Zero();
    return StretchInto(thumbnail, FittedRect(image, thumbnail), image);
}

int CStickerLayer::RebuildThumbnail()
{
    const CStickerInstance* only = OnlySticker();
    return only ? DrawStickerThumbnail(*only) : CLayer::RebuildThumbnail();
}

int CStickerLayer::UpdateThumbnailImWidget(const CPreviewUpdate& request)
{
    CImWidget* widget = request.m_pWidget;
    const CStickerInstance* only = OnlySticker();
    if (!only) {
        // The cells over the checkerboard again, all of them after a sticker's picture.
        if (widget && !widget->OpaqueBlit()) {
            MarkWholeThumbnailChanged();
            widget->SetOpaqueBlit(1);
        }
        return CLayer::UpdateThumbnailImWidget(request);
    }
    // Lets the clear ground show through. The branch above also reads this setting to tell that a
    // sticker's picture was shown last.
    if (widget)
        widget->SetOpaqueBlit(0);
    // Has to be worked out before the change rectangle is emptied below.
    const bool fRebuild = m_fBackChanged || (!m_rcThumbnailChange.IsEmpty() && !request.m_fForce);
    CImage* shown = widget ? widget->Image() : nullptr;
    // With nothing to draw into, the pending change is kept for a later call.
    if (!shown || shown->Width() <= 0 || shown->Height() <= 0)
        return kErrNone;
    m_rcThumbnailChange = gCRect{};
    if (fRebuild)
        if (const int rc = DrawStickerThumbnail(*only))
            return rc;
    CImNav from(&m_Thumbnail.Image());
    CImNav into(shown);
    if (!from.m_pData || !into.m_pData)
        return kErrOutOfMemory;
    if (const int rc = CStretcher::StretchBlit(&into, &from, 0))
        return rc;
    (void)widget->AlphaChanged(0);
    widget->InvalidateClient(0);
    return kErrNone;
}
