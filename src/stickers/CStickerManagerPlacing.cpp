// Placing stickers on the active painting: a sticker of a sheet dropped at
// a point (or at a place the manager chooses), and a picture made into a
// sheet of its own and placed.
#include "stickers/CStickerManager.h"

#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/LayerMessageIDs.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "formats/gCImageIO.h"
#include "raster/CRandom.h"
#include "stickers/CStickerLayer.h"

#include "stickers/StickerScript.h"
#include <algorithm>

namespace {

// A marker rather than a position: DropSticker compares x with it exactly, so callers must set
// this very value, which a float holds without rounding.
constexpr float kChooseThePlace = -10000.0f;
// The largest size a newly placed sticker is drawn at.
constexpr float kLargestPlacedSize = 300.0f;
constexpr uint32_t kDataCollabLayerChanged = 0xff001285;
constexpr uint32_t kDataLayerChanged = 0xff000011;
constexpr uint32_t kDataAppSound = 0xff000024;
constexpr int64_t kSoundPictureBecameSticker = 6;

CStickerLayer* ActiveStickerLayer(CCanvas& canvas)
{
    // Null when the active layer is of another kind.
    return dynamic_cast<CStickerLayer*>(canvas.LayerManager().ActiveLayer());
}

// A place in the given fractions of the canvas, from two time-seeded draws.
gCRPoint RandomPlace(const CCanvas& canvas, float x0, float xSpan, float y0, float ySpan)
{
    CRandom random;
    random.Randomize();
    const float r1 = random.GetReal();
    const float r2 = random.GetReal();
    // Each draw picks a spot between the start and start plus span: with 0.7 and 0.25, a canvas
    // 1000 wide gives an x from 700 to about 950.
    return gCRPoint{float(canvas.Width()) * (x0 + xSpan * r1), float(canvas.Height()) * (y0 + ySpan * r2)};
}

void SetShadow(CStickerInstance::Param& param, bool fShadow)
{
    // The top byte is the opacity, so this is black at about half strength, and 0 means no shadow.
    param.m_nShadowColour = fShadow ? 0x80000000u : 0u;
    param.m_rShadowBlur = fShadow ? 4.0f : 0.0f;
    param.m_ptShadowOffset = fShadow ? gCPoint{2, 2} : gCPoint{0, 0};
}

float PlacedSize(const CStickerSheet& sheet)
{
    const gCPoint largest = sheet.LargestSticker();
    // The longer side counts, up to the limit: a largest sticker of 500 by 200 is placed at 300,
    // one of 120 by 80 at 120.
    return std::min(float(std::max(largest.x, largest.y)), kLargestPlacedSize);
}

// A sticker layer is active: the active one, or a new one above it.
CStickerLayer* StickerLayerFor(CCanvas& canvas, int& rc)
{
    rc = kErrNone;
    if (CStickerLayer* layer = ActiveStickerLayer(canvas))
        return layer;
    // The new layer is not returned by the message, so it is looked up as the active one
    // afterwards. If that fails, rc is set, so a null result always comes with an error.
    rc = gCCmdTarget::SetBackboneData(int(kLayerMsgAdd), nullptr, CLayerBase::kSticker);
    CStickerLayer* layer = rc ? nullptr : ActiveStickerLayer(canvas);
    if (!rc && !layer)
        rc = kErrOutOfMemory;
    return layer;
}

} // namespace

// Adds the sticker, then announces the layer change, redraws, and reports the change of the
// painting. An early return skips the steps after it, but the sticker added by then stays.
int CStickerManager::PlaceOnLayer(CCanvas& canvas, CStickerLayer& layer, const CStickerInstance::Param& param)
{
    gCRect changed;
    if (const int rc = layer.AddStickerInstance(param, changed, 1))
        return rc;
    (void)SetBackboneData(int(kDataCollabLayerChanged), nullptr, 0);
    if (!changed.IsEmpty()) {
        // A canvas without a widget has nothing to redraw, which counts as success.
        if (const int rc = canvas.CanvasWidget() ? canvas.InvalidateAndRender(changed, 1) : int(kErrNone))
            return rc;
    }
    return SetBackboneData(int(kDataLayerChanged), &canvas, canvas.LayerManager().ClampedActiveIndex());
}

