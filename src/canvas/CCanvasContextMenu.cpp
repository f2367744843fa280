// The canvas's context menu: the view commands the canvas serves itself.
#include "canvas/CCanvas.h"
#include "canvas/CanvasDataIDs.h"
#include "framework/PopupMenus.h"
#include <utility>

namespace {

// The canvas context menu's id.
constexpr uint32_t kCanvasMenuID = 100053;

// Ids start at 1, so a result of 0 from the menu matches no entry.
enum EContextItem : uint32_t { kItemZoomIn = 1, kItemZoomOut, kItemFitView, kItemHalfTurn };

} // namespace

void CCanvas::ShowContextMenu(gCPoint pointer)
{
    const std::pair<EContextItem, const char*> entries[] = {
        {kItemZoomIn, "Zoom In"}, {kItemZoomOut, "Zoom Out"}, {kItemFitView, "Fit to Window"}, {kItemHalfTurn, "Turn Half Round"}};
    std::vector<platform::PopupMenuItem> items;
    for (const auto& [id, label] : entries) {
        // The reference is used up before the next emplace_back, which may move the items.
        platform::PopupMenuItem& item = items.emplace_back();
        item.id = id;
        item.label = label;
    }
    // Any result other than the four ids does nothing. Zooming goes through DoZoom, 1 for in and 0
    // for out, while the other two are sent as view commands with this canvas as their data.
    const uint32_t chosen = ShowPopupMenu(kCanvasMenuID, pointer, items);
    if (chosen == kItemZoomIn || chosen == kItemZoomOut)
        (void)DoZoom(chosen == kItemZoomIn ? 1 : 0);
    else if (chosen == kItemFitView || chosen == kItemHalfTurn)
        (void)SetBackboneData(int(chosen == kItemFitView ? kCanvasFitView : kCanvasHalfTurn), this, 1);
}
