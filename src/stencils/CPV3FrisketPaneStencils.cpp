// The stencil pane's group of the painting's own stencils: a tile for each
// with its picture, its name, a button that shows or hides it and one that
// opens its menu.
#include "app/AppStrings.h"
#include "base/ErrorCodes.h"
#include "raster/CImage8.h"
#include "stencils/CFrisketWidget.h"
#include "stencils/CPV3FrisketManager.h"
#include "stencils/CPV3FrisketPane.h"
#include "stencils/CStencilThumbnail.h"
#include "text/CTextList.h"
#include "text/CTxWidget.h"
#include "ui/CPV3MenuTree.h"
#include "ui/CPV3PushButton.h"
#include "ui/CPV5BorderlessButton.h"
#include "ui/CPV5Label.h"
#include "widgets/CCoWidget.h"
#include "widgets/CMaskWidget.h"
#include "framework/CAppBase.h"
#include <algorithm>
#include <memory>

namespace {

// The notices after which the painting's stencils are listed again: one
// made, one removed, the list or the painting changed.
constexpr int kRelistNotices[] = {
    CPV3FrisketManager::kDataStencilAdded,   CPV3FrisketManager::kDataMakeStencil,
    CPV3FrisketManager::kDataRemoved,        CPV3FrisketManager::kDataListChanged,
    CPV3FrisketManager::kDataFromLayerMade,  CPV3FrisketManager::kDataShowingChanged,
    CPV3FrisketManager::kDataDocumentChanged,
};
// Sent before and after all of a painting's stencils are hidden or shown
// at once: the value says whether the tiles follow changes again.
constexpr int kDataFollowChanges = int(0xFF0010A3);

// The room the layout gives the picture, kept in its user data the first
// time, since the picture takes the size of what it shows.
gCRect PictureRoom(CWidget& preview)
{
    // Slot 1 holds the four edges as 16-bit parts, left lowest and bottom highest. Zero means
    // nothing is kept yet. The edges must fit in -32768 to 32767, since higher bits are cut off.
    constexpr int kRoomSlot = 1;
    if (!preview.GetUserData(kRoomSlot)) {
        const gCRect r = preview.Rect();
        (void)preview.SetUserData(kRoomSlot, uint64_t(uint16_t(r.left)) | uint64_t(uint16_t(r.top)) << 16 |
                                                 uint64_t(uint16_t(r.right)) << 32 | uint64_t(uint16_t(r.bottom)) << 48);
    }
    const uint64_t room = preview.GetUserData(kRoomSlot);
    // The step through int16_t brings the sign back: a left of -4 is kept as 0xFFFC and must read
    // as -4, not 65532.
    const auto part = [room](int shift) { return int32_t(int16_t(uint16_t(room >> shift))); };
    return {part(0), part(16), part(32), part(48)};
}

// Used when the tile is made and again through ShowPictureOf when its stencil changes. If no
// thumbnail can be drawn, the tile keeps what it showed before.
void ShowPicture(CWidget& tile, const CFrisketWidget& stencil)
{
    auto* preview = dynamic_cast<CMaskWidget*>(tile.FindByID(CPV3FrisketPane::kStencilPicture));
    if (!preview)
        return;
    // The room comes from the kept rectangle, because SetSize below changes the widget's own. With
    // a room from 10 to 110 and a picture 60 wide, the left edge is (10 + 110 - 60) / 2 = 30,
    // which leaves 20 on either side.
    const gCRect room = PictureRoom(*preview);
    std::unique_ptr<CImage8> picture = CStencilThumbnail::Draw(stencil, {room.right - room.left, room.bottom - room.top});
    if (!picture)
        return;
    // Centred in the room the layout gives.
    const gCPoint size{picture->Width(), picture->Height()};
    (void)preview->SetSize(size, 0);
    (void)preview->SetPosition((room.left + room.right - size.x) / 2, (room.top + room.bottom - size.y) / 2, 0);
    // The widget owns the picture once SetImage succeeds. After a failure the unique_ptr still
    // holds it and deletes it.
    if (preview->SetImage(picture.get(), 0, 0) == kErrNone)
        (void)picture.release();
    (void)preview->SetVisibility(1, 0);
    tile.InvalidateTotal(1);
}

} // namespace

