// The resource pane's page of tiles and its folded form.
#include "collections/CPV3ResourcePane.h"

#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "collections/CPV3ResourceCollection.h"
#include "ui/CPV3PopupListControl.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV3ScrollBar.h"
#include "ui/CPV5BorderlessButton.h"
#include "widgets/CCoWidget.h"
#include "widgets/CWidget.h"
#include "widgets/CWidgetEffectFill.h"

// Lays out the page's tiles and switches the pane between its open and folded forms.
// UpdatePageContents empties the page, has PlaceTile add the tiles from left to right and top to
// bottom, closes the last row with a filler and resets the scroll bar. SetCollapsed arranges the
// surrounding parts, then sets m_fCollapsed and the new width, and rebuilds the page through the
// same method, because row length and tile width depend on both. The page widget owns the tiles,
// while m_aTileButtons owns the buttons bound to them.
void CPV3ResourcePane::ShowEmptyText(int shown)
{
    if (CWidget* empty = m_pPageArea ? m_pPageArea->FindByID(kEmptyPageText) : nullptr)
        (void)empty->SetVisibility(shown, 0);
}

void CPV3ResourcePane::RefreshPageScroller()
{
    if (!m_pPageScrollBar)
        return;
    m_pPageScrollBar->SetGripSize(0);
    // Matches the page itself, which UpdatePageContents has just moved back to its top.
    m_pPageScrollBar->SetGripPos(0);
}

// A tile's highlight (its second between-effect) takes the interface tint.
void CPV3ResourcePane::HighlightTile(CWidget* tile)
{
    // A missing tile, or one whose effect there is no gradient, is left as it is.
    if (auto* highlight = dynamic_cast<CWidgetEffectGradient*>(tile ? tile->EffectBetween(1) : nullptr))
        CPV3PushButton::UpdateButtonHighlightForColour(highlight, Tint());
}

// Puts the tile at the position and moves the position on: a new row when
// the row is full or the tile reaches past the page's width.
int CPV3ResourcePane::PlaceTile(int index, CWidget* tile, gCPoint& at, int& inRow)
{
    // A tile may arrive already attached to a parent. If it can't be added, nobody else owns it,
    // so it is deleted here; once added it belongs to the page.
    if (!tile->Parent() && m_pPageContent->AddChild(tile, 0) != kErrNone) {
        delete tile;
        return kErrCreateObject;
    }
    (void)tile->SetUserData(0, uint64_t(index));
    HighlightTile(tile);
    std::unique_ptr<CPV5BorderlessButton> button(BindButton(tile, 255.0f));
    if (!button)
        return kErrCreateObject;
    // Taken before the move, which leaves the unique pointer empty, because the last call still
    // needs the button.
    CPV5BorderlessButton* bound = button.get();
    m_aTileButtons.push_back(std::move(button));
    (void)tile->SetPosition(at, 0);
    const gCRect placed = tile->Rect();
    const int rowLength = m_fCollapsed ? 1 : m_nTilesPerRow;
    // With three tiles per row, the third makes inRow 3 and the next tile starts at x 0. A tile
    // that reaches past the page's width isn't moved itself; only the one after it goes to a new
    // row.
    if (++inRow >= rowLength || placed.right > m_pPageContent->Width()) {
        // The new row starts one below the bottom of the tile just placed, so a row relies on its
        // last tile being as high as the others.
        at = gCPoint{0, placed.bottom + 1};
        inRow = 0;
    } else {
        at = gCPoint{placed.right + 1, placed.top};
    }
    (void)m_pPageContent->SetSize(m_pPageContent->Width(), placed.bottom + 1, 0);
    return DoPostConstructionTileUpdates(m_nDisplayedGroup, index, bound);
}

// The filler closes the last row's gap in the page's bottom-right corner.
void CPV3ResourcePane::AddFiller(int count)
{
    // Ten items at four per row leave two in the last row and get a filler; eight fill their rows
    // and need none.
    if (m_fCollapsed || count <= 0 || m_nTilesPerRow <= 0 || count % m_nTilesPerRow == 0)
        return;
    std::unique_ptr<CCoWidget> filler(CCoWidget::CreateFromRes(int(kFillerResource), nullptr, nullptr, 1.0f));
    if (!filler)
        return;
    // The lighting update finds the filler by this id to recolour it.
    filler->SetResourceID(kFiller);
    filler->DestroyChildren();
    if (m_pPageContent->AddChild(filler.get(), 0) != kErrNone)
        return;
    // Ownership passes on only after the page has accepted the widget; on the failure above the
    // unique pointer still frees it.
    CCoWidget* placed = filler.release();
    (void)placed->SetPosition(m_pPageContent->Width() - placed->Width() - 1,
                              m_pPageContent->Height() - placed->Height() - 1, 0);
    if (LightingMode() != 0)
        placed->SetClientColour(CPixel(kFillerDark), 0);
}

