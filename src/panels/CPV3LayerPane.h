#pragma once
#include "base/gCGeometry.h"
#include "base/gCString.h"
#include "canvas/CLayerBase.h"
#include "ui/CHolderFades.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CPV3ScrollBar;
class CPV5BorderlessButton;
class CImage8;

namespace layerpanel {
struct SListRow;
}

// The layer panel: the painting's layer stack as a scrolling list, the top
// of the stack first. A paint, text or sticker layer gets an entry (its
// thumbnail, name and indicators), a group a header; a closed group hides
// the rows inside it. The panel owns no layer data: it asks the layer stack
// over the backbone, follows the changes the backbone repeats on the UI
// bus, and turns presses, drags and clicks into commands, so that they are
// recorded and replayed like any other command.
class CPV3LayerPane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 113001;
    static constexpr int32_t kPanelStateID = int32_t(0xFF003E92);
    // The default position: the pane's right edge this far from the window's left.
    static constexpr int32_t kDefaultRight = 92;
    // Widgets of the panel and of its rows.
    enum EWidgetID : uint32_t {
        kListArea = 113005, kListContent = 113006, kDropMarker = 113007, kScrollBar = 113024,
        kEntry = 113030, kThumbnail = 113032, kThumbFrame = 113033, kName = 113035, kIndicators = 113050,
        kVisibility = 113053, kLayerMenu = 113054, kOpacity = 113055, kOpacityImage = 113057, kLock = 113056,
        kIndent = 113058, kEffectsBadge = 113070, kBlendBadge = 113072, kOwnerBadge = 113075,
        kHeader = 113080, kHeaderIndicators = 113083, kHeaderName = 113084, kHeaderMenu = 113085,
        kHeaderVisibility = 113087, kHeaderArrow = 113088, kNewLayerButton = 113101, kNewGroupButton = 113102,
        kDeleteButton = 113103,
    };
    // Images: the kinds of text and sticker layers.
    static constexpr int32_t kImageTextKind = 113067, kImageStickerKind = 113068;
    // Row slots (user data and user objects of a row widget).
    enum ESlot : int { kSlotType = 1, kSlotIndex = 2, kKeepShown = 0 };
    // Strings: tooltips of the gauge, the eye, the lock and a group header;
    // the failure of adding a layer.
    static constexpr uint32_t kStrOpacityTip = 3000000297u, kStrVisibilityTip = 3000000298u,
                              kStrLockTip = 3001000561u, kStrGroupTip = 3000000296u, kStrNormalBlend = 3000000169u;
    // Commands the panel runs.
    static constexpr uint32_t kCmdSelectLayerContents = 3001000251u, kCmdSelectLayer = 3001000393u,
                              kCmdSetOpacity = 3001000394u, kCmdRename = 3001000395u, kCmdToggleVisible = 3001000396u,
                              kCmdMoveLayer = 3001000401u, kCmdEditEffects = 3001000406u,
                              kCmdAddLayer = 3001000021u, kCmdAddGroup = 3001000035u, kCmdDeleteLayer = 3001000022u;
    // A layer row's menu and a group's menu with its items.
    static constexpr int32_t kRowMenu = 100030, kGroupMenu = 113105, kLockMenu = 10056, kBlendMenu = 100014;
    enum EGroupItem : uint32_t {
        kItemGroupShown = 3000000300u, kItemGroupOpen, kItemGroupName, kItemGroupOpacity, kItemGroupAddLayer,
        kItemGroupDelete, kItemGroupDuplicate, kItemGroupMerge, kItemGroupTransform,
    };
    // Captions of the buttons over the list.
    static constexpr uint32_t kStrNewLayer = 113111u, kStrNewGroup = 113112u, kStrDelete = 120100u;
    // Rows: the large-entry height (units) and the indent per group depth.
    static constexpr int32_t kLargeEntryHeight = 80, kIndentPerDepth = 10, kNameGap = 25;
    // Row colours of the light and dark lighting modes.
    static constexpr uint32_t kEntryLight = 0xFFFFFFFFu, kEntryDark = 0xFF303030u, kHeaderLight = 0xFFF2F2F2u,
                              kHeaderDark = 0xFF484848u;
    // The key that makes a click on an eye show only that layer (Alt by
    // default; a window manager that takes Alt-clicks wants another key).
    static uint32_t m_nSoloKey;

    CPV3LayerPane();
    ~CPV3LayerPane() override;

    // --- The list ---
    // Rebuilds every row; without force a hidden panel does nothing. 0, or
    // the failing ask's code (24 for a layer's information).
    int ConstructThumbnails(int redraw, int force);
    int ClearLayers();
    CWidget* SetupPaintLayerEntry(CLayerGroupProperties* info, const int* selected);
    CWidget* SetupGroupEntry(CLayerGroupProperties* info);
    int RecalcLayerPositions(int from, int redraw);
    int EnsureLayerVisible(int index, int redraw, int reveal);
    int UpdateLayerSelection(int index, int redraw);
    CWidget* GetBaseWidgetForLayerIndex(int index) const;
    // A row's layer index (a header's: its group's start).
    static int32_t RowIndexOf(const CWidget* row);

    // --- Indicators ---
    int UpdateLayerTumbnailContents(int index, int redraw);
    int RedrawLayerThumb(int index, int redraw);
    int UpdateLayerWithName(int index, const gCString& name, int redraw, CWidget* row);
    int UpdateLayerVisibilityIcon(int index, int redraw, CWidget* row);
    int UpdateLayerPreserveIcon(int index, int redraw, CWidget* row);
    int UpdateLayerOpacityIndicator(int index, float opacity, int redraw, CWidget* row);
    int UpdateFXIndicator(int index, int state, int redraw, CWidget* row);
    int UpdateBlendModeIndicator(int index, int blend, int redraw, CWidget* row);
    int UpdateLayerOwnershipState(int index, int redraw, CWidget* row);
    void UpdateLayerEntryForLightingMode(CWidget* row, int mode);
    static int LayerThumbControlHolderHeart(void* user, CWidget* holder);

    // --- Gestures ---
    int LayerEntryClick(CPV3Control* control, gCPoint press);
    int GroupClick(CPV3Control* control, gCPoint press);
    int GetDropIndex(int y, CWidget* dragged, CWidget** out);
    int PositionIndicatorArrow(CWidget* marker, int y, int redraw);
    static int ScrollPaneRClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);

    // --- What tests and the benchmark look at ---
    gCPoint ThumbnailSize() const { return m_szThumbnail; }
    int LargeEntries() const { return m_fLargeEntries; }
    CWidget* ListContent() const { return m_pListContent; }
    CWidget* ClipArea() const { return m_pClipArea; }
    int EntryCount() const { return int(m_aEntryControls.size()); }
    // The opacity a gauge drag under way shows (none when no drag is).
    std::optional<float> DraggedOpacity() const { return m_rDraggedOpacity; }

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int LocalUpdatePanelStyle(CPixel colour) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;
    int PrepareForShow(int animate, int redraw, int64_t value) override;
    int HideAnimationComplete() override;
    int ContentSizeChanged(gCPoint size) override;
    int LocalPrepareForClearCanvasEnd() override;
    // Beside the window's left edge, its top at half its own height.
    int LocalGetDefaultPositionForPane(CPV5PanePositioner* positioner) override;
    int LocalButtonMouseLDown(CPV3Control* control, gCPoint* point) override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalButtonDoubleClicked(CPV3Control* control, gCPoint* point) override;
    int LocalButtonRightClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;

