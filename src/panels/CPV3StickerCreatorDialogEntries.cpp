// The creator's entries: pictures loaded, emptied and selected, and the
// selected one shown in the preview under the grid of the sheet's cells.
#include "panels/CPV3StickerCreatorDialog.h"

#include "app/AppStrings.h"
#include "app/CPV3FileLocationManager.h"
#include "base/ErrorCodes.h"
#include "base/gCFile.h"
#include "formats/gCImageIO.h"
#include "framework/CAppBase.h"
#include "framework/ErrorReport.h"
#include "raster/CImNavBase.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CStretcher.h"
#include "stickers/CSticker.h"
#include "ui/CPV3Control.h"
#include "ui/ZER3AVAzoride.h"
#include "widgets/CFrameWidget.h"
#include "widgets/CImWidget.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// A drag starts once the pointer is this many units from the press.
constexpr float kDragStart = 6;

// Turns interface units into pixels: a widget 240 units and 480 pixels wide gives 2.0. The floor
// of 1 avoids dividing by zero on a widget with no width.
float PixelsPerUnit(const CWidget& widget) { return float(widget.Width()) / float(std::max(widget.UIWidth(), 1)); }

} // namespace

// Brings one entry into line with m_Maker, which holds the pictures; call it after a change to the
// slot. It does not touch the marker or the preview, which SelectBlock handles.
void CPV3StickerCreatorDialog::UpdateEntry(int slot)
{
    CWidget* entry = Entry(slot);
    if (!entry)
        return;
    CImageBase* block = m_Maker.BlockImage(slot);
    if (auto* picture = dynamic_cast<CImWidget*>(entry->FindByID(kThumbnail)); picture && picture->Image()) {
        // DrawFitted draws into the thumbnail's own image and returns the part it covered; no
        // width means there is nothing to show, and the picture is hidden.
        const gCRect shown = CStickerSheetMaker::DrawFitted(*picture->Image(), block);
        (void)picture->AlphaChanged(0);
        (void)picture->SetVisibility(shown.right > shown.left ? 1 : 0, 0);
    }
    if (CWidget* remove = entry->FindByID(kDeleteButton))
        (void)remove->SetVisibility(block ? 1 : 0, 0);
    entry->InvalidateTotal(0);
}

void CPV3StickerCreatorDialog::SelectBlock(int slot, int redraw)
{
    // Asking for an empty slot clears the selection instead of failing.
    m_nSelected = m_Maker.BlockImage(slot) ? slot : -1;
    for (int k = 0; k < kSlots; ++k)
        if (CWidget* marker = Entry(k) ? Entry(k)->FindByID(kMarker) : nullptr)
            (void)marker->SetVisibility(k == m_nSelected ? 1 : 0, 0);
    // The preview must come first: it sets m_rcPreview, the frame that DrawGrid divides into
    // cells.
    UpdatePreview();
    DrawGrid();
    if (redraw && Root())
        Root()->InvalidateTotal(1);
}

void CPV3StickerCreatorDialog::UpdatePreview()
{
    if (!m_pPreview || !m_pPreview->Image())
        return;
    const gCRect shown = CStickerSheetMaker::DrawFitted(*m_pPreview->Image(), m_Maker.BlockImage(m_nSelected));
    (void)m_pPreview->AlphaChanged(0);
    m_pPreview->InvalidateTotal(0);
    if (shown.right <= shown.left)
        return;
    // The grid frames the picture; an empty preview keeps the last frame.
    const float scale = PixelsPerUnit(*m_pPreview);
    // From the image's pixels to interface units, with fractions cut off: at 2 pixels a unit, a
    // picture covering 0, 60, 480, 420 becomes 0, 30, 240, 210.
    m_rcPreview = gCRect{int32_t(float(shown.left) / scale), int32_t(float(shown.top) / scale),
                         int32_t(float(shown.right) / scale), int32_t(float(shown.bottom) / scale)};
}

