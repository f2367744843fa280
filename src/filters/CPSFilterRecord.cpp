// The filter record of a run: its fields for the target, the document the
// plug-in is shown, and the buffers filled before each continue call.
#include "base/ErrorCodes.h"
#include "canvas/CPluginFilterTargetInfo.h"
#include "canvas/CLayerBase.h"
#include "canvas/FilterImages.h"
#include "canvas/LayerMessageIDs.h"
#include "filters/CPSFilter.h"
#include "filters/CPSFilterPluginManager.h"
#include "filters/CPSFilterRunState.h"
#include "framework/gCCmdTarget.h"
#include "raster/CImageBase.h"
#include <algorithm>
#include <cmath>

namespace {

constexpr int kDataFilterPixels = int(0xFF0010EB);
constexpr int kDataLayerCount = int(kLayerMsgCountToo);
constexpr int kDataLayerName = int(kLayerMsgNameAndType);
constexpr uint32_t kHostSerial = 0x50435456u; // "PCTV"
constexpr int32_t kMaxLayers = 4096;

// Multiplying by 257 spreads 8 bits over the full 16-bit range: 0 stays 0, 128 becomes 32896 and
// 255 becomes 65535.
RGBColor16 Wide(const CPixel& p)
{
    return RGBColor16{uint16_t(p.Red() * 257), uint16_t(p.Green() * 257), uint16_t(p.Blue() * 257)};
}

VRect ToV(const Rect16& r)
{
    return VRect{r.top, r.left, r.bottom, r.right};
}

// Reversed rectangles count as empty too. The Lock methods take an empty rectangle as a request
// for no data and clear the pointer.
bool Empty(const VRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

// Limiting each edge to half the int32 range keeps the cast defined and lets two edges be
// subtracted without overflow: the widest span is exactly INT32_MAX.
int32_t Scaled(int32_t v, double rate)
{
    return int32_t(std::clamp(std::round(v * rate), double(INT32_MIN / 2), double(INT32_MAX / 2)));
}

// The layer area a rectangle asks for at a sampling rate (16.16, 0 as 1).
gCRect SourceRect(const VRect& r, Fixed rate)
{
    // At rate 131072 the factor is 2, so edges 0 and 100 become 0 and 200. The buffer keeps the
    // unscaled size, so 200 layer pixels are reduced to 100.
    const double f = rate > 0 ? rate / 65536.0 : 1.0;
    return gCRect{Scaled(r.left, f), Scaled(r.top, f), Scaled(r.right, f), Scaled(r.bottom, f)};
}

// The buffer must have its size before this call, as the request names only the layer area and the
// planes, first and last included. The layers' error code is passed on unchanged.
int Fill(CPSFilterImageBuffer& buffer, int32_t layer, int32_t first, int32_t last, const gCRect& source, int mask)
{
    CPluginFilterTargetImageData request;
    request.m_nLayerIndex = layer;
    request.m_pBuffer = &buffer;
    request.m_nFirstPlane = first;
    request.m_nLastPlane = last;
    request.m_fForceBilinear = 1;
    request.m_rcTarget = source;
    request.m_fMask = mask;
    return gCCmdTarget::GetBackboneData(kDataFilterPixels, &request, sizeof request);
}

} // namespace

// Fills the process-wide record from the target and from m_fGray and m_fAlpha, which must be set
// by then. The rectangles the plug-in asks for are not touched here; the Lock methods read them
// later.
void CPSFilter::SetupPhotoshopStructures(const CPluginFilterTargetInfo& target)
{
    SFilterRunState& s = SFilterRunState::Get();
    FilterRecord& r = s.record;
    filtersuites::FillMemoryProcs(r);
    filtersuites::FillChannelPortProcs(r);
    filtersuites::FillDescriptorProcs(r);
    filtersuites::FillDirectCallbacks(r);
    // A target that gives no depth is treated as 8 bits, so the byte counts below do not come out
    // as 0.
    const int32_t w = target.m_nWidth, h = target.m_nHeight, bpc = std::max(target.m_nBitsPerChannel, 8);
    const bool selection = target.m_fSelectionPresent != 0;
    // This must stay the same choice as in ApplyFilter, which picks the data handling from the
    // same case. With a selection it is 5 if that case's first byte is set, else 2; without one it
    // is 4 or 1.
    const int16_t filterCase = selection ? (m_aCases[4 * 4] ? 5 : 2) : (m_aCases[3 * 4] ? 4 : 1);
    const bool withAlpha = m_fAlpha && (filterCase == 4 || filterCase == 5);
    r.serialNumber = kHostSerial;
    // These fields are 16 bits wide, so a width of 40000 is shown as 32767. The full size goes
    // into bigDocument below.
    r.imageSize = Point16{int16_t(std::min(h, 32767)), int16_t(std::min(w, 32767))};
    r.planes = int16_t((m_fGray ? 1 : 3) + (withAlpha ? 1 : 0));
    r.filterRect = Rect16{0, 0, r.imageSize.v, r.imageSize.h};
    r.background = Wide(target.m_pxBackground);
    r.foreground = Wide(target.m_pxForeground);
    r.maxSpace = r.bufferSpace = 0;
    r.haveMask = selection ? 1 : 0;
    // Bit 8 in the case's third byte turns this off. ApplyFilter reads the field back after the
    // run and hands it to the layers.
    r.autoMask = (m_aCases[(filterCase - 1) * 4 + 2] & 8) ? 0 : 1;
    r.backColor[0] = uint8_t(target.m_pxBackground.Red());
    r.backColor[1] = uint8_t(target.m_pxBackground.Green());
    r.backColor[2] = uint8_t(target.m_pxBackground.Blue());
    r.backColor[3] = 255;
    r.foreColor[0] = uint8_t(target.m_pxForeground.Red());
    r.foreColor[1] = uint8_t(target.m_pxForeground.Green());
    r.foreColor[2] = uint8_t(target.m_pxForeground.Blue());
    r.foreColor[3] = 255;
    r.hostSig = 0x3842494Du; // "8BIM"
    r.imageMode = m_fGray ? plugInModeGrayScale : plugInModeRGBColor;
    // 16.16 fixed point: a resolution of 72 is stored as 72 * 65536 = 4718592.
    r.imageHRes = r.imageVRes = Fixed(std::lround(double(target.m_nResolution) * 65536.0));
    r.floatCoord = Point16{0, 0};
    r.wholeSize = r.imageSize;
    r.platformData = s.platformData;
    r.filterCase = filterCase;
    r.samplingSupport = 1;
    r.inputRate = r.maskRate = 65536;
    // The transparency plane is counted apart from the colour planes: RGB with alpha has 4 planes,
    // split into 3 layer planes and 1 transparency mask. absTransparencyMask reports alpha even
    // when the case leaves it out.
    const int16_t layerPlanes = int16_t(r.planes - (withAlpha ? 1 : 0));
    r.inLayerPlanes = r.outLayerPlanes = r.absLayerPlanes = layerPlanes;
    r.inTransparencyMask = r.outTransparencyMask = withAlpha ? 1 : 0;
    r.absTransparencyMask = m_fAlpha ? 1 : 0;
    r.inPlaneBytes = r.outPlaneBytes = int16_t(bpc / 8);
    r.inColumnBytes = r.outColumnBytes = int16_t(r.planes * bpc / 8);
    r.inTileSize = r.outTileSize = r.absTileSize = r.maskTileSize = Point16{256, 256};
    r.plugInRef = this;
    r.depth = bpc;
    r.bigDocumentData = &s.bigDocument;
    s.bigDocument.imageSize32 = VPoint{h, w};
    s.bigDocument.filterRect32 = VRect{0, 0, h, w};
    s.bigDocument.floatCoord32 = VPoint{0, 0};
    s.bigDocument.wholeSize32 = s.bigDocument.imageSize32;
    // Has to come after the fields above, because SetupDocument reads the image mode, depth,
    // resolution and filter case from the record.
    SetupDocument(target);
    r.documentInfo = &s.document;
}

void CPSFilter::SetupDocument(const CPluginFilterTargetInfo& target)
{
    SFilterRunState& s = SFilterRunState::Get();
    ReadImageDocumentDesc& d = s.document;
    const VRect bounds{0, 0, target.m_nHeight, target.m_nWidth};
    // The description outlives a run, so it is reset first; otherwise the selection and
    // transparency pointers of an earlier run would remain when this one sets none.
    d = ReadImageDocumentDesc{};
    d.minVersion = 0;
    d.maxVersion = 2;
    d.imageMode = s.record.imageMode;
    d.depth = s.record.depth;
    d.bounds = bounds;
    d.hResolution = d.vResolution = s.record.imageHRes;
    int32_t count = 1;
    (void)gCCmdTarget::GetBackboneData(kDataLayerCount, &count, sizeof count);
    // The list reaches at least to the target, within the limit: a count of 2 with target index 4
    // gives 5 layers.
    count = std::clamp(std::max(count, target.m_nLayerIndex + 1), 1, kMaxLayers);
    s.layers.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        auto& layer = s.layers[size_t(i)];
        // Descriptions from earlier runs are reused. They are held by pointer, so the links
        // between them stay valid when the vector grows.
        if (!layer)
            layer = std::make_unique<CPSLayerDesc>();
        // The layers answer in the record they define.
        SLayerNameQuery nameKind;
        nameKind.m_nLayerIndex = i;
        (void)gCCmdTarget::GetBackboneData(kDataLayerName, &nameKind, sizeof nameKind);
        layer->Setup(bounds, target.m_nBitsPerPixel, target.m_nBitsPerChannel, i, i == target.m_nLayerIndex,
                     nameKind.m_nLayerType == CLayerBase::kPaint, nameKind.m_sName);
        if (i > 0)
            s.layers[size_t(i - 1)]->next = layer.get();
    }
    // The clamp matters when the target lies beyond kMaxLayers: index 5000 falls back to the last
    // description, 4095.
    CPSLayerDesc& targetLayer = *s.layers[size_t(std::clamp(target.m_nLayerIndex, 0, count - 1))];
    s.merged.SetupMerged(bounds, target.m_nBitsPerPixel, target.m_nBitsPerChannel);
    if (m_fAlpha && (s.record.filterCase == 4 || s.record.filterCase == 5)) {
        d.targetTransparency = &targetLayer.Transparency();
        d.mergedTransparency = &s.merged.Transparency();
    }
    d.targetCompositeChannels = targetLayer.compositeChannelsList;
    if (target.m_fSelectionPresent) {
        gCString name;
        name = u"Selection";
        (void)s.selection.Setup(bounds, s.record.depth, 19, CPSChannelDesc::kSelectionPort, true, name);
        d.selection = &s.selection;
    }
    d.layersDescriptor = s.layers.front().get();
    d.mergedCompositeChannels = s.merged.compositeChannelsList;
}