private:
    // Thumbnails of the canvas's size; set: also on the layer manager.
    void SizeThumbnails(int32_t canvasWidth, int32_t canvasHeight, int set);
    int TakeDocumentThumbnailSize(int set);
    CPV5BorderlessButton* BindButton(CWidget* widget, int32_t id, CWidget* row);
    int AddIndicators(CWidget* row, int32_t index, int32_t type);
    // A click while an on-canvas transform is under way only ends it: true then.
    static bool EndedTransform();
    int ToggleVisibility(int32_t index, int solo);
    // The layer's row menu, or a group's menu, at the widget's top right;
    // their choices act on the layer or group.
    int ShowLayerMenu(int32_t index, CWidget* widget) { return ShowMenuFor(kRowMenu, index, widget, {}); }
    int ShowGroupMenu(int32_t group, CWidget* widget);
    // The menu (by its list) for the layer, ticked as given.
    int ShowMenuFor(int32_t menu, int32_t index, CWidget* widget, std::vector<int32_t> ticked);
    // A paint layer's lock menu from its lock icon (text and sticker layers
    // show their kind there); a row's blend menu from its blend badge.
    int ShowLockMenu(int32_t index, CWidget* widget);
    // Whether the layer at the index is a paint layer (the only kind with locks).
    static bool IsPaintLayer(int32_t index);
    // The index of the group's end marker (-1 without one): 0, or the failing ask's code.
    static int GroupEndOf(int32_t group, int32_t& end);
    int AddLayerIntoGroup(int32_t group);
    int DuplicateGroup(int32_t group);
    int OpacityDrag(CPV3Control* control);
    int HandleRowData(int id, const void* data, int64_t size, int set);
    std::vector<layerpanel::SListRow> RowBands(const CWidget* dragged, bool units) const;
    // The list content scrolled by dy (interface units), kept within range.
    bool ScrollContentBy(int dy);
    int AutoScroll(CWidget* ghost, CWidget* marker, int32_t& tick, uint32_t& lastTick);
    int RunCommand(uint32_t command, int64_t value, gCCmdTarget* target);

    std::vector<std::unique_ptr<CPV5BorderlessButton>> m_aEntryControls;
    CWidget* m_pListContent = nullptr;
    CWidget* m_pClipArea = nullptr;
    gCPoint m_szThumbnail{0, 0};
    gCString m_sLockTip;
    CPV3ScrollBar* m_pScrollBar = nullptr;
    int32_t m_fLargeEntries = 0;
    CHolderFades m_Fades{kKeepShown, CHolderFades::kOverHolder};
    std::optional<float> m_rDraggedOpacity;
};
