// The adjustment panes' common work: opening on a layer, the saved cells
// that keep the unselected parts, adjusting one rectangle into the preview
// layer or the layer, and the accept and cancel roads.
#include "filters/CAdjustmentDlgBase.h"
#include "base/ErrorCodes.h"
#include "base/gCMemFile.h"
#include "base/gCProgress.h"
#include "canvas/CCanvas.h"
#include "canvas/CCanvasRenderSource.h"
#include "canvas/CLayer.h"
#include "cells/CPV3Renderer.h"
#include "documents/CHFMUndoManager.h"
#include "filters/CAdjustmentScriptLine.h"
#include "filters/CellAccess.h"
#include "tools/CSelectionUtils.h"
#include "tools/CStrokeRecorder.h"
#include "ui/CPV3YesNoDialog.h"
#include "ui/CPV5SampleControl.h"
#include "ui/CPV3YesNoDialogSetup.h"
#include "ui/DocumentBus.h"
#include "ui/ZER3AVAzoride.h"
#include "app/AppStrings.h"
#include <algorithm>
#include <new>

namespace {

// The common part of two rectangles. When they do not meet, right ends up at or below left, or
// bottom at or below top, so loops over the result do not run.
gCRect Clipped(const gCRect& r, const gCRect& to)
{
    return gCRect{std::max(r.left, to.left), std::max(r.top, to.top), std::min(r.right, to.right),
                  std::min(r.bottom, to.bottom)};
}

} // namespace

CAdjustmentDlgBase::CAdjustmentDlgBase()
{
    m_fModal = 1;
    m_fOKCancel = 1;
    // The parameters survive between openings, and an apply id or a redo
    // finds the pane that was shown.
    m_fDestroyOnHide = 0;
    // Its menu shows the layer alone in the preview.
    m_fTitlebarMenu = 1;
}

CAdjustmentDlgBase::~CAdjustmentDlgBase() = default;

CCanvas* CAdjustmentDlgBase::ActiveCanvas() const
{
    return DocumentBus::ActiveCanvas();
}

// Shrinks rect in place, even when the answer is false because nothing of it lies on the layer.
bool CAdjustmentDlgBase::ClipToLayer(gCRect& rect, const CLayer& layer)
{
    rect = Clipped(rect, gCRect{0, 0, layer.Width(), layer.Height()});
    return !rect.IsEmpty();
}

// Looks the layer up by index at each call, so a layer converted or exchanged in the meantime is
// seen. Null without a canvas, without a layer at the index, or for a layer that is not paint.
CLayer* CAdjustmentDlgBase::AdjustedPaintLayer() const
{
    CCanvas* canvas = ActiveCanvas();
    CLayerBase* layer = canvas ? canvas->LayerManager().Layer(m_nLayerIndex) : nullptr;
    return layer && layer->LayerType() == CLayerBase::kPaint ? dynamic_cast<CLayer*>(layer) : nullptr;
}

// Frees what can be made again on demand: the saved cells by SaveCells, the layer image by
// MakeLayerImage, the preview layer by MakePreviewLayer. The adjusted rectangle and the layer
// index stay.
void CAdjustmentDlgBase::DiscardWorkingData()
{
    m_pSavedCells.reset();
    m_pLayerImage.reset();
    m_pPreviewLayer.reset();
}

// The layer must not be null. A layer both hidden and locked gets just the hidden notice, as that
// test comes first.
bool CAdjustmentDlgBase::LayerOpenForShow(CLayerBase* layer)
{
    if (!layer->m_fVisible) {
        (void)SetUIData(kDataLayerHidden, nullptr, 0);
        return false;
    }
    if (!layer->CanBeChanged()) {
        (void)SetUIData(kDataLayerLocked, nullptr, 0);
        return false;
    }
    return true;
}

