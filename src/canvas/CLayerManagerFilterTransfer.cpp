// The plug-in's pixel requests during a filter run: the filtered layer is
// served from the run's images, other content layers by their own cells,
// anything outside the list by the canvas composite, and the selection mask
// on request.
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CFilterTransferRow.h"
#include "canvas/CLayerManager.h"
#include "canvas/FilterImages.h"
#include "canvas/LayerMessageHelpers.h"
#include "canvas/PluginRequestCheck.h"
#include "cells/CPluginSamples.h"
#include "cells/PluginScaledCopy.h"

#include <cstring>

using namespace plugin_samples;

namespace {

// Checks each pixel request, chooses one source for it and copies between that image and the
// plug-in's buffer. ProcessPluginFilterImageData chooses, and GetSetPluginMaskCompChannelData
// wraps the chosen image in an SFilterPixels view, clips the target to it and copies unscaled or
// scaled. For the filtered layer, reads come from the source image and writes go to the working
// image, so a plug-in does not read back what it wrote. Both images must exist first, as the
// preparation makes them; without them the second method returns kErrNone and leaves the buffer
// alone.
enum ESource { kSourceMask = 0, kSourceComposite = 1, kSourceFilter = 2 };

// An image the plug-in reads or writes: CPixel words, red, green, blue,
// alpha bytes, red, green, blue bytes, or 16-bit mask entries.
struct SFilterPixels {
    enum EKind { kPixels, kRGBA, kRGB, kMask };
    uint8_t* m_pFirst = nullptr;
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int64_t m_nRowBytes = 0;
    EKind m_eKind = kPixels;

