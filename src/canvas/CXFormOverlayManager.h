#pragma once
#include <cstdint>

#include "base/gCGeometry.h"
#include "framework/CGestureData.h"

class CCanvas;
class CImage;
class CWidget;

// The on-canvas transform overlay: the handles the user drags to move,
// scale, turn, mirror or distort a layer, a group or the whole painting.
// The backbone's overlay implements this and installs it; the canvas's
// layers reach it only through this, and the canvas draws it over its view
// and offers it the view's presses, wheel turns, keys and heartbeat before
// anything else of the canvas sees them.
class CXFormOverlayManager {
public:
    // The overlay's parameters, as the object that attaches writes them and
    // as the overlay hands them back on every change.
    struct CXFormParams {
        // Capability bits (which handles the overlay offers); the side
        // handles double as a layer's perspective bit.
        enum : int32_t {
            kFlagMove = 0x01, kFlagRotate = 0x02, kFlagScale = 0x04, kFlagSides = 0x08, kFlagPerspective = 0x08,
            kFlagMirror = 0x20, kFlagCorners = 0x40, kFlagAllLayers = 0x80
        };
        int32_t m_nFlags = 0;
        gCRRect m_rcBounds;             // what is transformed, canvas pixels
        gCRPoint m_ptPivot;             // the pin from the bounds' centre, canvas pixels
        float m_rScaleX = 1;
        float m_rScaleY = 1;
        float m_rPerspective = 1;       // the perspective factor at the bounds' centre
        float m_rRotation = 0;          // turns
        gCRPoint m_ptOffset;            // canvas pixels
        gCRPoint m_ptSubPixel;          // added back after the offset is rounded
        gCRPoint m_aCorners[4];         // the corner mode's corners
        int32_t m_fMirrorX = 0;
        int32_t m_fMirrorY = 0;
        gCRRect m_rcClosing;            // the perspective distortion's rectangle
    };

    // The states a change is reported with: attached (the object keeps
    // what it was), detached, a drag begins, the parameters changed, the
    // drag ended, shown or hidden, on to the next or previous object,
    // cancel, apply.
    enum EState : int {
        kStateDragStart = 0,
        kStateEnd = 1,
        kStateDragging = 2,
        kStateChanged = 3,
        kStateDragEnd = 4,
        kStateVisibility = 7,
        kStateNext = 8,
        kStatePrevious = 9,
        kStateCancel = 10,
        kStateApply = 11,
    };

    // Called on every change with the attached object and value, the
    // current parameters and the state: 0 or a failure of the preview.
    using XFormCallback = int (*)(void* object, int64_t value, CXFormParams& params, int state);

    virtual ~CXFormOverlayManager() = default;

    // Shows the overlay over the parameters' bounds for the object.
    virtual int AttachToObject(const CXFormParams& params, XFormCallback callback, void* object, int64_t value) = 0;
    // Hides the overlay when it is attached to the object.
    virtual void DetachFrom(void* object, int redraw) = 0;
    virtual void SetVisibility(int visible, int redraw) = 0;
    virtual void InvalidateCurrentOverlayPosition(int redraw) = 0;
    virtual bool IsAttached() const = 0;
    virtual bool IsAttachedTo(const void* object) const = 0;
    // The parameters as last attached or changed.
    virtual const CXFormParams& Params() const = 0;
    // The user changed the overlay: the new parameters with the state go to
    // the attached object. 0 when nothing is attached, else its answer.
    virtual int Change(const CXFormParams& params, int state) = 0;
    // The cursor id the overlay wants over the widget at the pointer, or 0
    // for none (not its widget, or nothing attached).
    virtual int32_t CursorOver(const CWidget* widget) const { return 0; }

    // --- Over the canvas's view, in its widget's coordinates ---
    // Each takes the event when it sets taker (the canvas widget) and is
    // left to the canvas otherwise; a canvas other than the overlay's own
    // is left alone. A press taken runs its drag until the button is up.
    virtual int ViewPress(const CCanvas& canvas, gCPoint point, CWidget*& taker) { return 0; }
    // A right press: over the outline it opens the menu of the transform's
    // choices (apply, cancel, mirror, reset).
    virtual int ViewRightPress(const CCanvas& canvas, gCPoint point, CWidget*& taker) { return 0; }
    // A touchpad pinch or turn: the object scales, turns and moves with the fingers.
    virtual int ViewGesture(const CCanvas& canvas, const CGestureData& data, EGestureState state, CWidget*& taker)
    {
        return 0;
    }
    virtual int ViewWheel(const CCanvas& canvas, gCPoint point, gCPoint delta, CWidget*& taker) { return 0; }
    virtual int ViewKey(const CCanvas& canvas, uint32_t key, CWidget*& taker) { return 0; }
    virtual int ViewHeartbeat(const CCanvas& canvas) { return 0; }
    // Draws the outline and handles over the area of the canvas's view.
    virtual int RenderOverView(const CCanvas& canvas, const gCRect& area, CImage* target) { return 0; }

    // The overlay the canvases use; null: none, and nothing attaches.
    static CXFormOverlayManager* Current() { return m_pCurrent; }
    static void Install(CXFormOverlayManager* overlay) { m_pCurrent = overlay; }

private:
    static CXFormOverlayManager* m_pCurrent;
};