// Decides whether the pane can open on the layer whose index is value; kErrHandled means it
// cannot, with the user told or asked where there is a layer. Visibility and lock are tested
// before the kind, so a hidden text layer is not offered for conversion.
int CAdjustmentDlgBase::PrepareCommonShow(int64_t value, int startAdjustment)
{
    m_nLayerIndex = int32_t(value);
    CCanvas* canvas = ActiveCanvas();
    CLayerBase* layer = canvas ? canvas->LayerManager().Layer(m_nLayerIndex) : nullptr;
    if (!layer)
        return kErrHandled;
    if (!LayerOpenForShow(layer))
        return kErrHandled;
    // This opening ends with the question. The answer comes back through ProcessLocalData, which
    // converts the layer and opens the pane anew.
    if (layer->LayerType() != CLayerBase::kPaint) {
        (void)QueryForRasterize();
        return kErrHandled;
    }
    const gCRect active = static_cast<CLayer*>(layer)->GetLayerActiveArea(
        canvas->m_fHasSelectionMask ? canvas->MaskImage() : nullptr);
    // All four sides at -1 together mark an area with nothing in it.
    if (active.left == -1 && active.top == -1 && active.right == -1 && active.bottom == -1) {
        (void)SetUIData(kDataLayerNothingToAdjust, nullptr, 0);
        return kErrHandled;
    }
    (void)PreparePreviewForShow();
    (void)PrepareSlidersForShow();
    // Comes last because PreparePreviewForShow sets the preview state to kFinished and drops the
    // working layers.
    if (startAdjustment)
        (void)StartAdjustment();
    return kErrNone;
}

int CAdjustmentDlgBase::QueryForRasterize()
{
    gCString message = AppString(kStrRasterizeQuestion);
    message.Replace(TextOf(u"@"), TextOf(u"\n"));
    // The setup lives on this stack frame and travels as an address, so the receiver may use it
    // during the call but must not keep it.
    CPV3YesNoDialogSetup setup(kRasterizeRequest, gCPoint{-1, -1}, message, gCString(), int(kStrOK), int(kStrCancel),
                               -1, 0);
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return ui ? ui->ExecuteCommand(kCmdShowYesNoDialog, int64_t(intptr_t(&setup)), this, ECommandOrigin::kUser)
              : int(kErrNone);
}

// Copies the layer's cells inside m_rectAdjust, which must be set before, into a map with its own
// origin. With left 100 and top 40, layer cell (103, 42) is stored at (3, 2).
int CAdjustmentDlgBase::SaveCells(CLayer& layer)
{
    if (!m_pSavedCells)
        m_pSavedCells.reset(new (std::nothrow) CPaintCellMap);
    const gCRect& a = m_rectAdjust;
    if (!m_pSavedCells || m_pSavedCells->SetSize(a.right - a.left, a.bottom - a.top) != kErrNone) {
        m_pSavedCells.reset();
        return kErrOutOfMemory;
    }
    // The map may be left from an earlier call, and the empty cells skipped below count on finding
    // it blank.
    m_pSavedCells->Zero();
    for (int32_t y = a.top; y < a.bottom; ++y)
        for (int32_t x = a.left; x < a.right; ++x) {
            const CPaintCell cell = cellaccess::Read(layer.m_Cells, x, y);
            if (cell.IsEmpty())
                continue;
            CPaintCell* saved = cellaccess::At(*m_pSavedCells, x - a.left, y - a.top, 1);
            if (!saved)
                return kErrOutOfMemory;
            *saved = cell;
        }
    return kErrNone;
}

// Resets the preview and fixes m_rectAdjust for the run: the selection's extents clipped to the
// canvas, or the whole canvas when nothing is selected.
int CAdjustmentDlgBase::PreparePreviewForShow()
{
    m_nPreviewState = kFinished;
    m_pLayerImage.reset();
    m_pPreviewLayer.reset();
    CCanvas* canvas = ActiveCanvas();
    if (!canvas)
        return kErrNone;
    const gCRect whole{0, 0, canvas->Width(), canvas->Height()};
    const gCRect extents = canvas->m_fHasSelectionMask ? CSelectionUtils::SelectionExtents(canvas, 0) : gCRect{};
    if (extents.IsEmpty()) {
        // Without saved cells ApplySelectionMerge does nothing, which is right when the whole
        // canvas is adjusted.
        m_pSavedCells.reset();
        m_rectAdjust = whole;
    } else {
        m_rectAdjust = Clipped(extents, whole);
        CLayer* paint = AdjustedPaintLayer();
        if (!paint)
            return kErrNone;
        if (const int rc = SaveCells(*paint))
            return rc;
    }
    return SetPreviewBlank();
}

