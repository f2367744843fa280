// The menu of a placed sticker: its transform, colour, shadow, opacity,
// stacking and delete items; the collection's menu of the library's sheets
// by category; and the choices made in both.
#include "stickers/CStickerManager.h"

#include "app/CUIModule.h"
#include "base/ErrorCodes.h"
#include "canvas/CCanvas.h"
#include "canvas/CStickerInstanceProp.h"
#include "documents/CDocument.h"
#include "documents/CDocumentManager.h"
#include "framework/PopupMenus.h"
#include "framework/CAppBase.h"
#include "framework/CMacWindow.h"
#include "stickers/CStickerLayer.h"
#include "widgets/CBackdrop.h"

#include <cstring>

namespace {

constexpr uint32_t kCmdDeleteSpecificLayer = 3001000383u;
// The collection menu's own items are commands: the sticker browser.
constexpr uint32_t kCmdStickerBrowser = 3001000137u;
// A category's submenu and a sheet in it are numbered from here.
constexpr int64_t kCollectionIDBase = 100;

// The sticker layer at the index of the active painting, or null.
CStickerLayer* StickerLayerAt(int32_t index)
{
    CDocument* document = CDocumentManager::RegisteredActive();
    // A layer of another kind gives null through the cast, so callers need only one check.
    return document ? dynamic_cast<CStickerLayer*>(document->Canvas().LayerManager().Layer(index)) : nullptr;
}

// The stacking position a menu item asks for, from the sticker's own.
int32_t StackingFor(int64_t item, int32_t position)
{
    // Forward and backward move one step: from position 2 they ask for 3 and 1. The default stands
    // for backward, which holds because HandlePopupSelection lets only the four stacking items
    // through.
    switch (item) {
    case CStickerManager::kItemToFront: return CStickerManager::kTopmost;
    case CStickerManager::kItemToBack: return -1;
    case CStickerManager::kItemForward: return position + 1;
    default: return position - 1;
    }
}

platform::PopupMenuItem Item(uint32_t id, const char* label, bool enabled = true)
{
    platform::PopupMenuItem item;
    item.id = id;
    item.label = label;
    item.enabled = enabled;
    return item;
}

platform::PopupMenuItem Separator()
{
    platform::PopupMenuItem item;
    item.separator = true;
    return item;
}

// The pointer in the main window's backdrop, where popup menus open; false
// without a main window.
bool PointerInMainWindow(gCPoint& at)
{
    auto* window = dynamic_cast<CMacWindow*>(CAppBase::m_pMainWnd);
    auto* backdrop = window ? dynamic_cast<CBackdrop*>(window->Backdrop()) : nullptr;
    if (!CAppBase::m_pApp || !backdrop)
        return false;
    // The cursor position is in desktop coordinates and is converted to the backdrop's own; the
    // argument is left untouched when the function returns false.
    at = CAppBase::m_pApp->CursorLoc();
    backdrop->DesktopToLocal(at);
    return true;
}

} // namespace

std::vector<platform::PopupMenuItem> CStickerManager::CollectionMenuItems()
{
    // The browser item comes before the scan's results, so the menu is never empty, even without a
    // collection.
    std::vector<platform::PopupMenuItem> items{Item(kCmdStickerBrowser, "Sticker Browser")};
    EnsureScanned();
    IStickerCollection* collection = m_pCollection.get();
    const int count = collection ? collection->CategoryCount() : 0;
    if (count > 0)
        items.push_back(Separator());
    for (int c = 0; c < count; ++c) {
        const int32_t uid = collection->CategoryUID(c);
        const std::string name = collection->CategoryName(uid).Utf8();
        // The base keeps numbers clear of 0, which the popup returns when nothing is chosen.
        // Category 3 becomes 103 and its first sheet 100; HandlePopupSelection subtracts the base
        // again.
        platform::PopupMenuItem category = Item(uint32_t(uid + kCollectionIDBase), name.c_str());
        // The number comes from the index in the collection, not from the place in the submenu, so
        // a skipped null file does not shift the ones after it.
        for (int i = 0; i < collection->ObjectCount(uid); ++i)
            if (const gCFRef* file = collection->Object(uid, i))
                category.submenu.push_back(Item(uint32_t(i + kCollectionIDBase), file->FileName().Utf8().c_str()));
        // A category without sheets stays visible but cannot be opened.
        category.enabled = !category.submenu.empty();
        items.push_back(std::move(category));
    }
    return items;
}

int CStickerManager::DoStickerPopupMenu()
{
    gCPoint at;
    if (!PointerInMainWindow(at))
        return kErrNone;
    const platform::PopupMenuChoice chosen = ShowPopupMenuTree(kCollectionMenu, at, CollectionMenuItems());
    // The menu's number is passed on with the item's, since a sheet's number alone does not tell
    // its category. The -1 values say that no placed sticker is meant.
    if (chosen.id)
        (void)HandlePopupSelection(chosen.menuID, chosen.id, -1, -1);
    return kErrNone;
}