// Defined here and not in the header, which only forward-declares CPV3PushButton: destroying the
// vector of buttons needs the complete type.
CPV3FrisketPane::~CPV3FrisketPane() = default;

// Slot 0 holds a position in the manager's list, not a pointer, and the stencil is looked up anew
// at each call. After the list changes, the same position can mean another stencil, so the tiles
// have to be listed again.
CFrisketWidget* CPV3FrisketPane::StencilOfTile(CWidget* widget)
{
    CPV3FrisketManager* manager = CPV3FrisketManager::Current();
    if (!manager || !widget)
        return nullptr;
    const int64_t index = int64_t(widget->GetUserData(0));
    return index >= 0 && index < manager->ActiveCount() ? manager->ActiveAt(int32_t(index)) : nullptr;
}

int CPV3FrisketPane::SetupFixedGroups()
{
    m_fRefreshTiles = 1;
    // Added before the base class's groups; a non-zero code stops the setup there.
    if (const int rc = AddFixedGroup(kGroupStencils, kStrStencilsGroup))
        return rc;
    return CImageTilePane::SetupFixedGroups();
}

int CPV3FrisketPane::LocalPrepareForShow(int64_t)
{
    // Following is turned on again at each showing, so that a pause that was not ended does not
    // last beyond it.
    m_fRefreshTiles = 1;
    if (CPV3FrisketManager::Current() && CurrentGroup() == kGroupStencils)
        (void)SelectGroup(kGroupStencils, 0);
    return kErrNone;
}

int CPV3FrisketPane::LocalGroupSelected(int group)
{
    // Images are added to a category of the library only.
    if (CPV3Control* button = GetControl(int32_t(kAddButton)))
        (void)button->SetActive(group >= kFirstCategoryGroup ? 1 : 0, 1, 1);
    return kErrNone;
}

// Other groups get -1, as they are not counted here. Without a manager the stencils' group counts
// as empty.
int CPV3FrisketPane::GetGroupContentCount(int group)
{
    if (group != kGroupStencils)
        return -1;
    CPV3FrisketManager* manager = CPV3FrisketManager::Current();
    return manager ? manager->ActiveCount() : 0;
}

// Turns a widget of the tile's layout into a push button. The pointer returned is not owned by the
// caller: m_aStencilButtons keeps the button until DoLocalPageCleanup. Null means the layout has
// no such widget or the setup failed.
CPV3PushButton* CPV3FrisketPane::AddTileButton(CWidget& tile, uint32_t id, int32_t image, int index)
{
    CWidget* widget = tile.FindByID(id);
    if (!widget)
        return nullptr;
    (void)widget->SetUserData(0, uint64_t(int64_t(index)));
    // Out of sight until the pointer comes over the tile.
    (void)widget->SetOpacity(0, 0);
    auto button = std::make_unique<CPV3PushButton>();
    if (button->SetupRoot(widget, this, image, -1) != kErrNone)
        return nullptr;
    if (id == kShownButton)
        button->SetTipID(int32_t(kStrShownTip));
    // The vector may move its unique_ptrs as it grows, but the buttons themselves stay where they
    // are, so pointers returned earlier remain valid.
    m_aStencilButtons.push_back(std::move(button));
    return m_aStencilButtons.back().get();
}

CWidget* CPV3FrisketPane::GetWidgetForObject(int group, int index, CWidget* pageContent, int collapsed)
{
    if (group != kGroupStencils)
        return CImageTilePane::GetWidgetForObject(group, index, pageContent, collapsed);
    CPV3FrisketManager* manager = CPV3FrisketManager::Current();
    CFrisketWidget* stencil = manager ? manager->ActiveAt(index) : nullptr;
    std::unique_ptr<CCoWidget> tile(CCoWidget::CreateFromRes(int(kStencilTile), nullptr, nullptr, 1.0f));
    // The unique_ptr owns the tile until AddChild succeeds, so a return here deletes a tile that
    // was not attached. From then on the page owns it, and the next line lets go.
    if (!stencil || !tile || !pageContent || pageContent->AddChild(tile.get(), 0) != kErrNone)
        return nullptr;
    CWidget* made = tile.release();
    ShowPicture(*made, *stencil);
    // Both tile buttons are required. The shown button starts with the picture of a shown stencil,
    // whatever the stencil's state; DoPostConstructionTileUpdates puts that right through
    // ShowVisibility.
    if (!AddTileButton(*made, kShownButton, kImageShown, index) ||
        !AddTileButton(*made, kOptionsButton, kImageOptions, index)) {
        (void)pageContent->RemoveChild(made, 0); // which deletes it
        return nullptr;
    }
    m_Fades.Start(made->FindByID(kButtonHolder), &ActiveFrisketControlHolderHeart, this);
    if (auto* label = dynamic_cast<CTxWidget*>(made->FindByID(Layout().nLabel))) {
        // A ruler without a name of its own takes the general ruler name, while a named ruler
        // keeps its name. Any other kind without a name gets an empty label.
        const gCString name = stencil->Name().IsEmpty() && stencil->Type() == CFrisketWidget::kKindRuler
                                  ? AppString(kStrRulerName)
                                  : stencil->Name();
        (void)label->SetText(name, 0, 0);
        (void)CPV5Label::FitTextToWidget(label, -1.0f, kLeastLabelSize, 0);
    }
    return made;
}