int CPV3ResourcePane::UpdatePageContents(int group, int redraw)
{
    if (!m_pPageContent)
        return kErrNone;
    // The buttons go before the tiles they are bound to, which RemoveChildren takes off the page
    // next.
    m_aTileButtons.clear();
    (void)DoLocalPageCleanup();
    (void)m_pPageContent->RemoveChildren(0);
    (void)m_pPageContent->SetPosition(m_pPageContent->Rect().left, 0, 0);
    (void)m_pPageContent->SetSize(m_pPageContent->Width(), 0, 0);
    (void)UpdateLocalPageButtonStates();
    int count = 0;
    if (Collection()) {
        const int asked = GetGroupContentCount(group);
        // A negative count from the group means that it gives no number of its own, and the items
        // in m_aItems are counted instead.
        count = asked >= 0 ? asked : int(m_aItems.size());
        gCPoint at{0, 0};
        int inRow = 0;
        for (int index = 0; index < count; ++index) {
            CWidget* tile = GetWidgetForObject(group, index, m_pPageContent, m_fCollapsed);
            // An item without a tile leaves no gap, as the position moves on only in PlaceTile.
            if (!tile)
                continue;
            UpdateTileForLightingModeChange(tile, LightingMode());
            // Folded, a tile is stretched to the page's width and its contents follow. A pane that
            // has one tile per row anyway keeps its tile size.
            if (m_fCollapsed && m_nTilesPerRow != 1) {
                (void)tile->SetSize(m_pPageContent->Width(), tile->Height(), 0);
                LocalTileContentsResized(tile, index);
            }
            (void)PlaceTile(index, tile, at, inRow);
        }
        AddFiller(count);
    }
    // Without a collection the count stays 0, so the empty text shows then too.
    ShowEmptyText(count == 0 ? 1 : 0);
    RefreshPageScroller();
    if (redraw)
        m_pPageContent->PassRedraw();
    return kErrNone;
}

CWidget* CPV3ResourcePane::CreateCollapsedHolder()
{
    std::unique_ptr<CWidget> holder(CWidget::CreateFromRes(int(kCollapsedHolder), nullptr, nullptr, 1.0f));
    if (!holder || !Content() || Content()->AddChild(holder.get(), 0) != kErrNone)
        return nullptr;
    CWidget* made = holder.release();
    CWidget* popup = made->FindByID(kGroupPopup);
    // The holder is still returned when its popup can't be filled or set up, so the pane can fold
    // without a group list; m_pGroupPopup is then not set here.
    if (!popup || PopulateGroupPopupList() != kErrNone)
        return made;
    auto control = std::make_unique<CPV3PopupListControl>();
    control->m_sInactiveText = AppString(kStrEmptyPage, 0) + TextOf(u" ") + AppString(kStrEmptyPage, 1);
    if (control->SetupRoot(popup, this, m_nPanelID, -1) != kErrNone)
        return made;
    m_pGroupPopup = Adopt(std::move(control));
    if (m_pGroupPopup && m_nDisplayedGroup != -1)
        (void)m_pGroupPopup->SetValueByID(m_nDisplayedGroup, 0);
    return made;
}

int CPV3ResourcePane::SetCollapsed(int collapsed, int redraw)
{
    CWidget* content = Content();
    if (!content)
        return kErrNone;
    for (uint32_t id : {uint32_t(kTopBar), uint32_t(kGroupColumn), uint32_t(kCreateCategoryButton)})
        if (CWidget* part = content->FindByID(id))
            (void)part->SetVisibility(collapsed ? 0 : 1, 0);
    CWidget* holder = content->FindByID(kCollapsedHolder);
    if (collapsed) {
        // The holder is made on the first folding and afterwards found by its id, hidden or shown.
        if (!holder)
            holder = CreateCollapsedHolder();
        if (holder)
            (void)holder->SetVisibility(1, 0);
    } else if (holder) {
        (void)holder->SetVisibility(0, 0);
    }
    if (CWidget* page = content->FindByID(kPageColumn)) {
        page->Positioner().m_rWidth = collapsed ? 0.0f : float(kPageColumnValue);
        // Folded, the page starts under the group popup list.
        page->Positioner().m_rY = collapsed && holder ? float(holder->UIHeight()) : 0.0f;
        // Height gets the same offset as the top: a holder 24 high gives 24 for both, and
        // unfolding sets both back to 0.
        page->Positioner().m_rHeight = page->Positioner().m_rY;
        (void)page->RecalcSizePosition(0);
    }
    // A refusal returns before the flag, the pane's width and the tiles are changed.
    if (const int refused = LocalSetCollapsed(collapsed))
        return refused;
    // Must be set before UpdatePageContents, which reads it for row length and tile width.
    m_fCollapsed = collapsed ? 1 : 0;
    (void)SetContentSize(collapsed ? kCollapsedWidth : kExpandedWidth, -1, 0, 0);
    // Recalculated from the outside in after the width has changed, since the tiles are laid out
    // against the width of m_pPageContent.
    if (CWidget* page = content->FindByID(kPageColumn))
        (void)page->RecalcSizePosition(0);
    if (m_pPageArea)
        (void)m_pPageArea->RecalcSizePosition(0);
    if (m_pPageContent)
        (void)m_pPageContent->RecalcSizePosition(0);
    (void)UpdatePageContents(m_nDisplayedGroup, redraw);
    CPV3ResourceCollection* collection = Collection();
    // Groups below kFirstCategoryGroup have no category to take a name from, so the popup's
    // selection is left alone for them.
    if (m_pGroupPopup && collection && m_nDisplayedGroup >= kFirstCategoryGroup)
        if (const CPV3ResourceCategory* category = collection->CategoryByUID(m_nDisplayedGroup))
            (void)m_pGroupPopup->SelectItemByName(category->CategoryName(), 1);
    return kErrNone;
}
