#pragma once
#include "base/gCGeometry.h"
#include "framework/SDocResize.h"
#include "raster/CImage.h"
#include "ui/CPV4XYMeasure.h"
#include "ui/CPV5Pane.h"
#include <cstdint>
#include <memory>

class CImWidget;

// The modal dialog that changes the painting's size. In mode 1 (crop and
// expand) the painting keeps its scale and the canvas grows or shrinks
// around it: a small preview shows the new canvas with the old painting
// inside, placed by dragging it or by one of nine anchors. In mode 0 the
// painting is scaled to the new size and no preview shows. Both modes also
// set the resolution and the size units. Nothing changes until OK.
class CPV2ResizePane : public CPV5Pane {
public:
    static constexpr int32_t kPanelID = 102000;
    enum EMode : int32_t { kScaleMode = 0, kCropMode = 1 };
    enum EWidget : uint32_t {
        kSizeEntry = 102009,
        kAnchorButton = 102034,
        kCropArea = 102050,
        kCropGround = 102052,
        kCanvasPreview = 102053,
        kPaintingPreview = 102054,
        kTooWideNote = 102058,
    };
    // The anchor menu and its nine items, row by row from the top left.
    static constexpr uint32_t kAnchorMenu = 102055, kFirstAnchorItem = 3000000332u, kLastAnchorItem = 3000000340u;
    // The titles of the two modes are the texts of their commands.
    static constexpr uint32_t kCmdCropExpand = 3001000120u, kCmdScale = 3001000119u;
    static constexpr int32_t kMinSide = 50, kMaxSide = 32000;
    // The canvas preview is at most this high; it leaves this much of the
    // content's width free; the painting's picture fits in a square this big.
    static constexpr int32_t kPreviewMaxHeight = 134, kPreviewFreeWidth = 100, kPictureSide = 400;
    // A painting preview with a side beyond this would need an image far
    // larger than the dialog: it is treated as too wide.
    static constexpr int32_t kPaintingPreviewLimit = 2000;
    // The content's width: the size entry and its margins.
    static constexpr int32_t kContentWidth = 420;
    static constexpr uint32_t kGlideMillis = 500, kGlideLimitMillis = 1001;

    // The sizes of the two previews for the old and the new size in a
    // content this wide (interface units), and whether the painting
    // preview shows (false: the new canvas is too wide and the note shows).
    struct SPreviewSizes {
        gCPoint canvas;
        gCPoint painting;
        bool fPaintingShown = true;
    };
    static SPreviewSizes PreviewSizes(gCPoint oldSize, gCPoint newSize, int32_t contentWidth);
    // Where the old painting's corner goes for the anchor: the size change
    // times the anchor, rounded half away from zero (negative when cropping).
    static int32_t Offset(int32_t newSide, int32_t oldSide, float anchor);
    // The anchor of a menu item (false for another item), and the item of an
    // anchor (0 for a place between the nine).
    static bool AnchorOfItem(uint32_t item, gCRPoint& anchor);
    static uint32_t ItemOfAnchor(gCRPoint anchor);
    // The painting preview's place for an anchor in the canvas preview.
    static gCPoint PlaceOfAnchor(gCRPoint anchor, gCPoint canvas, gCPoint painting);
    // The picture of the painting is at most kPictureSide on its longer side.
    static gCPoint PictureSize(gCPoint paintingSize);

    CPV2ResizePane();
    ~CPV2ResizePane() override;

    // The title, and the crop area shown (mode 1) or hidden with the content fitted.
    virtual int AdjustForShowMode(int mode);

    // What OK would ask for: the entered size (within the limits), resolution
    // and units, scaled (mode 0) or placed at the anchor's offsets (mode 1).
    SDocResize Request() const;
    int Mode() const { return m_nMode; }
    gCRPoint Anchor() const { return m_ptAnchor; }
    CPV4XYMeasure* SizeEntry() const { return m_pSizeEntry.get(); }
    CWidget* CanvasPreview() const { return m_pCanvasPreview; }
    CImWidget* PaintingPreview() const { return m_pPaintingPreview; }
    const CImage* Picture() const { return m_pPicture.get(); }
    // The units sent: the entry's, or 0 while the sizing flag is up.
    int32_t CurrentSizeUnits() const;
    // The previews follow the entered size.
    int SetCanvasPreviewSizes(int redraw);
    // The painting preview goes to the place (interface units), at once or gliding.
    int MovePaintingPreviewInCanvasPreview(gCPoint place, int immediate, int redraw);
    // The painting preview follows the pointer while the left button is down;
    // the anchor then follows where it was left.
    int DragPaintingPreview(gCPoint grip);
    // The anchor menu at the point of the main window, the current anchor ticked or not.
    int ShowAnchorMenu(gCPoint at, int tick);

protected:
    int LocalSetup(int64_t value) override;
    int ProcessLocalData(int id, const void* data, int64_t size, int set) override;
    int PrepareForShow(int animate, int redraw, int64_t mode) override;
    int DoPostHideOperations(int64_t result) override;
    int DoPostShowOperations() override;
    int LocalButtonClicked(CPV3Control* control, gCPoint* point) override;
    int LocalPopupMenuItemSelected(int menuID, int itemID) override;
    int LocalRootMessage(void* user, CWidget* widget, uint32_t id, void* data, uint64_t value) override;
    int LocalUpdatePanelForUILightingModeChange(int mode) override;

private:
    int BuildCropArea(float top, float width);
    int TakePicture();
    void ApplyAnchorTo(gCRPoint anchor);
    gCPoint PaintingPlace() const;
    static int PreviewClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);
    static int PreviewRClick(void* user, CWidget* widget, CWidget*& taker, gCPoint& point);

    int32_t m_nAspectOption = 1;
    CWidget* m_pCanvasPreview = nullptr;    // the content owns the widgets
    CImWidget* m_pPaintingPreview = nullptr;
    CWidget* m_pCropArea = nullptr;
    CWidget* m_pEntryBox = nullptr;
    int32_t m_nMode = kScaleMode;
    std::unique_ptr<CImage> m_pPicture;
    int32_t m_fSizingFlag = 1;
    gCRPoint m_ptAnchor{0.5f, 0.5f};
    std::unique_ptr<CPV4XYMeasure> m_pSizeEntry;
};
