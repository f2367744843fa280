// Making stencils: rulers and image stencils placed over the view, and
// stencils cut from a layer's paint.
#include "stencils/CPV3FrisketManager.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "canvas/CCanvas.h"
#include "documents/CDocument.h"
#include "formats/gCImageIO.h"
#include "raster/CImNav8.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CStencilView.h"
#include "tools/CSelectionUtils.h"
#include "tools/CStrokeRecorder.h"
#include "widgets/CWidget.h"
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A new stencil of the canvas at the container's scale, deleted again
// unless it reached the widget tree.
class CUnplaced {
public:
    // The allocation does not throw, so a lack of memory shows as a null get(), which the callers
    // test before they use the stencil.
    CUnplaced(CCanvas* canvas, const CWidget* container) : m_pStencil(new (std::nothrow) CFrisketWidget)
    {
        if (!m_pStencil)
            return;
        // The canvas and the UI scale are set here, before a caller gives the stencil its image or
        // kind.
        m_pStencil->SetCanvas(canvas);
        if (container)
            m_pStencil->SetUIScale(container->UIScale(), 0);
    }
    ~CUnplaced()
    {
        // A stencil with a parent belongs to the widget tree, and deleting it here would leave the
        // tree with a dangling pointer. One without a parent has no other owner, so each early
        // return of a caller frees it.
        if (m_pStencil && !m_pStencil->Parent())
            delete m_pStencil;
    }
    // A copy would hold the same pointer, and both destructors could delete the stencil.
    CUnplaced(const CUnplaced&) = delete;
    CUnplaced& operator=(const CUnplaced&) = delete;
    CFrisketWidget* get() const { return m_pStencil; }
    // Leaves null behind, so the destructor does nothing afterwards.
    CFrisketWidget* release() { return std::exchange(m_pStencil, nullptr); }

private:
    CFrisketWidget* m_pStencil;
};

} // namespace

// Takes two draws, x first and then y. A draw of 0 gives the centre, and a draw r shifts the point
// by 0.3 r of the side: over a width of 1000 from 0, a draw of 1 gives 800.
gCRPoint CPV3FrisketManager::RandomPlace(const gCRect& area)
{
    m_Random.Step();
    const float r1 = m_Random.GetReal();
    m_Random.Step();
    const float r2 = m_Random.GetReal();
    return {float(area.left) + (0.5f + 0.3f * r1) * float(area.right - area.left),
            float(area.top) + (0.5f + 0.3f * r2) * float(area.bottom - area.top)};
}

CFrisketWidget* CPV3FrisketManager::CreateFrisket(std::unique_ptr<CImage8> mask, int32_t kind, int32_t mode,
                                                  gCPoint where, const gCString& name)
{
    CCanvas* canvas = Canvas();
    CWidget* container = Container();
    if (!canvas || !container)
        return nullptr;
    CUnplaced made(canvas, container);
    CFrisketWidget* stencil = made.get();
    if (!stencil)
        return nullptr;
    stencil->SetName(name);
    // Read now, because the mask is moved into the stencil on the next step and its size is still
    // needed for the scale.
    const gCPoint maskSize = mask ? gCPoint{mask->Width(), mask->Height()} : gCPoint{0, 0};
    // A mask takes precedence: kind counts only when there is none. On failure the guard deletes
    // the stencil.
    if ((mask ? stencil->SetImage(std::move(mask)) : stencil->SetType(kind)) != kErrNone)
        return nullptr;
    stencil->SetModeBase(mode);
    const CStencilView view(*canvas);
    const gCRect& window = view.WidgetRect();
    // A scale of zero or less counts as 1, since it is divided by below.
    const float u = container->UIScale() > 0 ? container->UIScale() : 1.0f;
    const float side = float(window.right - window.left + window.bottom - window.top) / u;
    // The sum of both sides is twice their mean, so a sixth of it is a third of the mean. A 1200
    // by 800 window at UI scale 1 gives 2000 / 6 = 333 at zoom 1 and 167 at zoom 2, so the stencil
    // looks equally large at either zoom.
    const float e = side * kNewStencilShare / view.Scale();
    float scale = 1.0f / view.Scale();
    // The longer side of the mask is fitted to e: a 1000 by 500 mask with e = 333 gets a scale of
    // 0.333. The UI scale divides both e and the mask's side, so it cancels out.
    if (stencil->Type() == CFrisketWidget::kKindImage)
        scale = e / (float(std::max(maskSize.x, maskSize.y)) / u);
    else if (stencil->Type() == CFrisketWidget::kKindRuler)
        (void)stencil->SetRulerLength(
            std::clamp(std::trunc(e * u * kRulerLengthFactor), kMinNewRuler, kMaxNewRuler), 0);
    // A -1 in either coordinate asks for a random place and wins over a -2 in the other, which
    // asks for the pointer's place.
    const bool random = where.x == -1 || where.y == -1;
    gCRPoint point = random ? RandomPlace(window) : gCRPoint{float(where.x), float(where.y)};
    if (!random && (where.x == -2 || where.y == -2))
        point = PointerInWindow();
    const gCRPoint at = view.WindowToCanvas(point);
    // Stencil positions count from the canvas's centre: on a 1000 by 800 canvas the point (700,
    // 300) becomes (200, -100).
    const gCRPoint position{at.x - float(canvas->Width()) / 2, at.y - float(canvas->Height()) / 2};
    if (AddFrisketToUI(stencil, scale, 0, position) != kErrNone)
        return nullptr;
    (void)made.release();
    // AddFrisketToUI appends to the list, so the new stencil is its last entry.
    const int32_t index = int32_t(m_aFriskets.size()) - 1;
    (void)SetUIData(kDataStencilAdded, &index, sizeof index);
    (void)SetBackboneData(kDataModified, nullptr, 0);
    return stencil;
}

