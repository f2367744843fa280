/*
 * Shows a library's image files as tiles and keeps the page in step with files being added.
 * GetWidgetForObject makes a tile and has DressTile fill in the picture and the name; the picture
 * goes through FillImageTile to the FillPreview of the widget's kind. The ids of widgets, menu and
 * notice come from the layout given to the constructor, so a derived pane supplies mainly that and
 * AddToCategory. When the manager's notice about an added file arrives, ProcessLocalData selects
 * the group on show again to rebuild its page.
 */
#include "collections/CImageTilePane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "collections/CPV3ResourceCollection.h"
#include "formats/gCImageIO.h"
#include "framework/ErrorReport.h"
#include "raster/CImage.h"
#include "raster/CImage8.h"
#include "raster/CStretcher.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/CPV5Label.h"
#include "widgets/CCoWidget.h"
#include "widgets/CImWidget.h"
#include "widgets/CMaskWidget.h"
#include "widgets/CRoRectWidget.h"
#include <algorithm>
#include <cmath>
#include <memory>

CImageTilePane::CImageTilePane(const SImageTileLayout& layout) : CPV3PickerPane(layout.nTile), m_Layout(layout)
{
    m_nPanelID = layout.nPanelID;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fTitlebarMenu = 1;
    m_fCloseButton = 0;
}

gCPoint CImageTilePane::PreviewSize(gCPoint image, gCPoint widget)
{
    if (image.x < 1 || image.y < 1 || widget.x < 1 || widget.y < 1)
        return gCPoint{0, 0};
    // The larger ratio wins, so the tighter side fills the widget and the other stays inside. A
    // 400 by 200 image in a 100 by 100 widget has ratios 4 and 2, giving 100 by 50; a 50 by 25
    // image has 0.5 and 0.25 and grows to the same size.
    const double scale = std::max(double(image.x) / widget.x, double(image.y) / widget.y);
    return gCPoint{int(std::lround(image.x / scale)), int(std::lround(image.y / scale))};
}

namespace {

// The file's image, of the widget's kind (colour, or an 8-bit mask), fitted
// into the widget and centred above the tile's name.
template <class TWidget, class TImage>
int FillPreview(CWidget& tile, TWidget& preview, const gCFRef& item)
{
    // Only as much of a large file is decoded as the picture shows.
    TImage image;
    gCFRef file(item);
    gCImageIO::CParamsForReadImage params;
    params.m_nFitWidth = preview.Width();
    params.m_nFitHeight = preview.Height();
    // A file that Verify turns down is no error here: the image stays empty and is dealt with
    // below. One that passes but cannot be opened or decoded is an error.
    if (gCFileIO::Verify(file)) {
        gCFile opened;
        if (opened.Open(&file, kOpenReadOnly) != kErrNone || gCImageIO::ReadImage(opened, image, &params) != kErrNone)
            return kErrFileReadWrite;
    }
    // Returning kErrNone keeps the tile on the page, without a picture, so the item indexes of the
    // other tiles still match.
    if (image.Width() < 1 || image.Height() < 1) {
        (void)preview.SetVisibility(0, 0);
        tile.SetActive(0);
        return kErrNone;
    }
    // The proportions come from the file dimensions in params, as the decoded image may have been
    // reduced to fit. The top edge then follows from the tile: with a tile 130 high and a picture
    // 60 high it is 50 - 30 + 10 = 30.
    const gCPoint size = CImageTilePane::PreviewSize({params.m_nFileWidth, params.m_nFileHeight},
                                                     {preview.Width(), preview.Height()});
    (void)preview.SetSize(size, 0);
    (void)preview.SetPosition(preview.Rect().left, (tile.Height() - 30) / 2 - size.y / 2 + 10, 0);
    // Fetched after the resize, so that the stretch fills the picture at its new size.
    TImage* shown = preview.Image();
    if (!shown || CStretcher::StretchBlit(shown, &image, 1) != kErrNone)
        return kErrCreateObject;
    (void)preview.AlphaChanged(0);
    return preview.SetVisibility(1, 0);
}

} // namespace

int CImageTilePane::FillImageTile(CWidget* tile, uint32_t imageID, const gCFRef& item)
{
    // The widget's class chooses the image type to decode into. No tile, no such widget or a
    // widget of another class counts as success, with nothing drawn.
    CWidget* preview = tile ? tile->FindByID(imageID) : nullptr;
    if (auto* colour = dynamic_cast<CImWidget*>(preview))
        return FillPreview<CImWidget, CImage>(*tile, *colour, item);
    if (auto* mask = dynamic_cast<CMaskWidget*>(preview))
        return FillPreview<CMaskWidget, CImage8>(*tile, *mask, item);
    return kErrNone;
}