std::vector<platform::PopupMenuItem> CStickerManager::StickerMenuItems(const CStickerInstanceProp& prop)
{
    std::vector<platform::PopupMenuItem> items{Item(kItemTransform, "Transform\u2026"), Separator(),
                                               Item(kItemColour, "Colour\u2026"),
                                               Item(kItemShadow, "Shadow\u2026"),
                                               Item(kItemOpacity, "Opacity\u2026"), Separator(),
                                               Item(kItemDelete, "Delete Sticker")};
    const CStickerLayer* layer = StickerLayerAt(prop.m_nLayerIndex);
    // Stacking items make sense only from two stickers up, so a lone sticker gets the short menu.
    if (!layer || layer->StickerCount() < 2)
        return items;
    // Positions run from 0 at the back to the count less one in front: of three stickers, the one
    // at 2 is on top and cannot be brought forward. The comparisons also cover positions beyond
    // either end.
    const bool fTop = prop.m_nStackingPosition >= layer->StickerCount() - 1;
    const bool fBottom = prop.m_nStackingPosition <= 0;
    items.insert(items.end(), {Separator(), Item(kItemToFront, "Bring to Front", !fTop),
                               Item(kItemForward, "Bring Forward", !fTop), Separator(),
                               Item(kItemToBack, "Send to Back", !fBottom), Item(kItemBackward, "Send Backward", !fBottom)});
    return items;
}

// Opens the menu in the backdrop of the canvas, unlike the collection's menu, which uses the main
// window's.
int CStickerManager::HandleStickerRightClick(const CStickerInstanceProp& prop)
{
    CDocument* document = CDocumentManager::RegisteredActive();
    CWidget* widget = document ? document->Canvas().CanvasWidget() : nullptr;
    CBackdrop* backdrop = widget ? widget->Backdrop() : nullptr;
    if (!backdrop || !CAppBase::m_pApp)
        return kErrNone;
    gCPoint at = CAppBase::m_pApp->CursorLoc();
    backdrop->DesktopToLocal(at);
    const uint32_t chosen = ShowPopupMenu(kStickerMenu, at, StickerMenuItems(prop));
    // Mind the order: the sticker index goes before the layer index here, while AskAbout takes
    // them the other way round.
    if (chosen)
        (void)HandlePopupSelection(kStickerMenu, chosen, prop.m_nStickerIndex, prop.m_nLayerIndex);
    return kErrNone;
}

// Carries out a choice from either menu. Besides the two fixed menu numbers, any other menuID is
// taken for a category's submenu, so a new menu needs its own branch before that one.
int CStickerManager::HandlePopupSelection(int64_t menuID, int64_t itemID, int32_t stickerIndex, int32_t layerIndex)
{
    if (menuID == kCollectionMenu) {
        // Items at the top level of the collection's menu carry command numbers, which are run as
        // they are.
        if (auto* ui = dynamic_cast<CUIModule*>(UIModule()))
            (void)ui->ExecuteCommand(uint32_t(itemID), 0, nullptr, ECommandOrigin::kUser);
        return kErrHandled;
    }
    if (menuID != kStickerMenu) {
        if (m_pCollection)
            (void)SelectCollectionItem(m_pCollection.get(), int32_t(menuID - kCollectionIDBase),
                                       int(itemID - kCollectionIDBase));
        return kErrHandled;
    }
    // The collection's branches return earlier, so their -1 indices do not reach this check.
    if (stickerIndex < 0 || layerIndex < 0)
        return kErrNone;
    CStickerInstanceProp prop;
    prop.m_nLayerIndex = layerIndex;
    prop.m_nStickerIndex = stickerIndex;
    if (itemID == kItemDelete) {
        const CStickerLayer* layer = StickerLayerAt(layerIndex);
        if (!layer)
            return kErrNone;
        // The layer is removed only when a UI module can run the command; without one, even the
        // last sticker is deleted by itself and its layer stays.
        auto* ui = dynamic_cast<CUIModule*>(UIModule());
        // The only sticker goes with its layer.
        if (layer->StickerCount() == 1 && ui)
            (void)ui->ExecuteCommand(kCmdDeleteSpecificLayer, layerIndex, nullptr, ECommandOrigin::kUser);
        else
            (void)SetBackboneData(int(CStickerLayer::kDataDeleteSticker), &prop, sizeof prop);
        return kErrHandled;
    }
    if (itemID == kItemTransform) {
        CStickerLayer* layer = StickerLayerAt(layerIndex);
        if (!layer)
            return kErrOutOfMemory;
        (void)layer->SetXFormOverlay(stickerIndex);
        return kErrHandled;
    }
    // These three only open a dialog; the change itself is made later by TakeAnswer.
    if (itemID == kItemColour || itemID == kItemShadow || itemID == kItemOpacity) {
        (void)AskAbout(itemID, layerIndex, stickerIndex);
        return kErrHandled;
    }
    // Unknown items stop here, so they cannot fall into StackingFor's default and move the sticker
    // backward.
    if (itemID != kItemToFront && itemID != kItemToBack && itemID != kItemForward && itemID != kItemBackward)
        return kErrHandled;
    (void)GetBackboneData(int(CStickerLayer::kDataStickerProperties), &prop, sizeof prop);
    // The record was read in full above, so writing it back changes the stacking position and
    // leaves the other properties alone.
    prop.m_nStackingPosition = StackingFor(itemID, prop.m_nStackingPosition);
    (void)SetBackboneData(int(CStickerLayer::kDataStickerProperties), &prop, sizeof prop);
    return kErrHandled;
}