// The first failure ends the sequence, leaving the later parts of the record as they were. Input
// and mask are fetched anew on each call, since the plug-in may have changed its rectangles.
int CPSFilter::LockFilterRecordMapsFromTarget()
{
    const int32_t channels = Channels();
    if (const int rc = LockInput(channels))
        return rc;
    if (const int rc = LockOutput(channels))
        return rc;
    return LockMask();
}

int CPSFilter::LockInput(int32_t channels)
{
    SFilterRunState& s = SFilterRunState::Get();
    FilterRecord& r = s.record;
    // The plug-in chooses which set of rectangles counts through this flag; the 16-bit one is
    // widened so that the rest handles a single type.
    const VRect in = s.bigDocument.PluginUsing32BitCoordinates ? s.bigDocument.inRect32 : ToV(r.inRect);
    if (Empty(in)) {
        r.inData = nullptr;
        r.inRowBytes = r.inColumnBytes = 0;
        return kErrNone;
    }
    // Both plane numbers are inclusive: 0 to 2 asks for 3 planes and needs at least 3 channels.
    if (r.inLoPlane < 0 || r.inLoPlane > r.inHiPlane || r.inHiPlane >= channels)
        return kErrBadParam;
    const int32_t n = r.inHiPlane - r.inLoPlane + 1;
    CPSFilterImageBuffer& buffer = m_pManager->InputBuffer();
    if (const int rc = buffer.SetSize(in.right - in.left, in.bottom - in.top, n, std::max<int16_t>(r.inPlaneBytes, 1),
                                      m_nPixelFormat))
        return rc;
    if (const int rc = Fill(buffer, m_pTarget->m_nLayerIndex, r.inLoPlane, r.inHiPlane, SourceRect(in, r.inputRate), 0))
        return rc;
    buffer.SetActiveArea(gCRect{0, 0, buffer.m_nWidth, buffer.m_nHeight});
    // The data belongs to the manager's input buffer, which the next LockInput resizes and
    // refills, so the pointer serves one continue call.
    r.inData = buffer.m_pData;
    r.inRowBytes = buffer.m_nRowBytes;
    r.inColumnBytes = int16_t(n * r.inPlaneBytes);
    return kErrNone;
}