// Renders the layer by itself at canvas size. The member is set at the very end, so a failed
// render leaves it null and the next AdjustLayerRect tries again.
int CAdjustmentDlgBase::MakeLayerImage(CCanvas& canvas)
{
    gCProgress progress(100, gCString(), 1);
    auto image = std::unique_ptr<CImage>(new (std::nothrow) CImage);
    if (!image || image->Create(canvas.Width(), canvas.Height()) != kErrNone || !image->IsValid())
        return kErrOutOfMemory;
    canvas.ResetInvLut();
    if (CPV3Renderer* renderer = canvas.Renderer()) {
        CPV3Renderer::SRenderArgs args;
        args.m_fFull = 1;
        // A layer index as selector draws that layer alone, the same choice that thisLayerOnly
        // makes for the preview.
        args.m_nSelector = m_nLayerIndex;
        if (const int rc = renderer->Render(image.get(), canvas.RenderSource(), args))
            return rc;
    }
    m_pLayerImage = std::move(image);
    return kErrNone;
}

int CAdjustmentDlgBase::AdjustLayerRect(gCRect rect, int preview, int thisLayerOnly)
{
    CCanvas* canvas = ActiveCanvas();
    CLayer* layer = AdjustedPaintLayer();
    if (!canvas || !layer)
        return kErrNone;
    // The rectangle grows by one pixel on each side, but not past the adjusted area: with that
    // area starting at 0, a span of 0 to 64 becomes 0 to 65.
    rect = Clipped(gCRect{rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1}, m_rectAdjust);
    if (rect.IsEmpty())
        return kErrNone;
    // Rendered once and kept for later tiles. It must happen before AdjustPreviewRect puts the
    // preview layer in the list, or the image would show that layer instead.
    if (m_fUseLayerImage && !m_pLayerImage)
        if (const int rc = MakeLayerImage(*canvas))
            return rc;
    return preview ? AdjustPreviewRect(*canvas, *layer, rect, thisLayerOnly) : AdjustFinalRect(*canvas, *layer, rect);
}

// Builds a layer of the same size and gives it the original's properties by writing them to a
// memory file and loading them back.
int CAdjustmentDlgBase::MakePreviewLayer(CCanvas& canvas, CLayer& layer)
{
    gCProgress progress(100, gCString(), 2);
    auto preview = std::unique_ptr<CLayer>(new (std::nothrow) CLayer);
    if (!preview)
        return kErrOutOfMemory;
    preview->SetLayerEffectCanvas(&canvas);
    if (const int rc = preview->SetSize(uint32_t(layer.Width()), uint32_t(layer.Height())))
        return rc;
    gCMemFile properties;
    if (const int rc = layer.PersistLayerPropertyUndoData(properties))
        return rc;
    const int64_t size = properties.GetSize();
    // Writing left the position at the end, so the file is rewound before the load reads its size
    // bytes from the start.
    if (const int rc = properties.SetFilePos(0))
        return rc;
    if (const int rc = preview->LoadLayerData(properties, size, nullptr))
        return rc;
    m_pPreviewLayer = std::move(preview);
    return kErrNone;
}

// The preview layer stands in the list for the layer while the tile is
// adjusted into it and the canvas image renders it; then the layer goes
// back and the preview layer is emptied, holding at most one tile.
int CAdjustmentDlgBase::AdjustPreviewRect(CCanvas& canvas, CLayer& layer, const gCRect& rect, int thisLayerOnly)
{
    if (!m_pPreviewLayer)
        if (const int rc = MakePreviewLayer(canvas, layer))
            return rc;
    CLayerManager& layers = canvas.LayerManager();
    // The raw pointer is taken before the move below empties m_pPreviewLayer.
    CLayer* preview = m_pPreviewLayer.get();
    // From here until the second exchange this local is the sole owner of the real layer. An early
    // return would destroy it and leave the preview layer in the document, so errors are carried
    // in rc instead.
    std::unique_ptr<CLayerBase> real = layers.ExchangeLayer(m_nLayerIndex, std::move(m_pPreviewLayer));
    int rc = DoAdjustment(preview, &layer, rect, 1);
    if (rc == kErrNone)
        rc = ApplySelectionMerge(preview, rect);
    if (rc == kErrNone && canvas.Renderer() && canvas.CanvasImage()) {
        canvas.ResetInvLut();
        // The canvas image can have other bounds than the adjusted area, so the part to draw is
        // clipped to it.
        gCRect shown = Clipped(rect, gCRect{0, 0, canvas.CanvasImage()->Width(), canvas.CanvasImage()->Height()});
        if (!shown.IsEmpty()) {
            canvas.AddRenderInvalidationArea(shown);
            CPV3Renderer::SRenderArgs args;
            args.m_fFull = 0;
            args.m_nSelector = thisLayerOnly ? m_nLayerIndex : CPV3Renderer::kAllWithChecker;
            rc = canvas.Renderer()->Render(canvas.CanvasImage(), canvas.RenderSource(), args);
        }
    }
    // The cast holds because the layer at this index is the CLayer put there above. Both exchanges
    // must use the same index.
    m_pPreviewLayer.reset(static_cast<CLayer*>(layers.ExchangeLayer(m_nLayerIndex, std::move(real)).release()));
    // Emptied after a failure too, so that the next tile does not show this one's cells.
    m_pPreviewLayer->m_Cells.Zero();
    return rc;
}

