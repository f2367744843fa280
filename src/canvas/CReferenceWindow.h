#pragma once
#include "base/gCGeometry.h"
#include <cstdint>
#include <vector>

class CWidget;

// What a reference panel that shows a canvas (the scrap panel, the
// sub-canvas panel) needs of the floating window that frames it. The pane
// framework lives above the canvas and implements this; a panel without a
// window still keeps its state and paints.
class CReferenceWindow {
public:
    virtual ~CReferenceWindow() = default;
    // The widget around the picture, which takes the mouse; null: none yet.
    virtual CWidget* FrameWidget() = 0;
    // The area of the picture's widget (its coordinates) is to be drawn again.
    virtual void InvalidatePicture(const gCRect& area, int redraw) = 0;
    // A tray button's look: active or not, and its opacity (0..255).
    virtual void SetTrayButton(int32_t id, int active, int opacity) = 0;
    virtual void RedrawTray() = 0;
    // The panel's popup menu from the text list at the button, with the ids
    // of the first list (hidden items) and the second (greyed items).
    virtual void ShowPopupMenu(int32_t textList, const std::vector<int64_t>& first,
                               const std::vector<int64_t>& second) = 0;
    // A press that pans the view (the view button's press), and a click on
    // the picture that paints nothing: 0 or their error.
    virtual int PanView() = 0;
    virtual int ImageClick() = 0;
    virtual bool Visible() const = 0;
    // A window that zooms, pans and stretches the picture itself maps a
    // frame point to picture pixels (true), and shows a changed picture
    // area (picture pixels) again (true); false leaves both to the panel's
    // own content view.
    virtual bool FrameToPicture(gCPoint, gCRPoint&) const { return false; }
    virtual bool InvalidatePictureArea(const gCRect&, int) { return false; }
};
