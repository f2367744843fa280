/*
 * Shows a modal list of swatch files and, beside it, the colours of the file last picked. The base
 * pane drives it through overrides: SetupCustomControls builds the add button and the preview,
 * GetWidgetForObject makes a tile per item, and LocalSetModalObjectRef passes a picked reference
 * to UpdateContentPreview. That method reads the file and lays out its colours with SquarePlaces.
 * The preview works only once m_pPreviewContent exists, so UpdateContentPreview does nothing
 * before the setup has succeeded. The groups and files themselves come from the swatch manager's
 * collection.
 */
#include "gradients/CPV4SampleCollectionPane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "base/gCFRef.h"
#include "base/gCFile.h"
#include "base/gCFileIO.h"
#include "base/gCMemFile.h"
#include "canvas/CUICommandHost.h"
#include "collections/CPV3ResourceCollection.h"
#include "framework/ErrorReport.h"
#include "gradients/CPV3SwatchManager.h"
#include "raster/CColourSpace.h"
#include "text/CTxWidget.h"
#include "ui/CPV3Control.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <memory>

namespace {

constexpr float kTileWidth = 240, kTileHeight = 28;
constexpr uint32_t kLightGrey = 0xFFD0D0D0;

// The tiles' highlight: the interface tint, or light grey for a tint with
// little colour or almost white.
CPixel HighlightColour()
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    const uint32_t tint = ui ? ui->StyleColour().m_nValue : kLightGrey;
    float h = 0, l = 0, s = 0;
    CColourSpace::RGBtoHLS(float((tint >> 16) & 0xFF) / 255, float((tint >> 8) & 0xFF) / 255,
                           float(tint & 0xFF) / 255, h, l, s);
    return CPixel(s < 0.3f || l > 0.95f ? kLightGrey : tint | 0xFF000000u);
}

} // namespace

CPV4SampleCollectionPane::CPV4SampleCollectionPane() : CPV3PickerPane(kTile)
{
    m_nPanelID = kPanelID;
    m_nTitleStringID = int32_t(kStrTitle);
    m_nTilesPerRow = 1;
    m_fModal = 1;
    m_fOKCancel = 1;
    m_fTitlebarMenu = 1;
    m_fCloseButton = 0;
}

std::vector<gCPoint> CPV4SampleCollectionPane::SquarePlaces(int count, int side, int width, int* height)
{
    std::vector<gCPoint> places;
    gCPoint at{5, 5};
    int bottom = 5;
    for (int i = 0; i < count; ++i) {
        places.push_back(at);
        bottom = at.y + side + 5;
        // Looks one square ahead: the next would start at at.x + side + 5 and end side further on,
        // and must leave more than 5 to the right edge. With side 20 and width 150 the squares
        // start at 5, 30, 55, 80 and 105; at 105 the sum is 155, so the sixth goes to (5, 30).
        if (at.x + 2 * side + 10 >= width)
            at = gCPoint{5, at.y + side + 5};
        else
            at.x += side + 5;
    }
    // The height follows the last square placed, not the next free place, so a row that is exactly
    // full adds no empty one: five squares of 20 give 30, six give 55, and none gives 5.
    if (height)
        *height = bottom;
    return places;
}

CPV3ResourceCollection* CPV4SampleCollectionPane::Collection()
{
    CPV3SwatchManager* manager = CPV3SwatchManager::Current();
    return manager ? manager->Collection() : nullptr;
}

int CPV4SampleCollectionPane::SetupFixedGroups() { return AddFixedGroup(kGroupFavourites, kStrFavourites); }

int CPV4SampleCollectionPane::TriggerGroupAdd()
{
    (void)CUICommandHost::Execute(kCmdAddCategory, nullptr, nullptr);
    return kErrNone;
}

// The preview stands at the right of the page, which gives up its width.
int CPV4SampleCollectionPane::SetupCustomControls()
{
    // The button stays owned here until the top bar has accepted it, so a failure in between
    // destroys it; after success the release prevents a second deletion.
    std::unique_ptr<CWidget> button(CRoRectWidget::CreateFromRes(int(kAddFiles), nullptr, nullptr, 1.0f));
    if (!button)
        return kErrCreateObject;
    if (const int rc = AddButtonToTopBar(button.get(), int32_t(kAddFiles), 0))
        return rc;
    (void)button.release();
    CWidget* content = Content();
    CWidget* page = content ? content->FindByID(kPageColumn) : nullptr;
    if (!page)
        return kErrResourceNotFound;
    // The page stands right of the groups and ends where the preview starts.
    CWidget::SPositioner& place = page->Positioner();
    place.m_rWidth += float(kPreviewWidth);
    place.m_rX += float(kPreviewWidth);
    page->RecalcSizePosition(0);
    m_pPreviewArea = PlaceRoundedBox(content, kPreviewArea, 0, 40, float(kPreviewWidth), 0, 0, CPixel(0xFFFFFFFF),
                                     0xFFB4B4B4);
    if (!m_pPreviewArea)
        return kErrResourceNotFound;
    CWidget::SPositioner& area = m_pPreviewArea->Positioner();
    area.m_fXFromRight = area.m_fXPlacesRight = 1;
    area.m_fHeightFraction = 1;
    area.m_rHeight = 1.0f;
    m_pPreviewArea->RecalcSizePosition(0);
    // The squares get a container of their own inside the preview area, so that
    // UpdateContentPreview can remove all its children and change its height without touching the
    // area's box.
    m_pPreviewContent = PlaceWidget<CWidget>(m_pPreviewArea, kPreviewContent, 0, 0, float(kPreviewWidth), 10);
    return m_pPreviewContent ? int(kErrNone) : int(kErrResourceNotFound);
}