// The plug-in writes straight into the layers' working image, one pixel of
// all its channels after another: any range of planes is served from the
// same layout, so every write stays inside the image.
int CPSFilter::LockOutput(int32_t channels)
{
    SFilterRunState& s = SFilterRunState::Get();
    FilterRecord& r = s.record;
    const VRect out = s.bigDocument.PluginUsing32BitCoordinates ? s.bigDocument.outRect32 : ToV(r.outRect);
    if (Empty(out)) {
        r.outData = nullptr;
        r.outRowBytes = r.outColumnBytes = 0;
        return kErrNone;
    }
    CImageBase* image = m_pTarget->m_pWorkingImage;
    const int32_t pixelBytes = image ? image->BitsPerPixel() / 8 : 0;
    // This also rejects a missing image: pixelBytes is then 0, and no plane number is below 0. The
    // image can therefore be used without a null test from here on.
    if (r.outLoPlane < 0 || r.outLoPlane > r.outHiPlane || r.outHiPlane >= std::min(channels, pixelBytes))
        return kErrBadParam;
    const int32_t w = m_pTarget->m_nWidth, h = m_pTarget->m_nHeight;
    // The row length below is computed from the target's width, so an image of another width would
    // put the rows in the wrong place.
    if (out.left < 0 || out.top < 0 || out.right > w || out.bottom > h || image->Width() != w)
        return kErrBadParam;
    uint8_t* pixels = LockedPixels(image);
    if (!pixels)
        return kErrOutOfMemory;
    r.outRowBytes = pixelBytes * w;
    r.outColumnBytes = int16_t(pixelBytes);
    // With 4 bytes per pixel and a width of 100, row 2, column 3 and plane 1 give 800 + 12 + 1 =
    // 813. The 64-bit products keep large images from overflowing.
    r.outData = pixels + int64_t(out.top) * r.outRowBytes + int64_t(out.left) * pixelBytes + r.outLoPlane;
    return kErrNone;
}