int CImageTilePane::SetupFixedGroups()
{
    return m_Layout.fFavourites ? AddFixedGroup(kGroupFavourites, CPV3ResourceCollection::kStrFavourites)
                                : int(kErrNone);
}

int CImageTilePane::SetupCustomControls()
{
    std::unique_ptr<CWidget> button(CRoRectWidget::CreateFromRes(int(m_Layout.nAddButton), nullptr, nullptr, 1.0f));
    if (!button || !Content())
        return kErrCreateObject;
    // On failure the button is still owned here and is deleted; it is released once the top bar
    // has taken it.
    if (const int rc = AddButtonToTopBar(button.get(), int32_t(m_Layout.nAddButton), 0))
        return rc;
    (void)button.release();
    return kErrNone;
}

int CImageTilePane::LocalGroupSelected(int group)
{
    if (CPV3Control* button = GetControl(int32_t(m_Layout.nAddButton)))
        (void)button->SetActive(group == kGroupFavourites ? 0 : 1, 1, 1);
    return kErrNone;
}

CWidget* CImageTilePane::GetWidgetForObject(int, int index, CWidget* pageContent, int)
{
    std::unique_ptr<CCoWidget> tile(CCoWidget::CreateFromRes(int(m_Layout.nTile), nullptr, nullptr, 1.0f));
    if (!tile || !pageContent || pageContent->AddChild(tile.get(), 0) != kErrNone)
        return nullptr;
    CWidget* made = tile.release();
    const auto& items = Items();
    // An index out of range or an empty slot gives no item; the tile is then returned undressed
    // and unlit rather than refused.
    const gCFRef* item = index >= 0 && index < int(items.size()) ? items[size_t(index)].get() : nullptr;
    // A tile that cannot be dressed is taken off the page again, so the caller gets either a
    // finished tile or null with nothing left behind.
    if (item && DressTile(*made, *item) != kErrNone) {
        (void)pageContent->RemoveChild(made, 0); // which deletes it
        return nullptr;
    }
    // Fitting has to wait until DressTile has set the name, since the size depends on the text.
    if (auto* label = dynamic_cast<CTxWidget*>(made->FindByID(m_Layout.nLabel)))
        (void)CPV5Label::FitTextToWidget(label, -1.0f, kLeastLabelSize, 0);
    if (item)
        SetTileLitState(made, ShowsPick(*item) ? 1 : 0, 0);
    return made;
}

int CImageTilePane::DressTile(CWidget& tile, const gCFRef& item)
{
    // The picture comes first: when it fails the name is not set, and GetWidgetForObject discards
    // the tile.
    if (const int rc = FillImageTile(&tile, m_Layout.nImage, item))
        return rc;
    if (auto* label = dynamic_cast<CTxWidget*>(tile.FindByID(m_Layout.nLabel)))
        (void)label->SetText(item.FileName(), 0, 0);
    return kErrNone;
}

int CImageTilePane::HandleOtherButton(CWidget* widget)
{
    // The add button counts as handled even when adding fails or is cancelled; other widgets are
    // left to the caller.
    if (widget->ResourceID() != m_Layout.nAddButton)
        return kErrNone;
    (void)AddToCategory(DisplayedGroup());
    return kErrHandled;
}

int CImageTilePane::Reported(int rc, uint32_t text)
{
    // The code is handed back unchanged, so a caller can report and return in one step.
    if (rc != kErrNone)
        ReportError(rc, AppString(text));
    return rc;
}

int CImageTilePane::AddLocalItemsToTitlebarMenu(CTextList& list)
{
    return AppendListItems(list, m_Layout.nTitleMenu);
}

void CImageTilePane::LocalUpdateTileForLightingModeChange(CWidget* tile, int mode)
{
    if (auto* label = tile ? dynamic_cast<CTxWidget*>(tile->FindByID(m_Layout.nLabel)) : nullptr)
        (void)CPV5Label::UpdateForLightingMode(label, mode, 0);
    // A mask shows in the colour that stands out from the tile.
    if (auto* mask = tile ? dynamic_cast<CMaskWidget*>(tile->FindByID(m_Layout.nImage)) : nullptr)
        mask->SetClientColour(CPixel(mode ? kDarkMaskColour : kLightMaskColour), 0);
}

int CImageTilePane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    // For this notice the size argument carries the category that changed, with -1 matching
    // whichever group is on show. A change in another category needs no redraw now.
    if (id == m_Layout.nAddedNotice) {
        if (size == -1 || size == DisplayedGroup())
            (void)SelectGroup(DisplayedGroup(), 1);
        return kErrNone;
    }
    return CPV3ResourcePane::ProcessLocalData(id, data, size, set);
}
