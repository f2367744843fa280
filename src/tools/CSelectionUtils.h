#pragma once
#include "base/CPixel.h"
#include "base/CTimer.h"
#include "base/gCGeometry.h"
#include <cstdint>
#include <functional>

class CCanvas;
class CHFMBackdrop;
class CImage;
class CImage8;
class CImage16;
class CImNav16;
class CLayer;
class gCStream;

// The operations on a canvas's selection mask, and the marquee that shows
// it. The mask is a 16-bit image of the canvas's size: its high byte is the
// masking byte m (0 fully selected, 255 not selected; the coverage is
// 255 - m), its low byte the stencil mask, which nothing here changes.
//
// Every operation that changes the mask first lets the stencils merge their
// pending edit, records the change as one undo step of the canvas, and ends
// by rebuilding the marquee's edge map in the main backdrop, whose code it
// returns. All run on the main thread, between strokes.
class CSelectionUtils {
public:
    // The undo kinds of a selection change and of a move by the arrow keys.
    static constexpr int kUndoSelection = 600;
    static constexpr int kUndoSelectionMove = 601;
    // Arrow-key moves closer together than this are undone as one step.
    static constexpr uint32_t kMoveGroupMs = 3000;
    // The largest stored selection read: as for every image from outside.
    static constexpr int64_t kMaxStoredPixels = int64_t(1) << 26;

    // --- The whole mask ---
    // Every pixel selected; a selection is in force.
    static int SelectAll(CCanvas* canvas, CLayer* layer);
    // Nothing selected and no selection in force; nothing happens (and no
    // undo step is written) when none was.
    static int DeselectAll(CCanvas* canvas);
    // Every masking byte m becomes 255 - m.
    static int InvertSelection(CCanvas* canvas);
    // The layer's transparency becomes the selection: an opaque cell
    // selects fully, a missing tile not at all.
    static int CopyAlphaToSelection(CCanvas* canvas, CLayer* layer);
    // The bounds (right and bottom exclusive) of the pixels whose coverage
    // is above the threshold: (0,0,0,0) without a canvas, (-1,-1,-1,-1)
    // without a selection or without such a pixel.
    static gCRect SelectionExtents(CCanvas* canvas, uint32_t threshold);
    // The selection's coverage cut to its extent with a border of empty
    // pixels, and where its top-left lies on the canvas; null when nothing
    // is selected or memory runs out. The caller owns the image.
    static CImage8* CreateAlphaMapFromSelection(CCanvas* canvas, int32_t border, gCPoint& origin);
    // A stored selection (an image file of masking bytes) becomes the mask;
    // canvas pixels beyond the image are selected fully. A file that cannot
    // be read gives its code and leaves the mask as it was. No undo step.
    static int SetSelectionFromFile(CCanvas* canvas, gCStream& stream);
    // Moves the selection by an offset in view pixels. Moves from the keys
    // less than kMoveGroupMs apart share one undo step.
    static int PanSelection(CCanvas* canvas, CHFMBackdrop* backdrop, gCRPoint offset, int fromKeyboard, int redraw);
    // The move in canvas pixels that PanSelection makes of a view offset,
    // and the view offset that makes a move in canvas pixels.
    static gCRPoint CanvasMove(const CCanvas& canvas, gCRPoint viewOffset);
    static gCRPoint ViewOffsetOf(const CCanvas& canvas, gCRPoint canvasMove);

    // --- Sending the selection to a chat contact (0: the current one) ---
    static int SendAssetToChatContact(CCanvas* canvas, uint32_t contact);
    // The preview sent with it: the masking bytes as grey; the caller owns it.
    static CImage* CreateSelectionAssetPreview(CImage8& masks);

    // --- The marquee ---
    // Rebuilds the backdrop's edge map (the selection's outline in view
    // pixels) for the canvas's mask and view: 0; 5 without memory; 6 when
    // the edge map is missing or does not fit the backdrop.
    static int UpdateBackdropSelectionEdgeMap(CCanvas* canvas, CHFMBackdrop* backdrop);
    // The backdrop the canvas's widget lives in; null without one.
    static CHFMBackdrop* BackdropOf(const CCanvas* canvas);
    // Invalidates the outline so that the ants move; with rateLimited, not
    // more often than the last redraw took.
    static int InvalidateMarquee(CCanvas* canvas, CHFMBackdrop* backdrop, int rateLimited, int redrawNow);
    // Draws the ants (or the brush overlay) over an area of the canvas
    // widget that was just rendered into the image.
    static int RenderMarquee(CCanvas* canvas, CHFMBackdrop* backdrop, const gCRect& area, CImage* image);
    // True while the current tool is the selection tool in its brush shape.
    static bool BrushShapeActive();
    // The grey level (0..64) of the ants at an animation step: a triangle
    // wave of 128 steps.
    static int32_t AntsLevel(int32_t cycle);
    // Whether the ants are dark at a pixel for a stripe bit and phase.
    static bool AntsDark(int32_t x, int32_t y, int32_t phase, uint32_t stripeBit);
    // The overlay's strength L (0..255) over a masking byte at an opacity.
    static uint32_t OverlayLevel(uint32_t m, float opacity);
    // A channel moved toward the overlay colour's channel by L (1..254).
    static uint8_t OverlayChannel(uint32_t p, uint32_t o, uint32_t level);

    // --- State ---
    static gCPoint m_ptPanSelection;
    static CTimer m_timKeyboardTimer;
    static int32_t m_fLastRenderOverlay;
    static CPixel m_pxOverlayColour;
    static float m_rOverlayOpacity;
    static CTimer m_timMarquee;
    static CTimer m_timColourTimer;
    static int32_t m_nRenderCycle;
    static int32_t m_nLastRenderTime;

private:
    // The frame every whole-mask operation shares: the stencils' merge, one
    // undo step over the whole mask, the change (which gives the new
    // has-selection flag) and the edge map.
    static int ChangeWholeMask(CCanvas* canvas, const std::function<int32_t(CImNav16&)>& change);
    // Asks the stencils to merge their pending edit before the mask changes.
    static void MergeStencilEdit();
    // The resampling of a move by (dx, dy) canvas pixels.
    static int ResampleMask(CImage16& mask, float dx, float dy, int32_t& selected);
    // Whether a move from the keys joins the undo step of the last one.
    static bool JoinsLastMove(const CCanvas& canvas, int fromKeyboard);
    static int DrawAnts(CHFMBackdrop& backdrop, gCRect area, CImage* image, gCPoint widgetOrigin);
    static int DrawOverlay(CCanvas& canvas, const gCRect& area, CImage* image, gCPoint widgetOrigin);
};