void CPV3StickerCreatorDialog::DrawGrid()
{
    if (!m_pGrid || !m_pPreview)
        return;
    if (m_rcPreview.right <= m_rcPreview.left)
        m_rcPreview = gCRect{0, 0, m_pPreview->UIWidth(), m_pPreview->UIHeight()};
    const gCPoint grid = m_Maker.Grid();
    const gCRect& p = m_rcPreview;
    const int32_t w = m_pGrid->UIWidth(), h = m_pGrid->UIHeight();
    m_aGridLines.clear();
    // Runs to grid.x inclusive, so both outer edges get a line: 3 columns and 2 rows make 4 + 3 =
    // 7 lines. Lines are one unit thick and cross the whole overlay, not just the picture.
    for (int32_t k = 0; k <= grid.x; ++k) {
        const int32_t x = CStickerSheetMaker::GridLine(k, grid.x, p.left, p.right);
        m_aGridLines.push_back(gCRect{x, 0, x + 1, h});
    }
    for (int32_t k = 0; k <= grid.y; ++k) {
        const int32_t y = CStickerSheetMaker::GridLine(k, grid.y, p.top, p.bottom);
        m_aGridLines.push_back(gCRect{0, y, w, y + 1});
    }
    (void)m_pGrid->ClearAll(0);
    // The two edges of a line are rounded apart, so its thickness can vary by a pixel: at 1.5
    // pixels a unit, units 10 to 11 become pixels 15 to 17, but units 11 to 12 become 17 to 18.
    const float scale = PixelsPerUnit(*m_pGrid);
    for (const gCRect& line : m_aGridLines)
        (void)m_pGrid->AddRect(gCRect{int32_t(std::lround(float(line.left) * scale)),
                                      int32_t(std::lround(float(line.top) * scale)),
                                      int32_t(std::lround(float(line.right) * scale)),
                                      int32_t(std::lround(float(line.bottom) * scale))},
                               0);
    m_pGrid->InvalidateTotal(0);
}

void CPV3StickerCreatorDialog::SetCount(int32_t sliderID, float position)
{
    const int32_t count = CStickerSheetMaker::CountFromSlider(position);
    const gCPoint grid = m_Maker.Grid();
    // Only the moved slider's count changes. An id other than the columns slider's is taken as
    // rows, so callers must pass one of the two, as LocalSliderAdjusted ensures.
    m_Maker.SetGrid(sliderID == int32_t(kColumnsSlider) ? gCPoint{count, grid.y} : gCPoint{grid.x, count});
    DrawGrid();
}

int CPV3StickerCreatorDialog::AssignImageToEntry(gCStream& stream, int slot, int select)
{
    // On failure this returns before the entry or the selection is touched, and leaves the message
    // to the caller.
    if (const int rc = m_Maker.ReadBlockImage(stream, slot))
        return rc;
    UpdateEntry(slot);
    if (select)
        SelectBlock(slot, 0);
    DrawGrid();
    if (Root())
        Root()->InvalidateTotal(1);
    return kErrNone;
}

void CPV3StickerCreatorDialog::DeleteBlockImage(int slot)
{
    if (!m_Maker.BlockImage(slot))
        return;
    // The picture goes before FallbackSlot is asked, so that the new selection is chosen from the
    // pictures that are left.
    m_Maker.DeleteBlockImage(slot);
    UpdateEntry(slot);
    if (slot == m_nSelected)
        SelectBlock(m_Maker.FallbackSlot(), 0);
    if (Root())
        Root()->InvalidateTotal(1);
}