// Static, so that it can be handed over as a plain function together with the pane as its void
// pointer; the fading itself is done by m_Fades.
int CPV3FrisketPane::ActiveFrisketControlHolderHeart(void* pane, CWidget* holder)
{
    return pane ? static_cast<CPV3FrisketPane*>(pane)->m_Fades.Step(holder) : int(kErrNone);
}

void CPV3FrisketPane::ShowVisibility(CWidget& tile, const CFrisketWidget& stencil)
{
    CWidget* button = tile.FindByID(kShownButton);
    // A hidden stencil's button stays in sight, so that it can be found again.
    if (button) {
        (void)button->SetUserData(kKeepShownSlot, stencil.Shown() ? 0 : 1);
        if (!stencil.Shown())
            (void)button->SetOpacity(255, 0);
    }
    // The icon is a child that the push button has under its widget, so this needs AddTileButton
    // to have run for the tile. Without an icon or an image the old picture stays.
    auto* icon = button ? dynamic_cast<CMaskWidget*>(button->FindByID(CPV3PushButton::kIconID)) : nullptr;
    CImage8* image = icon ? CImage8::CreateSharedFromRes(stencil.Shown() ? kImageShown : kImageHidden, nullptr,
                                                         nullptr, icon->UIScale())
                          : nullptr;
    if (image)
        (void)icon->SetImage(image, 0, 1);
}

// Stencils are compared by address, and act runs only on a match with one in the manager's list. A
// null or unlisted stencil therefore matches no tile and is not dereferenced. The loop goes by
// child index, so act must not add or remove tiles.
void CPV3FrisketPane::ForTilesOf(const CFrisketWidget* stencil, const std::function<void(CWidget& tile)>& act)
{
    CWidget* page = PageContent();
    if (!stencil || !page || DisplayedGroup() != kGroupStencils)
        return;
    for (int i = 0; i < page->ChildCount(); ++i) {
        CWidget* tile = page->Child(i);
        if (tile && tile->ResourceID() == kStencilTile && StencilOfTile(tile) == stencil)
            act(*tile);
    }
}

void CPV3FrisketPane::ShowVisibilityOf(const CFrisketWidget* stencil)
{
    ForTilesOf(stencil, [&](CWidget& tile) { ShowVisibility(tile, *stencil); });
}

void CPV3FrisketPane::ShowPictureOf(const CFrisketWidget* stencil)
{
    ForTilesOf(stencil, [&](CWidget& tile) { ShowPicture(tile, *stencil); });
}

// The button's widget is taken as the tile, and the shown button is looked up inside it. This
// follows GetWidgetForObject, which has made that button by now.
int CPV3FrisketPane::DoPostConstructionTileUpdates(int group, int index, CPV5BorderlessButton* button)
{
    if (group != kGroupStencils || !button || !button->Widget())
        return kErrNone;
    m_fRefreshTiles = 1;
    CPV3FrisketManager* manager = CPV3FrisketManager::Current();
    if (CFrisketWidget* stencil = manager ? manager->ActiveAt(index) : nullptr)
        ShowVisibility(*button->Widget(), *stencil);
    return kErrNone;
}

int CPV3FrisketPane::DoLocalPageCleanup()
{
    // The buttons and fades work on widgets of the page being cleared, so both are dropped
    // together; GetWidgetForObject fills them again for the next page.
    m_aStencilButtons.clear();
    m_Fades.Clear();
    return kErrNone;
}

