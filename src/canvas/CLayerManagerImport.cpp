// New layers from outside: an image imported as a layer above the active
// entry, and a saved layer record pasted as one. Both either leave a whole
// new layer in the list or leave the list as it was.
#include <cmath>
#include <cstring>

#include "app/AppStrings.h"
#include "base/CMemBlock.h"
#include "base/gCMemFile.h"
#include "base/gCProgress.h"
#include "base/gRound.h"
#include "canvas/CCanvas.h"
#include "canvas/CImportScaleSource.h"
#include "canvas/CLayerLoadContext.h"
#include "canvas/CLayerManager.h"
#include "canvas/CLayerManagerOps.h"
#include "canvas/LayerMessageHelpers.h"
#include "cells/CDynamicRenderer.h"
#include "cells/CPV3Renderer.h"
#include "raster/CImage.h"
#include "widgets/CWidget.h"

namespace {

// The string table's word for a new layer.
constexpr uint32_t kNewLayerWordID = 3000000294u;

// Deletes an imported image when the import ends, unless a resource pool
// owns it.
struct SImageRelease {
    CImage* m_pImage;
    ~SImageRelease()
    {
        // A null image is let through, so the guard can be set up before the pointer has been
        // checked.
        if (m_pImage && !m_pImage->IsPooled())
            delete m_pImage;
    }
};

// The size of an imported layer: the image's, times a playing script's
// global scale. Scripts are shared files, so the result must stay inside
// what the program accepts of any image from outside: 17 otherwise.
int ImportSize(const CImage& image, gCPoint& size)
{
    const gCRPoint scale = CImportScaleSource::CurrentScale();
    size = gCPoint{image.Width(), image.Height()};
    // A scale of exactly 1 on both axes skips the float arithmetic, so the image's own size is
    // kept exactly. Otherwise each axis scales by itself: 400 x 300 at 0.5 and 2 becomes 200 x
    // 600.
    if (scale.x != 1.0f || scale.y != 1.0f) {
        const float w = float(size.x) * scale.x, h = float(size.y) * scale.y;
        // A NaN or an infinity has no integer to round to, so it is turned away before RoundToInt.
        if (!std::isfinite(w) || !std::isfinite(h))
            return kErrInvalidFile;
        size = gCPoint{RoundToInt(w), RoundToInt(h)};
    }
    // A strong reduction can round a side to 0, as 400 times 0.001 does, hence the lower bound.
    // The area is multiplied in 64 bits, so two sides that pass on their own cannot overflow the
    // product.
    const bool fits = size.x >= 1 && size.y >= 1 && size.x <= CCanvas::kMaxSide && size.y <= CCanvas::kMaxSide &&
                      int64_t(size.x) * int64_t(size.y) <= CImageBase::kMaxReadPixels;
    return fits ? kErrNone : kErrInvalidFile;
}

// GetLayerActiveArea's answer for a layer without paint.
// Sets the foreign-record limits while a pasted record is read.
class CForeignRecordScope {
public:
    // The limits are static members, shared by whatever reads a layer while the scope lives. A
    // side is at least 1, so an empty canvas never gives 0, the value that stands outside a scope.
    explicit CForeignRecordScope(gCPoint canvas)
    {
        CLayerLoadContext::m_nForeignMaxWidth = std::max(canvas.x, 1);
        CLayerLoadContext::m_nForeignMaxHeight = std::max(canvas.y, 1);
    }
    // The limits go back to 0 and not to earlier values, so one scope must not be opened inside
    // another.
    ~CForeignRecordScope() { CLayerLoadContext::m_nForeignMaxWidth = CLayerLoadContext::m_nForeignMaxHeight = 0; }
    CForeignRecordScope(const CForeignRecordScope&) = delete;
    CForeignRecordScope& operator=(const CForeignRecordScope&) = delete;
};

// One coordinate of the pasted layer's display offset: the half pixel that
// centring a layer of that size on the canvas leaves.
float HalfPixel(int32_t layerSide, int32_t canvasSide, float offset)
{
    // Layer side 101 on canvas side 200 with offset 0 gives 50.5 + 100 = 150.5, times 256 is
    // 38528, remainder 128: the answer is 0.5. Layer side 100 gives 150, remainder 0: the answer
    // is 0. Rounding to 1/256 first keeps small float errors from counting as a fraction.
    const float position = float(layerSide) * 0.5f + float(canvasSide) * 0.5f + offset;
    return RoundToInt(position * 256.0f) % 256 != 0 ? 0.5f : 0.0f;
}

} // namespace

// Appends the bytes to the sink and returns how many went in. A null pointer or a count of 0 or
// less leaves the sink as it was and returns 0.
int64_t CLayerManager::PPutBytes(std::vector<uint8_t>& sink, const void* bytes, int64_t count)
{
    if (!bytes || count <= 0)
        return 0;
    const auto* p = static_cast<const uint8_t*>(bytes);
    sink.insert(sink.end(), p, p + count);
    return count;
}