// Reports its own failures and returns kErrNone in every case, so the result does not tell whether
// a picture was loaded. kErrHandled from the file choice ends it without a message.
int CPV3StickerCreatorDialog::LoadImageForEntry(int slot)
{
    auto* locations = CPV3FileLocationManager::Current();
    if (!locations)
        return kErrNone;
    gCFRef chosen;
    int rc = locations->GetFileReferenceForID(kImageLocation, 1, &chosen, gCString(), 0);
    if (rc == kErrHandled)
        return kErrNone;
    gCFile file;
    if (rc != kErrNone || (rc = file.Open(&chosen, kOpenReadOnly)) != kErrNone) {
        ReportError(rc, AppString(kStrNotOpened));
        return kErrNone;
    }
    if (!gCImageIO::IsImage(file)) {
        ReportError(kErrFileReadWrite, AppString(kStrNotAnImage));
        return kErrNone;
    }
    if ((rc = AssignImageToEntry(file, slot, 1)) != kErrNone)
        ReportError(rc, AppString(kStrNotAnImage));
    return kErrNone;
}

int CPV3StickerCreatorDialog::LocalButtonClicked(CPV3Control* control, gCPoint*)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    // The buttons have the same ids in every entry; the parent's id tells which slot was meant.
    // Buttons outside the entries give -1 and are left alone.
    const int slot = widget && widget->Parent() ? SlotOf(int32_t(widget->Parent()->ResourceID())) : -1;
    if (slot < 0)
        return kErrNone;
    switch (widget->ResourceID()) {
    case kThumbnailButton:
        if (m_Maker.BlockImage(slot))
            SelectBlock(slot, 1);
        else
            (void)LoadImageForEntry(slot);
        return kErrHandled;
    case kLoadButton:
        (void)LoadImageForEntry(slot);
        return kErrHandled;
    case kDeleteButton:
        DeleteBlockImage(slot);
        return kErrHandled;
    default:
        return kErrNone;
    }
}

int CPV3StickerCreatorDialog::LocalSliderAdjusted(CPV3Control* control, float value, int)
{
    const int32_t id = control ? control->ControlID() : 0;
    if (id != int32_t(kColumnsSlider) && id != int32_t(kRowsSlider))
        return kErrNone;
    SetCount(id, value);
    if (m_pGrid)
        m_pGrid->InvalidateTotal(1);
    return kErrNone;
}

int CPV3StickerCreatorDialog::ImportSticker(const CStickerSheet& sheet, const gCFRef* file)
{
    // Import comes first, so a sheet it refuses leaves the dialog's identifier, sliders and
    // entries as they were.
    if (const int rc = m_Maker.Import(sheet))
        return rc;
    m_KeptID = sheet.ID();
    // The dialog keeps its own copy of the reference. With the identifier it goes to IdentifierFor
    // in CreateStickerSheet, though CheckDataBeforeApply may replace both before then.
    m_pKeptFile = file ? std::make_unique<gCFRef>(*file) : nullptr;
    const gCPoint grid = m_Maker.Grid();
    for (const auto& [id, count] : {std::pair{kColumnsSlider, grid.x}, std::pair{kRowsSlider, grid.y}}) {
        float position = CStickerSheetMaker::SliderFromCount(count);
        if (CPV2Control* slider = GetControl(int32_t(id)))
            (void)slider->ProcessData(CPV2Control::kDataValue, nullptr, int64_t(intptr_t(&position)), 1);
    }
    for (int slot = 0; slot < kSlots; ++slot)
        UpdateEntry(slot);
    SelectBlock(m_Maker.FallbackSlot(), 1);
    return kErrNone;
}

int CPV3StickerCreatorDialog::CopyBlockImage(int source, int target)
{
    const CImageBase* block = m_Maker.BlockImage(source);
    // A drop beside the thumbnails arrives as target -1 and, like a drop on the source itself,
    // changes nothing and is no error.
    if (!block || source == target || target < 0 || target >= kSlots)
        return kErrNone;
    // A failed copy empties the target: the picture it held before is not restored.
    if (const int rc = m_Maker.SetBlockImage(target, *block)) {
        ReportError(rc, AppString(kStrNotCopied));
        DeleteBlockImage(target);
        return rc;
    }
    UpdateEntry(target);
    SelectBlock(target, 1);
    return kErrNone;
}