// Adjusts the layer itself, then blends the unselected parts back and sends the change notices if
// both steps succeeded.
int CAdjustmentDlgBase::AdjustFinalRect(CCanvas& canvas, CLayer& layer, const gCRect& rect)
{
    m_pPreviewLayer.reset();
    std::unique_ptr<CLayer> copy;
    // An adjustment that reads neighbouring pixels while it writes needs the untouched ones, so
    // the copy serves as its source. With the layer image in use no copy is made; otherwise source
    // and target are the same layer.
    if (m_fCopySource && !m_fUseLayerImage) {
        copy.reset(new (std::nothrow) CLayer);
        if (!copy)
            return kErrOutOfMemory;
        copy->SetLayerEffectCanvas(&canvas);
        int rc = copy->SetSize(uint32_t(layer.Width()), uint32_t(layer.Height()));
        if (rc == kErrNone)
            rc = copy->Copy(&layer);
        if (rc)
            return rc;
    }
    CLayer& source = copy ? *copy : layer;
    int rc = AdjustsCellsAlone() ? AdjustInBands(layer, source, rect) : DoAdjustment(&layer, &source, rect, 0);
    if (rc == kErrNone)
        rc = ApplySelectionMerge(&layer, rect);
    if (rc == kErrNone) {
        (void)layer.RebuildThumbnail();
        (void)SetBackboneData(kDataLayersChanged, this, 1);
    }
    return rc;
}

// Puts the saved cells back over an adjusted rectangle, weighted by the mask. It does nothing when
// there is no selection or nothing was saved.
int CAdjustmentDlgBase::ApplySelectionMerge(CLayer* layer, const gCRect& rect)
{
    CCanvas* canvas = ActiveCanvas();
    CImage16* mask = canvas ? canvas->MaskImage() : nullptr;
    if (!layer || !canvas || !canvas->m_fHasSelectionMask || !m_pSavedCells)
        return kErrNone;
    void* bits = nullptr;
    // The comma expression locks the mask within the test, after it is known to be valid, and then
    // checks that the lock gave an address.
    if (!mask || !mask->IsValid() || (mask->Lock(bits), !bits))
        return kErrOutOfMemory;
    const gCRect area = Clipped(Clipped(rect, m_rectAdjust), gCRect{0, 0, mask->Width(), mask->Height()});
    const int32_t stride = mask->SW();
    for (int32_t y = area.top; y < area.bottom; ++y) {
        // The stride counts bytes, hence the step through a byte pointer; the 64-bit product keeps
        // large masks from overflowing.
        const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(bits) + int64_t(y) * stride);
        for (int32_t x = area.left; x < area.right; ++x) {
            // The mask's high byte is the share of the saved cell: 0x00FF gives 0 and leaves the
            // adjusted pixel as it is, 0x8000 gives 128, and 0xFF00 gives 255.
            const unsigned w = row[x] >> 8;
            if (w == 0)
                continue;
            // The offsets match those of SaveCells, so m_rectAdjust must have the same origin as
            // when the cells were saved.
            const CPaintCell saved = cellaccess::Read(*m_pSavedCells, x - m_rectAdjust.left, y - m_rectAdjust.top);
            CPaintCell* cell = cellaccess::At(layer->m_Cells, x, y, 0);
            // Blank on both sides: there is nothing to blend, and no cell is created.
            if (!cell && saved.IsEmpty())
                continue;
            // The adjustment left no cell here but the layer had one before, so it is created to
            // take the saved contents.
            if (!cell && !(cell = cellaccess::At(layer->m_Cells, x, y, 1)))
                return kErrOutOfMemory;
            cell->Lerp255(saved, w);
        }
    }
    mask->Unlock();
    return kErrNone;
}

