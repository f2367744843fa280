#pragma once
#include "base/ErrorCodes.h"
#include "base/gCArray.h"
#include "base/gCGeometry.h"
#include <cstdint>

class CImage;
class CWidget;
struct CTabletPoint;

// The cursor question of the user-interface bus (kDataCursorQuestion, the
// record's address and size): which cursor the widget wants. The asker
// fills the widget and kCursorNone; whoever answers writes the cursor id.
struct SCursorQuestion {
    CWidget* pWidget = nullptr;
    int32_t nCursor = -1;
};

// The mouse cursor over the main window as the layers below the user
// interface reach it: the cursor chosen for the widget under the pointer
// (the heartbeat and the canvas's loops ask for it), what is drawn over the
// canvas after the canvas itself (the brush outline, the proxies), and the
// line, polygon and ellipse proxies that show a straight line or a selection
// while it is being drawn, in view coordinates of the canvas widget.
//
// The cursor manager of the user interface is the host while it lives. Until
// then, and in programs without it, a plain host answers: it draws nothing
// and only keeps the proxy's points, so that the tools that read them work.
class CCursorHost {
public:
    static constexpr int kDataCursorQuestion = int(0xFF001062);
    // Cursor ids with a meaning of their own; every other id names a cursor
    // picture that the main backdrop holds.
    static constexpr int32_t kCursorOutline = -2;   // the outline drawn over the canvas
    static constexpr int32_t kCursorNone = -1;      // no wish: the default cursor
    static constexpr int32_t kCursorHidden = 0;
    static constexpr int32_t kCursorPlatform = 2;   // a shape of the desktop's, asked of the backbone
    static constexpr int32_t kCursorDefer = 0x6E6F7065; // 'nope': as the canvas would want

    CCursorHost() = default;
    virtual ~CCursorHost();
    CCursorHost(const CCursorHost&) = delete;
    CCursorHost& operator=(const CCursorHost&) = delete;

    // The host installed, else the plain one.
    static CCursorHost& Get();
    // The host from now on (null: the plain one); a host that goes away
    // while installed is taken out by this class's destructor.
    static void Install(CCursorHost* host);

    // The cursor for the widget under the pointer (null: none of the main
    // window's), with the stylus sample of a stroke in canvas coordinates
    // when there is one; with redraw the canvas shows the change at once.
    virtual void Rollover(CWidget* widget, const CTabletPoint* point, int redraw) {}
    // Draws over the canvas widget's image within the area (widget pixels),
    // after the canvas has been drawn there: 0.
    virtual int RenderArea(const gCRect& area, CImage* image) { return kErrNone; }
    // The cursor a palette window's widget asked for becomes the pointer's.
    virtual void DoCustomCursor() {}

    // --- The line or polygon proxy: an open chain of points ---
    // A new chain of the one point: 0, or 5 when it cannot be stored.
    virtual int PrepareForLineProxy(const gCRPoint& point);
    // Appends a point (nothing more when it cannot be stored).
    virtual void AddLineProxyPoint(const gCRPoint& point, int redraw);
    // Moves the last point (the rubber band's end); a chain of one point gets
    // a copy of it first, and an empty one stays empty.
    virtual void RenderLineProxy(const gCRPoint& point, int redraw);
    // Moves the point at the index; an index outside the chain does nothing.
    virtual void ChangeLineProxyPoint(int index, const gCRPoint& point, int redraw);
    virtual void RemoveLineProxy(int redraw);
    // --- The ellipse proxy: the ellipse inside the box of two corners ---
    virtual void RenderCircleProxy(const gCRPoint& corner1, const gCRPoint& corner2, int redraw);
    virtual void RemoveCircleProxy(const gCRPoint& corner1, const gCRPoint& corner2, int redraw);
    // The chain's points, or the ellipse's two corners.
    const gCArray<gCRPoint>& LineProxy() const { return m_aLineProxy; }

protected:
    gCArray<gCRPoint> m_aLineProxy;
};