// Takes the entry over; when the index is refused, the entry is destroyed on return. An index
// equal to LayerCount() appends. Entries from the index upwards move up by one, but m_nActiveLayer
// is not adjusted here, so callers set it themselves.
int CLayerManager::InsertEntry(int32_t index, std::unique_ptr<CLayerBase> entry)
{
    if (!entry || index < 0 || index > LayerCount())
        return kErrOutOfMemory;
    m_aLayers.insert(m_aLayers.begin() + index, std::move(entry));
    return kErrNone;
}

// The new layer goes into the list empty and becomes active first, because LoadPaintImage paints
// into the active entry. A failure after that point is undone by taking the entry out again.
int CLayerManager::ImportImageToLayer(CImage* image)
{
    // Stands before the first check, so every return releases the image. The caller must not use
    // an image outside a pool after this call.
    SImageRelease release{image};
    if (!image || !image->IsValid() || image->Width() <= 0 || image->Height() <= 0)
        return kErrBadParam;
    gCPoint size;
    if (const int rc = ImportSize(*image, size))
        return rc;
    // Committed while the user's own entry is still the active one.
    CommitPendingStencilEdit();
    m_nTransformReturnLayer = ClampIndex(m_nActiveLayer);
    // Until InsertEntry the layer belongs only to this pointer, so a failing SetSize discards it
    // without touching the list.
    auto layer = std::make_unique<CLayer>();
    layer->SetLayerEffectCanvas(m_pCanvas);
    if (const int rc = layer->SetSize(uint32_t(size.x), uint32_t(size.y)))
        return rc;
    layer->m_nLayerType = CLayerBase::kPaint;
    // A paint layer below passes on its paper. The result of SetPaperTexture is dropped, so a
    // texture that cannot be set does not stop the import.
    if (const auto* below = dynamic_cast<const CLayer*>(Layer(m_nTransformReturnLayer));
        below && below->LayerType() == CLayerBase::kPaint) {
        (void)layer->SetPaperTexture(below->m_pPaperTexture.get());
        layer->m_rPaperDepth = below->m_rPaperDepth;
        layer->m_rPaperScale = below->m_rPaperScale;
    }
    // A resource name is used as it stands, even if another layer has it; only the made-up name
    // goes through CreateUniqueLayerName.
    layer->m_sName = !image->ResourceName().IsEmpty()
                         ? image->ResourceName()
                         : CreateUniqueLayerName(WithNumber(AppString(kNewLayerWordID), 1), 0);
    const int32_t at = m_nTransformReturnLayer + 1;
    if (const int rc = InsertEntry(at, std::move(layer)))
        return rc;
    const int32_t active = m_nActiveLayer;
    m_nActiveLayer = at;
    if (CDynamicRenderer* dynamic = DynamicRenderer())
        dynamic->ResetDynamicRenderer();
    // Without a scale the layer has the image's size, and LoadPaintImage copies the pixels
    // whatever the mode. A 400 x 300 image at scale 2 gets an 800 x 600 layer and is stretched
    // over it.
    const bool scaled = size.x != image->Width() || size.y != image->Height();
    int rc = LoadPaintImage(image, scaled ? kPlaceStretch : kPlaceCentre, 0);
    // An image that leaves no paint is treated as a failure too, so that it takes the same way
    // back.
    if (rc == kErrNone && NothingPainted(static_cast<CLayer*>(Layer(at))->GetLayerActiveArea(nullptr)))
        rc = kErrHandled;
    if (rc) {
        // No half-built or empty layer stays behind, and the active entry
        // is the one the user had.
        RemoveEntry(at);
        m_nActiveLayer = active;
        RebuildLayerGroupInfo();
    }
    return rc;
}

// Peeks at the record's tag to choose the class of layer, then lets that layer read the record.
// Returns null with rc set on failure.
std::unique_ptr<CLayerBase> CLayerManager::ReadImportedLayer(gCStream& stream, int64_t length, int& rc)
{
    unsigned int tag = 0;
    const int64_t start = stream.GetFilePos();
    // The tag belongs to the record, so the stream goes back to the start before LoadLayerData
    // reads it.
    if ((rc = stream.ReadUint32(tag)) || (rc = stream.SetFilePos(start)))
        return nullptr;
    const int32_t type = CLayerBase::LayerTypeOfRecordTag(tag);
    // Only text and sticker records keep their kind. Whatever else the tag says becomes a paint
    // layer, so a paste cannot put a group marker into the list.
    std::unique_ptr<CLayerBase> layer = MakeLayer(type == CLayerBase::kText || type == CLayerBase::kSticker
                                                      ? type
                                                      : int32_t(CLayerBase::kPaint));
    layer->m_nLayerType = type == CLayerBase::kText || type == CLayerBase::kSticker ? type : CLayerBase::kPaint;
    if (layer->m_nLayerType != CLayerBase::kPaint &&
        (rc = layer->SetSize(uint32_t(PaperCanvasSize().x), uint32_t(PaperCanvasSize().y))))
        return nullptr;
    layer->SetLayerEffectCanvas(m_pCanvas);
    // Kept aside because loading may overwrite both fields.
    const uint32_t uid = layer->m_nUID;
    const int32_t kind = layer->m_nLayerType;
    // The bar counts in int, so a longer length is capped at INT32_MAX.
    gCProgress progress(int(std::min<int64_t>(length, INT32_MAX)), gCString(), gCProgress::kBar);
    {
        CForeignRecordScope foreign(PaperCanvasSize());
        rc = layer->LoadLayerData(stream, length, &progress);
    }
    // The record names neither the entry's kind nor its UID: a pasted layer
    // is a new one.
    layer->m_nLayerType = kind;
    layer->m_nUID = uid;
    CLayerBase::NoteLoadedUID(uid);
    return rc ? nullptr : std::move(layer);
}