// Hands the layer's present state and the adjustment's record to the undo history, so it has to
// run before the pixels change. A missing or non-paint layer is passed over with kErrNone.
int CAdjustmentDlgBase::SaveUndoData(int32_t layerIndex, uint32_t dataID, const void* record, int32_t size)
{
    CCanvas* canvas = ActiveCanvas();
    CLayerBase* layer = canvas ? canvas->LayerManager().Layer(layerIndex) : nullptr;
    if (!layer || layer->LayerType() != CLayerBase::kPaint)
        return kErrNone;
    (void)SetBackboneData(kDataDocumentModified, nullptr, 1);
    if (CCanvasUndo* undo = canvas->Undo())
        (void)undo->ProtectAdjustedLayer(layerIndex, layer, dataID, record, size);
    return kErrNone;
}

int CAdjustmentDlgBase::SendApply(uint32_t dataID, const void* record, int32_t size)
{
    // Every record sent this way must begin with an SRecordHead. The undo step is stored before
    // the message goes out, while the layer is still unadjusted.
    const auto* head = static_cast<const SRecordHead*>(record);
    (void)SaveUndoData(head->nLayerIndex, dataID, record, size);
    // The record travels as the undo step's redo sends it again: its
    // address with its size.
    return SetBackboneData(int(dataID), record, size);
}

int CAdjustmentDlgBase::DoFinalAdjustment()
{
    CCanvas* canvas = ActiveCanvas();
    if (!canvas)
        return kErrNone;
    gCProgress progress(100, gCString(), 1);
    canvas->ResetInvLut();
    m_nPreviewState = kFinished;
    const gCRect whole{0, 0, canvas->Width(), canvas->Height()};
    const gCRect extents = canvas->m_fHasSelectionMask ? CSelectionUtils::SelectionExtents(canvas, 0) : gCRect{};
    if (extents.IsEmpty()) {
        m_rectAdjust = whole;
    } else {
        m_rectAdjust = Clipped(extents, whole);
        CLayer* layer = AdjustedPaintLayer();
        if (!layer)
            return kErrNone;
        // Cells saved at the opening are used again; a missing map is filled now, before
        // AdjustLayerRect overwrites the layer.
        if (!m_pSavedCells)
            if (const int rc = SaveCells(*layer))
                return rc;
    }
    // The effects are drawn again wherever they showed before the change too.
    CLayer* layer = AdjustedPaintLayer();
    CLayerEffects* effects = layer ? layer->Effects() : nullptr;
    const gCRect effectArea = effects ? effects->GetLayerEffectInvalidationArea() : gCRect{};
    // The whole canvas is passed, and AdjustLayerRect cuts it down to m_rectAdjust.
    const int rc = AdjustLayerRect(whole, 0, 0);
    if (rc == kErrNone) {
        if (effects)
            (void)effects->RebuildLayerEffectMaps(effectArea);
        (void)RefreshWholeCanvas(*canvas);
        if (layer)
            (void)SetBackboneData(kDataSendLayerWhole, nullptr, layer->UID());
        // Dropped after the merge has used the saved cells; when the adjustment fails they are
        // kept.
        DiscardWorkingData();
    }
    return rc;
}

// The script line is recorded after the adjustment succeeded, so a failed one leaves no line to
// replay.
int CAdjustmentDlgBase::ApplyFinalAdjustment()
{
    if (const int rc = DoFinalAdjustment())
        return rc;
    CAdjustmentScriptLine line(AdjustmentType(), m_nLayerIndex);
    AddScriptFields(line);
    return line.Record();
}