int CPV3FrisketManager::AddFrisketToUI(CFrisketWidget* stencil, float scale, float rotation, gCRPoint position)
{
    CWidget* container = Container();
    if (!stencil || !container)
        return kErrBadParam;
    (void)MergeCurrentAndTempLayer();
    (void)stencil->SetScale(scale, 0, 0);
    (void)stencil->SetRotation(rotation, 0, 0);
    (void)stencil->SetOrigin(position, 0);
    // A stencil read from a block comes back shown or hidden as it was saved.
    const int32_t shown = stencil->LoadedVisible();
    stencil->SetShown(shown);
    stencil->SetVisibility(shown, 0);
    // The saved visibility has been applied by now. Back at 1, it no longer hides the stencil if
    // this step is run for it again.
    stencil->SetLoadedVisible(1);
    stencil->SetCanGetFocus(0);
    stencil->SetButtonDownL(&FriskClickProc, this);
    stencil->SetButtonDownR(&FriskRButtonProc, this);
    stencil->SetGesture(&GestureProc, this);
    stencil->EnableEvent(CWidget::kEventLeftButton | CWidget::kEventRightButton | CWidget::kEventGesture, 0);
    // The stencil is listed and knows its manager before it enters the tree. If the tree refuses
    // it, both are undone, so that the list keeps no pointer to a stencil the caller is about to
    // delete.
    m_aFriskets.push_back(stencil);
    stencil->SetManager(this);
    if (const int rc = container->AddChild(stencil, 0)) {
        stencil->SetManager(nullptr);
        m_aFriskets.pop_back();
        return rc;
    }
    // Without its shadow the stencil still shows and masks.
    (void)stencil->AttachShadow();
    if (const int rc = stencil->RebuildContents(1))
        return rc;
    if (const int rc = RemaskFrisket(stencil))
        return rc;
    stencil->MakeActive(0);
    container->PassRedraw();
    return kErrNone;
}

int CPV3FrisketManager::CreateFrisketFromLayerOrSelection(int32_t layer, int fromSelection,
                                                          CFrisketWidget** result)
{
    // Cleared first, so that it is null on every early return. Some of those return kErrNone, so a
    // caller has to test the result as well as the code.
    if (result)
        *result = nullptr;
    CCanvas* canvas = Canvas();
    if (!canvas || !canvas->CanvasWidget())
        return kErrNone;
    gCPoint origin{0, 0};
    // Both sources fill origin with the map's place on the canvas. The layer's map is released
    // from its own pointer so that both branches give a raw pointer, which map then owns.
    std::unique_ptr<CImage8> map(fromSelection ? CSelectionUtils::CreateAlphaMapFromSelection(canvas, kLayerMargin, origin)
                                               : canvas->LayerManager().CreateAlphaMapFromLayer(layer, kLayerMargin, origin)
                                                     .release());
    if (!map)
        return kErrNone;
    {
        CImNav8 nav(map.get());
        if (!nav.m_pData)
            return kErrOutOfMemory;
        // Full paint, 255, becomes 0, and the empty margin, 0, becomes 255.
        for (int32_t y = 0; y < nav.m_nHeight; ++y) {
            uint8_t* row = nav.Row(y);
            for (int32_t x = 0; x < nav.m_nWidth; ++x)
                row[x] = uint8_t(255 - row[x]);
        }
    }
    // Turns the map's corner into its centre's offset from the canvas's centre, less half a pixel.
    // A map 301 wide at x = 100 on a canvas 1000 wide gives 100 - 699 / 2 - 0.5 = -250. Dividing
    // as float keeps the half of an odd difference.
    const gCRPoint position{float(origin.x) - float(canvas->Width() - map->Width()) / 2 - 0.5f,
                            float(origin.y) - float(canvas->Height() - map->Height()) / 2 - 0.5f};
    CUnplaced made(canvas, Container());
    CFrisketWidget* stencil = made.get();
    if (!stencil)
        return kErrOutOfMemory;
    if (const int rc = stencil->SetImage(std::move(map)))
        return rc;
    // Scale 1 and no rotation keep the mask at the size of the paint it was made from.
    if (const int rc = AddFrisketToUI(stencil, 1.0f, 0, position))
        return rc;
    (void)made.release();
    if (result)
        *result = stencil;
    // The undo record is made only once the stencil is in place; -1 instead of a layer index marks
    // one made from the selection.
    if (CDocument* document = DocumentOf(stencil))
        (void)document->Undo().ProtectFrisketCreatedFromLayer(*stencil, fromSelection ? -1 : layer);
    MarkModified();
    ScriptAddedWithMask(*stencil);
    (void)SetUIData(kDataFromLayerMade, nullptr, 0);
    return kErrNone;
}