// The entry whose thumbnail lies under the desktop point, or -1.
int CPV3StickerCreatorDialog::EntryAt(gCPoint desktop) const
{
    for (int slot = 0; slot < kSlots; ++slot) {
        CWidget* thumb = Entry(slot) ? Entry(slot)->FindByID(kThumbnailButton) : nullptr;
        if (!thumb)
            continue;
        gCRect rect{0, 0, thumb->Width(), thumb->Height()};
        thumb->LocalToDesktop(rect);
        if (desktop.x >= rect.left && desktop.x <= rect.right && desktop.y >= rect.top && desktop.y <= rect.bottom)
            return slot;
    }
    return -1;
}

// A press on a filled thumbnail that moves more than six units drags a
// copy of its picture, which a release over another entry's thumbnail
// puts there. A press that stays is the button's click.
int CPV3StickerCreatorDialog::LocalButtonMouseLDown(CPV3Control* control, gCPoint*)
{
    CWidget* thumb = control ? control->Widget() : nullptr;
    const int slot = thumb && thumb->Parent() ? SlotOf(int32_t(thumb->Parent()->ResourceID())) : -1;
    CAppBase* app = CAppBase::m_pApp;
    auto* picture = thumb ? dynamic_cast<CImWidget*>(thumb->FindByID(kThumbnail)) : nullptr;
    if (slot < 0 || !app || !picture || !m_Maker.BlockImage(slot) || thumb->ResourceID() != kThumbnailButton)
        return kErrNone;
    const gCPoint start = app->EventCursorLoc();
    // Six units in pixels, tested on each axis apart: at 2 pixels a unit the drag begins once one
    // axis passes 12 pixels.
    const int reach = int(std::lround(kDragStart * PixelsPerUnit(*thumb)));
    gCPoint at = start;
    // LoopHeart runs the application's loop, in which the dialog may be destroyed. The weak token
    // is a local, so it can still be tested after each turn, before a member is touched.
    const std::weak_ptr<int> life = Root() ? Root()->LifeToken() : std::weak_ptr<int>();
    while (app->LButtonStillDown() && std::abs(at.x - start.x) <= reach && std::abs(at.y - start.y) <= reach) {
        (void)app->LoopHeart(1);
        if (life.expired())
            return kErrHandled;
        at = app->EventCursorLoc();
    }
    // The button is up already, however far the pointer moved: kErrNone leaves the press to the
    // button's click.
    if (!app->LButtonStillDown())
        return kErrNone;
    CImWidget* drag = ShowDragImage(*picture);
    while (app->LButtonStillDown() && !life.expired()) {
        if (drag) {
            gCPoint local = app->EventCursorLoc();
            Content()->DesktopToLocal(local);
            (void)drag->SetPosition(local.x - drag->Width() / 2, local.y - drag->Height() / 2, 1);
        }
        (void)app->LoopHeart(1);
    }
    // Must precede the lines below, which use the drag widget and the dialog's members.
    if (life.expired())
        return kErrHandled;
    if (drag)
        (void)drag->SetVisibility(0, 1);
    (void)CopyBlockImage(slot, EntryAt(app->EventCursorLoc()));
    return kErrHandled;
}

CImWidget* CPV3StickerCreatorDialog::ShowDragImage(CImWidget& picture)
{
    auto* drag = dynamic_cast<CImWidget*>(Content()->FindByID(kDragImage));
    // Null when there is no image to copy or the copy fails; the drag then runs without a picture
    // and the drop still counts. The widget is shown only once it holds the new picture.
    if (!drag || !drag->Image() || !picture.Image() ||
        CStretcher::StretchBlit(drag->Image(), picture.Image(), 0) != kErrNone)
        return nullptr;
    (void)drag->AlphaChanged(0);
    (void)drag->SetVisibility(1, 0);
    return drag;
}