// The layer is read, checked, named and given its thumbnail while still outside the list. Each
// failure up to the insertion therefore only destroys the layer.
int CLayerManager::BuildNewLayerFromImportedData(const void* record, int64_t length)
{
    if (!record || length <= 0)
        return kErrInvalidFile;
    gCOSMemBlock bytes;
    bytes.m_pData = static_cast<unsigned char*>(const_cast<void*>(record));
    bytes.m_nCount = uint64_t(length);
    gCMemFile stream(&bytes);
    m_nTransformReturnLayer = ClampIndex(m_nActiveLayer);
    AnnounceDocumentChange(this);
    int rc = kErrNone;
    std::unique_ptr<CLayerBase> layer = ReadImportedLayer(stream, length, rc);
    if (!layer)
        return rc;
    auto* paint = dynamic_cast<CLayer*>(layer.get());
    if (!paint || NothingPainted(paint->GetLayerActiveArea(nullptr)))
        return kErrHandled;
    // A layer that covers the whole canvas needs no offset, so one that came with the record is
    // dropped.
    if (paint->Size().x == PaperCanvasSize().x && paint->Size().y == PaperCanvasSize().y)
        paint->m_ptContentOffset = gCRPoint{};
    (void)paint->SetThumbnailSize(CLayerBase::m_szDefaultThumbnailSize.x, CLayerBase::m_szDefaultThumbnailSize.y);
    paint->m_sName = CreateUniqueLayerName(paint->m_sName, 0);
    if ((rc = paint->RebuildThumbnail()))
        return rc;
    const int32_t at = m_nTransformReturnLayer + 1;
    // The list now owns the layer, but the object itself has not moved, so paint stays valid
    // below.
    if (InsertEntry(at, std::move(layer)))
        return kErrOutOfMemory;
    RebuildLayerGroupInfo();
    // Must be set before ShowPastedLayer, which previews the active entry.
    m_nActiveLayer = at;
    return ShowPastedLayer(*paint);
}

int CLayerManager::ShowPastedLayer(CLayerBase& layer)
{
    CDynamicRenderer* dynamic = DynamicRenderer();
    if (!dynamic || !m_pCanvas)
        return kErrNone;
    dynamic->ResetDynamicRenderer();
    // The bytes hold four corners followed by the source rectangle. They are copied out because a
    // byte array cannot be read as points directly.
    if (layer.m_fHasPerspectiveDistortion) {
        gCRPoint corners[4];
        gCRRect source;
        std::memcpy(corners, layer.m_PerspectiveDistortion.m_aBytes, sizeof corners);
        std::memcpy(&source, layer.m_PerspectiveDistortion.m_aBytes + sizeof corners, sizeof source);
        dynamic->CreatePerspectiveSourceDistortion(corners, source);
    }
    const gCPoint canvas = PaperCanvasSize();
    const gCRPoint content = layer.m_ptContentOffset;
    gCRPoint half{HalfPixel(layer.Width(), canvas.x, content.x), HalfPixel(layer.Height(), canvas.y, content.y)};
    // An offset of more than half the canvas on either axis is dropped on both, leaving only the
    // half pixels. With layer side 101 and canvas side 200, an offset of 30 shows at 30.5, while
    // 120 is past 100 and shows at 0.5.
    const bool far = std::fabs(content.x) > float(canvas.x) * 0.5f || std::fabs(content.y) > float(canvas.y) * 0.5f;
    const gCRPoint offset = far ? half : gCRPoint{content.x + half.x, content.y + half.y};
    dynamic->m_fWholeLayer = 1;
    int rc = m_pCanvas->PreviewTransform(m_nActiveLayer, [offset](CDynamicTransformInfo& t) {
        if (offset.x != 0 || offset.y != 0)
            t.m_rOffsetX = offset.x, t.m_rOffsetY = offset.y;
    });
    // A hidden layer gets no open transform: it is ended at once.
    if (!layer.m_fEffectivelyVisible)
        (void)SetBackboneData(CLayer::kDataEndTransform, this, 1);
    if (CWidget* widget = m_pCanvas->CanvasWidget())
        widget->PassRedraw();
    return rc;
}