int CStickerManager::DropSticker(CStickerDropInfo& info)
{
    EnsureScanned();
    // One nonzero byte makes the ID the request, and the index is then not checked against the
    // library; without an ID the index must lie within it.
    const bool fByID = std::any_of(info.m_ID.begin(), info.m_ID.end(), [](uint8_t b) { return b != 0; });
    if (!fByID && (info.m_nSheetIndex < 0 || info.m_nSheetIndex >= LibraryCount()))
        return kErrBadParam;
    CStickerSheet* sheet = Requested(info.m_nSheetIndex, info.m_ID);
    if (!sheet)
        return kErrBadParam;
    // Loaded before a layer is asked for, so a sheet that fails to load does not leave an empty
    // new layer behind.
    if (const int rc = sheet->LoadSheet())
        return rc;
    CDocument* document = CDocumentManager::RegisteredActive();
    if (!document)
        return kErrBadParam;
    CCanvas& canvas = document->Canvas();
    int rc = kErrNone;
    CStickerLayer* layer = StickerLayerFor(canvas, rc);
    if (!layer)
        return rc;
    CStickerInstance::Param param;
    param.m_pSheet = sheet;
    param.m_nStickerIndex = info.m_nStickerIndex;
    param.m_rSize = PlacedSize(*sheet);
    // Only a given place brings its own scale and angle; for a chosen place both keep Param's
    // defaults.
    if (info.m_ptOrigin.x != kChooseThePlace) {
        param.m_ptOrigin = info.m_ptOrigin;
        param.m_rScale = info.m_rScale;
        param.m_rAngle = info.m_rRotation;
    } else {
        // The chosen place is also written back to info, so the caller learns where the sticker
        // went.
        info.m_ptOrigin = param.m_ptOrigin = RandomPlace(canvas, 0.7f, 0.25f, 0.2f, 0.25f);
    }
    SetShadow(param, info.m_fShadow != 0);
    // The sheet joins the document's pool before a sticker refers to it; if that fails, nothing is
    // placed.
    if ((rc = AddStickerSheetToDocumentPool(sheet, document)))
        return rc;
    if ((rc = PlaceOnLayer(canvas, *layer, param)))
        return rc;
    // Noted only after the placing succeeded, with the place and scale actually used rather than
    // those requested.
    stickerscript::Added(sheet->ID(), info.m_nStickerIndex, param.m_ptOrigin, param.m_rScale, param.m_rAngle,
                         info.m_fShadow);
    return kErrNone;
}

int CStickerManager::LoadImageAsSticker(gCStream& stream, CDocument* document)
{
    // The stream is tested first, so data that is no image ends with a file error before any
    // decoding.
    if (!gCImageIO::IsImage(stream))
        return kErrFileReadWrite;
    auto image = std::make_unique<CImage>();
    if (const int rc = gCImageIO::ReadImage(stream, *image, nullptr))
        return rc;
    return LoadImageAsSticker(std::move(image), document);
}

int CStickerManager::LoadImageAsSticker(std::unique_ptr<CImage> image, CDocument* document)
{
    if (!image || image->Width() <= 0 || image->Height() <= 0 || !document)
        return kErrOutOfMemory;
    auto made = std::make_unique<CStickerSheet>();
    // The picture is given up with this call, so this function no longer frees it.
    if (const int rc = made->CreateSheetFromImage(image.release()))
        return rc;
    // The sheet is in no library, so the manager keeps it alive; the raw pointer is used from here
    // on.
    CStickerSheet* sheet = Hold(std::move(made));
    if (const int rc = AddStickerSheetToDocumentPool(sheet, document))
        return rc;
    // Always asks for a new layer, where DropSticker would reuse an active sticker layer.
    if (const int rc = SetBackboneData(int(kLayerMsgAdd), nullptr, CLayerBase::kSticker))
        return rc;
    (void)SetUIData(int(kDataAppSound), nullptr, kSoundPictureBecameSticker);
    CCanvas& canvas = document->Canvas();
    CStickerLayer* layer = ActiveStickerLayer(canvas);
    if (!layer)
        return kErrOutOfMemory;
    CStickerInstance::Param param;
    param.m_pSheet = sheet;
    param.m_ptOrigin = RandomPlace(canvas, 0.2f, 0.2f, 0.4f, 0.2f);
    param.m_rSize = PlacedSize(*sheet);
    SetShadow(param, true);
    return PlaceOnLayer(canvas, *layer, param);
}

int CStickerManager::TransformNewest()
{
    CDocument* document = CDocumentManager::RegisteredActive();
    CStickerLayer* layer = document ? ActiveStickerLayer(document->Canvas()) : nullptr;
    // New stickers are expected last, so the newest has the index one below the count: 2 when
    // there are three.
    return layer ? layer->SetXFormOverlay(layer->StickerCount() - 1) : int(kErrOutOfMemory);
}