int CPV4SampleCollectionPane::LocalGroupSelected(int group)
{
    // HandleOtherButton passes on whichever group is displayed, so the button is switched off here
    // while that group is the favourites.
    if (CPV3Control* button = GetControl(int32_t(kAddFiles)))
        (void)button->SetActive(group == kGroupFavourites ? 0 : 1, 1, 0);
    return kErrNone;
}

int CPV4SampleCollectionPane::HandleOtherButton(CWidget* widget)
{
    if (widget->ResourceID() != kAddFiles)
        return kErrNone;
    if (CPV3SwatchManager* manager = CPV3SwatchManager::Current())
        (void)manager->AddSwatchFile(DisplayedGroup());
    // Reported as handled even when there is no manager, since the button is this pane's own;
    // other widgets get kErrNone above.
    return kErrHandled;
}

int CPV4SampleCollectionPane::AddLocalItemsToTitlebarMenu(CTextList& list)
{
    return AppendListItems(list, kTitlebarItems);
}

// A file added to the category shown shows at once.
int CPV4SampleCollectionPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    if (id == kDataFileAdded) {
        // The size argument carries a category's UID here, not a byte count, and data is not read.
        // Selecting the displayed group again refreshes its tiles.
        if (size == -1 || size == DisplayedGroup())
            (void)SelectGroup(DisplayedGroup(), 1);
        return kErrNone;
    }
    return CPV3PickerPane::ProcessLocalData(id, data, size, set);
}

CWidget* CPV4SampleCollectionPane::GetWidgetForObject(int, int index, CWidget* pageContent, int)
{
    const auto& items = Items();
    const gCFRef* item = index >= 0 && index < int(items.size()) ? items[size_t(index)].get() : nullptr;
    if (!item || !pageContent)
        return nullptr;
    // The tile takes the presses (a click picks, the right button opens its menu).
    CRoRectWidget* tile =
        Pressable(PlaceRoundedBox(pageContent, kTile, 0, 0, kTileWidth, kTileHeight, 0, CPixel(0xFFFFFFFF)));
    if (tile)
        tile->EnableEvent(CWidget::kEventRightButton, 1);
    if (!tile)
        return nullptr;
    // Each tile gets its highlight box at once, fully transparent unless the item is picked, so
    // SetTileLitState only has to find it by ID and change its opacity. The box and the label are
    // inactive so that presses go to the tile beneath them.
    if (CRoRectWidget* light = PlaceRoundedBox(tile, kTileHighlight, 0, 0, kTileWidth, kTileHeight, 0,
                                               HighlightColour())) {
        light->SetActive(0);
        (void)light->SetOpacity(ShowsPick(*item) ? 255 : 0, 0);
    }
    if (CTxWidget* label = PlaceTextLabel(tile, kTileName, item->FileName(), 8, 0, kTileWidth - 16, kTileHeight, 13))
        label->SetActive(0);
    return tile;
}

void CPV4SampleCollectionPane::SetTileLitState(CWidget* tile, int lit, int)
{
    if (CWidget* light = tile ? tile->FindByID(kTileHighlight) : nullptr)
        (void)light->SetOpacity(lit ? 255 : 0, 0);
}

void CPV4SampleCollectionPane::LocalSetModalObjectRef(const gCString& reference)
{
    (void)UpdateContentPreview(reference, 0);
}

int CPV4SampleCollectionPane::UpdateContentPreview(const gCString& reference, int redraw)
{
    // The old squares go before anything is read, so an empty reference or a file that fails
    // leaves an empty preview and not the colours of the file before.
    if (!m_pPreviewContent)
        return kErrNone;
    (void)m_pPreviewContent->RemoveChildren(0);
    if (reference.IsEmpty())
        return kErrNone;
    gCFRef file;
    (void)file.SetReference(reference);
    gCFile opened;
    gCMemFile bytes;
    int rc = opened.Open(&file, kOpenReadOnly);
    // The length is checked before loading, so an oversized file is refused without being read
    // into memory. From here each step runs only while rc is still 0, and one report covers
    // opening, size and loading.
    if (!rc && opened.Length() > CPV3SwatchManager::kMaxFileBytes)
        rc = kErrInvalidFile;
    if (!rc)
        rc = gCFileIO::LoadMemFile(bytes, &opened);
    if (rc) {
        ReportError(rc, AppString(kStrNotOpened));
        return rc;
    }
    CPV3SwatchManager::SwatchSet swatches;
    // Parsing has its own message, so the user can tell a file that would not open from one whose
    // content could not be read as swatches.
    if ((rc = CPV3SwatchManager::ReadSwatchFile(bytes, -1, swatches))) {
        ReportError(rc, AppString(kStrNotRead));
        return rc;
    }
    int height = 0;
    const std::vector<gCPoint> places = SquarePlaces(swatches.GetSize(), kSquareSide, kPreviewWidth, &height);
    // SquarePlaces returned exactly one place per swatch, which keeps the index in range. The
    // alpha byte is forced to 255, so a colour stored with a lower alpha still shows as a solid
    // square.
    for (int i = 0; i < swatches.GetSize(); ++i)
        (void)PlaceRoundedBox(m_pPreviewContent, kSquare, float(places[size_t(i)].x), float(places[size_t(i)].y),
                              float(kSquareSide), float(kSquareSide), 2,
                              CPixel(swatches[i].m_Colour.m_nValue | 0xFF000000u), 0xFF787878);
    m_pPreviewContent->Positioner().m_rHeight = float(height);
    m_pPreviewContent->RecalcSizePosition(0);
    if (redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return kErrNone;
}