// The recording carries the mask itself, so that the replay makes the same
// stencil whatever the replayed layers hold, and later events find it by
// its id. A mask that cannot be encoded leaves the event out.
void CPV3FrisketManager::ScriptAddedWithMask(const CFrisketWidget& stencil)
{
    if (!Recorded(&stencil) || stencil.Levels().empty())
        return;
    gCMemFile png;
    gCString format;
    format = u"PNG";
    // Writing leaves the stream at its end, so it is rewound before ScriptAdded gets it.
    if (gCImageIO::WriteImage(png, stencil.Levels().front().get(), format, gCImageIO::m_sDefaultSaveParams) ==
            kErrNone &&
        png.Rewind() == kErrNone)
        ScriptAdded(stencil, &png);
}

int CPV3FrisketManager::LoadFrisketFromProjectFile(gCStream& stream, int64_t length)
{
    CUnplaced made(Canvas(), Container());
    CFrisketWidget* stencil = made.get();
    if (!stencil)
        return kErrOutOfMemory;
    if (const int rc = stencil->LoadData(stream, length))
        return rc;
    // What the block held is applied as it was saved, its visibility too.
    const float scale = stencil->Scale(), rotation = stencil->Rotation();
    // Read back from the loaded stencil because AddFrisketToUI sets scale, rotation and origin
    // from its arguments, and other values would overwrite the loaded ones.
    const gCRPoint position = stencil->Position();
    if (const int rc = AddFrisketToUI(stencil, scale, rotation, position))
        return rc;
    (void)made.release();
    (void)SetUIData(kDataListChanged, nullptr, 0);
    return kErrNone;
}

int CPV3FrisketManager::ProcessScriptLoadedFrisket(SFrisketEvent& e)
{
    // Stays 0 on every failure, so an id is given only for a stencil that was added.
    e.nGivenID = 0;
    const bool image = e.nType == CFrisketWidget::kKindImage;
    // The kind and the stream must agree: an image stencil without a stream is refused, and so is
    // a ruler with one. Kinds outside the range from image to circle are refused too.
    if (image != (e.pStream != nullptr) || e.nType < CFrisketWidget::kKindImage || e.nType > CFrisketWidget::kKindCircle)
        return kErrBadParam;
    CCanvas* canvas = Canvas();
    if (!canvas || !Container())
        return kErrInvalidObject;
    std::unique_ptr<CImage8> mask;
    if (image) {
        mask.reset(new (std::nothrow) CImage8);
        if (!mask)
            return kErrOutOfMemory;
        // An image that decodes but has no pixels counts as unreadable too.
        if (gCImageIO::ReadImage(*e.pStream, *mask, nullptr) != kErrNone || !mask->IsValid() || mask->Width() < 1 ||
            mask->Height() < 1)
            return kErrFileReadWrite;
    }
    CUnplaced made(canvas, Container());
    CFrisketWidget* stencil = made.get();
    if (!stencil)
        return kErrOutOfMemory;
    if (const int rc = image ? stencil->SetImage(std::move(mask)) : stencil->SetType(e.nType))
        return rc;
    // A mode out of range goes to the nearer end instead of failing the replay.
    stencil->SetModeBase(std::clamp(e.nMode, int32_t(CFrisketWidget::kModeMask), int32_t(CFrisketWidget::kModeGuide)));
    (void)stencil->SetPin(ScriptPlace(e.ptPin, {0, 0}), 0);
    // The finite test comes first because clamp would let a NaN through. The lower limit is asked
    // of the stencil itself, after its image or kind is set.
    const float scale = std::isfinite(e.rScale) ? std::clamp(e.rScale, stencil->MinScale(), CFrisketWidget::kMaxScale) : 1.0f;
    const float rotation = std::isfinite(e.rRotation) ? e.rRotation : 0.0f;
    if (const int rc = AddFrisketToUI(stencil, scale, rotation, ScriptOrigin(*stencil, e.ptLocation)))
        return rc;
    (void)made.release();
    // The new stencil keeps the id it was made with, which no other has.
    e.nGivenID = stencil->UniqueID();
    const int32_t index = int32_t(m_aFriskets.size()) - 1;
    (void)SetUIData(kDataStencilAdded, &index, sizeof index);
    if (CDocument* document = DocumentOf(stencil))
        (void)document->Undo().ProtectFrisketLoaded(*stencil);
    MarkModified();
    return kErrNone;
}