    // The view only borrows the image's memory. Without pixels it keeps a null m_pFirst, which the
    // caller must test before using At.
    static SFilterPixels Of(CImageBase* image, EKind kind)
    {
        SFilterPixels view;
        view.m_pFirst = LockedPixels(image);
        if (view.m_pFirst) {
            view.m_nWidth = image->Width();
            view.m_nHeight = image->Height();
            view.m_nRowBytes = image->RowBytes();
            view.m_eKind = kind;
        }
        return view;
    }
    // No range is checked, so x and y must already be clipped to the image. In a kRGB view with
    // 300 bytes a row, pixel (10, 2) starts at byte 2 * 300 + 3 * 10 = 630.
    uint8_t* At(int32_t x, int32_t y) const
    {
        const int64_t bytes = m_eKind == kRGB ? 3 : m_eKind == kMask ? 2 : 4;
        return m_pFirst + m_nRowBytes * y + bytes * x;
    }
    uint16_t MaskAt(int32_t x, int32_t y) const
    {
        // Copying the two bytes avoids a 16-bit read through a byte pointer.
        uint16_t entry;
        std::memcpy(&entry, At(x, y), 2);
        return entry;
    }
    // The mask's 8-bit selection value of an entry.
    static uint32_t Selected(uint16_t entry) { return (255u - (entry >> 8)) * (255u - (entry & 0xFF)) / 255u; }
    // The pixel as a CPixel word (the mask as opaque grey).
    uint32_t ColourAt(int32_t x, int32_t y) const
    {
        const uint8_t* p = At(x, y);
        switch (m_eKind) {
        case kPixels: {
            uint32_t word;
            std::memcpy(&word, p, 4);
            return word;
        }
        case kRGBA:
            return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        case kRGB:
            return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        default:
            // The multiplication repeats the value in red, green and blue: 0x80 becomes 0x808080.
            return 0xFF000000u | Selected(MaskAt(x, y)) * 0x010101u;
        }
    }
};

// A mask entry as a sample: its selection value, or the exact product in
// 16 bits.
void PutMask(uint8_t* p, uint16_t entry, const CPSFilterImageBuffer& b)
{
    if (!Sixteen(b)) {
        Put(p, 0, SFilterPixels::Selected(entry), false);
        return;
    }
    // The divisor is twice 255 * 255, so full selection is 32768 and not 65535. Entry 0x0000 gives
    // 65025 and thus 32768; entry 0x8000 gives 127 * 255 = 32385 and thus 16319, rounded down.
    const uint32_t product = (255u - (entry >> 8)) * (255u - (entry & 0xFF));
    Put(p, 0, uint32_t(uint64_t(product) * 65536 / 130050), true);
}

// One buffer pixel written into the working image's bytes q (4 or 3 of them).
void WriteWorking(uint8_t* q, const uint8_t* p, const CPluginFilterTargetImageData& d, bool fRGB)
{
    const CPSFilterImageBuffer& b = *d.m_pBuffer;
    const bool f16 = Sixteen(b);
    auto sample = [&](int32_t i) { return uint8_t(FromSample(Get(p, i, f16), f16)); };
    if (Grey(b)) {
        // A single grey plane is the colour when plane 0 is named and the alpha when another one
        // is. As colour it also sets alpha to 255; as alpha it leaves the colour bytes alone. Two
        // planes bring grey and alpha together.
        const bool fFirst = d.m_nFirstPlane == 0;
        if (b.m_nPlanes >= 2 || fFirst) {
            const uint8_t grey = sample(0);
            q[0] = q[1] = q[2] = grey;
            if (!fRGB)
                q[3] = b.m_nPlanes >= 2 ? sample(1) : 0xFF;
        } else if (!fRGB) {
            // Alpha is dropped for a 24-bit image, which has no fourth byte to take it.
            q[3] = sample(0);
        }
        return;
    }
    // Buffer samples count from the first plane named: for planes 1 to 2, sample 0 goes to green
    // and sample 1 to blue. Planes the image does not have are skipped.
    for (int32_t plane = d.m_nFirstPlane; plane <= d.m_nLastPlane; ++plane)
        if (plane < (fRGB ? 3 : 4))
            q[plane] = sample(plane - d.m_nFirstPlane);
}

// Rows whose bytes line up with the image's (8-bit colour, every plane of
// the image from red on): copied a row at a time. False for any other
// request.
bool CopyWholeRows(const CPluginFilterTargetImageData& d, const SFilterPixels& image, const gCRect& clip, int write)
{
    const CPSFilterImageBuffer& b = *d.m_pBuffer;
    const int32_t planes = d.m_nLastPlane - d.m_nFirstPlane + 1;
    if (b.m_nMode != CPSFilterImageBuffer::eColour8 || d.m_nFirstPlane != 0 || b.m_nPlanes != planes)
        return false;
    // Three-plane rows match only when writing, since a kRGB view is made only for writes to a
    // 24-bit working image. Reads take the source image, which has four bytes a pixel.
    const bool fRGBA = image.m_eKind == SFilterPixels::kRGBA && planes == 4;
    const bool fRGB = write && image.m_eKind == SFilterPixels::kRGB && planes == 3;
    if (!fRGBA && !fRGB)
        return false;
    const int32_t w = clip.right - clip.left;
    for (int32_t r = 0; r < clip.bottom - clip.top; ++r) {
        uint8_t* p = PixelAddress(b, b.m_rcActive.left, b.m_rcActive.top + r);
        uint8_t* q = image.At(clip.left, clip.top + r);
        if (write)
            std::memcpy(q, p, size_t(w) * size_t(planes));
        else
            filterrow::ClearedRGBA(reinterpret_cast<const uint32_t*>(q), reinterpret_cast<uint32_t*>(p), w);
    }
    return true;
}

// An unscaled request over the clipped rectangle.
void CopyUnscaled(CPluginFilterTargetImageData& d, const SFilterPixels& image, const gCRect& clip, int write)
{
    // The buffer's active area must be set before this call: its top left corner is paired with
    // that of clip, and both advance together.
    const CPSFilterImageBuffer& b = *d.m_pBuffer;
    if (CopyWholeRows(d, image, clip, write))
        return;
    for (int32_t r = 0; r < clip.bottom - clip.top; ++r) {
        for (int32_t c = 0; c < clip.right - clip.left; ++c) {
            uint8_t* p = PixelAddress(b, b.m_rcActive.left + c, b.m_rcActive.top + r);
            const int32_t x = clip.left + c, y = clip.top + r;
            // Only the working image reaches the writing branch, because the caller turns away
            // writes to the mask and the composite.
            if (write)
                WriteWorking(image.At(x, y), p, d, image.m_eKind == SFilterPixels::kRGB);
            else if (image.m_eKind == SFilterPixels::kMask)
                PutMask(p, image.MaskAt(x, y), b);
            else
                PutColour(p, image.ColourAt(x, y), d);
        }
    }
}

} // namespace