int CAdjustmentDlgBase::ReplayAdjustment(const SRecordHead& head, const gCString& line)
{
    CCanvas* canvas = ActiveCanvas();
    if (!canvas)
        return kErrNone;
    // A line without a layer adjusts the active one.
    m_nLayerIndex = head.nLayerIndex == -1 ? canvas->LayerManager().ActiveIndex() : head.nLayerIndex;
    // A script plays without anyone to answer: a text or sticker layer
    // becomes paint unasked.
    CLayerBase* layer = canvas->LayerManager().Layer(m_nLayerIndex);
    if (layer && layer->LayerType() != CLayerBase::kPaint)
        (void)SetBackboneData(kDataConvertLayer, nullptr, m_nLayerIndex);
    // Looked up again after the conversion: if there is still no paint layer, the replay ends
    // quietly.
    if (!AdjustedPaintLayer())
        return kErrNone;
    if (const int rc = PreparePreviewForShow())
        return rc;
    // The line's values replace the pane's parameters, then ProcessOK finishes as it does for a
    // pane closed with OK.
    if (const int rc = ReadScriptFields(CAdjustmentScriptLine(line, CToolBase::m_pRecorder)))
        return rc;
    return ProcessOK();
}

int CAdjustmentDlgBase::DoPostHideOperations(int64_t result)
{
    CCanvas* canvas = ActiveCanvas();
    if (!canvas)
        return kErrNone;
    m_nPreviewState = kFinished;
    // On failure the working data stays, and the code goes back to the caller.
    if (result == kResultOK) {
        const int rc = ProcessOK();
        if (rc == kErrNone)
            DiscardWorkingData();
        return rc;
    }
    DiscardWorkingData();
    gCProgress progress(100, gCString(), 1);
    canvas->ResetInvLut();
    // Previews were drawn into the canvas image while the layer itself went back to the list after
    // each tile, so cancelling needs a fresh render and no restoring of pixels.
    if (CPV3Renderer* renderer = canvas->Renderer(); renderer && canvas->CanvasImage()) {
        CPV3Renderer::SRenderArgs args;
        if (const int rc = renderer->Render(canvas->CanvasImage(), canvas->RenderSource(), args))
            return rc;
    }
    return RefreshWholeCanvas(*canvas);
}

// The derived pane sees each message first and can end it with kErrHandled. Here kErrNone also
// means that the message was not for this pane.
int CAdjustmentDlgBase::ProcessLocalData(int id, const void* data, int64_t value, int set)
{
    if (ProcessDerivedPanelData(id, data, value, set) == kErrHandled)
        return kErrHandled;
    if (id == kDataReplayAdjustment && set && data && value) {
        // For a replay, data points to the record head and value carries the address of the script
        // line's string.
        const auto* head = static_cast<const SRecordHead*>(data);
        if (head->nType != AdjustmentType())
            return kErrNone;
        (void)ReplayAdjustment(*head, *reinterpret_cast<const gCString*>(intptr_t(value)));
        return kErrHandled;
    }
    // A sampler's new colour, chosen in the precise colour picker.
    if (id == CPV5SampleControl::kDataSampleColour && set && value) {
        // The alpha is forced to opaque: 0x00112233 becomes 0xFF112233.
        const CPixel colour(reinterpret_cast<const CPixel*>(intptr_t(value))->m_nValue | 0xFF000000u);
        for (const auto& control : m_aControls)
            if (auto* sampler = dynamic_cast<CPV5SampleControl*>(control.get());
                sampler && static_cast<const void*>(sampler) == data) {
                (void)ProcessColour(colour, sampler->ControlID());
                return kErrHandled;
            }
        return kErrNone;
    }
    if (id == CPV3YesNoDialog::kDataAnswer && value == 1 && data) {
        // The sender has to pass its gCCmdTarget address, since the cast from void cannot adjust a
        // pointer to another base. The dialog's identifier then tells this question from other
        // yes/no dialogs.
        const auto* dialog = dynamic_cast<const CPV3YesNoDialog*>(static_cast<const gCCmdTarget*>(data));
        if (!dialog || dialog->DialogID() != kRasterizeRequest)
            return kErrNone;
        // Converts the layer whose index PrepareCommonShow stored before it asked; if that fails,
        // the pane stays closed.
        if (SetBackboneData(kDataConvertLayer, nullptr, m_nLayerIndex) != kErrNone)
            return kErrNone;
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        if (!ui)
            return kErrNone;
        // A pane without a command of its own opens again on the converted layer.
        return OpeningCommand() ? ui->ExecuteCommand(OpeningCommand(), 0, nullptr, ECommandOrigin::kUser)
                                : ui->ShowPanel(m_nPanelID, m_nLayerIndex, nullptr, 0, 1, nullptr);
    }
    return kErrNone;
}
