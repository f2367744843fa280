#pragma once
#include "base/gCGeometry.h"
#include <cstdint>

class CImWidget;
class CImage;
class CWidget;

// The ring a pane that paints on its preview draws round the pointer there,
// the size of the dab a stroke would lay: it follows the pointer in place of
// it, and goes once the pointer leaves the preview. Also the pen as such a
// pane reads it.
class CDabOutline {
public:
    // The preview the ring is drawn on: it takes the ring's render procedure.
    void Attach(CImWidget* view);
    // The ring moved to a point of the preview's image with the radius: the
    // old ring and the new one invalidated and the preview redrawn.
    void MoveTo(gCPoint point, float radius);
    // The ring gone from the preview.
    void Erase();
    // Nothing shown (a new showing of the pane).
    void Reset() { m_rRadius = m_rDrawnRadius = 0; }
    // One heartbeat of the pane: over the preview (Shift up) or during a
    // stroke the pointer gives way to the ring; elsewhere the ring goes and
    // the pointer this hid comes back.
    void FollowPointer(bool stroking);
    gCPoint Point() const { return m_ptCentre; }
    float Radius() const { return m_rRadius; }

    // A press too soon (under 100 ms) after a push-button click belongs to
    // that click, and a playing script owns the painting: no stroke starts.
    static bool PressRefused();
    // The pen's pressure now, read with the stroke weight 0.5; 1 without a
    // pressure reading (a mouse presses fully).
    static float TabletPressure();
    static constexpr uint32_t kClickGuardMs = 100;

private:
    static int Render(void* user, CWidget* widget, const gCRect& clip, CImage* image, uint32_t opacity);

    CImWidget* m_pView = nullptr; // the pane's content owns it
    gCPoint m_ptCentre;
    float m_rRadius = 0;
    float m_rDrawnRadius = 0;
    // The pointer was hidden here and is owed back.
    int32_t m_fCursorHidden = 0;
};
