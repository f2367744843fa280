/*
 * Shows the global and the document swatches as two blocks of tiles, each block ending in an add
 * tile, and turns presses, drags and menu choices into calls on the swatch manager. The manager
 * owns the swatches; a tile carries only a uid and a set number in its user data. Change notices
 * make a visible pane rebuild its tiles through SetupSwatches, so tile pointers do not last across
 * a change. LocalSetup must have made m_pList before tiles can be built. A left press runs through
 * PressTile, which ends in a move or in ClickSwatch, while the right-button menu passes its swatch
 * along in m_nMenuSwatch.
 */
#include "gradients/CPV3SwatchPane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "framework/CAppBase.h"
#include "text/CTextList.h"
#include "ui/CModalScope.h"
#include "ui/CPV3MenuManager.h"
#include "ui/UIUnits.h"
#include "ui/WidgetPlacing.h"
#include "ui/ZER3AVAzoride.h"
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

namespace {

constexpr float kHeaderHeight = 22, kChipSide = 20, kTileChip = 16, kLabelLeft = 32, kLabelSize = 12;
constexpr uint32_t kAddTileGrey = 0xFFAAAAAA, kNamesBackground = 0xFFB4B4B4, kHeaderColour = 0xFFE6E6E6;
// Has no alpha bits, because ClickSwatch compares it with the stored m_nValue; opaque alpha is
// added only for drawing.
constexpr uint32_t kPlainWhite = 0x00FFFFFF;

// PressTile follows the button until the drag or click is over, and the tile may be gone by then,
// so the widget is not touched after the call.
int OnTileDown(void* user, CWidget* widget, CWidget*&, gCPoint&)
{
    (void)static_cast<CPV3SwatchPane*>(user)->PressTile(widget);
    // The window reports any answer but 0 from a widget's handler as an error.
    return kErrNone;
}

int OnAddTileUp(void* user, CWidget* widget, CWidget*& taker, gCPoint& point)
{
    taker = widget;
    // The click counts only if the button is let go inside the tile. With a width of 24, x from 0
    // to 23 is inside and 24 is not.
    if (point.x >= 0 && point.y >= 0 && point.x < widget->Width() && point.y < widget->Height())
        (void)static_cast<CPV3SwatchPane*>(user)->ClickAddTile(int32_t(widget->GetUserData(1)));
    return kErrNone;
}

int OnTileRightDown(void* user, CWidget* widget, CWidget*&, gCPoint&)
{
    (void)static_cast<CPV3SwatchPane*>(user)->ShowSwatchMenu(widget);
    return kErrNone;
}

// Claims the press without acting on it; the add tile does its work on release, in OnAddTileUp.
int TakePress(void*, CWidget* widget, CWidget*& taker, gCPoint&)
{
    taker = widget;
    return kErrNone;
}

// The point comes by value, so converting it to the widget's own coordinates leaves the caller's
// copy in desktop coordinates.
bool Inside(CWidget* widget, gCPoint desktop)
{
    widget->DesktopToUILocal(desktop);
    return desktop.x >= 0 && desktop.y >= 0 && desktop.x < UIUnits::Width(widget) &&
           desktop.y < UIUnits::Height(widget);
}

void PlaceAt(CWidget* widget, float x, float y)
{
    widget->Positioner().m_rX = x;
    widget->Positioner().m_rY = y;
    widget->RecalcSizePosition(0);
}

} // namespace

CPV3SwatchPane::CPV3SwatchPane()
{
    m_nPanelID = kPanelID;
    m_nPersistencyID = kPanelStateID;
    m_fResizable = 1;
    m_nMinContentHeight = 160;
    m_fTitlebarMenu = 1;
    // The widgets outlive a hide, so the pane can come back with old tiles; PrepareForShow
    // rebuilds them.
    m_fDestroyOnHide = 0;
}

CPV3SwatchPane::~CPV3SwatchPane() = default;