int CLayerManager::ProcessPluginFilterImageData(CPluginFilterTargetImageData* data, int write)
{
    if (!data)
        return kErrBadParam;
    // The request is checked before its fields choose a source, and a failed check is returned to
    // the caller.
    if (const int rc = CheckPluginRequest(*data))
        return rc;
    // Writing to the mask is accepted without effect, while reading it ignores the layer index.
    if (data->m_fMask)
        return write ? kErrNone : GetSetPluginMaskCompChannelData(data, kSourceMask, 0);
    const int32_t index = data->m_nLayerIndex;
    // An index outside the list means the composite, which can be read but not written.
    if (index < 0 || index >= LayerCount())
        return write ? kErrBadParam : GetSetPluginMaskCompChannelData(data, kSourceComposite, 0);
    CLayerBase* entry = Layer(index);
    auto* layer = dynamic_cast<CLayer*>(entry);
    if (!IsContentEntry(entry) || !layer)
        return kErrBadParam;
    // The filtered layer's own cells are left out of the transfer, so they change only when the
    // run is merged.
    if (index == m_nFilterLayer)
        return GetSetPluginMaskCompChannelData(data, kSourceFilter, write);
    // The loader stays in scope until the method returns, so it covers the transfer below.
    CLayerBase::CTmpLayerLoader loaded(layer);
    if (loaded.Result())
        return loaded.Result();
    if (const int rc = layer->GetSetPluginChannelData(data, write))
        return rc;
    // Set only after the layer's own transfer has succeeded; requests served from an image leave
    // it as it was.
    data->m_fServedByLayer = 1;
    return kErrNone;
}

int CLayerManager::GetSetPluginMaskCompChannelData(CPluginFilterTargetImageData* data, int source, int write)
{
    // A request that fails here ends as kErrNone with nothing copied, and only the filtered
    // layer's image accepts writes.
    if (!data || CheckPluginRequest(*data) || (write && source != kSourceFilter))
        return kErrNone;
    if (!m_pFilterImage || !m_pFilterSourceImage || !m_pCanvas)
        return kErrNone;
    CPSFilterImageBuffer& b = *data->m_pBuffer;
    SFilterPixels image;
    if (source == kSourceMask) {
        // The mask fills one channel, so a buffer with more planes gets nothing, as does a canvas
        // without a selection.
        if (!m_pCanvas->m_fHasSelectionMask || b.m_nPlanes > 1)
            return kErrNone;
        image = SFilterPixels::Of(m_pCanvas->MaskImage(), SFilterPixels::kMask);
    } else if (source == kSourceComposite) {
        image = SFilterPixels::Of(m_pCanvas->CanvasImage(), SFilterPixels::kPixels);
    } else if (write) {
        // The view's kind must follow the image's depth, because a colour-only run has packed its
        // pixels to three bytes.
        const bool fRGB = m_pFilterImage->BitsPerPixel() == 24;
        image = SFilterPixels::Of(m_pFilterImage.get(), fRGB ? SFilterPixels::kRGB : SFilterPixels::kRGBA);
    } else {
        image = SFilterPixels::Of(m_pFilterSourceImage.get(), SFilterPixels::kRGBA);
    }
    if (!image.m_pFirst)
        return kErrNone;
    const gCRect& t = data->m_rcTarget;
    gCRect clip, active;
    // Equal sizes mean one buffer pixel for each image pixel: a target from x 100 to 164 with a
    // buffer 64 wide is unscaled in that direction. Both directions must match.
    if (b.m_nWidth == t.right - t.left && b.m_nHeight == t.bottom - t.top) {
        if (!PluginUnscaledArea(t, b.m_nWidth, b.m_nHeight, image.m_nWidth, image.m_nHeight, clip, active))
            return kErrNone;
        // CopyUnscaled finds its buffer pixels through the active area, so it is set first.
        b.SetActiveArea(active);
        CopyUnscaled(*data, image, clip, write);
        return kErrNone;
    }
    // Scaling works for reading only; a write whose buffer differs in size from the target leaves
    // the working image unchanged.
    if (write || !PluginScaledArea(t, b.m_nWidth, b.m_nHeight, image.m_nWidth, image.m_nHeight, clip, active))
        return kErrNone;
    b.SetActiveArea(active);
    // The mask reads as grey into its one channel, whatever plane was named.
    CPluginFilterTargetImageData request = *data;
    // The change is made in a copy of the request, so the caller's record keeps the planes it
    // named.
    if (source == kSourceMask)
        request.m_nFirstPlane = request.m_nLastPlane = 0;
    (void)plugin_scaled::CopyScaled(request, clip.right - clip.left, clip.bottom - clip.top,
                                    [&](int32_t x, int32_t y) { return image.ColourAt(clip.left + x, clip.top + y); });
    return kErrNone;
}
