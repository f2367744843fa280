// A stored selection, as the painting file keeps it: one 8-bit image file
// of masking bytes.
#include "tools/CSelectionUtils.h"
#include "base/ErrorCodes.h"
#include "base/gCImageCodec.h"
#include "canvas/CCanvas.h"
#include "raster/CImNav16.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include <algorithm>

int CSelectionUtils::SetSelectionFromFile(CCanvas* canvas, gCStream& stream)
{
    if (!canvas)
        return kErrNone;
    MergeStencilEdit();
    // The codec refuses images above the size limit of outside images
    // before it allocates; the mask is touched only once the whole image
    // has been read.
    CImage8 stored;
    if (int rc = gCImageCodec::Read(stream, stored))
        return rc;
    if (!stored.IsValid() || int64_t(stored.Width()) * stored.Height() > kMaxStoredPixels)
        return kErrInvalidFile;
    CImNav16 mask(canvas->MaskImage());
    CImNav8 image(&stored);
    if (!mask.m_pData || !image.m_pData)
        return kErrOutOfMemory;
    const int32_t rows = std::min(mask.m_nHeight, image.m_nHeight);
    const int32_t columns = std::min(mask.m_nWidth, image.m_nWidth);
    int32_t selected = 0;
    for (int32_t y = 0; y < mask.m_nHeight; ++y) {
        uint16_t* row = mask.Row(y);
        const uint8_t* from = y < rows ? image.Row(y) : nullptr;
        for (int32_t x = 0; x < mask.m_nWidth; ++x) {
            const uint32_t v = from && x < columns ? from[x] : 0u;
            selected |= int32_t(v != 0);
            row[x] = uint16_t((v << 8) | (row[x] & 0xFFu));
        }
    }
    mask.Unlock();
    canvas->SetHasSelectionMask(selected);
    return UpdateBackdropSelectionEdgeMap(canvas, BackdropOf(canvas));
}