void CPV3FrisketPane::RefreshStencils()
{
    // Notices that come while following is off are dropped, not queued. The test of the displayed
    // group keeps a notice from switching the user away from a library page.
    if (m_fRefreshTiles && CPV3FrisketManager::Current() && DisplayedGroup() == kGroupStencils)
        (void)SelectGroup(kGroupStencils, 1);
}

// The notices carry their payload differently: a changed stencil comes as the data pointer, while
// a shown or hidden one comes as an address inside size. Reading the wrong argument would give a
// bad pointer.
int CPV3FrisketPane::ProcessLocalData(int id, const void* data, int64_t size, int set)
{
    if (id == kDataFollowChanges) {
        m_fRefreshTiles = size != 0 ? 1 : 0;
        return kErrNone;
    }
    if (id == CPV3FrisketManager::kDataStencilChanged) {
        if (m_fRefreshTiles)
            ShowPictureOf(static_cast<const CFrisketWidget*>(data));
        return kErrNone;
    }
    if (id == CPV3FrisketManager::kDataShownChanged) {
        // Not held back by m_fRefreshTiles: changing a button's icon is done even while redrawing
        // and relisting are paused.
        ShowVisibilityOf(reinterpret_cast<const CFrisketWidget*>(intptr_t(size)));
        return kErrNone;
    }
    if (std::find(std::begin(kRelistNotices), std::end(kRelistNotices), id) != std::end(kRelistNotices)) {
        RefreshStencils();
        return kErrNone;
    }
    return CImageTilePane::ProcessLocalData(id, data, size, set);
}

int CPV3FrisketPane::ToggleFrisketActive(int index)
{
    CPV3FrisketManager* manager = CPV3FrisketManager::Current();
    CFrisketWidget* stencil = manager && index >= 0 && index < manager->ActiveCount() ? manager->ActiveAt(index)
                                                                                      : nullptr;
    if (!stencil)
        return kErrBadParam;
    const int rc = manager->SetFrisketShown(*stencil, stencil->Shown() ? 0 : 1);
    // The manager's kErrHandled counts as success here and becomes kErrNone; other codes are
    // passed on as they are.
    return rc == kErrHandled ? int(kErrNone) : rc;
}

int CPV3FrisketPane::ShowStencilMenu(int index)
{
    CPV3FrisketManager* manager = CPV3FrisketManager::Current();
    CFrisketWidget* stencil = manager && index >= 0 && index < manager->ActiveCount() ? manager->ActiveAt(index)
                                                                                      : nullptr;
    if (!stencil || !CAppBase::m_pApp)
        return kErrBadParam;
    CPV3MenuInfo info;
    CPV3MenuTree tree;
    // The stencil fills the tree and the info itself, so the choices depend on its BuildMenu;
    // false means there is no menu to open.
    if (!stencil->BuildMenu(tree, info))
        return kErrCreateObject;
    info.m_ptAt = CAppBase::m_pApp->EventCursorLoc();
    return CPV3MenuManager::DoPopupMenu(&info, stencil);
}

int CPV3FrisketPane::HandleLocalRButton(CPV3Control* control)
{
    CWidget* widget = control ? control->Widget() : nullptr;
    // Claimed without doing anything, so that the base class's right-click handling does not reach
    // these tiles. Their menu opens from the options button.
    if (widget && widget->ResourceID() == kStencilTile)
        return kErrHandled;
    return CImageTilePane::HandleLocalRButton(control);
}

void CPV3FrisketPane::LocalUpdateTileForLightingModeChange(CWidget* tile, int mode)
{
    // The base class treats the tile first, then whichever of the two pictures it has is coloured.
    // The cast in the list below gives both ids one type, which a braced list in a range loop
    // needs.
    CImageTilePane::LocalUpdateTileForLightingModeChange(tile, mode);
    // A stencil's picture shows like the library's masks.
    for (uint32_t id : {uint32_t(kStencilPicture), kRulerPicture})
        if (auto* picture = tile ? dynamic_cast<CMaskWidget*>(tile->FindByID(id)) : nullptr)
            picture->SetClientColour(CPixel(mode ? kDarkMaskColour : kLightMaskColour), 0);
}