int CPSFilter::LockMask()
{
    SFilterRunState& s = SFilterRunState::Get();
    FilterRecord& r = s.record;
    const VRect mask = s.bigDocument.PluginUsing32BitCoordinates ? s.bigDocument.maskRect32 : ToV(r.maskRect);
    // A mask needs both a rectangle and a selection; without a selection the plug-in gets null
    // even if it asked for one.
    if (Empty(mask) || !m_pTarget->m_fSelectionPresent) {
        r.maskData = nullptr;
        r.maskRowBytes = 0;
        return kErrNone;
    }
    CPSFilterImageBuffer& buffer = m_pManager->MaskBuffer();
    if (const int rc = buffer.SetSize(mask.right - mask.left, mask.bottom - mask.top, 1, 1, 0))
        return rc;
    // The last argument asks the layers for the mask instead of the pixels, as one plane of one
    // byte per pixel.
    if (const int rc = Fill(buffer, m_pTarget->m_nLayerIndex, 0, 0, SourceRect(mask, r.maskRate), 1))
        return rc;
    buffer.SetActiveArea(gCRect{0, 0, buffer.m_nWidth, buffer.m_nHeight});
    r.maskData = buffer.m_pData;
    r.maskRowBytes = buffer.m_nRowBytes;
    return kErrNone;
}