int CPV3SwatchPane::LocalSetup(int64_t)
{
    CWidget* content = Content();
    if (!content)
        return kErrResourceNotFound;
    CRoRectWidget* add = PlaceButton(content, kAddButton, 8, 6, kWidth - 16, 24, 6, CPixel(0xFFF0F0F0));
    // The add button is optional and setup goes on without it, but a missing list fails setup
    // because all tiles are built inside it.
    if (add)
        (void)AddPushButton(add, int32_t(kAddButton), kStrAdd, 1, int32_t(CPV3SwatchManager::kCmdAddGlobal));
    m_pClip = PlaceWidget<CWidget>(content, kClip, 0, kTop, kWidth, kHeight - kTop);
    m_pList = m_pClip ? PlaceWidget<CWidget>(m_pClip, kList, 0, 0, kWidth, kHeight - kTop) : nullptr;
    if (!m_pList)
        return kErrCreateObject;
    // Without its field the pane works on, only without renaming.
    (void)m_NameField.Build(*this, kWidth);
    SetTitle(AppString(kStrTitle), 0);
    return SetContentSize(kWidth, kHeight, 0, 0);
}

int32_t CPV3SwatchPane::EditedSwatch() const
{
    return m_NameField.Swatch();
}

// With names hidden the field is not opened and the result is still kErrNone.
int CPV3SwatchPane::ShowEditForSwatch(int32_t uid, int redraw)
{
    CWidget* tile = TileForUID(uid);
    const int rc = Layout().m_fNames ? m_NameField.Show(uid, tile) : int(kErrNone);
    if (redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return rc;
}

int CPV3SwatchPane::HideNameEdit(int accept, int redraw)
{
    const int rc = m_NameField.Hide(accept);
    if (redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return rc;
}

int CPV3SwatchPane::DoPostHideOperations(int64_t)
{
    // A pane put away keeps what was typed, and gives the menus back.
    return HideNameEdit(1, 0);
}

// Change notices are ignored while the pane is hidden, so the tiles are made afresh before it is
// shown.
int CPV3SwatchPane::PrepareForShow(int, int, int64_t)
{
    return SetupSwatches(0);
}

// The display mode is asked for on each call and not stored, so a rebuild after a mode change uses
// the new one. Without the UI object, names are off.
CSwatchLayout CPV3SwatchPane::Layout() const
{
    const ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    return CSwatchLayout{ui && ui->SwatchDisplayMode() ? 1 : 0, kWidth};
}

int CPV3SwatchPane::ProcessLocalData(int id, const void* data, int64_t size, int)
{
    switch (id) {
    case CPV2Control::kDataKey:
        // A key used by the name field is reported as handled; other keys go on with kErrNone.
        if (m_NameField.TakeKey(data, uint32_t(size)))
            return kErrHandled;
        break;
    // Here data is only compared with the manager's address and size carries the new swatch's uid,
    // not a byte count.
    case CPV3SwatchManager::kDataNameNewSwatch:
        // A swatch just added by the user gets its name, with names shown.
        if (data == CPV3SwatchManager::Current() && Visible())
            (void)ShowEditForSwatch(int32_t(size), 1);
        break;
    // All these notices lead to a full rebuild, so no tile has to be patched or matched to a
    // changed swatch.
    case CPV3SwatchManager::kDataSetChanged:
    case CPV3SwatchManager::kDataRemoved:
    case CPV3SwatchManager::kDataSwatchChanged:
    case kDataPaintingOpened:
    case ZER3AVAzoride::kDataSwatchDisplay:
        if (Visible())
            (void)SetupSwatches(1);
        break;
    default:
        break;
    }
    return kErrNone;
}

int CPV3SwatchPane::LocalTitlebarMenuClicked(CPV3Control* control, gCPoint*)
{
    (void)PopTitlebarMenu(control, kTitlebarMenu);
    return kErrHandled;
}

int CPV3SwatchPane::ShowSwatchMenu(CWidget* tile)
{
    CPV3SwatchManager* manager = CPV3SwatchManager::Current();
    const int32_t uid = int32_t(tile->GetUserData(0));
    const int32_t set = manager ? manager->LocationForSwatchByUID(uid) : -1;
    // Covers a missing manager as well as a swatch that is in neither set any more.
    if (set < 0)
        return kErrNone;
    const uint32_t menuID = set == CPV3SwatchManager::kGlobal ? kGlobalSwatchMenu : kDocumentSwatchMenu;
    std::unique_ptr<CTextList> list(CTextList::CreateFromRes(int32_t(menuID), nullptr, nullptr, nullptr));
    if (!list)
        return kErrNone;
    // Kept because the menu's answer brings only the menu and item ids. It must be set before the
    // menu opens.
    m_nMenuSwatch = uid;
    CPV3MenuInfo info;
    // The menu info borrows the list, which is freed when this method returns.
    info.m_pTextList = list.get();
    info.m_nMenuID = menuID;
    // Renaming needs the name field, which ShowEditForSwatch opens only when names are shown.
    if (!Layout().m_fNames)
        info.m_aDisabled.push_back(kItemRename);
    info.m_ptAt = MenuPointAt(tile, gCPoint{tile->Width(), 0});
    return CPV3MenuManager::DoPopupMenu(&info, this);
}

int CPV3SwatchPane::LocalPopupMenuItemSelected(int menuID, int itemID)
{
    if (menuID != int(kGlobalSwatchMenu) && menuID != int(kDocumentSwatchMenu))
        return kErrNone;
    // Taking the uid also resets it to -1, so a later choice cannot act on an old swatch.
    const int32_t uid = std::exchange(m_nMenuSwatch, -1);
    CPV3SwatchManager* manager = CPV3SwatchManager::Current();
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!manager)
        return kErrCompleted;
    if (itemID == kItemDelete)
        (void)manager->RemoveSwatch(uid, -1, 1);
    else if (itemID == kItemRename)
        (void)ShowEditForSwatch(uid, 1);
    else if (itemID == kItemCopyToDocument && ui)
        (void)ui->ExecuteCommand(CPV3SwatchManager::kCmdAddLocalSwatch, uid, this, ECommandOrigin::kUser);
    return kErrCompleted;
}

int CPV3SwatchPane::TakeName(int32_t uid, const gCString& text)
{
    return CSwatchNameField::TakeName(uid, text);
}

CWidget* CPV3SwatchPane::Block(int32_t set) const
{
    // User data slot 1 of a block holds its set number, written by NewBlock.
    for (CWidget* block : m_aBlocks)
        if (int32_t(block->GetUserData(1)) == set)
            return block;
    return nullptr;
}

CWidget* CPV3SwatchPane::TileForUID(int32_t uid) const
{
    for (CWidget* block : m_aBlocks) {
        CWidget* container = block->FindByID(kTileContainer);
        for (int i = 0; container && i < container->ChildCount(); ++i) {
            CWidget* tile = container->Child(i);
            // The resource id test passes over the add tile, whose uid is -1, so looking for -1
            // finds no tile.
            if (tile->ResourceID() == kTile && int32_t(tile->GetUserData(0)) == uid)
                return tile;
        }
    }
    return nullptr;
}

int CPV3SwatchPane::SetupSwatches(int redraw)
{
    if (!m_pList)
        return kErrCreateObject;
    (void)m_pList->RemoveChildren(0);
    // The blocks were just removed from the list, so these pointers are dropped before anything
    // walks them.
    m_aBlocks.clear();
    const CSwatchLayout layout = Layout();
    // Both blocks always show, so that a swatch can be dropped into an empty set.
    for (int32_t set : {int32_t(CPV3SwatchManager::kGlobal), int32_t(CPV3SwatchManager::kDocument)})
        (void)FillBlock(set, layout);
    // Placing comes last because FillBlock has only now given each block its height.
    PlaceBlocks();
    if (redraw && m_pRoot)
        m_pRoot->PassRedraw();
    return kErrNone;
}

CWidget* CPV3SwatchPane::NewBlock(int32_t set)
{
    CWidget* block = PlaceWidget<CWidget>(m_pList, kBlock, 0, 0, kWidth, 0);
    if (!block)
        return nullptr;
    (void)block->SetUserData(1, uint64_t(set));
    // Only the document block has a header; FillBlock leaves kHeaderHeight free above its tiles to
    // match.
    if (set == CPV3SwatchManager::kDocument) {
        CRoRectWidget* header =
            PlaceRoundedBox(block, kBlockHeader, 0, 0, kWidth, kHeaderHeight, 0, CPixel(kHeaderColour));
        if (header)
            (void)PlaceTextLabel(header, kHeaderLabel, AppString(kStrDocumentBlock), 6, 0, kWidth - 12,
                                 kHeaderHeight, kLabelSize);
    }
    // The block must be listed before any tile is made, since NewTile finds it through Block.
    m_aBlocks.push_back(block);
    return block;
}

// A null swatch makes the add tile. Its uid of -1 is stored as 4294967295 and turns back into -1
// when read through int32_t.
CWidget* CPV3SwatchPane::NewTile(const CPV3SwatchInfo* swatch, int32_t set, CSwatchLayout layout)
{
    CWidget* block = Block(set);
    CWidget* container = block ? block->FindByID(kTileContainer) : nullptr;
    if (!container)
        return nullptr;
    // The tile's place comes from the children already there, so tiles must be made in the set's
    // order and the container may hold nothing else. After 3 swatches the add tile gets index 3.
    const int index = container->ChildCount();
    const gCPoint at = layout.TilePosition(index);
    const float side = layout.m_fNames ? float(CSwatchLayout::kRowHeight) : float(CSwatchLayout::kTileSide);
    const float width = layout.m_fNames ? float(kWidth) : side;
    auto* tile = Pressable(PlaceRoundedBox(container, swatch ? kTile : kAddTile, float(at.x), float(at.y), width,
                                           side, 0, CPixel(0xFFFFFFFF)));
    if (!tile)
        return nullptr;
    (void)tile->SetUserData(0, uint64_t(uint32_t(swatch ? swatch->m_nUID : -1)));
    (void)tile->SetUserData(1, uint64_t(set));
    const float chip = layout.m_fNames ? kChipSide : kTileChip;
    // With names the chip sits at a fixed inset to leave room for the label; without them it is
    // centred in the square tile.
    const float chipX = layout.m_fNames ? float(CSwatchLayout::kChipInset) : (side - chip) / 2;
    const CPixel colour = swatch ? CPixel(swatch->m_Colour.m_nValue | 0xFF000000u) : CPixel(kAddTileGrey);
    if (CRoRectWidget* shown = PlaceRoundedBox(tile, kChip, chipX, (side - chip) / 2, chip, chip, 3, colour, 0xFF787878))
        shown->SetActive(0);
    // An unnamed swatch shows a placeholder text, drawn fainter than a real name: opacity 80
    // against 170.
    const bool unnamed = !swatch || CPV3SwatchInfo::IsUnnamed(swatch->m_Name);
    const gCString name = !swatch ? AppString(kStrAdd) : unnamed ? AppString(kStrUnnamed) : swatch->m_Name;
    if (layout.m_fNames) {
        if (CTxWidget* label = PlaceTextLabel(tile, kLabel, name, kLabelLeft, 0, width - kLabelLeft - 4, side,
                                              kLabelSize)) {
            label->SetActive(0);
            (void)label->SetOpacity(unnamed ? 80 : 170, 0);
        }
    }
    // Swatch tiles act on the press, because it may begin a drag. The add tile acts only on
    // release.
    if (swatch) {
        tile->SetButtonDownL(OnTileDown, this);
        tile->EnableEvent(CWidget::kEventRightButton, 1);
        tile->SetButtonDownR(OnTileRightDown, this);
    } else {
        (void)tile->SetOpacity(180, 0);
        tile->SetButtonDownL(TakePress, this);
        tile->SetButtonUpL(OnAddTileUp, this);
    }
    return tile;
}

int CPV3SwatchPane::FillBlock(int32_t set, CSwatchLayout layout)
{
    CWidget* block = NewBlock(set);
    if (!block)
        return kErrCreateObject;
    const float top = set == CPV3SwatchManager::kDocument ? kHeaderHeight : 0;
    const CPV3SwatchManager* manager = CPV3SwatchManager::Current();
    const CPV3SwatchManager::SwatchSet* swatches = manager ? manager->SwatchArray(set) : nullptr;
    // Without a manager the count is 0, and the block still gets its container and add tile.
    const int count = swatches ? swatches->GetSize() : 0;
    const float height = float(layout.ContainerHeight(count));
    const CPixel background(layout.m_fNames ? kNamesBackground : 0xFFFFFFFFu);
    if (!PlaceRoundedBox(block, kTileContainer, 0, top, kWidth, height, 0, background))
        return kErrCreateObject;
    for (int i = 0; i < count; ++i)
        (void)NewTile(&(*swatches)[i], set, layout);
    (void)NewTile(nullptr, set, layout);
    // The block was made with height 0 and now takes its real one: a container of 100 gives 122 in
    // the document block and 100 in the global one.
    block->Positioner().m_rHeight = top + height;
    block->RecalcSizePosition(0);
    return kErrNone;
}

void CPV3SwatchPane::PlaceBlocks()
{
    float y = 0;
    for (CWidget* block : m_aBlocks) {
        PlaceAt(block, 0, y);
        // One unit stays free below each block. Heights of 60 and 122 put the blocks at 0 and 61
        // and make the list 184 high.
        y += block->Positioner().m_rHeight + 1;
    }
    // The list never gets shorter than the visible area.
    m_pList->Positioner().m_rHeight = std::max(y, float(kHeight - kTop));
    m_pList->RecalcSizePosition(0);
}

// Outside both blocks the answer is kErrHandled, and set and index keep the values they had.
int CPV3SwatchPane::DropTarget(gCPoint desktop, int32_t& set, int& index, int32_t fromSet, int32_t fromIndex) const
{
    const CPV3SwatchManager* manager = CPV3SwatchManager::Current();
    for (int32_t candidate : {int32_t(CPV3SwatchManager::kDocument), int32_t(CPV3SwatchManager::kGlobal)}) {
        CWidget* block = Block(candidate);
        CWidget* container = block ? block->FindByID(kTileContainer) : nullptr;
        if (!container || !manager || !Inside(block, desktop))
            continue;
        gCPoint at = desktop;
        container->DesktopToUILocal(at);
        set = candidate;
        index = Layout().DropIndex(at, manager->SwatchCount(candidate), candidate != fromSet);
        // The drop index was counted with the dragged swatch still in place. Taking it out moves
        // later places down by one, so dragging from 2 to gap 5 gives index 4.
        if (candidate == fromSet && index > fromIndex)
            --index;
        return kErrNone;
    }
    return kErrHandled;
}

int CPV3SwatchPane::PressTile(CWidget* tile)
{
    CAppBase* app = CAppBase::m_pApp;
    CPV3SwatchManager* manager = CPV3SwatchManager::Current();
    if (!app || !manager)
        return kErrNone;
    const int32_t uid = int32_t(tile->GetUserData(0));
    int fromIndex = -1;
    const CPV3SwatchManager::SwatchSet* from = manager->SwatchArrayForItemByUID(uid, &fromIndex);
    if (!from)
        return kErrNone;
    const int32_t fromSet = manager->LocationForSwatchByUID(uid);
    // The colour is read before tracking starts, so the drag chip does not depend on the swatch
    // still being where it was.
    const uint32_t colour = (*from)[fromIndex].m_Colour.m_nValue | 0xFF000000u;
    const gCPoint start = app->CursorLoc();
    CRoRectWidget* chip = nullptr;
    int32_t targetSet = -1;
    int targetIndex = -1;
    // The callback runs repeatedly while the button is held. When the result is false, the tile
    // must not be touched any more.
    const bool alive = TrackLeftButton(tile, ETrackPump::kHeartbeat, [&] {
        const gCPoint now = app->CursorLoc();
        // A drag starts once the pointer is more than kDragSlop away on either axis. After the
        // chip exists this test is skipped, so going back to the start does not turn the drag into
        // a click.
        if (!chip && std::abs(now.x - start.x) <= kDragSlop && std::abs(now.y - start.y) <= kDragSlop)
            return;
        if (!chip) {
            chip = PlaceRoundedBox(Content(), kDragChip, 0, 0, kTileChip, kTileChip, 3, CPixel(colour), 0xFF000000);
            (void)tile->SetOpacity(40, 0);
        }
        (void)DropTarget(now, targetSet, targetIndex, fromSet, fromIndex);
        if (chip) {
            gCPoint at = now;
            Content()->DesktopToUILocal(at);
            // Half the chip's side is taken off to centre it on the pointer: 100 gives 92.
            PlaceAt(chip, float(at.x) - kTileChip / 2, float(at.y) - kTileChip / 2);
        }
        if (m_pRoot)
            m_pRoot->PassRedraw();
    });
    // The chip belongs to the pane's content and not to the tile, so it is removed even when the
    // tile has gone.
    if (chip)
        (void)Content()->RemoveChild(chip, 0);
    if (!alive)
        return kErrNone;
    (void)tile->SetOpacity(255, 0);
    if (chip) {
        // A targetSet still at -1 means no drop place was met. Then, or when the move fails, a
        // redraw clears the drag's traces.
        if (targetSet < 0 || manager->MoveSwatch(uid, targetIndex, targetSet) != kErrNone)
            if (m_pRoot)
                m_pRoot->PassRedraw();
        return kErrNone;
    }
    // Letting go outside the tile without a drag cancels the click.
    if (!Inside(tile, app->CursorLoc()))
        return kErrNone;
    return ClickSwatch(uid, app->IsAltKeyDown(), app->IsCtrlKeyDown());
}

int CPV3SwatchPane::ClickSwatch(int32_t uid, int alt, int ctrl)
{
    CPV3SwatchManager* manager = CPV3SwatchManager::Current();
    const CPV3SwatchInfo* swatch = manager ? manager->SwatchByUID(uid) : nullptr;
    if (!swatch)
        return kErrNone;
    // Alt is tested first, so with both keys down the swatch is removed and not copied.
    if (alt)
        return manager->RemoveSwatch(uid, -1, 1);
    if (ctrl) {
        ZER3AVAzoride* ui = ZER3AVAzoride::Current();
        // Copying goes only from the global set to the document; a document swatch is left alone.
        if (!ui || manager->LocationForSwatchByUID(uid) != CPV3SwatchManager::kGlobal)
            return kErrNone;
        return ui->ExecuteCommand(CPV3SwatchManager::kCmdAddLocalSwatch, uid, this, ECommandOrigin::kUser);
    }
    const uint32_t c = swatch->m_Colour.m_nValue;
    if (c == kPlainWhite)
        return kErrNone;
    // Each colour byte is scaled to the range 0 to 1, so 0xFF8000 becomes 1, about 0.502 and 0.
    const float rgb[3] = {float((c >> 16) & 0xFF) / 255, float((c >> 8) & 0xFF) / 255, float(c & 0xFF) / 255};
    return SetBackboneData(kDataMainRGB, rgb, sizeof rgb);
}

int CPV3SwatchPane::ClickAddTile(int32_t set)
{
    ZER3AVAzoride* ui = ZER3AVAzoride::Current();
    if (!ui)
        return kErrNone;
    // For the global set this is the same command as the one given to the add button in
    // LocalSetup.
    const uint32_t command =
        set == CPV3SwatchManager::kDocument ? CPV3SwatchManager::kCmdAddLocal : CPV3SwatchManager::kCmdAddGlobal;
    return ui->ExecuteCommand(command, 0, this, ECommandOrigin::kUser);
}
